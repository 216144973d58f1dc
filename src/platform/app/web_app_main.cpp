// The game in a browser page. The page's script calls main() once its packed data is in place;
// appMain() sets everything up and hands the frames to the browser, one per animation frame, and
// returns. So the engine and everything around it live on the heap for as long as the page does,
// never on a stack frame that has already returned.
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ad_system.h"
#include "platform/app/app_main.h"
#include "platform/app/autoplay_attacher.h"
#include "platform/app/command_line.h"
#include "platform/app/frame_stats.h"
#include "platform/app/web_app_host.h"
#include "platform/app/window_session.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/file_arrivals.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/input/input.h"
#include "platform/prefs/settings_store.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace qm {

namespace {

constexpr const char* kDataRoot = "/data";
constexpr double kFirstFrameTime = 1.0 / 60.0;
// A frame whose work takes longer than this misses the next animation frame at 30 per second.
constexpr double kLongFrameMs = 33.0;

// clang-format off
// One plain sentence over the canvas, for what stops the game; the page defines how it shows.
EM_JS(void, qm_page_message, (const char* kind, const char* detail), {
  if (typeof Module.showMessage === "function")
    Module.showMessage(UTF8ToString(kind), UTF8ToString(detail));
});

// The page's safe-area insets (a notch, rounded corners, a home bar) in canvas pixels, into
// four ints: env(safe-area-inset-*) read off an element the page pads with them.
EM_JS(void, qm_page_safe_area, (int* insets), {
  const probe = document.getElementById("safe-area");
  if (!probe) return;
  const style = getComputedStyle(probe);
  const scale = window.devicePixelRatio || 1;
  const sides = ["paddingLeft", "paddingTop", "paddingRight", "paddingBottom"];
  for (let i = 0; i < 4; ++i)
    HEAP32[(insets >> 2) + i] = Math.round((parseFloat(style[sides[i]]) || 0) * scale);
});

EM_JS(void, qm_page_first_frame, (), {
  if (typeof Module.onFirstFrame === "function") Module.onFirstFrame();
});
// clang-format on

struct WebApp {
  CommandLine options;
  std::unique_ptr<WindowSession> window;  // before the engine: GL goes while its context lives
  std::unique_ptr<Engine> engine;
  FrameStats stats;
  double previousStart = 0;
  long long frames = 0;
  bool audioOpen = false;
  bool cameBack = false;               // the page was hidden since the last frame
  double lastFrameTime = 0;            // seconds, as given to the engine
  glm::ivec2 screenForSafeArea{0, 0};  // the screen size the safe area was last read for
  // The browser's Back as the game's: Escape goes down in the next frame and up in the one
  // after, as a key press would.
  enum class BackPress { None, Down, Up } back = BackPress::None;
  // WebGL's context went away (a GPU reset, memory pressure) or came back since the last frame.
  bool contextLost = false;
  bool contextRestored = false;
};

WebApp* app = nullptr;  // the page's one game, never freed: the page ends without an exit

// Files the page is still downloading, told before the game starts; handed to the engine's
// asset store once there is one.
FileArrivals& arrivalsBeforeStart() {
  static FileArrivals arrivals;
  return arrivals;
}

FileArrivals& currentArrivals() {
  return app && app->engine ? app->engine->assets().arrivals() : arrivalsBeforeStart();
}

void stopWithMessage(const char* kind, const std::string& detail) {
  logLine("quillmarsh: " + detail);
  qm_page_message(kind, detail.c_str());
  emscripten_cancel_main_loop();
}

// Browsers let a page make sound only after the player touched, clicked or typed. The device is
// opened at the start of the frame that handles that first press, which then goes on to the
// game like any other, so the tap that opens the sound also skips the splash.
void openSoundAfterFirstPress(WebApp& web) {
  if (web.audioOpen) return;
  SDL_PumpEvents();
  if (!SDL_HasEvent(SDL_FINGERDOWN) && !SDL_HasEvent(SDL_MOUSEBUTTONDOWN) &&
      !SDL_HasEvent(SDL_KEYDOWN))
    return;
  web.audioOpen = true;
  // A device opened while the player is away starts held, as the silent one was.
  if (AudioSystem* audio = web.engine->subsystem<AudioSystem>()) audio->openDevice();
}

// While the context is gone nothing can be drawn: the pictures, text pages and shaders go with
// the back end, and the game counts the player away (a run pauses, the sound holds). Once the
// browser gives the context back, a new back end makes them all again as they are drawn.
void followContext(WebApp& web) {
  RenderSystem* render = web.engine->subsystem<RenderSystem>();
  if (web.contextLost) {
    web.contextLost = false;
    logLine("quillmarsh: the WebGL context was lost; the game waits for it");
    render->setBackend(nullptr);
    web.window->focus().report(false);
  }
  if (web.contextRestored) {
    web.contextRestored = false;
    std::string error;
    auto backend = web.window->createRenderBackend(error);
    if (!backend) {
      stopWithMessage("crash", "the WebGL context came back unusable: " + error);
      return;
    }
    render->setBackend(std::move(backend));
    web.window->focus().report(true);
    logLine("quillmarsh: the WebGL context is back; drawing again");
  }
}

// What a frame that ran long did, for whoever looks at the console: pictures uploaded (and of
// those decoded in the frame), texts laid out, and the scene.
void reportLongFrame(Engine& engine, double ms) {
  const RenderSystem::FrameCounts* counts = nullptr;
  if (RenderSystem* render = engine.subsystem<RenderSystem>()) counts = &render->lastFrame();
  std::string line = "quillmarsh: long frame " + std::to_string(static_cast<int>(ms)) + " ms in " +
                     engine.scenes().activeSceneName();
  if (counts)
    line += ": " + std::to_string(counts->texturesUploaded) + " pictures uploaded (" +
            std::to_string(counts->texturesDecoded) + " decoded in the frame), " +
            std::to_string(counts->textsRasterised) + " texts laid out";
  logLine(line);
}

void pressBack(WebApp& web) {
  if (web.back == WebApp::BackPress::Down) {
    web.engine->input().keyDown(Key::Escape);
    web.back = WebApp::BackPress::Up;
  } else if (web.back == WebApp::BackPress::Up) {
    web.engine->input().keyUp(Key::Escape);
    web.back = WebApp::BackPress::None;
  }
}

// The insets change with the screen's shape (a phone turned round), so they are read again
// whenever the screen size changed.
void followSafeArea(WebApp& web) {
  glm::ivec2 screen = web.engine->screenSize();
  if (screen == web.screenForSafeArea) return;
  web.screenForSafeArea = screen;
  int insets[4] = {0, 0, 0, 0};
  qm_page_safe_area(insets);
  web.engine->host().setSafeAreaInsets({insets[0], insets[1], insets[2], insets[3]});
}

void runFrame(void*) {
  WebApp& web = *app;
  Engine& engine = *web.engine;
  try {
    engine.input().beginFrame();
    openSoundAfterFirstPress(web);
    if (web.cameBack) {
      // The first frame back is the one the game hears of the time away in (and pauses a run):
      // the page's events, the tab shown again among them, wait for the next frame, so that
      // away and back do not fall into one frame, where they would cancel out.
      web.window->focus().reportForeground(false);
    } else {
      web.window->pumpEvents(engine);  // a page cannot be closed from inside; it never says stop
    }
    followSafeArea(web);
    followContext(web);
    pressBack(web);
    double now = emscripten_get_now();
    // The time a hidden page spent away is no time the game lived through: the first frame back
    // is an ordinary one instead of a lurch of the longest step the engine allows.
    double dt =
        web.frames == 0 || web.cameBack ? kFirstFrameTime : (now - web.previousStart) / 1000.0;
    web.cameBack = false;
    web.lastFrameTime = dt;
    web.previousStart = now;
    engine.frame(dt);
    const double took = emscripten_get_now() - now;
    web.stats.record(static_cast<std::int64_t>(took * 1000.0), engine.world().objectCount());
    if (took > kLongFrameMs) reportLongFrame(engine, took);
    if (web.frames++ == 0) qm_page_first_frame();
  } catch (const SceneError& e) {
    stopWithMessage("data", e.what());
  }
}

// A page hidden behind another tab, or a phone locked, gets no more animation frames, so waiting
// for the next frame to hear of it would leave the sound playing: it is held right here. The game
// itself hears of it in the first frame back (see runFrame).
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!app || !app->engine || !event->hidden) return EM_FALSE;
  if (AudioSystem* audio = app->engine->subsystem<AudioSystem>()) audio->pauseAll();
  app->cameBack = true;
  return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
  if (app) app->contextLost = true;
  return EM_TRUE;  // asks the browser to give it back
}

