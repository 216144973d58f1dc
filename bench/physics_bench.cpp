// Collision costs on a run-like course of about 300 colliders: 40 ground blocks with their
// block triggers, 150 spinning coins, 30 walking enemies, 30 flying bullets, 10 turned zappers
// and the player's controller. Each benchmark reports heap allocations per iteration; a steady
// frame must show 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/visibility.h"
#include "support/alloc_counter.h"

namespace qm::bench {
namespace {

constexpr float kBlockWidth = 4.0f;
constexpr int kBlocks = 40;
// The blocks lie edge to edge, so the course runs from x = 0 to 40 * 4 = 160. Walkers and bullets
// wrap at these ends.
constexpr float kCourseEnd = kBlocks * kBlockWidth;

// Counts trigger and solid contacts so that delivery has a receiver, as the game's would.
class ContactCounter : public Behaviour {
  QM_CLASS(ContactCounter)
 public:
  int triggers = 0;
  int collisions = 0;
  void onTriggerEnter(Collider&) override { ++triggers; }
  void onCollisionEnter(Collision&) override { ++collisions; }
};

// These are borrowed pointers to parts of objects in the engine's world, so a Course may be used
// only while that engine and those objects live. Only what moves is kept here; ground blocks,
// block triggers and zappers stay where they are placed.
struct Course {
  std::vector<Transform*> coins, enemies, bullets;
  CharacterController* player = nullptr;
  int colliders = 0;
};

// The position is the box's centre. The collider is returned because callers reach both the
// transform and the object through it, to record the one and add components to the other.
BoxCollider& place(Engine& engine, const char* name, glm::vec3 position, glm::vec2 size,
                   bool trigger, bool renderer) {
  GameObject& object = engine.world().createObject(name);
  object.transform().setPosition(position);
  auto& collider = object.addComponent<BoxCollider>();
  // Each box is one unit deep and the callers pass z = 0, so two boxes that overlap in x and y
  // overlap in depth as well.
  collider.setSize(glm::vec3(size, 1.0f));
  collider.setTrigger(trigger);
  if (renderer) object.addComponent<Renderer>();
  return collider;
}

// With renderers on, each box except the 40 block triggers gets one: 40 + 150 + 30 + 30 + 10 =
// 260.
Course buildCourse(Engine& engine, bool renderers = false) {
  Course course;
  // A small fixed sequence instead of the game's random one: the same course every run.
  unsigned seed = 12345;
  // A linear congruential step that relies on unsigned wrap-around. The low 8 bits, the least
  // random ones, are dropped; the remaining 24 fit a float exactly and scale to a fraction from 0
  // to just under 1. Each call advances the seed, so adding, removing or reordering calls moves
  // everything placed afterwards and makes timings hard to compare with earlier ones.
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kBlocks; ++i) {
    // Block 0 is centred at 2 and covers 0 to 4; block 39 is centred at 158 and ends at 160. With
    // a height of 1 around y = -0.5, the ground's top is at y = 0.
    float x = i * kBlockWidth + kBlockWidth * 0.5f;
    place(engine, "platfrom", {x, -0.5f, 0}, {kBlockWidth, 1}, false, renderers);
    place(engine, "CreateNewBlockTrigger", {x, 2, 0}, {0.5f, 4}, true, false);
  }
  // Arguments inside braces are evaluated left to right, so x is drawn before y with any compiler.
  // Plain function arguments would not promise that order.
  for (int i = 0; i < 150; ++i)
    course.coins.push_back(
        &place(engine, "Coin", {next(2, kCourseEnd), next(0.5f, 4), 0}, {1, 1}, true, renderers)
             .transform());
  for (int i = 0; i < 30; ++i) {
    // A height of 1.5 centred at 0.75 puts the enemy's feet exactly on the ground's top at y = 0.
    BoxCollider& enemy =
        place(engine, "Enemy", {next(2, kCourseEnd), 0.75f, 0}, {1, 1.5f}, false, renderers);
    enemy.gameObject().addComponent<Rigidbody>();
    course.enemies.push_back(&enemy.transform());
  }
  for (int i = 0; i < 30; ++i) {
    BoxCollider& bullet = place(engine, "Bullet", {next(2, kCourseEnd), next(0.5f, 2), 0},
                                {0.4f, 0.2f}, false, renderers);
    bullet.gameObject().addComponent<Rigidbody>();
    bullet.gameObject().addComponent<ContactCounter>();
    course.bullets.push_back(&bullet.transform());
  }
  for (int i = 0; i < 10; ++i) {
    BoxCollider& zapper =
        place(engine, "Zapper", {next(2, kCourseEnd), next(1, 4), 0}, {4, 0.3f}, true, renderers);
    // A rectangle looks the same after half a turn, so 0 to 180 covers each way a zapper can lie.
    zapper.transform().setEulerAngles({0, 0, next(0, 180)});
  }
  GameObject& player = engine.world().createObject("Player");
  player.transform().setPosition({1, 1.01f, 0});
  course.player = &player.addComponent<CharacterController>();
  player.addComponent<ContactCounter>();
  // Read last, when everything has been added: the boxes make 80 + 150 + 30 + 30 + 10 = 300, and
  // the controller may add its own.
  course.colliders = static_cast<int>(engine.subsystem<PhysicsWorld>()->colliderCount());
  return course;
}

// One frame of the course's motion: coins spin, enemies walk, bullets fly, all wrapping round.
void advance(Course& course) {
  // Coins keep their place, but the turn still changes their transforms on each frame.
  for (Transform* coin : course.coins) coin->rotate({0, 3, 0}, Space::World);
  for (Transform* enemy : course.enemies) {
    // Adding the course length, instead of jumping to its end, keeps the spacing between walkers:
    // -0.01 becomes 159.99.
    glm::vec3 p = enemy->position() - glm::vec3(0.03f, 0, 0);
    enemy->setPosition(p.x < 0 ? p + glm::vec3(kCourseEnd, 0, 0) : p);
  }
  for (Transform* bullet : course.bullets) {
    // At 0.3 units a frame, a bullet laps the 160-unit course in about 534 frames.
    glm::vec3 p = bullet->position() + glm::vec3(0.3f, 0, 0);
    bullet->setPosition(p.x > kCourseEnd ? p - glm::vec3(kCourseEnd, 0, 0) : p);
  }
}

// The player's move of a grounded run frame at 6 units per second under gravity 20.
void runPlayer(Course& course) {
  CharacterController& player = *course.player;
  // Past x = 155 the player is put back at the start, so a long run never leaves the ground. From
  // x = 1, at 0.1 a frame, an unhindered lap takes about 1540 moves.
  if (player.transform().position().x > kCourseEnd - 5)
    player.transform().setPosition({1, 1.01f, 0});
  // The step is 6 / 60 = 0.1 forward. The drop is one frame's gain in fall speed, 20 / 60, times
  // one frame of 1 / 60, about 0.0056: enough to press the player against the ground on each move.
  player.move({6.0f / 60.0f, -20.0f / 3600.0f, 0});
}

// The count runs from the counter's construction to this call. Construct it after the warm-up and
// call this before setting other counters, since adding an entry to the state can allocate too.
void reportAllocations(benchmark::State& state, const AllocationCounter& allocations) {
  state.counters["allocs_per_iter"] = allocations.per(state.iterations());
}

void BM_ContactPassOfARunFrame(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine);
  PhysicsWorld& physics = *engine.subsystem<PhysicsWorld>();
  // Whole frames come first, so the new objects have been through the engine's normal loop before
  // the pass is called by hand.
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  // 600 steps of 0.3 carry each bullet 180 units, more than a full lap, so the buffers have met
  // the crowded stretches before counting begins.
  for (int i = 0; i < 600; ++i) advance(course), physics.contacts(engine);  // buffers warm
  AllocationCounter allocations;
  for (auto _ : state) {
    advance(course);
    physics.contacts(engine);
  }
  reportAllocations(state, allocations);
  state.counters["colliders"] = course.colliders;
}
BENCHMARK(BM_ContactPassOfARunFrame)->Unit(benchmark::kMicrosecond);

