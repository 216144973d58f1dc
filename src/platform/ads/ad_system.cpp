#include "platform/ads/ad_system.h"

#include <cassert>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/render_ad_painter.h"
#include "platform/core/engine.h"
#include "platform/render/render_system.h"

namespace qm {

AdSystem::AdSystem(AdSettings settings) : network_(std::move(settings)) {}

AdSystem::~AdSystem() = default;

AdSystem& AdSystem::of(Engine& engine) {
  if (AdSystem* system = engine.subsystem<AdSystem>()) return *system;
  return install(engine, AdSettings::fromEnvironment());
}

AdSystem& AdSystem::install(Engine& engine, AdSettings settings) {
  assert(!engine.subsystem<AdSystem>() && "the engine has its ad system already");
  return engine.addSubsystem<AdSystem>(std::move(settings));
}

void AdSystem::beforeFrame(Engine& engine) {
  if (!network_.screen().fullScreen) return;
  Input& input = engine.input();
  held_ = input;
  holding_ = true;
  // The game sees a quiet frame; the real input goes back at the frame's end, so that the back
  // end keeps feeding the true state of fingers and buttons.
  input = Input{};

  AdRect close = closeButtonRect(engine.screenSize());
  bool closes = held_.getKeyDown(Key::Escape);
  bool follows = false;
  auto released = [&](glm::vec2 point) {
    if (close.contains(point))
      closes = true;
    else
      follows = true;
  };
  if (held_.getMouseButtonUp(0)) released(held_.mousePosition());
  for (const Touch& touch : held_.touches())
    if (touch.phase == TouchPhase::Ended) released(touch.position);
  if (closes)
    network_.closeFullScreen();
  else if (follows)
    network_.clickFullScreen();
}

void AdSystem::render(Engine& engine) {
  AdScreen screen = network_.screen();
  if (!screen.fullScreen && !screen.banner) return;
  if (!painter_) {
    RenderSystem* render = engine.subsystem<RenderSystem>();
    if (!render) return;
    painter_ = std::make_unique<RenderAdPainter>(*render);
  }
  AdOverlay overlay;
  overlay.screen = engine.screenSize();
  overlay.fullScreen = screen.fullScreen;
  overlay.fullScreenKind = screen.fullScreenKind;
  overlay.closeButton = closeButtonRect(overlay.screen);
  overlay.banner = screen.banner;
  overlay.bannerArea = bannerRect(overlay.screen, screen.bannerSize, screen.bannerPosition);
  painter_->paint(overlay);
}

void AdSystem::frameEnd(Engine& engine) {
  if (!holding_) return;
  engine.input() = held_;
  holding_ = false;
}

AdNetwork& adNetwork() { return AdSystem::of(Engine::current()).network(); }

const AdSettings& adSettings() { return AdSystem::of(Engine::current()).settings(); }

}  // namespace qm
