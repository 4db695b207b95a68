// The set trigger of the target marker, on its own object behind the main trigger: pressed and let go once, it sets
// the main trigger ("Okidac") to its light pull; set, it only clicks until the gun is opened again.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/resources.hpp"
#include "engine/sound_source.hpp"

namespace game {

class setTrigger : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool isSet = false;     ///< the set trigger has been set
    bool prstDole = false;  ///< a finger is on it
  };

  eng::SoundRef trigPress, trigRelease, Off;

  static void describe(eng::ClassTable<setTrigger>& t);

  void on_first_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override;
  void on_deactivate() override;

 private:
  void play(const eng::SoundRef& clip);
  void note();
  eng::Ref<eng::SoundSource> aud;
};

}  // namespace game
