/*
 * Imitates the chain of platform calls that leads from the activity to the display rotation and
 * the configuration orientation. Each step yields a new object of another kind, and the two
 * numbers are read from the bridge at the end of the chain.
 */
#include "engine/platform_bridge.hpp"

namespace eng {

/// One object of the fake device: which of the probe's objects it stands for decides what it answers.
class FakePlatformObject final : public PlatformObject {
 public:
  enum class Kind { activity, window_manager, resources, configuration, display };
  FakePlatformObject(FakePlatformBridge& bridge, Kind kind) : bridge_(bridge), kind_(kind) {}

  // Method, kind and argument must all match; a right method on the wrong kind, or an unexpected
  // argument, throws as an unknown method does.
  PlatformObjectPtr call_object(std::string_view method, std::optional<std::string_view> arg) override {
    check(method);
    if (kind_ == Kind::activity && method == "getSystemService" && arg == "window") return make(Kind::window_manager);
    if (kind_ == Kind::activity && method == "getResources" && !arg) return make(Kind::resources);
    if (kind_ == Kind::resources && method == "getConfiguration" && !arg) return make(Kind::configuration);
    if (kind_ == Kind::window_manager && method == "getDefaultDisplay" && !arg) return make(Kind::display);
    throw PlatformCallError("no method " + std::string(method));
  }
  int call_int(std::string_view method) override {
    check(method);
    if (kind_ == Kind::display && method == "getRotation") return bridge_.rotation_;
    throw PlatformCallError("no method " + std::string(method));
  }
  int int_field(std::string_view field) override {
    check(field);
    if (kind_ == Kind::configuration && field == "orientation") return bridge_.orientation_;
    throw PlatformCallError("no field " + std::string(field));
  }

 private:
  // Runs before the lookup, so the name chosen to fail throws on whichever kind of object it is
  // used.
  void check(std::string_view name) const {
    if (name == bridge_.failing_) throw PlatformCallError(std::string(name) + " failed");
  }
  PlatformObjectPtr make(Kind kind) { return std::make_shared<FakePlatformObject>(bridge_, kind); }
  // Held by reference: a later set() shows through objects already handed out, and the bridge must
  // outlive them.
  FakePlatformBridge& bridge_;
  Kind kind_;
};

PlatformObjectPtr FakePlatformBridge::current_activity() {
  ++taken_;
  return std::make_shared<FakePlatformObject>(*this, FakePlatformObject::Kind::activity);
}

}  // namespace eng
