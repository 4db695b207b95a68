// The skeleton of the family's round counters: the count of rounds and the capacity of a model's magazine, shown
// as "count/capacity", taken down one a shot or thrown-out round and set by the magazine. The five counter classes
// of the family are members of it (ak47_bullets.hpp, ...); the table of rows is in model_counter.cpp.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "game/models/family.hpp"

namespace game::family {

/// One model's counter.
struct CounterRow {
  const char* count;     ///< the count's name
  int capacity;          ///< the count and the capacity when the class is first used
  CounterNames names;    ///< its object and the names of its decrement and set
  const char* inc;       ///< the name of its increment
  const char* looks_for;            ///< the display it checks for at start
  const char* missing = nullptr;    ///< the name its error line gives that display, where not `looks_for`
  bool own_text = false;            ///< it also shows the count in the world text on its own object
};

[[nodiscard]] const CounterRow& counter_row(Model model);

void counter_first_frame(eng::Component& counter, const CounterRow& row, int& count);
void counter_frame(eng::Component& counter, const CounterRow& row, Model model, int count, int capacity);
/// One round off, never below 0; nothing under unlimited ammunition.
void take_round(eng::World& world, int& count);
/// Any count; the full capacity also unchambers the model's round.
void set_rounds(eng::World& world, Model model, int& count, int capacity, int value);

}  // namespace game::family

namespace game {

template <family::Model M>
class ModelCounter : public eng::Component {
 public:
  struct Shared {
    int Bullets = family::counter_row(M).capacity;
    int max_bullets = family::counter_row(M).capacity;
  };

  static void describe(eng::ClassTable<ModelCounter>& t) {
    const family::CounterRow& r = row();
    t.shared(r.count, &Shared::Bullets)
        .shared("max_bullets", &Shared::max_bullets)
        .message(r.inc, &ModelCounter::inc)
        .message(r.names.dec, &ModelCounter::dec)
        .message(r.names.set, &ModelCounter::set);
  }

  void inc() { state<ModelCounter>().Bullets += 1; }
  void dec() { family::take_round(world(), state<ModelCounter>().Bullets); }
  void set(int i) {
    auto& s = state<ModelCounter>();
    family::set_rounds(world(), M, s.Bullets, s.max_bullets, i);
  }

  void on_first_frame() override { family::counter_first_frame(*this, row(), state<ModelCounter>().Bullets); }
  void on_frame() override {
    const auto& s = state<ModelCounter>();
    family::counter_frame(*this, row(), M, s.Bullets, s.max_bullets);
  }

 private:
  static const family::CounterRow& row() { return family::counter_row(M); }
};

}  // namespace game
