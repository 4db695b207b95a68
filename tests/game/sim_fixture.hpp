// A running game driven the way paintball-sim drives it: a runtime on the real content, the script runner,
// the trace lines and the printed lines kept for the test to read.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"

namespace game_test {

/// Content files a test adds to (or replaces in) a copy of the real content: path below content/ to text.
using ExtraContent = std::map<std::string, std::string>;

class Sim {
 public:
  /// `data_dir`: the folder of the settings store and the persistent data, kept after the run; empty for a
  /// fresh one removed at the end.
  explicit Sim(int width = 1920, int height = 1080, const ExtraContent& extra = {},
               const std::filesystem::path& data_dir = {}) {
    app::RuntimeOptions options;
    options.data_dir = data_dir;
    options.screen_width = width;
    options.screen_height = height;
    if (!extra.empty()) options.content_dir = content_with(extra);
    options.trace = [this](std::string_view line) { trace_.emplace_back(line); };
    runtime_ = std::make_unique<app::Runtime>(options);
    runner_ = std::make_unique<app::ScriptRunner>(*runtime_, 60, out_, [this](eng::PlatformInput in) {
      const bool no_finger = in.touches.empty();
      // As paintball-sim does: the mixer covers the frame's span before the frame is stepped, so sounds end.
      runtime_->mixer().advance(runtime_->options().sample_rate / 60);
      runtime_->world().step(1.f / 60.f, std::move(in));
      if (after_frame) after_frame(no_finger);
    });
  }

  ~Sim() {
    runner_.reset();
    runtime_.reset();
    if (!content_copy_.empty()) std::filesystem::remove_all(content_copy_);
  }
  Sim(const Sim&) = delete;
  Sim& operator=(const Sim&) = delete;

  eng::World& world() { return runtime_->world(); }
  app::Runtime& runtime() { return *runtime_; }

  /// Runs script lines, one per line.
  void run(const std::string& script) {
    std::istringstream in(script);
    runner_->run(in, "test");
  }

  /// The JSON that `print object NAME` prints (null when there is no such object).
  nlohmann::json object(const std::string& name) { return printed("print object " + name, "OBJECT "); }
  nlohmann::json camera() { return printed("print camera", "CAMERA "); }

  /// Trace lines whose kind and details start with `prefix` ("host Vibrate"), without their time stamps.
  std::vector<std::string> traced(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& line : trace_) {
      std::string rest = line.substr(line.find(' ') + 1);
      if (rest.starts_with(prefix)) out.push_back(rest);
    }
    return out;
  }
  /// Trace lines as `traced` finds them, each with its time stamp in front ("3.533 sound ...").
  std::vector<std::string> traced_with_time(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const auto& line : trace_)
      if (line.substr(line.find(' ') + 1).starts_with(prefix)) out.push_back(line);
    return out;
  }
  void clear_trace() { trace_.clear(); }
  /// The JSON that `print state` prints.
  nlohmann::json state() { return printed("print state", "STATE "); }

  /// Called after every frame, told whether no finger was on the screen in it.
  std::function<void(bool no_finger)> after_frame;

 private:
  nlohmann::json printed(const std::string& command, const std::string& tag) {
    out_.str("");
    run(command);
    std::string line = out_.str();
    return nlohmann::json::parse(line.substr(tag.size()));
  }

  /// A fresh copy of the real content with the extra files written over it.
  std::filesystem::path content_with(const ExtraContent& extra) {
    static int copies = 0;
    content_copy_ = std::filesystem::temp_directory_path() /
                    ("paintball-content-" + std::to_string(::getpid()) + "-" + std::to_string(copies++));
    std::filesystem::remove_all(content_copy_);
    std::filesystem::copy(app::Runtime::default_content_dir(), content_copy_, std::filesystem::copy_options::recursive);
    for (const auto& [path, text] : extra) {
      auto file = content_copy_ / path;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << text;
    }
    return content_copy_;
  }

  std::filesystem::path content_copy_;
  std::vector<std::string> trace_;
  std::ostringstream out_;
  std::unique_ptr<app::Runtime> runtime_;
  std::unique_ptr<app::ScriptRunner> runner_;
};

}  // namespace game_test
