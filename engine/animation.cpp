/*
 * Plays clips on an object by keeping one state for each clip and advancing the states in the late
 * step. A play call picks the state, stops the others and samples its pose at once; a crossfade
 * also keeps a snapshot of the old pose. The late step then moves the clip on and blends from the
 * snapshot with a weight that rises to 1. A `fade_from_` that is not empty marks a running fade.
 */
#include "animation.hpp"

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace eng {

void Animation::on_create() {
  fade_into_ = nullptr;
  states_.clear();
  for (const auto& clip : clips) states_.push_back({clip, 0, 1, false});
}

void Animation::on_activate() {
  if (play_on_awake && !clips.empty()) play(clips.front()->name);
}

ClipState* Animation::state(std::string_view name) {
  // A call that comes before on_create() builds the states here, so that the lookup still finds
  // its clip.
  if (states_.empty() && !clips.empty()) on_create();
  for (auto& s : states_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

void Animation::trace_play(const ClipState& s) const {
  if (!world().tracing()) return;
  world().trace("anim", object().name() + " " + s.clip->name + " t=" + format_number(s.normalized_time()) +
                            " speed=" + format_number(s.speed));
}

bool Animation::play(std::string_view name) {
  ClipState* s = state(name);
  if (!s) {
    world().log().warning("no animation clip \"" + std::string(name) + "\" on " + object().name());
    return false;
  }
  for (auto& other : states_)
    if (&other != s) other.playing = false;
  // A backwards clip resting at time 0 has nothing left to play, so it starts from its end: a 2 s
  // clip at speed -1 starts at 2.
  if (!s->playing && s->speed < 0 && s->time == 0) s->time = s->length();
  s->playing = true;
  fade_from_.clear();
  trace_play(*s);
  sample_clip(object(), *s->clip, s->time);
  return true;
}

bool Animation::play_from(std::string_view name, float normalized_time, float speed, bool blend) {
  if (ClipState* s = state(name)) {
    s->speed = speed;
    s->set_normalized_time(normalized_time);
  }
  return blend ? crossfade(name) : play(name);
}

bool Animation::crossfade(std::string_view name, float fade) {
  ClipState* s = state(name);
  if (!s) return play(name);
  // The pose must be captured before play(), which samples the new clip over it and clears
  // `fade_from_`; the snapshot is stored only afterwards.
  PoseSnapshot before;
  before.capture(object(), *s->clip);
  play(name);
  fade_from_ = std::move(before);
  fade_into_ = s;
  fade_into_end_ = s->speed >= 0 ? s->length() : 0;
  fade_time_ = fade;
  fade_elapsed_ = 0;
  return true;
}

void Animation::stop() {
  fade_into_ = nullptr;
  for (auto& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

void Animation::stop(std::string_view name) {
  if (ClipState* s = state(name)) {
    if (s == fade_into_) fade_into_ = nullptr;
    s->playing = false;
    s->time = 0;
  }
}

bool Animation::is_playing() const {
  for (const auto& s : states_)
    if (s.playing) return true;
  return false;
}

bool Animation::is_playing(std::string_view name) const {
  for (const auto& s : states_)
    if (s.playing && s.clip->name == name) return true;
  return false;
}

void Animation::on_late_frame() {
  float dt = world().time().delta;
  for (auto& s : states_) advance_clip(object(), s, dt);
  if (!fade_from_.empty()) {
    // A clip shorter than the fade has ended and holds its last pose: the fade goes on towards that pose, not
    // towards wherever the last blend left the parts (which would creep back to where the fade began).
    if (fade_into_ && !fade_into_->playing) sample_clip(object(), *fade_into_->clip, fade_into_end_);
    fade_elapsed_ += dt;
    // At 0.15 s of a 0.3 s fade the weight is 0.5; a fade of 0 s gives 1 and ends in this step.
    float w = fade_time_ > 0 ? clamp01(fade_elapsed_ / fade_time_) : 1.f;
    fade_from_.blend(world(), w);
    if (w >= 1) fade_from_.clear();
  }
}

}  // namespace eng
