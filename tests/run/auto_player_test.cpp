// The autoplay bot on the real run scene, headless, frame by frame: it starts the run as a
// player does and keeps the runner on the course.
#include "run/auto_player.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/scene_manager.h"
#include "run/enemy_script.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/temp_folder.h"

namespace qm {
namespace {

class AutoPlayerRun : public test::RunFixture {
 protected:
  static constexpr int kSecond = 60;

  AutoPlayerRun() {
    engine_.scenes().loadNow("gameplay");
    player_ = engine_.world().find("Player");
  }
  void SetUp() override {
    ASSERT_TRUE(player_);
    bot_ = &player_->addComponent<AutoPlayer>();
    frame();
    game_ = GameController::Static.get();
    ASSERT_TRUE(game_);
  }
  glm::vec3 playerAt() const { return player_->transform().position(); }
  PlayerController& runner() const { return *player_->getComponent<PlayerController>(); }
  bool running() const { return PlayerController::currentState == PlayerStates::running; }

  // Until the bot has started the run, at most 10 s; false if it never does.
  bool untilStarted() {
    for (int i = 0; i < 10 * kSecond; ++i) {
      if (running() && bot_->pressesMade() > 0) return true;
      frame();
    }
    return false;
  }
  // Runs `seconds` of game time with a shielded runner, so that only the course can end the
  // run (the fall catcher); returns false at the first frame the runner is out of the run.
  bool runShielded(int seconds) {
    for (int i = 0; i < seconds * kSecond; ++i) {
      runner().isShieldOn = true;
      frame();
      lowest_ = std::min(lowest_, playerAt().y);
      if (!running()) return false;
    }
    return true;
  }

