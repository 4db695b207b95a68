#include "game/shell/loading_hints.hpp"

#include <algorithm>
#include <cmath>

#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/ui_layout.hpp"
#include "engine/world.hpp"
#include "engine/world_text.hpp"
#include "game/controls/PanelUp.hpp"
#include "game/controls/clip_script.hpp"
#include "game/controls/gizmo.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/part_names.hpp"
#include "game/core/settings_keys.hpp"
#include "game/services/TextManager.hpp"
#include "game/toolbar/toolbar_button.hpp"

namespace game {

namespace {

struct StepText {
  const char* text;
  const IntKey* done;  ///< how often the player has done the step, kept in the settings store
};

constexpr StepText kSteps[loading_hints::steps] = {
    {"swipe the magazine in", &keys::hint_done_magazine},
    {"lid open", &keys::hint_done_lid},
    {"tap the handle to chamber", &keys::hint_done_handle},
    {"safety on", &keys::hint_done_safety},
};

constexpr float kLabelHalfWidth = 2.7f, kLabelHalfHeight = 0.375f, kGap = 0.35f;
constexpr float kTitleRoom = 1.3f;  // the gun's name at the top of the view
constexpr float kViewHalfHeight = 5;  // the camera's size at 16:9 unzoomed, where the label has the sizes above
// Drawn over the gun but hit behind its parts (and in front of the area that drags the gun), so that a part under
// the label still takes its finger and a tap on the label elsewhere puts it away.
constexpr float kDepth = -1;

}  // namespace

void loading_hints::describe(eng::ClassTable<loading_hints>& t) {
  t.field("showAfter", &loading_hints::showAfter).field("enoughTimes", &loading_hints::enoughTimes);
}

void loading_hints::on_activate() {
  body_ = object().find_child("hint_body");
  text_ = body_.object() ? body_.object()->find_child("hint_text") : nullptr;
  // Each opening of the gun view starts over: a new gun is not yet drawn, and its flags are its own.
  shownFor_ = 0;
  wasNeeded_ = {};
  dismissed_ = {};
  hide();
}

void loading_hints::on_frame() {
  shownFor_ += world().time().real_delta;
  if (!gun_in_view()) return hide();
  const std::array<bool, steps> now = needed();
  for (int s = 0; s < steps; ++s) {
    if (wasNeeded_[s] && !now[s]) {
      // The player has done this step.
      write(world(), *kSteps[s].done, read(world(), *kSteps[s].done) + 1);
      dismissed_[s] = false;
    }
    wasNeeded_[s] = now[s];
  }
  for (int s = 0; s < steps; ++s) {
    if (!now[s]) continue;
    // The first step still to do is the one to say, unless the player knows it by now or has put it away.
    if (dismissed_[s] || read(world(), *kSteps[s].done) >= enoughTimes) break;
    eng::Object* part = part_of(static_cast<Step>(s));
    if (!part) break;
    show(static_cast<Step>(s));
    place_at(*part, static_cast<Step>(s));
    return;
  }
  hide();
}

void loading_hints::on_pointer_down() {
  if (showing_ < 0) return;
  dismissed_[static_cast<std::size_t>(showing_)] = true;
  hide();
}

eng::Object* loading_hints::found(eng::Ref<>& kept, std::string_view name, bool inactive_too) const {
  // Looked up again only once the object it held is gone: a walk of the whole scene every frame would cost more
  // than the rest of an idle frame.
  if (!kept.get()) kept = inactive_too ? world().find_any(name) : world().find(name);
  return kept.get();
}

// The gun is drawn once the view has been up a moment and nothing covers it (the settings that greet a new player).
bool loading_hints::gun_in_view() const {
  if (shownFor_ < showAfter) return false;
  for (auto* panel : {&settings_view_, &media_panel_})
    // A closed panel is kept too, so that its absence from the active objects costs no walk a frame.
    if (eng::Object* o = found(panel->first, panel->second, true); o && o->active_in_hierarchy()) return false;
  return found(counter_.first, counter_.second) != nullptr;
}

std::array<bool, loading_hints::steps> loading_hints::needed() const {
  const auto& clip = state<clip_script>();
  std::array<bool, steps> n{};
  n[magazine] = !clip.clipGore;
  // An open lid stops only the sniper; gun 17 fires with its hopper open.
  n[lid] = clip.SniperStatic && state<PanelUp>().panelOpen;
  n[handle] = !state<gizmo>().repetiranje;
  n[safety] = state<swipeHoriz>().locked;
  return n;
}

eng::Object* loading_hints::part_of(Step step) const {
  const char* name = step == magazine ? part::magazine
                     : step == lid    ? (state<clip_script>().SniperStatic ? part::sniper_lid : part::hopper_lid)
                     : step == handle ? part::reload_handle
                                      : part::selector;
  auto& [kept, kept_name] = parts_[step];
  if (kept_name != name) kept = nullptr;
  kept_name = name;
  eng::Object* part = found(kept, name);
  // Only a part the player can see and touch is pointed at.
  if (!part || !part->get<eng::BoxCollider>() || !part->get<eng::SpriteRenderer>()) return nullptr;
  return part;
}

void loading_hints::show(Step step) {
  if (showing_ == step) return;
  showing_ = step;
  if (eng::Object* body = body_.object()) body->set_active(true);
  if (auto* collider = object().get<eng::BoxCollider>()) collider->set_enabled(true);
  if (auto* text = text_.get()) text->set_text(TextManager::GetText(world(), kSteps[step].text));
}

void loading_hints::hide() {
  showing_ = -1;
  if (eng::Object* body = body_.object(); body && body->active_self()) body->set_active(false);
  // No hint, no finger area: the label must not take touches meant for the gun.
  if (auto* collider = object().get<eng::BoxCollider>(); collider && collider->enabled()) collider->set_enabled(false);
}

namespace {

struct Area {
  eng::Vec3 centre;
  float half_w = 0, half_h = 0;
  [[nodiscard]] bool overlaps(const Area& o) const {
    return std::abs(centre.x - o.centre.x) < half_w + o.half_w && std::abs(centre.y - o.centre.y) < half_h + o.half_h;
  }
};

Area area_of(const eng::Object& part) {
  const auto* box = part.get<eng::BoxCollider>();
  const eng::Vec3 scale = part.lossy_scale();
  return {box->world_center(), box->size.x * std::abs(scale.x) / 2, box->size.y * std::abs(scale.y) / 2};
}

}  // namespace

// Beside the magazine, which waits under the gun; above every other part, or below it where the label would run
// into the gun's title at the top of the view or hide the magazine (a hopper on top of the gun). The label stays
// inside the view; its arrow points at the part. Sizes are those at 16:9 unzoomed, scaled with the view.
void loading_hints::place_at(const eng::Object& part, Step step) {
  const eng::Camera* camera = world().main_camera();
  // The label keeps its size on the screen at every zoom and screen shape: it is drawn at the view's scale.
  const float k = camera ? camera->size / kViewHalfHeight : 1;
  object().set_local_scale({k, k, 1});
  const float label_w = kLabelHalfWidth * k, label_h = kLabelHalfHeight * k, gap = kGap * k;
  const Area target = area_of(part);
  const eng::Vec3 centre = target.centre;
  const float half_w = target.half_w, half_h = target.half_h;
  enum { beside, above, below } where = step == magazine ? beside : above;
  eng::Vec3 at{centre.x + half_w + gap + label_w, centre.y, kDepth};
  float view_left = -1e9f, view_right = 1e9f, view_top = 1e9f, view_bottom = -1e9f;
  if (camera) {
    const eng::Vec3 c = camera->object().position();
    view_left = c.x - camera->size * camera->aspect(), view_right = c.x + camera->size * camera->aspect();
    view_top = c.y + camera->size;
    // Between the toolbar down the left edge and the buttons down the right one, at every screen shape and zoom.
    const float depth = object().position().z;
    if (const eng::Object* panel = world().find("panel_gun_menu"))
      for (int i = 2; i <= 9; ++i)
        if (const eng::Object* button = panel->find_child("btn_gun_meny_" + std::to_string(i)); button && button->active_in_hierarchy())
          if (auto r = eng::screen_rect(*button)) view_left = std::max(view_left, camera->screen_to_world({r->max.x, r->min.y}, depth).x);
    if (const eng::Object* zoom = world().find("menu_Zoom"); zoom && zoom->active_in_hierarchy())
      if (auto r = eng::screen_rect(*zoom)) view_right = std::min(view_right, camera->screen_to_world({r->min.x, r->min.y}, depth).x);
    // Above FIRE and the round count along the bottom edge.
    for (std::string_view name : {toolbar::kFireButton, std::string_view("txt_bullets_num")})
      if (const eng::Object* o = world().find(name); o && o->active_in_hierarchy())
        if (auto r = eng::screen_rect(*o)) view_bottom = std::max(view_bottom, camera->screen_to_world({r->min.x, r->max.y}, depth).y);
  }
  if (where == above) {
    at = {centre.x, centre.y + half_h + gap + label_h, kDepth};
    const eng::Object* loader = world().find(part::magazine);
    const bool hides_loader = loader && loader->get<eng::BoxCollider>() &&
                              Area{at, label_w, label_h}.overlaps(area_of(*loader));
    if (at.y + label_h > view_top - kTitleRoom * k || hides_loader) {
      where = below;
      at.y = centre.y - half_h - gap - label_h;
    }
  }
  at.x = std::clamp(at.x, view_left + label_w, std::max(view_left + label_w, view_right - label_w));
  at.y = std::max(at.y, view_bottom + label_h);
  object().set_position(at);
  if (eng::Object* arrow = body_.object() ? body_.object()->find_child("hint_arrow") : nullptr) {
    // The arrow stands in the label's own units.
    const float arrow_x = std::clamp((centre.x - at.x) / k, -kLabelHalfWidth + 0.3f, kLabelHalfWidth - 0.3f);
    arrow->set_local_position(where == beside  ? eng::Vec3{-kLabelHalfWidth, 0, 0}
                              : where == above ? eng::Vec3{arrow_x, -kLabelHalfHeight, 0}
                                               : eng::Vec3{arrow_x, kLabelHalfHeight, 0});
    arrow->set_local_rotation(eng::Quat::from_euler({0, 0, where == beside ? -90.f : where == above ? 0.f : 180.f}));
  }
}

}  // namespace game