EM_BOOL onContextRestored(int, const void*, void*) {
  if (app) app->contextRestored = true;
  return EM_TRUE;
}

bool dataPresent(const std::string& firstScene) {
  std::error_code ec;
  return std::filesystem::is_regular_file(
      std::string(kDataRoot) + "/scenes/" + firstScene + ".json", ec);
}

}  // namespace

int appMain(int argc, char** argv, const AppConfig& game) {
  CommandLineResult parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    stopWithMessage("arguments", parsed.error);
    return 2;
  }
  if (!dataPresent(game.firstScene)) {
    stopWithMessage("data", "the game's data did not load");
    return 2;
  }
  app = new WebApp;
  app->options = *parsed.options;
  WebApp& web = *app;

  WindowOptions settings;  // the canvas's size on the page wins over this one
  std::string error;
  web.window = WindowSession::open(settings, error);
  if (!web.window) {
    stopWithMessage("webgl2", error);
    return 1;
  }
  try {
    EngineConfig config;
    config.screenSize = web.window->drawableSize();
    config.seed = web.options.seed;
    config.dataDir = SettingsStore::defaultDataDir();
    config.dataRoots = {kDataRoot};
    config.host = std::make_unique<WebAppHost>(game.firstScene);
    web.engine = std::make_unique<Engine>(std::move(config));
    web.engine->assets().arrivals() = arrivalsBeforeStart();
    if (auto backend = web.window->createRenderBackend(error))
      web.engine->subsystem<RenderSystem>()->setBackend(std::move(backend));
    else
      throw SceneError("", "", "nothing can be drawn: " + error);
    // The player being away holds the sound and pauses a run, as on the desktop.
    if (AudioSystem* audio = web.engine->subsystem<AudioSystem>())
      pauseSoundWhileAway(web.window->focus(), *audio);
    tellInputAboutAway(web.window->focus(), web.engine->input());
    // No threads: the ad network counts its latency on the game's unscaled clock and delivers
    // its events at the start of a frame.
    AdSystem::install(*web.engine, AdSettings::fromEnvironment(), AdClock::UnscaledGameClock,
                      web.options.seed);
    if (web.options.autoplay)
      web.engine->addSubsystem<AutoplayAttacher>(game.autoplayClass, game.autoplayTag);
    web.engine->scenes().loadNow(web.options.scene.empty() ? game.firstScene : web.options.scene);
  } catch (const SceneError& e) {
    stopWithMessage("data", e.what());
    return 2;
  }
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
  // 0 frames per second: the browser's animation frames set the pace. The loop is not simulated
  // as an endless one, so this returns and the page's script carries on.
  emscripten_set_main_loop_arg(runFrame, nullptr, 0, EM_FALSE);
  return 0;
}

}  // namespace qm

