// The shake-the-phone hint: plays its animation twice and then removes itself.
// Its object is copied from the template "Prefab/ShakePhone" by the magazine.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class shakeAnimScr : public eng::Component {
 public:
  static void describe(eng::ClassTable<shakeAnimScr>& t) { t.routine("StartAnim", &shakeAnimScr::StartAnim); }

  void on_first_frame() override;

 private:
  eng::Routine StartAnim();
  void play_hint();
};

}  // namespace game
