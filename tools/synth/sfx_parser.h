#pragma once
// Reads the .sfx text format (described in tools/synth/README.md) into a Program. Bad input
// throws SfxError whose message names the file and the line: "coin.sfx:4: unknown key 'fre'".
#include <stdexcept>
#include <string>
#include <string_view>

#include "sfx_program.h"

namespace qm::synth {

class SfxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `sourceName` only labels messages; `text` is the whole file.
Program parseSfx(std::string_view sourceName, std::string_view text);

// The frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb2"; 0 if it is not one.
double noteFrequency(std::string_view name);

}  // namespace qm::synth
