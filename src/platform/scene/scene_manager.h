#pragma once
// Which scene is loaded and the switch to the next one. Loads requested during a frame happen at
// its end; a background load parses the file on another thread (without threads: at the next
// frame end) and switches in at the first frame end after it is ready. Of several requests the
// latest wins, background or not. Objects marked to survive loads stay; everything else is
// removed (with onDisable) before the new scene's objects go live. Bad scene data throws
// SceneError.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/field.h"
#include "platform/scene/scene_assets.h"
#include "platform/scene/scene_loader.h"

namespace qm {

class Engine;

class SceneManager {
 public:
  SceneManager(Engine& engine, AssetStore& assets);
  ~SceneManager();

  // A scene by name (scenes/NAME.json under the data roots) or by a path to a .json file.
  void loadScene(std::string name);
  void loadSceneAsync(std::string name);
  void reloadScene();
  // A scene the app is about to load: its file is parsed on another thread, then the pictures
  // it names are read ahead, a few of its assets a frame while frames are drawn, so that its
  // first frame does not wait for them. The next load of that file takes the parsed document.
  // Changes nothing the game sees; a bad file is left to its load to report.
  void preloadScene(std::string name);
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
  void stepPreload();
  // The preloaded document of `file`, parsed by now (waiting for its thread if need be); nothing
  // when another file or none was preloaded, or it did not parse.
  std::optional<Json> takePreloaded(const std::string& file);
  void dropBackgroundLoad();
  void forgetFinishedDroppedLoads();

  Engine& engine_;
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
    std::future<Json> parsing;
    std::optional<Json> document;   // once parsed
    std::vector<AssetName> assets;  // named in it, in order
    std::size_t nextAsset = 0;      // the first not yet read ahead
  };
  std::optional<Preload> preload_;
  bool waitForBackground_ = false;
};

// Shortcuts for behaviours, on the running engine.
void loadScene(const std::string& name);
void loadSceneAsync(const std::string& name);
void preloadScene(const std::string& name);
void reloadScene();
const std::string& activeSceneName();

}  // namespace qm
