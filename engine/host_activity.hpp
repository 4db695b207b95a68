// The bridge to the host activity: named calls out with one optional string argument, callbacks in as messages.
// One implementation per place: none on the desktop (every call skipped), recording in the driver and tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Trace;

class HostActivity {
 public:
  virtual ~HostActivity() = default;
  /// Calls a method of the host activity; an exception from the host reaches the caller.
  virtual void call(std::string_view method, std::optional<std::string_view> arg) = 0;
  /// Calls a method that answers true or false.
  [[nodiscard]] virtual bool call_bool(std::string_view method) = 0;
};

/// No host activity (the desktop): every call is skipped and answers false. The web front end derives its own from
/// it, which keeps the game's desktop ways (its own exit panel, no adverts) and hands the device's calls on.
class NoHostActivity : public HostActivity {
 public:
  void call(std::string_view, std::optional<std::string_view>) override {}
  bool call_bool(std::string_view) override { return false; }
};

/// Records every call as a `host` trace line; answers what the script told it to.
class RecordingHostActivity final : public HostActivity {
 public:
  /// `now` gives the seconds the trace line carries.
  RecordingHostActivity(const Trace& trace, std::function<double()> now) : trace_(trace), now_(std::move(now)) {}
  void call(std::string_view method, std::optional<std::string_view> arg) override;
  bool call_bool(std::string_view method) override;
  /// What a later call_bool(method) answers.
  void set_reply(std::string_view method, bool value) { replies_[std::string(method)] = value; }

 private:
  const Trace& trace_;
  std::function<double()> now_;
  std::map<std::string, bool, std::less<>> replies_;
};

}  // namespace eng
