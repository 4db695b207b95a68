/*
 * Measures shots as levels in third-octave bands and compares guns by them. shot_onsets() finds
 * the shot times in a trace, third_octaves() runs band_power_db() at each and merges the results
 * into one Spectrum, and distance_db() compares two of those. Spectra are relative to their own
 * loudest band, so overall volume largely drops out of the comparison.
 */
#include "third_octaves.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <sstream>
#include <string>

namespace shot_bands {

namespace {

// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& x) {
  const std::size_t n = x.size();
  // Puts the items in bit-reversed order, j being i with its bits mirrored: for n = 8, items 1
  // (001) and 4 (100) change places. Swapping only when i < j keeps a pair from being swapped
  // back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1U;
    for (; j & bit; bit >>= 1U) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  // Joins neighbouring transforms of half the length into one of `len`, doubling until the whole
  // array is done.
  for (std::size_t len = 2; len <= n; len <<= 1U) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const auto even = x[i + k];
        const auto odd = x[i + k + len / 2] * w;
        x[i + k] = even + odd;
        x[i + k + len / 2] = even - odd;
        w *= step;
      }
    }
  }
}

std::size_t power_of_two_at_least(std::size_t n) {
  std::size_t size = 1;
  while (size < n) size <<= 1U;
  return size;
}

}  // namespace

// Three bands make an octave, so band 3 is centred at 100 Hz.
double band_centre_hz(int k) { return kFirstBandHz * std::exp2(k / 3.0); }

std::array<double, kBands> band_power_db(std::span<const float> samples, int sample_rate, double onset) {
  const auto window = static_cast<std::size_t>(std::lround(kWindowSeconds * sample_rate));
  const auto first = static_cast<std::ptrdiff_t>(std::lround(onset * sample_rate));
  // At 48000 Hz the window is 12000 samples and the transform 16384; the rest stays zero.
  const std::size_t size = power_of_two_at_least(window);
  std::vector<std::complex<double>> spectrum(size);
  for (std::size_t i = 0; i < window; ++i) {
    const std::ptrdiff_t at = first + static_cast<std::ptrdiff_t>(i);
    if (at < 0 || at >= static_cast<std::ptrdiff_t>(samples.size())) continue;
    const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                             static_cast<double>(window - 1));
    spectrum[i] = samples[static_cast<std::size_t>(at)] * hann;
  }
  fft(spectrum);

  std::array<double, kBands> power{};
  const double bin_hz = static_cast<double>(sample_rate) / static_cast<double>(size);
  // Bin 0 is left out because its frequency of 0 has no logarithm.
  for (std::size_t bin = 1; bin < size / 2; ++bin) {
    const double hz = static_cast<double>(bin) * bin_hz;
    // Rounds to the nearest centre on the logarithmic scale: 60 Hz gives 0.79 + 0.5, so band 1.
    const int band = static_cast<int>(std::floor(3.0 * std::log2(hz / kFirstBandHz) + 0.5));
    if (band >= 0 && band < kBands) power[static_cast<std::size_t>(band)] += std::norm(spectrum[bin]);
  }
  std::array<double, kBands> db{};
  // The tiny addend turns a silent band into -300 dB instead of minus infinity.
  for (int k = 0; k < kBands; ++k) db[k] = 10.0 * std::log10(power[k] + 1e-30);
  return db;
}

Spectrum third_octaves(std::span<const float> samples, int sample_rate, std::span<const double> onsets) {
  std::vector<std::array<double, kBands>> shots;
  for (const double onset : onsets) shots.push_back(band_power_db(samples, sample_rate, onset));
  Spectrum median{};
  median.fill(kFloorDb);
  if (shots.empty()) return median;
  for (int k = 0; k < kBands; ++k) {
    std::vector<double> values;
    for (const auto& shot : shots) values.push_back(shot[k]);
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    median[k] = values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
  }
  const double loudest = *std::max_element(median.begin(), median.end());
  // With the loudest band at -20, one at -90 becomes -70 and is raised to -60.
  for (double& band : median) band = std::max(band - loudest, kFloorDb);
  return median;
}

double distance_db(const Spectrum& a, const Spectrum& b) {
  double sum = 0;
  for (int k = 0; k < kBands; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(sum / kBands);
}

std::vector<double> shot_onsets(std::string_view trace, std::string_view clip_prefix) {
  std::vector<double> onsets;
  std::istringstream lines{std::string(trace)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string time, kind, object, clip;
    // Lines with fewer than four words are skipped, and the time is parsed only once the line is
    // known to be a matching sound.
    if (!(words >> time >> kind >> object >> clip) || kind != "sound" || !clip.starts_with(clip_prefix)) continue;
    onsets.push_back(std::stod(time));
  }
  return onsets;
}

}  // namespace shot_bands
