// The real run scene, loaded in-process and driven frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_manager.h"
#include "presentation/camerafollow.h"
#include "presentation/uv_scrolling.h"
#include "run/coins_rotation.h"
#include "run/destroy_explosive.h"
#include "run/destroyer.h"
#include "run/game_controller.h"
#include "run/player_controller.h"
#include "run/run_fixture.h"
#include "run_interface/in_game_ui_controller.h"
#include "support/runner_stands.h"

namespace qm {
namespace {

class GameplayScene : public test::RunFixture {
 protected:
  GameplayScene() {
    engine_.scenes().loadNow("gameplay");
    player_ = engine_.world().find("Player");
    camera_ = engine_.world().find("Main Camera");
    game_ = GameController::Static.get();
  }
  void SetUp() override {
    ASSERT_TRUE(player_ && camera_);
    frame();
    game_ = GameController::Static.get();
    ASSERT_TRUE(game_);
  }
  static const std::vector<Ref<Texture>>& look(const InGameUIController& hud, int number) {
    const std::vector<Ref<Texture>>* looks[] = {&hud.World1, &hud.World2, &hud.World3, &hud.World4};
    return *looks[(number - 1) % 4];
  }
  // The course made of one block template only.
  void useOnly(const std::string& name) {
    GameObject* chosen = nullptr;
    for (const Ref<GameObject>& block : game_->spawnBlock)
      if (block && block->name() == name) chosen = block.get();
    ASSERT_TRUE(chosen) << name;
    game_->spawnBlock = {chosen};
  }
  glm::vec3 playerAt() const { return player_->transform().position(); }
  PlayerController& controller() const { return *player_->getComponent<PlayerController>(); }
  void walkIn() { test::waitUntilRunnerStands(engine_); }
  void startRun() {
    walkIn();
    press();
    ASSERT_EQ(PlayerController::currentState, PlayerStates::running);
  }
  void jump() {
    frame([](Input& in) { in.keyDown(Key::Space); });
    frame([](Input& in) { in.keyUp(Key::Space); });
  }
  std::vector<float> blockXs() {
    std::vector<float> xs;
    for (const auto& object : engine_.world().objects())
      if (object->name().rfind("Block", 0) == 0 && !object->transform().parent())
        xs.push_back(object->transform().position().x);
    return xs;
  }
  // Carries the player along the ground by `step` a frame, as a fast or slow runner would, and
  // notes every block that was live on the way (blocks behind the view are gone by the end).
  void carryTo(float x, float step) {
    while (playerAt().x < x) {
      glm::vec3 p = playerAt();
      player_->transform().setPosition({p.x + step, 0.52f, 0});
      frame();
      for (float blockX : blockXs()) blocksSeen_.insert(blockX);
    }
  }
  float viewLeft() const { return camera_->getComponent<Camera>()->viewRect().min.x; }

