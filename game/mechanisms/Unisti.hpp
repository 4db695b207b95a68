// Removes its object 0.65 s after its first frame (short-lived effect copies).
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class Unisti : public eng::Component {
 public:
  static void describe(eng::ClassTable<Unisti>& t) { t.routine("UnistiGO", &Unisti::UnistiGO); }
  void on_first_frame() override;

 private:
  eng::Routine UnistiGO();
};

}  // namespace game
