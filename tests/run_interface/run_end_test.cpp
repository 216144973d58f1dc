// The run's end in the real run scene: the world stops, the HUD leaves, the score card slides in
// and counts the run up, the wallet and the best distance are written at once, an interstitial
// is asked for, and all of it happens once however many ways the run ends in a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "ads/ad_mob.h"
#include "front_end/progress_keys.h"
#include "platform/ads/ad_system.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "presentation/camerafollow.h"
#include "presentation/uv_scrolling.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "run_interface/run_scene_fixture.h"
#include "support/frame_steps.h"
#include "support/quiet_course.h"

namespace qm {
namespace {

class RunEnd : public test::RunSceneFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openRunScene());
    test::spawnOnlyCoins(*GameController::Static);  // nothing ends the run by chance
  }

  // Ends the run with these results, as the HUD's last frame step would leave them.
  void endWith(int coins, int kills, float distance) {
    hud_->CollectedCoins = coins;
    hud_->killCount = kills;
    hud_->finalDistance = distance;
    hud_->isGamedEnded = true;  // the read-outs keep these results from here on
    hud_->ongameEnded();
    endedAt_ = now();
  }
  // Frames until `seconds` of game time have passed since the end.
  void runUntil(double seconds) {
    while (now() - endedAt_ < seconds - 1e-9) frame();
  }
  glm::vec3 local(const Ref<GameObject>& piece) { return piece->transform().localPosition(); }
  static void expectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
  }

  double endedAt_ = 0.0;
};

TEST_F(RunEnd, ANewBestIsStoredAtOnceAndTheCardCountsTheRunUp) {
  PlayerPrefs::SetInt(progress::kBestDistance, 300);
  PlayerPrefs::SetInt(progress::kTotalCoins, 100);
  const std::string coinsBefore = hud_->finalCoinsText->text();
  const std::string killsBefore = hud_->finalKillstext->text();
  const std::string distanceBefore = hud_->finalDistanceText->text();

  endWith(37, 5, 412.0f);

  // At once: progress written, badge and best text shown, the HUD gone, the world stopped.
  EXPECT_EQ(PlayerPrefs::GetInt(progress::kTotalCoins), 137);
  EXPECT_EQ(PlayerPrefs::GetInt(progress::kBestDistance), 412);
  EXPECT_TRUE(hud_->NewBestDistance->activeSelf());
  EXPECT_EQ(hud_->BestDistanceText->text(), "   412");
  EXPECT_TRUE(hud_->finalScoreBoard->activeSelf());
  for (const Ref<GameObject>* gone : {&hud_->pauseButton, &hud_->leftAnchor, &hud_->rightAnchor,
                                      &hud_->PowerupTimer, &hud_->ShieldPower})
    EXPECT_FALSE((*gone)->activeSelf()) << (*gone)->name();
  EXPECT_FALSE(hud_->ingameCoinText->gameObject().activeSelf());
  EXPECT_FALSE(hud_->ingameDistanceText->gameObject().activeSelf());
  EXPECT_TRUE(hud_->IngameKilltext->gameObject().activeSelf());
  EXPECT_TRUE(GameController::Static->isGameEnded);
  EXPECT_EQ(PlayerController::Static->speed, 0.0f);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::dead);
  World& world = engine_.world();
  EXPECT_FALSE(world.find("worldBackground")->getComponent<UVScrolling>()->enabled());
  EXPECT_FALSE(world.find("BgSound")->getComponent<AudioSource>()->enabled());
  EXPECT_FALSE(world.find("Main Camera")->getComponent<Camerafollow>()->enabled());

  // The counters keep their text until 0.9 s, roll up from 0 and rest from 1.4 s.
  runUntil(0.85);
  EXPECT_EQ(hud_->finalCoinsText->text(), coinsBefore);
  EXPECT_EQ(hud_->finalKillstext->text(), killsBefore);
  EXPECT_EQ(hud_->finalDistanceText->text(), distanceBefore);
  expectNear(local(hud_->FinalScoreCard), glm::vec3(0.0f));  // in place since 0.7 s
  runUntil(1.0);
  EXPECT_NE(hud_->finalDistanceText->text(), "412");
  runUntil(1.45);
  EXPECT_EQ(hud_->finalCoinsText->text(), " 37");
  EXPECT_EQ(hud_->finalKillstext->text(), " 5");
  EXPECT_EQ(hud_->finalDistanceText->text(), "412");

  // Every piece rests where it slid to by 2.8 s, the best text back home by 2.45 s.
  runUntil(2.85);
  expectNear(local(hud_->GameOverBg), {0.0f, 2.7f, -13.0f});
  expectNear(local(hud_->GameOver), {0.0f, 2.8f, -18.0f});
  expectNear(local(hud_->CoinsObj), {-0.21f, 0.5f, -16.0f});
  expectNear(local(hud_->KillsObj), {-1.7f, -0.69f, -16.0f});
  expectNear(local(hud_->DistanceObj), {-2.44f, -1.83f, -16.0f});
  expectNear(local(hud_->BestdistanceObj), {-3.55f, -3.09f, -18.0f});
  expectNear(hud_->BestDistanceText->transform().localPosition(), hud_->bestDistanceHome());
  EXPECT_EQ(PlayerPrefs::GetInt(progress::kTotalCoins), 137);  // raised once, not again
}

