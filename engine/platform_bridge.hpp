// The bridge to the platform's runtime: objects on the platform side, reached from the current activity, whose
// methods are called and whose int fields are read by name, as on Android. The orientation probe uses it.
// Provided to the world as a service (`world.provide<PlatformBridge>`); the desktop has none.
#pragma once

// What a back end must answer for the orientation probe (names as Android spells them):
//   activity.getSystemService("window") -> window manager;  activity.getResources() -> resources;
//   resources.getConfiguration() -> configuration;           windowManager.getDefaultDisplay() -> display;
//   display.getRotation() -> 0..3 (quarter turns);          configuration field "orientation" -> 0, 1 portrait,
//   2 landscape. On the web: rotation from screen.orientation.angle / 90, orientation from its type.
// A call the back end cannot answer throws PlatformCallError; the caller passes it on.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class PlatformCallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlatformObject {
 public:
  virtual ~PlatformObject() = default;
  /// Calls a method that answers an object, with an optional string argument.
  [[nodiscard]] virtual std::shared_ptr<PlatformObject> call_object(std::string_view method,
                                                                    std::optional<std::string_view> arg = {}) = 0;
  /// Calls a method without arguments that answers an int.
  [[nodiscard]] virtual int call_int(std::string_view method) = 0;
  /// Reads an int field.
  [[nodiscard]] virtual int int_field(std::string_view field) = 0;
};

using PlatformObjectPtr = std::shared_ptr<PlatformObject>;

class PlatformBridge {
 public:
  virtual ~PlatformBridge() = default;
  /// The current activity; the caller lets go of it when done.
  [[nodiscard]] virtual PlatformObjectPtr current_activity() = 0;
};

/// A bridge for tests: a device with the given display rotation (0..3) and configuration orientation; a call
/// named in `failing` throws. Counts how often the activity was taken.
class FakePlatformBridge final : public PlatformBridge {
 public:
  FakePlatformBridge(int rotation, int orientation, std::string failing = "")
      : rotation_(rotation), orientation_(orientation), failing_(std::move(failing)) {}
  PlatformObjectPtr current_activity() override;
  void set(int rotation, int orientation) {
    rotation_ = rotation;
    orientation_ = orientation;
  }
  [[nodiscard]] int activities_taken() const { return taken_; }

 private:
  friend class FakePlatformObject;
  int rotation_, orientation_;
  std::string failing_;
  int taken_ = 0;
};

}  // namespace eng
