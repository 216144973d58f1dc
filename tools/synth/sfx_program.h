#pragma once
// A parsed sound description: a flat list of voices on one timeline plus the few settings that
// apply to the whole mix. Times are seconds, frequencies hertz, levels 0..1.
#include <cstdint>
#include <string>
#include <vector>

namespace qm::synth {

enum class Wave { sine, square, triangle, saw, noise };
enum class Sweep { exponential, linear };

struct Voice {
  Wave wave = Wave::sine;
  double start = 0;    // when the voice begins
  double hold = 0.1;   // time from the start until the release begins
  double freq = 440;   // start pitch (for noise: the sample-and-hold rate; 0 = white)
  double freqEnd = 0;  // pitch reached at the end of the hold; 0 = no sweep
  Sweep sweep = Sweep::exponential;
  double amp = 0.5;
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;
  double duty = 0.5;        // square only: the high part of each period
  double lowpass = 0;       // one-pole low-pass cutoff at the start; 0 = off
  double lowpassEnd = 0;    // cutoff reached at the end of the hold; 0 = no sweep
  double highpass = 0;      // one-pole high-pass cutoff; 0 = off
  double vibratoRate = 0;   // hertz
  double vibratoDepth = 0;  // semitones either side
  uint32_t seed = 1;        // noise generator seed, so every build writes the same file
};

struct Program {
  std::string source;  // file name, for messages
  int sampleRate = 44100;
  double peak = 0.9;  // the loudest sample is scaled to this; <= 0 leaves the level alone
  double gain = 1;    // a final trim after the peak scaling
  double length = 0;  // 0 = until the last voice has faded
  bool loop = false;  // sound past `length` wraps to the start, so the file loops seamlessly
  double echoDelay = 0, echoFeedback = 0;
  std::vector<Voice> voices;
};

}  // namespace qm::synth
