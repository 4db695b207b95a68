/*
 * Samples the accelerometer each frame and starts the magazine routine while z is outside -0.8 to
 * 0.8; the routine picks its clip from `moved` and flips it at the end.
 */
#include "game/mechanisms/ShakeObj.hpp"

#include "engine/animator.hpp"
#include "engine/format.hpp"
#include "engine/world.hpp"
#include "game/core/part_names.hpp"

namespace game {

namespace {
constexpr float kFlat = 0.8f;
constexpr int kHaptics = 86;
}  // namespace

void ShakeObj::on_first_frame() {
  Sarzer = find(part::magazine);
  read_acceleration();
  moved = false;
}

void ShakeObj::on_frame() {
  read_acceleration();
  if (tempZ >= -kFlat && tempZ <= kFlat) return;
  start_routine("PokreniAnim");
  world().log().normal("tempZ je " + eng::format_number(tempZ));
}

eng::Routine ShakeObj::PokreniAnim() {
  co_await eng::seconds(0.2f);
  // The state is copied 0.2 s in, but `moved` changes only 0.6 s later. Routines overlapping in
  // that time read the same value and write the same result, instead of flipping it back.
  const bool was_out = moved;
  eng::Object* magazine = Sarzer.object();
  if (auto* animator = magazine ? magazine->get<eng::Animator>() : nullptr)
    animator->play(was_out ? "clip_down" : "clip_up");
  co_await eng::seconds(0.4f);
  world().send_message(Sarzer.object(), "HapticsOn", kHaptics);
  co_await eng::seconds(0.2f);
  moved = !was_out;
}

void ShakeObj::read_acceleration() {
  const eng::Vec3 a = world().input().acceleration();
  tempX = a.x;
  tempY = a.y;
  tempZ = a.z;
}

}  // namespace game
