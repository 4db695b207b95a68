/*
 * Drives the menu from one shared number, menuInt: the first frame sets it to 1, and each later
 * frame compares it with menuIntSwitch, the level last acted on. A difference plays the logo and
 * starts waitload, which swaps the old menu objects for a fresh StartMenu at the end of the frame.
 * The back key works on the same number, so stepping back a level runs that whole sequence again.
 */
#include "game/shell/thegame.hpp"

#include "engine/world.hpp"
#include "game/host/host_bridge.hpp"

namespace game {

void thegame::describe(eng::ClassTable<thegame>& t) {
  t.field("moregames", &thegame::moregames)
      .field("Logo", &thegame::Logo)
      .field("SelectText", &thegame::SelectText)
      .field("banner", &thegame::banner)
      .message("advertisement", &thegame::advertisement)
      .routine("waitload", &thegame::waitload)
      .routine("loader", &thegame::loader)
      .shared("loaded", &Shared::loaded)
      .shared("menuBool", &Shared::menuBool)
      .shared("menuInt", &Shared::menuInt)
      .shared("sceneInt", &Shared::sceneInt)
      .shared("runonce", &Shared::runonce)
      .shared("globalScript", &Shared::globalScript);
}

eng::SpriteRenderer* thegame::own_renderer() const { return object().get<eng::SpriteRenderer>(); }

void thegame::on_activate() { host_bridge(world()).ShowBanner(); }

void thegame::on_first_frame() {
  auto& shared = state<thegame>();
  audio1 = object().get<eng::SoundSource>();
  shared.runonce = false;
  shared.sceneInt = world().random_range(1, 10);
  if (auto* text = SelectText.get()) text->layer = "ultraminus";
  if (auto* r = own_renderer()) r->set_visible(true);
  shared.menuInt = 1;
  logoAnim.set(Logo.object());
  shared.loaded = true;
}

void thegame::on_frame() {
  auto& shared = state<thegame>();
  if (world().input().back_pressed()) back_key();
  if (auto* r = own_renderer()) r->set_visible(!shared.loaded);
  // menuIntSwitch starts at 0 and menuInt is 1 after the first frame, so the first pass goes on
  // and builds the menu; later frames stop here until the level changes.
  if (menuIntSwitch == shared.menuInt) return;
  if (auto* anim = logoAnim.get()) anim->play("logo anim");
  shared.loaded = false;
  start_routine("waitload");
  menuIntSwitch = shared.menuInt;
}

// Undoes one layer per press: the open panel first, then menuBool, then the level. From level 3
// with nothing else open, two presses lead to 1 and a third quits.
void thegame::back_key() {
  auto& shared = state<thegame>();
  if (eng::Object* panel = moregames.object(); panel && panel->active_self()) {
    panel->set_active(false);
  } else if (shared.menuBool) {
    shared.menuBool = false;
  } else if (shared.menuInt < 2) {
    world().log().normal("thegame: the back key ends the app");
    world().quit();
  } else {
    shared.menuInt -= 1;
  }
}

eng::Routine thegame::waitload() {
  co_await eng::end_of_frame();
  state<thegame>().loaded = false;
  for (const char* name : {"Settings(Clone)", "Menu(Clone)", "GunHolder(Clone)"})
    if (eng::Object* old = world().find(name)) world().destroy(old);
  world().instantiate(eng::TemplateRef{"StartMenu"}, object().position(), object().rotation(), &object());
  if (auto* text = SelectText.get()) text->set_enabled(false);
  if (banner) {
    world().log().normal("HideBanner");
    host_bridge(world()).HideBanner();
  }
}

void thegame::advertisement(std::string /*test*/) { start_routine("loader"); }

eng::Routine thegame::loader() { co_return; }

}  // namespace game
