/*
 * Turns play requests into mixer voices and keeps their ids for later stopping, repitching and
 * querying. Both kinds of play go through start(), which varies and traces the sound before it
 * looks for a mixer, so a world without one still gets the trace. The main clip has a single id,
 * where 0 means no voice, while one-shots gather in a list.
 */
#include "sound_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/format.hpp"
#include "engine/world.hpp"

namespace eng {

void SoundSource::on_activate() {
  if (play_on_awake) play();
}

std::uint64_t SoundSource::start(const SoundRef& which, float vol, bool looping, bool one_shot) {
  if (!which) return 0;
  // The variation comes from the world's generator, so that a seeded run plays the same shots again.
  float pitch = pitch_;
  if (vary_pitch > 0) pitch *= 1 + world().random_range(-vary_pitch, vary_pitch);
  // Decibels become a factor: a draw of +6 gives 10^(6/20), about 2, and -6 about 0.5.
  if (vary_volume_db > 0) vol *= std::pow(10.f, world().random_range(-vary_volume_db, vary_volume_db) / 20);
  if (world().tracing())
    world().trace("sound", object().name() + " " + which.name + (one_shot ? " oneshot" : "") +
                               " pitch=" + format_number(pitch) + " volume=" + format_number(vol));
  Mixer* mixer = world().mixer();
  if (!mixer) return 0;
  VoiceParams params;
  params.volume = vol;
  params.pitch = pitch;
  params.loop = looping;
  params.group = group;
  if (!one_shot) params.fade_in_frames = fade_frames(mixer->sample_rate());
  PendingSoundPtr sound = world().resources().sounds().prepare(which.name);
  params.take = pick_take(sound->takes());
  return mixer->play(std::move(sound), params);
}

int SoundSource::pick_take(int takes) {
  if (takes <= 1) return 0;
  int take = world().random_range(0, takes - 1);
  // Stepping over the last take avoids a redraw: with 3 takes and last 1, a draw of 0 stays 0 and
  // 1 becomes 2.
  if (take >= last_take_) ++take;
  last_take_ = take;
  return take;
}

int SoundSource::fade_frames(int sample_rate) const {
  // At least one frame, so a tiny fade does not round to 0, which means none.
  return fade > 0 ? std::max(static_cast<int>(std::lround(fade * static_cast<float>(sample_rate))), 1) : 0;
}

void SoundSource::stop_voice(Mixer& mixer) const {
  mixer.stop(voice_, fade > 0 ? fade_frames(mixer.sample_rate()) : Mixer::stop_fade_frames);
}

void SoundSource::play() {
  // Must precede the assignment below, which overwrites the only id of the old voice.
  if (Mixer* mixer = world().mixer(); mixer && voice_) stop_voice(*mixer);
  voice_ = start(clip, volume, loop, false);
}

void SoundSource::play_one_shot(const SoundRef& one_shot, float volume_scale) {
  if (same_clip_gap > 0) {
    const double now = world().time().real;
    // A dropped start leaves the time alone, so with a gap of 0.1 s, starts at 0, 0.06 and 0.12
    // play the first and third.
    if (one_shot && one_shot.name == last_one_shot_ && now - last_one_shot_time_ < same_clip_gap) return;
    last_one_shot_ = one_shot.name;
    last_one_shot_time_ = now;
  }
  Mixer* mixer = world().mixer();
  // Drops finished voices so the list does not grow with every shot.
  if (mixer)
    std::erase_if(one_shots_, [mixer](std::uint64_t id) { return !mixer->is_playing(id); });
  if (auto id = start(one_shot, volume * volume_scale, false, true)) one_shots_.push_back(id);
}

void SoundSource::stop() {
  if (Mixer* mixer = world().mixer()) {
    if (voice_) stop_voice(*mixer);
    for (auto id : one_shots_) mixer->stop(id);
  }
  voice_ = 0;
  one_shots_.clear();
}

bool SoundSource::is_playing() const {
  Mixer* mixer = world().mixer();
  if (!mixer) return false;
  if (voice_ && mixer->is_playing(voice_)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(), [mixer](auto id) { return mixer->is_playing(id); });
}

void SoundSource::set_pitch(float pitch) {
  pitch_ = pitch;
  if (Mixer* mixer = world().mixer()) {
    if (voice_) mixer->set_pitch(voice_, pitch);
    for (auto id : one_shots_) mixer->set_pitch(id, pitch);
  }
}

}  // namespace eng
