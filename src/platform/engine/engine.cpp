/*
 * Assembles the running game on top of the runtime, steps it one frame at a time, and gives
 * behaviours free functions and static classes that reach it. The constructor puts the engine in a
 * file-level pointer that current() reads, so the shortcuts at the end work only while an engine
 * exists. Persistent integers have two homes: the settings store when a data folder was
 * configured, otherwise a map in memory. Reading, writing, transactions and listing each make that
 * choice by testing store_.
 */
#include "platform/engine/engine.h"

#include <cassert>
#include <cstdlib>
#include <filesystem>

#include "platform/assets/asset_store.h"
#include "platform/core/log.h"
#include "platform/engine/engine_types.h"
#include "platform/prefs/save_notice.h"
#include "platform/prefs/settings_store.h"
#include "platform/scene/scene_manager.h"

namespace qm {

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so it is null whenever no
// engine exists.
Engine* currentEngine = nullptr;

// Used only when the config names no folders. A variable that is set replaces the two built-in
// folders instead of adding to them.
std::vector<std::string> defaultDataRoots() {
  std::vector<std::string> roots;
  // QUILLMARSH_DATA_ROOTS=dir1:dir2 points an installed or moved binary at its data.
  if (const char* listed = std::getenv("QUILLMARSH_DATA_ROOTS")) {
    std::string all = listed;
    std::size_t start = 0;
    // The <= lets the last piece end the loop by itself. For "a:b" (size 3) the first pass takes
    // "a" and sets start to 2, the second finds no colon, takes "b" up to 3 and sets start to 4.
    // Empty pieces, as in "a::b", are skipped.
    while (start <= all.size()) {
      std::size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) roots.push_back(all.substr(start, end - start));
      start = end + 1;
    }
    return roots;
  }
  roots.push_back(QM_BUILD_DATA_DIR);
  roots.push_back(QM_SOURCE_DATA_DIR);
  return roots;
}

}  // namespace

Engine::Engine(EngineConfig config)
    : Runtime(config.screenSize, config.seed, std::move(config.host)),
      dataRoots_(config.dataRoots.empty() ? defaultDataRoots() : std::move(config.dataRoots)) {
  assert(!currentEngine && "only one engine at a time");
  // Set before the services are built, so that code run by the rest of construction can already
  // call current().
  currentEngine = this;
  registerEngineTypes();
  // Must come before the scene manager, which is handed a reference to it, and before the
  // subsystems, whose loaders are registered in it.
  assets_ = std::make_unique<AssetStore>(dataRoots_);
  scenes_ = std::make_unique<SceneManager>(*this, *assets_);
  if (!config.dataDir.empty())
    store_ = std::make_unique<SettingsStore>(
        (std::filesystem::path(config.dataDir) / SettingsStore::kFileName).string());
  installEngineSubsystems(*this);
  // Drawn after the world, so that the player reads it over every scene.
  if (store_) addSubsystem<SaveNotice>(*store_);
}

Engine::~Engine() {
  // Subsystems and objects go before the services they use.
  clearWorldAndSubsystems();
  // Done by hand while the other members still exist. Left to member destruction, the scene
  // manager would outlive store_, which is declared after it.
  scenes_.reset();
  // Cleared last, so the teardown above can still reach the engine through current().
  currentEngine = nullptr;
}

Engine& Engine::current() {
  assert(currentEngine && "no engine is running");
  return *currentEngine;
}

Engine* Engine::currentOrNull() { return currentEngine; }

void Engine::frame(double realFrameTime) {
  // The clock moves first, so the phases below work with this frame's time.
  clock().advance(realFrameTime);
  runSubsystems(&Subsystem::beforeFrame);
  world().runStarts();
  world().runUpdates();
  scheduler().runDue(clock().time);
  runSubsystems(&Subsystem::afterSchedules);
  runSubsystems(&Subsystem::contacts);
  world().runLateUpdates();
  runSubsystems(&Subsystem::visibility);
  runSubsystems(&Subsystem::render);
  // Removals come after rendering, so an object destroyed during an update stays in the world
  // until the frame has been drawn. The scene load follows them, outside the phases that walk the
  // objects.
  world().flushRemovals();
  scenes_->applyPendingLoad();
  runSubsystems(&Subsystem::frameEnd);
}

int Engine::getInt(std::string_view key, int defaultValue) const {
  if (store_) return store_->getInt(key, defaultValue);
  // The map's std::less<> comparator lets find() take the string_view without building a string. A
  // missing key gives the default and is not inserted.
  auto found = volatileValues_.find(key);
  return found == volatileValues_.end() ? defaultValue : found->second;
}

void Engine::setInt(std::string_view key, int value) {
  if (store_)
    store_->setInt(key, value);
  else
    volatileValues_[std::string(key)] = value;
}

namespace {

// A change to the in-memory values, applied only when it is kept.
class VolatileEdit final : public PrefsEdit {
 public:
  // Keeps a reference to the engine's map, so the edit must not outlive it; updateInts holds it as
  // a local.
  explicit VolatileEdit(std::map<std::string, int, std::less<>>& values) : values_(values) {}
  int getInt(std::string_view key, int defaultValue) const override {
    // The edit's own writes win over the map. With 5 stored, setInt to 6 makes getInt return 6
    // here, while the map keeps 5 until apply().
    if (auto it = set_.find(key); it != set_.end()) return it->second;
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
  }
  void setInt(std::string_view key, int value) override { set_[std::string(key)] = value; }
  void apply() {
    for (auto& [key, value] : set_) values_[key] = value;
  }

 private:
  std::map<std::string, int, std::less<>>& values_;
  std::map<std::string, int, std::less<>> set_;
};

}  // namespace

// Both homes follow the same contract. In memory, a false result drops the local edit with the map
// untouched, and so does an exception thrown by the change.
bool Engine::updateInts(const std::function<bool(PrefsEdit&)>& change) {
  if (store_) return store_->update(change);
  VolatileEdit edit(volatileValues_);
  if (!change(edit)) return false;
  edit.apply();
  return true;
}

std::vector<std::pair<std::string, int>> Engine::storedValues() const {
  if (store_) return store_->entries();
  return {volatileValues_.begin(), volatileValues_.end()};
}

GameObject& instantiate(const GameObject& original) {
  return Engine::current().world().instantiate(original);
}
GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation) {
  return Engine::current().world().instantiate(original, position, rotation);
}
void destroy(GameObject& object, float delay) { Engine::current().world().destroy(object, delay); }
void destroy(Component& component) { Engine::current().world().destroy(component); }
void dontDestroyOnLoad(GameObject& object) { Engine::current().world().dontDestroyOnLoad(object); }
Input& input() { return Engine::current().input(); }

int Screen::width() { return Engine::current().screenSize().x; }
int Screen::height() { return Engine::current().screenSize().y; }
SafeAreaInsets Screen::safeAreaInsets() { return Engine::current().host().safeAreaInsets(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Engine::current().getInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { Engine::current().setInt(key, value); }
bool PlayerPrefs::Update(const std::function<bool(PrefsEdit&)>& change) {
  return Engine::current().updateInts(change);
}

}  // namespace qm
