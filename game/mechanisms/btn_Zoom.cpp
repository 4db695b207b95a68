#include "game/mechanisms/btn_Zoom.hpp"

#include "engine/camera.hpp"
#include "engine/ui_image.hpp"
#include "engine/world.hpp"
#include "game/controls/swipeHoriz.hpp"
#include "game/core/part_names.hpp"

namespace game {

namespace {
constexpr eng::Vec3 kDragHome{0, 0, 1};
constexpr eng::Vec3 kHolderHome{0, 0, -3};
}  // namespace

void btn_Zoom::on_activate() {
  set_picture(Z0);
  start_routine("StartSize");
}

// The gun view and its bootstrap come on together, and the bootstrap sets the camera to 5 when it builds the gun
// (after its start-up advert on the first open); the screen's own start size is applied once the gun stands.
eng::Routine btn_Zoom::StartSize() {
  co_await eng::until([this] {
    eng::Object* holder = find("MasterParent");
    eng::Object* gun = holder ? holder->child(0) : nullptr;
    return gun && !gun->destroyed();
  });
  set_size(aspect() >= 1.55f ? 5.f : 4.2f);
}

void btn_Zoom::klik_zoom() {
  int& level = state<btn_Zoom>().zoom_ratio;
  level = level >= 2 ? 0 : level + 1;

  if (eng::Object* lever = find(part::selector)) {
    auto* selector = lever->get<swipeHoriz>();
    eng::Object* drag = find("MasterParent_drag");
    if (selector && selector->zoomLock && drag) drag->set_position(kDragHome);
    // The pump guns' safety (swipeLockShotgun) takes the other branch here once the pump action exists.
  }

  const bool wide = aspect() >= 1.7f;
  switch (level) {
    case 2:
      set_size(wide ? 2.f : 1.6f);
      set_picture(Z2);
      break;
    case 1:
      set_size(wide ? 4.f : 2.8f);
      set_picture(Z1);
      break;
    default:
      set_size(5);
      set_picture(Z0);
      // The whole gun again: back to its home place, undoing any drag.
      if (eng::Object* holder = find("MasterParent")) holder->set_local_position(kHolderHome);
      if (eng::Object* drag = find("MasterParent_drag")) drag->set_position(kDragHome);
      break;
  }
}

void btn_Zoom::zoomLock() {
  set_size(aspect() >= 1.7f ? 2.f : 1.6f);
  set_picture(Z2);
  state<btn_Zoom>().zoom_ratio = 2;
}

float btn_Zoom::aspect() const {
  return static_cast<float>(world().screen_width()) / static_cast<float>(world().screen_height());
}

void btn_Zoom::set_size(float size) {
  if (auto* camera = world().find_component<eng::Camera>("Main Camera")) camera->size = size;
}

void btn_Zoom::set_picture(const eng::SpritePtr& picture) {
  if (auto* image = object().get<eng::UiImage>()) image->set_sprite(picture);
}

}  // namespace game
