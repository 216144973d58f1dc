#include "platform/scene/scene_manager.h"

#include <filesystem>

#include "platform/core/background_work.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/scene/asset_store.h"
#include "platform/scene/scene_error.h"

namespace qm {

namespace {
bool looksLikePath(const std::string& name) {
  return name.find('/') != std::string::npos || name.ends_with(".json");
}

std::string sceneNameOf(const std::string& file) {
  return std::filesystem::path(file).stem().string();
}
}  // namespace

SceneManager::SceneManager(Engine& engine, AssetStore& assets)
    : engine_(engine), assets_(assets), templates_(assets) {}

SceneManager::~SceneManager() {
  if (background_.valid()) background_.wait();
  if (preload_ && preload_->parsing.valid()) preload_->parsing.wait();
}

std::string SceneManager::resolve(const std::string& name) const {
  if (looksLikePath(name)) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(name, ignored))
      throw SceneError(name, "", "no such scene file");
    return name;
  }
  if (name.empty() || name.find("..") != std::string::npos)
    throw SceneError(name, "", "not a scene name");
  if (auto file = assets_.locate("scenes/" + name + ".json")) return *file;
  throw SceneError("scenes/" + name + ".json", "", "no scene named \"" + name + "\"");
}

// The latest request wins, whatever its kind: each one drops whatever was asked before it.
void SceneManager::loadScene(std::string name) {
  dropBackgroundLoad();
  requested_ = std::move(name);
}

void SceneManager::reloadScene() {
  dropBackgroundLoad();
  requested_ = activeFile_.empty() ? activeName_ : activeFile_;
}

void SceneManager::loadSceneAsync(std::string name) {
  std::string file = resolve(name);
  requested_.reset();
  if (background_.valid() && file == backgroundFile_) return;  // already on its way
  dropBackgroundLoad();
  backgroundFile_ = std::move(file);
  backgroundName_ = looksLikePath(name) ? sceneNameOf(name) : name;
  background_ = startBackground([file = backgroundFile_] { return readJsonFile(file); });
}

void SceneManager::dropBackgroundLoad() {
  // Its thread cannot be stopped and a future of std::async waits for it when destroyed, so it
  // is kept aside until done rather than blocking the frame now.
  if (background_.valid()) dropped_.push_back(std::move(background_));
}

void SceneManager::forgetFinishedDroppedLoads() {
  // Deferred work (a build without threads) counts as done: dropped, it never runs at all.
  std::erase_if(dropped_, [](std::future<Json>& load) { return backgroundReady(load); });
}

void SceneManager::loadNow(const std::string& name) {
  std::string file = resolve(name);
  std::optional<Json> preloaded = takePreloaded(file);
  Json document = preloaded ? std::move(*preloaded) : readJsonFile(file);
  switchTo(looksLikePath(name) ? sceneNameOf(name) : name, file, document);
}

void SceneManager::preloadScene(std::string name) {
  std::string file;
  try {
    file = resolve(name);
  } catch (const SceneError&) {
    return;  // its load says what is wrong
  }
  if (preload_ && preload_->file == file) return;
  if (preload_ && preload_->parsing.valid()) dropped_.push_back(std::move(preload_->parsing));
  preload_.emplace();
  preload_->file = file;
  preload_->parsing = startBackground([file] { return readJsonFile(file); });
}

void SceneManager::stepPreload() {
  if (!preload_) return;
  if (preload_->parsing.valid()) {
    if (!backgroundReady(preload_->parsing)) return;
    try {
      preload_->document = preload_->parsing.get();
    } catch (const SceneError&) {
      preload_.reset();  // its load reads the file again and reports the fault
      return;
    }
    preload_->assets = assetsNamedIn(*preload_->document);
  }
  RenderSystem* render = engine_.subsystem<RenderSystem>();
  if (!render || !render->drawsFrames()) return;  // nothing would be read ahead for
  // Finding an asset reads its file (a material's, a picture's header): a few a frame.
  constexpr int kAssetsPerFrame = 4;
  for (int i = 0; i < kAssetsPerFrame && preload_->nextAsset < preload_->assets.size(); ++i) {
    const AssetName& named = preload_->assets[preload_->nextAsset++];
    Asset* asset = nullptr;
    try {
      asset = assets_.find(named.kind, named.name);
    } catch (const std::exception&) {
      continue;  // a bad asset file is reported by the load that needs it
    }
    if (auto* texture = dynamic_cast<Texture*>(asset)) render->prefetch(texture);
    if (auto* material = dynamic_cast<Material*>(asset)) render->prefetch(material->mainTexture());
  }
}

std::optional<Json> SceneManager::takePreloaded(const std::string& file) {
  if (!preload_ || preload_->file != file) return std::nullopt;
  std::optional<Json> document;
  if (preload_->parsing.valid()) {
    try {
      document = preload_->parsing.get();
    } catch (const SceneError&) {
    }
  } else {
    document = std::move(preload_->document);
  }
  preload_.reset();
  return document;
}

void SceneManager::applyPendingLoad() {
  if (!dropped_.empty()) forgetFinishedDroppedLoads();
  stepPreload();
  if (requested_) {
    std::string name = std::move(*requested_);
    requested_.reset();
    loadNow(name);
    return;
  }
  if (background_.valid() && (waitForBackground_ || backgroundReady(background_))) {
    Json document = background_.get();  // rethrows a SceneError from the loading thread
    switchTo(backgroundName_, backgroundFile_, document);
  }
}

void SceneManager::switchTo(const std::string& name, const std::string& file,
                            const Json& document) {
  World& world = engine_.world();
  world.removeSceneObjects();
  world.flushRemovals();
  activeName_ = name;
  activeFile_ = file;
  buildScene(document, file, world, templates_, assets_);
}

void loadScene(const std::string& name) { Engine::current().scenes().loadScene(name); }
void loadSceneAsync(const std::string& name) { Engine::current().scenes().loadSceneAsync(name); }
void preloadScene(const std::string& name) { Engine::current().scenes().preloadScene(name); }
void reloadScene() { Engine::current().scenes().reloadScene(); }
const std::string& activeSceneName() { return Engine::current().scenes().activeSceneName(); }

}  // namespace qm
