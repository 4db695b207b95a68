// The two-state safety of the pump and lever markers on "lock": a swipe one way takes it off safe, the other way
// puts it on, the toolbar's "LockState" toggles it; moves within 0.1 s of the last are refused with a click. A tap
// off safe may also close in on the gun (`zoomLock`). The pump trigger reads `locked` and `prstDole`.
#pragma once

#include <string_view>

#include "engine/class_table.hpp"
#include "engine/resources.hpp"
#include "game/controls/swipe_lever.hpp"

namespace game {

class swipeLockShotgun : public SwipeLever<swipeLockShotgun> {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;    ///< safe
    bool auto_ = false;     ///< off safe: the trigger fires
    bool prstDole = false;  ///< a finger is on the lever
  };

  eng::SoundRef on, off;  ///< the lever moved; the lever refused
  bool lockFree = false;  ///< the gun starts off safe
  bool zoomLock = false;  ///< a tap off safe also moves the gun to its close-up
  bool vertical = false;  ///< the lever moves up and down
  bool invert = false;    ///< swap the directions
  eng::Vec3 movePosOnZoom, movePosOnZoom43;  ///< the close-up's gun position, screens of 1.55:1 and wider / narrower

  static void describe(eng::ClassTable<swipeLockShotgun>& t);

  /// The toolbar's tap.
  void LockState();

  void on_activate() override;
  void on_first_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

 private:
  eng::Routine DoneTrue();
  eng::Routine DoneFalse();
  eng::Routine PromeniPos();

  void toward_fire();
  void toward_safe();

  bool done = false;     ///< the lever-position latch, 0.1 s behind each move: true at fire
  bool OnClick = false;  ///< the press came from the toolbar
};

}  // namespace game
