// The gun-name field's own keeper: when the user ends editing the name of the gun in the menu, the name is stored
// for that gun and the field and its pencil are brought in step with the menu's name field "gun_name_rw".
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/ui_input_field.hpp"

namespace game {

class test : public eng::Component {
 public:
  eng::Ref<> EditNamePencil;  ///< shown while the gun has no name of the user's

  static void describe(eng::ClassTable<test>& t);

  void on_first_frame() override;

  /// The user ended editing the field on this object with the text `arg0`.
  void SubmitName(std::string arg0);

 private:
  eng::Ref<eng::UiInputField> field_;
};

}  // namespace game
