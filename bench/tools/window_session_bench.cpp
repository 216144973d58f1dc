// One windowed session of the real game, timed frame by frame: the splash, the menu, a tap on
// Play, then autoplayed runs for a given time. A frame here is what the player waits for: events,
// the engine frame, the present and the driver finishing its work. Empty frames (clear and
// present, nothing else) and frames of one opaque picture over the whole screen are timed in the
// same process before and after, so their ratios do not depend on how busy the machine is that
// minute. Prints "name value unit" lines.
//   bench_window_session [--seconds S] [--size WxH] [--long-frames MS]
//   (needs a display: run under xvfb-run; --long-frames lists each frame of the session slower
//   than MS on stderr, splash and menu included, with what it did besides the usual)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game_registry.h"
#include "platform/app/allocator_tuning.h"
#include "platform/app/autoplay_attacher.h"
#include "platform/app/sdl_app_host.h"
#include "platform/app/window_session.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/render_backend.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"

namespace qm::bench {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(std::llround(p * static_cast<double>(values.size() - 1)));
  return values[std::min(index, values.size() - 1)];
}

void print(const std::string& name, double value, const std::string& unit) {
  std::printf("%s %.6g %s\n", name.c_str(), value, unit.c_str());
}

struct Options {
  double gameplaySeconds = 60;
  glm::ivec2 size{1920, 1080};
  double longFrameMs = 0;  // when set, every frame over this is listed on stderr
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--seconds") {
      options.gameplaySeconds = std::atof(argv[i + 1]);
    } else if (flag == "--long-frames") {
      options.longFrameMs = std::atof(argv[i + 1]);
    } else if (flag == "--size") {
      std::sscanf(argv[i + 1], "%dx%d", &options.size.x, &options.size.y);
    } else {
      std::fprintf(stderr, "bench_window_session: unknown option %s\n", flag.c_str());
      std::exit(2);
    }
  }
  return options;
}

// Taps Play on the menu as a player does: once the button has stood still for a moment (the
// menu rises into place when it appears), a press held for a few frames and a release on the same
// spot. Times are the wall clock's, not frame counts, so a quick machine waits as long as a slow
// one. Then it checks that the tap was taken (the menu asks for the run within kTakenSeconds)
// and taps again if not, as a player would, up to kTaps times.
class PlayTapper {
 public:
  static constexpr double kMenuSeconds = 0.5;    // on the menu before the first tap
  static constexpr double kStillSeconds = 0.25;  // Play within kStillPixels of one place
  static constexpr float kStillPixels = 0.5f;
  static constexpr double kHoldSeconds = 0.1;
  static constexpr double kTakenSeconds = 3.0;  // the menu waits a second before it loads
  static constexpr int kTaps = 3;
  static constexpr double kRestLimitSeconds = 30;  // for Play to come to rest at all

  struct Step {
    std::optional<glm::vec2> press, release;
    bool pressed = false;  // a tap's press, this frame
  };

  // Called before each frame while the menu shows and until the run's load is asked for.
  Step beforeFrame(Engine& engine) {
    const auto now = Clock::now();
    if (!onMenu_) {
      onMenu_ = true;
      menuSince_ = now;
    }
    Step step;
    switch (phase_) {
      case Phase::WaitingForRest:
        if (seconds(menuSince_, now) > kRestLimitSeconds) {
          std::fprintf(stderr, "bench_window_session: no PlayBtn at rest on the menu\n");
          std::exit(1);
        }
        if (standsStill(engine, now) && seconds(menuSince_, now) >= kMenuSeconds) {
          step.press = at_;
          step.pressed = true;
          ++taps_;
          phase_ = Phase::Holding;
          since_ = now;
        }
        break;
      case Phase::Holding:
        if (seconds(since_, now) >= kHoldSeconds) {
          step.release = at_;
          phase_ = Phase::WaitingToBeTaken;
          since_ = now;
        }
        break;
      case Phase::WaitingToBeTaken:
        if (seconds(since_, now) < kTakenSeconds) break;
        std::fprintf(stderr,
                     "bench_window_session: tap %d on Play at (%.0f, %.0f) was not taken after "
                     "%.0f s\n",
                     taps_, at_.x, at_.y, kTakenSeconds);
        if (taps_ >= kTaps) {
          std::fprintf(stderr, "bench_window_session: the run never started (scene %s)\n",
                       engine.scenes().activeSceneName().c_str());
          std::exit(1);
        }
        phase_ = Phase::WaitingForRest;
        resting_ = false;
        break;
    }
    return step;
  }

  int taps() const { return taps_; }

 private:
  enum class Phase { WaitingForRest, Holding, WaitingToBeTaken };

