/*
 * Draws random integers and reals from an engine held by each RandomSource; the static Random
 * calls forward to the current Runtime's source and so share its sequence.
 */
#include "platform/core/random.h"

#include <algorithm>

#include "platform/core/runtime.h"

namespace qm {

RandomSource::RandomSource(std::optional<std::uint64_t> seed) {
  if (seed) {
    engine_.seed(*seed);
  } else {
    std::random_device device;
    engine_.seed((std::uint64_t{device()} << 32) ^ device());
  }
}

void RandomSource::reseed(std::uint64_t seed) { engine_.seed(seed); }

int RandomSource::range(int min, int max) {
  // An empty or reversed range gives min without advancing the engine; otherwise max is excluded,
  // so range(0, 3) draws 0, 1 or 2.
  if (max <= min) return min;
  std::uniform_int_distribution<int> draw(min, max - 1);
  return draw(engine_);
}

float RandomSource::value() {
  // Both ends included: 53 random bits scaled onto [0, 1] by the largest value they can take.
  constexpr double kTop = static_cast<double>((std::uint64_t{1} << 53) - 1);
  return static_cast<float>(static_cast<double>(engine_() >> 11) / kTop);
}

float RandomSource::range(float min, float max) {
  // The span is taken in double because max - min can overflow a float; reversed bounds also work,
  // hence the sorted pair for the clamp.
  double drawn = min + (static_cast<double>(max) - min) * value();
  float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(static_cast<float>(drawn), lo, hi);
}

int Random::Range(int min, int max) { return Runtime::current().random().range(min, max); }
float Random::Range(float min, float max) { return Runtime::current().random().range(min, max); }
float Random::value() { return Runtime::current().random().value(); }

}  // namespace qm
