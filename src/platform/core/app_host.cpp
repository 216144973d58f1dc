/*
 * Gives links a default that only logs, and forwards the static Application calls to the current
 * runtime's host.
 */
#include "platform/core/app_host.h"

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace qm {

void AppHost::openUrl(const std::string& url) { logLine("Open URL: " + url); }

void Application::Quit() { Runtime::current().host().quit(); }
void Application::OpenURL(const std::string& url) { Runtime::current().host().openUrl(url); }
void Application::setKeepScreenOn(bool on) { Runtime::current().host().setKeepScreenOn(on); }

}  // namespace qm
