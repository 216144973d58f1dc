#include "front_end/sound_settings_panel.h"

#include <array>

#include "front_end/menu_button.h"
#include "front_end/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "shared/number_text.h"

namespace qm {

namespace {

using Channel = SoundSettings::Channel;

// Added to the pressed offset in showToggle, giving 0 on, 1 on and pressed, 2 off, 3 off and
// pressed.
constexpr int kOffFace = 2;  // toggles: the off faces follow the two on faces

}  // namespace

void SoundSettingsPanel::describe(ClassBuilder<SoundSettingsPanel>& c) {
  using S = SoundSettingsPanel;
  c.field("Cam", &S::Cam).setRequired(true);
  c.field("MusicToggleRender", &S::MusicToggleRender);
  c.field("SoundToggleRender", &S::SoundToggleRender);
  c.field("MusicToggleTexture", &S::MusicToggleTexture);
  c.field("SoundToggleTexture", &S::SoundToggleTexture);
  c.field("VolumeDownTexture", &S::VolumeDownTexture);
  c.field("VolumeUpTexture", &S::VolumeUpTexture);
  c.field("MusicVolumeText", &S::MusicVolumeText);
  c.field("SoundVolumeText", &S::SoundVolumeText);
  c.field("MusicVolumeBar", &S::MusicVolumeBar);
  c.field("SoundVolumeBar", &S::SoundVolumeBar);
  c.op("Refresh", &S::Refresh);
}

const SoundSettingsPanel::Button* SoundSettingsPanel::buttonNamed(std::string_view name) {
  // Static, so the pointer returned stays valid after the call.
  static constexpr std::array<Button, 6> kButtons{{
      {"MusicToggle", Channel::Music, Action::Toggle},
      {"SoundToggle", Channel::Sound, Action::Toggle},
      {"MusicVolumeDown", Channel::Music, Action::Down},
      {"MusicVolumeUp", Channel::Music, Action::Up},
      {"SoundVolumeDown", Channel::Sound, Action::Down},
      {"SoundVolumeUp", Channel::Sound, Action::Up},
  }};
  for (const Button& button : kButtons)
    if (button.name == name) return &button;
  return nullptr;
}

void SoundSettingsPanel::start() {
  // The bars' scene placement is their look at 100.
  auto take = [](const Ref<GameObject>& bar, BarHome& home) {
    // Taken once only: a later call would record a bar already shortened by showLevel as its full
    // size.
    if (!bar || home.taken) return;
    home = {bar->transform().localPosition(), bar->transform().localScale(), true};
  };
  take(MusicVolumeBar, musicBar_);
  take(SoundVolumeBar, soundBar_);
  // Comes after both homes are taken, since showLevel leaves a bar alone while its home is
  // unknown.
  Refresh();
}

void SoundSettingsPanel::onEnable() {
  // Also changed elsewhere (the other scene's controls): shown afresh every time this appears.
  // Before the first start the bars' homes are unknown, so only start() shows them then.
  if (musicBar_.taken || soundBar_.taken || (!MusicVolumeBar && !SoundVolumeBar)) Refresh();
}

void SoundSettingsPanel::Refresh() {
  for (Channel channel : {Channel::Music, Channel::Sound}) {
    // Draws the toggles unpressed, so a refresh during a press drops the pressed look.
    showToggle(channel, false);
    showLevel(channel);
  }
}

void SoundSettingsPanel::update() {
  const Input& in = input();
  if (in.getMouseButtonUp(0)) {
    // Runs wherever the release lands, so a button pressed and then slid off does not stay
    // pressed. It comes before the action, which then draws the new state.
    releaseFaces();
    std::string name;
    if (objectUnderPointer(Cam.get(), name))
      if (const Button* button = buttonNamed(name)) release(*button);
  }
  if (in.getMouseButtonDown(0) && Cam) {
    RaycastHit hit;
    // Picks directly instead of through objectUnderPointer, because press() needs the object
    // itself to find its renderer, not just its name.
    if (Physics::pick(*Cam, in.mousePosition(), hit) && hit.collider)
      if (const Button* button = buttonNamed(hit.collider->gameObject().name()))
        press(*button, hit.collider->gameObject());
  }
}

void SoundSettingsPanel::press(const Button& button, GameObject& hit) {
  if (SoundController* sound = SoundController::Static.get()) sound->PlayClickSound();
  // A toggle shows the pressed face of its present state; the volume does not change until the
  // release.
  if (button.action == Action::Toggle) return showToggle(button.channel, true);
  pressedStep_ = hit.getComponent<Renderer>();
  // Points at one of the panel's own vectors, so nothing is copied. Being non-null is also the
  // sign that a volume button is held.
  pressedStepFaces_ = button.action == Action::Down ? &VolumeDownTexture : &VolumeUpTexture;
  showButtonFace(pressedStep_.get(), *pressedStepFaces_, kPressedFace);
}

void SoundSettingsPanel::release(const Button& button) {
  switch (button.action) {
    case Action::Toggle:
      SoundSettings::toggle(button.channel);
      break;
    case Action::Down:
      SoundSettings::step(button.channel, -1);
      break;
    case Action::Up:
      SoundSettings::step(button.channel, +1);
      break;
  }
  // Both are redrawn because either kind of action can change both: stepping from 10 down to 0
  // also turns the toggle to its off face.
  showToggle(button.channel, false);
  showLevel(button.channel);
}

void SoundSettingsPanel::releaseFaces() {
  showToggle(Channel::Music, false);
  showToggle(Channel::Sound, false);
  // The pointer is null when no volume button was pressed, and must be tested before it is
  // followed. Clearing both members afterwards keeps a later release from touching this renderer
  // again.
  if (pressedStepFaces_) showButtonFace(pressedStep_.get(), *pressedStepFaces_, kNormalFace);
  pressedStep_ = nullptr;
  pressedStepFaces_ = nullptr;
}

void SoundSettingsPanel::showToggle(Channel channel, bool pressed) {
  const bool music = channel == Channel::Music;
  int face = (SoundSettings::isOn(channel) ? 0 : kOffFace) + (pressed ? 1 : 0);
  showButtonFace((music ? MusicToggleRender : SoundToggleRender).get(),
                 music ? MusicToggleTexture : SoundToggleTexture, face);
}

void SoundSettingsPanel::showLevel(Channel channel) {
  const bool music = channel == Channel::Music;
  const int level = SoundSettings::volume(channel);
  if (TextMesh* text = (music ? MusicVolumeText : SoundVolumeText).get())
    text->setText(intText(level));
  GameObject* bar = (music ? MusicVolumeBar : SoundVolumeBar).get();
  const BarHome& home = music ? musicBar_ : soundBar_;
  // The number above is shown even when the channel has no bar or its home is not yet recorded.
  if (!bar || !home.taken) return;
  bar->setActive(level > 0);
  // A hidden bar keeps its old size; the next level above 0 sets it afresh from the home values.
  if (level == 0) return;
  const float share = static_cast<float>(level) / static_cast<float>(SoundSettings::kFull);
  // Starts from the recorded scale, not the current one, so repeated changes do not compound.
  glm::vec3 scale = home.scale;
  scale.x *= share;
  glm::vec3 position = home.position;
  // Scaling shrinks about the centre, so the centre moves left by half the width lost. For a bar
  // one unit wide at scale 1 with home scale 4, level 25 gives width 1 and a shift of 1.5: the
  // span -2 to 2 becomes -2 to -1.
  position.x -= home.scale.x * (1.0f - share) / 2.0f;  // the left end stays put
  bar->transform().setLocalScale(scale);
  bar->transform().setLocalPosition(position);
}

}  // namespace qm
