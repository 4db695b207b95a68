/*
 * Arms a shared flag over one full press and release. The press shows both triggers moving but
 * leaves `isSet` alone; the release sees it still clear, plays the return and sets it. From then
 * on a press plays only the `Off` sound and a release only lifts the finger flag, until the first
 * frame of a new instance clears the state.
 */
#include "game/mechanisms/setTrigger.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/world.hpp"

namespace game {

void setTrigger::describe(eng::ClassTable<setTrigger>& t) {
  t.shared("isSet", &Shared::isSet)
      .shared("prstDole", &Shared::prstDole)
      .field("trigPress", &setTrigger::trigPress)
      .field("trigRelease", &setTrigger::trigRelease)
      .field("Off", &setTrigger::Off);
}

void setTrigger::on_first_frame() {
  auto& s = state<setTrigger>();
  s.isSet = false;
  s.prstDole = false;
  aud.set(&object());
}

// Only the finger flag is dropped; `isSet` outlasts deactivation.
void setTrigger::on_deactivate() { state<setTrigger>().prstDole = false; }

void setTrigger::on_pointer_down() {
  auto& s = state<setTrigger>();
  s.prstDole = true;
  if (s.isSet) {
    play(Off);
  } else {
    if (auto* own = object().get<eng::Animator>()) own->play("setTriggerBack");
    if (eng::Object* main = find("Okidac"))
      if (auto* animator = main->get<eng::Animator>()) animator->play("setMainTrig");
    play(trigPress);
  }
  note();
}

void setTrigger::on_pointer_up() {
  auto& s = state<setTrigger>();
  s.prstDole = false;
  // Setting the flag on the press instead would skip the return movement and its sound.
  if (!s.isSet) {
    if (auto* own = object().get<eng::Animator>()) own->play("setTriggerFwd");
    play(trigRelease);
    s.isSet = true;
  }
  note();
}

void setTrigger::play(const eng::SoundRef& clip) {
  if (auto* player = aud.get(); player && clip) player->play_one_shot(clip);
}

void setTrigger::note() {
  world().log().normal(std::string("setTrigger isset je ") + (state<setTrigger>().isSet ? "True" : "False"));
}

}  // namespace game
