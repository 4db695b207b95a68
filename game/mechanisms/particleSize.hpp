// Shrinks its particle system's start size to three quarters on screens narrower than 1.55:1.
// Runs once, before the first frame of the effect it sits on.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class particleSize : public eng::Component {
 public:
  float parSize = 0;  ///< the start size as authored

  static void describe(eng::ClassTable<particleSize>&) {}

  void on_first_frame() override;
};

}  // namespace game
