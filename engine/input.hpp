// This frame's input as the components read it: pointer, touches, accelerometer, wheel, back key, typed text.
// The front end fills PlatformInput before each frame; the world keeps this frame's and last frame's.
#pragma once

#include <string>
#include <vector>

#include "engine/math.hpp"

namespace eng {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
  int id = 0;
  Vec2 position;  ///< screen pixels, y up
  Vec2 delta;     ///< movement since last frame
  TouchPhase phase = TouchPhase::began;
};

/// What the platform reports for one frame.
struct PlatformInput {
  bool pointer_held = false;  ///< the primary pointer (mouse button or first finger) is down
  Vec2 pointer;               ///< screen pixels, y up
  std::vector<Touch> touches;
  Vec3 acceleration{0, -1, 0};  ///< in g; a phone held upright reads (0, -1, 0)
  float wheel = 0;
  bool back = false;            ///< the back key went down this frame
  std::string typed;            ///< text typed this frame (UTF-8)
  int erased = 0;               ///< backspaces this frame
  bool submitted = false;       ///< Enter this frame
};

class Input {
 public:
  [[nodiscard]] const std::vector<Touch>& touches() const { return now_.touches; }
  [[nodiscard]] int touch_count() const { return static_cast<int>(now_.touches.size()); }
  [[nodiscard]] const Touch& touch(int i) const { return now_.touches.at(static_cast<std::size_t>(i)); }
  [[nodiscard]] Vec3 acceleration() const { return now_.acceleration; }
  [[nodiscard]] float wheel() const { return now_.wheel; }
  [[nodiscard]] bool back_pressed() const { return now_.back; }
  [[nodiscard]] Vec2 pointer_position() const { return now_.pointer; }
  [[nodiscard]] bool pointer_held() const { return now_.pointer_held; }
  [[nodiscard]] bool pointer_pressed() const { return now_.pointer_held && !before_.pointer_held; }
  [[nodiscard]] bool pointer_released() const { return !now_.pointer_held && before_.pointer_held; }
  [[nodiscard]] bool pointer_moved() const { return now_.pointer != before_.pointer; }
  [[nodiscard]] const std::string& typed() const { return now_.typed; }
  [[nodiscard]] int erased() const { return now_.erased; }
  [[nodiscard]] bool submitted() const { return now_.submitted; }

  /// Starts a frame with what the platform reported.
  void begin_frame(PlatformInput input) {
    before_ = std::move(now_);
    now_ = std::move(input);
  }

 private:
  PlatformInput now_, before_;
};

}  // namespace eng
