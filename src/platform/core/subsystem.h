#pragma once
// An engine system that takes part in the frame at fixed steps (tweens, contacts, visibility,
// drawing). The runtime owns its subsystems and calls them in the order they were added; each
// step is handed the runtime, and whatever else a subsystem needs it is given when made.
#include <glm/glm.hpp>
#include <optional>

namespace qm {

class Runtime;
class GameObject;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void beforeFrame(Runtime&) {}     // the frame's input is in; before the start phase
  virtual void afterSchedules(Runtime&) {}  // tweens advance here
  virtual void contacts(Runtime&) {}        // trigger and collision contacts
  virtual void visibility(Runtime&) {}      // became visible / invisible
  virtual void render(Runtime&) {}          // drawing (window back end only)
  virtual void frameEnd(Runtime&) {}        // after removals and scene switches
  // Where the object shows on screen (pixels, origin bottom-left) through the camera that
  // renders it, for scripted taps; the first subsystem that knows answers.
  virtual std::optional<glm::vec2> screenPointOf(Runtime&, const GameObject&) {
    return std::nullopt;
  }
};

}  // namespace qm
