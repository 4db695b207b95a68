/*
 * Turns a block of samples into two echoes and a decaying tail, without the dry signal. Samples
 * enter one echo line read at two delays, and also parallel combs whose sum runs through the
 * all-passes in series. The lines carry over from call to call, so blocks must arrive in playing
 * order. While idle_ is set the lines hold nothing but zeros, which lets silent blocks skip the
 * sample loop.
 */
#include "engine/audio/reverb.hpp"

#include <algorithm>

namespace eng {

namespace {

// Comb and all-pass lengths (in samples at 48 kHz) are mutually prime so their echoes do not pile up into a pitch.
constexpr int comb_lengths[] = {1213, 1291, 1389, 1475};
constexpr int allpass_lengths[] = {601, 479};
// Each pass loses about 2.4 dB, so 60 dB takes some 25 passes of 25 to 31 ms.
constexpr float comb_feedback = 0.76F;  // about 0.7 s to fall 60 dB: open ground, not a hall
constexpr float comb_damping = 0.35F;   // leaves absorb the highs first
constexpr float allpass_gain = 0.5F;
constexpr float tail_gain = 0.11F;
constexpr double echo_near_seconds = 0.085;
constexpr double echo_far_seconds = 0.19;
constexpr float echo_near_gain = 0.22F;
constexpr float echo_far_gain = 0.12F;
constexpr double tail_seconds = 3.0;  // after this much silence in, nothing audible comes out

// At 44100 Hz a length of 1213 becomes 1114. The floor of 1 keeps a line from being empty, as its
// position wraps modulo its size.
std::size_t scaled(int length_at_48k, int sample_rate) {
  return std::max<std::size_t>(1,
                               static_cast<std::size_t>(static_cast<long long>(length_at_48k) * sample_rate / 48000));
}

}  // namespace

Reverb::Reverb(int sample_rate)
    : echo_near_(static_cast<std::size_t>(echo_near_seconds * sample_rate)),
      echo_far_(static_cast<std::size_t>(echo_far_seconds * sample_rate)),
      tail_frames_(static_cast<int>(tail_seconds * sample_rate)) {
  // The extra slot lets the current sample and the one echo_far_ samples back be held together.
  echo_.buffer.assign(echo_far_ + 1, 0.0F);
  for (const int length : comb_lengths) {
    combs_.push_back(Comb{Line{std::vector<float>(scaled(length, sample_rate), 0.0F)}});
  }
  for (const int length : allpass_lengths) {
    allpasses_.push_back(Line{std::vector<float>(scaled(length, sample_rate), 0.0F)});
  }
}

void Reverb::reset() {
  if (idle_) {
    return;
  }
  std::fill(echo_.buffer.begin(), echo_.buffer.end(), 0.0F);
  for (auto& comb : combs_) {
    std::fill(comb.line.buffer.begin(), comb.line.buffer.end(), 0.0F);
    comb.damped = 0;
  }
  for (auto& allpass : allpasses_) {
    std::fill(allpass.buffer.begin(), allpass.buffer.end(), 0.0F);
  }
  idle_ = true;
}

void Reverb::process(const float* in, float* out, int frames) {
  const bool input = std::any_of(in, in + frames, [](float x) { return x != 0.0F; });
  // Counts silence across blocks: at 48 kHz with 512-frame blocks, the 282nd quiet one passes the
  // limit of 144000.
  quiet_frames_ = input ? 0 : quiet_frames_ + frames;
  // Most of the time nothing plays through the backdrop; then it costs nothing.
  if (!input && (idle_ || quiet_frames_ > tail_frames_)) {
    reset();
    std::fill(out, out + frames, 0.0F);
    return;
  }
  idle_ = false;
  const std::size_t echo_size = echo_.buffer.size();
  for (int i = 0; i < frames; ++i) {
    const float x = in[i];
    echo_.buffer[echo_.at] = x;
    // Adding echo_size first keeps the unsigned subtraction from going below zero.
    const float near = echo_.buffer[(echo_.at + echo_size - echo_near_) % echo_size];
    const float far = echo_.buffer[(echo_.at + echo_size - echo_far_) % echo_size];
    echo_.at = (echo_.at + 1) % echo_size;

    float tail = 0;
    for (auto& comb : combs_) {
      auto& line = comb.line;
      const float delayed = line.buffer[line.at];
      comb.damped = delayed * (1.0F - comb_damping) + comb.damped * comb_damping;
      // The oldest sample was read above before this overwrites it, so the delay equals the line's
      // length.
      line.buffer[line.at] = x + comb.damped * comb_feedback;
      line.at = (line.at + 1) % line.buffer.size();
      tail += delayed;
    }
    for (auto& line : allpasses_) {
      const float delayed = line.buffer[line.at];
      // Stored before tail changes, since both formulas need the incoming value: 1 into an empty
      // line stores 1 and gives -0.5.
      line.buffer[line.at] = tail + delayed * allpass_gain;
      tail = delayed - tail * allpass_gain;
      line.at = (line.at + 1) % line.buffer.size();
    }
    out[i] = near * echo_near_gain + far * echo_far_gain + tail * tail_gain;
  }
}

}  // namespace eng
