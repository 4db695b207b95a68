// The safety and fire-mode lever of the generic gun family: swipes and toolbar taps move it between safe, semi and
// full automatic. The triggers read its class-wide flags before every shot; the toolbar sends it "LockState".
#pragma once

#include <string_view>

#include "engine/animation.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"
#include "game/controls/swipe_lever.hpp"

namespace game {

class swipeHoriz : public SwipeLever<swipeHoriz> {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool locked = false;    ///< safe: the triggers do not fire
    bool auto_ = false;     ///< semi-automatic selected
    bool fAutob = false;    ///< full automatic selected
    bool prstDole = false;  ///< a finger is on the lever
  };

  eng::SoundRef on, off, lockedsnd;         ///< lever moved; moved off safe; refused
  bool lockFree = false;                    ///< the gun starts with the safety off
  bool zoomLock = false;                    ///< taking the safety off also zooms onto the lever
  bool threeStates = false;                 ///< safe, semi and full
  bool xm8 = false;                         ///< three-state lever with mirrored directions
  bool done = false;                        ///< the lever rests at semi (follows each move by 0.07 s)
  bool vertical = false;                    ///< the lever moves up and down
  bool invert = false;                      ///< swap the directions of a two-state lever
  bool OnClick = false;                     ///< the current press came from the toolbar
  bool openPanel = false;                   ///< read by the trigger to choose its firing sequence
  eng::Vec3 movePosOnZoom43;  ///< where the gun goes for the close-up on screens narrower than 1.55:1
  eng::Vec3 movePosOnZoom;    ///< the same on screens of 1.55:1 and wider

  static void describe(eng::ClassTable<swipeHoriz>& t);

  /// The toolbar's tap: one step of the lever's cycle.
  void LockState();
  /// Safe to semi.
  void lockedOff();
  /// Semi to safe.
  void LockedOn();
  /// Semi to full (the tap cycle).
  void FullAuto();

  void on_activate() override;
  void on_first_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

 private:
  enum class Mode { safe, semi, full, none };
  enum class Move { refuse, off_safe, to_safe, to_full, to_semi, stay };

  eng::Routine DoneTrue();
  eng::Routine DoneFalse();
  eng::Routine PromeniPos();

  void evaluate_swipe();
  void two_state_swipe(bool toward_fire);
  void three_state_swipe(int direction);
  void run(Move move);
  void semi_to_full();
  void full_to_semi();
  void full_to_safe();
  void refuse_unknown_mode();

  [[nodiscard]] Mode mode() const;
  [[nodiscard]] bool hammer_blocks() const;
  [[nodiscard]] bool trigger_is_m1911() const;
  void play_lever(std::string_view clip, float normalized_time, float speed, bool crossfade);
  void haptics();
};

}  // namespace game
