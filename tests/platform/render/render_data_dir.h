#pragma once
// A throwaway data root for render tests: write textures and materials into it, then start an
// engine that reads from it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/render/image_file.h"
#include "support/temp_folder.h"

namespace qm::test {

class RenderDataDir {
 public:
  RenderDataDir() {
    std::filesystem::create_directories(root_ / "textures");
    std::filesystem::create_directories(root_ / "materials");
    std::filesystem::create_directories(root_ / "scenes");
  }

  std::string root() const { return root_.string(); }
  // An engine whose only data root is this folder.
  std::unique_ptr<Engine> startEngine() const {
    EngineConfig config;
    config.dataRoots = {root()};
    return std::make_unique<Engine>(std::move(config));
  }
  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

  // A solid PNG of the given size.
  void writeTexture(const std::string& name, glm::ivec2 size) const {
    Image image;
    image.size = size;
    image.rgba.assign(std::size_t(size.x) * size.y * 4, 200);
    std::string error;
    writePngFile(path("textures/" + name + ".png"), image, error);
  }
  void writeFile(const std::string& relative, const std::string& text) const {
    std::ofstream(path(relative)) << text;
  }

 private:
  TempFolder root_{"render"};
};

}  // namespace qm::test
