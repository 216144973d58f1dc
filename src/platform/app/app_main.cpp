#include "platform/app/app_main.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/ads/ad_system.h"
#include "platform/app/allocator_tuning.h"
#include "platform/app/autoplay_attacher.h"
#include "platform/app/command_line.h"
#include "platform/app/frame_stats.h"
#include "platform/app/sdl_app_host.h"
#include "platform/app/window_session.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/input/input_script.h"
#include "platform/prefs/settings_store.h"
#include "platform/render/image_file.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace qm {

namespace {

constexpr int kBadInput = 2;
constexpr glm::ivec2 kHeadlessScreen{1920, 1080};
constexpr glm::ivec2 kWindowSize{1280, 720};

int fail(const std::string& message) {
  logLine("quillmarsh: " + message);
  return kBadInput;
}

EngineConfig engineConfigFrom(const CommandLine& options) {
  EngineConfig config;
  config.screenSize = options.screen.value_or(kHeadlessScreen);
  config.seed = options.seed;
  config.dataDir = options.dataDir.empty() ? SettingsStore::defaultDataDir() : options.dataDir;
  return config;
}

// The object a scripted tap aims at: by name, or by its path from the top ("InGameUI/ScoreBoard/
// HomeBtn") where several objects share a name; scene names never hold a slash.
GameObject* tapTarget(World& world, const std::string& name) {
  if (name.find('/') == std::string::npos) return world.find(name);
  for (const auto& object : world.objects()) {
    if (object->destroyRequested() || !object->activeInHierarchy()) continue;
    std::string path = object->name();
    for (Transform* up = object->transform().parent(); up; up = up->parent())
      path = up->gameObject().name() + "/" + path;
    if (path == name) return object.get();
  }
  return nullptr;
}

bool screenshotDue(const CommandLine& options, long long frame) {
  for (const ScreenshotRequest& request : options.screenshots)
    if (request.frame == frame) return true;
  return false;
}

// Saves the frame just drawn (before it is presented) for every request of this frame; the
// paths that could not be saved are added to `unsaved`.
void takeScreenshots(Engine& engine, const CommandLine& options, long long frame,
                     std::vector<std::string>& unsaved) {
  for (const ScreenshotRequest& request : options.screenshots) {
    if (request.frame != frame) continue;
    RenderSystem* render = engine.subsystem<RenderSystem>();
    Image image;
    std::string error = "nothing is drawn (no GL context)";
    if (render && render->backend() && render->capture(image.rgba, image.size) &&
        writePngFile(request.path, image, error))
      logLine("Saved the screenshot " + request.path);
    else {
      logLine("Cannot save the screenshot " + request.path + ": " + error);
      unsaved.push_back(request.path);
    }
  }
}

// Runs frames until the game quits, the script quits or fails, the window closes or --frames is
// reached; returns how many frames ran. With a window the frame time is the real time between
// frames, headless it is --dt.
long long runFrames(Engine& engine, const CommandLine& options, ScriptedInput* script,
                    FrameStats* stats, WindowSession* window,
                    std::vector<std::string>& unsavedScreenshots) {
  TapResolver resolveTap = [&engine](const std::string& name) -> std::optional<glm::vec2> {
    GameObject* target = tapTarget(engine.world(), name);
    return target ? engine.screenPointOf(*target) : std::nullopt;
  };
  const bool windowed = window && !options.headless;
  RenderSystem* render = engine.subsystem<RenderSystem>();
  auto previousStart = std::chrono::steady_clock::now();
  long long frame = 0;
  for (; !options.frames || frame < *options.frames; ++frame) {
    engine.input().beginFrame();
    if (windowed && !window->pumpEvents(engine)) break;
    bool scriptQuit = false;
    if (script) script->feed(frame, engine.input(), resolveTap, scriptQuit);
    if (scriptQuit || (script && !script->failure().empty())) break;
    // A headless run draws only the frames it saves.
    if (render && !windowed) render->setDrawing(screenshotDue(options, frame));
    auto began = std::chrono::steady_clock::now();
    double dt = options.dt;
    if (windowed && frame > 0) dt = std::chrono::duration<double>(began - previousStart).count();
    previousStart = began;
    engine.frame(dt);
    auto spent = std::chrono::steady_clock::now() - began;
    if (!options.screenshots.empty()) takeScreenshots(engine, options, frame, unsavedScreenshots);
    if (windowed) window->present();
    if (stats)
      stats->record(std::chrono::duration_cast<std::chrono::microseconds>(spent).count(),
                    engine.world().objectCount());
    if (engine.host().quitRequested()) {
      ++frame;
      break;
    }
  }
  return frame;
}

// The window of a windowed run, or the offscreen surface a headless run draws its screenshots
// on; nullptr when neither is wanted or none can be had (logged).
std::unique_ptr<WindowSession> openWindow(const CommandLine& options) {
  if (options.headless && options.screenshots.empty()) return nullptr;
  WindowOptions settings;
  settings.offscreen = options.headless;
  settings.fullscreen = options.fullscreen && !options.headless;
  settings.size = options.screen.value_or(options.headless ? kHeadlessScreen : kWindowSize);
  std::string error;
  auto window = WindowSession::open(settings, error);
  if (!window && options.headless)
    logLine("Screenshots cannot be taken: " + error);
  else if (!window)
    logLine("Cannot open a window (" + error + "); running headless.");
  return window;
}

// The safe area asked for on the command line must leave some of the screen.
std::string safeAreaProblem(const SafeAreaInsets& insets, glm::ivec2 screen) {
  if (insets.left + insets.right < screen.x && insets.top + insets.bottom < screen.y) return {};
  return "--safe-area: " + std::to_string(insets.left) + "," + std::to_string(insets.top) + "," +
         std::to_string(insets.right) + "," + std::to_string(insets.bottom) +
         " leaves nothing of the " + std::to_string(screen.x) + "x" + std::to_string(screen.y) +
         " screen";
}

// Connects the engine to the window: drawing and the sound device.
void attachWindow(Engine& engine, WindowSession& window, bool windowed) {
  std::string error;
  if (auto backend = window.createRenderBackend(error))
    engine.subsystem<RenderSystem>()->setBackend(std::move(backend));
  else
    logLine("Nothing will be drawn: " + error);
  if (!windowed) return;
  if (AudioSystem* audio = engine.subsystem<AudioSystem>()) audio->openDevice();
}

// Starts reading the pictures of the first scene's shown renderers, each on a thread of its own,
// so that they decode while the rest of the start-up (the first frame's pages and events) runs
// rather than holding up the first draw.
void prefetchFirstPictures(Engine& engine) {
  RenderSystem* render = engine.subsystem<RenderSystem>();
  if (!render || !render->backend()) return;
  for (const auto& object : engine.world().objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components())
      if (auto* renderer = dynamic_cast<const Renderer*>(component.get());
          renderer && renderer->isActiveAndEnabled() && renderer->drawnMaterial())
        render->prefetch(renderer->drawnMaterial()->mainTexture());
  }
}

