// A shot sound on request: plays the sound player of the scene object "SoundObj" from its start.
// Whichever control the scene sets calls Pucanj.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sound_source.hpp"

namespace game {

class testEff : public eng::Component {
 public:
  static void describe(eng::ClassTable<testEff>& t) { t.message("Pucanj", &testEff::Pucanj); }

  void on_first_frame() override;

  /// Plays the shot from its start, restarting it if it is playing.
  void Pucanj();

 private:
  eng::Ref<eng::SoundSource> Gunshot;  ///< the sound player of "SoundObj"
};

}  // namespace game
