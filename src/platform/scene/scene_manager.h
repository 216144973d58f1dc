#pragma once
// Which scene is loaded and the switch to the next one. Loads requested during a frame happen at
// its end; a background load parses the file on another thread (without threads: at the next
// frame end) and switches in at the first frame end after it is ready. Of several requests the
// latest wins, background or not; while files the scenes need are still on their way (the
// asset store's arrivals), a load waits for those that hold it up. Objects marked to survive
// loads stay; everything else is removed (with onDisable) before the new scene's objects go live.
// Bad scene data throws SceneError.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field.h"
#include "platform/scene/scene_assets.h"
#include "platform/scene/scene_loader.h"

namespace qm {

class Runtime;

class SceneManager {
 public:
  SceneManager(Runtime& runtime, AssetStore& assets);
  ~SceneManager();

  // A scene by name (scenes/NAME.json under the data roots) or by a path to a .json file.
  void loadScene(std::string name);
  void loadSceneAsync(const std::string& name);
  void reloadScene();
  // Which pictures a preload reads ahead: every one the scene's fields name, or only those its
  // materials start with (lists of pictures, such as looks to come or animation frames, are then
  // read as they are first shown, and are not all held at once).
  enum class PreloadPictures { All, OfMaterials };
  // A scene the app is about to load: its file and the template files it refers to are parsed
  // on another thread, then the assets they name are found and the pictures of what its cameras
  // show at its start decoded and uploaded ahead (not those of templates, which may never be
  // spawned), about a millisecond's worth a frame while frames are drawn, so that the switch
  // and the scene's first frames do not wait for them. Its load then takes the parsed files.
  // Changes nothing the game sees; a bad file is left to its load to report.
  void preloadScene(const std::string& name, PreloadPictures pictures = PreloadPictures::All);
  // Loads at once (app start, tests). The world should hold only survivors.
  void loadNow(const std::string& name);
  // Frame end: carry out a requested switch, if one is due.
  void applyPendingLoad();

  // Headless runs keep a fixed frame time and must replay the same way every time, so there a
  // background load is waited for at the first frame end after it was asked for instead of
  // switching in whenever its thread happens to finish.
  void setWaitForBackgroundLoads(bool wait) { waitForBackground_ = wait; }

  bool loadPending() const { return requested_.has_value() || background_.valid(); }
  const std::string& activeSceneName() const { return activeName_; }
  const std::string& activeSceneFile() const { return activeFile_; }
  TemplateStore& templates() { return templates_; }

  // The file a scene name stands for; SceneError when there is none.
  std::string resolve(const std::string& name) const;

 private:
  void switchTo(const std::string& name, const std::string& file, const Json& document);
  struct ParsedTemplate {
    std::string name, file;
    Json document;
  };
  struct ParsedFiles {
    Json scene;
    std::vector<ParsedTemplate> templates;
    std::vector<AssetName> assets;  // named by the scene and its templates
  };
  static ParsedFiles parseAhead(const std::string& file, const TemplateStore& templates);
  void stepPreload();
  // The preload of `file`, if there is one: waited for, or (`wait` false) dropped when its thread
  // has not finished. Its templates are offered to the template store.
  std::optional<ParsedFiles> takePreload(const std::string& file, bool wait);
  void dropBackgroundLoad();
  void forgetFinishedDroppedLoads();

  Runtime& runtime_;
  AssetStore& assets_;
  TemplateStore templates_;
  std::string activeName_;
  std::string activeFile_;
  std::optional<std::string> requested_;
  std::string backgroundName_;
  std::string backgroundFile_;
  std::future<Json> background_;
  std::vector<std::future<Json>> dropped_;  // overtaken by a later request, still running
  struct Preload {
    std::string file;
    PreloadPictures pictures = PreloadPictures::All;
    std::future<ParsedFiles> parsing;
    std::optional<ParsedFiles> parsed;  // once its thread is done
    std::size_t nextAsset = 0;          // the first asset not yet read ahead
  };
  std::optional<Preload> preload_;
  std::vector<std::future<ParsedFiles>> droppedPreloads_;
  bool waitForBackground_ = false;
};

// Shortcuts for behaviours, on the running engine.
void loadScene(const std::string& name);
void loadSceneAsync(const std::string& name);
void preloadScene(const std::string& name,
                  SceneManager::PreloadPictures pictures = SceneManager::PreloadPictures::All);
void reloadScene();
const std::string& activeSceneName();

}  // namespace qm
