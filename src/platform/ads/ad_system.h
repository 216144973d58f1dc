#pragma once
// The engine's advertising: the ad network the game talks to (simulated), and what the ads put
// over the game. While a full-screen ad shows, the player's input goes to it instead of the game:
// a release on its close button or the Back key closes it, a release elsewhere on it follows the
// ad out of the app; the game reads no touches, buttons or keys until it has closed. The ads are
// painted at the render step, after the world (see AdPainter).
// One per engine, made on first use; the network's thread stops with it.
#include <memory>

#include "platform/ads/ad_painter.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/core/subsystem.h"
#include "platform/input/input.h"

namespace qm {

class AdSystem final : public Subsystem {
 public:
  explicit AdSystem(AdSettings settings);
  ~AdSystem() override;

  // The engine's ad system, made with AdSettings::fromEnvironment() when there is none yet.
  // Main thread, and not from inside a subsystem step (a start step or an operation is fine).
  static AdSystem& of(Engine& engine);
  // Makes it with these settings; there must be none yet.
  static AdSystem& install(Engine& engine, AdSettings settings);

  AdNetwork& network() { return network_; }
  SimulatedAdNetwork& simulation() { return network_; }
  const AdSettings& settings() const { return network_.settings(); }

  // Replaces the painter (by default the render system's back end paints the ads).
  void setPainter(std::unique_ptr<AdPainter> painter) { painter_ = std::move(painter); }
  // Whether the ad took this frame's input.
  bool holdsInput() const { return holding_; }

  void beforeFrame(Engine& engine) override;
  void render(Engine& engine) override;
  void frameEnd(Engine& engine) override;

 private:
  SimulatedAdNetwork network_;
  std::unique_ptr<AdPainter> painter_;
  Input held_;  // the frame's real input while the game reads none
  bool holding_ = false;
};

// Shortcuts on the running engine, for game code (main thread).
AdNetwork& adNetwork();
const AdSettings& adSettings();

}  // namespace qm
