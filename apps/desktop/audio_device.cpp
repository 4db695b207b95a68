/*
 * Hands SDL's callback blocks of mono samples from the fill function, copied out to the channels
 * the device granted. The constructor prepares the channel count and scratch buffer before the
 * callback may run, and the callback then uses them until the destructor closes the device.
 * Without an open device, the control methods do nothing.
 */
#include "apps/desktop/audio_device.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace desktop {

AudioDevice::AudioDevice(Fill fill) : fill_(std::move(fill)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    spdlog::warn("audio: no sound output ({}); running silent", SDL_GetError());
    return;
  }
  subsystem_started_ = true;

  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kMaxBufferFrames;
  want.callback = &AudioDevice::on_audio;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Rate, format and buffer are held to what was asked (SDL converts where the hardware differs); the
  // channel count is taken as granted.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    spdlog::warn("audio: cannot open the default output ({}); running silent", SDL_GetError());
    return;
  }
  channels_ = have.channels;
  buffer_frames_ = have.samples;
  mono_.assign(static_cast<std::size_t>(buffer_frames_), 0.f);
  spdlog::info("audio: {} Hz, {} channel(s), {} frames a buffer", have.freq, channels_, buffer_frames_);
  // SDL opens a device paused, so no callback runs before this call; the fields that write() reads
  // must be set above it.
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  // Tracked apart from device_, since the subsystem can start and the device still fail to open.
  if (subsystem_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::set_playing(bool playing) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, playing ? 0 : 1);
}

void AudioDevice::lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void AudioDevice::unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioDevice::on_audio(void* self, Uint8* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int frame_bytes = static_cast<int>(sizeof(float)) * device->channels_;
  device->write(reinterpret_cast<float*>(stream), bytes / frame_bytes);
}

void AudioDevice::write(float* out, int frames) {
  const int stride = channels_;
  while (frames > 0) {
    // A request longer than mono_ is served in pieces: with a 512-frame buffer, 1200 frames go as
    // 512, 512 and 176.
    const int n = std::min(frames, buffer_frames_);
    float* mono = mono_.data();
    if (fill_) {
      fill_(mono, n);
    } else {
      std::fill_n(mono, n, 0.f);
    }
    for (int i = 0; i < n; ++i, out += stride) {
      // A one-channel device takes the sample once; channels past the second get silence.
      for (int ch = 0; ch < stride; ++ch) out[ch] = ch < 2 ? mono[i] : 0.f;
    }
    frames -= n;
  }
}

}  // namespace desktop
