// What the two toolbar button families share: handing a gun part to a button, the sound pitch that follows slow
// motion, and the FIRE button's hold. Used by _toolScript, _toolScript_gun and their button components.
#pragma once

#include <string_view>

#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace game::toolbar {

inline constexpr std::string_view kFireButton = "btn_gun_meny_1";

/// Gives the named child of the toolbar panel, through its button component B, the gun part it drives.
template <class B>
void hand_to_button(const eng::Ref<>& panel, std::string_view button, const eng::Ref<>& part) {
  eng::Object* panel_object = panel.object();
  eng::Object* button_object = panel_object ? panel_object->find_child(button) : nullptr;
  B* forwarder = button_object ? button_object->get<B>() : nullptr;
  if (forwarder) forwarder->button = part;
}

/// Sets every sound player's pitch to the time scale (not below 0.5) when the scale has changed.
void slowdown(eng::World& world, float& lastScale);

/// The per-frame step of a button: while the finger rests inside, keep the pitch and hold the FIRE target.
void hold_while_inside(const eng::Component& button_component, bool isInside, float& lastScale,
                       const eng::Ref<>& part);

}  // namespace game::toolbar
