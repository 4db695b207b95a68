// The piano board's sound: thirteen keys, C4 to C5 in semitones, each playing its note once over the others.
// Sits on the piano panel; the key buttons "piano_key_1" to "piano_key_13" call Zvuk1 to Zvuk13.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class PianoSnd : public eng::Component {
 public:
  static constexpr int kKeys = 13;

  /// The note of each key.
  eng::SoundRef Ton1, Ton2, Ton3, Ton4, Ton5, Ton6, Ton7, Ton8, Ton9, Ton10, Ton11, Ton12, Ton13;

  static void describe(eng::ClassTable<PianoSnd>& t);

  void on_first_frame() override;

  void Zvuk1() { play(1); }
  void Zvuk2() { play(2); }
  void Zvuk3() { play(3); }
  void Zvuk4() { play(4); }
  void Zvuk5() { play(5); }
  void Zvuk6() { play(6); }
  void Zvuk7() { play(7); }
  void Zvuk8() { play(8); }
  void Zvuk9() { play(9); }
  void Zvuk10() { play(10); }
  void Zvuk11() { play(11); }
  void Zvuk12() { play(12); }
  void Zvuk13() { play(13); }

 private:
  /// Key n's note as a one-shot, so that quick keys ring together.
  void play(int key);
  eng::Ref<eng::SoundSource> snd;  ///< the sound player of this object
};

}  // namespace game
