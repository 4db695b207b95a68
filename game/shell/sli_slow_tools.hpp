// The speed slider's label: writes the slider's value as a percentage of full speed and stores the slider as it
// moves. Bound to the slider's value-changed event; the settings panel refreshes it when it loads the slider.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class sli_slow_tools : public eng::Component {
 public:
  static void describe(eng::ClassTable<sli_slow_tools>& t);

  /// The slider moved to `flt`: the label shows flt × 5 as a whole number and "%", and the store keeps flt.
  void sli_calc_text(float flt);
  /// Only the label, for a value that came from the store.
  void show_value(float flt);
};

}  // namespace game
