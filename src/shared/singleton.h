#pragma once
// The game's singletons: each class with one instance per scene keeps a static checked handle
// that the instance sets in its start step and nothing clears:
//
//   class GameController : public Behaviour {
//   public:
//     static inline Singleton<GameController> Static;
//     void start() override { Static = this; ... }
//   };
//
// Other behaviours read `GameController::Static`. A scene load removes the instance, and the
// handle then reads empty (never dangling) until the new scene's instance sets it again, so
// `if (auto* game = GameController::Static.get())` is the safe way to reach it.
#include "platform/core/ref.h"

namespace qm {

template <class T>
using Singleton = Ref<T>;

}  // namespace qm
