#pragma once
// Lays the run's on-screen controls out for the screen they are seen on, after the per-shape
// moves of the two control groups:
// - on shapes wider than 16:9 the groups keep the distances from the screen's side edges they
//   have at 16:9, instead of floating towards the middle;
// - every piece of the HUD is moved inside the screen's safe area (the side groups as a whole,
//   the pieces along the top and bottom edges by one common step each);
// - the jump and attack controls are moved aside where they would cover the runner's place on
//   screen while it runs, and every other control where it would stand in its jump path;
// - the pause menu and the score card shrink into the safe area where it cuts into them.
// Works in the interface camera's world units; runs once, when the interface is laid out.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/app_host.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/bounds.h"

namespace qm {

class Camera;

struct HudPieces {
  const Camera* camera = nullptr;  // the interface camera
  GameObject* hud = nullptr;       // the HUD's root; its direct children are its pieces
  GameObject* left = nullptr;      // the left control group (jump), a child of the HUD
  GameObject* right = nullptr;     // the right control group (attack), a child of the HUD
  // What must never cover the runner: in the left group, then in the right group.
  std::array<GameObject*, 2> leftLane{};
  std::array<GameObject*, 2> rightLane{};
  // Panels shown in the middle of the screen (the pause menu, the score card), each with the
  // size it needs in world units; one that the safe area cuts into is shrunk and centred in it.
  struct Panel {
    GameObject* root = nullptr;
    glm::vec2 size{0.0f};
  };
  std::array<Panel, 2> panels{};
  // A HUD piece that places itself (the countdown display slides in and out from where it is
  // when shown): never moved here.
  GameObject* selfPlaced = nullptr;
  // Other controls that must stay out of the runner's jump path (the stored-shield button, the
  // pause button); each is moved aside on its own.
  std::array<GameObject*, 2> offJumpPath{};
};

// The places the layout pass changes, as the scene had them, so that a screen that changes
// shape (a phone turned, a window resized) is laid out afresh from them.
class ScenePlaces {
 public:
  // Takes the local positions and scales of the groups, the HUD's pieces and the panels.
  void remember(const HudPieces& pieces);
  void restore() const;

 private:
  struct Place {
    Ref<GameObject> object;
    glm::vec3 localPosition, localScale;
  };
  std::vector<Place> places_;
};

namespace control_layout {

// Whether a screen is wider than 16:9 (the widest shape with a move of its own).
bool widerThanSixteenByNine(int width, int height);

// What the camera shows inside the safe area, in world units.
Rect safeFrame(const Camera& camera, int width, int height, SafeAreaInsets insets);

// The box around everything `object` and its descendants draw (shown or not), in world units;
// nothing when none of them has a renderer.
std::optional<Rect> extentOf(const GameObject& object);

// The same for a card shown over the run, leaving out a backdrop under it: a direct child that
// covers the whole of `view` (the dimming behind the pause card) is not part of the card.
std::optional<Rect> cardExtentOf(const GameObject& card, const Rect& view);

// Where the runner is seen while it runs, in the interface camera's world units: the world
// camera follows it at a fixed offset, so its place on screen is fixed. Nothing when the run
// scene has no runner or no following camera.
std::optional<Rect> runnerPlace(const Camera& interfaceCamera);

// The column the runner sweeps while it runs: its box from where it stands to the top of a
// double jump (a second jump at the height of the first one's top), in the same units.
std::optional<Rect> jumpPath(const Camera& interfaceCamera);

// The whole pass. `sideShiftAt169` is the pair of moves the 16:9 shape gives the left and right
// groups; the groups must stand where the per-shape moves put them.
void layOut(const HudPieces& pieces, int width, int height, SafeAreaInsets insets,
            float leftShiftAt169, float rightShiftAt169);

}  // namespace control_layout
}  // namespace qm
