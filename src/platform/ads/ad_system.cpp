#include "platform/ads/ad_system.h"

#include <cassert>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/render_ad_painter.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/render/render_system.h"

namespace qm {

namespace {

// The network owns the returned delivery; clocked keeps a plain pointer to it so that beforeFrame
// can advance it.
std::unique_ptr<AdDelivery> deliveryFor(AdClock clock, ClockedAdDelivery*& clocked) {
  if (clock == AdClock::RealTime) return nullptr;  // the network's own thread
  auto delivery = std::make_unique<ClockedAdDelivery>();
  clocked = delivery.get();
  return delivery;
}

}  // namespace

AdSystem::AdSystem(Input& input, AdSettings settings, AdClock clock,
                   std::optional<std::uint64_t> seed)
    : input_(input), network_(std::move(settings), deliveryFor(clock, clocked_), seed) {}

AdSystem::~AdSystem() = default;

AdSystem& AdSystem::of(Engine& engine) {
  if (AdSystem* system = engine.subsystem<AdSystem>()) return *system;
  return install(engine, AdSettings::fromEnvironment());
}

AdSystem& AdSystem::install(Engine& engine, AdSettings settings, AdClock clock,
                            std::optional<std::uint64_t> seed) {
  assert(!engine.subsystem<AdSystem>() && "the engine has its ad system already");
  return engine.addSubsystem<AdSystem>(engine.input(), std::move(settings), clock, seed);
}

void AdSystem::holdSoundUnder(Runtime& runtime, bool fullScreen) {
  AudioSystem* audio = runtime.subsystem<AudioSystem>();
  if (!audio) return;
  if (fullScreen) {
    // Held every frame it covers: the player coming back to the app meanwhile lets the sound go
    // on, and the ad still has the speakers.
    if (!audio->backend().paused()) audio->pauseAll();
    holdingSound_ = true;
  } else if (holdingSound_) {
    holdingSound_ = false;
    // The player away from the app keeps it held until they come back.
    if (!input_.appAway()) audio->resumeAll();
  }
}

void AdSystem::beforeFrame(Runtime& runtime) {
  const double now = runtime.clock().unscaledTime;
  if (clocked_) clocked_->advanceTo(now);
  const bool fullScreen = network_.screen().fullScreen;
  holdSoundUnder(runtime, fullScreen);
  if (!fullScreen && !guard_.guarding()) return;
  // The game reads what is left; the real input goes back at the frame's end, so that the back
  // end keeps feeding the true state of fingers and buttons.
  held_ = input_;
  holding_ = true;
  covering_ = fullScreen;
  if (!fullScreen) return guard_.gameFrame(input_, now);
  // A real ad takes the screen and the focus: the game waits under it as it does in the
  // background (its sound held above), so whatever was animating goes on from where it was once
  // the ad closes.
  runtime.clock().holdGameTime();
  input_ = Input{};
  AdRect close = closeButtonRect(runtime.screenSize(), runtime.host().safeAreaInsets());
  switch (guard_.adFrame(held_, now, close)) {
    case AdInputGuard::Action::Close:
      return network_.closeFullScreen();
    case AdInputGuard::Action::Follow:
      return network_.clickFullScreen();
    case AdInputGuard::Action::None:
      return;
  }
}

void AdSystem::render(Runtime& runtime) {
  AdScreen screen = network_.screen();
  if (!screen.fullScreen && !screen.banner) return;
  if (!painter_) {
    RenderSystem* render = runtime.subsystem<RenderSystem>();
    if (!render) return;
    painter_ = std::make_unique<RenderAdPainter>(*render);
  }
  AdOverlay overlay;
  overlay.screen = runtime.screenSize();
  overlay.fullScreen = screen.fullScreen;
  overlay.fullScreenKind = screen.fullScreenKind;
  SafeAreaInsets insets = runtime.host().safeAreaInsets();
  overlay.card = adCardRect(overlay.screen, insets);
  overlay.closeButton = closeButtonRect(overlay.screen, insets);
  overlay.banner = screen.banner;
  overlay.bannerArea = bannerRect(overlay.screen, screen.bannerSize, screen.bannerPosition, insets);
  painter_->paint(overlay);
}

Input& AdSystem::trueInput() { return holding_ ? held_ : input_; }

void AdSystem::frameEnd(Runtime&) {
  if (!holding_) return;
  input_ = held_;
  holding_ = false;
  covering_ = false;
}

AdNetwork& adNetwork() { return AdSystem::of(Engine::current()).network(); }

const AdSettings& adSettings() { return AdSystem::of(Engine::current()).settings(); }

}  // namespace qm
