#include "platform/audio/audio_backend.h"

#include <cassert>

namespace qm {

VoiceId AudioBackend::newVoiceId(std::uint32_t slot) {
  assert(slot < 0x10000);
  // One counter for all back ends: swapping the back end cannot make an old id look alive.
  static std::uint64_t serial = 0;
  return (++serial << 16) | slot;
}

}  // namespace qm
