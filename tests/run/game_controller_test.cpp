/*
 * Drives a GameController built from plain objects and templates, with no scene loaded, and checks
 * when and where it spawns copies, when it freezes play and what starts it. The fixture wires the
 * controller, a press taken while the player is idle starts the run, and frames are then stepped
 * while new copies are logged with their time and place. Timing tests compare that log with
 * computed schedules; placement tests call the spawn methods directly, without starting a run.
 * Times count from t0_, so startRun has to come before runUntil, and a copy enters the log only
 * when noteSpawns is called.
 */
#include "run/game_controller.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "presentation/camerafollow.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"

namespace qm {
namespace {

// One logged copy. Time and position are those of the frame in which noteSpawns first saw it, so
// later movement is not reflected.
struct Spawn {
  std::string name;
  double at;  // seconds after the starting press
  glm::vec3 position;
};

// Holds a wired controller and the log of its copies. The player object gets no components here,
// so it stays where a test puts it and spawn positions can be worked out exactly.
class RunDirector : public test::RunFixture {
 protected:
  RunDirector() {
    // The state is static and outlives a test, so it is set afresh here. Running also means a
    // press is ignored until a test sets idle.
    PlayerController::currentState = PlayerStates::running;
    player_ = &engine_.world().createObject("Player");
    camera_ = &engine_.world().createObject("Main Camera");
    follow_ = &camera_->addComponent<Camerafollow>();
    follow_->Target = player_;
    // Off at first, so that a test can see the starting press switch it on.
    follow_->setEnabled(false);
    changer_ = &engine_.world().createObject("WorldChanger");
    rays_ = &engine_.world().createObject("Rays");
    rays_->transform().setParent(&changer_->transform(), false);
    white_ = &engine_.world().createObject("WhiteFadeOut");
    white_->transform().setParent(&changer_->transform(), false);
    white_->addComponent<Renderer>();

    GameObject& director = engine_.world().createObject("GameController");
    game_ = &director.addComponent<GameController>();
    game_->PlayerObj = player_;
    game_->WorldChanger = changer_;
    game_->Rays = rays_;
    game_->WhiteFadeOut = white_;
    game_->NewCoins = {&makeTemplate("Coin"), &makeTemplate("CoinRow"), &makeTemplate("CoinNever")};
    game_->NewEnemies = {&makeTemplate("Enemy"), &makeTemplate("EnemyType3"),
                         &makeTemplate("EnemyType5")};
    game_->NewZapperPair = &makeTemplate("ZapperPair");
    game_->NewGuns = {&makeTemplate("Gun2"), &makeTemplate("Gun5")};
    game_->ShieldIcon = &makeTemplate("ShiledPickUp");
    game_->MagnetIcon = &makeTemplate("MagnetPickUp");
    game_->spawnBlock = {&makeTemplate("BlockA"), &makeTemplate("BlockB")};
    // The references above must be filled before this first frame, because the controller's start
    // step runs in it.
    frame();  // start steps
  }

  // Puts the player in front of the entrance trigger and presses; t0 is that frame's time.
  void startRun() {
    PlayerController::currentState = PlayerStates::idle;
    frame([](Input& in) { in.mouseDown({10, 10}); });
    // Read between press and release: taken after the release frame, it would make the logged
    // times one frame too small.
    t0_ = now();
    frame([](Input& in) { in.mouseUp({10, 10}); });
  }

  // Runs until `seconds` after the start, noting every copy the frame made.
  void runUntil(double seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise add a
    // frame at the boundary.
    while (now() - t0_ < seconds - 1e-9) {
      frame();
      noteSpawns();
    }
  }
  void noteSpawns() {
    for (const auto& object : engine_.world().objects()) {
      if (object->name().find("(Clone)") == std::string::npos) continue;
      // The insert fails for an index already seen, so a copy that lives for many frames is logged
      // once.
      if (!seen_.insert(object->id().index).second) continue;
      spawns_.push_back({object->name(), now() - t0_, object->transform().position()});
    }
  }
  // Matches by prefix, so "Enemy" also gathers EnemyType3 and EnemyType5, and "Coin" also gathers
  // CoinRow.
  std::vector<double> timesOf(const std::string& prefix) const {
    std::vector<double> times;
    for (const Spawn& s : spawns_)
      if (s.name.rfind(prefix, 0) == 0) times.push_back(s.at);
    return times;
  }

