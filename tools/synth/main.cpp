// sfx_synth: turns one .sfx sound description into a 16-bit mono WAV file.
//   sfx_synth IN.sfx OUT.wav
// Run by the build for every file in assets/sounds; see tools/synth/README.md for the format.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "sfx_parser.h"
#include "synth.h"
#include "wav_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sfx_synth IN.sfx OUT.wav\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    qm::synth::Program program = qm::synth::parseSfx(argv[1], text.str());
    std::vector<float> samples = qm::synth::render(program);
    if (!qm::synth::writeWav(argv[2], samples, program.sampleRate)) {
      // A half-written file must not look like a finished one to the next build.
      std::remove(argv[2]);
      std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
      return 1;
    }
  } catch (const qm::synth::SfxError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
