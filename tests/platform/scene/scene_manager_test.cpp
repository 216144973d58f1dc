/*
 * Exercises when scene switches take effect and which request wins. loadScene, reloadScene and
 * loadSceneAsync only ask; the tests then run frames, and the switch comes at a frame's end, while
 * loadNow switches within the call and sets the starting scene. Results are read through the
 * active scene's name, marker objects in the world and the journal of the Recorder components.
 * Background loads depend on a thread, so tests either poll over many frames or make the manager
 * wait for them, which lets one frame decide.
 */
#include "platform/scene/scene_manager.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/assets/asset_store.h"
#include "platform/scene/scene_error.h"
#include "support/recorder.h"
#include "support/temp_folder.h"

namespace qm::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

std::string fixture(const std::string& name) {
  return std::string(QM_TEST_FIXTURES) + "/scenes/" + name;
}

using SceneSwitching = EngineTest;

TEST_F(SceneSwitching, LoadHappensAtFrameEndAndKeepsSurvivors) {
  engine().scenes().loadNow(fixture("linked.json"));
  GameObject& keeper = world().createObject("AdHost");
  keeper.addComponent<Recorder>();
  world().dontDestroyOnLoad(keeper);
  frames(1);
  // Taking the journal also empties it. The frame before lets AdHost have its start, so an
  // AdHost:start found later could only mean that the survivor was started twice.
  takeJournal();

  loadScene(fixture("second.json"));
  EXPECT_NE(world().find("Player"), nullptr);  // still the old scene during this frame
  frames(1);
  std::vector<std::string> events = takeJournal();
  EXPECT_THAT(events, Contains("Player:onDisable"));
  EXPECT_THAT(events, Contains("Menu:onEnable"));
  EXPECT_THAT(events, Not(Contains("AdHost:onDisable")));
  EXPECT_EQ(world().find("Player"), nullptr);
  EXPECT_NE(world().find("AdHost"), nullptr);
  EXPECT_EQ(activeSceneName(), "second");

  frames(1);  // the new scene starts in the next frame; the survivor just goes on
  events = takeJournal();
  EXPECT_THAT(events, Contains("Menu:start"));
  EXPECT_THAT(events, Not(Contains("AdHost:start")));
}

TEST_F(SceneSwitching, StaticHandlesToTheOldSceneReadEmptyAfterALoad) {
  engine().scenes().loadNow(fixture("second.json"));
  Ref<Recorder> singleton(world().find("Menu")->getComponent<Recorder>());
  reloadScene();
  frames(1);
  // The reload makes a new Menu with a new Recorder, yet the handle belongs to the old component
  // and reads empty; it does not attach itself to the replacement.
  EXPECT_FALSE(singleton);
  ASSERT_NE(world().find("Menu"), nullptr);
  EXPECT_NE(world().find("Menu")->getComponent<Recorder>(), nullptr);
}

