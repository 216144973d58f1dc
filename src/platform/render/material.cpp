/*
 * Keeps a material's values and fills a new one from its JSON file. Getters search two small
 * vectors and fall back to defaults; setters add an entry the first time a property is named.
 * loadMaterial() hands the parsed document to readMaterial(), which checks values before passing
 * them to the public setters. The read helpers throw MaterialFault with the place inside the file,
 * and loadMaterial() turns that into a FieldError that also carries the path.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_name.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/json_asset_file.h"
#include "platform/core/field.h"

namespace qm {

Material::Material(std::string name) : Asset(std::move(name)) {}

// Copies field by field, so a field added to the class must be added here too, or the copy keeps
// its default. Cloning a clone stacks the suffix: "ground (Instance) (Instance)".
std::unique_ptr<Material> Material::clone() const {
  auto copy = std::make_unique<Material>(name() + " (Instance)");
  copy->slots_ = slots_;
  copy->floats_ = floats_;
  copy->color_ = color_;
  copy->blend_ = blend_;
  copy->content_ = content_;
  return copy;
}

// Null means the property was never set; the getters turn that into their defaults without adding
// a slot.
const Material::Slot* Material::slot(std::string_view property) const {
  for (const Slot& s : slots_)
    if (s.property == property) return &s;
  return nullptr;
}

// Finds the property's slot or appends one with the default offset and scale. The reference points
// into slots_, so it holds only until another slot is added; the setters use it at once.
Material::Slot& Material::slotFor(std::string_view property) {
  for (Slot& s : slots_)
    if (s.property == property) return s;
  Slot added;
  added.property = std::string(property);
  slots_.push_back(std::move(added));
  return slots_.back();
}

Texture* Material::texture(std::string_view property) const {
  const Slot* s = slot(property);
  return s ? s->texture.get() : nullptr;
}
void Material::setTexture(std::string_view property, Texture* texture) {
  slotFor(property).texture = texture;
}
glm::vec2 Material::textureOffset(std::string_view property) const {
  const Slot* s = slot(property);
  return s ? s->offset : glm::vec2(0.0f);
}
void Material::setTextureOffset(std::string_view property, glm::vec2 offset) {
  slotFor(property).offset = offset;
}
glm::vec2 Material::textureScale(std::string_view property) const {
  const Slot* s = slot(property);
  return s ? s->scale : glm::vec2(1.0f);
}
void Material::setTextureScale(std::string_view property, glm::vec2 scale) {
  slotFor(property).scale = scale;
}

// Tells a stored 0 from a missing entry, which getFloat() cannot: it returns 0 for both.
bool Material::hasFloat(std::string_view property) const {
  for (const auto& [key, value] : floats_)
    if (key == property) return true;
  return false;
}
float Material::getFloat(std::string_view property) const {
  for (const auto& [key, value] : floats_)
    if (key == property) return value;
  return 0.0f;
}
void Material::setFloat(std::string_view property, float value) {
  for (auto& [key, stored] : floats_)
    if (key == property) {
      stored = value;
      return;
    }
  floats_.emplace_back(std::string(property), value);
}

namespace {

using Json = nlohmann::json;

// Bad data inside the file: the message carries the JSON pointer of the fault.
struct MaterialFault {
  std::string pointer;
  std::string message;
};

template <int N>
glm::vec<N, float, glm::defaultp> readVector(const Json& j, const std::string& pointer) {
  glm::vec<N, float, glm::defaultp> out{};
  // Checked before any element is read: indexing a const array past its end is undefined in
  // nlohmann::json.
  if (!j.is_array() || j.size() != N)
    throw MaterialFault{pointer, "expected an array of " + std::to_string(N) + " numbers"};
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number())
      throw MaterialFault{pointer, "expected an array of " + std::to_string(N) + " numbers"};
    out[i] = j[i].get<float>();
  }
  return out;
}

Texture* readTexture(const Json& j, const std::string& pointer, AssetStore& store) {
  // An explicit null means no texture and is no fault, unlike a name the store cannot find.
  if (j.is_null()) return nullptr;
  if (!j.is_string()) throw MaterialFault{pointer, "expected the name of a texture"};
  auto name = j.get<std::string>();
  // Said here, so that the message names the material file and the place in it.
  if (std::string problem = assetNameProblem(name); !problem.empty())
    throw MaterialFault{pointer, problem};
  Texture* texture = store.find<Texture>(name);
  if (!texture) throw MaterialFault{pointer, "no texture named \"" + name + "\""};
  return texture;
}

// Sets only the keys present, so an absent one leaves what the slot already holds. `pointer` is
// the place of `j` in the file: "" gives "/scale", "/textures/_DetailTex" gives
// "/textures/_DetailTex/scale".
void readSlot(Material& material, std::string_view property, const Json& j,
              const std::string& pointer, AssetStore& store) {
  if (j.contains("texture"))
    material.setTexture(property, readTexture(j["texture"], pointer + "/texture", store));
  if (j.contains("offset"))
    material.setTextureOffset(property, readVector<2>(j["offset"], pointer + "/offset"));
  if (j.contains("scale"))
    material.setTextureScale(property, readVector<2>(j["scale"], pointer + "/scale"));
}

void readMaterial(Material& material, const Json& doc, AssetStore& store) {
  static constexpr std::string_view kKeys[] = {"texture", "offset",   "scale",  "color",
                                               "blend",   "textures", "floats", "content"};
  if (!doc.is_object()) throw MaterialFault{"", "expected an object"};
  // Done before the first setter runs, so a misspelt key is reported instead of being silently
  // ignored.
  for (const auto& [key, value] : doc.items())
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
      throw MaterialFault{"/" + key, "unknown key"};
  readSlot(material, Material::kMainTexture, doc, "", store);
  if (doc.contains("color")) material.setColor(readVector<4>(doc["color"], "/color"));
  if (doc.contains("blend")) {
    const Json& blend = doc["blend"];
    // A value that is not a string equals neither name and ends in the fault below.
    if (blend == "alpha")
      material.setBlendMode(BlendMode::Alpha);
    else if (blend == "additive")
      material.setBlendMode(BlendMode::Additive);
    else
      throw MaterialFault{"/blend", "expected \"alpha\" or \"additive\""};
  }
  if (doc.contains("content")) {
    glm::vec4 rect = readVector<4>(doc["content"], "/content");
    // The strict comparisons refuse an empty rectangle: [0, 0, 1, 0.7] passes, [0, 0, 1, 0] fails
    // because y0 equals y1.
    if (!(rect.x >= 0 && rect.x < rect.z && rect.z <= 1 && rect.y >= 0 && rect.y < rect.w &&
          rect.w <= 1))
      throw MaterialFault{"/content",
                          "expected x0, y0, x1, y1 with 0 <= x0 < x1 <= 1 and "
                          "0 <= y0 < y1 <= 1"};
    material.setContentRect(rect);
  }
  // Read after the top-level shorthands, so a "_MainTex" entry here wins: "scale" [2, 2] above and
  // [3, 3] here leaves 3, 3.
  if (doc.contains("textures")) {
    const Json& textures = doc["textures"];
    if (!textures.is_object()) throw MaterialFault{"/textures", "expected an object"};
    for (const auto& [property, slot] : textures.items()) {
      std::string pointer = "/textures/" + property;
      if (!slot.is_object()) throw MaterialFault{pointer, "expected an object"};
      readSlot(material, property, slot, pointer, store);
    }
  }
  if (doc.contains("floats")) {
    const Json& floats = doc["floats"];
    if (!floats.is_object()) throw MaterialFault{"/floats", "expected an object"};
    for (const auto& [property, value] : floats.items()) {
      if (!value.is_number()) throw MaterialFault{"/floats/" + property, "expected a number"};
      material.setFloat(property, value.get<float>());
    }
  }
}

}  // namespace

std::unique_ptr<Asset> loadMaterial(std::string_view name, AssetStore& store) {
  auto file = readJsonAsset(store, "materials", name, "the material");
  if (!file) return nullptr;
  auto material = std::make_unique<Material>(std::string(name));
  try {
    readMaterial(*material, file->document, store);
  } catch (const MaterialFault& fault) {
    // Gives "PATH: /blend: expected ..."; a fault of the whole document has an empty pointer and
    // drops the middle part. The half-filled material is freed as the exception leaves.
    throw FieldError(file->path + ": " + (fault.pointer.empty() ? "" : fault.pointer + ": ") +
                     fault.message);
  }
  return material;
}

}  // namespace qm
