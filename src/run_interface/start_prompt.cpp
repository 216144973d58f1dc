#include "run_interface/start_prompt.h"

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "run/player_controller.h"

namespace qm {

namespace {

constexpr glm::vec3 kHudEntryScale{5.0f, 5.0f, 5.0f};

void showLook(GameObject& prompt, bool on) {
  if (auto* look = prompt.getComponent<Renderer>()) look->setEnabled(on);
}

}  // namespace

void StartPrompt::hudWaits() const {
  if (const Ref<GameObject>& hud = *pieces_.hud) hud->transform().setLocalScale(kHudEntryScale);
}

void StartPrompt::atSceneStart() const {
  const Ref<GameObject>& prompt = *pieces_.prompt;
  if (!prompt) return;
  Tween::shakeRotation(*prompt, {0.1f, 0.1f, 0.01f}, {.duration = 0.3f, .loop = LoopType::loop});
  showLook(*prompt, false);
}

void StartPrompt::showOnceTheRunnerStands() {
  const Ref<GameObject>& prompt = *pieces_.prompt;
  if (shown_ || !prompt) return;
  if (!hudShown() && PlayerController::currentState != PlayerStates::idle) return;
  shown_ = true;
  showLook(*prompt, true);
}

bool StartPrompt::pressStartsTheRun() const {
  // The HUD comes with the first press while the runner stands; this frame's press started it if
  // the HUD came in this very frame, or will if the runner is still standing without it.
  if (startedOnFrame_ == Time::frameCount()) return true;
  return !hudShown() && PlayerController::currentState == PlayerStates::idle;
}

void StartPrompt::runStarted() {
  startedOnFrame_ = Time::frameCount();
  if (const Ref<GameObject>& prompt = *pieces_.prompt) {
    Tween::scaleTo(*prompt, {3.0f, 3.001f, 2.001f},
                   {.duration = 0.5f, .easing = Ease::easeInOutBack});
    Tween::fadeTo(*prompt, 0.0f, {.duration = 0.3f});
  }
  const Ref<GameObject>& hud = *pieces_.hud;
  if (!hud) return;
  hud->setActive(true);
  Tween::scaleTo(*hud, {1.0f, 1.0f, 1.0f}, {.duration = 0.9f, .easing = Ease::easeInOutExpo});
}

bool StartPrompt::hudShown() const {
  const Ref<GameObject>& hud = *pieces_.hud;
  return hud && hud->activeSelf();
}

}  // namespace qm
