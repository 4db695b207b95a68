/*
 * Fills a Registry so that content can create the engine's component classes by string name. Each
 * add builds a ClassInfo, runs the class's describe() if it has one, then indexes the result by
 * type and by name.
 */
#include "builtin_components.hpp"

#include "engine/animation.hpp"
#include "engine/animator.hpp"
#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine/particle_system.hpp"
#include "engine/sound_source.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/ui_button.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_text.hpp"
#include "engine/ui_toggle.hpp"
#include "engine/world_text.hpp"

namespace eng {

void register_engine_components(Registry& r) {
  r.add<Camera>("Camera");
  r.add<BoxCollider>("BoxCollider");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<WorldText>("WorldText");
  r.add<Animation>("Animation");
  r.add<Animator>("Animator");
  r.add<SoundSource>("SoundSource");
  r.add<ParticleSystem>("ParticleSystem");
  // The string, not the C++ type name, is what a lookup by name matches, so these classes are
  // found without their Ui prefix.
  r.add<UiCanvas>("Canvas");
  r.add<UiText>("Text");
  r.add<UiImage>("Image");
  r.add<UiButton>("Button");
  r.add<UiToggle>("Toggle");
  r.add<UiSlider>("Slider");
  r.add<UiInputField>("InputField");
}

}  // namespace eng
