#pragma once
// Fields that a component class declares once (name, type, default from the class's own member
// initialiser). The same declaration reads the field from scene JSON, writes it to a dump, and
// copies it when a template is instantiated (remapping references that point inside the copy).
#include <cmath>
#include <concepts>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace qm {

using Json = nlohmann::json;
// Bad data in a field; the scene loader adds the file name and the JSON pointer.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field read needs from the loader: objects by path inside the file being read,
// templates and assets by name. Each returns nullptr when nothing has that name.
class ReferenceResolver {
 public:
  virtual ~ReferenceResolver() = default;
  virtual GameObject* objectAt(std::string_view path) = 0;
  virtual GameObject* templateNamed(std::string_view name) = 0;
  virtual Asset* asset(std::string_view kind, std::string_view name) = 0;
};

// Maps an original object or component to its copy while a tree is duplicated; anything
// outside the copied tree maps to itself.
class CopyRemap {
 public:
  virtual ~CopyRemap() = default;
  virtual Object* remap(Object* original) const = 0;
};

// How references are written in a dump: a path of names for scene objects, a template's name.
class ReferenceWriter {
 public:
  virtual ~ReferenceWriter() = default;
  virtual Json objectReference(const GameObject& object) const = 0;
};

GameObject* referenceTarget(const Json& value, ReferenceResolver& refs);
Json writeObjectReference(const GameObject* object, const ReferenceWriter& writer);

template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static constexpr const char* kType = "a boolean";
  static void read(bool& out, const Json& j, ReferenceResolver&) {
    if (!j.is_boolean()) throw FieldError("expected a boolean");
    out = j.get<bool>();
  }
  static Json write(const bool& v, const ReferenceWriter&) { return v; }
};

template <>
struct FieldCodec<int> {
  static void read(int& out, const Json& j, ReferenceResolver&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) throw FieldError("integer out of range");
    out = static_cast<int>(v);
  }
  static Json write(const int& v, const ReferenceWriter&) { return v; }
};

