#pragma once
// The music and sound-effect controls, on the menu's settings panel and on the pause menu: an
// on/off toggle for each ("MusicToggle", "SoundToggle") and, where the scene has them, volume
// buttons ("MusicVolumeDown", "MusicVolumeUp", "SoundVolumeDown", "SoundVolumeUp") with a
// read-out and a bar. Buttons work as the menu's do: a press through Cam shows the pressed face
// and clicks, a release over a button acts, every release first gives the faces back. The
// settings themselves are SoundSettings' (stored, applied at once); this only shows and changes
// them, and shows them afresh whenever it is enabled.
#include <string_view>
#include <vector>

#include "front_end/sound_settings.h"
#include "platform/core/behaviour.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace qm {

class SoundSettingsPanel : public Behaviour {
  QM_CLASS(SoundSettingsPanel)
 public:
  Ref<Camera> Cam;

  // Faces of each toggle: [0] on, [1] on pressed, [2] off, [3] off pressed.
  Ref<Renderer> MusicToggleRender, SoundToggleRender;
  std::vector<Ref<Texture>> MusicToggleTexture, SoundToggleTexture;
  // Faces of the volume buttons, [0] normal and [1] pressed, on whichever renderer was hit.
  std::vector<Ref<Texture>> VolumeDownTexture, VolumeUpTexture;
  // The level in plain decimal ("80"), and a bar whose length the scene sets for 100: it shrinks
  // towards its left end and is hidden at 0. All optional.
  Ref<TextMesh> MusicVolumeText, SoundVolumeText;
  Ref<GameObject> MusicVolumeBar, SoundVolumeBar;

  void start() override;
  void onEnable() override;
  void update() override;

  // Shows the stored settings.
  void Refresh();

  static void describe(ClassBuilder<SoundSettingsPanel>& c);

 private:
  enum class Action { Toggle, Down, Up };
  struct Button {
    std::string_view name;
    SoundSettings::Channel channel;
    Action action;
  };
  static const Button* buttonNamed(std::string_view name);
  void press(const Button& button, GameObject& hit);
  void release(const Button& button);
  void showToggle(SoundSettings::Channel channel, bool pressed);
  void showLevel(SoundSettings::Channel channel);
  void releaseFaces();

  struct BarHome {
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    bool taken = false;
  };
  BarHome musicBar_, soundBar_;
  Ref<Renderer> pressedStep_;  // a volume button showing its pressed face
  const std::vector<Ref<Texture>>* pressedStepFaces_ = nullptr;
};

}  // namespace qm
