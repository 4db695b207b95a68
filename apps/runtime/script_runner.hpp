// Runs a script of user actions against a runtime: scenes, frames, pointer and finger gestures on named
// objects, the accelerometer, the back key, host answers, store writes and state prints.
// Shared by paintball-sim, the desktop program's --script and the behaviour tests.
#pragma once

#include <array>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "apps/runtime/runtime.hpp"
#include "engine/input.hpp"

namespace app {

/// A script line that cannot run: names the script and the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptRunner {
 public:
  /// `run_frame` runs one frame with the given input (the sim steps the world; the desktop also draws).
  ScriptRunner(Runtime& runtime, int fps, std::ostream& out, std::function<void(eng::PlatformInput)> run_frame);

  /// Runs every line; stops early when the app ends. Throws ScriptError.
  void run(std::istream& script, std::string_view script_name);
  /// Runs one line (without the comment).
  void run_line(std::string_view line);
  /// Prints a `STATE` line.
  void print_state();
  /// Prints a `STORE` line.
  void print_store();
  /// Prints an `OBJECT` line: the object's place, activity and what it shows; `OBJECT null` when there is none.
  void print_object(const std::string& name);
  /// Prints a `CAMERA` line: the main camera's size, aspect, background and mirror flag.
  void print_camera();

 private:
  void frame();
  void frames(int n);
  void press(eng::Vec2 at);
  void move_to(eng::Vec2 at);
  void release();
  [[nodiscard]] eng::Vec2 centre_of(const std::string& name) const;
  void open_gun(int position);
  /// `open-gun NAME`: a catalogue gun through its menu position, a shelf gun through the more-weapons panel.
  void open_gun(const std::string& name);
  void to_start_menu();
  eng::Object* open_gun_menu(int position);
  void wait_for_gun_view();
  /// `type NAME TEXT`: a tap on the input field, its text replaced by TEXT as typed, Enter.
  void type_into(const std::string& name, const std::string& text);
  /// `date YYYY-MM-DD`: the date clock reads that day from now on, until the next `date`.
  void wait_downloads();
  void set_date(const std::string& text);
  [[noreturn]] void fail(const std::string& message) const;

  Runtime& runtime_;
  int fps_;
  std::ostream& out_;
  std::function<void(eng::PlatformInput)> run_frame_;
  std::string where_;

  // What the platform reports, carried from frame to frame: two fingers, the first for every gesture but those
  // of `second`.
  struct Finger {
    int id = 0;
    bool held = false;
    bool reported = false;  // to report this frame (down, or lifted in it)
    eng::Vec2 at, last;
    eng::TouchPhase phase = eng::TouchPhase::began;
    long long went_down = 0;  // the order of the presses
  };
  static constexpr std::size_t kFingers = 2;
  std::array<Finger, kFingers> fingers_{};
  std::size_t finger_ = 0;  // the finger of the gesture being run
  long long presses_ = 0;
  eng::Vec3 accel_{0, -1, 0};
  eng::Vec3 accel_spike_{};
  float wheel_ = 0;
  bool back_ = false;
  std::string typed_;  // keyboard text, Backspaces and Enter for the next frame
  int erased_ = 0;
  bool submitted_ = false;
};

}  // namespace app
