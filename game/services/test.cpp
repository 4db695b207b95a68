/*
 * Binds the end of editing on its own input field to SubmitName, which saves the text under the
 * gun in Panel_Main_Menu2's pozicija_vr and then copies the text of gun_name_rw back into its own
 * field.
 */
#include "game/services/test.hpp"

#include "engine/ui_binding.hpp"
#include "engine/world.hpp"
#include "game/core/settings_keys.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"

namespace game {

namespace {

// Compared whole with the shown text, leading spaces included, so it must equal the placeholder
// the menu writes for an unnamed gun.
constexpr const char* kNoName = "     Add Gun Name";

}  // namespace

void test::describe(eng::ClassTable<test>& t) {
  t.field("EditNamePencil", &test::EditNamePencil).message("SubmitName", &test::SubmitName);
}

void test::on_first_frame() {
  field_ = &object();
  eng::UiInputField* field = field_.get();
  if (!field) return;
  eng::UiBinding submit;
  submit.target = &object();
  submit.message = "SubmitName";
  submit.pass_value = true;
  field->on_end_edit.push_back(std::move(submit));
}

void test::SubmitName(std::string arg0) {
  write(world(), keys::VirPozAr, state<Panel_Main_Menu2>().pozicija_vr, arg0);
  world().store().save();
  auto* shown_field = world().find_component<eng::UiInputField>("gun_name_rw");
  if (!shown_field) return;
  if (eng::UiInputField* own = field_.get()) own->set_text(shown_field->text());
  if (eng::Object* pencil = EditNamePencil.object()) pencil->set_active(shown_field->text() == kNoName);
}

}  // namespace game
