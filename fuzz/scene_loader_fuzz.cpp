// Fuzzes scene files: each input is the text of a scene file, loaded into a fresh engine the way
// the game loads a scene (read and parse the file, build every object, bind the fields), then run
// for two frames, copied and dumped. Bad data must end in SceneError; anything else that escapes,
// and any crash, leak or sanitizer report, is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_dump.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"

namespace qm::fuzz {
namespace {

enum class Mood { Calm, Angry, Asleep };

class FuzzGem final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "fuzz_gem";
  using Asset::Asset;
  std::string_view assetKind() const override { return kAssetKind; }
};

// A field of every codec the loader knows, so that each reader meets fuzzed values.
class FuzzProbe : public Behaviour {
  QM_CLASS(FuzzProbe)
 public:
  bool flag = false;
  int count = 0;
  float speed = 1.0f;
  std::string note;
  glm::vec2 size{1.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  Mood mood = Mood::Calm;
  Ref<GameObject> target;
  Ref<FuzzProbe> peer;
  Ref<FuzzGem> gem;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> targets;
  std::vector<Ref<FuzzGem>> gems;

  // Touch what was read, so that bad references show up under the sanitizers.
  void update() override {
    if (target) sink_ += target->name().size();
    if (peer) sink_ += peer->note.size();
    if (gem) sink_ += gem->name().size();
    for (const auto& t : targets)
      if (t) sink_ += t->name().size();
  }

  static void describe(ClassBuilder<FuzzProbe>& c) {
    c.field("flag", &FuzzProbe::flag);
    c.field("count", &FuzzProbe::count);
    c.field("speed", &FuzzProbe::speed);
    c.field("note", &FuzzProbe::note);
    c.field("size", &FuzzProbe::size);
    c.field("offset", &FuzzProbe::offset);
    c.field("tint", &FuzzProbe::tint);
    c.field("mood", &FuzzProbe::mood);
    c.field("target", &FuzzProbe::target);
    c.field("peer", &FuzzProbe::peer);
    c.field("gem", &FuzzProbe::gem);
    c.field("numbers", &FuzzProbe::numbers);
    c.field("targets", &FuzzProbe::targets);
    c.field("gems", &FuzzProbe::gems);
  }

 private:
  std::size_t sink_ = 0;
};

// A behaviour whose file entry must name its target.
class FuzzAnchor : public Behaviour {
  QM_CLASS(FuzzAnchor)
 public:
  Ref<GameObject> target;
  static void describe(ClassBuilder<FuzzAnchor>& c) {
    c.field("target", &FuzzAnchor::target).setRequired(true);
  }
};

// A scratch data root: the input goes to scenes/fuzz.json, beside a few templates it may use.
struct Workspace {
  std::filesystem::path root;
  std::string sceneFile;

  Workspace() {
    char pattern[] = "/tmp/qm_fuzz_scene_XXXXXX";
    if (!mkdtemp(pattern)) {
      std::perror("mkdtemp");
      std::abort();
    }
    root = pattern;
    std::filesystem::create_directories(root / "scenes" / "templates");
    std::filesystem::create_directories(root / "materials");
    sceneFile = (root / "scenes" / "fuzz.json").string();
    write("scenes/templates/Coin.json",
          R"({"name": "Coin", "components": [{"type": "FuzzProbe", "target": "Coin/Shine",
              "gem": "Ruby"}], "children": [{"name": "Shine"}]})");
    write("scenes/templates/Loop.json",
          R"({"name": "Loop", "components": [{"type": "FuzzProbe",
              "target": {"template": "Loop"}, "peer": {"template": "Coin"}}]})");
    write("scenes/templates/Broken.json", R"({"name": "Broken", "components": [)");
    write("scenes/templates/Odd.json", R"({"name": "Odd", "components": [{"type": "Nope"}]})");
    write("materials/plain.json", R"({"color": [1, 0.5, 0.25, 1], "blend": "additive"})");
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  void write(const std::string& relative, const std::string& text) const {
    std::ofstream(root / relative, std::ios::binary) << text;
  }
};

Workspace* workspace = nullptr;

void removeWorkspace() {
  delete workspace;
  workspace = nullptr;
}

}  // namespace
}  // namespace qm::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace qm;
  using namespace qm::fuzz;
  setLogToStderr(false);  // bad data logs; at thousands of inputs a second that is only noise
  TypeRegistry::instance().add<FuzzProbe>();
  TypeRegistry::instance().add<FuzzAnchor>();
  workspace = new Workspace();
  std::atexit(removeWorkspace);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm;
  using namespace qm::fuzz;
  {
    std::ofstream out(workspace->sceneFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  EngineConfig config;
  config.seed = 1;
  config.screenSize = {640, 360};
  config.dataRoots = {workspace->root.string()};
  Engine engine(std::move(config));
  engine.assets().add(std::make_unique<FuzzGem>("Ruby"));
  engine.assets().add(std::make_unique<FuzzGem>("Opal"));
  try {
    engine.scenes().loadNow(workspace->sceneFile);
  } catch (const SceneError&) {
    // Bad data, reported as bad data: nothing of it goes live, and the engine still runs.
    engine.frame(1.0 / 60.0);
    if (engine.world().objectCount() != 0) std::abort();
    return 0;
  }
  engine.frame(1.0 / 60.0);
  // Copies remap references inside the copied tree: copy every loaded root once.
  std::vector<GameObject*> roots;
  for (const auto& object : engine.world().objects())
    if (!object->transform().parent()) roots.push_back(object.get());
  for (GameObject* root : roots) engine.world().instantiate(*root);
  engine.frame(1.0 / 60.0);
  (void)dumpEngine(engine).dump();
  return 0;
}
