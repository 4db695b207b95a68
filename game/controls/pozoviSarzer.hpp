// The refill button beside a lid: its press asks the magazine on "clip" for a refill (SarzerF) and its release
// ends the magazine's press (CallMouseUp), so that the refill is not taken for a swipe.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "game/core/part_names.hpp"

namespace game {

class pozoviSarzer : public eng::Component {
 public:
  eng::Ref<> Sarzer;  ///< the magazine "clip", found before the first frame

  static void describe(eng::ClassTable<pozoviSarzer>&) {}

  void on_first_frame() override { Sarzer = find(part::magazine); }
  void on_pointer_down() override { world().send_message(Sarzer.object(), "SarzerF"); }
  void on_pointer_up() override { world().send_message(Sarzer.object(), "CallMouseUp"); }
};

}  // namespace game
