/*
 * Adds the voices one after another into a single buffer, then finishes the mix as a whole.
 * `render` fixes the buffer length first, because sound past its end is either dropped or, on a
 * loop, wrapped round to the start. Echo comes before the peak is measured, so the scaling covers
 * the echoes too, and the end fade comes last. Each voice has its own oscillator, filter state and
 * envelope, and shares only the buffer.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Smooths the jump of a square or saw edge over one sample either side, which removes most of
// the aliasing that makes naive square waves sound harsh at high pitches.
double polyBlep(double phase, double step) {
  // Just after the edge the correction runs from -1 up to 0, just before it from 0 up to 1. At
  // phase 0 a saw gives -1 - (-1) = 0, the middle of its jump.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1;
  }
  if (phase > 1 - step) {
    double t = (phase - 1) / step;
    return t * t + t + t + 1;
  }
  return 0;
}

double envelope(const Voice& v, double t) {
  // The level while held, also used to find where the release starts: with a hold of 0.005 s and
  // an attack of 0.01 s the fade begins at 0.5, without a jump.
  auto held = [&](double time) {
    if (time < v.attack) return v.attack > 0 ? time / v.attack : 1.0;
    double afterAttack = time - v.attack;
    if (afterAttack < v.decay) return 1 - (1 - v.sustain) * (afterAttack / v.decay);
    return v.sustain;
  };
  if (t < v.hold) return held(t);
  if (v.release <= 0) return 0;
  double fromLevel = held(v.hold);
  double into = (t - v.hold) / v.release;
  return into >= 1 ? 0 : fromLevel * (1 - into);
}

double sweepValue(double from, double to, Sweep sweep, double progress) {
  if (to <= 0) return from;
  progress = std::clamp(progress, 0.0, 1.0);
  // A ratio needs a start above 0, so any other start moves in a straight line. Halfway from 400
  // to 1600, exponential gives 800 and linear 1000.
  if (sweep == Sweep::linear || from <= 0) return from + (to - from) * progress;
  return from * std::pow(to / from, progress);
}

double onePoleCoefficient(double cutoff, int sampleRate) {
  return 1 - std::exp(-kTwoPi * cutoff / sampleRate);
}

class Oscillator {
 public:
  explicit Oscillator(const Voice& voice) : voice_(voice), noiseState_(voice.seed) {}

  double next(double freq, double sampleRate) {
    double step = freq / sampleRate;
    double value = 0;
    switch (voice_.wave) {
      case Wave::sine:
        value = std::sin(kTwoPi * phase_);
        break;
      case Wave::triangle:
        value = 1 - 4 * std::abs(phase_ - 0.5);
        break;
      case Wave::saw:
        value = 2 * phase_ - 1 - polyBlep(phase_, step);
        break;
      case Wave::square: {
        value = phase_ < voice_.duty ? 1 : -1;
        value += polyBlep(phase_, step);
        // The falling edge sits at `duty`, so the phase is shifted to read 0 there.
        value -= polyBlep(std::fmod(phase_ + 1 - voice_.duty, 1.0), step);
        break;
      }
      case Wave::noise:
        // Without a rate the noise is white; with one it holds each value for a period, which
        // gives the crunchy, pitched noise of old consoles.
        if (freq <= 0 || phase_ + step >= 1 || !started_) nextNoise();
        started_ = true;
        value = noiseValue_;
        break;
    }
    // Adding up the phase, instead of computing it from the time, keeps the wave unbroken while
    // the pitch changes.
    phase_ += step;
    phase_ -= std::floor(phase_);
    return value;
  }

 private:
  void nextNoise() {
    // An xorshift step: a non-zero state never becomes 0, so the result lies strictly between -1
    // and 1.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    noiseValue_ = static_cast<double>(noiseState_) / 2147483648.0 - 1;
  }

  const Voice& voice_;
  double phase_ = 0;
  uint32_t noiseState_;
  double noiseValue_ = 0;
  bool started_ = false;
};

double voiceLength(const Voice& v) { return v.hold + v.release; }

void renderVoice(const Voice& v, int sampleRate, std::vector<double>& mix, bool wrap) {
  const std::size_t total = static_cast<std::size_t>(std::ceil(voiceLength(v) * sampleRate));
  const std::size_t first = static_cast<std::size_t>(std::llround(v.start * sampleRate));
  Oscillator oscillator(v);
  double low = 0, highIn = 0, highOut = 0;
  const double highCoefficient = v.highpass > 0 ? std::exp(-kTwoPi * v.highpass / sampleRate) : 0;
  for (std::size_t i = 0; i < total; ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double progress = v.hold > 0 ? t / v.hold : 1;
    double freq = sweepValue(v.freq, v.freqEnd, v.sweep, progress);
    if (v.vibratoRate > 0) {
      freq *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12);
    }
    double sample = oscillator.next(freq, sampleRate);
    if (v.lowpass > 0) {
      double cutoff = sweepValue(v.lowpass, v.lowpassEnd, Sweep::exponential, progress);
      low += onePoleCoefficient(std::min(cutoff, sampleRate * 0.45), sampleRate) * (sample - low);
      sample = low;
    }
    if (v.highpass > 0) {
      highOut = highCoefficient * (highOut + sample - highIn);
      highIn = sample;
      sample = highOut;
    }
    std::size_t index = first + i;
    if (wrap) {
      // Needs a buffer that is not empty, which `render` ensures with a count of at least 1.
      index %= mix.size();
    } else if (index >= mix.size()) {
      break;
    }
    mix[index] += sample * envelope(v, t) * v.amp;
  }
}

// A feedback delay. On a loop the echo of the end must land on the start, so it runs round the
// buffer until the tail has died away.
void applyEcho(const Program& program, std::vector<double>& mix) {
  const std::size_t delay =
      static_cast<std::size_t>(std::llround(program.echoDelay * program.sampleRate));
  if (delay == 0 || program.echoFeedback <= 0 || mix.empty()) return;
  const std::vector<double> dry = mix;
  const std::size_t n = mix.size();
  if (!program.loop) {
    // Reads `mix`, not `dry`, so the delayed sample already holds earlier echoes and each repeat
    // is weaker by the feedback.
    for (std::size_t i = delay; i < n; ++i) mix[i] = dry[i] + program.echoFeedback * mix[i - delay];
    return;
  }
  // Laps until an echo has fallen to 0.0001 of its source. With feedback 0.5 and a delay of a
  // quarter of the loop, that takes 13.3 echoes or 3.3 laps, rounded up to 4, plus 1.
  int passes = 1 + static_cast<int>(std::ceil(std::log(1e-4) / std::log(program.echoFeedback) *
                                              static_cast<double>(delay) / n));
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      mix[i] = dry[i] + program.echoFeedback * mix[(i + n - delay % n) % n];
    }
  }
}

}  // namespace

double naturalLength(const Program& program) {
  double end = 0;
  for (const Voice& v : program.voices) end = std::max(end, v.start + voiceLength(v));
  // With feedback 0.1 and a delay of 0.2 s this adds two echoes, 0.4 s. A loop adds nothing, since
  // its echoes wrap.
  if (!program.loop && program.echoFeedback > 0 && program.echoDelay > 0) {
    // Let the echo ring down to about -40 dB.
    end += program.echoDelay * std::log(0.01) / std::log(program.echoFeedback);
  }
  return end;
}

std::vector<float> render(const Program& program) {
  double seconds = program.length > 0 ? program.length : naturalLength(program);
  std::size_t count = std::max<std::size_t>(
      1, static_cast<std::size_t>(std::llround(seconds * program.sampleRate)));
  std::vector<double> mix(count, 0.0);
  for (const Voice& v : program.voices) renderVoice(v, program.sampleRate, mix, program.loop);
  applyEcho(program, mix);

  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::abs(s));
  double scale = program.gain;
  // Silence has no peak to divide by and is left alone. A mix peaking at 1.8 with a target of 0.9
  // is halved, on top of the gain.
  if (program.peak > 0 && peak > 0) scale *= program.peak / peak;

  std::vector<float> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<float>(std::clamp(mix[i] * scale, -1.0, 1.0));
  }
  // A loop is left out because a fade would leave a dip at the seam.
  if (!program.loop) {
    // A few milliseconds of fade at the very end keep a cut-off tail from clicking.
    std::size_t fade = std::min<std::size_t>(count, program.sampleRate / 200);
    for (std::size_t i = 0; i < fade; ++i) {
      out[count - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }
  return out;
}

}  // namespace qm::synth
