// paintball-sim: runs the game headless on a fixed frame step, driven by a script of user actions, printing
// the trace, the state dump and the settings store. The test surface of the game.
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "apps/runtime/gun_list.hpp"
#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/content_error.hpp"

namespace {

constexpr int kSampleRate = 48000;

void usage() {
  std::cerr << "usage: paintball-sim [--data-dir DIR] [--screen WxH] [--fps N] [--seed N] [--host none|record]\n"
               "                     [--trace] [--state] [--store] [--render-audio FILE.wav] [--content DIR] SCRIPT|-\n"
               "       paintball-sim [--content DIR] --list-guns\n";
}

/// 2026-01-01 12:00:00 UTC, where the headless date clock starts.
std::chrono::system_clock::time_point fixed_clock_start() {
  using namespace std::chrono;
  return sys_days{year{2026} / January / 1} + hours{12};
}

}  // namespace

int main(int argc, char** argv) {
  app::RuntimeOptions options;
  options.clock_start = fixed_clock_start();
  int fps = 60;
  bool trace = false, state = false, store = false, list_guns = false;
  std::string script_path, wav_path;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) {
        usage();
        std::exit(2);
      }
      return args[++i];
    };
    try {
      if (a == "--data-dir") options.data_dir = value();
      else if (a == "--content") options.content_dir = value();
      else if (a == "--screen") {
        const std::string& v = value();
        auto x = v.find('x');
        if (x == std::string::npos) throw std::invalid_argument(v);
        options.screen_width = std::stoi(v.substr(0, x));
        options.screen_height = std::stoi(v.substr(x + 1));
        if (options.screen_width <= 0 || options.screen_height <= 0) throw std::invalid_argument(v);
      } else if (a == "--fps") {
        fps = std::stoi(value());
        if (fps <= 0) throw std::invalid_argument("fps");
      } else if (a == "--seed") options.seed = static_cast<unsigned>(std::stoul(value()));
      else if (a == "--host") {
        const std::string& v = value();
        if (v == "none") options.host = app::HostKind::none;
        else if (v == "record") options.host = app::HostKind::record;
        else throw std::invalid_argument(v);
      } else if (a == "--trace") trace = true;
      else if (a == "--state") state = true;
      else if (a == "--store") store = true;
      else if (a == "--list-guns") list_guns = true;
      else if (a == "--render-audio") wav_path = value();
      else if (!a.empty() && a[0] == '-' && a != "-") {
        usage();
        return 2;
      } else script_path = a;
    } catch (const std::exception&) {
      std::cerr << "paintball-sim: bad value for " << a << "\n";
      usage();
      return 2;
    }
  }
  if (list_guns) {
    if (!script_path.empty()) {
      usage();
      return 2;
    }
    try {
      app::Runtime runtime(options);
      for (const std::string& line : app::gun_list(runtime)) std::cout << line << '\n';
    } catch (const eng::ContentError& e) {
      std::cerr << "paintball-sim: content error: " << e.what() << "\n";
      return 3;
    }
    return 0;
  }
  if (script_path.empty()) {
    usage();
    return 2;
  }
  std::ifstream file;
  if (script_path != "-") {
    file.open(script_path);
    if (!file) {
      std::cerr << "paintball-sim: cannot open " << script_path << "\n";
      return 2;
    }
  }
  std::istream& script = script_path == "-" ? std::cin : file;

  if (trace) options.trace = [](std::string_view line) { std::cout << line << '\n'; };
  try {
    app::Runtime runtime(options);
    std::vector<float> audio;
    long long frames_run = 0, samples_done = 0;
    eng::World& world = runtime.world();
    app::ScriptRunner runner(runtime, fps, std::cout, [&](eng::PlatformInput in) {
      // The mixer runs once per frame and covers the frame's span of time before the frame is stepped, so a sound
      // started in a frame begins in the next buffer, at the time the trace gives it.
      ++frames_run;
      long long due = frames_run * kSampleRate / fps;
      int n = static_cast<int>(due - samples_done);
      samples_done = due;
      if (wav_path.empty()) {
        runtime.mixer().advance(n);
      } else {
        std::size_t at = audio.size();
        audio.resize(at + static_cast<std::size_t>(n));
        runtime.mixer().mix(audio.data() + at, n);
      }
      world.step(1.f / static_cast<float>(fps), std::move(in));
    });
    runner.run(script, script_path == "-" ? "stdin" : script_path);
    world.store().save();
    if (state) runner.print_state();
    if (store) runner.print_store();
    if (world.ended()) std::cout << "ENDED\n";
    if (!wav_path.empty()) eng::write_wav(wav_path, audio, kSampleRate);
  } catch (const app::ScriptError& e) {
    std::cout.flush();
    std::cerr << "paintball-sim: " << e.what() << "\n";
    return 1;
  } catch (const eng::ContentError& e) {
    std::cout.flush();
    std::cerr << "paintball-sim: content error: " << e.what() << "\n";
    return 3;
  }
  return 0;
}