  GameObject* player_ = nullptr;
  AutoPlayer* bot_ = nullptr;
  GameController* game_ = nullptr;
  float lowest_ = 1e9f;
};

TEST_F(AutoPlayerRun, StartsTheRunWithOnePressOnceThePlayerStands) {
  // Walking in, the bot only watches.
  frames(30);
  EXPECT_EQ(bot_->pressesMade(), 0);
  EXPECT_EQ(engine_.scheduler().size(), 0u);
  ASSERT_TRUE(untilStarted());
  EXPECT_EQ(bot_->pressesMade(), 1);
  EXPECT_EQ(engine_.scheduler().size(), 7u);  // the spawners and the world change
  frames(kSecond);
  EXPECT_EQ(bot_->pressesMade(), 1);
  EXPECT_GT(playerAt().x, 0.0f);
}

TEST_F(AutoPlayerRun, RunsAMinuteOfTheCourseWithoutFalling) {
  ASSERT_TRUE(untilStarted());
  float startX = playerAt().x;
  EXPECT_TRUE(runShielded(60)) << "out of the run at x " << playerAt().x;
  EXPECT_GT(lowest_, 0.0f);  // never below the top of the ground
  // A minute at speed 6, less the world changes' and the power displays' freezes.
  EXPECT_GT(playerAt().x - startX, 250.0f);
  EXPECT_GT(bot_->jumpsAsked(), 10);
}

TEST_F(AutoPlayerRun, GetsThroughEveryBlockOfTheCourse) {
  std::vector<Ref<GameObject>> all = game_->spawnBlock;
  ASSERT_GE(all.size(), 4u);
  for (const Ref<GameObject>& block : all) {
    SCOPED_TRACE(block->name());
    game_->spawnBlock = {block};
    ASSERT_TRUE(untilStarted());
    // Three blocks of it in a row, after the start ground.
    for (int i = 0; i < 60 * kSecond && playerAt().x < 4 * 70 + 5; ++i)
      ASSERT_TRUE(runShielded(1)) << "out of the run at x " << playerAt().x;
    EXPECT_GE(playerAt().x, 4 * 70 + 5);
    EXPECT_GT(lowest_, 0.0f);
    // The next template gets a fresh scene and a fresh bot.
    engine_.scenes().loadNow("gameplay");
    player_ = engine_.world().find("Player");
    ASSERT_TRUE(player_);
    bot_ = &player_->addComponent<AutoPlayer>();
    frame();
    game_ = GameController::Static.get();
    lowest_ = 1e9f;
  }
}

TEST_F(AutoPlayerRun, JumpsAWalkerAndShootsAtItFromAfar) {
  ASSERT_TRUE(untilStarted());
  frames(10);
  game_->isGameEnded = true;  // nothing else spawns in the way
  GameObject* walker = nullptr;
  for (const Ref<GameObject>& enemy : game_->NewEnemies)
    if (enemy && enemy->name().find("Type3") != std::string::npos) walker = enemy.get();
  ASSERT_TRUE(walker);
  glm::vec3 p = playerAt();
  GameObject& ahead =
      engine_.world().instantiate(*walker, {p.x + 10, 1.9f, 0}, glm::quat(1, 0, 0, 0));
  // A tough one, so that the shots only shake it and it is still there to be jumped.
  ahead.getComponent<EnemyScript>()->health = 1000;
  int hits = InGameUIController::Static->killCount;
  frame();
  EXPECT_TRUE(InGameUIController::Static->isAttackButtonPressed);
  EXPECT_EQ(bot_->shotsAsked(), 1);
  float enemyX = ahead.transform().position().x;
  int jumps = bot_->jumpsAsked();
  float highest = p.y;
  while (playerAt().x < enemyX + 2) {
    frame();
    highest = std::max(highest, playerAt().y);
  }
  EXPECT_GT(bot_->jumpsAsked(), jumps);
  EXPECT_GT(highest, p.y + 1.3f);  // up to the walker's top, where it is landed on
  // Its shots met the walker: every gun-1 hit counts, and the landing kills it.
  EXPECT_GT(InGameUIController::Static->killCount, hits + 1);
  EXPECT_TRUE(running());
}

// Things placed 8 units ahead on the flat start ground: a zapper standing in the way, a pickup
// overhead, and the same pickup with a zapper hanging just past it.
TEST_F(AutoPlayerRun, JumpsALowZapperAndForAPickupUnlessAZapperHangsThere) {
  ASSERT_TRUE(untilStarted());
  frames(10);
  game_->isGameEnded = true;  // nothing else spawns in the way
  ASSERT_TRUE(game_->NewZapperPair && game_->ShieldIcon);
  const glm::quat none(1, 0, 0, 0);
  struct Case {
    const char* name;
    const char* zapper;  // the zapper of the pair left active, unturned; null for none
    bool pickup;
    bool jumps;
  };
  const Case cases[] = {{"standing zapper", "Zapper1", false, true},
                        {"pickup overhead", nullptr, true, true},
                        {"pickup under a hanging zapper", "Zapper2", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    glm::vec3 p = playerAt();
    if (c.zapper) {
      GameObject& pair =
          engine_.world().instantiate(*game_->NewZapperPair, {p.x + 9, 0, -0.38f}, none);
      frame();  // its start step picks a zapper and a turn; set the case's instead
      pair.transform().setRotation(none);
      for (Transform* child : pair.transform().children())
        child->gameObject().setActive(child->gameObject().name() == c.zapper);
    }
    if (c.pickup) engine_.world().instantiate(*game_->ShieldIcon, {p.x + 8, 3.0f, 0}, none);
    float highest = p.y;
    while (playerAt().x < p.x + 10) {
      frame();
      highest = std::max(highest, playerAt().y);
    }
    if (c.jumps)
      EXPECT_GT(highest, p.y + 1.0f);
    else
      EXPECT_LT(highest, p.y + 0.1f);
    // Back on the ground before the next case.
    for (int i = 0;
         i < kSecond && !(runner().currentJumpCount() == 1 && playerAt().y < p.y + 0.05f); ++i)
      frame();
  }
}

// The game binary with --autoplay: the bot is attached to the player and starts the run.
TEST(AutoPlayerBinary, AutoplayStartsARunHeadless) {
  const test::TempFolder dir("autoplay-binary");
  std::string dump = (dir / "dump.json").string();
  std::string command =
      std::string(QM_BINARY) +
      " --headless --scene gameplay --autoplay --seed 1 --frames 900 --data-dir " +
      (dir / "data").string() + " --dump " + dump + " > " + (dir / "out.txt").string() + " 2>&1";
  int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << command;
  std::ifstream in(dump);
  nlohmann::json state = nlohmann::json::parse(in);
  bool botOnPlayer = false, started = false;
  float playerX = -100;
  for (const auto& object : state["objects"]) {
    for (const auto& component : object["components"]) {
      if (object["path"] == "Player" && component["type"] == "AutoPlayer") botOnPlayer = true;
      if (component["type"] == "GameController") started = component["fields"]["justOnce"];
    }
    if (object["path"] == "Player") playerX = object["position"][0];
  }
  EXPECT_TRUE(botOnPlayer);
  EXPECT_TRUE(started);
  EXPECT_GT(playerX, 20.0f);  // 15 s: walked in, waited, then ran
}

}  // namespace
}  // namespace qm
