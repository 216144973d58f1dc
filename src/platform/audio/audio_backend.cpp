#include "platform/audio/audio_backend.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace qm {

VoiceId AudioBackend::newVoiceId(std::uint32_t slot) {
  assert(slot < 0x10000);
  // One counter for all back ends: swapping the back end cannot make an old id look alive.
  static std::uint64_t serial = 0;
  return (++serial << 16) | slot;
}

void AudioBackend::setGroupVolume(AudioGroup group, float volume) {
  float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (groupVolumes_[index(group)] == clamped) return;
  groupVolumes_[index(group)] = clamped;
  applyGroupVolume(group);
}

}  // namespace qm
