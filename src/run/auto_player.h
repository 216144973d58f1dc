#pragma once
// A bot that plays runs the way a decent player would: it taps to start once the runner stands
// at the entrance, jumps over gaps, up steps and over enemies and zappers, shoots enemies ahead,
// jumps for pickups overhead, and taps "try again" on the score card after a run. It sees the
// course only through ray casts, as any behaviour could, and acts only as a player's thumbs do:
// through the interface's jump and attack requests and primary presses. Attached to the player
// object (the app attaches it for --autoplay). Units: world units and seconds.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/physics/ray_lane.h"

namespace qm {

class CharacterController;
class PlayerController;

class AutoPlayer : public Behaviour {
  QM_CLASS(AutoPlayer)
 public:
  float sightRange = 12.0f;    // how far ahead it looks for enemies, zappers and pickups
  float shotInterval = 0.25f;  // game seconds between two shots, a quick thumb's pace
  float startDelay = 0.5f;     // game seconds it waits at the entrance before tapping
  float retryDelay = 3.0f;     // real seconds it looks at the score card before trying again

  void start() override;
  void update() override;

  // What it has done so far in this scene, for tests and reports.
  int jumpsAsked() const { return jumpsAsked_; }
  int shotsAsked() const { return shotsAsked_; }
  int pressesMade() const { return pressesMade_; }

  static void describe(ClassBuilder<AutoPlayer>& c);

 private:
  struct Sight;  // what the forward rays saw this frame

  PlayerController* player() const;
  void waitAndStart();
  void tryAgain();
  void play(PlayerController& player);
  bool wantsJump(glm::vec3 feet, int jumpCount, const Sight& seen) const;
  void look(glm::vec3 feet, Sight& seen) const;

  // The course's geometry seen by rays, from the runner's feet.
  bool gapAhead(glm::vec3 feet, float ahead, float depth) const;
  bool wallAhead(glm::vec3 feet, float ahead) const;

  Ref<CharacterController> body_;
  // What the ray being followed passes, gathered once per ray; what a fan of rays side by side
  // (the forward rays, the wall probes) may meet.
  mutable RayLane lane_, fan_;
  double idleSince_ = -1.0;
  double endedSince_ = -1.0;
  double lastShot_ = -1e9;
  float lastY_ = 0.0f;    // the feet's height in the previous frame
  float groundY_ = 0.0f;  // the feet's height when last on the ground
  int jumpsAsked_ = 0;
  int shotsAsked_ = 0;
  int pressesMade_ = 0;
};

}  // namespace qm
