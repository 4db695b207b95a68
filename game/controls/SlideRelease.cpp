#include "game/controls/SlideRelease.hpp"

#include "engine/animation.hpp"
#include "engine/sound_source.hpp"
#include "engine/world.hpp"

namespace game {

namespace {
constexpr float kLeverPitch = 1.18f;
}  // namespace

void SlideRelease::on_first_frame() {
  state<SlideRelease>().prstDole = false;
  state<SlideRelease>().lockUp = false;
}

// A finger still on the lever when the gun goes away must not keep the triggers blocked.
void SlideRelease::on_deactivate() { state<SlideRelease>().prstDole = false; }

void SlideRelease::on_pointer_down() {
  state<SlideRelease>().prstDole = true;
  eng::Object* sounding = M1Pro ? find("Kocnica2") : &object();
  auto* sound = sounding ? sounding->get<eng::SoundSource>() : nullptr;
  if (!sound) return;
  sound->set_pitch(kLeverPitch);
  sound->play();
  if (M1Pro) return;
  if (auto* anim = object().get<eng::Animation>()) anim->play("slideDown");
}

void SlideRelease::on_pointer_up() { state<SlideRelease>().prstDole = false; }

}  // namespace game
