/*
 * Keeps the round count of a magazine within its rules and shows it on screen. The count belongs
 * to the caller, which passes it in; the row chosen by Model supplies the object names and text
 * options. Both counter_frame and set_rounds reach through state_of to clear the chamber flag of
 * the model's reload part.
 */
#include "game/models/model_counter.hpp"

#include <algorithm>
#include <array>

#include "game/models/model_part_names.hpp"
#include <string>

#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "engine/world_text.hpp"
#include "game/core/main_init.hpp"

namespace game::family {

namespace mp = model_part;

namespace {

// The generic member's counter is bulletSS (its own class); its row gives only the names callers use. The error
// line names `looks_for`, but for the heavy pistol's counter, which names its own object.
constexpr std::array<CounterRow, kModels> kRows = {{
    {"Bullets", 30, {mp::generic.counter, "dec_bulets", "set_bulets"}, "inc_bulets", "txt_bullets_num", nullptr, false},
    {"Bullets_AK", 30, {mp::ak.counter, "dec_bulets_ak", "set_bulets_ak"}, "inc_bulets_ar", "txt_bullets_num"},
    {"Bullets_M4A1", 30, {mp::m4a1.counter, "dec_bulets_m4a1", "set_bulets_m4a1"}, "inc_bulets_m4a1", "txt_bullets_num"},
    {"Bullets_de", 9, {mp::de.counter, "dec_bulets_de", "set_bulets_de"}, "inc_bulets_de", "txt_bullets_num", mp::de.counter, true},
    {"Bullets", 15, {mp::p250.counter, "dec_bulets_p250", "set_bulets_p250"}, "inc_bulets_p250", "txt_bullets_num"},
    {"Bullets_ST", 20, {mp::st.counter, "dec_bulets_st", "set_bulets_st"}, "inc_bulets_st", mp::st.counter},
}};

eng::UiText* count_text(eng::Component& counter) {
  eng::Object* o = counter.find("txt_bullets_num");
  return o ? o->get<eng::UiText>() : nullptr;
}

}  // namespace

// The enumerator's value is the index, so kRows must keep the order of Model.
const CounterRow& counter_row(Model model) { return kRows[static_cast<int>(model)]; }
const CounterNames& counter_names(Model model) { return counter_row(model).names; }

void counter_first_frame(eng::Component& counter, const CounterRow& row, int& count) {
  count = 0;
  const std::string named = row.missing ? row.missing : row.looks_for;
  // Returning here also skips the initial "0" below.
  if (!counter.find(row.looks_for))
    return counter.world().log().error("Couldn't find an object with tag '" + named + "' . ");
  if (row.own_text)
    if (auto* text = count_text(counter)) text->set_text("0");
}

void counter_frame(eng::Component& counter, const CounterRow& row, Model model, int count, int capacity) {
  // Such a row needs a WorldText on the counter object itself; without one the frame ends before
  // the shared text and the chamber check.
  if (row.own_text) {
    auto* own = counter.object().get<eng::WorldText>();
    if (!own) return;
    own->set_text(std::to_string(count));
  }
  auto* text = count_text(counter);
  if (!text) return;
  text->set_text(std::to_string(count) + "/" + std::to_string(capacity));
  // Checked each frame, so the chamber empties whichever way the count reached 0.
  if (count == 0) state_of(counter.world(), model).reload->OnceReloaded = false;
}

void take_round(eng::World& world, int& count) {
  if (world.state<main_init>()._unlimitAmmo) return;
  count = std::max(count - 1, 0);
}

void set_rounds(eng::World& world, Model model, int& count, int capacity, int value) {
  count = value;
  // A full count stands for a fresh magazine with nothing chambered yet: setting 30 of 30 clears
  // the flag, setting 12 of 30 leaves it. The value is stored unclamped.
  if (count == capacity) state_of(world, model).reload->OnceReloaded = false;
}

}  // namespace game::family
