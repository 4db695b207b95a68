// Where user-interface elements stand on the screen, in drawing order, and which one a pointer touches.
// Used by the world's pointer step, the headless driver and the desktop renderer.
#pragma once

#include <functional>
#include <optional>

#include "engine/rect_transform.hpp"

namespace eng {

class Object;
class World;
class UiCanvas;

/// The canvas an element belongs to, or null for an object not under a canvas.
[[nodiscard]] UiCanvas* canvas_of(const Object& object);
/// The element's rectangle in screen pixels (y up), or nothing for an object not under a canvas.
[[nodiscard]] std::optional<Rect> screen_rect(const Object& object);
/// Visits every active element of every live canvas in drawing order (canvas order, then depth first); a canvas
/// inside another is visited in its own turn, by its own order.
void visit_ui(const World& world, const std::function<void(Object&, UiCanvas&)>& visit);
/// The element a pointer at `screen` goes to (the topmost one that takes the pointer), or null.
[[nodiscard]] Object* ui_hit_test(const World& world, Vec2 screen);

}  // namespace eng
