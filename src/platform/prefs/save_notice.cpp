/*
 * Compares the store's state with what the player was already told, queues a text when they
 * differ, and shows queued texts one at a time. beforeFrame picks the text and retries a store
 * that is not saving; render draws what was picked.
 */
#include "platform/prefs/save_notice.h"

#include "platform/core/runtime.h"
#include "platform/prefs/render_notice_painter.h"
#include "platform/prefs/settings_store.h"
#include "platform/render/render_system.h"

namespace qm {

SaveNotice::SaveNotice(SettingsStore& store) : store_(store) {}

SaveNotice::~SaveNotice() = default;

void SaveNotice::tell(std::string_view text) {
  // A text that is still waiting stops meaning anything once its opposite comes.
  for (std::size_t i = 0; i < waitingCount_; ++i) {
    // The two cancel out: if kNotSaving still waits when kSavingAgain comes, neither is shown.
    bool opposite = (waiting_[i] == kNotSaving && text == kSavingAgain) ||
                    (waiting_[i] == kSavingAgain && text == kNotSaving);
    if (opposite) {
      for (std::size_t j = i + 1; j < waitingCount_; ++j) waiting_[j - 1] = waiting_[j];
      --waitingCount_;
      return;
    }
  }
  // When the queue is full the new text is dropped.
  if (waitingCount_ < waiting_.size()) waiting_[waitingCount_++] = text;
}

void SaveNotice::beforeFrame(Runtime& runtime) {
  const double now = runtime.clock().unscaledTime;
  // The opening runs on a thread of its own; the first screens do not wait for it.
  if (store_.ready()) {
    if (store_.lostProgress() && !toldLost_) {
      toldLost_ = true;
      tell(kLostSome);
    }
    bool saving = store_.saving();
    if (!saving && !toldNotSaving_) {
      toldNotSaving_ = true;
      tell(kNotSaving);
      // The first retry comes a full interval after the failure is noticed.
      nextRetry_ = now + kRetrySeconds;
    } else if (!saving && now >= nextRetry_) {
      store_.retry();
      nextRetry_ = now + kRetrySeconds;
      // Read again so that a successful retry is announced in this same frame.
      saving = store_.saving();
    }
    if (saving && toldNotSaving_) {
      toldNotSaving_ = false;
      tell(kSavingAgain);
    }
  }
  // Expiry runs before the pick, so a waiting text follows without an empty frame.
  if (!showing_.empty() && now >= shownUntil_) showing_ = {};
  if (showing_.empty() && waitingCount_ > 0) {
    showing_ = waiting_[0];
    for (std::size_t j = 1; j < waitingCount_; ++j) waiting_[j - 1] = waiting_[j];
    --waitingCount_;
    shownUntil_ = now + kShowSeconds;
  }
}

void SaveNotice::render(Runtime& runtime) {
  if (showing_.empty()) return;
  // Made at the first notice; without a render system, the next frame tries again.
  if (!painter_) {
    RenderSystem* render = runtime.subsystem<RenderSystem>();
    if (!render) return;
    painter_ = std::make_unique<RenderNoticePainter>(*render);
  }
  painter_->paint(showing_, runtime.screenSize());
}

}  // namespace qm