  static double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  }

  // Whether Play has stayed within kStillPixels of one spot for kStillSeconds. Drift is measured
  // from where the rest began, so the slow end of the rise does not pass for rest.
  bool standsStill(Engine& engine, Clock::time_point now) {
    GameObject* play = engine.world().find("PlayBtn");
    std::optional<glm::vec2> at = play ? engine.screenPointOf(*play) : std::nullopt;
    if (!at) {
      resting_ = false;
      return false;
    }
    if (!resting_ || glm::distance(*at, at_) >= kStillPixels) {
      resting_ = true;
      restSince_ = now;
      at_ = *at;
    }
    return seconds(restSince_, now) >= kStillSeconds;
  }

  Phase phase_ = Phase::WaitingForRest;
  // Plain flags beside the times rather than optionals: GCC takes an optional time point for
  // one that may be read uninitialised.
  bool onMenu_ = false, resting_ = false;
  Clock::time_point menuSince_, restSince_, since_;
  glm::vec2 at_{0.0f};
  int taps_ = 0;
};

class Session {
 public:
  Session(WindowSession& window, Engine& engine) : window_(window), engine_(engine) {
    render_ = engine.subsystem<RenderSystem>();
  }

  // `count` frames of a clear, then `draw` straight through the back end, then present, each
  // timed into `times`.
  template <typename Draw>
  void backendFrames(int count, Draw draw, std::vector<double>& times) {
    RenderBackend& backend = *render_->backend();
    for (int i = 0; i < count; ++i) {
      auto began = Clock::now();
      engine_.input().beginFrame();
      window_.pumpEvents(engine_);
      backend.beginFrame(engine_.screenSize());
      backend.clear({0.1f, 0.1f, 0.1f, 1.0f});
      draw(backend);
      window_.present();
      backend.finish();
      times.push_back(msSince(began));
    }
  }

  // Clear and present only, `count` times.
  void emptyFrames(int count) {
    backendFrames(
        count, [](RenderBackend&) {}, empty_);
  }

  // One picture drawn opaque over the whole screen, then present, `count` times: the least a
  // frame that shows a picture on every pixel costs on this renderer, which no scene can beat.
  void pictureScreenFrames(int count) {
    RenderBackend* backend = render_->backend();
    constexpr int kSide = 1024;
    // Texels that change from one to the next, so that sampling is not from a flat colour.
    std::vector<std::uint8_t> texels(std::size_t(kSide) * kSide * 4);
    for (std::size_t i = 0; i < texels.size(); i += 4) {
      const auto x = std::uint8_t(i / 4 % kSide), y = std::uint8_t(i / 4 / kSide);
      texels[i] = x;
      texels[i + 1] = y;
      texels[i + 2] = std::uint8_t(x ^ y);
      texels[i + 3] = 255;
    }
    const PageId page = backend->createPage({kSide, kSide}, TextureFilter::Bilinear);
    backend->updatePage(page, {0, 0}, {kSide, kSide}, texels.data());
    const glm::u16vec4 rect(0, 0, kSide, kSide);
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<SpriteVertex> quad(4);
    for (int v = 0; v < 4; ++v) {
      quad[v].position = glm::vec3(corners[v], 0.0f);
      quad[v].uv = (corners[v] + 1.0f) * 0.5f;
      quad[v].rect = rect;
      quad[v].flags = glm::u8vec4(255, 255, 0, 0);  // clamped
    }
    auto drawPicture = [&](RenderBackend& drawing) {
      drawing.uploadVertices(quad);
      drawing.drawQuads(glm::mat4(1.0f), page, 0, 1, /*opaque=*/true);
    };
    backendFrames(count, drawPicture, pictureScreen_);
    backend->deletePage(page);
  }

  struct FrameTime {
    double total = 0, engine = 0;  // ms: the whole frame, and the engine's part of it
  };

  // One game frame as the app runs it, with the frame time the app would give it.
  FrameTime gameFrame(const std::optional<glm::vec2>& press,
                      const std::optional<glm::vec2>& release) {
    auto began = Clock::now();
    double dt = previous_ ? std::chrono::duration<double>(began - *previous_).count() : 1.0 / 60;
    previous_ = began;
    engine_.input().beginFrame();
    if (!window_.pumpEvents(engine_)) std::exit(1);
    if (press) engine_.input().mouseDown(*press);
    if (release) engine_.input().mouseUp(*release);
    auto engineBegan = Clock::now();
    engine_.frame(dt);
    FrameTime time;
    time.engine = msSince(engineBegan);
    window_.present();
    render_->backend()->finish();
    time.total = msSince(began);
    return time;
  }

