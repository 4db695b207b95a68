/*
 * Does a pressed toolbar button's work each frame: sound pitch follows the time scale, then the
 * FIRE button's part gets a pointer-over event.
 */
#include "game/toolbar/toolbar_button.hpp"

#include <algorithm>

#include "engine/sound_source.hpp"
#include "engine/world.hpp"

namespace game::toolbar {

void slowdown(eng::World& world, float& lastScale) {
  const float scale = world.time().scale;
  if (scale == lastScale) return;
  lastScale = scale;
  // At scale 0.2 the pitch stops at 0.5, while 0.8 passes through.
  for (eng::SoundSource* player : world.components<eng::SoundSource>()) player->set_pitch(std::max(scale, 0.5f));
}

void hold_while_inside(const eng::Component& button_component, bool isInside, float& lastScale,
                       const eng::Ref<>& part) {
  eng::World& world = button_component.world();
  if (!isInside || !world.input().pointer_held()) return;
  slowdown(world, lastScale);
  eng::Object* target = part.object();
  // Other buttons only adjust the pitch.
  if (target && button_component.object().name() == kFireButton)
    world.run_pointer_handlers(target, eng::PointerEvent::over);
}

}  // namespace game::toolbar
