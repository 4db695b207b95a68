// The loading hints of the gun view on "hint_loading": while the gun cannot fire, a label on the part to touch says
// why and what to do. Reads the magazine, lid, handle and safety flags; counts each step done in the settings store.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "game/core/part_names.hpp"

namespace eng {
class WorldText;
}

namespace game {

class loading_hints : public eng::Component {
 public:
  /// The steps a player takes to make the gun ready, in the order their hints are given.
  enum Step { magazine, lid, handle, safety, steps };

  float showAfter = 1;  ///< seconds the gun view must have been up (the gun built and drawn) before a hint shows
  int enoughTimes = 3;  ///< a step done this many times is not hinted again

  static void describe(eng::ClassTable<loading_hints>& t);

  void on_activate() override;
  void on_frame() override;
  /// A tap on the label puts this hint away until its step has been done.
  void on_pointer_down() override;

 private:
  [[nodiscard]] std::array<bool, steps> needed() const;
  [[nodiscard]] eng::Object* part_of(Step step) const;
  [[nodiscard]] bool gun_in_view() const;
  [[nodiscard]] eng::Object* found(eng::Ref<>& kept, std::string_view name, bool inactive_too = false) const;
  void show(Step step);
  void hide();
  void place_at(const eng::Object& part, Step step);

  float shownFor_ = 0;                 ///< seconds since the gun view came up
  std::array<bool, steps> wasNeeded_{};
  std::array<bool, steps> dismissed_{};
  int showing_ = -1;                   ///< the step whose hint shows, -1 for none
  eng::Ref<> body_;
  // The objects the view's state is read from, with their names.
  mutable std::pair<eng::Ref<>, std::string_view> settings_view_{nullptr, "settings_view"};
  mutable std::pair<eng::Ref<>, std::string_view> media_panel_{nullptr, "PanelMediaMenu"};
  mutable std::pair<eng::Ref<>, std::string_view> counter_{nullptr, part::round_counter};
  mutable std::array<std::pair<eng::Ref<>, std::string_view>, steps> parts_{};  ///< each step's part, as last found
  eng::Ref<eng::WorldText> text_;
};

}  // namespace game
