// A rendered sound: mono float samples at a sample rate, shared read-only between the bank and the mixer; and a
// sound still being rendered, whose length is known at once. Made by the sound bank (or a test); played by the mixer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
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

/// A clip the sound bank's worker may still be rendering. Its length is known from the recipe before it is
/// rendered, so that a player can start it at once and the mixer moves it on in time until its samples arrive.
class PendingSound {
 public:
  using Renderer = std::function<SoundClipPtr()>;

  /// A sound that is ready already.
  explicit PendingSound(SoundClipPtr clip);
  /// A sound that will be `frames` samples long at `sample_rate` once rendered, in `takes` takes (its variants):
  /// by `render` when it is given (see render()), otherwise handed over by fulfil().
  PendingSound(std::string name, int sample_rate, std::size_t frames, int takes = 1, Renderer render = {});

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int sample_rate() const { return sample_rate_; }
  /// The clip's samples once rendered (the renderer may add a seam's overhang, which the length leaves out).
  [[nodiscard]] std::size_t frames() const { return frames_; }
  /// How many takes the clip has: itself and its variants.
  [[nodiscard]] int takes() const { return takes_; }
  /// The clip, or null while it is being rendered. Never blocks (the audio thread asks).
  [[nodiscard]] const SoundClip* ready() const {
    return ready_.load(std::memory_order_acquire) ? clip_.get() : nullptr;
  }
  /// The clip, rendered now on the calling thread if nobody has started it yet, else waited for.
  [[nodiscard]] SoundClipPtr wait() const;
  /// Renders the clip on the calling thread unless another thread has claimed it already (whoever comes first
  /// renders, the others wait in wait()). Does nothing without a renderer.
  void render() const;
  /// Hands over the rendered clip and wakes whoever waits. Called once, by the renderer.
  void fulfil(SoundClipPtr clip) const;

 private:
  std::string name_;
  int sample_rate_;
  std::size_t frames_;
  int takes_ = 1;
  // Rendering is the sound's own business, so a const sound can be rendered by whoever needs it first.
  mutable Renderer render_;
  mutable std::atomic<bool> claimed_{false};
  mutable SoundClipPtr clip_;
  mutable std::atomic<bool> ready_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable done_;
};

using PendingSoundPtr = std::shared_ptr<const PendingSound>;

}  // namespace eng
