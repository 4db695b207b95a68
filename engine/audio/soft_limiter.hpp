// The output stage of the mixer: passes normal levels untouched and bends peaks softly below full scale.
// Owned and run by the mixer on the audio thread.
#pragma once

namespace eng {

class SoftLimiter {
 public:
  explicit SoftLimiter(int sample_rate);

  /// Limits `frames` samples in place; afterwards every sample is within -1..1.
  void process(float* samples, int frames);
  /// Forgets recent peaks.
  void reset() { envelope_ = 0; }

  /// Level up to which samples pass unchanged.
  static constexpr float knee = 0.75F;

 private:
  float release_;  // per-sample fall of the peak envelope
  float envelope_ = 0;
};

}  // namespace eng
