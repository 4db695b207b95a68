// A hint overlay's own timer: it removes its object a short while after it first shows.
// Sits on each hint object of the gun view; the engine starts it.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class help : public eng::Component {
 public:
  bool singleShot = false;  ///< a short hint: gone after 0.7 s instead of 1.5 s

  static void describe(eng::ClassTable<help>& t) {
    t.field("singleShot", &help::singleShot).routine("startHelp", &help::startHelp);
  }

  void on_activate() override;
  void on_first_frame() override;

 private:
  eng::Routine startHelp();
  bool started_ = false;  // the first frame has started the timer
};

}  // namespace game
