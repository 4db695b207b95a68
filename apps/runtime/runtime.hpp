// One running game as both programs start it: the component classes, the content, the world, the mixer,
// the host bridge and the trace. Used by paintball-sim, the desktop program and the behaviour tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/class_table.hpp"
#include "engine/host_activity.hpp"
#include "engine/resources.hpp"
#include "engine/world.hpp"

namespace app {

enum class HostKind { none, record };

struct RuntimeOptions {
  std::filesystem::path content_dir;  ///< empty: the source tree's content folder
  std::filesystem::path data_dir;     ///< empty: a fresh temporary folder, removed at the end
  int screen_width = 1920;
  int screen_height = 1080;
  unsigned seed = 1;
  int sample_rate = 48000;  ///< of the mixer's output (the web takes its audio context's)
  HostKind host = HostKind::record;
  /// Frames follow a real clock (the desktop, the browser): sounds are rendered ahead on workers and nothing ever
  /// waits for one. Off, as in the sim and the tests, nothing is rendered ahead: a sound is rendered when the
  /// mixer's output first needs its samples, so that a run repeats exactly and one that writes no audio renders none.
  bool real_time = false;
  /// The date clock's start; the headless driver uses a fixed one so that runs repeat.
  std::chrono::system_clock::time_point clock_start = std::chrono::system_clock::now();
  std::function<void(std::string_view)> trace;  ///< receives trace lines; empty: no trace
  /// Log lines of this level and above also go to standard error; none: not echoed.
  std::optional<eng::LogLevel> console_log;
  /// Registers component classes beyond the engine's and the game's (the driver's own tests add probes).
  std::function<void(eng::Registry&)> more_components;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();

  [[nodiscard]] eng::World& world() { return *world_; }
  [[nodiscard]] eng::Mixer& mixer() { return mixer_; }
  /// The recording host, when the runtime has one (for `host-reply`).
  [[nodiscard]] eng::RecordingHostActivity* recording_host() { return recording_; }
  [[nodiscard]] const RuntimeOptions& options() const { return options_; }

  /// The content folder of the source tree.
  [[nodiscard]] static std::filesystem::path default_content_dir();

 private:
  RuntimeOptions options_;
  bool temporary_data_ = false;
  eng::Registry registry_;
  std::shared_ptr<eng::Resources> resources_;
  eng::Mixer mixer_;
  std::unique_ptr<eng::World> world_;
  eng::RecordingHostActivity* recording_ = nullptr;
};

}  // namespace app
