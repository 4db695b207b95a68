// The round counter of the per-model family's generic member: rounds and a fixed capacity of 30, shared by
// every instance, shown in "txt_bullets_num". Called by trigger_script and reload_script on "gui_bullets".
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "game/controls/bullet_count_text.hpp"

namespace game {

class bulletSS : public eng::Component {
 public:
  struct Shared {
    int Bullets = 30;
    int max_bullets = 30;
  };

  static void describe(eng::ClassTable<bulletSS>& t) {
    t.shared("Bullets", &Shared::Bullets)
        .shared("max_bullets", &Shared::max_bullets)
        .message("inc_bulets", &bulletSS::inc_bulets)
        .message("dec_bulets", &bulletSS::dec_bulets)
        .message("set_bulets", &bulletSS::set_bulets);
  }

  void inc_bulets();
  /// One round off, never below 0; nothing under unlimited ammunition.
  void dec_bulets();
  /// Stores any count; a full 30 also unchambers the handle's round.
  void set_bulets(int i);

  void on_first_frame() override;
  void on_frame() override;

 private:
  CountText count_text_;
};

}  // namespace game
