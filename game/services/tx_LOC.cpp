/*
 * Asks TextManager at each activation; an object without a UiText is left alone.
 */
#include "game/services/tx_LOC.hpp"

#include "engine/ui_text.hpp"
#include "game/services/TextManager.hpp"

namespace game {

void tx_LOC::on_activate() {
  if (auto* text = object().get<eng::UiText>()) text->set_text(TextManager::GetText(world(), STRING));
}

}  // namespace game
