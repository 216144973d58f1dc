#pragma once
// The run's four world looks. A look is four textures put on the four shared world materials,
// so every object drawn with them, and every copy spawned later from a template that uses them,
// changes at once. A run starts in a look drawn at random and moves on 1 -> 2 -> 3 -> 4 -> 1 at
// every world change.
//
// WorldThemes is held by the in-run interface, which declares the fields and the operation in
// its own describe():
//   class InGameUIController : public Behaviour, public WorldThemes { ... };
//   WorldThemes::describeThemes(c);   // in InGameUIController::describe
// The materials and textures are assets owned by the AssetStore.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace qm {

class WorldThemes {
 public:
  static constexpr int kThemeCount = 4;
  static constexpr int kSlots = 4;  // materials per look

  std::vector<Ref<Material>> WorldMaterials;  // entries 0-3 carry the look
  // Entry i of a look goes onto WorldMaterials[i].
  std::vector<Ref<Texture>> World1, World2, World3, World4;

  // Applies look `sequence` (wrapping from past 4 back to 1) and moves on to the next.
  void ChangeWorldTextures();
  // The start of a run: draws the first look (1 to 4) and applies it.
  void startWithRandomTheme();
  // Has the textures of the look the next ChangeWorldTextures() applies decoded in the
  // background, so the frame that shows them does not stall on their files. Changes nothing
  // the game sees.
  void prefetchNextLook() const;

  // The look the next call applies: 1 to 4, or 5 right after look 4.
  int sequence() const { return sequence_; }
  void setSequence(int value) { sequence_ = value; }

  // Declares the fields and the operation on the class that holds the looks.
  template <class C>
  static void describeThemes(ClassBuilder<C>& c) {
    c.field("WorldMaterials",
            static_cast<std::vector<Ref<Material>> C::*>(&WorldThemes::WorldMaterials));
    c.field("World1", static_cast<std::vector<Ref<Texture>> C::*>(&WorldThemes::World1));
    c.field("World2", static_cast<std::vector<Ref<Texture>> C::*>(&WorldThemes::World2));
    c.field("World3", static_cast<std::vector<Ref<Texture>> C::*>(&WorldThemes::World3));
    c.field("World4", static_cast<std::vector<Ref<Texture>> C::*>(&WorldThemes::World4));
    c.field("sequence", static_cast<int C::*>(&WorldThemes::sequence_)).setStateOnly(true);
    c.field("lastWorld", static_cast<float C::*>(&WorldThemes::lastWorld_)).setStateOnly(true);
    c.op("ChangeWorldTextures", &C::ChangeWorldTextures);
  }

 protected:
  ~WorldThemes() = default;

 private:
  const std::vector<Ref<Texture>>* look(int number) const;
  // The look the next change applies, once a count past the last look has wrapped to 1.
  int upcomingLook() const { return sequence_ >= kThemeCount + 1 ? 1 : sequence_; }
  void reportShortList(const char* what, std::size_t size);

  int sequence_ = 1;
  float lastWorld_ = 0.0f;  // kept for scene files and dumps; nothing reads it
  bool reported_ = false;
};

}  // namespace qm
