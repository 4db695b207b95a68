// Measurements of rendered sound for the audio tests: level, pitch, and the largest step between samples.
// Used by the mixer, synthesizer and sound bank tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace eng::test {

inline double rms(std::span<const float> samples) {
  double energy = 0;
  for (const float s : samples) {
    energy += static_cast<double>(s) * s;
  }
  return samples.empty() ? 0.0 : std::sqrt(energy / static_cast<double>(samples.size()));
}

inline double peak(std::span<const float> samples) {
  double highest = 0;
  for (const float s : samples) {
    highest = std::max(highest, static_cast<double>(std::abs(s)));
  }
  return highest;
}

/// Frequency of a clean tone from its rising zero crossings (interpolated between samples).
inline double zero_crossing_hz(std::span<const float> samples, int sample_rate) {
  std::vector<double> crossings;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      crossings.push_back(static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]));
    }
  }
  if (crossings.size() < 2) {
    return 0;
  }
  return static_cast<double>(crossings.size() - 1) * sample_rate / (crossings.back() - crossings.front());
}

/// Fundamental frequency between lo_hz and hi_hz by autocorrelation: the shortest lag whose correlation comes
/// close to the best, so that a tone is not taken for its own octave below.
inline double autocorrelation_hz(std::span<const float> samples, int sample_rate, double lo_hz, double hi_hz) {
  const auto shortest = static_cast<std::size_t>(sample_rate / hi_hz);
  const auto longest = static_cast<std::size_t>(sample_rate / lo_hz) + 1;
  std::vector<double> correlation(longest + 2, 0.0);
  for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
    double sum = 0;
    double norm_a = 0;
    double norm_b = 0;
    for (std::size_t i = 0; i + lag < samples.size(); ++i) {
      sum += static_cast<double>(samples[i]) * samples[i + lag];
      norm_a += static_cast<double>(samples[i]) * samples[i];
      norm_b += static_cast<double>(samples[i + lag]) * samples[i + lag];
    }
    correlation[lag] = sum / std::sqrt(norm_a * norm_b);
  }
  const double best = *std::max_element(correlation.begin() + static_cast<std::ptrdiff_t>(shortest),
                                        correlation.begin() + static_cast<std::ptrdiff_t>(longest));
  for (std::size_t lag = shortest; lag < longest; ++lag) {
    const bool local_peak = correlation[lag] >= correlation[lag - 1] && correlation[lag] >= correlation[lag + 1];
    if (local_peak && correlation[lag] >= 0.9 * best) {
      // A parabola through the peak and its neighbours places it between samples.
      const double a = correlation[lag - 1];
      const double b = correlation[lag];
      const double c = correlation[lag + 1];
      const double shift = 0.5 * (a - c) / (a - 2 * b + c);
      return sample_rate / (static_cast<double>(lag) + shift);
    }
  }
  return 0;
}

/// The largest jump from one sample to the next.
inline double max_step(std::span<const float> samples) {
  double largest = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, static_cast<double>(std::abs(samples[i] - samples[i - 1])));
  }
  return largest;
}

/// Jumps from one sample to the next, sorted; steps[steps.size() * q] is the q-quantile.
inline std::vector<double> sorted_steps(std::span<const float> samples) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    steps.push_back(std::abs(samples[i] - samples[i - 1]));
  }
  std::sort(steps.begin(), steps.end());
  return steps;
}

}  // namespace eng::test
