// The natural-orientation probe: whether the device is a portrait phone or a landscape tablet, asked of the
// platform bridge once, half a second after start. The magazine reads mobilePhone. Sits on "_orient" of the main
// scene; where there is no bridge (the desktop) it does not run and both flags stay false.
#pragma once

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/platform_bridge.hpp"
#include "engine/routine.hpp"

namespace game {

class orient : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool mobilePhone = false;  ///< natural orientation is portrait
    bool tablet = false;       ///< natural orientation is landscape
  };

  // The platform's own constants.
  static constexpr int ORIENTATION_UNDEFINED = 0;
  static constexpr int ORIENTATION_PORTRAIT = 1;
  static constexpr int ORIENTATION_LANDSCAPE = 2;
  static constexpr int ROTATION_0 = 0;
  static constexpr int ROTATION_180 = 2;
  static constexpr int ROTATION_270 = 3;
  static constexpr int ROTATION_90 = 1;
  // Result codes.
  static constexpr int PORTRAIT = 0;
  static constexpr int PORTRAIT_UPSIDEDOWN = 1;
  static constexpr int LANDSCAPE = 2;
  static constexpr int LANDSCAPE_LEFT = 3;

  static void describe(eng::ClassTable<orient>& t);
  void on_first_frame() override;

  /// LANDSCAPE for a landscape-natural device, PORTRAIT for a portrait-natural one; sets the flags. A failing
  /// bridge call throws eng::PlatformCallError and leaves the flags as they were.
  int GetDeviceDefaultOrientation();

 private:
  eng::Routine SacekajSec();
  eng::PlatformObjectPtr mConfig;
  eng::PlatformObjectPtr mWindowManager;
};

}  // namespace game
