#pragma once
// Tells the player, over every scene, what happens to their progress: once when it stops
// reaching the disk (a write failed, or the store could not be opened), once when it does again,
// and once when a damaged store could not be carried over whole. Each text shows for
// kShowSeconds; while progress is not saved the store is retried every kRetrySeconds. Both run
// on the unscaled clock (real time in a window, frame time in headless runs), so pausing the
// game does not hold them. Installed by the engine when it has a store.
#include <array>
#include <memory>
#include <string_view>

#include "platform/core/subsystem.h"
#include "platform/prefs/notice_painter.h"

namespace qm {

class SettingsStore;

class SaveNotice final : public Subsystem {
 public:
  static constexpr double kShowSeconds = 5.0;
  static constexpr double kRetrySeconds = 5.0;

  static constexpr std::string_view kNotSaving = "Progress is not being saved";
  static constexpr std::string_view kSavingAgain = "Progress is being saved again";
  static constexpr std::string_view kLostSome = "Some progress could not be recovered";

  explicit SaveNotice(SettingsStore& store);
  ~SaveNotice() override;

  // The text on the screen now, or empty.
  std::string_view text() const { return showing_; }
  // Replaces the painter (by default the render system's back end paints the notice).
  void setPainter(std::unique_ptr<NoticePainter> painter) { painter_ = std::move(painter); }

  void beforeFrame(Runtime& runtime) override;
  void render(Runtime& runtime) override;

 private:
  void tell(std::string_view text);

  SettingsStore& store_;
  std::unique_ptr<NoticePainter> painter_;
  bool toldLost_ = false;
  bool toldNotSaving_ = false;
  double nextRetry_ = 0.0;
  // Texts waiting their turn (at most one of each kind), and the one showing until shownUntil_.
  std::array<std::string_view, 3> waiting_{};
  std::size_t waitingCount_ = 0;
  std::string_view showing_;
  double shownUntil_ = 0.0;
};

}  // namespace qm
