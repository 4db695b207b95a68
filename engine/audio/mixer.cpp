/*
 * Mixes pitched, looping and fading voices into one mono output. The control calls (play, stop,
 * set_pitch, set_volume) only queue commands under the mutex; mix() and advance() take the queue
 * over and then work on `voices_` without the lock, so those two must not run at the same time as
 * each other. `live_` is the shared list of ids that still count as playing, while `voices_` holds
 * what is really sounding, including voices that are fading out. Voices go to a dry or a forest
 * bus, and the sum passes through the limiter.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr int block_frames = 1024;  // longer requests are mixed in blocks of this size
constexpr std::size_t expected_voices = 128;

float clamp_pitch(float pitch) {
  // NaN would poison the voice's position for good; it falls back to the clip's own speed.
  return std::isnan(pitch) ? 1.0F : std::clamp(pitch, Mixer::min_pitch, Mixer::max_pitch);
}

// Written so that NaN, which fails the comparison, becomes 0 like a negative volume; there is no
// upper limit.
float clamp_volume(float volume) { return volume >= 0.0F ? volume : 0.0F; }

}  // namespace

// Each bus holds one block, which is why run() never renders more than `block_frames` at a time.
Mixer::Mixer(int sample_rate)
    : sample_rate_(sample_rate),
      dry_(block_frames),
      forest_(block_frames),
      wet_(block_frames),
      reverb_(sample_rate),
      limiter_(sample_rate) {
  // Room for a busy scene, so that mixing allocates only when unusually many voices start.
  pending_.reserve(expected_voices);
  live_.reserve(expected_voices);
  taken_.reserve(expected_voices);
  voices_.reserve(expected_voices);
}

Mixer::VoiceId Mixer::play(SoundClipPtr clip, const VoiceParams& params) {
  if (!clip || clip->samples.empty() || clip->sample_rate <= 0) {
    return 0;
  }
  return play(std::make_shared<const PendingSound>(std::move(clip)), params);
}

Mixer::VoiceId Mixer::play(PendingSoundPtr sound, const VoiceParams& params) {
  if (!sound || sound->frames() == 0 || sound->sample_rate() <= 0) {
    return 0;
  }
  Command command;
  command.kind = Command::Kind::play;
  command.value = clamp_volume(params.volume);
  command.pitch = clamp_pitch(params.pitch);
  command.loop = params.loop;
  // Any group name other than "Forest" goes to the dry bus.
  command.group = params.group == "Forest" ? Group::forest : Group::dry;
  command.sound = std::move(sound);
  command.take = params.take;
  command.fade_frames = std::max(params.fade_in_frames, 0);
  // The id is given out and both lists are extended under one lock. That keeps `live_` in
  // ascending order, which the binary searches rely on, and puts a voice's play command ahead of
  // any command that refers to it.
  const std::lock_guard lock(mutex_);
  command.id = ++last_id_;
  live_.push_back(command.id);
  const VoiceId id = command.id;
  pending_.push_back(std::move(command));
  return id;
}

void Mixer::stop(VoiceId id, int fade_frames) {
  const std::lock_guard lock(mutex_);
  const auto it = std::lower_bound(live_.begin(), live_.end(), id);
  if (it == live_.end() || *it != id) {
    return;
  }
  // The id leaves `live_` at once, so is_playing() is false while the fade is still to be heard,
  // and later calls for this id do nothing.
  live_.erase(it);
  Command command;
  command.kind = Command::Kind::stop;
  command.id = id;
  // At least one frame, because render_voice() divides by this length.
  command.fade_frames = std::max(fade_frames, 1);
  pending_.push_back(std::move(command));
}

void Mixer::set_pitch(VoiceId id, float pitch) {
  const std::lock_guard lock(mutex_);
  if (!std::binary_search(live_.begin(), live_.end(), id)) {
    return;
  }
  Command command;
  command.kind = Command::Kind::pitch;
  command.id = id;
  // For a pitch command the new pitch travels in `value`; the `pitch` field is read only for a
  // play command, whose `value` is the volume.
  command.value = clamp_pitch(pitch);
  pending_.push_back(std::move(command));
}

void Mixer::set_volume(VoiceId id, float volume) {
  const std::lock_guard lock(mutex_);
  if (!std::binary_search(live_.begin(), live_.end(), id)) {
    return;
  }
  Command command;
  command.kind = Command::Kind::volume;
  command.id = id;
  command.value = clamp_volume(volume);
  pending_.push_back(std::move(command));
}

bool Mixer::is_playing(VoiceId id) const {
  const std::lock_guard lock(mutex_);
  return std::binary_search(live_.begin(), live_.end(), id);
}

void Mixer::take_commands() {
  {
    // Swapping keeps both vectors' storage, so taking commands allocates nothing.
    const std::lock_guard lock(mutex_);
    taken_.swap(pending_);
  }
  // Applied outside the lock, so control calls wait only for the swap. `taken_` is emptied
  // afterwards because the next swap hands it over as the new queue.
  for (auto& command : taken_) {
    apply(command);
  }
  taken_.clear();
}

void Mixer::apply(Command& command) {
  if (command.kind == Command::Kind::play) {
    Voice voice;
    voice.id = command.id;
    // The rate is read before the sound is moved into the voice. A 24000 Hz clip in a 48000 Hz
    // mixer gets 0.5, half a clip sample for each output frame at pitch 1.
    voice.rate_ratio = static_cast<double>(command.sound->sample_rate()) / sample_rate_;
    voice.sound = std::move(command.sound);
    voice.pitch = command.pitch;
    // Both gains start equal, so a new voice does not ramp up from 0 unless a fade-in was asked
    // for.
    voice.gain = command.value;
    voice.target_gain = command.value;
    voice.loop = command.loop;
    voice.group = command.group;
    voice.take = command.take;
    voice.rise_left = command.fade_frames;
    voice.rise_frames = command.fade_frames;
    voices_.push_back(std::move(voice));
    return;
  }
  const auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == command.id; });
  if (it == voices_.end()) {
    return;  // it ended on its own meanwhile
  }
  switch (command.kind) {
    case Command::Kind::stop:
      // A voice stopped before it was heard stays silent; one that is sounding fades out.
      if (!it->started) {
        it->ended = true;
      } else if (it->fade_left < 0) {
        it->fade_left = command.fade_frames;
        it->fade_frames = command.fade_frames;
      }
      break;
    case Command::Kind::pitch:
      it->pitch = command.value;
      break;
    case Command::Kind::volume:
      it->target_gain = command.value;
      break;
    case Command::Kind::play:
      break;
  }
}

void Mixer::mix(float* out, int frames) {
  take_commands();
  run(out, frames);
}

void Mixer::advance(int frames) {
  take_commands();
  run(nullptr, frames);
  // The reverb and the limiter carry state from earlier sound; it is dropped so that it does not
  // leak into what is mixed after the skipped span.
  reverb_.reset();
  limiter_.reset();
}

void Mixer::run(float* out, int frames) {
  for (int done = 0; done < frames;) {
    // A request for 2500 frames is mixed as 1024, 1024 and 452.
    const int count = std::min(block_frames, frames - done);
    if (out != nullptr) {
      std::fill_n(dry_.begin(), count, 0.0F);
      std::fill_n(forest_.begin(), count, 0.0F);
    }
    for (auto& voice : voices_) {
      float* bus = nullptr;
      if (out != nullptr) {
        bus = voice.group == Group::forest ? forest_.data() : dry_.data();
      }
      render_voice(voice, bus, count);
    }
    if (out != nullptr) {
      reverb_.process(forest_.data(), wet_.data(), count);
      float* block = out + done;
      for (int i = 0; i < count; ++i) {
        // Forest voices are heard directly as well as through the reverb output in `wet_`.
        block[i] = headroom * (dry_[i] + forest_[i] + wet_[i]);
      }
      limiter_.process(block, count);
    }
    done += count;
  }
  retire_ended();
}

void Mixer::render_voice(Voice& voice, float* bus, int frames) const {
  if (voice.clip == nullptr) {
    // Only a mix with real output may block until the sound is rendered, and only when
    // `wait_for_rendering_` is set; otherwise the voice asks again in the next block.
    voice.clip = wait_for_rendering_ && bus != nullptr ? voice.sound->wait().get() : voice.sound->ready();
    // Takes count from 1: take 2 picks variants[1], while 0 or a number past the list keeps the
    // main clip.
    if (voice.clip != nullptr && voice.take > 0 && static_cast<std::size_t>(voice.take) <= voice.clip->variants.size())
      voice.clip = voice.clip->variants[static_cast<std::size_t>(voice.take) - 1].get();
  }
  if (voice.clip == nullptr && bus != nullptr) {
    return;  // heard from its first sample once it has been rendered
  }
  // Without output a sound still being rendered moves on by the length it will have.
  const float* data = voice.clip != nullptr ? voice.clip->samples.data() : nullptr;
  const auto size = static_cast<std::int64_t>(voice.clip != nullptr ? voice.clip->samples.size() : voice.sound->frames());
  const auto end = static_cast<double>(size);
  const double step = voice.pitch * voice.rate_ratio;
  // A volume change is spread evenly over this block, so the level does not jump.
  const float gain_step = (voice.target_gain - voice.gain) / static_cast<float>(frames);
  // After the last sample a one-shot fades towards silence and a loop towards its first sample.
  const float after_last = voice.loop && data != nullptr ? data[0] : 0.0F;

  int i = 0;
  while (i < frames && !voice.ended) {
    // Frames until the position passes the end of the clip; within them every read is inside the clip.
    auto until_end = static_cast<std::int64_t>(std::ceil((end - voice.position) / step));
    while (until_end > 1 && voice.position + static_cast<double>(until_end - 1) * step >= end) {
      --until_end;
    }
    int count = static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(until_end, 1), frames - i));
    const bool stopping = voice.fade_left >= 0;
    if (stopping) {
      // The run also stops where the fade-out ends, so `fade_left` reaches exactly 0.
      count = std::min(count, voice.fade_left);
    }
    if (bus != nullptr) {
      for (int j = 0; j < count; ++j) {
        const double position = voice.position + static_cast<double>(j) * step;
        const auto index = static_cast<std::int64_t>(position);
        const auto fraction = static_cast<float>(position - static_cast<double>(index));
        const float a = data[index];
        const float b = index + 1 < size ? data[index + 1] : after_last;
        float gain = voice.gain + gain_step * static_cast<float>(i + j);
        if (stopping) {
          // A fade-out of 4 frames scales by 1, 0.75, 0.5 and 0.25; the fade-in below gives 0,
          // 0.25, 0.5 and 0.75. Both apply when a voice is stopped while still rising.
          gain *= static_cast<float>(voice.fade_left - j) / static_cast<float>(voice.fade_frames);
        }
        if (voice.rise_left > j) {
          gain *= 1.0F - static_cast<float>(voice.rise_left - j) / static_cast<float>(voice.rise_frames);
        }
        bus[i + j] += (a + fraction * (b - a)) * gain;
      }
    }
    voice.position += static_cast<double>(count) * step;
    i += count;
    voice.rise_left = std::max(voice.rise_left - count, 0);
    if (stopping) {
      voice.fade_left -= count;
      voice.ended = voice.fade_left == 0;
    }
    if (voice.position >= end) {
      if (voice.loop) {
        // The overshoot is kept so that the loop stays in time: 101 in a clip of 100 goes on at 1.
        voice.position = std::fmod(voice.position, end);
      } else {
        voice.ended = true;
      }
    }
  }
  voice.gain = voice.target_gain;
  voice.started = true;
}

void Mixer::retire_ended() {
  // Tested without the lock, so a run in which no voice ended does not touch the mutex.
  if (std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; })) {
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    for (const auto& voice : voices_) {
      if (!voice.ended) {
        continue;
      }
      const auto it = std::lower_bound(live_.begin(), live_.end(), voice.id);
      // A voice ended by stop() has already left `live_`, so a missing id is normal here.
      if (it != live_.end() && *it == voice.id) {
        live_.erase(it);
      }
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.ended; });
}

}  // namespace eng
