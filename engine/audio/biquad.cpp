#include "engine/audio/biquad.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

Biquad::Biquad(Type type, double sample_rate) : type_(type), sample_rate_(sample_rate) {}

void Biquad::tune(double hz, double q) {
  // Above ~0.45 of the rate the coefficients lose their meaning; below 10 Hz nothing is audible.
  const double f = std::clamp(hz, 10.0, 0.45 * sample_rate_);
  const double w0 = 2.0 * std::numbers::pi * f / sample_rate_;
  const double cos_w = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
  double b0 = 0;
  double b1 = 0;
  double b2 = 0;
  switch (type_) {
    case Type::lowpass:
      b0 = (1.0 - cos_w) / 2.0;
      b1 = 1.0 - cos_w;
      b2 = b0;
      break;
    case Type::highpass:
      b0 = (1.0 + cos_w) / 2.0;
      b1 = -(1.0 + cos_w);
      b2 = b0;
      break;
    case Type::bandpass:
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  const double a0 = 1.0 + alpha;
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2.0 * cos_w / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Biquad::process(double x) {
  // Transposed direct form II: two state values, well behaved when the coefficients move.
  const double y = b0_ * x + z1_;
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return y;
}

}  // namespace eng
