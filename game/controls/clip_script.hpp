// The magazine of the generic gun family: its finger, seated and presence flags.
// The magazine comes with the controls; the triggers read these flags.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class clip_script : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool prstDole = false;
    bool clipGore = false;
    bool clip = false;
    bool SniperStatic = false;
    bool ImaPoklopacStatic = false;
  };

  static void describe(eng::ClassTable<clip_script>& t) {
    t.shared("prstDole", &Shared::prstDole)
        .shared("clipGore", &Shared::clipGore)
        .shared("clip", &Shared::clip)
        .shared("SniperStatic", &Shared::SniperStatic)
        .shared("ImaPoklopacStatic", &Shared::ImaPoklopacStatic);
  }
};

}  // namespace game
