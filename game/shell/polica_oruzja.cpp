/*
 * Builds a grid of gun tiles once, on creation, and turns a tap on a tile into a request to the
 * main menu panel. The gun list loaded at creation is kept, and each tile's listener holds only an
 * index into it, so the list must keep its order for as long as the tiles exist.
 */
#include "game/shell/polica_oruzja.hpp"

#include "engine/ui_button.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"

namespace game {

namespace {

// The tiles' grid inside the panel, in reference pixels: below the title, above the back button.
constexpr float kTileWidth = 270, kTileHeight = 175, kGap = 15, kTop = 140;

}  // namespace

void polica_oruzja::describe(eng::ClassTable<polica_oruzja>& t) {
  t.shared("izabrano", &Shared::izabrano).field("plocica", &polica_oruzja::plocica).field("kolone", &polica_oruzja::kolone);
}

void polica_oruzja::on_create() {
  guns_ = shelf_guns(world().resources());
  // The column count is a divisor below, so a value under 1 builds no tiles.
  if (!plocica || kolone < 1) return;
  for (std::size_t i = 0; i < guns_.size(); ++i) {
    const ShelfGun& gun = guns_[i];
    eng::Object* tile = world().instantiate(plocica, {0, 0, 0}, eng::Quat{}, &object());
    if (!tile) continue;
    tile->set_name(tile_name(gun.name));
    // With 5 columns, index 7 lands in column 2, row 1. The grid is 1410 wide, so the tile's left
    // edge is at -705 + 2 × 285 = -135 and its top at -140 - 190 = -330.
    const int column = static_cast<int>(i) % kolone, row = static_cast<int>(i) / kolone;
    const float width = static_cast<float>(kolone) * kTileWidth + static_cast<float>(kolone - 1) * kGap;
    eng::RectTransform& rect = tile->ensure_rect();
    rect.anchor_min = rect.anchor_max = {0.5f, 1};
    rect.pivot = {0, 1};
    rect.anchored_position = {-width / 2 + static_cast<float>(column) * (kTileWidth + kGap),
                              -kTop - static_cast<float>(row) * (kTileHeight + kGap), 0};
    rect.size = {kTileWidth, kTileHeight};
    if (eng::Object* picture = tile->find_child("picture"))
      if (auto* image = picture->get<eng::UiImage>()) image->set_sprite(world().resources().sprite(gun.picture));
    if (eng::Object* title = tile->find_child("title"))
      if (auto* text = title->get<eng::UiText>()) text->set_text(gun.title);
    if (auto* button = tile->get<eng::UiButton>()) button->add_listener([this, i] { otvori(i); });
  }
}

void polica_oruzja::otvori(std::size_t index) {
  if (index >= guns_.size()) return;
  Panel_Main_Menu2* menu = state<Panel_Main_Menu2>().Instance.get();
  if (!menu) return;
  world().log().normal("Polica: " + guns_[index].name);
  // Set before the menu is called, so whatever otvori_oruzje starts already finds the new name.
  state<polica_oruzja>().izabrano = guns_[index].name;
  menu->otvori_oruzje(guns_[index].name);
}

}  // namespace game
