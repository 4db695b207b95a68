// The generic trigger: its shot, last-round and magazine-tint state and the per-gun trigger settings.
// The firing cycle comes with the trigger; the magazine, handle and refill panel read these fields now.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game {

class mguntrigger : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    int P = 0;
    bool zadnjiMetak = false;
    bool pucao = false;
    bool gasiti = false;
    int BrojacMetkova = 0;
    bool promeniBojuSarzera = false;
    eng::Vec3 BoltPos;
    bool PaintballGun_17_static = false;
    int pom_gun_17_brojac = 0;
  };

  bool Oroz = false;
  bool M1911 = false;
  bool Thommy = false;
  bool Transp = false;
  eng::Ref<> objToMove;

  static void describe(eng::ClassTable<mguntrigger>& t) {
    t.shared("P", &Shared::P)
        .shared("zadnjiMetak", &Shared::zadnjiMetak)
        .shared("pucao", &Shared::pucao)
        .shared("gasiti", &Shared::gasiti)
        .shared("BrojacMetkova", &Shared::BrojacMetkova)
        .shared("promeniBojuSarzera", &Shared::promeniBojuSarzera)
        .shared("BoltPos", &Shared::BoltPos)
        .shared("PaintballGun_17_static", &Shared::PaintballGun_17_static)
        .shared("pom_gun_17_brojac", &Shared::pom_gun_17_brojac)
        .field("Oroz", &mguntrigger::Oroz)
        .field("M1911", &mguntrigger::M1911)
        .field("Thommy", &mguntrigger::Thommy)
        .field("Transp", &mguntrigger::Transp)
        .field("objToMove", &mguntrigger::objToMove);
  }
};

}  // namespace game
