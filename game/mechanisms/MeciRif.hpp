// An ejected live round: takes the look of "BulletSprite" and flies along one of five paths.
// Sits on the ejected-round template; runs once before its first frame.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class MeciRif : public eng::Component {
 public:
  static void describe(eng::ClassTable<MeciRif>&) {}
  void on_first_frame() override;
};

}  // namespace game
