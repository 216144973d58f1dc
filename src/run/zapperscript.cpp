#include "run/zapperscript.h"

#include "platform/engine/engine.h"

namespace qm {

void Zapperscript::describe(ClassBuilder<Zapperscript>& c) {
  c.field("Zapper1", &Zapperscript::Zapper1);
  c.field("Zapper2", &Zapperscript::Zapper2);
}

void Zapperscript::start() {
  // Either zapper of the pair may be the live one, so pairs differ in shape as well as in turn.
  bool first = Random::Range(0, 2) == 0;
  if (Zapper1) Zapper1->setActive(first);
  if (Zapper2) Zapper2->setActive(!first);
  int quarterTurns = Random::Range(0, 4);
  transform().rotate({0.0f, 0.0f, 90.0f * static_cast<float>(quarterTurns)}, Space::Self);
}

}  // namespace qm
