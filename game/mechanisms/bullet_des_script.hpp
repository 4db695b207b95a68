// Removes its object when a clip event calls "UnistiME" (the end of an ejected round's flight).
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class bullet_des_script : public eng::Component {
 public:
  static void describe(eng::ClassTable<bullet_des_script>& t) {
    t.message("UnistiME", &bullet_des_script::UnistiME);
  }
  void UnistiME();
};

}  // namespace game
