#include "sound_source.hpp"

#include <algorithm>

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
  if (world().tracing())
    world().trace("sound", object().name() + " " + which.name + (one_shot ? " oneshot" : "") +
                               " pitch=" + format_number(pitch_) + " volume=" + format_number(vol));
  Mixer* mixer = world().mixer();
  if (!mixer) return 0;
  VoiceParams params;
  params.volume = vol;
  params.pitch = pitch_;
  params.loop = looping;
  params.group = group;
  return mixer->play(world().resources().sounds().prepare(which.name), params);
}

void SoundSource::play() {
  if (Mixer* mixer = world().mixer(); mixer && voice_) mixer->stop(voice_);
  voice_ = start(clip, volume, loop, false);
}

void SoundSource::play_one_shot(const SoundRef& one_shot, float volume_scale) {
  Mixer* mixer = world().mixer();
  if (mixer)
    std::erase_if(one_shots_, [mixer](std::uint64_t id) { return !mixer->is_playing(id); });
  if (auto id = start(one_shot, volume * volume_scale, false, true)) one_shots_.push_back(id);
}

void SoundSource::stop() {
  if (Mixer* mixer = world().mixer()) {
    if (voice_) mixer->stop(voice_);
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
