#include "game/mechanisms/shakeRotate.hpp"

#include "engine/world.hpp"
#include "game/core/main_init.hpp"
#include "game/core/part_names.hpp"
#include "game/core/settings_keys.hpp"

namespace game {

namespace {
constexpr float kSlowMotionRate = 0.04f;
}  // namespace

void shakeRotate::on_first_frame() {
  if (!find("_init")) return;
  const auto& flags = state<main_init>().checkKontrole_b;
  state<shakeRotate>().slowMotion = flag(flags, 2);
  mirror = flag(flags, 3);
}

// The step is a share of the way per frame, not per second, as the gun has always eased. Sitting on "Rotate"
// itself (as every gun has it), it needs no search for it.
void shakeRotate::on_frame() {
  if (object().name() != part::view && !find(part::view)) return;
  const auto& s = state<shakeRotate>();
  const float angle = !s.slowMotion && mirror ? -s.rotate : s.rotate;
  const eng::Quat target = eng::Quat::from_euler({0, 0, angle});
  const float rate = s.slowMotion ? kSlowMotionRate : s.rotateFloat;
  object().set_rotation(eng::Quat::slerp(object().rotation(), target, rate));
}

eng::Routine shakeRotate::kick(eng::World& world) {
  auto& tilt = world.state<shakeRotate>();
  tilt.rotate = 0.7f;
  tilt.rotateFloat = 0.06f;
  co_await eng::seconds(0.08f);
  tilt.rotateFloat = 0.04f;
  tilt.rotate = 0;
}

}  // namespace game
