#include "front_end/spalsh_screen.h"

#include "front_end/sound_settings.h"
#include "platform/core/app_host.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"

namespace qm {

void SpalshScreen::describe(ClassBuilder<SpalshScreen>& c) {
  c.field("logo", &SpalshScreen::logo).setRequired(true);
  c.op("loadMenuLevel", &SpalshScreen::loadMenuLevel);
}

void SpalshScreen::start() {
  invoke("loadMenuLevel", kMenuDelay);
  // The menu's pictures are read while the logo shows, so that its first frame only draws them.
  preloadScene("Mainmenu");
  if (GameObject* shown = logo.get()) Tween::fadeTo(*shown, 1.0f, {.duration = kFadeTime});
  Application::setKeepScreenOn(true);
  // The player's volumes hold from the first sound of the app on.
  SoundSettings::apply();
}

void SpalshScreen::update() {
  const Input& in = input();
  // Held, not just pressed: a finger already down when the splash appears skips it too.
  if (in.getMouseButton(0) || in.touchCount() > 0) loadMenuLevel();
  if (in.getKey(Key::Escape) || in.getPadButton(PadButton::Back)) Application::Quit();
}

void SpalshScreen::loadMenuLevel() { loadScene("Mainmenu"); }

}  // namespace qm
