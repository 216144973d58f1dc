#include "run_interface/score_card.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "front_end/progress_keys.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "shared/number_text.h"
#include "shared/rounding.h"

namespace qm {

namespace {

constexpr glm::vec3 kCardAway{0.0f, 20.0f, 0.0f};
constexpr float kCardAwaySeconds = 0.5f;
// The best-distance text waits this far aside until the card brings it back.
constexpr float kBestDistanceParking = 40.0f;
// The card's timing after the run's end, seconds of game time: the card arrives, its counters
// roll up, its pieces slide in and the best distance comes back into place.
constexpr float kCardArrivalDelay = 0.2f;
constexpr float kCardArrival = 0.5f;
constexpr float kCounterDelay = 0.9f;
constexpr float kCounterSeconds = 0.5f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kBestTextDelay = 1.95f;
constexpr float kBestTextSeconds = 0.5f;

struct Slide {
  glm::vec3 to;  // local position
  float delay;   // seconds after the run's end
};
// In the order of Pieces::sliding.
constexpr std::array<Slide, 6> kSlides{{
    {{0.0f, 2.7f, -13.0f}, 0.3f},
    {{0.0f, 2.8f, -18.0f}, 0.5f},
    {{-0.21f, 0.5f, -16.0f}, 0.9f},
    {{-1.7f, -0.69f, -16.0f}, 0.9f},
    {{-2.44f, -1.83f, -16.0f}, 1.2f},
    {{-3.55f, -3.09f, -18.0f}, 1.8f},
}};

void rollUp(GameObject& owner, float to, std::string_view operation) {
  Tween::valueTo(owner, 0.0f, to,
                 {.duration = kCounterSeconds,
                  .delay = kCounterDelay,
                  .easing = Ease::easeOutExpo,
                  .onUpdate = operation});
}

}  // namespace

void ScoreCard::parkBestDistance(glm::vec3& home) const {
  const Ref<TextMesh>& text = *pieces_.bestText;
  if (!text) return;
  Transform& best = text->transform();
  home = best.localPosition();
  best.translate({kBestDistanceParking, 0.0f, 0.0f}, Space::Self);
}

void ScoreCard::arrive() const {
  if (const Ref<GameObject>& card = *pieces_.card)
    Tween::moveTo(*card, glm::vec3(0.0f),
                  {.duration = kCardArrival,
                   .delay = kCardArrivalDelay,
                   .easing = Ease::easeOutExpo,
                   .space = Space::Self});
}

void ScoreCard::tally(GameObject& owner, const Result& result, glm::vec3 bestHome) const {
  rollUp(owner, static_cast<float>(result.coins), kShowCoins);
  rollUp(owner, static_cast<float>(result.kills), kShowKills);
  rollUp(owner, result.distance, kShowDistance);
  // Compared as reals; what is stored is the distance rounded to whole units.
  int best = PlayerPrefs::GetInt(progress::kBestDistance, progress::kAbsent);
  const Ref<GameObject>& badge = *pieces_.newBest;
  if (result.distance > static_cast<float>(best) && badge) badge->setActive(true);
  bankRun(result.coins, result.distance);
  showBest(bestHome);
  slideIn();
}

void ScoreCard::showBest(glm::vec3 bestHome) const {
  const Ref<TextMesh>& text = *pieces_.bestText;
  std::string shown =
      "   " + intText(PlayerPrefs::GetInt(progress::kBestDistance, progress::kAbsent));
  if (!text) return;
  text->setText(std::move(shown));
  Tween::moveTo(text->gameObject(), bestHome,
                {.duration = kBestTextSeconds,
                 .delay = kBestTextDelay,
                 .easing = Ease::easeInOutExpo,
                 .space = Space::Self});
}

void ScoreCard::slideIn() const {
  for (std::size_t i = 0; i < kSlides.size(); ++i)
    if (const Ref<GameObject>& piece = *pieces_.sliding[i])
      Tween::moveTo(*piece, kSlides[i].to,
                    {.duration = kSlideSeconds,
                     .delay = kSlides[i].delay,
                     .easing = Ease::easeOutExpo,
                     .space = Space::Self});
}

void ScoreCard::sendAway() const {
  if (const Ref<GameObject>& card = *pieces_.card)
    Tween::moveTo(
        *card, kCardAway,
        {.duration = kCardAwaySeconds, .easing = Ease::easeOutExpo, .space = Space::Self});
}

float ScoreCard::settlesAfter() {
  float settled = kCardArrival + kCardArrivalDelay;
  settled = std::max(settled, kCounterDelay + kCounterSeconds);
  settled = std::max(settled, kBestTextDelay + kBestTextSeconds);
  for (const Slide& slide : kSlides) settled = std::max(settled, slide.delay + kSlideSeconds);
  return settled;
}

void ScoreCard::bankRun(int coins, float distance) {
  // The wallet takes the run's coins now, not when the counter finishes rolling: leaving the card
  // early loses nothing. The best and the coins go in as one transaction, so a kill never keeps
  // one without the other and coins another running copy banked meanwhile stay; a huge wallet
  // stops at the largest value instead of wrapping. The change holds copies only: the store runs
  // it again, against what the file holds, when it cannot be written now.
  PlayerPrefs::Update([coins, distance](PrefsEdit& prefs) {
    if (distance > static_cast<float>(prefs.getInt(progress::kBestDistance, progress::kAbsent)))
      prefs.setInt(progress::kBestDistance, roundToInt(distance));
    int wallet = prefs.getInt(progress::kTotalCoins, progress::kAbsent);
    prefs.setInt(progress::kTotalCoins, progress::saturatingAdd(wallet, coins));
    return true;
  });
}

}  // namespace qm
