#pragma once
// The registered description of a component class: its name, how to create one, its declared
// fields and its operations by name. A class opts in with QM_CLASS(Name) inside its body and a
// `static void describe(ClassBuilder<Name>&)` that lists fields and operations:
//
//   class GameController : public Behaviour {
//     QM_CLASS(GameController)
//   public:
//     float speed = 6;
//     static void describe(ClassBuilder<GameController>& c) {
//       c.field("speed", &GameController::speed);
//       c.op("CreateNewCoins", &GameController::CreateNewCoins);
//     }
//   };
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/field.h"
#include "platform/core/op_value.h"

namespace qm {

class Component;
class Behaviour;

// A named operation of a behaviour class, run by schedules, messages and tween callbacks.
struct Op {
  std::string name;
  std::function<void(Component&, const OpValue&)> call;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct ClassInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // empty for classes not made from files
  std::vector<std::unique_ptr<FieldBase>> fields;
  std::unordered_map<std::string, Op, StringHash, std::equal_to<>> ops;
  std::vector<std::unique_ptr<StaticFieldBase>> statics;

  const FieldBase* field(std::string_view fieldName) const;
  const Op* op(std::string_view opName) const;
};

// Converts an operation's argument to the type the operation takes; false when it cannot.
template <class A>
bool opArgument(const OpValue& value, A& out) {
  using T = std::remove_cvref_t<A>;
  if (auto* exact = std::get_if<T>(&value)) {
    out = *exact;
    return true;
  }
  if constexpr (std::is_same_v<T, float>) {
    if (auto* i = std::get_if<int>(&value)) return out = static_cast<float>(*i), true;
  } else if constexpr (std::is_same_v<T, int>) {
    if (auto* f = std::get_if<float>(&value)) return out = static_cast<int>(*f), true;
  }
  return false;
}

void logBadOpArgument(std::string_view className, std::string_view opName);

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class T>
  FieldBase& field(std::string name, T C::*member) {
    info_.fields.push_back(std::make_unique<Field<C, T>>(std::move(name), member));
    return *info_.fields.back();
  }

  void op(std::string name, void (C::*fn)()) {
    Op op{name, [fn](Component& target, const OpValue&) { (static_cast<C&>(target).*fn)(); }};
    info_.ops.emplace(std::move(name), std::move(op));
  }

  template <class A>
  void op(std::string name, void (C::*fn)(A)) {
    std::string className = info_.name;
    Op op{name, [fn, className, name](Component& target, const OpValue& value) {
            std::remove_cvref_t<A> argument{};
            if (!opArgument(value, argument)) return logBadOpArgument(className, name);
            (static_cast<C&>(target).*fn)(argument);
          }};
    info_.ops.emplace(std::move(name), std::move(op));
  }

  // A static member, for dumps: `c.staticField("Static", &GameController::Static)`.
  template <class T>
  void staticField(std::string name, const T* variable) {
    info_.statics.push_back(std::make_unique<StaticField<T>>(std::move(name), variable));
  }

  ClassInfo& info() { return info_; }

 private:
  ClassInfo& info_;
};

template <class C>
const ClassInfo& classInfoOf(const char* name) {
  static const ClassInfo info = [name] {
    ClassInfo built;
    built.name = name;
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      built.create = [] { return std::unique_ptr<Component>(new C()); };
    ClassBuilder<C> builder(built);
    if constexpr (requires { C::describe(builder); }) C::describe(builder);
    return built;
  }();
  return info;
}

template <class C>
requires std::derived_from<C, Component> std::string_view FieldCodec<Ref<C>>::componentTypeName() {
  return C::staticClassInfo().name;
}

// Every class that scene files may name, by name.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  template <class C>
  void add() {
    add(C::staticClassInfo());
  }
  void add(const ClassInfo& info);
  const ClassInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::unordered_map<std::string, const ClassInfo*, StringHash, std::equal_to<>> classes_;
};

}  // namespace qm

#define QM_CLASS(Type)                                                                       \
 public:                                                                                     \
  static const ::qm::ClassInfo& staticClassInfo() { return ::qm::classInfoOf<Type>(#Type); } \
  const ::qm::ClassInfo& classInfo() const override { return staticClassInfo(); }            \
                                                                                             \
 private:
