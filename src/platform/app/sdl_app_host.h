#pragma once
// The app around the game in the window back end: links open in the system's handler through
// SDL_OpenURL (never a shell), and keeping the screen awake holds off the screen saver.
#include "platform/core/app_host.h"

namespace qm {

class SdlAppHost final : public AppHost {
 public:
  void openUrl(const std::string& url) override;
  void setKeepScreenOn(bool on) override;
};

}  // namespace qm
