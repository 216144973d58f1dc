#pragma once
// Draws a unit quad centred on its object, scaled, rotated and placed by the object's transform,
// with a material. sharedMaterial() is the asset the scene named; material() makes this
// renderer's own copy on first use and keeps it (so a change to it touches only this renderer).
// Drawing order inside a camera: sortingOrder (low first), then far to near along the view.
#include <cstdint>
#include <memory>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/bounds.h"
#include "platform/render/material.h"

namespace qm {

class Renderer : public Component {
  QM_CLASS(Renderer)
 public:
  Renderer();
  ~Renderer() override;
  // Scene fields: "material" (the shared material's name), "sortingOrder".
  static void describe(ClassBuilder<Renderer>& c);

  Material* sharedMaterial() const { return sharedMaterial_.get(); }
  // Uses `material` from now on; a copy made earlier is dropped.
  void setSharedMaterial(Material* material);
  // This renderer's own copy of the shared material (a plain white one when there is none),
  // made on first use and owned by the renderer.
  Material& material();
  // Same as setSharedMaterial: the given material is drawn as it is, shared.
  void setMaterial(Material* material) { setSharedMaterial(material); }
  bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
  // What is drawn: the own copy if there is one, else the shared material (may be null).
  Material* drawnMaterial() const;

  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  // The world-space box around the transformed quad (kept until the transform changes).
  Bounds bounds() const;

  // Set by the visibility system: seen by some camera at the last visibility step.
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }

  void copyStateFrom(const Component& original) override;
  void onEnable() override {
    ++liveSetChanges_;
    ++liveStarts_;
  }
  void onDisable() override { ++liveSetChanges_; }
  // Grows whenever any renderer goes live or stops being live (main thread only).
  static std::uint64_t liveSetChanges() { return liveSetChanges_; }
  // Of those changes, the ones where a renderer went live.
  static std::uint64_t liveStarts() { return liveStarts_; }

 private:
  static inline std::uint64_t liveSetChanges_ = 0;
  static inline std::uint64_t liveStarts_ = 0;
  mutable Bounds bounds_;
  mutable std::uint64_t boundsStamp_ = ~std::uint64_t{0};  // the transform's change count then
  Ref<Material> sharedMaterial_;
  std::unique_ptr<Material> ownMaterial_;
  int sortingOrder_ = 0;
  bool visible_ = false;
};

}  // namespace qm
