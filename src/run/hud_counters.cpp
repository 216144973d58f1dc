/*
 * Reads and raises the interface's counters through its declared fields, with JSON as the
 * go-between. Each call looks up the live interface again, so no pointer to it is kept here.
 * Reading and raising share one fallback integer per counter, used whenever no numeric field
 * answers.
 */
#include "run/hud_counters.h"

#include <string>

#include "platform/core/class_info.h"
#include "platform/core/engine.h"
#include "platform/core/field.h"
#include "platform/render/material.h"
#include "platform/scene/asset_store.h"
#include "run_interface/in_game_ui_controller.h"

namespace qm::hud {
namespace {

// Counters and asset names never refer to objects, so the field codecs need no real resolver
// or writer here.
class NoReferences final : public ReferenceResolver, public ReferenceWriter {
 public:
  GameObject* objectAt(std::string_view) override { return nullptr; }
  GameObject* templateNamed(std::string_view) override { return nullptr; }
  Asset* asset(std::string_view kind, std::string_view name) override {
    return Engine::current().assets().find(kind, name);
  }
  Json objectReference(const GameObject&) const override { return nullptr; }
};

// Counts made here are not carried over to the field once an interface is live.
int fallbackKills = 0;
int fallbackCoins = 0;

// The interface's declared field of that name, with the live interface; null when either is
// missing.
const FieldBase* interfaceField(const char* name, InGameUIController*& hud) {
  // Callers may use hud only when the returned field is not null.
  hud = InGameUIController::Static.get();
  if (!hud) return nullptr;
  return InGameUIController::staticClassInfo().field(name);
}

int readCounter(const char* name, int fallback) {
  InGameUIController* hud = nullptr;
  const FieldBase* field = interfaceField(name, hud);
  if (!field) return fallback;
  NoReferences none;
  Json value = field->write(*hud, none);
  // A fractional value is cut towards zero, so 2.7 reads as 2.
  return value.is_number() ? value.get<int>() : fallback;
}

void raiseCounter(const char* name, int& fallback) {
  InGameUIController* hud = nullptr;
  const FieldBase* field = interfaceField(name, hud);
  NoReferences none;
  // A missing field gives a null value, so it takes the same fallback path as a field that is not
  // a number.
  Json value = field ? field->write(*hud, none) : Json();
  if (!value.is_number()) {
    ++fallback;
    return;
  }
  // Keeps the number's kind for the field's reader: 4 becomes 5, and 4.0 becomes 5.0.
  if (value.is_number_integer())
    field->read(*hud, Json(value.get<int>() + 1), none);
  else
    field->read(*hud, Json(value.get<double>() + 1.0), none);
}

}  // namespace

void addKill() { raiseCounter("killCount", fallbackKills); }
void addCollectedCoin() { raiseCounter("CollectedCoins", fallbackCoins); }
int killCount() { return readCounter("killCount", fallbackKills); }
int collectedCoins() { return readCounter("CollectedCoins", fallbackCoins); }

Material* coinTrailMaterial() {
  InGameUIController* hud = nullptr;
  const FieldBase* field = interfaceField("trailRender", hud);
  if (!field) return nullptr;
  NoReferences none;
  // The field writes its asset as a name, which the store turns back into the material; an unset
  // one yields no string.
  Json name = field->write(*hud, none);
  if (!name.is_string()) return nullptr;
  return Engine::current().assets().find<Material>(name.get<std::string>());
}

}  // namespace qm::hud
