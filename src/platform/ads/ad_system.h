#pragma once
// The engine's advertising: the ad network the game talks to (simulated), and what the ads put
// over the game. While a full-screen ad shows, the player's input goes to it instead of the game
// (fair taps: ad_input_guard.h): a release on its close button or the Back key closes it, a
// release elsewhere on it follows the ad out of the app; the game reads no touches, buttons or
// keys until it has closed, nor the rest of a press that closed it. Nor does the game's clock
// run while a full-screen ad shows: tweens and schedules wait under it, and its sound is held as
// when the player leaves the app. The ads are painted at the render step, after the world (see
// AdPainter).
// The network's clock: real time on a thread of its own (the window), or the game's unscaled
// clock on the main thread, advanced at the start of every frame (headless runs, which then
// replay exactly, ads included; builds without threads).
// One per engine, made on first use; the network's thread stops with it. The engine itself never
// makes one (the game and the app do), so the ads stand above it: made from the engine, the
// system is handed the engine's input, and its frame steps see only the runtime and that.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ads/ad_input_guard.h"
#include "platform/ads/ad_painter.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/clocked_ad_delivery.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/subsystem.h"
#include "platform/input/input.h"

namespace qm {

class Engine;

enum class AdClock { RealTime, UnscaledGameClock };

class AdSystem final : public Subsystem {
 public:
  // `seed` fixes which loads fill (default: entropy).
  // `input` is the frame's input the ads hold back from the game; it outlives the system.
  explicit AdSystem(Input& input, AdSettings settings, AdClock clock = AdClock::RealTime,
                    std::optional<std::uint64_t> seed = std::nullopt);
  ~AdSystem() override;

  // The engine's ad system, made with AdSettings::fromEnvironment() when there is none yet.
  // Main thread, and not from inside a subsystem step (a start step or an operation is fine).
  static AdSystem& of(Engine& engine);
  // Makes it with these settings; there must be none yet.
  static AdSystem& install(Engine& engine, AdSettings settings, AdClock clock = AdClock::RealTime,
                           std::optional<std::uint64_t> seed = std::nullopt);

  AdNetwork& network() { return network_; }
  SimulatedAdNetwork& simulation() { return network_; }
  const AdSettings& settings() const { return network_.settings(); }

  // Replaces the painter (by default the render system's back end paints the ads).
  void setPainter(std::unique_ptr<AdPainter> painter) { painter_ = std::move(painter); }
  // Whether the ads took some of this frame's input (all of it while a full-screen ad shows).
  bool holdsInput() const { return holding_; }
  // Whether a full-screen ad hides the game in this frame.
  bool coversGame() const { return covering_; }
  // The player's input as it really is: while the ads hold some of it, the state they put back at
  // the frame's end, not the game's view. For input made up during a frame's subsystem steps (the
  // focus ring's presses), so that the ads own it as they own a finger.
  Input& trueInput();

  void beforeFrame(Runtime& runtime) override;
  void render(Runtime& runtime) override;
  void frameEnd(Runtime&) override;

 private:
  // Holds the game's sound while a full-screen ad shows, and lets it go once it has closed.
  void holdSoundUnder(Runtime& runtime, bool fullScreen);

  Input& input_;                          // the engine's: what the game reads of this frame
  ClockedAdDelivery* clocked_ = nullptr;  // the network's delivery on the game's clock, or null
  SimulatedAdNetwork network_;
  AdInputGuard guard_;
  std::unique_ptr<AdPainter> painter_;
  Input held_;  // the frame's real input while the game reads less of it (or none)
  bool holding_ = false;
  bool covering_ = false;
  bool holdingSound_ = false;
};

// Shortcuts on the running engine, for game code (main thread).
AdNetwork& adNetwork();
const AdSettings& adSettings();

}  // namespace qm
