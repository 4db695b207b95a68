// The single / two-round / burst selector on "lock_2": swipes down and right step towards the longer burst, up and
// left back towards single, and the toolbar's "DodajBarut" steps round the cycle. The generic trigger fires the
// bursts by its flags.
#pragma once

#include <string_view>

#include "engine/animation.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sound_source.hpp"

namespace game {

class lock_script_kriss_2 : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool one = true;        ///< single rounds
    bool two = false;       ///< two-round bursts
    bool auto_ = false;     ///< bursts for as long as the trigger is held
    bool prstDole = false;  ///< a finger is on the selector
  };

  eng::Vec2 firstPressPos, secondPressPos, currentSwipe;

  static void describe(eng::ClassTable<lock_script_kriss_2>& t);

  /// The toolbar's step: single, two, burst, single.
  void DodajBarut();

  void on_first_frame() override;
  void on_pointer_down() override;
  void on_pointer_up() override;
  void on_deactivate() override;

 private:
  enum class Position { one, two, full, none };
  /// One cell of the swipe table: a clip and the position it leads to, or only the click at `pitch`.
  struct Cell {
    const char* clip;  // null: no move, the click at `pitch`; pitch 0 with no clip: nothing at all
    Position to;
    float pitch;
    const char* line;
  };
  void apply(const Cell& cell);
  void set_position(Position p);
  [[nodiscard]] Position position() const;
  void play_clip(std::string_view clip);
  void click();

  eng::Ref<eng::Animation> anim;
  eng::Ref<eng::SoundSource> aud;
};

}  // namespace game
