#include "platform/audio/mixer_audio_backend.h"

// Named through SDL2/: emscripten's own include path holds SDL 1.2's SDL.h and SDL_mixer.h,
// whose MIX_INIT_OGG is SDL2_mixer's MIX_INIT_MP3.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace qm {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

std::uint64_t keyOf(const AudioClip& clip) {
  // The index fills the upper 32 bits and the generation the lower: index 3, generation 2 gives
  // 0x300000002.
  return std::uint64_t(clip.id().index) << 32 | clip.id().generation;
}

int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

std::string sourceLabel(const PlayRequest& request) {
  return request.source ? " on \"" + request.source->name() + "\"" : std::string();
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logLine(std::string("audio: no audio device: ") + SDL_GetError());
    return nullptr;
  }
  // Ogg support is loaded on demand; without it WAV still plays, and an Ogg clip logs its failure.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    logLine(std::string("audio: no Ogg Vorbis decoder: ") + Mix_GetError());
  // A 1024-frame buffer keeps latency near 23 ms without starving a software mixer.
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logLine(std::string("audio: cannot open the audio device: ") + Mix_GetError());
    // Each failure undoes only the steps that had succeeded by then, so the game can go on with
    // another back end.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer marks a paused channel with the tick count, so a pause at tick 0 (right after
  // SDL starts) would not hold; wait out that first millisecond.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with other values than those asked for; decodedLength() needs the
  // real ones.
  Mix_QuerySpec(&frequency, &format, &channels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, channels, format));
}

MixerAudioBackend::MixerAudioBackend(int frequency, int channels, unsigned short format)
    : frequency_(frequency), deviceChannels_(channels), format_(format) {
  Mix_AllocateChannels(kInitialChannels);
  // channels_ mirrors the mixer's channels one to one, so both are always sized together, here and
  // in freeChannel().
  channels_.assign(kInitialChannels, ChannelUse{});
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback is halted before anything is freed, because the mixer reads from the chunks and the
  // stream while they sound. The device closes last.
  stopStream();
  Mix_HaltChannel(-1);
  for (auto& [key, decoded] : chunks_)
    if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunkFor(const AudioClip& clip) {
  // A failed decode stays in the map as a null chunk, so a broken file is tried and logged once,
  // not at every play.
  auto [found, inserted] = chunks_.try_emplace(keyOf(clip));
  if (inserted) {
    found->second.chunk = Mix_LoadWAV(clip.path().c_str());
    if (!found->second.chunk)
      logLine("audio: cannot decode " + clip.path() + ": " + Mix_GetError());
  }
  return found->second.chunk;
}

void MixerAudioBackend::prepare(const AudioClip& clip) {
  // A track that will stream is not decoded ahead: only effects need to start at once.
  if (clip.length() <= kStreamedSeconds) chunkFor(clip);
}

bool MixerAudioBackend::streamed(const AudioClip& clip, AudioGroup group) {
  // Both conditions count: a long clip played as an effect is still decoded whole, and a short
  // music clip takes an ordinary channel.
  return group == AudioGroup::Music && clip.length() > kStreamedSeconds;
}

VoiceId MixerAudioBackend::playStream(const AudioClip& clip, const PlayRequest& request) {
  stopStream();
  // The stream has a slot of its own, past every channel the mixer may grow to.
  VoiceId voice = newVoiceId(kMaxChannels);
  if (clip.arriving()) {
    // Clips live for the app run, so the track can be waited for by address.
    stream_ = {nullptr, voice, request.volume, &clip, request.loop};
    return voice;
  }
  return startStream(clip, request, voice);
}

VoiceId MixerAudioBackend::startStream(const AudioClip& clip, const PlayRequest& request,
                                       VoiceId voice) {
  Mix_Music* music = Mix_LoadMUS(clip.path().c_str());
  if (!music) {
    logLine("audio: cannot stream " + clip.path() + sourceLabel(request) + ": " + Mix_GetError());
    return 0;
  }
  Mix_VolumeMusic(mixerVolume(request.volume * groupVolume(AudioGroup::Music)));
  if (Mix_PlayMusic(music, request.loop ? -1 : 1) < 0) {
    logLine("audio: cannot play " + clip.name() + sourceLabel(request) + ": " + Mix_GetError());
    Mix_FreeMusic(music);
    return 0;
  }
  if (paused_) Mix_PauseMusic();
  stream_ = {music, voice, request.volume, nullptr, request.loop};
  return voice;
}

void MixerAudioBackend::update() {
  if (!stream_.arriving || stream_.arriving->arriving()) return;
  const AudioClip& clip = *stream_.arriving;
  PlayRequest request;
  request.volume = stream_.volume;
  request.loop = stream_.loop;
  request.group = AudioGroup::Music;
  VoiceId voice = stream_.voice;
  stream_ = {};
  startStream(clip, request, voice);
}

void MixerAudioBackend::stopStream() {
  if (stream_.music) {
    Mix_HaltMusic();
    Mix_FreeMusic(stream_.music);
  }
  stream_ = {};
}

double MixerAudioBackend::decodedLength(const AudioClip& clip) {
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return -1.0;
  // Bytes per sample times channels: 16-bit stereo takes 4 bytes a frame, so 176400 bytes at 44100
  // Hz last 1 second.
  int bytesPerFrame = SDL_AUDIO_BITSIZE(format_) / 8 * deviceChannels_;
  return static_cast<double>(chunk->alen) / bytesPerFrame / frequency_;
}

int MixerAudioBackend::freeChannel() {
  int count = static_cast<int>(channels_.size());
  // A paused channel still counts as playing to SDL_mixer, so a held voice keeps its channel.
  for (int channel = 0; channel < count; ++channel)
    if (!Mix_Playing(channel)) return channel;
  // Every channel busy: one-shots are never dropped while there is room to grow.
  if (count >= kMaxChannels) return -1;
  int grown = std::min(count * 2, kMaxChannels);
  Mix_AllocateChannels(grown);
  channels_.resize(grown, ChannelUse{});
  // The old count is the index of the first channel just added: with 0 to 15 busy, the table grows
  // to 32 and 16 is returned. Doubling from 16 ends at 256.
  return count;
}

VoiceId MixerAudioBackend::play(const AudioClip& clip, const PlayRequest& request) {
  if (streamed(clip, request.group)) return playStream(clip, request);
  Mix_Chunk* chunk = chunkFor(clip);
  if (!chunk) return 0;
  // Picking an idle channel ourselves lets its volume be set before a sample of it is mixed.
  int channel = freeChannel();
  if (channel < 0) {
    logLine("audio: all " + std::to_string(kMaxChannels) + " channels busy; dropped " +
            clip.name() + sourceLabel(request));
    return 0;
  }
  // The id stays 0 until playback has started, so the finished voice that had this channel no
  // longer matches, and a failed start leaves no live id. The volume and group must be in place
  // for applyVolume().
  channels_[channel] = ChannelUse{0, request.volume, request.group};
  applyVolume(channel);
  if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
    logLine("audio: cannot play " + clip.name() + sourceLabel(request) + ": " + Mix_GetError());
    return 0;
  }
  // pauseAll() reached only the channels playing at that time, so a voice started during a pause
  // has to be held here.
  if (paused_) Mix_Pause(channel);
  VoiceId voice = newVoiceId(static_cast<std::uint32_t>(channel));
  channels_[channel].voice = voice;
  return voice;
}

