// The three-position safety lever on "lock": swipes move it between safe, full automatic and semi-automatic (in
// that order from the top), the lever drawn by the animator of "Kocnica". The belt-fed trigger reads its flags.
#pragma once

#include <string_view>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"
#include "game/controls/swipe_lever.hpp"

namespace game {

class kalasLock : public SwipeLever<kalasLock> {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;    ///< safe
    bool semi = false;      ///< semi-automatic
    bool auto_ = false;     ///< full automatic
    bool down = false;      ///< a gesture has started on the lever and not yet been used
    bool prstDole = false;  ///< a finger is on the lever
  };

  bool lockFree = false;  ///< the gun starts on full automatic
  eng::SoundRef on, off;  ///< the lever moved; the lever at its stop

  static void describe(eng::ClassTable<kalasLock>& t);

  void on_activate() override;
  void on_first_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

 private:
  void swipe_up();
  void swipe_down();
  /// Plays a lever state, sets the position and keeps the other triggers' safety in step with it.
  void move(std::string_view lever_state, bool locked, bool semi, bool full, std::string_view line);
  void stop_click(std::string_view line);
  void note(std::string_view line);
};

}  // namespace game