  double shadedScreens(const RenderSystem::FrameCounts& counts) const {
    const glm::ivec2 screen = engine_.screenSize();
    return counts.shadedPixels / std::max(1.0, double(screen.x) * screen.y);
  }

  // One line for a slow frame: where in the session it was and what it did besides drawing.
  void reportLongFrame(const FrameTime& time, long long frame, const char* phase,
                       double gameplayTime) const {
    const RenderSystem::FrameCounts& counts = render_->lastFrame();
    std::fprintf(stderr,
                 "long frame %.1f ms (engine %.1f ms, present and finish %.1f ms) at frame %lld, "
                 "%s, %.2f s of gameplay (game clock %.2f s): %d texts drawn anew, %d textures "
                 "uploaded (%d decoded in the frame), %zu objects, %.2f screens shaded\n",
                 time.total, time.engine, time.total - time.engine, frame, phase, gameplayTime,
                 engine_.clock().time, counts.textsRasterised, counts.texturesUploaded,
                 counts.texturesDecoded, engine_.world().objects().size(), shadedScreens(counts));
  }

  void run(double gameplaySeconds, double longFrameMs) {
    PlayTapper tapper;
    long long pressFrame = -1, gameplayFrame = -1;
    Clock::time_point loadAskedAt;
    bool loadAsked = false;
    double gameplayTime = 0;
    std::vector<double> gameplay, switching;
    std::vector<double> drawCalls;
    for (long long frame = 0;; ++frame) {
      const std::string scene = engine_.scenes().activeSceneName();
      std::optional<glm::vec2> press, release;
      if (scene == "Mainmenu" && !loadAsked) {
        const PlayTapper::Step step = tapper.beforeFrame(engine_);
        press = step.press;
        release = step.release;
        if (step.pressed) {
          // The switch is timed from the press of the tap that was taken: a retry starts over.
          pressFrame = frame;
          switching.clear();
        }
      }
      auto began = Clock::now();
      const FrameTime time = gameFrame(press, release);
      const double ms = time.total;
      session_.push_back(ms);
      textsDrawnAnew_ += render_->lastFrame().textsRasterised;
      if (pressFrame >= 0 && gameplayFrame < 0 && engine_.scenes().activeSceneName() == "gameplay")
        gameplayFrame = frame;
      // The switch: from the press until the new scene has drawn a few frames of its own (its
      // first frames start its behaviours and upload its textures).
      const char* phase = scene == "splash" ? "splash" : "menu";
      if (pressFrame >= 0 && (gameplayFrame < 0 || frame <= gameplayFrame + 5)) {
        switching.push_back(ms);
        phase = "menu-to-run switch";
      } else if (gameplayFrame >= 0) {
        phase = "gameplay";
        gameplay.push_back(ms);
        if (gameplay.size() <= kEarlyGameplayFrames)
          earlyGameplayTexts_ += render_->lastFrame().textsRasterised;
        drawCalls.push_back(render_->lastFrame().drawCalls);
        quads_.push_back(render_->lastFrame().quads);
        shadedScreens_.push_back(shadedScreens(render_->lastFrame()));
        gameplayTime += std::chrono::duration<double>(Clock::now() - began).count();
      }
      if (longFrameMs > 0 && ms > longFrameMs) reportLongFrame(time, frame, phase, gameplayTime);
      if (gameplayFrame >= 0 && !gameplay.empty() && gameplayTime >= gameplaySeconds) break;
      if (!loadAsked && pressFrame >= 0 && engine_.scenes().loadPending()) {
        loadAsked = true;
        loadAskedAt = Clock::now();
      }
      // The run began: it is the active scene within kLoadSeconds of the menu asking for it.
      const bool loadTooSlow =
          loadAsked && gameplayFrame < 0 &&
          std::chrono::duration<double>(Clock::now() - loadAskedAt).count() > kLoadSeconds;
      if (frame > 200000 || loadTooSlow) {
        std::fprintf(stderr,
                     "bench_window_session: the run never started (scene %s, %d taps on Play, "
                     "%s)\n",
                     engine_.scenes().activeSceneName().c_str(), tapper.taps(),
                     loadAsked ? "its load asked for but not done" : "no load asked for");
        std::exit(1);
      }
    }
    gameplay_ = std::move(gameplay);
    switching_ = std::move(switching);
    drawCalls_ = std::move(drawCalls);
  }

