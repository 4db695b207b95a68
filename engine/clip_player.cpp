/*
 * Moves a clip's time forward or backward, sends the events passed on the way, then writes the
 * tracks' values at the new time into the object tree. Events go out before the values are
 * written, so handlers see the previous pose. For a cross-fade, PoseSnapshot captures the pose
 * before the clip writes to it and blends after each write.
 */
#include "clip_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/sprite_renderer.hpp"
#include "engine/ui_image.hpp"
#include "engine/world.hpp"

namespace eng {

namespace {

// Needs at least one key, sorted by time. With keys at 0 and 2, t = 0.5 mixes them at 0.25.
template <class V, class F>
V interpolate(const std::vector<Key<V>>& keys, float t, F mix) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t; the two returns above ensure that it exists and has a key
  // before it.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key<V>& k) { return v < k.time; });
  const Key<V>& b = *it;
  const Key<V>& a = *(it - 1);
  float span = b.time - a.time;
  return mix(a.value, b.value, span > 0 ? (t - a.time) / span : 1.f);
}

template <class V>
V step_value(const std::vector<Key<V>>& keys, float t) {
  V v = keys.front().value;
  for (const auto& k : keys) {
    if (k.time > t) break;
    v = k.value;
  }
  return v;
}

// Float steps of a frame add up to a hair short of a key time; as with timed waits, a microsecond counts as there.
constexpr float kTolerance = 1e-6f;

Object* target_of(Object& root, const AnimTrack& track) {
  return track.path.empty() ? &root : root.find_path(track.path);
}

// Covers the span after `from` up to and including `to`, in either direction; `from` itself counts
// only with inclusive_start. The tolerance is applied at both ends so that an event fires once: a
// step ending at 0.4999995 fires one at 0.5, and the next step, starting there, leaves it out.
void fire_events(Object& root, const AnimClip& clip, float from, float to, bool inclusive_start) {
  for (const auto& e : clip.events) {
    bool passed = from < to
                      ? ((inclusive_start ? e.time >= from : e.time > from + kTolerance) && e.time <= to + kTolerance)
                      : ((inclusive_start ? e.time <= from : e.time < from - kTolerance) && e.time >= to - kTolerance);
    if (passed) root.world().send_message(&root, e.message, {}, true);
  }
}

}  // namespace

void sample_clip(Object& root, const AnimClip& clip, float t) {
  for (const auto& track : clip.tracks) {
    Object* o = target_of(root, track);
    if (!o) continue;
    if (!track.position.empty()) o->set_local_position(interpolate(track.position, t, Vec3::lerp));
    if (!track.rotation_z.empty()) {
      // Read first so that the x and y angles are kept.
      Vec3 e = o->local_euler();
      e.z = interpolate(track.rotation_z, t, [](float a, float b, float k) { return lerp(a, b, k); });
      o->set_local_euler(e);
    }
    if (!track.scale.empty()) o->set_local_scale(interpolate(track.scale, t, Vec3::lerp));
    if (!track.visible.empty()) {
      bool v = step_value(track.visible, t);
      if (auto* r = o->get<SpriteRenderer>()) r->set_visible(v);
      if (auto* i = o->get<UiImage>()) i->set_visible(v);
    }
    if (!track.color.empty()) {
      Color c = interpolate(track.color, t, Color::lerp);
      if (auto* r = o->get<SpriteRenderer>()) r->set_color(c);
      if (auto* i = o->get<UiImage>()) i->set_color(c);
    }
  }
}

void advance_clip(Object& root, ClipState& s, float dt) {
  if (!s.playing || !s.clip) return;
  const AnimClip& clip = *s.clip;
  float from = s.time;
  float to = from + dt * s.speed;
  float len = clip.length;
  // An event exactly at the starting end has no earlier step to fire it, so the first step
  // includes that end.
  bool first = from == 0 || (s.speed < 0 && from == len);
  if (clip.loop && len > 0) {
    if (to >= len || to < 0) {
      float wrapped = std::fmod(to, len);
      // fmod keeps the sign: with length 2, running back to -0.25 wraps to 1.75.
      if (wrapped < 0) wrapped += len;
      // A wrapping step fires in two parts. With length 2, going from 1.75 to 2.25 covers 1.75 to
      // 2, then 0 to 0.25.
      fire_events(root, clip, from, s.speed >= 0 ? len : 0, first);
      fire_events(root, clip, s.speed >= 0 ? 0 : len, wrapped, true);
      to = wrapped;
    } else {
      fire_events(root, clip, from, to, first);
    }
    s.time = to;
    sample_clip(root, clip, s.time);
    return;
  }
  if (s.speed > 0 && to >= len - kTolerance) to = len;
  if (s.speed < 0 && to <= kTolerance) to = 0;
  bool ended = to >= len || to <= 0;
  to = std::clamp(to, 0.f, len);
  if (to != from || first) fire_events(root, clip, from, to, first);
  s.time = to;
  sample_clip(root, clip, s.time);
  // The end pose has been written and stays, while the time rewinds to 0. The test on the step
  // keeps a clip waiting at time 0 with dt 0 from counting as ended.
  if (ended && dt * s.speed != 0) {
    s.playing = false;
    s.time = 0;
  }
}

void PoseSnapshot::capture(Object& root, const AnimClip& clip) {
  entries_.clear();
  for (const auto& track : clip.tracks)
    if (Object* o = target_of(root, track))
      entries_.push_back({o->handle(), o->local_position(), o->local_rotation(), o->local_scale()});
}

// Call once after each sample_clip, since it reads the values just written. Weight 0 gives the
// captured pose and 1 the clip's: captured x 2 and written x 6 at 0.25 give 3.
void PoseSnapshot::blend(const World& world, float weight) const {
  for (const auto& e : entries_) {
    Object* o = world.resolve(e.object);
    // The object may be gone since the capture.
    if (!o) continue;
    o->set_local_position(Vec3::lerp(e.position, o->local_position(), weight));
    o->set_local_rotation(Quat::slerp(e.rotation, o->local_rotation(), weight));
    o->set_local_scale(Vec3::lerp(e.scale, o->local_scale(), weight));
  }
}

}  // namespace eng
