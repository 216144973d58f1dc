#include "platform/app/sdl_app_host.h"

#include <SDL2/SDL.h>

#include "platform/core/log.h"

namespace qm {

void SdlAppHost::openUrl(const std::string& url) {
  AppHost::openUrl(url);  // the log line, as in headless runs
  if (SDL_OpenURL(url.c_str()) != 0) logLine("Cannot open " + url + ": " + SDL_GetError());
}

void SdlAppHost::setKeepScreenOn(bool on) {
  AppHost::setKeepScreenOn(on);
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace qm
