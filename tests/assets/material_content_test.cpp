// The render system trusts a material that says where its texture has content and draws nothing
// outside it, so every texture that goes on such a material must be fully transparent there, up
// to the texel that bilinear filtering reaches across the edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/image_file.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The textures a material is shown with: its own, and for a world material (made on theme 1)
// the same slot of every other theme, which the run puts on it as the worlds change.
std::vector<std::string> texturesShownOn(const std::string& texture) {
  std::vector<std::string> names = {texture};
  const std::string first = "world1_";
  if (texture.rfind(first, 0) != 0) return names;
  const std::string slot = texture.substr(first.size());
  for (int k = 2; fs::exists(fs::path(QM_GENERATED_DIR) / "textures" /
                             ("world" + std::to_string(k) + "_" + slot + ".png"));
       ++k)
    names.push_back("world" + std::to_string(k) + "_" + slot);
  return names;
}

// The first texel (x, y from the lower left) that a quad trimmed to `content` could still need
// and that is not fully transparent, or nothing.
std::optional<glm::ivec2> visibleOutside(const Image& image, glm::vec4 content) {
  const glm::vec2 size(image.size);
  // Texel centres within a texel of an inner edge are reached from outside by filtering; the
  // texture's own edges are the quad's edges, trimmed or not.
  glm::vec2 lo = glm::vec2(content.x, content.y) * size,
            hi = glm::vec2(content.z, content.w) * size;
  for (int axis = 0; axis < 2; ++axis) {
    if (content[axis] > 0.0f) lo[axis] += 1.0f;
    if (content[axis + 2] < 1.0f) hi[axis] -= 1.0f;
  }
  for (int y = 0; y < image.size.y; ++y)
    for (int x = 0; x < image.size.x; ++x) {
      glm::vec2 centre(x + 0.5f, y + 0.5f);
      bool inside = glm::all(glm::greaterThan(centre, lo)) && glm::all(glm::lessThan(centre, hi));
      if (!inside && image.pixel(x, y)[3] != 0) return glm::ivec2(x, y);
    }
  return std::nullopt;
}

TEST(Assets, TexturesAreTransparentOutsideTheContentTheirMaterialsDeclare) {
  AssetStore store({QM_GENERATED_DIR});
  store.registerKind(std::string(Texture::kAssetKind), loadTexture);
  store.registerKind(std::string(Material::kAssetKind), loadMaterial);
  int checked = 0;
  for (const auto& file : fs::directory_iterator(fs::path(QM_GENERATED_DIR) / "materials")) {
    const std::string name = file.path().stem().string();
    Material* material = store.find<Material>(name);
    ASSERT_NE(material, nullptr) << name;
    const glm::vec4 content = material->contentRect();
    if (content == glm::vec4(0, 0, 1, 1) || !material->mainTexture()) continue;
    for (const std::string& texture : texturesShownOn(material->mainTexture()->name())) {
      SCOPED_TRACE("materials/" + name + ".json with textures/" + texture + ".png");
      Image image;
      std::string error;
      ASSERT_TRUE(readImageFile(store.find<Texture>(texture)->path(), image, error)) << error;
      std::optional<glm::ivec2> texel = visibleOutside(image, content);
      EXPECT_FALSE(texel) << "texel (" << texel->x << ", " << texel->y
                          << ") from the lower left is visible outside the content";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << "no material declares its content: the test checks nothing";
}

}  // namespace
}  // namespace qm
