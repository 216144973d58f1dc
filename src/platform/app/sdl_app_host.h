#pragma once
// The app around the game in the window back end: links open in the system's handler through
// SDL_OpenURL (never a shell), and keeping the screen awake holds off the screen saver.
// SDL 2.26 reports no safe-area insets on the desktop (that arrived with SDL 3), so the insets
// stay what --safe-area set, or zero.
#include "platform/core/app_host.h"

namespace qm {

class SdlAppHost final : public AppHost {
 public:
  void openUrl(const std::string& url) override;
  void setKeepScreenOn(bool on) override;
};

}  // namespace qm