// A JSON number beyond the range of a 32-bit real would turn into infinity and poison every
// sum it enters; it is refused like any other bad value.
inline float readReal(const Json& j, const char* expected) {
  if (!j.is_number()) throw FieldError(expected);
  const double value = j.get<double>();
  if (!(std::abs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
    throw FieldError("number out of range for a 32-bit real");
  return static_cast<float>(value);
}

template <>
struct FieldCodec<float> {
  static void read(float& out, const Json& j, ReferenceResolver&) {
    out = readReal(j, "expected a number");
  }
  static Json write(const float& v, const ReferenceWriter&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void read(std::string& out, const Json& j, ReferenceResolver&) {
    if (!j.is_string()) throw FieldError("expected a string");
    out = j.get<std::string>();
  }
  static Json write(const std::string& v, const ReferenceWriter&) { return v; }
};

// Vectors and colours are JSON arrays of numbers: [x, y], [x, y, z], [r, g, b, a].
template <int N>
struct VectorCodec {
  using Vec = glm::vec<N, float, glm::defaultp>;
  static void read(Vec& out, const Json& j, ReferenceResolver&) {
    if (!j.is_array() || j.size() != N)
      throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    const std::string expected = "expected an array of " + std::to_string(N) + " numbers";
    for (int i = 0; i < N; ++i) out[i] = readReal(j[i], expected.c_str());
  }
  static Json write(const Vec& v, const ReferenceWriter&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldCodec<glm::vec2> : VectorCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VectorCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VectorCodec<4> {};

// Enumerations are stored as their integer values.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
  static void read(E& out, const Json& j, ReferenceResolver& refs) {
    int v = 0;
    FieldCodec<int>::read(v, j, refs);
    out = static_cast<E>(v);
  }
  static Json write(const E& v, const ReferenceWriter&) { return static_cast<int>(v); }
};

// A reference to a game object: "Path/To/Object" inside the same file, or {"template": "Name"};
// null leaves it empty.
template <>
struct FieldCodec<Ref<GameObject>> {
  static void read(Ref<GameObject>& out, const Json& j, ReferenceResolver& refs) {
    out = referenceTarget(j, refs);
  }
  static Json write(const Ref<GameObject>& v, const ReferenceWriter& w) {
    return writeObjectReference(v.get(), w);
  }
  static void copy(Ref<GameObject>& dst, const Ref<GameObject>& src, const CopyRemap& remap) {
    dst = static_cast<GameObject*>(remap.remap(src.get()));
  }
};

// A reference to a component: the object is named as above; the first component of the
// field's type on it is taken.
template <class C>
requires std::derived_from<C, Component>
struct FieldCodec<Ref<C>> {
  static void read(Ref<C>& out, const Json& j, ReferenceResolver& refs) {
    GameObject* object = referenceTarget(j, refs);
    if (!object) {
      out = nullptr;
      return;
    }
    C* component = object->getComponent<C>();
    if (!component)
      throw FieldError("\"" + object->name() + "\" has no " + std::string(componentTypeName()));
    out = component;
  }
  static Json write(const Ref<C>& v, const ReferenceWriter& w) {
    return writeObjectReference(v ? &v->gameObject() : nullptr, w);
  }
  static void copy(Ref<C>& dst, const Ref<C>& src, const CopyRemap& remap) {
    dst = static_cast<C*>(remap.remap(src.get()));
  }
  static std::string_view componentTypeName();  // defined in class_info.h
};

// A reference to a shared asset, by name.
template <class A>
requires std::derived_from<A, Asset>
struct FieldCodec<Ref<A>> {
  static void read(Ref<A>& out, const Json& j, ReferenceResolver& refs) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) throw FieldError("expected the name of a " + std::string(A::kAssetKind));
    auto name = j.get<std::string>();
    Asset* asset = refs.asset(A::kAssetKind, name);
    if (!asset) throw FieldError("no " + std::string(A::kAssetKind) + " named \"" + name + "\"");
    out = static_cast<A*>(asset);
  }
  static Json write(const Ref<A>& v, const ReferenceWriter&) {
    return v ? Json(v->name()) : Json(nullptr);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const Json& j, ReferenceResolver& refs) {
    if (!j.is_array()) throw FieldError("expected an array");
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::read(values[i], j[i], refs);
      } catch (const FieldError& e) {
        throw FieldError("/" + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(values);
  }
  static Json write(const std::vector<T>& v, const ReferenceWriter& w) {
    Json a = Json::array();
    for (const T& item : v) a.push_back(FieldCodec<T>::write(item, w));
    return a;
  }
  static void copy(std::vector<T>& dst, const std::vector<T>& src, const CopyRemap& remap) {
    dst.resize(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) copyField(dst[i], src[i], remap);
  }
};

template <class T>
void copyField(T& dst, const T& src, const CopyRemap& remap) {
  if constexpr (requires { FieldCodec<T>::copy(dst, src, remap); })
    FieldCodec<T>::copy(dst, src, remap);
  else
    dst = src;
}

// The kind of shared asset a field of type T names (by name, or a list of names); empty for
// every other type.
template <class T>
struct AssetKindOf {
  static constexpr std::string_view value{};
};
template <class A>
requires std::derived_from<A, Asset>
struct AssetKindOf<Ref<A>> {
  static constexpr std::string_view value = A::kAssetKind;
};
template <class T>
struct AssetKindOf<std::vector<T>> : AssetKindOf<T> {};

// One declared field of a component class.
class FieldBase {
 public:
  explicit FieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~FieldBase() = default;
  const std::string& name() const { return name_; }
  // A required field must be given in the scene file (references the behaviour cannot do without).
  bool required() const { return required_; }
  void setRequired(bool on) { required_ = on; }
  // Run state the behaviour keeps for itself (private counters, flags, caches): written to dumps
  // and copied with templates, but a scene file that sets it is refused.
  bool stateOnly() const { return stateOnly_; }
  void setStateOnly(bool on) { stateOnly_ = on; }
  // The kind of shared asset the field names in scene files, empty when it names none.
  virtual std::string_view assetKind() const { return {}; }

  virtual void read(Component& target, const Json& value, ReferenceResolver& refs) const = 0;
  virtual Json write(const Component& source, const ReferenceWriter& writer) const = 0;
  virtual void copy(Component& target, const Component& source, const CopyRemap& remap) const = 0;

 private:
  std::string name_;
  bool required_ = false;
  bool stateOnly_ = false;
};

template <class C, class T>
class Field final : public FieldBase {
 public:
  Field(std::string name, T C::*member) : FieldBase(std::move(name)), member_(member) {}
  std::string_view assetKind() const override { return AssetKindOf<T>::value; }
  void read(Component& target, const Json& value, ReferenceResolver& refs) const override {
    FieldCodec<T>::read(static_cast<C&>(target).*member_, value, refs);
  }
  Json write(const Component& source, const ReferenceWriter& writer) const override {
    return FieldCodec<T>::write(static_cast<const C&>(source).*member_, writer);
  }
  void copy(Component& target, const Component& source, const CopyRemap& remap) const override {
    copyField(static_cast<C&>(target).*member_, static_cast<const C&>(source).*member_, remap);
  }

 private:
  T C::*member_;
};

// A static member of a component class (a singleton's handle, state shared by a whole run): one
// value for the class, kept across scene loads. Written to dumps, never read from scene files.
class StaticFieldBase {
 public:
  explicit StaticFieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~StaticFieldBase() = default;
  const std::string& name() const { return name_; }
  virtual Json write(const ReferenceWriter& writer) const = 0;

 private:
  std::string name_;
};

template <class T>
class StaticField final : public StaticFieldBase {
 public:
  StaticField(std::string name, const T* variable)
      : StaticFieldBase(std::move(name)), variable_(variable) {}
  Json write(const ReferenceWriter& writer) const override {
    return FieldCodec<T>::write(*variable_, writer);
  }

 private:
  const T* variable_;
};

}  // namespace qm
