/*
 * Stores the authored size, then scales from that copy if the main camera's view is narrow.
 * Without a camera the effect keeps its size.
 */
#include "game/mechanisms/particleSize.hpp"

#include "engine/camera.hpp"
#include "engine/particle_system.hpp"
#include "engine/world.hpp"

namespace game {

namespace {
constexpr float kNarrowAspect = 1.55f;
constexpr float kNarrowScale = 0.75f;
}  // namespace

void particleSize::on_first_frame() {
  auto* effect = object().get<eng::ParticleSystem>();
  if (!effect) return;
  parSize = effect->size;
  const eng::Camera* camera = world().main_camera();
  // At 4:3 the aspect is about 1.33, so a size of 2 becomes 1.5.
  if (camera && camera->aspect() < kNarrowAspect) effect->size = parSize * kNarrowScale;
}

}  // namespace game
