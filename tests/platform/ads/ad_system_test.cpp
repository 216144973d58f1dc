#include "platform/ads/ad_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/eventually.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/render/offscreen_render.h"
#include "support/frame_steps.h"

namespace qm::test {
namespace {

// Notes what the game's behaviours see of the input, frame by frame.
class InputProbe : public Behaviour {
  QM_CLASS(InputProbe)
 public:
  // Counts frames, not events: a frame with several kinds of input adds one. A fresh key press is
  // caught through getKey, which is already true in the frame of the press.
  int framesWithInput = 0;
  int frames = 0;
  void update() override {
    const Input& in = input();
    ++frames;
    if (in.getMouseButtonDown(0) || in.getMouseButton(0) || in.getMouseButtonUp(0) ||
        in.touchCount() > 0 || in.getKey(Key::Escape) || in.getKeyUp(Key::Escape))
      ++framesWithInput;
  }
};

class RecordingPainter : public AdPainter {
 public:
  // The ad system takes ownership of its painter, so the overlays are copied into a vector that
  // the test keeps and can read afterwards.
  explicit RecordingPainter(std::vector<AdOverlay>& out) : out_(out) {}
  void paint(const AdOverlay& overlay) override { out_.push_back(overlay); }

 private:
  std::vector<AdOverlay>& out_;
};

// A fill rate of 1 makes each load succeed, and the millisecond of latency keeps the waits short.
AdSettings quickSettings() {
  AdSettings settings;
  settings.latencySeconds = 0.001;
  settings.fillRate = 1.0;
  return settings;
}

// The counters are atomic, so a handler may raise them on one thread while the test reads them on
// another. Members are destroyed in reverse order, so the subscriptions go before the counters
// their handlers write to.
struct Shown {
  std::shared_ptr<InterstitialAd> ad;
  std::atomic<int> closed{0}, leaving{0};
  std::vector<AdSubscription> handlers;
};

// Subscribes before loading, so that no event can be missed, and shows the ad only once it is
// loaded. The handlers refer to shown, which must therefore stay in place while they are
// subscribed. A failed ASSERT here ends this helper only, not the calling test.
void loadAndShow(SimulatedAdNetwork& network, Shown& shown) {
  shown.ad = network.createInterstitial("unit");
  shown.handlers.push_back(shown.ad->onAdClosed.subscribe([&] { ++shown.closed; }));
  shown.handlers.push_back(shown.ad->onAdLeavingApplication.subscribe([&] { ++shown.leaving; }));
  shown.ad->loadAd(AdRequest{});
  ASSERT_TRUE(eventually([&] { return shown.ad->isLoaded(); }));
  shown.ad->show();
}

TEST(AdSystem, AFullScreenAdTakesTheInputUntilItsCloseButtonIsReleased) {
  Engine engine(EngineConfig{});
  AdSystem& ads = AdSystem::install(engine, quickSettings());
  auto& probe = engine.world().createObject("Probe").addComponent<InputProbe>();
  Shown shown;
  loadAndShow(ads.simulation(), shown);
  glm::vec2 screen(engine.screenSize());
  AdRect close = closeButtonRect(engine.screenSize());
  glm::vec2 closeCentre = (close.min + close.max) / 2.0f;

  auto frameWith = [&](auto feed) { test::stepFrame(engine, feed); };
  // Taps in the ad's first half second do nothing to it (see the input guard's tests).
  auto pastTheFirstMoments = [&] {
    for (int i = 0; i <= static_cast<int>(AdInputGuard::kUnheededSeconds * 60); ++i)
      frameWith([](Input&) {});
  };
  pastTheFirstMoments();
  // A tap on the ad's body follows the ad; the game sees neither its press nor its release.
  frameWith([&](Input& in) { in.mouseDown(screen / 2.0f); });
  frameWith([&](Input& in) { in.mouseUp(screen / 2.0f); });
  ASSERT_TRUE(eventually([&] { return shown.leaving == 1; }));
  EXPECT_TRUE(ads.simulation().screen().fullScreen);
  // A finger lifted on the close button closes it.
  frameWith([&](Input& in) { in.touchBegin(3, closeCentre); });
  frameWith([&](Input& in) { in.touchEnd(3, closeCentre); });
  EXPECT_FALSE(ads.simulation().screen().fullScreen);
  ASSERT_TRUE(eventually([&] { return shown.closed == 1; }));
  EXPECT_EQ(probe.framesWithInput, 0);
  EXPECT_EQ(probe.frames, 35);  // the game ran on under the ad

  // Once it is gone the game has its input back.
  frameWith([&](Input& in) { in.mouseDown(closeCentre); });
  EXPECT_EQ(probe.framesWithInput, 1);
  frameWith([&](Input& in) { in.mouseUp(closeCentre); });

  // Back closes the next one as well.
  Shown next;
  loadAndShow(ads.simulation(), next);
  frameWith([&](Input& in) { in.keyDown(Key::Escape); });
  EXPECT_FALSE(ads.simulation().screen().fullScreen);
  ASSERT_TRUE(eventually([&] { return next.closed == 1; }));
  // Its release is the ad's too, and so is a second press hard on its heels (the same press,
  // bounced); a press well after is the game's.
  frameWith([&](Input&) {});
  frameWith([&](Input& in) { in.keyUp(Key::Escape); });
  EXPECT_EQ(probe.framesWithInput, 2);  // the release of the earlier press only
  frameWith([&](Input& in) { in.keyDown(Key::Escape); });
  frameWith([&](Input& in) { in.keyUp(Key::Escape); });
  EXPECT_EQ(probe.framesWithInput, 2);
  for (int i = 0; i < 30; ++i) frameWith([](Input&) {});
  frameWith([&](Input& in) { in.keyDown(Key::Escape); });
  EXPECT_EQ(probe.framesWithInput, 3);
}

// A full-screen ad has the screen as the app in the background would: the game's clock stands and
// its sound is held until the ad closes; a player away from the app keeps the sound held.
TEST(AdSystem, AFullScreenAdHoldsTheGameClockAndTheSound) {
  Engine engine(EngineConfig{});
  AdSystem& ads = AdSystem::install(engine, quickSettings());
  AudioBackend& sound = engine.subsystem<AudioSystem>()->backend();
  auto frame = [&](auto feed) { test::stepFrame(engine, feed); };
  auto nothing = [](Input&) {};
  frame(nothing);
  Shown shown;
  loadAndShow(ads.simulation(), shown);
  const double shownAt = engine.clock().time;
  for (int i = 0; i < 60; ++i) frame(nothing);
  EXPECT_EQ(engine.clock().time, shownAt) << "the game's clock stood under the ad";
  EXPECT_GT(engine.clock().unscaledTime, 0.9);
  EXPECT_TRUE(sound.paused());

  frame([](Input& in) { in.keyDown(Key::Escape); });
  ASSERT_FALSE(ads.simulation().screen().fullScreen);
  frame(nothing);
  EXPECT_FALSE(sound.paused());
  EXPECT_GT(engine.clock().time, shownAt);

  // Shown again while the player is away: closed, the sound waits for the player.
  Shown again;
  loadAndShow(ads.simulation(), again);
  frame(nothing);
  engine.input().setAppAway(true);
  ads.simulation().closeFullScreen();
  frame(nothing);
  EXPECT_TRUE(sound.paused());
}

TEST(AdSystem, OnTheGameClockAdsLoadInFramesAndReplayAlike) {
  // The same frames give the same events at the same frames, however fast they run.
  auto session = [] {
    Engine engine(EngineConfig{});
    AdSettings settings = quickSettings();
    settings.latencySeconds = 1.5;
    settings.fillRate = 0.5;
    AdSystem& ads = AdSystem::install(engine, settings, AdClock::UnscaledGameClock, 42);
    std::vector<std::string> events;
    std::vector<AdSubscription> handlers;
    std::vector<std::shared_ptr<InterstitialAd>> ads_;
    for (int frame = 0; frame < 600; ++frame) {
      if (frame % 60 == 0) {
        auto ad = ads.network().createInterstitial("unit");
        handlers.push_back(ad->onAdLoaded.subscribe([&events, frame, &engine] {
          events.push_back("loaded " + std::to_string(frame) + " at " +
                           std::to_string(engine.clock().frameCount));
        }));
        handlers.push_back(ad->onAdFailedToLoad.subscribe(
            [&events, frame, &engine](const AdFailedToLoadEventArgs&) {
              events.push_back("failed " + std::to_string(frame) + " at " +
                               std::to_string(engine.clock().frameCount));
            }));
        ad->loadAd(AdRequest{});
        ads_.push_back(ad);
      }
      engine.frame(test::kFrame);
    }
    return events;
  };
  std::vector<std::string> first = session();
  EXPECT_EQ(first.size(), 9u);  // the last load is still under way
  EXPECT_EQ(first.front().substr(first.front().find(" at ")), " at 90");  // 1.5 s later
  EXPECT_EQ(session(), first);
}

TEST(AdSystem, PaintsTheBannerStripAtTheTopAndTheFullScreenAdOverIt) {
  Engine engine(EngineConfig{});
  AdSystem& ads = AdSystem::install(engine, quickSettings());
  std::vector<AdOverlay> painted;
  ads.setPainter(std::make_unique<RecordingPainter>(painted));
  engine.frame(test::kFrame);
  EXPECT_TRUE(painted.empty());  // nothing on the screen, nothing painted

  auto banner = ads.network().createBanner("unit", kBannerAdSize, AdPosition::Top);
  banner->loadAd(AdRequest{});
  banner->show();
  ASSERT_TRUE(eventually([&] { return ads.simulation().screen().banner; }));
  engine.frame(test::kFrame);
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_TRUE(painted[0].banner);
  EXPECT_FALSE(painted[0].fullScreen);
  const AdRect& strip = painted[0].bannerArea;
  EXPECT_EQ(strip.size(), glm::vec2(320, 50));
  EXPECT_EQ(strip.max.y, 1080.0f);
  EXPECT_EQ(strip.min.x, (1920.0f - 320.0f) / 2);

  Shown shown;
  loadAndShow(ads.simulation(), shown);
  engine.frame(test::kFrame);
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_TRUE(painted[1].fullScreen);
  EXPECT_TRUE(painted[1].banner);
  EXPECT_EQ(painted[1].closeButton.max, glm::vec2(1920, 1080) - glm::vec2(47));
}

bool inside(const AdRect& inner, const AdRect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}

// On a phone with a cut-out each side and a home bar, every part of the ad stands in the safe
// area: its picture, its close button (at least a fingertip wide and high) and a banner; and a
// tap on the close button where it is drawn closes the ad.
TEST(AdSystem, EveryPartOfTheAdStandsInTheSafeAreaAndTheCloseButtonTakesAThumb) {
  struct Phone {
    glm::ivec2 screen;
    SafeAreaInsets insets;
  };
  for (Phone phone :
       {Phone{{2400, 1080}, {120, 0, 120, 60}}, Phone{{2532, 1170}, {141, 0, 141, 63}},
        Phone{{1920, 1080}, {}}, Phone{{1024, 768}, {0, 40, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << phone.screen.x << "x" << phone.screen.y);
    Engine engine(EngineConfig{phone.screen, 1, {}, {}, nullptr});
    engine.host().setSafeAreaInsets(phone.insets);
    AdSystem& ads = AdSystem::install(engine, quickSettings());
    std::vector<AdOverlay> painted;
    ads.setPainter(std::make_unique<RecordingPainter>(painted));
    auto banner = ads.network().createBanner("unit", kBannerAdSize, AdPosition::Top);
    banner->loadAd(AdRequest{});
    banner->show();
    ASSERT_TRUE(eventually([&] { return ads.simulation().screen().banner; }));
    Shown shown;
    loadAndShow(ads.simulation(), shown);
    engine.frame(test::kFrame);
    ASSERT_FALSE(painted.empty());
    const AdOverlay seen = painted.back();  // a copy: later frames paint on
    ASSERT_TRUE(seen.fullScreen && seen.banner);
    AdRect safe = safeFrame(phone.screen, phone.insets);
    EXPECT_TRUE(inside(seen.card, safe));
    EXPECT_TRUE(inside(seen.closeButton, safe));
    EXPECT_TRUE(inside(seen.bannerArea, safe));
    float shorter = static_cast<float>(std::min(phone.screen.x, phone.screen.y));
    EXPECT_GE(seen.closeButton.size().x, 0.12f * shorter);
    EXPECT_GE(seen.closeButton.size().y, 0.12f * shorter);

    test::stepFrames(engine,
                     static_cast<int>(AdInputGuard::kUnheededSeconds * test::kFramesPerSecond) + 2);
    glm::vec2 closeCentre = (seen.closeButton.min + seen.closeButton.max) / 2.0f;
    test::stepFrame(engine, [&](Input& in) { in.touchBegin(1, closeCentre); });
    test::stepFrame(engine, [&](Input& in) { in.touchEnd(1, closeCentre); });
    EXPECT_FALSE(ads.simulation().screen().fullScreen) << "the tap missed the close button";
    banner->destroy();
  }
}

TEST(AdSystem, FindsItselfOnTheEngineOrMakesItselfOnce) {
  Engine engine(EngineConfig{});
  // Looking up the subsystem does not create it; the first call to of() does, and later calls
  // return the same object.
  EXPECT_EQ(engine.subsystem<AdSystem>(), nullptr);
  AdSystem& made = AdSystem::of(engine);
  EXPECT_EQ(&AdSystem::of(engine), &made);
  EXPECT_EQ(&adNetwork(), &made.network());
}

using AdSystemGl = OffscreenRender;

TEST_F(AdSystemGl, TheTestAdIsDrawnOverTheWorldWithItsCloseButton) {
  addCamera("Main Camera", {0, 0, 1, 1});
  AdSystem& ads = AdSystem::install(engine(), quickSettings());
  // Drawn before there is any ad, as the baseline: the world is blue at the point the ad's card
  // will cover.
  Image world = drawFrame();
  EXPECT_THAT(pixelAt(world, {80, 60}), NearColor(glm::ivec3(0, 0, 255)));

  auto banner = ads.network().createBanner("unit", kBannerAdSize, AdPosition::Top);
  banner->loadAd(AdRequest{});
  banner->show();
  ASSERT_TRUE(eventually([&] { return ads.simulation().screen().banner; }));
  Image withBanner = drawFrame();
  // The first point lies in the banner's strip and the second outside it, where the world must
  // still show.
  EXPECT_THAT(pixelAt(withBanner, {5, 114}), NearColor(glm::ivec3(26, 140, 153)));
  EXPECT_THAT(pixelAt(withBanner, {5, 60}), NearColor(glm::ivec3(0, 0, 255)));

  Shown shown;
  loadAndShow(ads.simulation(), shown);
  Image covered = drawFrame();
  AdRect close = closeButtonRect(kScreen);
  EXPECT_THAT(pixelAt(covered, {40, 36}), NearColor(glm::ivec3(250, 199, 41)));  // the card
  EXPECT_THAT(pixelAt(covered, {5, 5}), NearColor(glm::ivec3(23, 26, 36)));      // around it
  // Two pixels in from the button's lower left corner, so the sample falls on the button and not
  // on its edge.
  EXPECT_THAT(pixelAt(covered, close.min + 2.0f), NearColor(glm::ivec3(64, 64, 77)));

  // The two ads are removed in different ways, the full-screen one through the simulation and the
  // banner through its own destroy(). The next image must show the world again with nothing left
  // over it.
  ads.simulation().closeFullScreen();
  banner->destroy();
  Image back = drawFrame();
  EXPECT_THAT(pixelAt(back, {40, 36}), NearColor(glm::ivec3(0, 0, 255)));
}

}  // namespace
}  // namespace qm::test
