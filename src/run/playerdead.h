#pragma once
// Attached once to the player when it dies: the player drops by (1, -2, 0) in 0.2 s, then by
// (0, -2, 0) in 0.2 s (`playerFalling`), then keeps falling in steps of 6 units every 0.3 s until
// no camera draws it any more. The camera has stopped following by then, so the fall leaves the
// view; the player object itself stays.
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"

namespace qm {

class Playerdead : public Behaviour {
  QM_CLASS(Playerdead)
 public:
  // Steps of the last stage at most: the fall is bounded even for a camera that sees far.
  static constexpr int kMaxDrops = 10;

  float Speed = 0.000001f;  // kept for the scene files; the fall has fixed timings

  void start() override;
  void update() override {}

  // The fall is over: the player has left the view (or dropped as far as it ever will).
  bool finished() const { return finished_; }

  static void describe(ClassBuilder<Playerdead>& c);

 private:
  void playerFalling();
  void fallOutOfView();

  int drops_ = 0;
  bool finished_ = false;
};

}  // namespace qm
