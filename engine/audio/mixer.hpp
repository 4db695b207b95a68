// The mixer: voices playing clips at their own pitch, volume and loop, summed into output groups, limited softly.
// The main thread sends play, stop and set_* commands; the audio thread (or headless driver) calls mix or advance.
// A sound still being rendered starts when its samples arrive; mixing never waits for it unless asked to.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/reverb.hpp"
#include "engine/audio/soft_limiter.hpp"
#include "engine/audio/sound_clip.hpp"

namespace eng {

/// How a voice plays; `group` names its output ("DefaultEff" or "Forest"; any other name plays dry).
struct VoiceParams {
  float volume = 1;
  float pitch = 1;  ///< speed and pitch together; 1 is the clip's own, clamped to 0.5..2
  bool loop = false;
  std::string group = "DefaultEff";
  int take = 0;  ///< which take of a sound with variants: 0 the sound itself, k its k-th variant
  int fade_in_frames = 0;  ///< the voice rises from silence over this many frames (music), 0 starts at full level
};

class Mixer {
 public:
  using VoiceId = std::uint64_t;  ///< never reused; 0 is "no voice"

  static constexpr float min_pitch = 0.5F;
  static constexpr float max_pitch = 2.0F;
  /// Level each voice is mixed at, leaving room for overlaps before the limiter has to act.
  static constexpr float headroom = 0.7F;
  /// Length of the fade a stopped voice gets instead of a click.
  static constexpr int stop_fade_frames = 192;

  explicit Mixer(int sample_rate = 48000);

  /// Starts `clip` at the first sample of the next mix or advance; returns 0 for a missing or empty clip.
  VoiceId play(SoundClipPtr clip, const VoiceParams& params);
  /// Starts a sound that may still be rendering: mix plays it from its first sample once it is ready (until then
  /// it is playing but silent), advance moves it on by its known length as if it were sounding.
  VoiceId play(PendingSoundPtr sound, const VoiceParams& params);
  /// Makes mix wait for a sound still being rendered, for a driver that writes audio offline and must hear each
  /// sound at the time it was started. Never on a real-time audio thread.
  void wait_for_rendering(bool wait) { wait_for_rendering_ = wait; }
  /// Stops a voice after a fade of `fade_frames` (a few milliseconds unless asked for longer); is_playing is false
  /// from now on.
  void stop(VoiceId id, int fade_frames = stop_fade_frames);
  /// Changes a voice's pitch from the next buffer on (clamped to 0.5..2).
  void set_pitch(VoiceId id, float pitch);
  /// Changes a voice's volume, ramped over the next buffer.
  void set_volume(VoiceId id, float volume);
  /// True from play() until the voice ends or is stopped.
  [[nodiscard]] bool is_playing(VoiceId id) const;

  /// Renders `frames` mono samples (within -1..1) into `out`. Audio thread; allocates nothing unless a voice starts.
  void mix(float* out, int frames);
  /// Moves every voice on by `frames` as mix would, without producing output (the backdrop's tail is dropped).
  void advance(int frames);

  [[nodiscard]] int sample_rate() const { return sample_rate_; }

 private:
  enum class Group : std::uint8_t { dry, forest };

  struct Command {
    enum class Kind : std::uint8_t { play, stop, pitch, volume };
    Kind kind = Kind::play;
    VoiceId id = 0;
    float value = 0;  // pitch or volume
    PendingSoundPtr sound;
    float pitch = 1;
    bool loop = false;
    Group group = Group::dry;
    int take = 0;
    int fade_frames = 0;  // the play's rise or the stop's fade
  };

  struct Voice {
    VoiceId id = 0;
    PendingSoundPtr sound;
    const SoundClip* clip = nullptr;  // the sound's samples, once rendered
    double position = 0;    // in clip samples
    double rate_ratio = 1;  // clip rate over output rate
    float pitch = 1;
    float gain = 1;         // at the start of the next buffer
    float target_gain = 1;  // reached at its end
    int fade_left = -1;     // frames of the stop fade still to play; -1 while not stopping
    int fade_frames = stop_fade_frames;  // the stop fade's whole length
    int rise_left = 0;      // frames of the rise from silence still to play
    int rise_frames = 0;    // the rise's whole length
    bool loop = false;
    bool started = false;  // has been mixed at least once
    bool ended = false;
    Group group = Group::dry;
    int take = 0;  // of the sound's variants, once it is rendered
  };

  void take_commands();
  void apply(Command& command);
  void run(float* out, int frames);
  void render_voice(Voice& voice, float* bus, int frames) const;
  void retire_ended();

  int sample_rate_;
  bool wait_for_rendering_ = false;

  // Shared between the threads, under mutex_.
  mutable std::mutex mutex_;
  std::vector<Command> pending_;
  std::vector<VoiceId> live_;  // sorted, since ids only grow
  VoiceId last_id_ = 0;

  // Audio thread only.
  std::vector<Command> taken_;
  std::vector<Voice> voices_;
  std::vector<float> dry_;
  std::vector<float> forest_;
  std::vector<float> wet_;
  Reverb reverb_;
  SoftLimiter limiter_;
};

}  // namespace eng
