#pragma once
// A stand-in for the character controller: level ground strips (x from, x to, top y) that the
// player's position rests on, with no walls. Grounded after a move that a strip stopped.
#include <vector>

#include "platform/core/game_object.h"
#include "run/runner_body.h"

namespace qm::test {

struct GroundStrip {
  float from, to, top;
};

class FlatGroundBody : public RunnerBody {
 public:
  FlatGroundBody(GameObject& player, std::vector<GroundStrip> ground, int* moves = nullptr)
      : player_(player), ground_(std::move(ground)), moves_(moves) {}

  void move(glm::vec3 motion) override {
    if (moves_) ++*moves_;
    glm::vec3 p = player_.transform().position();
    glm::vec3 to = p + motion;
    grounded_ = false;
    for (const GroundStrip& g : ground_) {
      bool over = to.x >= g.from && to.x <= g.to;
      if (over && motion.y <= 0 && p.y >= g.top - 1e-4f && to.y <= g.top) {
        to.y = g.top;
        grounded_ = true;
      }
    }
    player_.transform().setPosition(to);
  }
  bool isGrounded() const override { return grounded_; }
  bool rayHits(glm::vec3 origin, glm::vec3 direction, float length) const override {
    glm::vec3 end = origin + direction * length;
    for (const GroundStrip& g : ground_)
      if (origin.x >= g.from && origin.x <= g.to && g.top <= origin.y && g.top >= end.y)
        return true;
    return false;
  }

 private:
  GameObject& player_;
  std::vector<GroundStrip> ground_;
  int* moves_;
  bool grounded_ = false;
};

}  // namespace qm::test