  GameObject* player_;
  GameObject* camera_;
  GameController* game_;
  std::set<float> blocksSeen_;
};

TEST_F(GameplayScene, ThePlayerWalksInAndStandsAtTheEntranceIgnoringEarlierPresses) {
  float startX = playerAt().x;
  press();  // while walking in: not taken
  walkIn();
  float standX = playerAt().x;
  EXPECT_GT(standX, startX + 5);
  EXPECT_NEAR(standX, -3.5f, 0.2f);
  frames(60);
  EXPECT_EQ(playerAt().x, standX);  // stands, does not fall
  EXPECT_EQ(engine_.scheduler().size(), 0u);
  EXPECT_FALSE(camera_->getComponent<Camerafollow>()->enabled());
  // The walk-in view already has the player where the follow will keep it.
  EXPECT_NEAR(camera_->transform().position().x, standX + 6, 0.2f);

  press();
  EXPECT_EQ(PlayerController::currentState, PlayerStates::running);
  EXPECT_TRUE(camera_->getComponent<Camerafollow>()->enabled());
  EXPECT_EQ(engine_.scheduler().size(), 7u);
  frames(60);
  EXPECT_NEAR(playerAt().x, standX + 6.1f, 0.2f);  // one second at speed 6
  EXPECT_EQ(camera_->transform().position(), glm::vec3(playerAt().x + 6, 3.25f, -10));
}

TEST_F(GameplayScene, TheViewShowsTheRunnerAndTwoSecondsOfCourseAheadOnWideAndSquareScreens) {
  startRun();
  frames(30);
  for (glm::ivec2 screen :
       {glm::ivec2(1920, 1080), glm::ivec2(2400, 1080), glm::ivec2(1024, 768)}) {
    SCOPED_TRACE(screen.x);
    engine_.setScreenSize(screen);
    Rect view = camera_->getComponent<Camera>()->viewRect();
    glm::vec3 p = playerAt();
    EXPECT_LT(view.min.x, p.x - 0.95f);        // the whole runner
    EXPECT_GT(view.max.x, p.x + 2.0f * 6.0f);  // two seconds of running
    EXPECT_LT(view.min.y, p.y - 2.0f);         // the ground and a little below it
    EXPECT_GT(view.max.y, 3.9f + 1.0f);        // the high enemies
  }
}

TEST_F(GameplayScene, TheBackgroundScrollsWhileRunningAndStandsStillWhileFrozen) {
  auto* sky = engine_.world().find("worldBackground")->getComponent<UVScrolling>();
  walkIn();
  frames(30);
  glm::vec2 standing = sky->offset();
  frames(30);
  EXPECT_EQ(sky->offset(), standing);
  press();
  frames(60);
  EXPECT_GT(sky->offset().x, standing.x);
  key(Key::T);
  glm::vec2 frozen = sky->offset();
  glm::vec3 at = playerAt();
  frames(120);
  EXPECT_EQ(sky->offset(), frozen);
  EXPECT_EQ(playerAt(), at);
  frames(60);
  EXPECT_FALSE(game_->stopGameplay);
  EXPECT_GT(sky->offset().x, frozen.x);
  EXPECT_GT(playerAt().x, at.x);
}

TEST_F(GameplayScene, TheWorldTakesItsNextLookWhileTheScreenIsWhite) {
  auto* hud = InGameUIController::Static.get();
  ASSERT_TRUE(hud);
  Material* far = hud->WorldMaterials.at(0).get();
  const Texture* before = far->mainTexture();
  int next = hud->sequence();
  key(Key::T);
  frames(60);
  EXPECT_EQ(far->mainTexture(), before);                     // still fading up
  frames(40);                                                // past 1.5 s: full white
  EXPECT_EQ(far->mainTexture(), look(*hud, next)[0].get());  // 5 wraps round to the first look
}

TEST_F(GameplayScene, ThreeJumpPressesGiveADoubleJumpAndALandingJump) {
  startRun();
  frames(30);
  float ground = playerAt().y;
  jump();
  EXPECT_EQ(controller().currentJumpCount(), 2);
  frames(10);
  jump();
  EXPECT_EQ(controller().currentJumpCount(), 3);
  frames(5);
  jump();
  auto* hud = InGameUIController::Static.get();
  EXPECT_TRUE(hud->isJumpButtonPressed);  // waits for the landing
  float top = ground;
  int frames = 0;
  while (hud->isJumpButtonPressed && frames++ < 200) {
    frame();
    top = std::max(top, playerAt().y);
  }
  EXPECT_GT(top, ground + 2.5f);
  EXPECT_LT(playerAt().y, ground + 0.3f);  // it fired right at the landing
  EXPECT_EQ(controller().currentJumpCount(), 2);
}

TEST_F(GameplayScene, RunningOffALedgeLeavesTwoJumpsInTheAir) {
  useOnly("BlockGaps");  // ground ends at x = 88
  startRun();
  carryTo(84, 0.2f);
  float ground = playerAt().y;
  for (int i = 0; i < 120 && playerAt().y > ground - 0.05f; ++i) frame();
  ASSERT_LT(playerAt().y, ground - 0.05f);
  EXPECT_EQ(controller().currentJumpCount(), 1);
  jump();
  EXPECT_EQ(controller().currentJumpCount(), 2);
  frames(20);
  jump();
  EXPECT_EQ(controller().currentJumpCount(), 3);
  frames(4);
  jump();
  EXPECT_TRUE(InGameUIController::Static->isJumpButtonPressed);
}

TEST_F(GameplayScene, AJumpPressedDuringTheWorldChangeComesWhenItEnds) {
  startRun();
  frames(30);
  key(Key::T);
  jump();
  glm::vec3 frozen = playerAt();
  frames(120);
  EXPECT_EQ(playerAt(), frozen);
  EXPECT_TRUE(InGameUIController::Static->isJumpButtonPressed);
  while (game_->stopGameplay) frame();
  frame();
  EXPECT_FALSE(InGameUIController::Static->isJumpButtonPressed);
  EXPECT_EQ(controller().currentJumpCount(), 2);
  frames(5);
  EXPECT_GT(playerAt().y, frozen.y + 0.3f);
}

TEST_F(GameplayScene, AnEnemyRunIntoLetsThePlayerThroughAndOneLandedOnIsGone) {
  startRun();
  frames(10);
  GameObject* walker = nullptr;
  for (const Ref<GameObject>& enemy : game_->NewEnemies)
    if (enemy && enemy->name().find("Type3") != std::string::npos) walker = enemy.get();
  ASSERT_TRUE(walker);
  const glm::quat none(1, 0, 0, 0);
  LogCapture log;
  Ref<GameObject> ahead =
      &engine_.world().instantiate(*walker, playerAt() + glm::vec3(3, 1.4f, 0), none);
  // Watched while it lives: the player runs through it, and it stays until it is behind the
  // view, where its cleanup takes it.
  bool passed = false;
  bool madeTrigger = false;
  float lastX = 0.0f;
  float lastViewLeft = 0.0f;
  for (int i = 0; i < 120 && ahead; ++i) {
    lastX = ahead->transform().position().x;
    lastViewLeft = viewLeft();
    frame();
    if (!ahead) break;
    passed = passed || playerAt().x > ahead->transform().position().x + 1;
    madeTrigger = ahead->getComponent<BoxCollider>()->isTrigger();
  }
  EXPECT_TRUE(passed);
  EXPECT_TRUE(madeTrigger);
  EXPECT_FALSE(ahead);
  // It went as its sprite (3 units wide) left the view, not earlier.
  EXPECT_NEAR(lastX + 1.5f, lastViewLeft, 0.3f);
  EXPECT_TRUE(PlayerController::isPlayerDead);
  bool logged = false;
  for (const std::string& line : log.lines())
    logged = logged || line.rfind("player at y : ", 0) == 0;
  EXPECT_TRUE(logged);

  int kills = InGameUIController::Static->killCount;
  glm::vec3 p = playerAt();
  Ref<GameObject> below = &engine_.world().instantiate(*walker, {p.x + 2.6f, 1.9f, 0}, none);
  player_->transform().setPosition({p.x, 4.5f, 0});
  frames(40);
  EXPECT_FALSE(below);  // stomped, well inside the view
  EXPECT_EQ(InGameUIController::Static->killCount, kills + 1);
}

// Under the magnet a drawn coin's 25 x 35 x 30 volume (the coin is scaled by 0.7) reaches out
// as far as its shadow on the plane: 0.35 (25 |cos a| + 30 |sin a|) to either side of the coin
// turned by a about y, never less than 8.75, and the player touches it from there.
TEST_F(GameplayScene, UnderTheMagnetACoinIsTakenFromAsFarAsItsVolumeReachesAtEverySpinPhase) {
  walkIn();
  GameObject* coinTemplate = nullptr;
  for (const Ref<GameObject>& coins : game_->NewCoins)
    if (coins && coins->name() == "Coin") coinTemplate = coins.get();
  ASSERT_TRUE(coinTemplate);
  // A wide view, so that coins far ahead are drawn (and so spin and grow) and stay drawn.
  camera_->getComponent<Camera>()->setOrthographicSize(30);
  const Footprint& body = player_->getComponent<CharacterController>()->footprint();
  float bodyRadius = body.boundsMax.x - body.origin.x;
  PlayerController& player = controller();
  player.isMagnet = true;
  Time::setTimeScale(0);  // holds each coin at the phase it is given: the spin runs on game time

  for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 120.0f, 160.0f}) {
    float a = glm::radians(degrees);
    float reach = 0.35f * (25 * std::abs(std::cos(a)) + 30 * std::abs(std::sin(a))) + bodyRadius;
    glm::vec3 middle(body.origin, 0.0f);
    for (float side : {1.0f, -1.0f}) {
      Ref<GameObject> coin = &engine_.world().instantiate(
          *coinTemplate, middle + glm::vec3(side * 20, 1, 0), glm::quat(1, 0, 0, 0));
      auto* spin = coin->getComponent<CoinsRotation>();
      frames(2);  // started, then drawn (farther off than any phase reaches)
      ASSERT_TRUE(coin && spin->canSpin());
      coin->transform().setEulerAngles({0, degrees, 0});
      coin->transform().setPosition(middle + glm::vec3(side * (reach + 0.05f), 1, 0));
      frame();
      EXPECT_FALSE(spin->isMove) << degrees << " degrees, side " << side << ": out of reach";
      coin->transform().setPosition(middle + glm::vec3(side * (reach - 0.05f), 1, 0));
      frame();
      ASSERT_TRUE(coin);
      EXPECT_TRUE(spin->isMove) << degrees << " degrees, side " << side << ": within reach";
      engine_.world().destroy(*coin);
      frame();
    }
  }

