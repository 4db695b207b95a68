/*
 * Counts shots and passes them on to the device, and takes the app from activation to a drawn
 * sign-in button. Activation publishes the component in the shared `instance`, loads the texts and
 * the stored total, and starts a routine that a second later swaps the settings objects and signs
 * in. When a sign-in completes, the caption is drawn and a second routine polls for the user's
 * picture. The remaining messages answer the host and the menus. Services and scene objects may be
 * absent, and the steps that need them are then skipped.
 */
#include "game/core/_initScript_globalVar.hpp"

#include <algorithm>
#include <cctype>

#include "engine/ui_image.hpp"
#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "game/core/main_init.hpp"
#include "game/core/settings_keys.hpp"
#include "game/host/host_bridge.hpp"
#include "game/services/TextManager.hpp"
#include "game/services/games_services.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"
#include "game/shell/start_init.hpp"

namespace game {

namespace {

/// "true" or "false" in any letter case, blanks around allowed; anything else is no answer.
std::optional<bool> parse_boolean_text(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  // Empty or blank text has to end here, since substr throws when it is given npos as its start.
  if (begin == std::string_view::npos) return std::nullopt;
  // For " True" followed by a newline, begin is 1 and the last letter is at 4, so 4 - 1 + 1 = 4
  // characters remain.
  text = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
  // hence the unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

void set_active(const eng::Ref<>& ref, bool active) {
  if (eng::Object* o = ref.object()) o->set_active(active);
}

}  // namespace

void _initScript_globalVar::describe(eng::ClassTable<_initScript_globalVar>& t) {
  // start_routine is called with these same strings further down, so a routine's name has to
  // change in both places.
  t.shared("ukupno_metaka", &Shared::ukupno_metaka)
      .shared("novoOruzje", &Shared::novoOruzje)
      .shared("instance", &Shared::instance)
      .field("settings1", &_initScript_globalVar::settings1)
      .field("settings2", &_initScript_globalVar::settings2)
      .field("MediaPanel", &_initScript_globalVar::MediaPanel)
      .message("GivePremissionToCameraFromAS", &_initScript_globalVar::GivePremissionToCameraFromAS)
      .message("ukljuciSettings", &_initScript_globalVar::ukljuciSettings)
      .message("GooflePlayActivate", &_initScript_globalVar::GooflePlayActivate)
      .message("gps_login_logoff", &_initScript_globalVar::gps_login_logoff)
      .message("SarzerReklama", &_initScript_globalVar::SarzerReklama)
      .routine("Pocetna_podesavanja", &_initScript_globalVar::Pocetna_podesavanja)
      .routine("KeepCheckingAvatar", &_initScript_globalVar::KeepCheckingAvatar);
}

GamesServices* _initScript_globalVar::games_services() const { return world().service<GamesServices>(); }

// [SECTION] shot feedback

void _initScript_globalVar::a_PucajnEfekti(eng::World& world) {
  auto& shared = world.state<_initScript_globalVar>();
  shared.ukupno_metaka += 1;
  // Kept in the store at every shot, so that the total saved when the app pauses or quits is the current one.
  write(world, keys::ukupno_metaka, shared.ukupno_metaka);
  if (flag(world.state<save_load_GlobalSettings>().checkKontrole_b, 0)) {
    world.log().normal("a_Vibrate");
    host_bridge(world).Vibrate();
  }
  start_init* menu = world.state<start_init>().Instance.get();
  // Camera permission is not tested here: main_init::provereZaFlash sets FlashTurnedOn to 0 when
  // there is none.
  if (menu && menu->FlashTurnedOn == 1) {
    world.log().normal("a_Flash");
    host_bridge(world).Flash();
  }
}

// [SECTION] start

void _initScript_globalVar::on_activate() {
  write(world(), keys::PauzaZaPrviINT, "da");
  auto& shared = state<_initScript_globalVar>();
  shared.instance = this;
  TextManager::LoadLanguage(world(), "local_en");
  if (GamesServices* services = games_services()) services->activate();
  // Has to be loaded before the first shot, because a_PucajnEfekti writes the shared count over
  // the stored one. With 250 stored, the next shot stores 251; without this line it could store a
  // far smaller number.
  shared.ukupno_metaka = read(world(), keys::ukupno_metaka);
  set_active(settings1, true);
  start_routine("Pocetna_podesavanja");
}

eng::Routine _initScript_globalVar::Pocetna_podesavanja() {
  co_await eng::seconds(1);
  set_active(settings1, false);
  set_active(settings2, true);
  state<_initScript_globalVar>().novoOruzje = false;
  if (GamesServices* services = games_services()) sign_in_then_draw(*services);
}

void _initScript_globalVar::sign_in_then_draw(GamesServices& services) {
  // The completion may come after this component is gone; the handle then reads null.
  eng::Ref<_initScript_globalVar> self(this);
  // The result is ignored because gps_drawGraphic asks the service itself whether the user is
  // signed in, so success and failure both give the right caption.
  services.sign_in([self](bool) {
    if (auto* me = self.get()) me->gps_drawGraphic();
  });
}

// [SECTION] games services

void _initScript_globalVar::gps_drawGraphic() {
  GamesServices* services = games_services();
  eng::Object* button = find("btn_GPlogin");
  eng::Object* caption = button ? button->child(0) : nullptr;
  if (auto* text = caption ? caption->get<eng::UiText>() : nullptr) {
    if (services && services->signed_in())
      text->set_text(services->user_name() + " " + TextManager::GetText(world(), "SIGN OUT"));
    else
      text->set_text(TextManager::GetText(world(), "SIGN IN"));
  }
  // Started even when the button or its caption was not found, since the routine looks the button
  // up again when the wait is over.
  if (live()) start_routine("KeepCheckingAvatar");
}

eng::Routine _initScript_globalVar::KeepCheckingAvatar() {
  float time_left = 10;
  auto picture = [this] {
    GamesServices* services = games_services();
    return services && services->signed_in() ? services->user_picture() : nullptr;
  };
  // The picture may arrive later than the sign-in. It is looked for every half second, at most 20
  // waits in 10 seconds; a signed-out user counts as having no picture, so the wait then runs to
  // its end.
  while (!picture() && time_left > 0) {
    time_left -= 0.5f;
    co_await eng::seconds(0.5f);
  }
  eng::SpritePtr sprite = picture();
  auto* image = world().find_component<eng::UiImage>("btn_GPlogin");
  if (sprite && image) image->set_sprite(sprite);
}

void _initScript_globalVar::GooflePlayActivate() {
  GamesServices* services = games_services();
  if (!services) return;
  services->activate();
  sign_in_then_draw(*services);
}

void _initScript_globalVar::SarzerReklama() { main_init::SarzerReklama(world()); }

void _initScript_globalVar::gps_login_logoff() {
  GamesServices* services = games_services();
  if (!services) return;
  if (services->signed_in()) {
    world().log().normal("gps_login_logoff: signing out");
    services->sign_out();
  } else {
    world().log().normal("gps_login_logoff: signing in");
    sign_in_then_draw(*services);
  }
  // Signing out has no completion callback, so the caption is drawn here. After a sign-in request
  // this shows the present state, and the callback draws it again.
  gps_drawGraphic();
}

// [SECTION] camera permission and first gun

void _initScript_globalVar::GivePremissionToCameraFromAS(std::string itsBool) {
  std::optional<bool> granted = parse_boolean_text(itsBool);
  if (!granted) {
    world().log().warning("camera permission answer \"" + itsBool + "\" is not true or false; ignored");
    return;
  }
  auto& menu_state = state<start_init>();
  menu_state.hasCameraPremission = *granted;
  // A refusal is only recorded; the flash setting and its check marks stay as they are.
  if (!*granted) return;
  start_init* menu = menu_state.Instance.get();
  if (!menu) return;
  menu->FlashTurnedOn = 1;
  // Stored as well as set, because provereZaFlash reloads FlashTurnedOn from the store each time
  // main_init is activated.
  write(world(), keys::FlashUkljucen, 1);
  world().store().save();
  set_active(menu->check1, true);
  set_active(menu->check2, true);
}

void _initScript_globalVar::ukljuciSettings() {
  world().log().normal("ukljuciSettings");
  set_active(settings1, true);
  set_active(MediaPanel, true);
  eng::Object* holder = find("MasterParent");
  // Without the holder the panels are open already, but setting_set keeps its old value.
  if (!holder) return;
  // The gun is moved 200 units aside and stays active; main_init::build_gun puts the holder back
  // at x = 0 for the next gun.
  holder->set_position({200, 0, -3});
  write(world(), keys::setting_set, 2);
}

}  // namespace game
