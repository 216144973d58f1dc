#include "wav_writer.h"

#include <cmath>
#include <cstdint>
#include <fstream>

namespace qm::synth {

namespace {

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void put16(std::ofstream& out, uint16_t v) {
  char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  put32(out, 16);  // size of the PCM format block
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * 2);  // bytes per second
  put16(out, 2);                                      // bytes per frame
  put16(out, 16);                                     // bits per sample
  out.write("data", 4);
  put32(out, dataBytes);
  for (float s : samples) {
    long v = std::lround(static_cast<double>(s) * 32767.0);
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return static_cast<bool>(out.flush());
}

}  // namespace qm::synth