  // Without the magnet the volume is back to the coin's own 0.7 units.
  player.isMagnet = false;
  int coins = InGameUIController::Static->CollectedCoins;
  glm::vec3 middle(body.origin, 0.0f);
  Ref<GameObject> coin = &engine_.world().instantiate(*coinTemplate, middle + glm::vec3(3, 1, 0),
                                                      glm::quat(1, 0, 0, 0));
  frames(3);
  ASSERT_TRUE(coin);
  EXPECT_FALSE(coin->getComponent<CoinsRotation>()->isMove);
  coin->transform().setPosition(middle + glm::vec3(bodyRadius + 0.3f, 0, 0));
  frames(2);
  EXPECT_FALSE(coin);
  EXPECT_EQ(InGameUIController::Static->CollectedCoins, coins + 1);
  Time::setTimeScale(1);
}

TEST_F(GameplayScene, BlocksChainAtSeventyUnitStepsWhateverTheSpeed) {
  // Only the course: nothing that ends the run or freezes it for a new gun on the way.
  game_->NewEnemies.clear();
  game_->NewGuns.clear();
  game_->NewZapperPair = {};
  startRun();
  carryTo(75, 0.1f);  // the default speed
  EXPECT_EQ(blockXs(), (std::vector<float>{70}));
  carryTo(155, 0.2f);  // twice as fast
  carryTo(225, 0.5f);  // five times as fast
  EXPECT_EQ(blocksSeen_, (std::set<float>{70, 140, 210, 280}));
  // The blocks whose right-hand ends (140, 210) are behind the view have gone.
  ASSERT_LT(viewLeft(), 280);
  ASSERT_GT(viewLeft(), 210);
  std::vector<float> xs = blockXs();
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{210, 280}));
}

