// The settings panel: its copy of the settings flags, the gun order and the last menu position.
// The panel and cold_Init come with the shell; the gun scene and the shot feedback read these fields now.
#pragma once

#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class save_load_GlobalSettings : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    std::vector<bool> checkKontrole_b;
    std::vector<int> vr_Oruzja;
    int br_dostupnih_oruzja = 20;
  };

  static void describe(eng::ClassTable<save_load_GlobalSettings>& t) {
    t.shared("checkKontrole_b", &Shared::checkKontrole_b)
        .shared("vr_Oruzja", &Shared::vr_Oruzja)
        .shared("br_dostupnih_oruzja", &Shared::br_dostupnih_oruzja);
  }
};

}  // namespace game
