// The count text "txt_bullets_num" that every round counter writes: rounds, a slash and the capacity.
// Shared by the generic counters and the per-model ones; found once before the first frame and kept.
#pragma once

#include <string_view>

#include "engine/ref.hpp"
#include "engine/ui_text.hpp"

namespace game {

inline constexpr char kCountText[] = "txt_bullets_num";

class CountText {
 public:
  /// Finds the scene's count text; true when there is one.
  bool find(eng::World& world);
  /// Finds the count text, writing the error line the counters write at start when the scene has none.
  void find_or_report(eng::World& world);
  [[nodiscard]] bool found() const { return text_.get() != nullptr; }
  /// Sets the text to "ROUNDS/CAPACITY" when the scene has one and it shows something else.
  void show(int rounds, int capacity) const;
  /// Sets the text when the scene has one and it shows something else.
  void show_text(std::string_view shown) const;

 private:
  eng::Ref<eng::UiText> text_;
};

}  // namespace game
