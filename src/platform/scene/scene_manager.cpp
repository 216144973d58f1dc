#include "platform/scene/scene_manager.h"

#include <cassert>
#include <chrono>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/assets/asset_store.h"
#include "platform/core/background_work.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/material.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/scene/scene_error.h"

namespace qm {

namespace {
bool looksLikePath(const std::string& name) {
  return name.find('/') != std::string::npos || name.ends_with(".json");
}

std::string sceneNameOf(const std::string& file) {
  return std::filesystem::path(file).stem().string();
}

// The running engine's, for the shortcuts below: behaviours load scenes by name and see neither
// the engine nor its scene manager.
SceneManager* runningScenes = nullptr;

SceneManager& running() {
  assert(runningScenes && "no engine is running");
  return *runningScenes;
}
}  // namespace

SceneManager::SceneManager(Runtime& runtime, AssetStore& assets)
    : runtime_(runtime), assets_(assets), templates_(assets) {
  assert(!runningScenes && "one scene manager at a time, the running engine's");
  runningScenes = this;
}

SceneManager::~SceneManager() {
  runningScenes = nullptr;
  if (background_.valid()) background_.wait();
  // A preload's thread reads the template store's data roots: it must end first.
  if (preload_ && preload_->parsing.valid()) preload_->parsing.wait();
  for (auto& load : droppedPreloads_) load.wait();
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

void SceneManager::loadSceneAsync(const std::string& name) {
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
  std::optional<ParsedFiles> preloaded = takePreload(file, true);
  Json document = preloaded ? std::move(preloaded->scene) : readJsonFile(file);
  switchTo(looksLikePath(name) ? sceneNameOf(name) : name, file, document);
}

void SceneManager::preloadScene(const std::string& name, PreloadPictures pictures) {
  std::string file;
  try {
    file = resolve(name);
  } catch (const SceneError&) {
    return;  // its load says what is wrong
  }
  if (preload_ && preload_->file == file) return;
  if (preload_ && preload_->parsing.valid())
    droppedPreloads_.push_back(std::move(preload_->parsing));
  preload_ = Preload{};
  preload_->file = file;
  preload_->pictures = pictures;
  preload_->parsing =
      startBackground([file, this] { return parseAhead(file, std::as_const(templates_)); });
}

SceneManager::ParsedFiles SceneManager::parseAhead(const std::string& file,
                                                   const TemplateStore& templates) {
  ParsedFiles parsed;
  parsed.scene = readJsonFile(file);  // a SceneError ends the preload
  FileReferences references = referencesIn(parsed.scene);
  parsed.assets = std::move(references.assets);
  // Templates are looked up beside the file that names them; each is read once.
  std::vector<std::pair<std::string, std::string>> queue;  // name, the naming file's folder
  std::set<std::string> seen;
  auto enqueue = [&](std::vector<std::string>& names, const std::string& from) {
    for (std::string& name : names)
      if (seen.insert(name).second)
        queue.emplace_back(std::move(name), std::filesystem::path(from).parent_path().string());
  };
  std::set<std::pair<std::string, std::string>> assetsSeen;
  for (const AssetName& asset : parsed.assets) assetsSeen.emplace(asset.kind, asset.name);
  enqueue(references.templates, file);
  for (std::size_t i = 0; i < queue.size(); ++i) {
    std::optional<std::string> found = templates.locate(queue[i].first, queue[i].second);
    if (!found) continue;
    ParsedTemplate parsedTemplate{queue[i].first, *found, Json()};
    try {
      parsedTemplate.document = readJsonFile(*found);
    } catch (const SceneError&) {
      continue;  // its load reports it
    }
    FileReferences inner = referencesIn(parsedTemplate.document);
    for (AssetName& asset : inner.assets)
      if (assetsSeen.emplace(asset.kind, asset.name).second) {
        asset.inTemplate = true;
        parsed.assets.push_back(std::move(asset));
      }
    enqueue(inner.templates, *found);
    parsed.templates.push_back(std::move(parsedTemplate));
  }
  return parsed;
}

void SceneManager::stepPreload() {
  if (!droppedPreloads_.empty())
    std::erase_if(droppedPreloads_, [](auto& load) { return backgroundReady(load); });
  if (!preload_) return;
  // Without drawn frames there are no pictures to read ahead: the load takes the parsed files.
  RenderSystem* render = runtime_.subsystem<RenderSystem>();
  if (!render || !render->drawsFrames()) return;
  // A frame that uploaded or rasterised something (a scene's first) has done enough. Where
  // there are no threads, taking the parse is the parsing itself: it waits for such a frame too.
  const RenderSystem::FrameCounts& drawn = render->lastFrame();
  if (drawn.texturesUploaded > 0 || drawn.textsRasterised > 0) return;
  if (preload_->parsing.valid()) {
    if (!backgroundReady(preload_->parsing)) return;
    try {
      preload_->parsed = preload_->parsing.get();
    } catch (const std::exception&) {
      preload_.reset();  // its load reads the file again and reports the fault
    }
    return;  // the assets from the next frame on
  }
  // Finding an asset reads its file (a material, a sound, a picture's header), on this thread
  // since the store is not shared: about a millisecond's worth a frame.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(1);
  const std::vector<AssetName>& assets = preload_->parsed->assets;
  // A few pictures on their way at a time, so that decoded pixels do not pile up ahead of the
  // uploads (a few a frame).
  constexpr int kPicturesInFlight = 4;
  while (preload_->nextAsset < assets.size() && Clock::now() < until &&
         render->picturesInFlight() < kPicturesInFlight) {
    const AssetName& named = assets[preload_->nextAsset++];
    Asset* asset = nullptr;
    assets_.clearMissedArrival();
    try {
      asset = assets_.find(named.kind, named.name);
    } catch (const std::exception&) {
      asset = nullptr;  // a bad asset file is reported by the load that needs it
    }
    if (assets_.missedArrival()) {
      --preload_->nextAsset;  // its file is on its way: looked for again in a later frame
      return;
    }
    if (!asset) continue;
    // What templates name may never be spawned: found, but its pictures are read when shown.
    if (named.inTemplate) continue;
    if (auto* material = dynamic_cast<Material*>(asset))
      render->prefetch(material->mainTexture(), ReadAheadFor::NextScene);
    else if (auto* texture = dynamic_cast<Texture*>(asset))
      if (preload_->pictures == PreloadPictures::All)
        render->prefetch(texture, ReadAheadFor::NextScene);
  }
}

std::optional<SceneManager::ParsedFiles> SceneManager::takePreload(const std::string& file,
                                                                   bool wait) {
  if (!preload_ || preload_->file != file) return std::nullopt;
  std::optional<ParsedFiles> parsed;
  if (!preload_->parsing.valid()) {
    parsed = std::move(preload_->parsed);
  } else if (wait || backgroundReady(preload_->parsing)) {
    try {
      parsed = preload_->parsing.get();
    } catch (const std::exception&) {
    }
  } else {
    droppedPreloads_.push_back(std::move(preload_->parsing));
  }
  preload_.reset();
  if (parsed)
    for (ParsedTemplate& t : parsed->templates)
      templates_.offerParsed(std::move(t.name), std::move(t.file), std::move(t.document));
  return parsed;
}

void SceneManager::applyPendingLoad() {
  if (!dropped_.empty()) forgetFinishedDroppedLoads();
  stepPreload();
  // A scene switched in while some of the game's files are still on their way could name one
  // of them: a load waits (its loading screen, or the scene before, stays) until they are in.
  if (requested_ && assets_.arrivals().holdingEveryLoad()) return;
  if (requested_) {
    std::string name = std::move(*requested_);
    requested_.reset();
    loadNow(name);
    return;
  }
  if (background_.valid() && assets_.arrivals().holdingBackgroundLoads()) return;
  if (background_.valid() && (waitForBackground_ || backgroundReady(background_))) {
    Json document = background_.get();    // rethrows a SceneError from the loading thread
    takePreload(backgroundFile_, false);  // its templates, if parsed by now
    switchTo(backgroundName_, backgroundFile_, document);
  }
}

void SceneManager::switchTo(const std::string& name, const std::string& file,
                            const Json& document) {
  World& world = runtime_.world();
  world.removeSceneObjects();
  world.flushRemovals();
  activeName_ = name;
  activeFile_ = file;
  if (RenderSystem* render = runtime_.subsystem<RenderSystem>()) render->setActiveScene(name);
  buildScene(document, file, world, templates_, assets_);
}

void loadScene(const std::string& name) { running().loadScene(name); }
void loadSceneAsync(const std::string& name) { running().loadSceneAsync(name); }
void preloadScene(const std::string& name, SceneManager::PreloadPictures pictures) {
  running().preloadScene(name, pictures);
}
void reloadScene() { running().reloadScene(); }
const std::string& activeSceneName() { return running().activeSceneName(); }

}  // namespace qm