TEST_F(GameplayScene, EverySpawnedTemplateTakesItsCopiesAwayAgain) {
  // An endless run keeps whatever it spawns unless the copy removes itself: by leaving the view
  // (a Destroyer beside the root's own renderer, whose visibility it follows), by a timer (short
  // effects that may never be drawn), or, for coins, by their own rule on every coin. Gun 1 to 3
  // bullets are timed out by the player that fires them.
  auto leavesWithTheView = [](const GameObject& root) {
    return root.getComponent<Destroyer>() && root.getComponent<Renderer>();
  };
  std::vector<std::pair<std::string, Ref<GameObject>>> spawned;
  for (const auto* list : {&game_->spawnBlock, &game_->NewEnemies, &game_->NewGuns})
    for (const Ref<GameObject>& t : *list) spawned.emplace_back("view", t);
  for (const Ref<GameObject>& t :
       {game_->NewZapperPair, game_->ShieldIcon, game_->MagnetIcon, controller().bullet_for_gun4})
    spawned.emplace_back("view", t);
  for (const Ref<GameObject>& t :
       {game_->Explosion1, game_->Explosion2, game_->Explosion3, game_->Explosion4,
        game_->Explosion5, game_->Explosion6, game_->SmokeParticle})
    spawned.emplace_back("timer", t);
  for (const Ref<GameObject>& t : game_->NewCoins) spawned.emplace_back("coins", t);
  for (const auto& [how, t] : spawned) {
    ASSERT_TRUE(t);
    SCOPED_TRACE(t->name());
    if (how == "view") {
      EXPECT_TRUE(leavesWithTheView(*t));
    }
    if (how == "timer") {
      EXPECT_TRUE(t->getComponent<DestroyExplosive>());
    }
    if (how != "coins") continue;
    // A group of coins goes as a whole once behind the view; each coin goes by itself too.
    bool group = !t->transform().children().empty();
    if (group) {
      EXPECT_TRUE(leavesWithTheView(*t));
    }
    if (!group) {
      EXPECT_TRUE(t->getComponent<CoinsRotation>());
    }
    // Every drawn thing but a group's root is a coin, and a coin turned a quarter turn about y is
    // as wide as its box is deep: nothing above it skews it (as a squeezed parent would).
    GameObject& copy = engine_.world().instantiate(*t, {0, 30, 0}, glm::quat(1, 0, 0, 0));
    int coins = 0;
    std::vector<Transform*> below{&copy.transform()};
    while (!below.empty()) {
      GameObject& object = below.back()->gameObject();
      below.pop_back();
      below.insert(below.end(), object.transform().children().begin(),
                   object.transform().children().end());
      if (!object.getComponent<Renderer>() || (group && &object == &copy)) continue;
      ASSERT_TRUE(object.getComponent<CoinsRotation>()) << object.name();
      ++coins;
      auto* box = object.getComponent<BoxCollider>();
      float depth = 0.5f * box->size().z * object.transform().lossyScale().z;
      object.transform().setEulerAngles({0, 90, 0});
      engine_.subsystem<PhysicsWorld>()->sync();
      const Footprint& f = box->footprint();
      EXPECT_NEAR(f.boundsMax.x - f.origin.x, depth, 1e-3f) << object.name();
    }
    EXPECT_GT(coins, 0);
    engine_.world().destroy(copy);
  }
}