  void report() const {
    double full = median(gameplay_), empty = median(empty_);
    print("window_frame_median", full, "ms");
    print("window_frame_p99", percentile(gameplay_, 0.99), "ms");
    print("window_empty_frame_median", empty, "ms");
    print("window_frame_over_empty", full / std::max(empty, 1e-9), "ratio");
    const double pictureScreen = median(pictureScreen_);
    print("window_picture_screen_frame_median", pictureScreen, "ms");
    print("window_frame_over_picture_screen", full / std::max(pictureScreen, 1e-9), "ratio");
    print("window_frame_p99_over_median", percentile(gameplay_, 0.99) / std::max(full, 1e-9),
          "ratio");
    // The whole session, splash and menu included: the first frame with text, the switch to the
    // run and the first frames of each new world look are where a player sees a hitch.
    const double longest =
        session_.empty() ? 0 : *std::max_element(session_.begin(), session_.end());
    print("window_session_longest_frame", longest, "ms");
    print("window_longest_over_median", longest / std::max(full, 1e-9), "ratio");
    print("window_gameplay_frames", static_cast<double>(gameplay_.size()), "frames");
    print("draw_calls_per_frame_median", median(drawCalls_), "calls");
    print("draw_calls_per_frame_max", percentile(drawCalls_, 1.0), "calls");
    print("quads_per_frame_median", median(quads_), "quads");
    // Pixels drawn, in screens: a software renderer's frame goes with it.
    print("screens_shaded_per_frame_median", median(shadedScreens_), "screens");
    print("scene_switch_max_frame",
          switching_.empty() ? 0 : *std::max_element(switching_.begin(), switching_.end()), "ms");
    print("scene_switch_frames", static_cast<double>(switching_.size()), "frames");
    const RenderSystem::PageMemory pages = render_->pageMemory();
    print("window_picture_pages", pages.picturePages, "pages");
    print("window_picture_pages_mb", pages.pictures / 1048576.0, "MB");
    print("window_text_pages", pages.textPages, "pages");
    // Texts rasterised: a scale tween that rasterised each size it passed would show here.
    print("window_texts_drawn_anew", textsDrawnAnew_, "texts");
    print("window_texts_drawn_anew_first_600_gameplay_frames", earlyGameplayTexts_, "texts");
    print("window_text_pages_mb", pages.text / 1048576.0, "MB");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    print("window_session_peak_rss", usage.ru_maxrss / 1024.0, "MB");
  }

 private:
  WindowSession& window_;
  Engine& engine_;
  RenderSystem* render_ = nullptr;
  std::optional<Clock::time_point> previous_;
  std::vector<double> empty_, pictureScreen_, gameplay_, switching_, drawCalls_, quads_,
      shadedScreens_;
  std::vector<double> session_;  // every game frame, from the splash on
  static constexpr std::size_t kEarlyGameplayFrames = 600;
  static constexpr double kLoadSeconds = 30;
  long long textsDrawnAnew_ = 0, earlyGameplayTexts_ = 0;
};

int run(int argc, char** argv) {
  tuneAllocator();  // as the game does
  Options options = parse(argc, argv);
  registerGameTypes();
  setLogToStderr(false);  // the game's chatter would drown the figures
  std::string error;
  WindowOptions settings;
  settings.size = options.size;
  settings.vsync = false;  // measure the work, not the display's rate
  auto window = WindowSession::open(settings, error);
  if (!window) {
    std::fprintf(stderr, "bench_window_session: %s\n", error.c_str());
    return 1;
  }
  namespace fs = std::filesystem;
  std::string dataDir = (fs::temp_directory_path() / "qm-bench-window-XXXXXX").string();
  if (!mkdtemp(dataDir.data())) return 1;
  {
    EngineConfig config;
    config.screenSize = window->drawableSize();
    config.dataDir = dataDir;
    config.seed = 1;
    config.host = std::make_unique<SdlAppHost>();
    Engine engine(std::move(config));
    auto backend = window->createRenderBackend(error);
    if (!backend) {
      std::fprintf(stderr, "bench_window_session: %s\n", error.c_str());
      return 1;
    }
    engine.subsystem<RenderSystem>()->setBackend(std::move(backend));
    if (AudioSystem* audio = engine.subsystem<AudioSystem>()) audio->openDevice();
    const AppConfig game = gameAppConfig();
    engine.addSubsystem<AutoplayAttacher>(game.autoplayClass, game.autoplayTag);
    Session session(*window, engine);
    session.emptyFrames(120);
    session.pictureScreenFrames(60);
    engine.scenes().loadNow("splash");
    session.run(options.gameplaySeconds, options.longFrameMs);
    session.emptyFrames(120);
    session.pictureScreenFrames(60);
    session.report();
  }
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  return 0;
}

}  // namespace
}  // namespace qm::bench

int main(int argc, char** argv) { return qm::bench::run(argc, argv); }
