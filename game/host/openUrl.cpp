/*
 * On a tap the menu message goes out first, and only if the object looked up at activation is
 * still there; the store page opens either way.
 */
#include "game/host/openUrl.hpp"

#include "engine/url_opener.hpp"
#include "engine/world.hpp"
#include "game/host/promo_server.hpp"

namespace game {

void openUrl::describe(eng::ClassTable<openUrl>& t) {
  t.field("STORE_HOST", &openUrl::STORE_HOST).message("Otvori_URL", &openUrl::Otvori_URL);
}

void openUrl::on_activate() { init_.set(world().find("_init")); }

void openUrl::Otvori_URL() {
  if (eng::Object* init = init_.get()) world().send_message(init, "btn_menu_back");
  eng::open_url(world(), developer_page(STORE_HOST));
}

}  // namespace game
