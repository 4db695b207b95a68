// Plays one animation clip on an object tree: advances time, fires key-time events, writes the animated values.
// Shared by the animation player and the state animator.
#pragma once

#include <vector>

#include "engine/anim_clip.hpp"
#include "engine/object.hpp"

namespace eng {

class World;

/// One clip's playback state.
struct ClipState {
  AnimClipPtr clip;
  float time = 0;  ///< seconds into the clip
  float speed = 1;
  bool playing = false;
  [[nodiscard]] float length() const { return clip ? clip->length : 0.f; }
  [[nodiscard]] float normalized_time() const { return length() > 0 ? time / length() : 0.f; }
  void set_normalized_time(float t) { time = t * length(); }
};

/// The values a clip is about to animate, captured so that a cross-fade can blend from them.
class PoseSnapshot {
 public:
  void capture(Object& root, const AnimClip& clip);
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  /// Blends what the clip has just written towards the captured values by (1 - weight).
  void blend(const World& world, float weight) const;

 private:
  struct Entry {
    ObjectHandle object;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  std::vector<Entry> entries_;
};

/// Writes the clip's values at `time` into the tree under `root`.
void sample_clip(Object& root, const AnimClip& clip, float time);
/// Advances by `dt` seconds (times the state's speed), firing the events passed on the way and writing the
/// values; a clip that does not loop stops at its end (or at its start when running backwards).
void advance_clip(Object& root, ClipState& state, float dt);

}  // namespace eng