// The same motion without the pass, to tell the pass from the transform writes.
void BM_CourseMotionAlone(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine);
  for (auto _ : state) advance(course);
}
BENCHMARK(BM_CourseMotionAlone)->Unit(benchmark::kMicrosecond);

// The timing includes advance(), so compare it with BM_CourseMotionAlone to find the share of the
// move itself.
void BM_ControllerMoveOnTheCourse(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine);
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  for (int i = 0; i < 600; ++i) advance(course), runPlayer(course);
  AllocationCounter allocations;
  for (auto _ : state) {
    advance(course);
    runPlayer(course);
  }
  reportAllocations(state, allocations);
  // This is where the last move left the player, not the distance covered, because runPlayer sends
  // him back to x = 1.
  state.counters["player_x"] = course.player->transform().position().x;
}
BENCHMARK(BM_ControllerMoveOnTheCourse)->Unit(benchmark::kMicrosecond);

// The move alone, on a course where nothing else moves: no outline needs rebuilding.
void BM_ControllerMoveOnAStillCourse(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine);
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  for (int i = 0; i < 600; ++i) runPlayer(course);
  AllocationCounter allocations;
  for (auto _ : state) runPlayer(course);
  reportAllocations(state, allocations);
}
BENCHMARK(BM_ControllerMoveOnAStillCourse)->Unit(benchmark::kMicrosecond);

