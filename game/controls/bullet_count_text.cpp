/*
 * Looks up the count text by name and rewrites it when the wanted string differs; without one,
 * showing a count does nothing.
 */
#include "game/controls/bullet_count_text.hpp"

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/world.hpp"

namespace game {

bool CountText::find(eng::World& world) {
  eng::Object* o = world.find(kCountText);
  text_ = o ? o->get<eng::UiText>() : nullptr;
  return o != nullptr;
}

void CountText::find_or_report(eng::World& world) {
  if (!find(world)) world.log().error("Couldn't find an object with tag 'txt_bullets_num' . ");
}

void CountText::show(int rounds, int capacity) const {
  // Two 32-bit numbers, a slash and the terminator need at most 24 characters, so n is the full
  // length.
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%d/%d", rounds, capacity);
  show_text({buffer, static_cast<std::size_t>(n)});
}

void CountText::show_text(std::string_view shown) const {
  eng::UiText* text = text_.get();
  if (text && text->text() != shown) text->set_text(std::string(shown));
}

}  // namespace game
