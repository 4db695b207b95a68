// A localised text element: shows the translation of its key each time its object becomes active.
// Put on a UI text in the scenes; TextManager refreshes every one after a language is loaded.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class tx_LOC : public eng::Component {
 public:
  std::string STRING;  ///< the key whose translation the element shows

  static void describe(eng::ClassTable<tx_LOC>& t) { t.field("STRING", &tx_LOC::STRING); }

  void on_activate() override;
};

}  // namespace game
