/*
 * Computes element rectangles from the parent chain and uses them to find what lies under a
 * pointer. place climbs to the nearest canvas, then works back down in canvas units; screen_rect
 * multiplies the outcome by the canvas scale. visit_ui supplies the drawing order, and ui_hit_test
 * keeps the last match in it. No rectangle is cached, so moved elements and a resized screen count
 * at the next call.
 */
#include "ui_layout.hpp"

#include <algorithm>

#include "engine/ui_button.hpp"
#include "engine/ui_canvas.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_slider.hpp"
#include "engine/ui_text.hpp"
#include "engine/ui_toggle.hpp"
#include "engine/world.hpp"

namespace eng {

namespace {

struct Placed {
  Rect rect;   // canvas units
  Vec2 scale;  // accumulated local scale
  UiCanvas* canvas;
};

std::optional<Placed> place(const Object& o) {
  // A canvas ends the climb even when nested: it covers the whole screen, whatever its parents'
  // placement. At scale 0.5, a 960x1080 screen is 1920x2160 canvas units.
  if (auto* canvas = o.get<UiCanvas>()) {
    float s = canvas->scale();
    const World& w = o.world();
    return Placed{{{0, 0}, {static_cast<float>(w.screen_width()) / s, static_cast<float>(w.screen_height()) / s}},
                  {1, 1},
                  canvas};
  }
  if (!o.parent()) return std::nullopt;
  auto parent = place(*o.parent());
  if (!parent) return std::nullopt;
  const RectTransform* rt = o.rect();
  Vec2 own{o.local_scale().x, o.local_scale().y};
  Vec2 k{parent->scale.x * own.x, parent->scale.y * own.y};
  // An object without a RectTransform passes on its parent's rectangle unchanged, but its scale
  // still reaches its children.
  if (!rt) return Placed{parent->rect, k, parent->canvas};
  Vec2 ps = parent->rect.size();
  Vec2 amin = parent->rect.min + Vec2{rt->anchor_min.x * ps.x, rt->anchor_min.y * ps.y};
  Vec2 amax = parent->rect.min + Vec2{rt->anchor_max.x * ps.x, rt->anchor_max.y * ps.y};
  Vec2 span = amax - amin;
  // The anchor span already contains the parents' scale, so it takes only the element's own; the
  // fixed size takes the accumulated one. Example on x: parent 0 to 1000 at scale 1, both anchors
  // 0.5, size 200, own scale 2, pivot 0.5, position 30. The size is 400, the pivot lands at 530
  // and the element spans 330 to 730.
  Vec2 size{span.x * own.x + rt->size.x * k.x, span.y * own.y + rt->size.y * k.y};
  Vec2 pivot_at = amin + Vec2{span.x * rt->pivot.x + rt->anchored_position.x * parent->scale.x,
                              span.y * rt->pivot.y + rt->anchored_position.y * parent->scale.y};
  Vec2 min = pivot_at - Vec2{size.x * rt->pivot.x, size.y * rt->pivot.y};
  return Placed{{min, min + size}, k, parent->canvas};
}

bool takes_pointer(const Object& o) {
  // Controls are tested first, so a button takes the pointer even if an image on the same object
  // has raycast off. interactable is not consulted: a disabled control still covers what is
  // beneath it.
  if (o.get<UiButton>() || o.get<UiToggle>() || o.get<UiSlider>() || o.get<UiInputField>()) return true;
  if (auto* image = o.get<UiImage>()) return image->raycast && image->visible();
  if (auto* text = o.get<UiText>()) return text->raycast;
  return false;
}

bool is_control(const Object& o) {
  return o.get<UiButton>() || o.get<UiToggle>() || o.get<UiSlider>() || o.get<UiInputField>();
}

}  // namespace

UiCanvas* canvas_of(const Object& object) {
  // Starts at the object itself, so an object carrying a canvas belongs to that one, not to an
  // outer canvas.
  for (const Object* p = &object; p; p = p->parent())
    if (auto* c = p->get<UiCanvas>()) return c;
  return nullptr;
}

std::optional<Rect> screen_rect(const Object& object) {
  auto placed = place(object);
  if (!placed) return std::nullopt;
  float s = placed->canvas->scale();
  return Rect{placed->rect.min * s, placed->rect.max * s};
}

void visit_ui(const World& world, const std::function<void(Object&, UiCanvas&)>& visit) {
  for (UiCanvas* canvas : world.ui_canvases()) {
    std::vector<Object*> stack{&canvas->object()};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Skipping here drops the whole subtree, as the children are never pushed.
      if (!o->active_in_hierarchy() || o->destroyed()) continue;
      // A canvas inside another (a dialog over everything) is visited in its own order, not with its parent's.
      if (o != &canvas->object() && o->get<UiCanvas>()) continue;
      visit(*o, *canvas);
      // Pushed in reverse so that the first child is popped first; later siblings are therefore
      // visited later and lie on top.
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
  }
}

Object* ui_hit_test(const World& world, Vec2 screen) {
  Object* top = nullptr;
  visit_ui(world, [&](Object& o, UiCanvas&) {
    if (!takes_pointer(o)) return;
    auto r = screen_rect(o);
    // Each later match replaces the earlier one, leaving the element drawn last.
    if (r && r->contains(screen)) top = &o;
  });
  if (!top) return nullptr;
  // A click on a control's picture or label belongs to the control.
  for (Object* p = top; p && !p->get<UiCanvas>(); p = p->parent())
    if (is_control(*p)) return p;
  return top;
}

}  // namespace eng