int MixerAudioBackend::channelOf(VoiceId voice) const {
  std::uint32_t channel = slotOf(voice);
  // The slot alone is not enough, since channels are reused: the whole id must match. The range
  // check also turns away the stream's slot, 256, which lies past the last possible channel, 255.
  if (voice == 0 || channel >= channels_.size() || channels_[channel].voice != voice) return -1;
  return static_cast<int>(channel);
}

void MixerAudioBackend::stop(VoiceId voice) {
  if (isStreamVoice(voice)) return stopStream();
  int channel = channelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  // Forgetting the id keeps later calls with it from touching the channel's next sound.
  channels_[channel].voice = 0;
}

bool MixerAudioBackend::isPlaying(VoiceId voice) const {
  if (isStreamVoice(voice)) return stream_.arriving || Mix_PlayingMusic() != 0;
  int channel = channelOf(voice);
  return channel >= 0 && Mix_Playing(channel);
}

void MixerAudioBackend::setVolume(VoiceId voice, float volume) {
  if (isStreamVoice(voice)) {
    // Kept without the group's share, so a later group change scales the right base: 0.5 in a
    // group at 0.5 is heard at 0.25, mixer volume 32.
    stream_.volume = volume;
    Mix_VolumeMusic(mixerVolume(volume * groupVolume(AudioGroup::Music)));
    return;
  }
  int channel = channelOf(voice);
  if (channel < 0) return;
  channels_[channel].volume = volume;
  applyVolume(channel);
}

void MixerAudioBackend::applyVolume(int channel) {
  const ChannelUse& use = channels_[channel];
  Mix_Volume(channel, mixerVolume(use.volume * groupVolume(use.group)));
}

void MixerAudioBackend::applyGroupVolume(AudioGroup group) {
  // The base class has already stored the new group volume when this runs, so groupVolume()
  // returns the new value.
  if (group == AudioGroup::Music && stream_.music)
    Mix_VolumeMusic(mixerVolume(stream_.volume * groupVolume(AudioGroup::Music)));
  for (int channel = 0; channel < static_cast<int>(channels_.size()); ++channel)
    if (channels_[channel].voice != 0 && channels_[channel].group == group) applyVolume(channel);
}

int MixerAudioBackend::channelVolume(VoiceId voice) const {
  if (isStreamVoice(voice)) return Mix_PlayingMusic() ? Mix_VolumeMusic(-1) : -1;
  int channel = channelOf(voice);
  if (channel < 0 || !Mix_Playing(channel)) return -1;
  // Passing -1 as the volume reads the current one without changing it.
  return Mix_Volume(channel, -1);
}

void MixerAudioBackend::pauseAll() {
  if (paused_) return;
  paused_ = true;
  // On channels -1 means all of them; the music stream is not a channel and needs its own call.
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void MixerAudioBackend::resumeAll() {
  if (!paused_) return;
  paused_ = false;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

}  // namespace qm
