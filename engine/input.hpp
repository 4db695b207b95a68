// This frame's input as the components read it: fingers, accelerometer, wheel, back key, typed text.
// The front end fills PlatformInput before each frame; the world keeps this frame's and points the pointer
// queries at each finger in turn while it runs that finger's pointer events.
#pragma once

#include <string>
#include <vector>

#include "engine/math.hpp"

namespace eng {

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
  int id = 0;     ///< the same for one finger from its press to its lift
  Vec2 position;  ///< screen pixels, y up
  Vec2 delta;     ///< movement since last frame
  TouchPhase phase = TouchPhase::began;

  /// Still on the screen this frame (not lifting).
  [[nodiscard]] bool down() const { return phase != TouchPhase::ended && phase != TouchPhase::cancelled; }
};

/// What the platform reports for one frame.
struct PlatformInput {
  /// Every finger on the screen, and each one once more in the frame it lifts (ended), in the order they went
  /// down; a desktop's mouse button held down is a finger too. The first is the primary pointer.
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

  // The pointer: inside a pointer event, the finger the event is for; elsewhere the primary pointer (the first
  // finger). With no finger down it rests where the last one was.
  [[nodiscard]] Vec2 pointer_position() const { return pointer_.position; }
  [[nodiscard]] bool pointer_held() const { return has_pointer_ && pointer_.down(); }
  [[nodiscard]] bool pointer_pressed() const { return has_pointer_ && pointer_.phase == TouchPhase::began; }
  [[nodiscard]] bool pointer_released() const { return has_pointer_ && !pointer_.down(); }
  [[nodiscard]] bool pointer_moved() const { return has_pointer_ && !(pointer_.delta == Vec2{}); }
  /// The finger of the pointer queries above (see pointer_position).
  [[nodiscard]] int pointer_id() const { return pointer_.id; }
  /// The finger `id` is on the screen this frame.
  [[nodiscard]] bool finger_down(int id) const {
    for (const Touch& t : now_.touches)
      if (t.id == id) return t.down();
    return false;
  }

  [[nodiscard]] const std::string& typed() const { return now_.typed; }
  [[nodiscard]] int erased() const { return now_.erased; }
  [[nodiscard]] bool submitted() const { return now_.submitted; }

  /// Starts a frame with what the platform reported.
  void begin_frame(PlatformInput input) {
    now_ = std::move(input);
    point_at_primary();
  }

  /// The pointer queries follow `finger` (the world, while it runs that finger's events).
  void point_at(const Touch& finger) {
    pointer_ = finger;
    has_pointer_ = true;
  }
  /// The pointer queries follow the primary pointer again.
  void point_at_primary() {
    has_pointer_ = !now_.touches.empty();
    if (has_pointer_) {
      pointer_ = now_.touches.front();
    } else {
      pointer_.delta = {};
      pointer_.phase = TouchPhase::ended;
    }
  }

 private:
  PlatformInput now_;
  Touch pointer_{0, {}, {}, TouchPhase::ended};
  bool has_pointer_ = false;
};

}  // namespace eng