// The page's test hook: the same JSON as --dump, for the frame last run. The text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmarsh_dump() {
  static std::string text;
  text = qm::app && qm::app->engine ? qm::dumpEngine(*qm::app->engine).dump(2) : "null";
  return text.c_str();
}

// Frame CPU times so far, as --stats prints them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmarsh_stats() {
  static std::string text;
  text = qm::app ? qm::app->stats.jsonLine() : "null";
  return text.c_str();
}

// What the game read as input in the frame last run, in game pixels (origin bottom-left), the
// screen size, whether the player is with the page, and the frame's number and real time: for
// tests of the page's input.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmarsh_input() {
  static std::string text;
  if (!qm::app || !qm::app->engine) return "null";
  qm::Engine& engine = *qm::app->engine;
  qm::Json touches = qm::Json::array();
  for (const qm::Touch& touch : engine.input().touches())
    touches.push_back({{"id", touch.fingerId},
                       {"x", touch.position.x},
                       {"y", touch.position.y},
                       {"phase", static_cast<int>(touch.phase)}});
  glm::vec2 pointer = engine.input().mousePosition();
  text = qm::Json{{"screen", {engine.screenSize().x, engine.screenSize().y}},
                  {"focused", qm::app->window->focus().focused()},
                  {"frame", engine.clock().frameCount},
                  {"safeArea",
                   {engine.host().safeAreaInsets().left, engine.host().safeAreaInsets().top,
                    engine.host().safeAreaInsets().right, engine.host().safeAreaInsets().bottom}},
                  {"frameTime", qm::app->lastFrameTime},
                  {"pointer", {pointer.x, pointer.y}},
                  {"touches", touches}}
             .dump();
  return text.c_str();
}

// Where the object of that name shows on the screen, in game pixels: "[x,y]",
// or "null" when it is not there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmarsh_screen_point(const char* name) {
  static std::string text = "null";
  text = "null";
  if (!qm::app || !qm::app->engine) return text.c_str();
  qm::Engine& engine = *qm::app->engine;
  if (qm::GameObject* object = engine.world().find(name))
    if (auto at = engine.screenPointOf(*object)) text = qm::Json{at->x, at->y}.dump();
  return text.c_str();
}

// Starts the frame CPU times afresh, so a measurement can leave out the loading frames.
extern "C" EMSCRIPTEN_KEEPALIVE void quillmarsh_stats_restart() {
  if (qm::app) qm::app->stats = qm::FrameStats();
}

// The page is still downloading these files (paths under the data folder, one per line). What
// they hold up: 0 nothing (music, which starts once it is in), 1 background scene loads (a run's
// files), 2 every scene load (the menu's).
extern "C" EMSCRIPTEN_KEEPALIVE void quillmarsh_files_arriving(const char* paths, int holds) {
  const qm::ArrivalHolds what = holds >= 2   ? qm::ArrivalHolds::EveryLoad
                                : holds == 1 ? qm::ArrivalHolds::BackgroundLoads
                                             : qm::ArrivalHolds::Nothing;
  std::string_view list(paths);
  while (!list.empty()) {
    std::size_t end = list.find('\n');
    std::string_view path = list.substr(0, end);
    if (!path.empty()) qm::currentArrivals().expect(std::string(path), what);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
}

// The page has written this file (a path under the data folder) in.
extern "C" EMSCRIPTEN_KEEPALIVE void quillmarsh_files_arrived(const char* path) {
  if (qm::app && qm::app->engine)
    qm::app->engine->assets().fileArrived(path);
  else
    qm::arrivalsBeforeStart().arrived(path);
}

// The browser's Back (a phone's Back gesture, the history's back): the game's Escape.
extern "C" EMSCRIPTEN_KEEPALIVE void quillmarsh_back() {
  if (qm::app && qm::app->engine) qm::app->back = qm::WebApp::BackPress::Down;
}
