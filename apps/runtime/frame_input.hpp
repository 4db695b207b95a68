// The platform's input between two frames, as a front end gathers it from its events: the fingers (the mouse
// button held down is one more), the wheel, the back key, a shake, the device's motion and typed text. Shared by
// the desktop program and the web page.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input.hpp"

namespace app {

class FrameInput {
 public:
  /// The platform's own id of the mouse among its fingers.
  static constexpr long long kMouse = -1;

  /// A finger, known by the platform's id, went down (began), moved, or lifted (ended or cancelled).
  void finger(long long platform_id, eng::TouchPhase phase, eng::Vec2 at);
  /// The mouse's button went down or up at `at`: the mouse is a finger while its button is down.
  void mouse_button(bool down, eng::Vec2 at);
  /// The mouse moved to `at` (a finger moving while its button is down).
  void mouse_moved(eng::Vec2 at);

  void wheel(float notches) { wheel_ += notches; }
  void back() { back_ = true; }
  void shake() { shake_ = true; }
  /// The device's acceleration with gravity, in g, from its sensor: read from now on in place of the resting one.
  void motion(eng::Vec3 g) { motion_ = g; }
  void typed(const std::string& text) { typed_ += text; }
  void erase() { ++erased_; }
  void submit() { submitted_ = true; }

  /// This frame's input, `resting` the acceleration while no sensor has reported; one-frame inputs are cleared
  /// for the next. A finger that went down and up between two frames is reported down in this one and lifted in
  /// the next, so that its press is seen.
  [[nodiscard]] eng::PlatformInput take(eng::Vec3 resting = {0, -1, 0});

 private:
  struct Finger {
    long long platform_id = 0;
    eng::Touch touch;
    std::optional<eng::TouchPhase> lift_next;  // lifted before its press was reported
  };
  Finger* live(long long platform_id);

  std::vector<Finger> fingers_;  // in the order they went down
  int next_id_ = 1;
  bool mouse_down_ = false;
  float wheel_ = 0;
  bool back_ = false, shake_ = false, submitted_ = false;
  std::optional<eng::Vec3> motion_;
  std::string typed_;
  int erased_ = 0;
};

}  // namespace app
