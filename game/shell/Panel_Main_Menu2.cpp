/*
 * Runs the gun menu: pages through the guns, shows picture, title, description and lock state, and
 * opens the chosen gun. Two shared numbers drive it: pozicija is the place in the menu,
 * pozicija_vr the gun that vr_Oruzja puts there; pictures and names go by the gun, locks by the
 * place. A page step changes pozicija, then show_gun derives the gun, stores the position and
 * redraws. Past either end the more-weapons panel takes over, and the flag active makes the next
 * step lead back to a gun. Delayed work runs in routines started by their registered names.
 */
#include "game/shell/Panel_Main_Menu2.hpp"

// Map of this file:
//   [SECTION] table          fields, messages, routines
//   [SECTION] activation     created, first frame, becoming active, every frame
//   [SECTION] paging         next, previous, the more-weapons panel, the lock display
//   [SECTION] opening        the gun button and the switch to the gun view
//   [SECTION] names          the user's own gun names
//   [SECTION] start menu     the start menu's and the gun view's calls

#include <algorithm>
#include <string>

#include "engine/animator.hpp"
#include "engine/ui_button.hpp"
#include "engine/ui_image.hpp"
#include "engine/world.hpp"
#include "game/controls/_swipe.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/settings_keys.hpp"
#include "game/host/AD_tools.hpp"
#include "game/host/host_bridge.hpp"
#include "game/shell/polica_oruzja.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"

