#pragma once
// Sound through SDL2_mixer: every voice, one-shot or looping, gets a mixer channel of its own, so
// one-shots overlap freely and a looped source loops its channel. Clips are decoded to the
// device's format once, on first use. A music track (a clip of the music group longer than
// kStreamedSeconds) is streamed from its file instead, on SDL_mixer's one music stream: decoded
// whole, a minute of music would hold ten megabytes for the whole app run. A second track
// started while one streams replaces it; a track whose file is still on its way counts as
// playing and starts once the file is in. Opening needs an audio device;
// SDL_AUDIODRIVER=dummy serves on machines without a sound card.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;
typedef struct _Mix_Music Mix_Music;

namespace qm {

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr double kStreamedSeconds = 8.0;

  // Opens the audio device; nullptr (and a log line with SDL's reason) when it cannot.
  static std::unique_ptr<MixerAudioBackend> open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view name() const override { return "SDL_mixer"; }
  void prepare(const AudioClip& clip) override;
  VoiceId play(const AudioClip& clip, const PlayRequest& request) override;
  void stop(VoiceId voice) override;
  bool isPlaying(VoiceId voice) const override;
  void setVolume(VoiceId voice, float volume) override;
  void pauseAll() override;
  void resumeAll() override;
  bool paused() const override { return paused_; }
  void update() override;

  // The mixer volume (0 to MIX_MAX_VOLUME) the channel of `voice` is set to, or -1 when the voice
  // is not playing; what the speakers get.
  int channelVolume(VoiceId voice) const;

  // Length of the decoded clip in seconds, or a negative number when it could not be decoded.
  double decodedLength(const AudioClip& clip);

 private:
  MixerAudioBackend(int frequency, int channels, unsigned short format);
  void applyGroupVolume(AudioGroup group) override;
  void applyVolume(int channel);
  static bool streamed(const AudioClip& clip, AudioGroup group);
  VoiceId playStream(const AudioClip& clip, const PlayRequest& request);
  VoiceId startStream(const AudioClip& clip, const PlayRequest& request, VoiceId voice);
  void stopStream();
  bool isStreamVoice(VoiceId voice) const { return voice != 0 && voice == stream_.voice; }
  Mix_Chunk* chunkFor(const AudioClip& clip);
  int freeChannel();
  // Mixer channels sounding on behalf of `voice`, or -1.
  int channelOf(VoiceId voice) const;

  struct Decoded {
    Mix_Chunk* chunk = nullptr;  // null once decoding failed, so it is tried (and logged) once
  };
  std::unordered_map<std::uint64_t, Decoded> chunks_;  // by clip id
  struct ChannelUse {
    VoiceId voice = 0;  // what the channel plays for us
    float volume = 1.0f;
    AudioGroup group = AudioGroup::Effects;
  };
  std::vector<ChannelUse> channels_;
  struct Stream {
    Mix_Music* music = nullptr;
    VoiceId voice = 0;
    float volume = 1.0f;
    const AudioClip* arriving = nullptr;  // the track waited for, while its file is on its way
    bool loop = false;
  };
  Stream stream_;
  int frequency_;
  int deviceChannels_;
  unsigned short format_;
  bool paused_ = false;
};

}  // namespace qm