// Each case on a fresh engine, so "never stored" really is.
TEST(RunEndTally, OnlyARunBeyondTheBestIsANewBest) {
  struct Case {
    const char* what;
    int storedBest;  // < 0: never stored
    int coins;
    float distance;
    bool badge;
    int bestAfter;
    const char* coinsShown;
  };
  for (Case c : {Case{"level with the best", 300, 4, 300.0f, false, 300, " 4"},
                 Case{"short of the best", 300, 0, 120.0f, false, 300, " 0"},
                 Case{"a first run", -1, 2, 35.0f, true, 35, " 2"},
                 Case{"a first run going nowhere", -1, 0, 0.0f, false, 0, " 0"},
                 Case{"a run going backwards", 0, 0, -3.0f, false, 0, " 0"}}) {
    SCOPED_TRACE(c.what);
    Engine engine(EngineConfig{{1920, 1080}, 7, {}, {}, nullptr});
    engine.scenes().loadNow("gameplay");
    engine.frame(test::kFrame);
    InGameUIController* hud = InGameUIController::Static.get();
    ASSERT_TRUE(hud);
    if (c.storedBest >= 0) PlayerPrefs::SetInt(progress::kBestDistance, c.storedBest);
    PlayerPrefs::SetInt(progress::kTotalCoins, 50);

    hud->CollectedCoins = c.coins;
    hud->finalDistance = c.distance;
    hud->isGamedEnded = true;
    hud->ongameEnded();
    for (int i = 0; i < 90; ++i) engine.frame(test::kFrame);

    EXPECT_EQ(hud->NewBestDistance->activeSelf(), c.badge);
    EXPECT_EQ(PlayerPrefs::GetInt(progress::kBestDistance), c.bestAfter);
    EXPECT_EQ(hud->BestDistanceText->text(), "   " + std::to_string(c.bestAfter));
    EXPECT_EQ(hud->finalCoinsText->text(), c.coinsShown);
    EXPECT_EQ(PlayerPrefs::GetInt(progress::kTotalCoins), 50 + c.coins);
  }
}

TEST_F(RunEnd, TwoEndsInOneFrameEndTheRunOnce) {
  LogCapture log;
  AdSettings settings;
  settings.latencySeconds = 60;  // nothing loads during the test: the end finds no ad ready
  AdSystem::install(engine_, settings);
  AdMob::o.reset();
  engine_.world().createObject("AdMobObject").addComponent<AdMob>();
  frame();
  ASSERT_TRUE(AdMob::o.get());
  PlayerPrefs::SetInt(progress::kTotalCoins, 10);

  // The fall catcher ends the run from the player's contacts, and the lives are gone in the same
  // frame, so the HUD's frame step ends it again (and keeps trying in every frame after).
  hud_->CollectedCoins = 3;
  hud_->HelthCount = 0;
  hud_->ongameEnded();
  endedAt_ = now();
  runUntil(hud_->cardSettlesAfter() + 0.1);

  EXPECT_EQ(PlayerPrefs::GetInt(progress::kTotalCoins), 13);
  auto lines = log.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Interstitial is not ready yet"), 1);
  AdMob::o.reset();
}

TEST_F(RunEnd, AWalletNearTheTopStopsAtTheLargestValue) {
  PlayerPrefs::SetInt(progress::kTotalCoins, INT_MAX - 10);
  endWith(37, 0, 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(progress::kTotalCoins), INT_MAX);
}

}  // namespace
}  // namespace qm
