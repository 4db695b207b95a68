// The behaviour of the user-interface controls: button, toggle, slider and input field.
#include <cmath>

#include "engine/format.hpp"
#include "engine/ui_button.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_toggle.hpp"

namespace eng {

// [SECTION] button

void UiButton::on_pointer_click() {
  if (!interactable) return;
  // Runs over a copy, so a listener may add another without invalidating the loop; the added one
  // is first called on the next click.
  for (auto& listener : std::vector<std::function<void()>>(listeners_)) listener();
  fire_bindings(world(), on_click, {});
}

// [SECTION] toggle

void UiToggle::on_create() {
  // The content writes on_ directly, past set_on, so the check mark is brought into line here; no
  // bindings are sent for the starting state.
  if (Object* c = check.get()) c->set_active(on_);
}

void UiToggle::on_pointer_click() {
  if (!interactable) return;
  if (!group.empty() && on_) return;  // a grouped toggle is switched off by its neighbours
  set_on(!on_);
}

void UiToggle::set_on(bool on, bool quiet) {
  if (on_ == on) return;
  on_ = on;
  if (Object* c = check.get()) c->set_active(on);
  // Neighbours are switched off after on_ is set, and their bindings go out before this toggle's
  // own. The recursion stops there, because set_on(false) never enters this branch.
  if (on && !group.empty()) {
    UiCanvas* mine = canvas_of(object());
    for (UiToggle* other : world().components<UiToggle>(true))
      if (other != this && other->group == group && canvas_of(other->object()) == mine) other->set_on(false, quiet);
  }
  if (!quiet) fire_bindings(world(), on_changed, on ? 1 : 0);
}

// [SECTION] slider

float UiSlider::fraction() const { return max > min ? (value_ - min) / (max - min) : 0.f; }

void UiSlider::set_value(float value, bool quiet) {
  // A NaN comes out as min, since fmax returns its other operand.
  if (max > min) value = std::fmin(std::fmax(value, min), max);
  if (whole_numbers) value = std::round(value);
  // Compared after clamping and rounding, so a drag from 3.2 to 3.4 with whole numbers stays at 3
  // and sends nothing.
  if (value == value_) return;
  value_ = value;
  if (!quiet) fire_bindings(world(), on_changed, value_);
}

void UiSlider::follow_pointer() {
  if (!interactable) return;
  auto rect = screen_rect(object());
  if (!rect || rect->size().x <= 0) return;
  // For a rectangle from x = 100 to 300 and a range of 0 to 10, a pointer at 250 gives t = 0.75
  // and the value 7.5. A drag past either edge holds at that end.
  float t = clamp01((world().input().pointer_position().x - rect->min.x) / rect->size().x);
  set_value(min + (max - min) * t);
}

// [SECTION] input field

void UiInputField::set_text(std::string text) {
  if (character_limit > 0 && static_cast<int>(text.size()) > character_limit)
    text.resize(static_cast<std::size_t>(character_limit));
  if (text == text_) return;
  text_ = std::move(text);
  if (world().tracing()) world().trace("text", object().name() + " " + json_quote(text_));
}

void UiInputField::focus() {
  focused_ = true;
  world().set_text_focus(*this);
}

void UiInputField::end_edit() {
  if (!focused_) return;
  // Cleared before the bindings go out, so a receiver that calls end_edit again finds nothing to
  // end.
  focused_ = false;
  fire_bindings(world(), on_end_edit, text_);
}

void UiInputField::on_frame() {
  if (!focused_) return;
  const Input& in = world().input();
  if (in.pointer_pressed()) {
    auto rect = screen_rect(object());
    if (!rect || !rect->contains(in.pointer_position())) return end_edit();
  }
  // Edits a copy, because set_text compares against text_ to detect a change; erasing and typing
  // in one frame count as a single change.
  std::string text = text_;
  for (int i = 0; i < in.erased() && !text.empty(); ++i) {
    // Erase one UTF-8 character.
    std::size_t n = text.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    // For a two-byte character such as C3 A9, n steps back from A9 to C3 and both bytes go.
    text.resize(n);
  }
  text += in.typed();
  set_text(std::move(text));
  // Comes after set_text, so the bindings carry characters typed in the same frame as Enter.
  if (in.submitted()) end_edit();
}

}  // namespace eng
