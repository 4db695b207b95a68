// The more-weapons shelf on "MoreWeap": a tile per shelf gun (its picture and title) from the shelf table; a tap
// on a tile opens that gun in the gun view through the same bootstrap as the catalogue's guns. Never locked.
#pragma once

#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"
#include "game/core/shelf_catalogue.hpp"

namespace game {

class polica_oruzja : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    std::string izabrano;  ///< the shelf gun the gun view shows or is opening; "" for a catalogue gun
  };

  eng::TemplateRef plocica;  ///< the tile template: "picture" and "title" children, a button on the root
  int kolone = 5;            ///< tiles in a row

  static void describe(eng::ClassTable<polica_oruzja>& t);

  /// The tile of shelf gun `name` is named "shelf_" + name.
  [[nodiscard]] static std::string tile_name(const std::string& name) { return "shelf_" + name; }

  /// Opens shelf gun `index` (its tile was tapped).
  void otvori(std::size_t index);

  void on_create() override;

 private:
  std::vector<ShelfGun> guns_;
};

}  // namespace game
