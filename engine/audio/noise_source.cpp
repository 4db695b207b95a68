#include "engine/audio/noise_source.hpp"

namespace eng {

namespace {

// splitmix64: one multiply-xorshift step per value, statistically good enough for audio noise.
std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30U)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27U)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31U);
}

constexpr std::uint64_t golden_gamma = 0x9e3779b97f4a7c15ULL;

}  // namespace

NoiseSource::NoiseSource(std::uint64_t seed) : state_(seed) {}

std::uint64_t NoiseSource::seed_for(std::string_view name) {
  // FNV-1a, so that a clip's noise does not change with the compiler or library.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::uint64_t NoiseSource::derive(std::uint64_t seed, std::uint64_t index) {
  return mix64(seed ^ mix64((index + 1) * golden_gamma));
}

std::uint64_t NoiseSource::next() {
  state_ += golden_gamma;
  return mix64(state_);
}

double NoiseSource::unit() { return static_cast<double>(next() >> 11U) * 0x1.0p-53; }

float NoiseSource::white() { return static_cast<float>(unit() * 2.0 - 1.0); }

}  // namespace eng
