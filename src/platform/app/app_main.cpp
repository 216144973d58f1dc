#include "platform/app/app_main.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/app/command_line.h"
#include "platform/app/frame_stats.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"
#include "platform/prefs/settings_store.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace qm {

namespace {

constexpr const char* kFirstScene = "splash";
constexpr int kBadInput = 2;

int fail(const std::string& message) {
  logLine("quillmarsh: " + message);
  return kBadInput;
}

EngineConfig engineConfigFrom(const CommandLine& options) {
  EngineConfig config;
  config.screenSize = options.screen.value_or(glm::ivec2(1920, 1080));
  config.seed = options.seed;
  config.dataDir = options.dataDir.empty() ? SettingsStore::defaultDataDir() : options.dataDir;
  return config;
}

// Runs frames until the game quits, the script quits or --frames is reached.
void runFrames(Engine& engine, const CommandLine& options, ScriptedInput* script,
               FrameStats* stats) {
  TapResolver resolveTap = [&engine](const std::string& name) -> std::optional<glm::vec2> {
    GameObject* target = engine.world().find(name);
    return target ? engine.screenPointOf(*target) : std::nullopt;
  };
  for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    engine.input().beginFrame();
    bool scriptQuit = false;
    if (script) script->feed(frame, engine.input(), resolveTap, scriptQuit);
    if (scriptQuit) break;
    auto began = std::chrono::steady_clock::now();
    engine.frame(options.dt);
    auto spent = std::chrono::steady_clock::now() - began;
    if (stats)
      stats->record(std::chrono::duration_cast<std::chrono::microseconds>(spent).count(),
                    engine.world().objectCount());
    if (engine.host().quitRequested()) break;
  }
}

}  // namespace

int appMain(int argc, char** argv) {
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
  if (!options.headless) logLine("The window back end is not built yet; running headless.");

  try {
    Engine engine(engineConfigFrom(options));
    engine.scenes().loadNow(options.scene.empty() ? kFirstScene : options.scene);
    std::optional<FrameStats> stats;
    if (options.stats)
      stats.emplace(options.frames ? static_cast<std::size_t>(*options.frames) : 0);
    runFrames(engine, options, script ? &*script : nullptr, stats ? &*stats : nullptr);
    if (!options.dumpFile.empty() && !writeDumpFile(engine, options.dumpFile))
      return fail("cannot write the dump to " + options.dumpFile);
    if (stats) std::cout << stats->jsonLine() << std::endl;
  } catch (const SceneError& e) {
    return fail(e.what());
  }
  closeLogFile();
  return 0;
}

}  // namespace qm