// The player leaving the app (the window's focus, the background, or a script saying so) holds
// the sound and reaches the game through its Input.
void followTheFocus(Engine& engine, AppFocus& focus, ScriptedInput* script) {
  if (AudioSystem* audio = engine.subsystem<AudioSystem>()) pauseSoundWhileAway(focus, *audio);
  tellInputAboutAway(focus, engine.input());
  if (script) script->setAppEventSink([&focus](AppEvent event) { focus.apply(event); });
}

}  // namespace

int appMain(int argc, char** argv, const AppConfig& game) {
  tuneAllocator();
  CommandLineResult parsed = parseCommandLine(argc, argv);
  if (!parsed.options) return fail(parsed.error + " (see --help)");
  const CommandLine& options = *parsed.options;
  if (options.help) {
    std::cout << commandLineUsage();
    return 0;
  }
  if (!options.logFile.empty() && !openLogFile(options.logFile))
    return fail("cannot open the log file " + options.logFile);

  std::optional<ScriptedInput> script;
  if (!options.inputFile.empty()) {
    InputScriptResult loaded = loadInputScript(options.inputFile);
    if (!loaded.script) return fail(loaded.error);
    script.emplace(std::move(*loaded.script));
  }

  // Declared before the engine so that it goes after it: GL objects are released while their
  // context still exists.
  std::unique_ptr<WindowSession> window = openWindow(options);
  const bool windowed = window && !options.headless;

  try {
    EngineConfig config = engineConfigFrom(options);
    if (window) config.screenSize = window->drawableSize();
    if (windowed) config.host = std::make_unique<SdlAppHost>();
    AppFocus headlessFocus;  // moved only by a script; nothing reports to it after the loop
    Engine engine(std::move(config));
    if (options.safeArea) {
      std::string problem = safeAreaProblem(*options.safeArea, engine.screenSize());
      if (!problem.empty()) return fail(problem);
      engine.host().setSafeAreaInsets(*options.safeArea);
    }
    if (window) attachWindow(engine, *window, windowed);
    followTheFocus(engine, windowed ? window->focus() : headlessFocus, script ? &*script : nullptr);
    // Headless runs replay exactly, ads included: the ad network counts its latency on the
    // game's unscaled clock and delivers its events at the start of a frame.
    if (!windowed)
      AdSystem::install(engine, AdSettings::fromEnvironment(), AdClock::UnscaledGameClock,
                        options.seed);
    engine.scenes().setWaitForBackgroundLoads(!windowed);
    if (options.autoplay)
      engine.addSubsystem<AutoplayAttacher>(game.autoplayClass, game.autoplayTag);
    engine.scenes().loadNow(options.scene.empty() ? game.firstScene : options.scene);
    if (windowed) prefetchFirstPictures(engine);
    std::optional<FrameStats> stats;
    if (options.stats)
      stats.emplace(options.frames ? static_cast<std::size_t>(*options.frames) : 0);
    std::vector<std::string> unsavedScreenshots;
    long long ran = runFrames(engine, options, script ? &*script : nullptr,
                              stats ? &*stats : nullptr, window.get(), unsavedScreenshots);
    if (script && !script->failure().empty()) return fail(script->failure());
    for (const ScreenshotRequest& request : options.screenshots)
      if (request.frame >= ran)
        logLine("No screenshot " + request.path + ": the run ended before frame " +
                std::to_string(request.frame));
    if (!options.dumpFile.empty() && !writeDumpFile(engine, options.dumpFile))
      return fail("cannot write the dump to " + options.dumpFile);
    if (stats) std::cout << stats->jsonLine() << std::endl;
    if (!unsavedScreenshots.empty())
      return fail("cannot save the screenshot " + unsavedScreenshots.front());
  } catch (const SceneError& e) {
    return fail(e.what());
  }
  // Lines that never reached the file fail the run, as a screenshot that was not saved does.
  if (std::string unwritten = closeLogFile(); !unwritten.empty())
    return fail("cannot write the log file " + options.logFile + " (" + unwritten + ")");
  return 0;
}

}  // namespace qm
