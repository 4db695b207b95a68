#include "game/controls/bullet_count_text.hpp"

#include <string>

#include "engine/ui_text.hpp"
#include "engine/world.hpp"

namespace game {

void report_missing_count_text(eng::World& world) {
  if (!world.find("txt_bullets_num")) world.log().error("Couldn't find an object with tag 'txt_bullets_num' . ");
}

void show_count(eng::World& world, int rounds, int capacity) {
  auto* text = world.find_component<eng::UiText>("txt_bullets_num");
  if (text) text->set_text(std::to_string(rounds) + "/" + std::to_string(capacity));
}

}  // namespace game
