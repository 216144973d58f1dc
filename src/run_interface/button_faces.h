#pragma once
// The faces of the run interface's eight buttons: each shows its pressed texture while a press
// on its button is down, and every face goes back to normal at any release. A face is a renderer
// with a list of textures, entry 0 normal and 1 pressed; a face with fewer entries is left alone.
// The renderers and lists are the controller's scene fields, read where they stand at each call.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace qm {

class ButtonFaces {
 public:
  struct Face {
    std::string_view button;  // the name of the button object it belongs to
    const Ref<Renderer>* renderer;
    const std::vector<Ref<Texture>>* textures;
  };
  static constexpr std::size_t kCount = 8;

  // Two faces may share a button (the pause menu's and the score card's); both then show
  // pressed together.
  explicit ButtonFaces(const std::array<Face, kCount>& faces) : faces_(faces) {}

  // The faces of the button named `button` show pressed.
  void showPressed(std::string_view button) const;
  // Every face shows normal.
  void showNormal() const;

 private:
  std::array<Face, kCount> faces_;
};

}  // namespace qm
