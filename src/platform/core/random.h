#pragma once
// The game's random numbers. Integer ranges include the lower bound and exclude the upper;
// real ranges include both ends. Seeded from entropy unless a seed is given.
#include <cstdint>
#include <optional>
#include <random>

namespace qm {

class RandomSource {
 public:
  explicit RandomSource(std::optional<std::uint64_t> seed = std::nullopt);
  void reseed(std::uint64_t seed);
  // [min, max); min when max <= min.
  int range(int min, int max);
  // [min, max], either order.
  float range(float min, float max);
  // [0, 1].
  float value();

 private:
  std::mt19937_64 engine_;
};

// The running engine's source.
class Random {
 public:
  static int Range(int min, int max);
  static float Range(float min, float max);
  static float value();
};

}  // namespace qm
