// The folding stock on "kundak": a swipe to the right or down folds it, to the left or down unfolds it, the toolbar's
// "StaviKapislu" toggles it; a swipe against its stop clicks.
#pragma once

#include "engine/animation.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sound_source.hpp"

namespace game {

class kundak : public eng::Component {
 public:
  eng::Vec2 firstPressPos, secondPressPos, currentSwipe;
  bool buttOut = true;  ///< the stock is unfolded

  static void describe(eng::ClassTable<kundak>& t);

  /// The toolbar's toggle.
  void StaviKapislu();

  void on_first_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

 private:
  void fold();
  void unfold();
  void stop_click();

  eng::Ref<eng::SoundSource> buttAud;
  eng::Ref<eng::Animation> buttAnim;
};

}  // namespace game
