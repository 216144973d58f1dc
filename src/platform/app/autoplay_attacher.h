#pragma once
// For --autoplay: whenever a scene with an object of the given tag is live and that object has no
// autoplay behaviour yet, gives it one, made by name from the type registry. Both names come
// from the game (AppConfig), so the engine never names a game class. Checks at the end of every
// frame, after scene switches; once attached it only watches that the object is still there.
#include <string>

#include "platform/core/ref.h"
#include "platform/core/subsystem.h"

namespace qm {

class AutoplayAttacher final : public Subsystem {
 public:
  AutoplayAttacher(std::string className, std::string tag);

  void frameEnd(Runtime& runtime) override;

 private:
  bool hasOne(const GameObject& object) const;

  std::string className_;
  std::string tag_;
  Ref<GameObject> attachedTo_;
  bool missingLogged_ = false;
};

}  // namespace qm
