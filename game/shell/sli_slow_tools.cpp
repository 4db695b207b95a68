#include "game/shell/sli_slow_tools.hpp"

#include <cmath>
#include <string>

#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "game/core/settings_keys.hpp"

namespace game {

void sli_slow_tools::describe(eng::ClassTable<sli_slow_tools>& t) {
  t.message("sli_calc_text", &sli_slow_tools::sli_calc_text);
}

void sli_slow_tools::sli_calc_text(float flt) {
  show_value(flt);
  write(world(), keys::slider, flt);
}

void sli_slow_tools::show_value(float flt) {
  auto* text = object().get<eng::UiText>();
  if (!text) return;
  // Halves round away from zero, so 10.9 (a little under 54.5) shows 54 and 11 shows 55.
  text->set_text(std::to_string(std::lround(static_cast<double>(flt) * 5)) + "%");
}

}  // namespace game
