// The splash and menu holder of the loader scene: plays the logo, puts the "StartMenu" template under itself,
// shows the banner while it is active and ends the app on the back key. Sits on "thegame" of the loader scene.
#pragma once

#include "engine/animator.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sound_source.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world_text.hpp"

namespace game {

class thegame : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool loaded = false;        ///< the logo is not being shown
    bool menuBool = false;      ///< a menu level the back key closes first
    int menuInt = 0;            ///< the menu level; 1 after the first frame
    int sceneInt = 0;           ///< drawn from 1 to 9 on the first frame
    bool runonce = false;
    bool globalScript = true;   ///< true when the class is first used
  };

  eng::Ref<> moregames;           ///< a panel of more games, closed by the back key
  eng::Ref<> Logo;
  eng::Ref<eng::Animator> logoAnim;  ///< the animator of Logo
  eng::Ref<eng::WorldText> SelectText;
  eng::SoundSource* audio1 = nullptr;
  bool banner = false;            ///< a banner is shown
  bool firstReklam = true;
  int menuIntSwitch = 0;          ///< the menu level last acted on

  static void describe(eng::ClassTable<thegame>& t);

  void on_activate() override;
  void on_first_frame() override;
  void on_frame() override;

  /// Starts the routine "loader", which has nothing left to do.
  void advertisement(std::string test);

 private:
  eng::Routine waitload();
  eng::Routine loader();
  void back_key();
  [[nodiscard]] eng::SpriteRenderer* own_renderer() const;
};

}  // namespace game
