// The round counter of the generic gun family, on the gun's object "gui_bullets": rounds and capacity shared by
// every instance, shown as "12/30" in "txt_bullets_num". Triggers, magazine, handle and refill panel call it.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "game/controls/bullet_count_text.hpp"

namespace game {

class bulletsNo : public eng::Component {
 public:
  struct Shared {
    int Bullets = 0;      ///< rounds now in the magazine
    int max_bullets = 0;  ///< the capacity shown after the slash, copied every frame from brojMetkova
  };

  int brojMetkova = 0;  ///< this gun's magazine capacity (set in the gun's template)
  eng::Ref<> repetir;   ///< the gun's reload handle "rel_button", found before the first frame

  static void describe(eng::ClassTable<bulletsNo>& t) {
    t.shared("Bullets", &Shared::Bullets)
        .shared("max_bullets", &Shared::max_bullets)
        .field("brojMetkova", &bulletsNo::brojMetkova)
        .message("inc_bulets", &bulletsNo::inc_bulets)
        .message("dec_bulets", &bulletsNo::dec_bulets)
        .message("set_bulets", &bulletsNo::set_bulets);
  }

  void inc_bulets();
  /// One round off, never below 0; nothing under unlimited ammunition.
  void dec_bulets();
  /// Stores any count; a full 100 also unchambers the handle's round.
  void set_bulets(int i);

  void on_first_frame() override;
  void on_frame() override;

 private:
  CountText count_text_;
};

}  // namespace game
