// The hand that brings a fresh magazine in: while the magazine on "clip" is out, a tap on it or a swipe up
// moves it half-way (clip_script's SarzerGoreDoPola). It sits beside clip_script and ignores every other position.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"

namespace game {

class clip_insert : public eng::Component {
 public:
  float tapRadius = 12;  ///< screen pixels a finger may drift and still make a tap

  static void describe(eng::ClassTable<clip_insert>& t) { t.field("tapRadius", &clip_insert::tapRadius); }

  void on_pointer_down() override;
  void on_pointer_up() override;

 private:
  bool armed_ = false;  ///< this press began on an out magazine
  eng::Vec2 pressedAt_;
};

}  // namespace game
