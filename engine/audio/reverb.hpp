// The outdoor backdrop of the "Forest" output group: two early echoes off a tree line and a short diffuse tail.
// Owned and run by the mixer on the audio thread; allocates only when built.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Reverb {
 public:
  explicit Reverb(int sample_rate);

  /// Writes the reverberation (wet only) of `frames` input samples to `out`.
  void process(const float* in, float* out, int frames);
  /// Forgets the tail, as if silence had gone in for a long time.
  void reset();

 private:
  struct Line {
    std::vector<float> buffer;
    std::size_t at = 0;
  };
  struct Comb {
    Line line;
    float damped = 0;
  };

  Line echo_;
  std::vector<Comb> combs_;
  std::vector<Line> allpasses_;
  std::size_t echo_near_ = 0;
  std::size_t echo_far_ = 0;
  int quiet_frames_ = 0;
  int tail_frames_ = 0;
  bool idle_ = true;
};

}  // namespace eng
