/*
 * Compares the sprite's size in world units with the camera's view and enlarges the object evenly
 * when the width needs it.
 */
#include "game/toolbar/_ResizeSprite.hpp"

#include "engine/camera.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/world.hpp"

namespace game {

void _ResizeSprite::Resize() {
  auto* renderer = object().get<eng::SpriteRenderer>();
  if (!renderer || !renderer->sprite()) return;
  eng::Camera* camera = world().main_camera();
  if (!camera) return;
  // The old scale must be cleared first, so that lossy_scale holds only the parents' share.
  object().set_local_scale({1, 1, 1});
  const eng::Sprite& sprite = *renderer->sprite();
  const eng::Vec3 scale = object().lossy_scale();
  const float w = (sprite.max.x - sprite.min.x) * scale.x;
  const float h = (sprite.max.y - sprite.min.y) * scale.y;
  if (w <= 0 || h <= 0) return;
  const float s = camera->size;
  const auto W = static_cast<float>(world().screen_width());
  const auto H = static_cast<float>(world().screen_height());
  const float width_scale = (2 * s / H * W) / w;
  const float height_scale = 2 * s / h;
  // Camera size 5 on 1920 by 1080 shows 17.78 units across; a sprite 8 wide and 10 high gets 2.22
  // against 1 and is scaled by 2.22.
  if (width_scale > height_scale) object().set_local_scale({width_scale, width_scale, object().local_scale().z});
}

}  // namespace game
