// An animation clip: keyframe tracks on an object and its named children, and events at key times.
// Loaded by the resources; played by the animation player and the state animator.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace eng {

template <class V>
struct Key {
  float time = 0;
  V value{};
};

struct AnimTrack {
  std::string path;  ///< "" for the animated object itself, else a '/'-separated path of child names
  std::vector<Key<Vec3>> position;
  std::vector<Key<float>> rotation_z;  ///< degrees
  std::vector<Key<Vec3>> scale;
  std::vector<Key<bool>> visible;  ///< the sprite renderer (or image) shown
  std::vector<Key<Color>> color;
};

struct AnimEvent {
  float time = 0;
  std::string message;  ///< sent to the animated object
};

struct AnimClip {
  std::string name;
  float length = 0;  ///< seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

using AnimClipPtr = std::shared_ptr<const AnimClip>;

}  // namespace eng
