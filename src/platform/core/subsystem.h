#pragma once
// An engine system that takes part in the frame at fixed steps (tweens, contacts, visibility,
// drawing). The engine owns its subsystems and calls them in the order they were added.
#include <glm/glm.hpp>
#include <optional>

namespace qm {

class Engine;
class GameObject;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void beforeFrame(Engine&) {}     // the frame's input is in; before the start phase
  virtual void afterSchedules(Engine&) {}  // tweens advance here
  virtual void contacts(Engine&) {}        // trigger and collision contacts
  virtual void visibility(Engine&) {}      // became visible / invisible
  virtual void render(Engine&) {}          // drawing (window back end only)
  virtual void frameEnd(Engine&) {}        // after removals and scene switches
  // Where the object shows on screen (pixels, origin bottom-left) through the camera that
  // renders it, for scripted taps; the first subsystem that knows answers.
  virtual std::optional<glm::vec2> screenPointOf(Engine&, const GameObject&) {
    return std::nullopt;
  }
};

}  // namespace qm
