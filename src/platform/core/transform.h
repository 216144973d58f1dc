#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. World values are derived
// and cached; every change bumps a counter that systems (colliders, renderers) use to notice
// movement. Euler angles are degrees, applied Z, then X, then Y (the usual game-engine order).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace qm {

enum class Space { Self, World };

class Transform final : public Component {
 public:
  static const ClassInfo& staticClassInfo();
  const ClassInfo& classInfo() const override { return staticClassInfo(); }

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void setLocalPosition(glm::vec3 p);
  void setLocalRotation(glm::quat q);
  void setLocalScale(glm::vec3 s);
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  // The world scale as far as it can be expressed by a vector (exact without skew).
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 p);
  void setRotation(glm::quat q);
  void setEulerAngles(glm::vec3 degrees);

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(glm::vec3 p) const;
  glm::vec3 inverseTransformPoint(glm::vec3 p) const;
  glm::vec3 transformDirection(glm::vec3 d) const;
  glm::vec3 right() const { return transformDirection({1, 0, 0}); }
  glm::vec3 up() const { return transformDirection({0, 1, 0}); }
  glm::vec3 forward() const { return transformDirection({0, 0, 1}); }

  void translate(glm::vec3 offset, Space space = Space::Self);
  void rotate(glm::vec3 eulerDegrees, Space space = Space::Self);

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, else the local one.
  void setParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int index) const { return children_.at(index); }
  // A descendant by a '/'-separated path of child names ("Gun/Muzzle"), or nullptr.
  Transform* find(std::string_view path) const;
  Transform& root();
  bool isChildOf(const Transform& other) const;

  // Grows by one whenever this transform's world pose may have changed.
  std::uint64_t changeCount() const { return changeCount_; }
  // Grows whenever the world pose of any object in a world may have changed (main thread only:
  // objects built elsewhere are not in a world yet). Equal twice: nothing in any world moved.
  static std::uint64_t liveChangeCount() { return liveChanges_; }

  static glm::quat eulerToQuat(glm::vec3 degrees);
  static glm::vec3 quatToEuler(glm::quat q);  // each angle in [0, 360)

 private:
  friend class World;
  void markDirty();

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  std::uint64_t changeCount_ = 0;
  static inline std::uint64_t liveChanges_ = 0;
};

}  // namespace qm
