#pragma once
// How a quad is drawn: textures per texture property ("_MainTex" is the main one) each with an
// offset and a scale in texture units, a colour with alpha (multiplied with the texture), float
// properties and a blend mode. Shared materials are assets owned by the AssetStore; a renderer's
// own copy (Renderer::material()) is owned by that renderer.
//
// materials/NAME.json:
//   {"texture": "ground", "color": [1, 1, 1, 1], "offset": [0, 0], "scale": [1, 1],
//    "blend": "alpha" | "additive", "content": [0, 0, 1, 0.7],
//    "textures": {"_DetailTex": {"texture": "dots", "offset": [0, 0], "scale": [2, 2]}},
//    "floats": {"_Speed": 0.5}}
// Every key is optional; "texture", "offset" and "scale" are shorthands for "_MainTex".
// "content" is where the main texture has anything to show (x0, y0, x1, y1 in texture units from
// the lower left, whole texture by default): outside it every texel of every texture put on the
// material is fully transparent, so a quad is drawn over that part only.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace qm {

class AssetStore;

enum class BlendMode { Alpha, Additive };

class Material final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "material";
  static constexpr std::string_view kMainTexture = "_MainTex";

  explicit Material(std::string name);
  std::string_view assetKind() const override { return kAssetKind; }

  // A copy with the same values and its own identity, named "NAME (Instance)".
  std::unique_ptr<Material> clone() const;

  Texture* mainTexture() const { return texture(kMainTexture); }
  void setMainTexture(Texture* texture) { setTexture(kMainTexture, texture); }
  glm::vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
  void setMainTextureOffset(glm::vec2 offset) { setTextureOffset(kMainTexture, offset); }
  glm::vec2 mainTextureScale() const { return textureScale(kMainTexture); }
  void setMainTextureScale(glm::vec2 scale) { setTextureScale(kMainTexture, scale); }

  // Per texture property; an unknown property reads as no texture, offset 0, scale 1.
  Texture* texture(std::string_view property) const;
  void setTexture(std::string_view property, Texture* texture);
  glm::vec2 textureOffset(std::string_view property) const;
  void setTextureOffset(std::string_view property, glm::vec2 offset);
  glm::vec2 textureScale(std::string_view property) const;
  void setTextureScale(std::string_view property, glm::vec2 scale);

  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 color) { color_ = color; }

  bool hasFloat(std::string_view property) const;
  float getFloat(std::string_view property) const;  // 0 when unset
  void setFloat(std::string_view property, float value);

  BlendMode blendMode() const { return blend_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }

  // x0, y0, x1, y1 in texture units; see "content" above.
  glm::vec4 contentRect() const { return content_; }
  void setContentRect(glm::vec4 rect) { content_ = rect; }

 private:
  struct Slot {
    std::string property;
    Ref<Texture> texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
  };
  const Slot* slot(std::string_view property) const;
  Slot& slotFor(std::string_view property);

  std::vector<Slot> slots_;  // a handful at most: a linear search beats a map
  std::vector<std::pair<std::string, float>> floats_;
  glm::vec4 color_{1.0f};
  BlendMode blend_ = BlendMode::Alpha;
  glm::vec4 content_{0.0f, 0.0f, 1.0f, 1.0f};
};

// The AssetStore loader for "material": materials/NAME.json under the data roots, nullptr when
// there is no such file; a bad file throws FieldError naming the file and the JSON pointer.
std::unique_ptr<Asset> loadMaterial(std::string_view name, AssetStore& store);

}  // namespace qm
