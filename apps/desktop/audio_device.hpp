// Owns SDL's default sound output: opens it at 48 kHz float, and feeds it mono samples from SDL's audio thread.
// The desktop program makes one over the mixer; with no sound card it stays closed and the game runs silent.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

namespace desktop {

class AudioDevice {
 public:
  /// Fills `frames` mono samples (-1..1); called on SDL's audio thread, so it must not block.
  using Fill = std::function<void(float* mono, int frames)>;

  static constexpr int kSampleRate = 48000;
  static constexpr int kMaxBufferFrames = 512;

  /// Opens the default output and starts calling `fill`. With no output available it logs a warning and
  /// stays closed, which the game treats as muted, not as an error.
  explicit AudioDevice(Fill fill);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  [[nodiscard]] bool is_open() const { return device_ != 0; }
  /// Channels the device granted (mono is copied into the first two); 0 when closed.
  [[nodiscard]] int channels() const { return channels_; }
  /// Frames per call of the fill function, at most kMaxBufferFrames; 0 when closed.
  [[nodiscard]] int buffer_frames() const { return buffer_frames_; }

  /// Stops or restarts the calls, as when the app goes to the background and comes back.
  void set_playing(bool playing);

  /// Holds the audio thread off while the caller changes what the fill function reads (std::lock_guard works).
  void lock();
  void unlock();

 private:
  static void on_audio(void* self, Uint8* stream, int bytes);
  void write(float* out, int frames);

  Fill fill_;
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 0;
  int buffer_frames_ = 0;
  bool subsystem_started_ = false;
  std::vector<float> mono_;  // sized at open, so the audio thread never allocates
};

}  // namespace desktop
