#include "engine/audio/soft_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double release_seconds = 0.15;  // slow enough that the gain does not flutter with the waveform

}  // namespace

SoftLimiter::SoftLimiter(int sample_rate)
    : release_(static_cast<float>(std::exp(-1.0 / (release_seconds * sample_rate)))) {}

void SoftLimiter::process(float* samples, int frames) {
  constexpr float room = 1.0F - knee;
  for (int i = 0; i < frames; ++i) {
    const float x = samples[i];
    // The envelope jumps to each new peak at once and falls back slowly; the gain follows it, so a burst of
    // overlapping shots is turned down as a whole instead of being clipped wave by wave.
    envelope_ = std::max(std::abs(x), envelope_ * release_);
    if (envelope_ > knee) {
      const float limited = knee + room * std::tanh((envelope_ - knee) / room);
      samples[i] = std::clamp(x * (limited / envelope_), -1.0F, 1.0F);
    }
  }
}

}  // namespace eng
