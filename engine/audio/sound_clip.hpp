// A rendered sound: mono float samples at a sample rate, shared read-only between the bank and the mixer.
// Made by the sound bank (or a test); played by the mixer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SoundClip {
  std::string name;
  int sample_rate = 48000;
  std::vector<float> samples;  ///< mono, -1..1
  bool seamless_loop = false;  ///< rendered so that its end runs into its start without a seam
  /// Further takes of the same sound with noise of their own (a shot's); the players pick among this clip and them.
  std::vector<std::shared_ptr<const SoundClip>> variants;

  /// Length in seconds.
  [[nodiscard]] double seconds() const;
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace eng
