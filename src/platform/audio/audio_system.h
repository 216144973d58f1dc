#pragma once
// The engine's sound output: owns the one audio back end (the silent null back end until the
// window back end opens a device), loads clips for the AssetStore, and is how sources reach the
// back end. Installed in every engine; find it with runtime.subsystem<AudioSystem>().
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/subsystem.h"

namespace qm {

class AssetStore;
class NullAudioBackend;

class AudioSystem final : public Subsystem {
 public:
  // Registers the clip loader with `assets`, which outlives the system.
  AudioSystem(Runtime& runtime, AssetStore& assets);
  ~AudioSystem() override;

  AudioBackend& backend() { return *backend_; }
  // Replaces the back end; voices of the old one end with it.
  void useBackend(std::unique_ptr<AudioBackend> backend);
  // Switches to SDL_mixer on the audio device. False (logged) when no device opens; the current
  // back end then stays, so the game goes on silently. Looping sounds that were playing on the
  // silent back end (music a scene started before a browser let the page make sound) start
  // again on the device.
  bool openDevice();
  // The null back end when it is the one in use (tests read its record of plays), else nullptr.
  NullAudioBackend* nullBackend();

  // The player's music and effects volumes (0 to 1); kept when the back end is replaced.
  void setGroupVolume(AudioGroup group, float volume) { backend_->setGroupVolume(group, volume); }
  float groupVolume(AudioGroup group) const { return backend_->groupVolume(group); }

  // Holds all sound (focus lost, app in the background) and brings it back.
  void pauseAll() { backend_->pauseAll(); }
  void resumeAll() { backend_->resumeAll(); }

  void beforeFrame(Runtime&) override { backend_->update(); }

  // The running engine's audio system, or nullptr when there is none.
  static AudioSystem* current();

 private:
  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace qm
