// A part that kicks the gun when touched: it plays its recoil sound and tilts the gun through the shared tilt.
// Touched by the user; the tilt itself is turned into motion by shakeRotate.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class Trzaj : public eng::Component {
 public:
  eng::SoundRef efekat_trzaj;  ///< the recoil sound
  eng::Ref<> Audio;            ///< the object whose sound player plays it

  static void describe(eng::ClassTable<Trzaj>& t) {
    t.field("efekat_trzaj", &Trzaj::efekat_trzaj).field("Audio", &Trzaj::Audio).routine("Shake", &Trzaj::Shake);
  }

  void on_first_frame() override;
  void on_pointer_down() override;

 private:
  eng::Routine Shake();
  eng::Ref<eng::SoundSource> aud;
};

}  // namespace game
