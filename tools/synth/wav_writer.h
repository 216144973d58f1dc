#pragma once
// Writes mono samples (-1..1) as a 16-bit PCM WAV file. Returns false if the file cannot be
// written.
#include <string>
#include <vector>

namespace qm::synth {

bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace qm::synth
