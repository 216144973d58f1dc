#pragma once
// The score card of a finished run. It waits away from the screen, arrives once the run ends,
// rolls its three counters up from 0, slides its pieces into place one after another and brings
// the best distance back from where it waited aside; leaving it slides it away again. All of it
// is timed in game time from the run's end. The run's coins and its distance, when better, are
// banked at the run's end at once, not when the counters finish rolling. The pieces are the
// controller's scene fields, read where they stand at each call.
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

namespace qm {

class ScoreCard {
 public:
  struct Pieces {
    const Ref<GameObject>* card;
    // What slides in, in the order of the slides: the background, the title, the coins, the
    // kills, the distance and the best distance.
    std::array<const Ref<GameObject>*, 6> sliding;
    const Ref<GameObject>* newBest;  // the "new best" badge
    const Ref<TextMesh>* bestText;
  };

  // What the counters count up to.
  struct Result {
    int coins;
    int kills;
    float distance;
  };

  explicit ScoreCard(const Pieces& pieces) : pieces_(pieces) {}

  // At the scene's start: the best distance waits aside; `home` takes its place in the scene.
  void parkBestDistance(glm::vec3& home) const;
  // The run has ended: the card comes onto the screen.
  void arrive() const;
  // The run has ended: the counters roll up through the operations named here on `owner`,
  // the best distance comes back to `bestHome` and the pieces slide in.
  void tally(GameObject& owner, const Result& result, glm::vec3 bestHome) const;
  // The player leaves the card.
  void sendAway() const;
  // Seconds of game time from the run's end until every piece is at rest.
  static float settlesAfter();

  // The operations of the owner that show the counters' values.
  static constexpr std::string_view kShowCoins = "showCoinScore";
  static constexpr std::string_view kShowKills = "showKillsScore";
  static constexpr std::string_view kShowDistance = "showFinalDistance";

 private:
  // Stores the run's coins and, when it is better, its distance, as one transaction.
  static void bankRun(int coins, float distance);
  void showBest(glm::vec3 bestHome) const;
  void slideIn() const;

  Pieces pieces_;
};

}  // namespace qm
