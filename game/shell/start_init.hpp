// The start menu: the camera permission, the flash option and its check marks, the gun menu panel.
// Its behaviour comes with the shell; the gun scene and the shot feedback read and set these fields now.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class start_init : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    eng::Ref<start_init> Instance;
    bool hasCameraPremission = false;
  };

  int FlashTurnedOn = 0;
  eng::Ref<> check1;
  eng::Ref<> check2;
  eng::Ref<> PanelMenu2;

  static void describe(eng::ClassTable<start_init>& t) {
    t.shared("Instance", &Shared::Instance)
        .shared("hasCameraPremission", &Shared::hasCameraPremission)
        .field("FlashTurnedOn", &start_init::FlashTurnedOn)
        .field("check1", &start_init::check1)
        .field("check2", &start_init::check2)
        .field("PanelMenu2", &start_init::PanelMenu2);
  }

  /// The menu is reachable through Instance from the moment it is created.
  void on_create() override { state<start_init>().Instance = this; }
};

}  // namespace game
