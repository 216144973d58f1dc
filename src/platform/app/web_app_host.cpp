#include "platform/app/web_app_host.h"

#include <emscripten.h>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace qm {

namespace {

// clang-format off
EM_JS(int, qm_open_tab, (const char* url), {
  // noopener: the store page gets no handle on the game's page.
  return window.open(UTF8ToString(url), "_blank", "noopener") !== null ? 1 : 0;
});

EM_JS(void, qm_page_quit, (), {
  if (typeof Module.onQuit === "function") Module.onQuit();
});

EM_JS(void, qm_keep_screen_on, (int on), {
  if (!navigator.wakeLock) return;
  if (on) {
    navigator.wakeLock.request("screen").then(function(lock) { Module.qmWakeLock = lock; },
                                              function() {});
  } else if (Module.qmWakeLock) {
    Module.qmWakeLock.release();
    Module.qmWakeLock = null;
  }
});
// clang-format on

}  // namespace

bool isWebLink(const std::string& url) {
  return url.starts_with("https://") || url.starts_with("http://");
}

void WebAppHost::quit() {
  qm_page_quit();
  loadScene(quitScene_);
}

void WebAppHost::openUrl(const std::string& url) {
  AppHost::openUrl(url);  // the log line, as in the other back ends
  if (!isWebLink(url)) {
    logLine("Not opening " + url + ": only http and https links open from the page");
    return;
  }
  // The press that asked for it was moments ago, so browsers still count the tab as the
  // player's own doing; a blocker that refuses it anyway is worth a line.
  if (!qm_open_tab(url.c_str())) logLine("The browser did not open " + url);
}

void WebAppHost::setKeepScreenOn(bool on) {
  AppHost::setKeepScreenOn(on);
  qm_keep_screen_on(on ? 1 : 0);
}

}  // namespace qm
