#include "platform/core/app_host.h"

#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace qm {

void AppHost::openUrl(const std::string& url) { logLine("Open URL: " + url); }

void Application::Quit() { Engine::current().host().quit(); }
void Application::OpenURL(const std::string& url) { Engine::current().host().openUrl(url); }
void Application::setKeepScreenOn(bool on) { Engine::current().host().setKeepScreenOn(on); }

}  // namespace qm