TEST_F(SceneSwitching, BackgroundLoadSwitchesInAtAFrameEndOnceParsed) {
  engine().scenes().loadNow(fixture("second.json"));
  loadSceneAsync(fixture("linked.json"));
  // The manager is not told to wait here, so the frame of the switch depends on the loading
  // thread. Up to 500 rounds with 1 ms of sleep give it at least half a second, and the loop ends
  // as soon as Player appears.
  for (int i = 0; i < 500 && !world().find("Player"); ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_NE(world().find("Player"), nullptr);
  EXPECT_EQ(world().find("Menu"), nullptr);
  EXPECT_FALSE(engine().scenes().loadPending());
}

// While files the game needs are still on their way (a browser page's staged download), a load
// waits for those that hold it up: the menu's pictures every load, a run's files the background
// load Play makes; music holds nothing up.
struct HeldLoad {
  const char* label;
  ArrivalHolds holds;
  bool background;
  bool waits;
};

TEST_F(SceneSwitching, LoadsWaitForTheFilesOnTheirWayThatHoldThemUp) {
  for (const HeldLoad& c :
       {HeldLoad{"background load, run's file", ArrivalHolds::BackgroundLoads, true, true},
        HeldLoad{"load at once, run's file", ArrivalHolds::BackgroundLoads, false, false},
        HeldLoad{"background load, menu's file", ArrivalHolds::EveryLoad, true, true},
        HeldLoad{"load at once, menu's file", ArrivalHolds::EveryLoad, false, true},
        HeldLoad{"background load, music", ArrivalHolds::Nothing, true, false}}) {
    SCOPED_TRACE(c.label);
    engine().scenes().loadNow(fixture("second.json"));
    // Makes a background load complete at the first frame end unless a file holds it up. If second
    // is still active after three frames, the missing texture is the cause and not a slow thread.
    engine().scenes().setWaitForBackgroundLoads(true);
    engine().assets().arrivals().expect("textures/late.png", c.holds);
    if (c.background)
      loadSceneAsync(fixture("linked.json"));
    else
      loadScene(fixture("linked.json"));
    frames(3);
    EXPECT_EQ(activeSceneName(), c.waits ? "second" : "linked");
    EXPECT_EQ(engine().scenes().loadPending(), c.waits);
    // Releases the loads that waited. In the rows that did not wait it clears the expectation, so
    // the next round's starting load on the same engine finds nothing outstanding.
    engine().assets().fileArrived("textures/late.png");
    frames(1);
    EXPECT_EQ(activeSceneName(), "linked");
    EXPECT_FALSE(engine().scenes().loadPending());
  }
}

TEST_F(SceneSwitching, SchedulesEndWithTheirScene) {
  engine().scenes().loadNow(fixture("second.json"));
  Recorder* menu = world().find("Menu")->getComponent<Recorder>();
  // A repeating call has no end of its own, so an empty scheduler after the switch shows that the
  // load took it away.
  menu->invokeRepeating("Hit", 0.1f, 0.1f);
  loadScene(fixture("linked.json"));
  frames(2);
  EXPECT_EQ(engine().scheduler().size(), 0u);
}

class ScenePreload : public EngineTest {
 protected:
  // Frames enough for a preload's thread to parse its files.
  void letPreloadParse() {
    // A wait by time, as the tests get no signal that the parsing is done: 20 rounds with 2 ms of
    // sleep come to at least 40 ms.
    for (int i = 0; i < 20; ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

TEST_F(ScenePreload, APreloadedSceneLoadsAsItsFilesSay) {
  // linked.json refers to the template Coin: the preload parses it too, and the load builds it.
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "loaded in the background" : "loaded at once");
    // Each round has to start from another scene: in the second one linked is still active from
    // the first, and finding it active would prove nothing.
    engine().scenes().loadNow(fixture("second.json"));
    preloadScene(fixture("linked.json"));
    letPreloadParse();
    EXPECT_EQ(activeSceneName(), "second") << "a preload switches nothing";
    if (background) {
      engine().scenes().setWaitForBackgroundLoads(true);
      loadSceneAsync(fixture("linked.json"));
    } else {
      loadScene(fixture("linked.json"));
    }
    frames(1);
    ASSERT_EQ(activeSceneName(), "linked");
    GameObject* enemy = world().find("Enemy");
    ASSERT_NE(enemy, nullptr);
    const Recorder* recorder = enemy->getComponent<Recorder>();
    ASSERT_NE(recorder->target.get(), nullptr);
    // The plain name shows that the field holds the template itself: an instantiated copy would be
    // called Coin(Clone).
    EXPECT_EQ(recorder->target->name(), "Coin");
    EXPECT_EQ(recorder->target->getComponent<Recorder>()->note, "coin");
    EXPECT_NE(world().find("Gun"), nullptr);
  }
}

TEST_F(ScenePreload, APreloadOfAnotherSceneOrOfABadFileChangesNoLoad) {
  namespace fs = std::filesystem;
  const test::TempFolder dir("preload");
  const std::string broken = (dir / "broken.json").string();
  const std::string orphan = (dir / "orphan.json").string();
  { std::ofstream(broken) << "{ \"objects\": ["; }
  {
    // Unlike the other file this one is well-formed JSON; it fails later, when its template is not
    // found. The two so cover different stages of a load.
    std::ofstream(orphan) << R"({"objects": [{"name": "A", "components": )"
                          << R"([{"type": "Recorder", "target": {"template": "Nowhere"}}]}]})";
  }
  engine().scenes().loadNow(fixture("probe.json"));
  EXPECT_NO_THROW(preloadScene("no_such_scene"));
  preloadScene(fixture("second.json"));
  letPreloadParse();
  loadScene(fixture("linked.json"));  // not the one preloaded
  frames(1);
  EXPECT_EQ(activeSceneName(), "linked");
  EXPECT_EQ(world().find("Menu"), nullptr);

  for (const std::string& file : {broken, orphan}) {
    SCOPED_TRACE(file);
    // Frames run inside the check too, since a fault met by the preload's thread might surface in
    // one of them. The error belongs to the real load below.
    EXPECT_NO_THROW({
      preloadScene(file);
      letPreloadParse();
    });
    EXPECT_THROW(engine().scenes().loadNow(file), SceneError) << "as without the preload";
  }
}

// Two requests in one frame, and the scene that must be showing from the next frame on.
struct RequestPair {
  const char* label;
  void (*ask)();
  const char* scene;   // the winner
  const char* marker;  // an object only the winner has
};
// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the
// struct's namespace. Without it the struct would be printed as raw bytes, pointers included.
void PrintTo(const RequestPair& pair, std::ostream* out) { *out << pair.label; }

class LaterRequestWins : public EngineTest, public ::testing::WithParamInterface<RequestPair> {};

TEST_P(LaterRequestWins, AndNoEarlierBackgroundLoadReplacesIt) {
  engine().scenes().loadNow(fixture("probe.json"));
  Ref<GameObject> before(world().find("Director"));
  // As in headless runs: a background load is taken at the first frame end, so a wrong winner
  // shows at once instead of whenever the loading thread is done.
  engine().scenes().setWaitForBackgroundLoads(true);
  GetParam().ask();
  // Five frames rather than one, so that a replaced background load landing late would be noticed
  // as well.
  for (int frame = 1; frame <= 5; ++frame) {
    frames(1);
    EXPECT_EQ(activeSceneName(), GetParam().scene) << "frame " << frame;
    EXPECT_NE(world().find(GetParam().marker), nullptr) << "frame " << frame;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(before) << "the first scene's objects are gone, even when it is loaded again";
  EXPECT_FALSE(engine().scenes().loadPending());
}

INSTANTIATE_TEST_SUITE_P(SceneSwitching, LaterRequestWins,
                         ::testing::Values(RequestPair{"BackgroundThenImmediate",
                                                       [] {
                                                         loadSceneAsync(fixture("linked.json"));
                                                         loadScene(fixture("second.json"));
                                                       },
                                                       "second", "Menu"},
                                           RequestPair{"BackgroundThenReload",
                                                       [] {
                                                         loadSceneAsync(fixture("linked.json"));
                                                         // Reloading brings back the scene that was already
                                                         // showing, so name and marker look as if nothing had
                                                         // happened; the emptied handle checked in the test
                                                         // is what proves the reload.
                                                         reloadScene();
                                                       },
                                                       "probe", "Director"},
                                           RequestPair{"ImmediateThenBackground",
                                                       [] {
                                                         loadScene(fixture("second.json"));
                                                         loadSceneAsync(fixture("linked.json"));
                                                       },
                                                       "linked", "Player"},
                                           RequestPair{"BackgroundThenAnotherBackground",
                                                       [] {
                                                         loadSceneAsync(fixture("linked.json"));
                                                         loadSceneAsync(fixture("second.json"));
                                                       },
                                                       "second", "Menu"}),
                         [](const ::testing::TestParamInfo<RequestPair>& info) {
                           return info.param.label;
                         });

}  // namespace
}  // namespace qm::test
