/*
 * Plays one note for each piano key. The messages Zvuk1 to Zvuk13 all end in play, which turns the
 * key number into a member pointer from kNotes, reads that note from this object and hands it to
 * the sound source found on the first frame.
 */
#include "game/services/PianoSnd.hpp"

#include <array>

#include "engine/world.hpp"

namespace game {

namespace {

using Note = eng::SoundRef PianoSnd::*;

// The order is the keyboard: entry 0 is key 1, so play(5) reads kNotes[4], which is Ton5. A
// missing entry would be a null member pointer, which play does not test for.
constexpr std::array<Note, PianoSnd::kKeys> kNotes = {&PianoSnd::Ton1,  &PianoSnd::Ton2,  &PianoSnd::Ton3,
                                                      &PianoSnd::Ton4,  &PianoSnd::Ton5,  &PianoSnd::Ton6,
                                                      &PianoSnd::Ton7,  &PianoSnd::Ton8,  &PianoSnd::Ton9,
                                                      &PianoSnd::Ton10, &PianoSnd::Ton11, &PianoSnd::Ton12,
                                                      &PianoSnd::Ton13};

}  // namespace

void PianoSnd::describe(eng::ClassTable<PianoSnd>& t) {
  t.field("Ton1", &PianoSnd::Ton1)
      .field("Ton2", &PianoSnd::Ton2)
      .field("Ton3", &PianoSnd::Ton3)
      .field("Ton4", &PianoSnd::Ton4)
      .field("Ton5", &PianoSnd::Ton5)
      .field("Ton6", &PianoSnd::Ton6)
      .field("Ton7", &PianoSnd::Ton7)
      .field("Ton8", &PianoSnd::Ton8)
      .field("Ton9", &PianoSnd::Ton9)
      .field("Ton10", &PianoSnd::Ton10)
      .field("Ton11", &PianoSnd::Ton11)
      .field("Ton12", &PianoSnd::Ton12)
      .field("Ton13", &PianoSnd::Ton13)
      .message("Zvuk1", &PianoSnd::Zvuk1)
      .message("Zvuk2", &PianoSnd::Zvuk2)
      .message("Zvuk3", &PianoSnd::Zvuk3)
      .message("Zvuk4", &PianoSnd::Zvuk4)
      .message("Zvuk5", &PianoSnd::Zvuk5)
      .message("Zvuk6", &PianoSnd::Zvuk6)
      .message("Zvuk7", &PianoSnd::Zvuk7)
      .message("Zvuk8", &PianoSnd::Zvuk8)
      .message("Zvuk9", &PianoSnd::Zvuk9)
      .message("Zvuk10", &PianoSnd::Zvuk10)
      .message("Zvuk11", &PianoSnd::Zvuk11)
      .message("Zvuk12", &PianoSnd::Zvuk12)
      .message("Zvuk13", &PianoSnd::Zvuk13);
}

void PianoSnd::on_first_frame() { snd = &object(); }

void PianoSnd::play(int key) {
  // Keys outside 1 to 13 are ignored, which keeps the index in range.
  if (key < 1 || key > kKeys) return;
  eng::SoundSource* player = snd.get();
  const eng::SoundRef& note = this->*kNotes[static_cast<std::size_t>(key - 1)];
  // Without a sound source or a note for this key, the press stays silent.
  if (!player || !note) return;
  player->play_one_shot(note);
}

}  // namespace game
