// A small seeded random generator for synthesis: the same seed gives the same noise on every platform.
// Used by the synthesizer for noise layers, scattered events and slow random wander.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

class NoiseSource {
 public:
  /// Starts the sequence of `seed`; equal seeds give equal sequences.
  explicit NoiseSource(std::uint64_t seed);

  /// A stable seed for a name (the clip name), independent of the standard library's hashing.
  [[nodiscard]] static std::uint64_t seed_for(std::string_view name);
  /// A stable seed for the `index`-th part of something seeded with `seed`.
  [[nodiscard]] static std::uint64_t derive(std::uint64_t seed, std::uint64_t index);

  /// Next raw 64-bit value.
  [[nodiscard]] std::uint64_t next();
  /// Uniform in [0, 1).
  [[nodiscard]] double unit();
  /// Uniform in [-1, 1): white noise.
  [[nodiscard]] float white();

 private:
  std::uint64_t state_;
};

}  // namespace eng
