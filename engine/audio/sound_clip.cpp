/*
 * Lets several threads share one sound that is rendered once: claimed_ picks the thread that
 * renders, and ready_ publishes the result to lock-free readers and to those sleeping in wait().
 */
#include "engine/audio/sound_clip.hpp"

#include <utility>

namespace eng {

double SoundClip::seconds() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0; }

// A null clip is accepted and gives no frames and one take. The fields read from clip are declared
// before clip_, so they are set before it is moved away.
PendingSound::PendingSound(SoundClipPtr clip)
    : name_(clip ? clip->name : std::string()),
      sample_rate_(clip ? clip->sample_rate : 0),
      frames_(clip ? clip->samples.size() : 0),
      takes_(clip ? static_cast<int>(clip->variants.size()) + 1 : 1),
      clip_(std::move(clip)),
      ready_(true) {}

PendingSound::PendingSound(std::string name, int sample_rate, std::size_t frames, int takes, Renderer render)
    : name_(std::move(name)), sample_rate_(sample_rate), frames_(frames), takes_(takes), render_(std::move(render)) {}

void PendingSound::render() const {
  // Only the thread that claims the sound touches its renderer.
  if (claimed_.exchange(true) || !render_) return;
  fulfil(render_());
  render_ = nullptr;  // the recipe it holds is not needed again
}

SoundClipPtr PendingSound::wait() const {
  if (ready()) return clip_;
  render();
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return ready_.load(std::memory_order_acquire); });
  return clip_;
}

void PendingSound::fulfil(SoundClipPtr clip) const {
  {
    const std::lock_guard lock(mutex_);
    // The clip must be in place before ready_ is set, as ready() reads it without the lock.
    clip_ = std::move(clip);
    ready_.store(true, std::memory_order_release);
  }
  done_.notify_all();
}

}  // namespace eng