void BM_VisibilityPass(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine, true);
  for (int i = 0; i < 2; ++i) {
    GameObject& cam = engine.world().createObject("Camera");
    // The two cameras look at different stretches of the course, around x = 20 and x = 0, so the
    // pass has two distinct views to work out.
    cam.transform().setPosition({i == 0 ? 20.0f : 0.0f, 2, -10});
    cam.addComponent<Camera>().setOrthographicSize(4.5f);
  }
  Visibility& visibility = *engine.subsystem<Visibility>();
  for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);
  for (int i = 0; i < 600; ++i) advance(course), visibility.visibility(engine);
  AllocationCounter allocations;
  for (auto _ : state) {
    advance(course);
    visibility.visibility(engine);
  }
  reportAllocations(state, allocations);
}
BENCHMARK(BM_VisibilityPass)->Unit(benchmark::kMicrosecond);

void BM_GroundProbeRay(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine);
  // One frame is enough here, since nothing moves afterwards and each iteration casts the same
  // ray.
  engine.frame(1.0 / 60.0);
  AllocationCounter allocations;
  RaycastHit hit;
  for (auto _ : state) {
    // The ray starts at the player's y of 1.01 and reaches 2 units down to -0.99, so it crosses
    // the ground's top at y = 0. DoNotOptimize keeps the unused result from letting the compiler
    // drop the work.
    benchmark::DoNotOptimize(
        Physics::raycast(course.player->transform().position(), {0, -1, 0}, 2.0f, hit));
  }
  reportAllocations(state, allocations);
}
BENCHMARK(BM_GroundProbeRay)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the course with renderers on the moving things and two cameras:
// the contact pass, the player's move and probe, and the visibility pass together.
class CourseDriver : public Behaviour {
  QM_CLASS(CourseDriver)
 public:
  // Must be set before the first frame, as update() follows it unchecked. The Course belongs to
  // the benchmark function and has to outlast the last frame.
  Course* course = nullptr;
  void update() override {
    advance(*course);
    RaycastHit hit;
    // The probe looks from where the previous frame's move left the player, then runPlayer moves
    // him. The hit is not used; the cast is here for its cost.
    Physics::raycast(course->player->transform().position(), {0, -1, 0}, 2.0f, hit);
    runPlayer(*course);
  }
};

void BM_HeadlessFrameOfTheCourse(benchmark::State& state) {
  Engine engine;
  Course course = buildCourse(engine, true);
  for (int i = 0; i < 2; ++i) {
    GameObject& cam = engine.world().createObject(i == 0 ? "Main Camera" : "UICamera");
    cam.transform().setPosition({i == 0 ? 20.0f : 0.0f, 2, -10});
    cam.addComponent<Camera>().setOrthographicSize(4.5f);
  }
  engine.world().createObject("Driver").addComponent<CourseDriver>().course = &course;
  // The motion runs inside the driver's update here, so whole frames do the warming, again for
  // more than one bullet lap.
  for (int i = 0; i < 600; ++i) engine.frame(1.0 / 60.0);
  AllocationCounter allocations;
  for (auto _ : state) engine.frame(1.0 / 60.0);
  reportAllocations(state, allocations);
}
BENCHMARK(BM_HeadlessFrameOfTheCourse)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm::bench