  // The world owns these objects; the fixture only points at them.
  GameObject* player_;
  GameObject* camera_;
  Camerafollow* follow_;
  GameObject* changer_;
  GameObject* rays_;
  GameObject* white_;
  GameController* game_;
  double t0_ = 0.0;
  std::set<std::uint32_t> seen_;
  std::vector<Spawn> spawns_;
};

TEST_F(RunDirector, OnlyTheFirstPressWhileThePlayerStandsStartsTheRun) {
  EXPECT_EQ(GameController::Static.get(), game_);
  EXPECT_FALSE(changer_->activeSelf());

  press();  // still walking in
  EXPECT_EQ(engine_.scheduler().size(), 0u);
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_FALSE(follow_->enabled());

  startRun();
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_TRUE(follow_->enabled());
  // Seven matches the six timed spawn kinds plus the repeating world change. Blocks are not among
  // them: they come from calls to CreateNewBlock.
  EXPECT_EQ(engine_.scheduler().size(), 7u);

  // Standing again later (another entrance trigger) and pressing starts nothing more.
  PlayerController::currentState = PlayerStates::idle;
  press();
  EXPECT_EQ(PlayerController::currentState, PlayerStates::idle);
  EXPECT_EQ(engine_.scheduler().size(), 7u);
}

TEST_F(RunDirector, AFingerGoingDownStartsTheRunToo) {
  PlayerController::currentState = PlayerStates::idle;
  // There is no touchEnd, which shows that the finger going down is enough to start.
  frame([](Input& in) { in.touchBegin(1, {300, 200}); });
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_EQ(engine_.scheduler().size(), 7u);
}

TEST_F(RunDirector, SpawnsComeOnTheirSchedulesAndSkipTheWorldChange) {
  startRun();
  runUntil(45.0);
  // An event shows up on a whole frame, so it can be seen up to a frame late; the extra half frame
  // covers rounding.
  const double slack = 1.5 * kFrame;
  struct Schedule {
    const char* prefix;
    double first, period;
  };
  for (const Schedule& kind :
       {Schedule{"Coin", 0.5, 6.5}, Schedule{"Gun", 3.3, 15.0}, Schedule{"ZapperPair", 1.7, 12.5},
        Schedule{"Enemy", 0.5, 1.4}, Schedule{"ShiledPickUp", 6.5, 29.5},
        Schedule{"MagnetPickUp", 2.5, 18.5}}) {
    SCOPED_TRACE(kind.prefix);
    // Occasions inside the world change from 20 to 22.5 s are lost, not made up for.
    std::vector<double> expected;
    // Stopping a little short of 45 s leaves out an occasion too close to the end to be sure of.
    // Coins are due at 0.5, 7, 13.5, 20, 26.5, 33 and 39.5 s; the one at exactly 20 falls to the
    // freeze, so six are expected.
    for (double t = kind.first; t < 45.0 - slack; t += kind.period)
      if (t < 20.0 || t > 22.5) expected.push_back(t);
    std::vector<double> times = timesOf(kind.prefix);
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(times[i], expected[i], slack);
  }
  // The enemies due at 20.1 and 21.5 s are skipped; the next comes at 22.9 s.
  std::vector<double> enemies = timesOf("Enemy");
  // Half a second is wide enough to catch a delayed spawn, yet does not reach the neighbours at
  // 18.7 and 22.9 s.
  EXPECT_THAT(enemies, ::testing::Not(::testing::Contains(::testing::DoubleNear(20.1, 0.5))));
  EXPECT_THAT(enemies, ::testing::Not(::testing::Contains(::testing::DoubleNear(21.5, 0.5))));
  EXPECT_THAT(enemies, ::testing::Contains(::testing::DoubleNear(22.9, slack)));
  // The magnet icon due at 21 s is lost too.
  EXPECT_EQ(timesOf("MagnetPickUp").size(), 2u);
}

TEST_F(RunDirector, TheWorldChangeFreezesGameplayForTwoAndAHalfSecondsEveryFortySeconds) {
  player_->transform().setPosition({33, 1, 0});
  startRun();
  struct Freeze {
    double from, to;
  };
  std::vector<Freeze> freezes;
  bool was = false;
  // The third change starts at 100 s and ends at 102.5 s, so 105 s lets it finish and get its end
  // time.
  while (now() - t0_ < 105.0) {
    frame();
    double t = now() - t0_;
    // Comparing with the previous frame's value picks out the frame where a freeze begins, and
    // below the one where it ends.
    if (game_->stopGameplay && !was) {
      freezes.push_back({t, 0});
      EXPECT_TRUE(changer_->activeSelf());
      EXPECT_EQ(changer_->transform().position(), glm::vec3(33, 3, 0));
      EXPECT_EQ(white_->getComponent<Renderer>()->material().color(), glm::vec4(1, 1, 1, 0));
    }
    if (!game_->stopGameplay && was) {
      freezes.back().to = t;
      EXPECT_FALSE(changer_->activeSelf());
    }
    was = game_->stopGameplay;
  }
  ASSERT_EQ(freezes.size(), 3u);
  const double starts[] = {20.0, 60.0, 100.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(freezes[i].from, starts[i], 1.5 * kFrame);
    EXPECT_NEAR(freezes[i].to - freezes[i].from, 2.5, 1.5 * kFrame);
  }
}

TEST_F(RunDirector, TheTKeyStartsAWorldChangeButNotASecondOneDuringIt) {
  key(Key::T);  // works before the run has started
  double started = now();
  EXPECT_TRUE(game_->stopGameplay);
  EXPECT_TRUE(changer_->activeSelf());
  while (now() - started < 1.0) frame();
  key(Key::T);  // during the change: no new sequence, so the freeze still ends on time
  while (game_->stopGameplay && now() - started < 10.0) frame();
  // A sequence restarted by the second key at 1 s would hold the freeze until about 3.5 s, far
  // outside this tolerance. The 10 s cap above keeps a freeze that never ends from hanging the
  // test.
  EXPECT_NEAR(now() - started, 2.5, 1.5 * kFrame);
  frames(240);
  EXPECT_FALSE(game_->stopGameplay);
}

TEST_F(RunDirector, TheFlashRisesToWhiteAndFadesWhileTheRaysGrow) {
  key(Key::T);
  double started = now();
  // Reads the colour anew at each call, so the same expression follows the fade over time.
  auto alpha = [&] { return white_->getComponent<Renderer>()->material().color().a; };
  EXPECT_LT(alpha(), 0.5f);
  while (now() - started < 1.45) frame();
  EXPECT_GT(alpha(), 0.95f);  // full white when the world's look changes
  EXPECT_EQ(rays_->transform().localScale(), glm::vec3(4, 6, 2));
  while (now() - started < 2.45) frame();
  EXPECT_LT(alpha(), 0.05f);
  EXPECT_TRUE(game_->stopGameplay);
}

TEST_F(RunDirector, AWorldChangeDuringAnotherFreezeIsSkipped) {
  game_->stopGameplay = true;  // the power display is showing
  key(Key::T);
  EXPECT_FALSE(changer_->activeSelf());
  game_->stopGameplay = false;
  // Long enough for a whole change to run, had the refused key press left one waiting.
  frames(300);
  EXPECT_FALSE(game_->stopGameplay);
}

TEST_F(RunDirector, AfterTheRunEndsNothingSpawnsButTheWorldStillChanges) {
  startRun();
  runUntil(1.0);
  game_->StopInstantiate();
  // Counted after the stop, so the copies made in the first second are allowed for.
  std::size_t before = spawns_.size();
  runUntil(21.0);
  EXPECT_EQ(spawns_.size(), before);
  EXPECT_TRUE(game_->stopGameplay);  // the change due at 20 s came
  // Blocks are not on a timer, so the refusal has to be tested by a direct call.
  game_->CreateNewBlock();
  frame();
  noteSpawns();
  EXPECT_EQ(spawns_.size(), before);
}

TEST_F(RunDirector, SpawnsAppearAtTheirPlacesAheadOfThePlayer) {
  // The odd height and depth would show up in a copy that took more than x from the player: the
  // places below are x offsets from 100 with their own y and z.
  player_->transform().setPosition({100, 7, 3});
  // Templates and some offsets are picked at random, so many rounds are needed to see each choice.
  // If the ten zapper offsets are equally likely, the chance of missing a given one is 0.9 to the
  // power 300, about 2 in 100 trillion.
  for (int i = 0; i < 300; ++i) {
    game_->CreateNewCoins();
    game_->CreateNewEnemies();
    game_->CreateNewZapperPair();
    {
      // A new capture each round, so every call has to write the line itself.
      LogCapture log;
      game_->CreateNewGuns();
      EXPECT_TRUE(log.contains("creating guns"));
    }
    game_->CreateNewShieldIcon();
    game_->CreateNewMagnetIcon();
  }
  frame();
  noteSpawns();

  std::map<std::string, int> counts;
  std::set<int> zapperAhead;
  for (const Spawn& s : spawns_) {
    SCOPED_TRACE(s.name);
    std::string kind = s.name.substr(0, s.name.find("(Clone)"));
    ++counts[kind];
    const glm::vec3 p = s.position;
    if (kind.rfind("Coin", 0) == 0) {
      EXPECT_EQ(p.x, 120);
      EXPECT_TRUE(p.y >= 0.9f && p.y <= 1.8f) << p.y;
      EXPECT_EQ(p.z, 0);
    } else if (kind == "EnemyType3" || kind == "EnemyType5") {
      EXPECT_EQ(p, glm::vec3(118, 1.9f, 0));
    } else if (kind == "Enemy") {
      EXPECT_EQ(p, glm::vec3(116, 3.9f, 0));
    } else if (kind == "ZapperPair") {
      zapperAhead.insert(static_cast<int>(p.x) - 100);
      // Confirms that the offset is whole, so the cast above dropped no fraction.
      EXPECT_EQ(p.x, std::floor(p.x));
      EXPECT_EQ(p.y, 0);
      EXPECT_EQ(p.z, -0.38f);
    } else if (kind.rfind("Gun", 0) == 0) {
      EXPECT_EQ(p.x, 115);
      EXPECT_TRUE(p.y >= 2.2f && p.y <= 3.5f) << p.y;
      EXPECT_EQ(p.z, -0.38f);
    } else if (kind == "ShiledPickUp" || kind == "MagnetPickUp") {
      EXPECT_EQ(p.x, kind == "ShiledPickUp" ? 140 : 160);
      EXPECT_TRUE(p.y >= 2.2f && p.y <= 3.5f) << p.y;
      EXPECT_EQ(p.z, 0);
    } else {
      ADD_FAILURE() << "unexpected spawn";
    }
  }
  EXPECT_EQ(counts.count("CoinNever"), 0u);  // the last coin template is held back
  EXPECT_GT(counts["Coin"], 0);
  EXPECT_GT(counts["CoinRow"], 0);
  EXPECT_GT(counts["Enemy"], 0);
  EXPECT_GT(counts["EnemyType3"], 0);
  EXPECT_GT(counts["EnemyType5"], 0);
  EXPECT_GT(counts["Gun2"], 0);
  EXPECT_GT(counts["Gun5"], 0);
  EXPECT_EQ(zapperAhead, (std::set<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST_F(RunDirector, ASingleCoinTemplateIsAlwaysTheOneSpawned) {
  // With several templates the last is held back; with one, that rule would leave nothing to pick,
  // so the single template must still be used.
  game_->NewCoins.resize(1);
  for (int i = 0; i < 20; ++i) game_->CreateNewCoins();
  frame();
  noteSpawns();
  ASSERT_EQ(spawns_.size(), 20u);
  for (const Spawn& s : spawns_) EXPECT_EQ(s.name, "Coin(Clone)");
}

TEST_F(RunDirector, BlocksLandOnAFixedGridAndAPausedOrEndedRunAddsNone) {
  std::vector<float> xs;
  auto addBlock = [&](float playerX) {
    player_->transform().setPosition({playerX, 0, 0});
    std::size_t before = spawns_.size();
    game_->CreateNewBlock();
    frame();
    noteSpawns();
    // A refused call adds nothing, and back() would then be an older block or, with an empty log,
    // invalid.
    if (spawns_.size() > before) {
      xs.push_back(spawns_.back().position.x);
      EXPECT_EQ(spawns_.back().position.y, 0);
      EXPECT_EQ(spawns_.back().position.z, 0);
    }
  };
  addBlock(12.5f);
  addBlock(300.0f);
  addBlock(-4.0f);
  // Refused calls must not use up a grid place: the accepted calls give 70, 140 and 210, then two
  // are refused, and the next still lands at 280 rather than 420. The player's x, even -4 or 300,
  // plays no part.
  game_->stopGameplay = true;
  addBlock(150.0f);
  game_->stopGameplay = false;
  game_->isGameEnded = true;
  addBlock(150.0f);
  game_->isGameEnded = false;
  addBlock(150.0f);
  EXPECT_EQ(xs, (std::vector<float>{70, 140, 210, 280}));
}

}  // namespace
}  // namespace qm
