// The two-state safety of the pump and lever markers on "lock": a swipe one way takes it off safe, the other way
// puts it on, the toolbar's "LockState" toggles it; moves within 0.1 s of the last are refused with a click. A tap
// off safe may also close in on the gun (`zoomLock`). The pump trigger reads `locked` and `prstDole`.
#pragma once

#include <string_view>

#include "engine/animation.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class swipeLockShotgun : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;    ///< safe
    bool auto_ = false;     ///< off safe: the trigger fires
    bool prstDole = false;  ///< a finger is on the lever
  };

  eng::Vec2 firstPressPos, secondPressPos, currentSwipe;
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
  void on_deactivate() override;

 private:
  eng::Routine DoneTrue();
  eng::Routine DoneFalse();
  eng::Routine PromeniPos();

  void toward_fire();
  void toward_safe();
  void play_sound(const eng::SoundRef& clip);

  eng::Ref<eng::Animation> anim;
  eng::Ref<eng::SoundSource> aud;
  bool done = false;     ///< the lever-position latch, 0.1 s behind each move: true at fire
  bool OnClick = false;  ///< the press came from the toolbar
};

}  // namespace game
