// An ejected spent case: takes the look of "ShellSprite", sounds the player of "SoundObj" and flies along one of
// five paths. Sits on the ejected-case template; runs once before its first frame.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sound_source.hpp"

namespace game {

class CaureRif : public eng::Component {
 public:
  static void describe(eng::ClassTable<CaureRif>&) {}
  void on_first_frame() override;

 private:
  eng::Ref<eng::SoundSource> Gunshot;
};

}  // namespace game
