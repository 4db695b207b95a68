#include "game/services/orient.hpp"

#include "engine/world.hpp"

namespace game {

void orient::describe(eng::ClassTable<orient>& t) {
  t.routine("SacekajSec", &orient::SacekajSec)
      .shared("mobilePhone", &Shared::mobilePhone)
      .shared("tablet", &Shared::tablet);
}

void orient::on_first_frame() { start_routine("SacekajSec"); }

eng::Routine orient::SacekajSec() {
  co_await eng::seconds(0.5f);
  // Without a bridge to the platform there is nothing to ask, as in the editor: both flags stay false.
  if (!world().service<eng::PlatformBridge>()) co_return;
  try {
    GetDeviceDefaultOrientation();
  } catch (const eng::PlatformCallError& e) {
    world().log().error(std::string("orientation probe failed: ") + e.what());
  }
}

int orient::GetDeviceDefaultOrientation() {
  if (!mWindowManager || !mConfig) {
    eng::PlatformBridge* bridge = world().service<eng::PlatformBridge>();
    if (!bridge) throw eng::PlatformCallError("no platform bridge");
    // The activity is let go of when this block ends, also when a call throws.
    eng::PlatformObjectPtr activity = bridge->current_activity();
    eng::PlatformObjectPtr window_manager = activity->call_object("getSystemService", "window");
    eng::PlatformObjectPtr resources = activity->call_object("getResources");
    mConfig = resources->call_object("getConfiguration");
    mWindowManager = std::move(window_manager);
  }
  const int rotation = mWindowManager->call_object("getDefaultDisplay")->call_int("getRotation");
  const int orientation = mConfig->int_field("orientation");
  auto& shared = state<orient>();
  if (((rotation == ROTATION_0 || rotation == ROTATION_180) && orientation == ORIENTATION_LANDSCAPE) ||
      ((rotation == ROTATION_90 || rotation == ROTATION_270) && orientation == ORIENTATION_PORTRAIT)) {
    shared.mobilePhone = false;
    shared.tablet = true;
    return LANDSCAPE;
  }
  shared.tablet = false;
  shared.mobilePhone = true;
  return PORTRAIT;
}

}  // namespace game