TEST_F(GameplayScene, AFallIntoAGapReachesTheFallCatcher) {
  useOnly("BlockGaps");  // the first gap is at x = 88 to 91.5
  startRun();
  carryTo(78, 0.2f);
  ASSERT_EQ(blockXs(), (std::vector<float>{70}));
  for (int i = 0; i < 600 && PlayerController::currentState != PlayerStates::dead; ++i) frame();
  EXPECT_EQ(PlayerController::currentState, PlayerStates::dead);
  EXPECT_TRUE(PlayerController::isPlayerDead);
  EXPECT_GT(playerAt().x, 88);
  EXPECT_LT(playerAt().y, -4.0f);  // down at the catcher, out of the view
  float cameraBottom = camera_->transform().position().y - 5.5f;
  EXPECT_LT(playerAt().y + 1.6f, cameraBottom);
}

// A simple player: it jumps when the ground ends or a wall comes up just ahead, and jumps (again)
// while falling towards a gap or a wall. Every block must let it through, which is what makes
// the course fair at the default speed, jump speed and gravity.
class CourseBot {
 public:
  struct Piece {
    float from, to, top, bottom;
  };

  explicit CourseBot(World& world) : world_(world) {}

  // True when it wants a jump this frame.
  bool wantsJump(glm::vec3 feet, int jumpCount) {
    gather();
    bool rising = feet.y > lastY_ + 1e-4f;
    bool falling = feet.y < lastY_ - 1e-4f;
    lastY_ = feet.y;
    bool onGround = !rising && !falling && jumpCount == 1;
    if (onGround) return gapAhead(feet, 1.0f) || wallAhead(feet, 1.8f);
    if (falling && jumpCount <= 2) return gapAhead(feet, 1.5f) || wallAhead(feet, 1.5f);
    return false;
  }