namespace game {

namespace {

void set_active(const eng::Ref<>& ref, bool active) {
  if (eng::Object* o = ref.object()) o->set_active(active);
}

// Changes only the animator's flag; the object stays active. A null object is accepted, so callers
// can pass a failed lookup straight in.
void set_animator_hidden(eng::Object* o, bool hidden) {
  if (auto* animator = o ? o->get<eng::Animator>() : nullptr) animator->set_bool("isHidden", hidden);
}

}  // namespace

// [SECTION] table

void Panel_Main_Menu2::describe(eng::ClassTable<Panel_Main_Menu2>& t) {
  // start_routine finds a routine by the string given here, so renaming an entry means changing
  // its callers too; "Wait2", for one, is started from both nextWPN and prevWPN.
  t.shared("pozicija", &Shared::pozicija)
      .shared("pozicija_vr", &Shared::pozicija_vr)
      .shared("Instance", &Shared::Instance)
      .shared("brojac_ulaza", &Shared::brojac_ulaza)
      .field("Menu_Oruzja", &Panel_Main_Menu2::Menu_Oruzja)
      .field("oruzje", &Panel_Main_Menu2::oruzje)
      .field("Init1", &Panel_Main_Menu2::Init1)
      .field("InitMenu", &Panel_Main_Menu2::InitMenu)
      .field("InitMain", &Panel_Main_Menu2::InitMain)
      .field("InitMenuMain", &Panel_Main_Menu2::InitMenuMain)
      .field("SelWeap", &Panel_Main_Menu2::SelWeap)
      .field("Panel", &Panel_Main_Menu2::Panel)
      .field("MoreWeap", &Panel_Main_Menu2::MoreWeap)
      .field("banerCanvas", &Panel_Main_Menu2::banerCanvas)
      .field("NaziviOruzja", &Panel_Main_Menu2::NaziviOruzja)
      .field("EditNamePencil", &Panel_Main_Menu2::EditNamePencil)
      .field("iField", &Panel_Main_Menu2::iField)
      .field("Unlock_btn", &Panel_Main_Menu2::Unlock_btn)
      .field("UNLOACK_BTN_NEW", &Panel_Main_Menu2::UNLOACK_BTN_NEW)
      .field("text_info", &Panel_Main_Menu2::text_info)
      .field("edit_text", &Panel_Main_Menu2::edit_text)
      .field("edit_text_icon", &Panel_Main_Menu2::edit_text_icon)
      .field("TextVideo", &Panel_Main_Menu2::TextVideo)
      .message("nextWPN", &Panel_Main_Menu2::nextWPN)
      .message("prevWPN", &Panel_Main_Menu2::prevWPN)
      .message("btn_Oruzje", &Panel_Main_Menu2::btn_Oruzje)
      .message("NastaviClick", &Panel_Main_Menu2::NastaviClick)
      .message("IzmeniImena", &Panel_Main_Menu2::IzmeniImena)
      .message("ReadName", &Panel_Main_Menu2::ReadName)
      .message("KliknutInput", &Panel_Main_Menu2::KliknutInput)
      .message("prikazi_Menu1", &Panel_Main_Menu2::prikazi_Menu1)
      .message("sakri_Menu1", &Panel_Main_Menu2::sakri_Menu1)
      .message("sakri_Menu2", &Panel_Main_Menu2::sakri_Menu2)
      .message("MoreWeapBack", &Panel_Main_Menu2::MoreWeapBack)
      .message("PrikaziVIDEO", &Panel_Main_Menu2::PrikaziVIDEO)
      .routine("IE_btn_Oruzje", &Panel_Main_Menu2::IE_btn_Oruzje)
      .routine("IE_otvori_oruzje", &Panel_Main_Menu2::IE_otvori_oruzje)
      .routine("Wait", &Panel_Main_Menu2::Wait)
      .routine("Wait2", &Panel_Main_Menu2::Wait2)
      .routine("NastaviClick_pauza", &Panel_Main_Menu2::NastaviClick_pauza)
      .routine("FlurySend", &Panel_Main_Menu2::FlurySend)
      .routine("UpisiIme", &Panel_Main_Menu2::UpisiIme)
      .routine("IE_sakri_Menu2", &Panel_Main_Menu2::IE_sakri_Menu2);
}

// Takes a menu position, not a gun index. Positions below 6 are open without any setting; from 6
// on the value stored for the position must be the position itself, so 7 is open only when 7 is
// stored for it.
bool Panel_Main_Menu2::is_unlocked(eng::World& world, int position) {
  return position < 6 || read(world, keys::Index_unlock_, position) == position;
}

eng::Object* Panel_Main_Menu2::root(eng::Ref<>& ref, std::string_view name) {
  // The roots of the other panels lie outside the menu's own content; they are found once by name.
  if (!ref.object()) ref = world().find_any(name);
  // The result stays in ref, so the search by name is repeated only while ref yields no object. It
  // can still be null, and callers must test it.
  return ref.object();
}

eng::Object* Panel_Main_Menu2::named(std::string_view name) const {
  // The menu's own elements first, shown or not (they may be switching on in this very activation).
  if (eng::Object* own = object().find_below(name)) return own;
  return world().find(name);
}

void Panel_Main_Menu2::set_label(std::string_view name, std::string_view text) {
  eng::Object* o = named(name);
  if (auto* label = o ? o->get<eng::UiText>() : nullptr) label->set_text(std::string(text));
}

// Uses the object set in the scene, or else finds the element by name and remembers it. Null when
// neither exists.
eng::Object* Panel_Main_Menu2::gun_button() {
  if (!oruzje.object()) oruzje = named("btn_Oruzje");
  return oruzje.object();
}

int Panel_Main_Menu2::last_position() const {
  // The menu never offers a position past the last gun, whatever the stored count says.
  return std::clamp(state<save_load_GlobalSettings>().br_dostupnih_oruzja, 0, kGunCount - 1);
}

// Turns the position into a gun: with a gun order of 4, 0, 2, position 1 gives gun 0. It may also
// reset pozicija and its stored copy, so a caller must not go on using a position it read before
// the call.
int Panel_Main_Menu2::gun_of_position() {
  auto& shared = state<Panel_Main_Menu2>();
  const auto& order = state<save_load_GlobalSettings>().vr_Oruzja;
  // Gives -1 for a position outside the guns or the order as well as for an entry that is no gun
  // index, so one test below covers a short order and a damaged one.
  auto gun_at = [&](int p) {
    if (p < 0 || p >= kGunCount || p >= static_cast<int>(order.size())) return -1;
    int g = order[static_cast<std::size_t>(p)];
    return is_gun_index(g) ? g : -1;
  };
  int gun = gun_at(shared.pozicija);
  if (gun >= 0) return gun;
  // A stored position out of range or a damaged gun order must not take the menu down: show the first gun.
  world().log().warning("menu position " + std::to_string(shared.pozicija) + " has no gun in the gun order of " +
                        std::to_string(order.size()) + "; showing position 0");
  shared.pozicija = 0;
  // The stored position is reset too, or the next activation would read the bad one again.
  write(world(), keys::menu_pozicija, 0);
  // If position 0 has no valid gun either, gun 0 stands in, so the result is never negative and
  // can be used as an index.
  return std::max(gun_at(0), 0);
}

// [SECTION] activation

void Panel_Main_Menu2::on_create() {
  state<Panel_Main_Menu2>().Instance = this;
  for (int g = 0; g < kGunCount; ++g) {
    // Row 3, for instance, becomes "VirPoz3" with the placeholder name beside it.
    VirPoz[static_cast<std::size_t>(g)][0] = "VirPoz" + std::to_string(g);
    VirPoz[static_cast<std::size_t>(g)][1] = std::string(kNoName);
  }
}

void Panel_Main_Menu2::on_first_frame() {
  ReadName();
  // Starts in paging mode, so the first step goes to a neighbouring gun instead of leaving the
  // more-weapons panel.
  active = false;
}

void Panel_Main_Menu2::on_activate() {
  auto& shared = state<Panel_Main_Menu2>();
  set_start_menu_hidden(true);
  // The position has to be read before gun_of_position derives the gun from it; the labels and the
  // picture below then follow that gun.
  shared.pozicija = read(world(), keys::menu_pozicija);
  shared.pozicija_vr = gun_of_position();
  set_label("gun_name", gun_name(shared.pozicija_vr));
  set_label("txt_description", gun_description(shared.pozicija_vr));

  eng::Object* button = gun_button();
  // Without the button the activation ends here, with no lock display, reward video request or
  // promotion.
  if (!button) return;
  auto& pictures = Menu_Oruzja;
  // Pictures are indexed by gun, not by menu position. If the list is too short for this gun, the
  // previous picture stays.
  if (auto* image = button->get<eng::UiImage>(); image && shared.pozicija_vr < static_cast<int>(pictures.size()))
    image->set_sprite(pictures[static_cast<std::size_t>(shared.pozicija_vr)]);
  set_active(Unlock_btn, false);
  if (auto* b = button->get<eng::UiButton>()) b->interactable = true;
  // Comes after the button was made interactable and has the last word: a locked position turns it
  // off again.
  apply_lock_display(shared.pozicija);
  ask_for_reward_video();
  show_promotion();
}

void Panel_Main_Menu2::show_promotion() {
  // The gun menu keeps the room for the promotion banners, hidden only on the more-weapons shelf.
  set_active(banerCanvas, true);
  if (eng::Object* promo = world().find("Promo")) world().send_message(promo, "enableeBanner");
}

void Panel_Main_Menu2::on_frame() {
  // The text is followed only from IzmeniImena until FlurySend clears the flag, about half a
  // second later.
  if (!CitajVrednost) return;
  if (auto* field = iField.get()) myInput = field->text();
}

// [SECTION] paging

void Panel_Main_Menu2::apply_lock_display(int position) {
  eng::Object* button = gun_button();
  if (!button) return;
  auto* image = button->get<eng::UiImage>();
  auto* press = button->get<eng::UiButton>();
  const bool open = is_unlocked(world(), position);
  // A locked gun is tinted grey, 170/255 or about 0.67 in each colour channel, at full opacity.
  if (image) image->set_color(open ? eng::Color{1, 1, 1, 1} : eng::Color{170.f / 255, 170.f / 255, 170.f / 255, 1});
  // The unlock button and the info and edit elements exclude each other, as all of them follow the
  // same test.
  set_active(UNLOACK_BTN_NEW, !open);
  if (!open)
    if (auto* caption = TextVideo.get()) caption->set_text(std::string(kUnlockCaption));
  set_active(text_info, open);
  set_active(edit_text, open);
  set_active(edit_text_icon, open);
  if (press) press->interactable = open;
}

void Panel_Main_Menu2::nextWPN() {
  auto& shared = state<Panel_Main_Menu2>();
  // While the more-weapons panel is up, a step does not count on but closes the panel and goes to
  // the first gun.
  if (active) {
    set_active(SelWeap, true);
    set_active(Panel, true);
    set_active(MoreWeap, false);
    show_promotion();
    shared.pozicija = 0;
    start_routine("Wait2");
  } else {
    shared.pozicija += 1;
  }
  set_active(Unlock_btn, false);
  if (eng::Object* button = gun_button())
    if (auto* b = button->get<eng::UiButton>()) b->interactable = true;
  apply_lock_display(shared.pozicija);
  // With last_position() at 9, a step from 9 makes 10: the panel opens and the position returns to
  // 9 before show_gun looks it up. On the way back from the panel, active is still true here,
  // because Wait2 clears it later.
  if (shared.pozicija > last_position() && !active) {
    set_active(SelWeap, false);
    set_active(Panel, false);
    set_active(banerCanvas, false);
    set_active(MoreWeap, true);
    shared.pozicija = last_position();
    // Records the side the panel was entered from, so that MoreWeapBack can step the opposite way:
    // prevWPN leads back to the last gun, nextWPN to position 0.
    entered_more_from_end_ = true;
    start_routine("Wait");
  }
  show_gun();
}

void Panel_Main_Menu2::prevWPN() {
  auto& shared = state<Panel_Main_Menu2>();
  if (active) {
    set_active(SelWeap, true);
    set_active(Panel, true);
    set_active(MoreWeap, false);
    show_promotion();
    // Mirrors nextWPN: leaving the panel backwards lands on the last gun.
    shared.pozicija = last_position();
    start_routine("Wait2");
  } else {
    shared.pozicija -= 1;
  }
  set_active(Unlock_btn, false);
  if (eng::Object* button = gun_button())
    if (auto* b = button->get<eng::UiButton>()) b->interactable = true;
  apply_lock_display(shared.pozicija);
  // A step back from 0 makes -1, which opens the panel. It is set back to 0 before show_gun, since
  // gun_of_position would otherwise log a warning for it.
  if (shared.pozicija < 0 && !active) {
    set_active(SelWeap, false);
    set_active(Panel, false);
    set_active(MoreWeap, true);
    shared.pozicija = 0;
    entered_more_from_end_ = false;
    start_routine("Wait");
  }
  show_gun();
}

void Panel_Main_Menu2::show_gun() {
  auto& shared = state<Panel_Main_Menu2>();
  // gun_of_position may fall back to position 0. The lock display was drawn for the position asked
  // for, so a difference means it must be drawn again.
  const int asked = shared.pozicija;
  shared.pozicija_vr = gun_of_position();
  if (shared.pozicija != asked) apply_lock_display(shared.pozicija);
  set_label("txt_description", gun_description(shared.pozicija_vr));
  // Written after the lookup, so a corrected position is what the next activation reads.
  write(world(), keys::menu_pozicija, shared.pozicija);
  if (eng::Object* button = gun_button())
    if (auto* image = button->get<eng::UiImage>(); image && shared.pozicija_vr < static_cast<int>(Menu_Oruzja.size()))
      image->set_sprite(Menu_Oruzja[static_cast<std::size_t>(shared.pozicija_vr)]);
  // The title follows the gun shown, as it does when the menu opens.
  set_label("gun_name", gun_name(shared.pozicija_vr));
  ReadName();
  if (!state<AD_tools>().imaRewardVideo) ask_for_reward_video();
}

void Panel_Main_Menu2::MoreWeapBack() {
  // Also ignores a press in the 0.01 s before Wait has set the flag.
  if (!active) return;
  if (entered_more_from_end_)
    prevWPN();
  else
    nextWPN();
}

// The flag changes only after the delay, so the page step that started this routine finishes with
// the old value; Wait2 does the same for the way back.
eng::Routine Panel_Main_Menu2::Wait() {
  co_await eng::seconds(0.01f);
  active = true;
}

eng::Routine Panel_Main_Menu2::Wait2() {
  co_await eng::seconds(0.01f);
  active = false;
}

void Panel_Main_Menu2::ask_for_reward_video() {
  // The answer arrives later as IzAS_statusRewardVideo on the advert component.
  (void)AD_tools::DaLiImaVideo(world());
}

void Panel_Main_Menu2::PrikaziVIDEO() {
  auto adverts = world().components<AD_tools>();
  // front() below needs a list that is not empty. The request goes to the object of the first
  // advert component.
  if (adverts.empty()) {
    world().log().warning("no advert component to show a rewarded video");
    return;
  }
  world().send_message(&adverts.front()->object(), "PrikaziVIDEO", {}, true);
}

void Panel_Main_Menu2::NastaviClick(std::string) {
  world().log().normal("Nastavi Click");
  start_routine("NastaviClick_pauza");
  // Reads the unlock setting again for the position shown, so a gun unlocked in the meantime opens
  // without paging. This does not wait for the routine started above.
  apply_lock_display(state<Panel_Main_Menu2>().pozicija);
}

eng::Routine Panel_Main_Menu2::NastaviClick_pauza() {
  world().log().normal("PAUZA");
  co_await eng::seconds(2);
}

// [SECTION] opening

void Panel_Main_Menu2::btn_Oruzje() {
  world().log().normal("ORUZJEEEE");
  start_routine("IE_btn_Oruzje");
}

eng::Routine Panel_Main_Menu2::IE_btn_Oruzje() {
  // The swipe length is read at the end of the frame, so a value written earlier in this frame
  // counts.
  co_await eng::end_of_frame();
  const float swipe = state<_swipe>().length;
  // A press on the gun doubles as the end of a swipe: a length of 150 pages forward, -150 pages
  // back, and anything from -100 to 100 opens the gun.
  if (swipe < -100 || swipe > 100) {
    if (swipe > 0)
      nextWPN();
    else
      prevWPN();
    co_return;
  }
  auto& shared = state<Panel_Main_Menu2>();
  const int gun = is_gun_index(shared.pozicija_vr) ? shared.pozicija_vr : 0;
  state<polica_oruzja>().izabrano.clear();
  otvori_oruzje(std::string(gun_name(gun)));
}

void Panel_Main_Menu2::otvori_oruzje(std::string name) {
  // The routine is started by name and takes no argument, so the gun's name reaches it through
  // this member.
  otvara_ = std::move(name);
  start_routine("IE_otvori_oruzje");
}

eng::Routine Panel_Main_Menu2::IE_otvori_oruzje() {
  auto& shared = state<Panel_Main_Menu2>();
  world().log().normal("Brojac ulaza" + std::to_string(shared.brojac_ulaza));
  if (read(world(), keys::setting_set) == 1) {
    world().log().normal("Setuj samo jednom");
    world().send_message(world().find("_podaci_DD"), "ukljuciSettings");
  } else {
    world().log().normal("Vec je setovano!");
  }
  host_bridge(world()).callFlurry_single("Oruzje_klik:" + otvara_);
  // The animator gets its flag 0.3 s before the object is switched off, which leaves that time for
  // a transition.
  set_own_hidden(false);
  co_await eng::seconds(0.3f);

  // No co_await follows, so the menu goes off and the four roots are switched in one go, with no
  // frame between them.
  object().set_active(false);
  if (eng::Object* o = root(InitMain, "InitMain")) o->set_active(true);
  if (eng::Object* o = root(InitMenuMain, "InitMenuMain")) o->set_active(true);
  if (eng::Object* o = root(Init1, "Init1")) o->set_active(false);
  if (eng::Object* o = root(InitMenu, "InitMenu")) o->set_active(false);
}

// [SECTION] names

void Panel_Main_Menu2::fill_name_field() {
  eng::Object* o = named("gun_name_rw");
  auto* field = o ? o->get<eng::UiInputField>() : nullptr;
  if (!field) return;
  const int gun = state<Panel_Main_Menu2>().pozicija_vr;
  // The key goes by gun, so a name stays with its gun when the menu order changes. Whether the key
  // exists, not what the field shows, decides between the stored name and the placeholder.
  if (world().store().has_key(keys::VirPozAr.name(gun)))
    field->set_text(read(world(), keys::VirPozAr, gun, field->text()));
  else
    field->set_text(std::string(kNoName));
  set_active(EditNamePencil, field->text() == kNoName);
}

void Panel_Main_Menu2::ReadName() {
  // Switched off and on so that the group is activated anew; the field is filled after that, so
  // the stored name is set last.
  set_active(NaziviOruzja, false);
  set_active(NaziviOruzja, true);
  fill_name_field();
}

void Panel_Main_Menu2::IzmeniImena() {
  CitajVrednost = true;
  if (auto* field = iField.get()) myInput = field->text();
  // The name is the gun's on screen now: stored at once, a page step or a closed menu within the next quarter
  // second can neither put it under another gun nor lose it.
  write(world(), keys::VirPozAr, state<Panel_Main_Menu2>().pozicija_vr, myInput);
  // Saved before the routine starts, so the name does not depend on the routine reaching its end.
  world().store().save();
  start_routine("FlurySend");
}

eng::Routine Panel_Main_Menu2::FlurySend() {
  // A copy is needed: on_frame goes on overwriting myInput during the waits, and the host should
  // get the name as it was submitted.
  const std::string typed = myInput;
  co_await eng::seconds(0.25f);
  eng::Object* o = named("gun_name_rw");
  auto* field = o ? o->get<eng::UiInputField>() : nullptr;
  set_active(EditNamePencil, field && field->text() == kNoName);
  co_await eng::seconds(0.25f);
  host_bridge(world()).callFlurry_2(typed);
  world().log().normal(typed);
  CitajVrednost = false;
  co_await eng::seconds(0.25f);
  ReadName();
}

eng::Routine Panel_Main_Menu2::UpisiIme() {
  co_await eng::end_of_frame();
  fill_name_field();
  set_active(NaziviOruzja, false);
  set_active(NaziviOruzja, true);
  co_await eng::end_of_frame();
  // Filled a second time after the group was activated anew and the frame has ended, so a text set
  // in between gives way to the stored name.
  fill_name_field();
}

void Panel_Main_Menu2::KliknutInput() { world().log().normal(" KLIKNUT INPUT FIELD "); }

// [SECTION] start menu

void Panel_Main_Menu2::set_start_menu_hidden(bool hidden) {
  set_animator_hidden(world().find_any("Panel_main-menu1"), hidden);
}

void Panel_Main_Menu2::set_own_hidden(bool hidden) { set_animator_hidden(&object(), hidden); }

// Both calls change only the start menu's animator flag; neither switches its object on or off.
void Panel_Main_Menu2::prikazi_Menu1() { set_start_menu_hidden(true); }
void Panel_Main_Menu2::sakri_Menu1() { set_start_menu_hidden(false); }

void Panel_Main_Menu2::sakri_Menu2() { start_routine("IE_sakri_Menu2"); }

eng::Routine Panel_Main_Menu2::IE_sakri_Menu2() {
  // As when a gun is opened, the flag is set first and the object goes off after a delay, here 0.1
  // s; the other panels are not touched.
  set_own_hidden(false);
  co_await eng::seconds(0.1f);
  object().set_active(false);
}

}  // namespace game
