// How we tell two guns' shots apart: the third-octave spectrum of a gun's single shots and the distance of two.
// Used by the shot_bands tool and by the test that keeps every pair of guns audibly different.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace shot_bands {

/// Third-octave bands from 50 Hz up (the last centred near 20 kHz).
inline constexpr int kBands = 27;
inline constexpr double kFirstBandHz = 50;
/// Sound measured from each onset, in seconds.
inline constexpr double kWindowSeconds = 0.25;
/// Bands quieter than this under the loudest are taken as this.
inline constexpr double kFloorDb = -60;

/// Band levels in dB, the loudest band at 0 and none under the floor.
using Spectrum = std::array<double, kBands>;

/// Centre frequency of band `k`.
[[nodiscard]] double band_centre_hz(int k);

/// Power in each band (dB, not normalised) of the window that starts at `onset` seconds: Hann-windowed, summed
/// over the band's FFT bins. A window that runs past the end of `samples` is padded with silence.
[[nodiscard]] std::array<double, kBands> band_power_db(std::span<const float> samples, int sample_rate, double onset);

/// The gun's spectrum: the median over its shots of each band, the loudest band set to 0 dB, floored.
[[nodiscard]] Spectrum third_octaves(std::span<const float> samples, int sample_rate, std::span<const double> onsets);

/// RMS over the bands of the difference of two spectra, in dB; under 4 dB two guns sound alike.
[[nodiscard]] double distance_db(const Spectrum& a, const Spectrum& b);

/// Onsets of shots in a paintball-sim trace: the times of the lines `T sound OBJECT CLIP ...` whose clip starts
/// with `clip_prefix`.
[[nodiscard]] std::vector<double> shot_onsets(std::string_view trace, std::string_view clip_prefix = "shot_");

}  // namespace shot_bands
