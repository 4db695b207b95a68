/*
 * Runs the start menu: it wires buttons by object name, plays or stops the menu music, tracks the
 * flash setting and camera permission, times piano visits and answers the back key. Settings live
 * in the world's store and are read again when needed, so a change made by another panel is picked
 * up at the next read. Creation must come before the first frame, because creation still needs the
 * first-start mark that cold_Init clears. Ads, banners, permission requests and sharing go through
 * the host bridge.
 */
#include "game/shell/start_init.hpp"

// Map of this file:
//   [SECTION] table        fields, messages, routines
//   [SECTION] start        creation, first frame, each showing
//   [SECTION] music        init_obj_after_settings
//   [SECTION] flash        provereZaFlash, AskForCameraPremission
//   [SECTION] piano        Brojac, PianoTimer, PozReklamu
//   [SECTION] back key
//   [SECTION] actions      the menu's buttons

#include <exception>

#include "engine/host_activity.hpp"
#include "engine/sound_source.hpp"
#include "engine/ui_button.hpp"
#include "engine/ui_text.hpp"
#include "engine/url_opener.hpp"
#include "engine/world.hpp"
#include "game/core/_initScript_globalVar.hpp"
#include "game/core/main_init.hpp"
#include "game/core/settings_keys.hpp"
#include "game/host/AD_tools.hpp"
#include "game/host/host_bridge.hpp"
#include "game/services/TextManager.hpp"
#include "game/services/games_services.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"

