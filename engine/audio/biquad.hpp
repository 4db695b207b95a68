// A second-order filter section (low-pass, high-pass, band-pass) whose cutoff may change while it runs.
// Used by the synthesizer for the filters of recipe layers.
#pragma once

namespace eng {

class Biquad {
 public:
  enum class Type { lowpass, highpass, bandpass };

  /// A filter of `type` at `sample_rate`; call tune() before the first sample.
  Biquad(Type type, double sample_rate);

  /// Sets the cutoff (band centre for band-pass) and resonance; keeps the running state so sweeps stay smooth.
  void tune(double hz, double q);
  /// Filters one sample.
  [[nodiscard]] double process(double x);

 private:
  Type type_;
  double sample_rate_;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

}  // namespace eng
