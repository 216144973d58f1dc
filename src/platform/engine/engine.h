#pragma once
// The running game: the runtime (world, clocks, schedules, random numbers, the app host, the
// subsystems) with input, assets, scenes and the settings store on top, the standard subsystems
// installed, and one frame in the documented order:
//   1 input (fed by the back end before frame())  2 start  3 update  4 schedules, then tweens
//   5 contacts  6 lateUpdate  7 visibility  8 render  9 removals, then a requested scene load
// One Engine exists at a time; Engine::current() is how behaviours and game code reach it (the
// systems below it reach the runtime through Runtime::current()).
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_edit.h"

namespace qm {

class SettingsStore;
class SceneManager;
class AssetStore;

struct EngineConfig {
  glm::ivec2 screenSize{1920, 1080};
  std::optional<std::uint64_t> seed;
  // Folder of the settings store; empty keeps progress in memory only (tests).
  std::string dataDir;
  // Folders searched, in order, for scenes/ and assets (generated files first).
  std::vector<std::string> dataRoots;
  // The app around the game; null gives a headless host that logs links.
  std::unique_ptr<AppHost> host;
};

class Engine : public Runtime {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* currentOrNull();

  // Runs one whole frame of `realFrameTime` seconds (input must already be fed).
  void frame(double realFrameTime);

  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  AssetStore& assets() { return *assets_; }
  const std::vector<std::string>& dataRoots() const { return dataRoots_; }

  // Persistent integers. Without a store (no data dir) values live for this run only.
  int getInt(std::string_view key, int defaultValue) const;
  void setInt(std::string_view key, int value);
  // A read-modify-write as one transaction (see SettingsStore::update).
  bool updateInts(const std::function<bool(PrefsEdit&)>& change);
  std::vector<std::pair<std::string, int>> storedValues() const;
  SettingsStore* settingsStore() { return store_.get(); }

 private:
  Input input_;
  std::unique_ptr<AssetStore> assets_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<SettingsStore> store_;
  std::map<std::string, int, std::less<>> volatileValues_;
  std::vector<std::string> dataRoots_;
};

// Shortcuts for behaviours, on the running engine.
GameObject& instantiate(const GameObject& original);
GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation);
void destroy(GameObject& object, float delay = 0.0f);
void destroy(Component& component);
void dontDestroyOnLoad(GameObject& object);
Input& input();

class Screen {
 public:
  static int width();
  static int height();
  // The hidden edges of the screen (pixels), as the app host reports them.
  static SafeAreaInsets safeAreaInsets();
};

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  // Reads and writes made in `change` are one transaction: no other copy of the game writes in
  // between. Nothing is kept when it returns false; returns what it returned.
  static bool Update(const std::function<bool(PrefsEdit&)>& change);
};

}  // namespace qm