 private:
  static constexpr float kRadius = 0.4f;
  static constexpr float kHeight = 1.6f;

  void gather() {
    pieces_.clear();
    for (const auto& object : world_.objects()) {
      if (object->name().find("platfrom") == std::string::npos) continue;
      auto* box = object->getComponent<BoxCollider>();
      if (!box) continue;
      glm::vec3 p = object->transform().position();
      pieces_.push_back({p.x - box->size().x / 2, p.x + box->size().x / 2, p.y + box->size().y / 2,
                         p.y - box->size().y / 2});
    }
  }
  // No ground at or a little under the feet, `ahead` units in front.
  bool gapAhead(glm::vec3 feet, float ahead) const {
    float x = feet.x + ahead + kRadius;
    for (const Piece& piece : pieces_)
      if (x >= piece.from && x <= piece.to && piece.top <= feet.y + 0.05f &&
          piece.top >= feet.y - 1.5f)
        return false;
    return true;
  }
  // A face higher than the feet and lower than the head, within `ahead` units in front.
  bool wallAhead(glm::vec3 feet, float ahead) const {
    for (const Piece& piece : pieces_)
      if (piece.from > feet.x && piece.from <= feet.x + kRadius + ahead &&
          piece.top > feet.y + 0.05f && piece.bottom < feet.y + kHeight)
        return true;
    return false;
  }

  World& world_;
  std::vector<Piece> pieces_;
  float lastY_ = 0.0f;
};

TEST_F(GameplayScene, EveryBlockCanBeRunThroughWithJumpsAlone) {
  std::vector<Ref<GameObject>> all = game_->spawnBlock;
  ASSERT_GE(all.size(), 4u);
  for (const Ref<GameObject>& block : all) {
    SCOPED_TRACE(block->name());
    game_->spawnBlock = {block};
    // The ground alone: enemies are dodged or stomped, which this player does not try.
    game_->NewEnemies.clear();
    CourseBot bot(engine_.world());
    startRun();
    // Three blocks of it in a row, on top of the start ground.
    for (int i = 0; i < 60 * 60 && playerAt().x < 3 * 70 + 70; ++i) {
      bool jumpNow = bot.wantsJump(playerAt(), controller().currentJumpCount());
      frame([jumpNow](Input& in) {
        if (jumpNow) in.keyDown(Key::Space);
      });
      frame([](Input& in) { in.keyUp(Key::Space); });
      ASSERT_NE(PlayerController::currentState, PlayerStates::dead) << "at x " << playerAt().x;
    }
    EXPECT_GE(playerAt().x, 3 * 70 + 70);
    // The next template gets a fresh scene.
    engine_.scenes().loadNow("gameplay");
    player_ = engine_.world().find("Player");
    camera_ = engine_.world().find("Main Camera");
    frame();
    game_ = GameController::Static.get();
  }
}

}  // namespace
}  // namespace qm
