// What every lever worked by a swipe shares: where the finger went down and came up on it and the swipe's
// direction, the class-wide finger flag the triggers read (the lever class's own `Shared::prstDole`), the lever's
// animation and sound players, and the close-up a move off safe may ask for. The catalogue's selector
// (`swipeHoriz`), the pump and lever markers' safety (`swipeLockShotgun`) and the belt marker's three-position
// lever (`kalasLock`) derive from it and keep their own direction bands and positions.
#pragma once

#include <string_view>

#include "engine/animation.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"
#include "engine/world.hpp"
#include "game/controls/swipe_direction.hpp"

namespace game {

template <class Lever>
class SwipeLever : public eng::Component {
 public:
  eng::Vec2 firstPressPos, secondPressPos;  ///< screen pixels at the press and at the release
  eng::Vec2 currentSwipe;                   ///< unit vector from press to release
  eng::Ref<eng::Animation> anim;
  eng::Ref<eng::SoundSource> aud;

  // A finger still on the lever when the gun goes away must not keep the triggers blocked.
  void on_deactivate() override { state<Lever>().prstDole = false; }

 protected:
  /// The lever's players: those of the object named `lever`.
  void take_lever(std::string_view lever) {
    eng::Object* o = find(lever);
    anim.set(o);
    aud.set(o);
  }
  /// A finger goes down on the lever.
  void finger_down() {
    firstPressPos = world().input().pointer_position();
    state<Lever>().prstDole = true;
  }
  /// The finger is lifted: the swipe's direction from where it went down.
  eng::Vec2 finger_up() {
    state<Lever>().prstDole = false;
    secondPressPos = world().input().pointer_position();
    currentSwipe = swipe_direction(firstPressPos, secondPressPos);
    return currentSwipe;
  }
  void play_sound(const eng::SoundRef& clip) {
    if (auto* player = aud.get(); player && clip) player->play_one_shot(clip);
  }
  /// The close-up onto the lever: the gun moved to where it shows best on screens of 1.55:1 and wider (`wide`)
  /// or narrower (`narrow`), and the zoom button told.
  void close_in(eng::Vec3 wide, eng::Vec3 narrow) {
    const float aspect = static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
    if (eng::Object* holder = find("MasterParent_drag")) holder->set_position(aspect >= 1.55f ? wide : narrow);
    world().send_message(find("menu_Zoom"), "zoomLock");
  }
};

}  // namespace game