namespace game {

namespace {

// Index into the stored checkKontrole flags. Toggle i of the settings panel edits element i, so
// the order of the toggles there must agree with this number.
constexpr int kMenuMusicElement = 16;

// Accepts null, so callers can pass the result of a lookup that found nothing.
void set_active(eng::Object* o, bool active) {
  if (o) o->set_active(active);
}

// Tests the whole hierarchy: a panel that is itself active under an inactive parent counts as not
// showing, and the back key passes over it.
bool showing(const eng::Object* o) { return o && o->active_in_hierarchy(); }

/// A control of the menu and what it does; `long_sound` picks the long button sound over the short one.
struct MenuControl {
  // Must equal the name of the object in the scene; a control whose object or button is not found
  // is skipped without a message.
  std::string_view name;
  void (start_init::*action)();
  bool long_sound = false;
};

constexpr MenuControl kMenuControls[] = {
    {"btn_play", &start_init::OpenGunMenu, true},
    {"btn_flash", &start_init::AskForCameraPremission},
    {"btn_piano", &start_init::OpenPiano},
    {"btn_piano_close", &start_init::ClosePiano},
    {"btn_info", &start_init::OpenInfo},
    {"btn_info_close", &start_init::CloseInfo},
    {"btn_leaderboard", &start_init::gps_showLeaderboard},
    {"btn_rate", &start_init::rate_Adroid},
    {"btn_share", &start_init::share_Adroid},
    {"btn_more", &start_init::more_Adroid},
    {"btn_privacy", &start_init::OpenPrivacyPolicy},
    {"btn_exit", &start_init::OpenExit},
    {"btn_exit_yes", &start_init::exitApp, true},
    {"btn_exit_no", &start_init::CloseExit},
    {"btn_GPlogin", &start_init::SignInOrOut},
};

}  // namespace

// [SECTION] table

void start_init::describe(eng::ClassTable<start_init>& t) {
  // The names are what other code calls by. The settings panel sends "init_obj_after_settings",
  // and this class starts "provereZaFlash" and "PianoTimer" by text, so renaming a method here
  // means changing those strings too.
  t.shared("Instance", &Shared::Instance)
      .shared("hasCameraPremission", &Shared::hasCameraPremission)
      .field("PanelEXIT", &start_init::PanelEXIT)
      .field("PanelINFO", &start_init::PanelINFO)
      .field("PanelPiano", &start_init::PanelPiano)
      .field("PanelMediaMenu", &start_init::PanelMediaMenu)
      .field("PanelSettings", &start_init::PanelSettings)
      .field("PanelMenu2", &start_init::PanelMenu2)
      .field("loginButton", &start_init::loginButton)
      .field("PanelChangeColor", &start_init::PanelChangeColor)
      .field("btn_Short", &start_init::btn_Short)
      .field("btn_Long", &start_init::btn_Long)
      .field("FlashTurnedOn", &start_init::FlashTurnedOn)
      .field("check1", &start_init::check1)
      .field("check2", &start_init::check2)
      .field("leaderboard_id", &start_init::leaderboard_id)
      .field("privacy_policy_host", &start_init::privacy_policy_host)
      .message("init_obj_after_settings", &start_init::init_obj_after_settings)
      .message("provereZaFlash", &start_init::provereZaFlash)
      .message("AskForCameraPremission", &start_init::AskForCameraPremission)
      .message("Brojac", &start_init::Brojac)
      .message("PozReklamu", &start_init::PozReklamu)
      .message("gps_showLeaderboard", &start_init::gps_showLeaderboard)
      .message("rate_Adroid", &start_init::rate_Adroid)
      .message("more_Adroid", &start_init::more_Adroid)
      .message("share_Adroid", &start_init::share_Adroid)
      .message("reklame_test_Adroid", &start_init::reklame_test_Adroid)
      .message("Otvori_URL", &start_init::Otvori_URL)
      .message("OpenPrivacyPolicy", &start_init::OpenPrivacyPolicy)
      .message("exitApp", &start_init::exitApp)
      .message("buttonChangeColor", &start_init::buttonChangeColor)
      .message("playShort", &start_init::playShort)
      .message("playLong", &start_init::playLong)
      .message("ShowBanner", &start_init::ShowBanner)
      .message("HideBanner", &start_init::HideBanner)
      .message("OpenGunMenu", &start_init::OpenGunMenu)
      .message("OpenInfo", &start_init::OpenInfo)
      .message("CloseInfo", &start_init::CloseInfo)
      .message("OpenPiano", &start_init::OpenPiano)
      .message("ClosePiano", &start_init::ClosePiano)
      .message("OpenExit", &start_init::OpenExit)
      .message("CloseExit", &start_init::CloseExit)
      .message("SignInOrOut", &start_init::SignInOrOut)
      .routine("PianoTimer", &start_init::PianoTimer);
}

// Returns the object set in the scene, or finds it by name and remembers it in the field. A failed
// search leaves the field empty, so the next call searches again; callers must handle null.
eng::Object* start_init::panel(eng::Ref<>& field, std::string_view name) {
  if (eng::Object* o = field.object()) return o;
  eng::Object* found = world().find_any(name);
  field = found;
  return found;
}

eng::SoundSource* start_init::player() const { return object().get<eng::SoundSource>(); }

// Adds a listener on every call, so it belongs in on_create alone; a second call would make each
// tap act twice.
void start_init::connect_controls() {
  eng::Ref<start_init> self(this);
  for (const MenuControl& control : kMenuControls) {
    eng::Object* o = world().find_any(control.name);
    auto* button = o ? o->get<eng::UiButton>() : nullptr;
    if (!button) continue;
    // The listener holds a reference that is checked at each tap, not a bare `this`, because the
    // buttons are separate objects and may outlive the menu. The sound is started before the
    // action, which may hide panels or quit.
    button->add_listener([self, control] {
      start_init* menu = self.get();
      if (!menu) return;
      if (control.long_sound)
        menu->playLong();
      else
        menu->playShort();
      (menu->*control.action)();
    });
  }
}

// [SECTION] start

void start_init::on_create() {
  state<start_init>().Instance = this;
  // The first start wants the menu music, though the settings have never been stored.
  if (read(world(), keys::PrviPut) == "yes") {
    // A reference to the settings panel's shared copy, so the music flag changes both there and in
    // the store.
    auto& flags = state<save_load_GlobalSettings>().checkKontrole_b;
    flags = read(world(), keys::checkKontrole);
    flags[kMenuMusicElement] = true;
    write(world(), keys::checkKontrole, flags);
  }
  invoke("provereZaFlash", 1);
  connect_controls();
}

void start_init::on_first_frame() {
  P = 0;
  Counter = 0;
  pianoSecs = 0;
  isPlaying = false;
  draw_sign_in_caption();
  world().set_time_scale(1);
  // cold_Init changes the first-start mark to "no". From then on the music depends on the flag
  // alone, which on_create has already stored as true on a first start.
  save_load_GlobalSettings::cold_Init(world());
  init_obj_after_settings();
}

// The caption is the text on the button's first child, so the order of the children matters. With
// no games service, or nobody signed in, it offers signing in.
void start_init::draw_sign_in_caption() {
  eng::Object* button = panel(loginButton, "btn_GPlogin");
  eng::Object* caption = button ? button->child(0) : nullptr;
  auto* text = caption ? caption->get<eng::UiText>() : nullptr;
  if (!text) return;
  GamesServices* services = world().service<GamesServices>();
  if (services && services->signed_in())
    text->set_text(services->user_name() + " " + TextManager::GetText(world(), "SIGN OUT"));
  else
    text->set_text(TextManager::GetText(world(), "SIGN IN"));
}

void start_init::on_activate() {
  AD_tools::DaLiImaVideo(world());
  init_obj_after_settings();
  // P counts showings while pozicija is below 20. It goes 1, 2, 3, and the third one reaches the
  // interstitial and resets it. The reset happens even when advOnStart is false, so a skipped turn
  // is not saved up for the next showing.
  if (state<Panel_Main_Menu2>().pozicija < 20) P += 1;
  if (P >= 3) {
    // The interstitial waits until a gun has been opened in this run.
    if (state<main_init>().advOnStart) host_bridge(world()).Zuvovod_Reklame();
    P = 0;
  }
  host_bridge(world()).ShowBanner();
  const int total = state<_initScript_globalVar>().ukupno_metaka;
  if (GamesServices* services = world().service<GamesServices>())
    services->report_score(leaderboard_id, total, [](bool) {});
  write(world(), keys::ukupno_metaka, total);
}

// [SECTION] music

void start_init::init_obj_after_settings() {
  // Also reached by message when the settings panel closes. The first-start test keeps the music
  // on even if the flag is not set, and music that is already playing is left alone so that it
  // does not start over.
  eng::SoundSource* music = player();
  if (!music) return;
  std::vector<bool> flags = read(world(), keys::checkKontrole);
  if (!flag(flags, kMenuMusicElement) && read(world(), keys::PrviPut) != "yes") {
    music->stop();
    return;
  }
  if (!music->is_playing()) music->play();
}

// [SECTION] flash

void start_init::provereZaFlash() {
  // Brings the stored flash state into line with the permission the host reports. Without
  // permission both marks go off and 0 is stored, so a flash setting from an earlier run does not
  // survive a withdrawn permission.
  FlashTurnedOn = read(world(), keys::FlashUkljucen);
  auto& shared = state<start_init>();
  shared.hasCameraPremission = host_bridge(world()).HasCameraaPremission();
  if (shared.hasCameraPremission) {
    // Any stored value other than 0 or 1 leaves the marks as they are.
    if (FlashTurnedOn == 1 || FlashTurnedOn == 0) {
      set_active(check1.object(), FlashTurnedOn == 1);
      set_active(check2.object(), FlashTurnedOn == 1);
    }
    return;
  }
  set_active(check1.object(), false);
  set_active(check2.object(), false);
  FlashTurnedOn = 0;
  write(world(), keys::FlashUkljucen, 0);
  world().store().save();
}

// Despite its name, this flips the flash setting once permission is known, and asks the host only
// when it is not. The permission is the shared value last set, not a fresh query.
void start_init::AskForCameraPremission() {
  FlashTurnedOn = read(world(), keys::FlashUkljucen);
  auto& shared = state<start_init>();
  if (shared.hasCameraPremission) {
    // Anything but 1 counts as off, so a damaged value turns to 1 on the first tap.
    const int wanted = FlashTurnedOn == 1 ? 0 : 1;
    set_active(check1.object(), wanted == 1);
    set_active(check2.object(), wanted == 1);
    FlashTurnedOn = wanted;
    write(world(), keys::FlashUkljucen, wanted);
    world().store().save();
    return;
  }
  // The answer comes later, as GivePremissionToCameraFromAS on "_podaci_DD".
  try {
    host_bridge(world()).RequestCameraPremission();
  } catch (const std::exception& e) {
    world().log().error(std::string("RequestCameraPremission failed: ") + e.what());
    shared.hasCameraPremission = false;
  }
}

// [SECTION] piano

void start_init::Brojac() {
  Counter += 1;
  // Has to be true before the routine tests it, or the loop would end without counting.
  isPlaying = true;
  start_routine("PianoTimer");
  host_bridge(world()).callFlurry_single("PianoClick");
}

// Counts at the start of each second, so a visit of 2.5 seconds is reported as 3.
eng::Routine start_init::PianoTimer() {
  while (isPlaying) {
    pianoSecs += 1;
    co_await eng::seconds(1);
  }
}

// Ends a piano visit. Counter runs across visits: the first leaves it at 1, the second makes it 2,
// which shows the ad and resets it. The seconds are reported and cleared for every visit.
void start_init::PozReklamu() {
  isPlaying = false;
  // A count left waiting for its second would wake into the next visit and count it twice.
  stop_routine("PianoTimer");
  if (Counter >= 2) {
    host_bridge(world()).Zuvovod_Reklame();
    Counter = 0;
    host_bridge(world()).callFlurry_single("PianoAdv");
  }
  host_bridge(world()).callFlurry("PianoSes", pianoSecs);
  pianoSecs = 0;
}

// [SECTION] back key

void start_init::on_frame() {
  // One press closes the info, piano and exit panels together if they show, then goes on to the
  // media panel or, failing that, the settings. Only if nothing was closed does it leave the gun
  // menu, and only from the bare start menu does it ask about exiting.
  if (!world().input().back_pressed()) return;
  bool closed = false;
  if (eng::Object* info = panel(PanelINFO, "PanelINFO"); showing(info)) {
    info->set_active(false);
    closed = true;
  }
  if (eng::Object* piano = panel(PanelPiano, "PanelPiano"); showing(piano)) {
    piano->set_active(false);
    // Hiding the panel does not end the visit by itself, so this does the same as ClosePiano.
    PozReklamu();
    closed = true;
  }
  if (eng::Object* exit = panel(PanelEXIT, "PanelEXIT"); showing(exit)) {
    exit->set_active(false);
    closed = true;
  }
  if (eng::Object* media = panel(PanelMediaMenu, "PanelMediaMenu"); showing(media)) {
    media->set_active(false);
    return;
  }
  if (eng::Object* settings = panel(PanelSettings, "GlobalSetting"); showing(settings)) {
    // Deactivating the panel is enough to store the settings, since it saves in its own
    // on_deactivate.
    settings->set_active(false);
    ShowBanner();
    return;
  }
  if (closed) return;
  if (eng::Object* menu = panel(PanelMenu2, "Panel_main-menu2"); showing(menu)) {
    // The gun menu is told to swap the two menus itself, where the other panels are simply
    // deactivated.
    world().send_message(menu, "sakri_Menu2");
    world().send_message(menu, "prikazi_Menu1");
    return;
  }
  // The key has no button listener behind it, so the click sound is played here.
  playShort();
  ask_to_exit();
}

void start_init::ask_to_exit() {
  // Without a host activity (the desktop) the call would be skipped; the menu's own exit panel asks instead.
  if (dynamic_cast<eng::NoHostActivity*>(&world().host())) {
    set_active(panel(PanelEXIT, "PanelEXIT"), true);
    return;
  }
  host_bridge(world()).show_custom_exit();
}

// [SECTION] actions

void start_init::gps_showLeaderboard() {
  world().log().normal("gps_showLeaderboard");
  if (GamesServices* services = world().service<GamesServices>()) services->show_leaderboard(leaderboard_id);
}

void start_init::rate_Adroid() { host_bridge(world()).Rate(); }
void start_init::more_Adroid() { host_bridge(world()).More(); }
void start_init::share_Adroid() { host_bridge(world()).Share(); }

void start_init::reklame_test_Adroid() {
  host_bridge(world()).Zuvovod_Reklame();
  world().log().normal("reklame_test_Adroid");
}

void start_init::Otvori_URL(std::string url) { eng::open_url(world(), url); }

void start_init::OpenPrivacyPolicy() {
  // Trailing slashes are dropped so that exactly one stands between host and path, however the
  // field was filled in.
  std::string host = privacy_policy_host;
  while (!host.empty() && host.back() == '/') host.pop_back();
  Otvori_URL(host + "/privacy-policy/");
}

void start_init::exitApp() { world().quit(); }

void start_init::buttonChangeColor() { set_active(panel(PanelChangeColor, "PanelChangeColor"), true); }

void start_init::playShort() {
  // Uses the same sound source as the menu music; a missing source or clip means silence, and the
  // button's action still runs.
  if (eng::SoundSource* sounds = player(); sounds && btn_Short) sounds->play_one_shot(btn_Short);
}

void start_init::playLong() {
  if (eng::SoundSource* sounds = player(); sounds && btn_Long) sounds->play_one_shot(btn_Long);
}

void start_init::ShowBanner() { host_bridge(world()).ShowBanner(); }
void start_init::HideBanner() { host_bridge(world()).HideBanner(); }

void start_init::OpenGunMenu() { set_active(panel(PanelMenu2, "Panel_main-menu2"), true); }
void start_init::OpenInfo() { set_active(panel(PanelINFO, "PanelINFO"), true); }
void start_init::CloseInfo() { set_active(panel(PanelINFO, "PanelINFO"), false); }

void start_init::OpenPiano() {
  eng::Object* piano = panel(PanelPiano, "PanelPiano");
  // Without a panel there is nothing to close, so no visit is counted and no timer started.
  if (!piano) return;
  piano->set_active(true);
  Brojac();
}

void start_init::ClosePiano() {
  set_active(panel(PanelPiano, "PanelPiano"), false);
  PozReklamu();
}

void start_init::OpenExit() { set_active(panel(PanelEXIT, "PanelEXIT"), true); }
void start_init::CloseExit() { set_active(panel(PanelEXIT, "PanelEXIT"), false); }

// Only passes the request on; the caption is not redrawn here.
void start_init::SignInOrOut() { world().send_message(world().find("_podaci_DD"), "gps_login_logoff"); }

}  // namespace game
