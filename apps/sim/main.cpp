// paintball-sim: runs the game headless on a fixed frame step, driven by a script of user actions, printing
// the trace, the state dump and the settings store. The test surface of the game.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apps/runtime/gun_list.hpp"
#include "apps/runtime/number_text.hpp"
#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/camera_device.hpp"
#include "engine/content_error.hpp"
#include "engine/desktop/curl_web_fetcher.hpp"
#include "engine/format.hpp"
#include "engine/web_download.hpp"
#include "game/host/promo_server.hpp"

namespace {

// Reads the command line into runtime options, then either prints the gun list and stops or plays
// one script from a file or standard input. For a script, the runner calls a lambda once per
// frame, which first moves the mixer on by that frame's samples and then steps the world by a
// fixed 1/fps seconds. After the script ends, the store is saved, the requested dumps are printed
// and the sound is written. The exit status is 0 on success, 1 for a script or sound file error, 2
// for bad usage, 3 for a content error and 4 for a failed save.
constexpr int kSampleRate = 48000;

void usage() {
  std::cerr << "usage: paintball-sim [--data-dir DIR] [--screen WxH] [--fps N] [--seed N] [--host none|record]\n"
               "                     [--trace] [--state] [--store] [--render-audio FILE.wav] [--content DIR]\n"
               "                     [--promo-server ADDRESS] [--camera none|fake] SCRIPT|-\n"
               "       paintball-sim [--content DIR] --list-guns\n";
}

/// 2026-01-01 12:00:00 UTC, where the headless date clock starts.
std::chrono::system_clock::time_point fixed_clock_start() {
  using namespace std::chrono;
  return sys_days{year{2026} / January / 1} + hours{12};
}

/// Why an option cannot be used; main reports it with the usage and status 2.
struct BadOption {
  // Printed after the program's name, so it needs neither a prefix nor a line end.
  std::string message;
};

/// "WxH", each side 1 to 16384 pixels.
std::pair<int, int> read_screen(const std::string& text) {
  const auto x = text.find('x');
  // The npos test matters for both halves: npos + 1 wraps to 0, so without it "800" would be read
  // whole as each side and pass as 800 by 800. For "1280x720", x is 4 and the parts are "1280" and
  // "720".
  const auto w = x == std::string::npos ? std::nullopt : app::read_whole(std::string_view(text).substr(0, x), 1, 16384);
  const auto h = x == std::string::npos ? std::nullopt : app::read_whole(std::string_view(text).substr(x + 1), 1, 16384);
  if (!w || !h) throw BadOption{"--screen takes WxH, each 1 to 16384, not " + eng::json_quote_short(text)};
  return {static_cast<int>(*w), static_cast<int>(*h)};
}

}  // namespace

int main(int argc, char** argv) {
  app::RuntimeOptions options;
  options.clock_start = fixed_clock_start();
  // Errors (a store that cannot be saved) reach the console even without --trace.
  options.console_log = eng::LogLevel::error;
  int fps = 60;
  bool trace = false, state = false, store = false, list_guns = false, fake_camera = false;
  // An empty string means the option or script was not given.
  std::string script_path, wav_path, promo_server;
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      // Moves the loop's own index on, so the value is not read again as an option. The value is
      // taken as it stands, even with a leading dash: "--content --trace" names a folder called
      // "--trace". `a` still refers to the option, so the message names the right one.
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw BadOption{a + " needs a value"};
        return args[++i];
      };
      if (a == "--data-dir") options.data_dir = value();
      else if (a == "--content") options.content_dir = value();
      else if (a == "--screen") std::tie(options.screen_width, options.screen_height) = read_screen(value());
      else if (a == "--fps") {
        const std::string& v = value();
        const auto n = app::read_whole(v, 1, 1000);
        if (!n) throw BadOption{"--fps takes a whole number from 1 to 1000, not " + eng::json_quote_short(v)};
        fps = static_cast<int>(*n);
      } else if (a == "--seed") {
        const std::string& v = value();
        const auto n = app::read_whole(v, 0, std::numeric_limits<unsigned>::max());
        if (!n) throw BadOption{"--seed takes a whole number from 0 to 4294967295, not " + eng::json_quote_short(v)};
        options.seed = static_cast<unsigned>(*n);
      } else if (a == "--host") {
        const std::string& v = value();
        if (v == "none") options.host = app::HostKind::none;
        else if (v == "record") options.host = app::HostKind::record;
        else throw BadOption{"--host takes none or record, not " + eng::json_quote_short(v)};
      } else if (a == "--trace") trace = true;
      else if (a == "--state") state = true;
      else if (a == "--store") store = true;
      else if (a == "--list-guns") list_guns = true;
      else if (a == "--render-audio") wav_path = value();
      else if (a == "--promo-server") {
        promo_server = value();
        if (!eng::is_download_address(promo_server))
          throw BadOption{"--promo-server takes an http, https or file address, not " +
                          eng::json_quote_short(promo_server)};
      } else if (a == "--camera") {
        const std::string& v = value();
        if (v == "fake") fake_camera = true;
        else if (v != "none") throw BadOption{"--camera takes none or fake, not " + eng::json_quote_short(v)};
      } else if (!a.empty() && a[0] == '-' && a != "-") throw BadOption{"unknown option " + eng::json_quote_short(a)};
      else if (!script_path.empty()) throw BadOption{"one script only, not also " + eng::json_quote_short(a)};
      else script_path = a;
    }
    // Checked after the loop, so the order of the arguments does not matter.
    if (list_guns && !script_path.empty()) throw BadOption{"--list-guns takes no script"};
    if (!list_guns && script_path.empty()) throw BadOption{"no script given"};
  } catch (const BadOption& bad) {
    std::cerr << "paintball-sim: " << bad.message << "\n";
    usage();
    return 2;
  }
  // The trace callback is not set until later, so --trace adds nothing to this list.
  if (list_guns) {
    try {
      app::Runtime runtime(options);
      for (const std::string& line : app::gun_list(runtime)) std::cout << line << '\n';
    } catch (const eng::ContentError& e) {
      std::cerr << "paintball-sim: content error: " << e.what() << "\n";
      return 3;
    }
    return 0;
  }
  std::ifstream file;
  if (script_path != "-") {
    std::error_code ignored;
    // The error_code overload gives false instead of throwing for a path that cannot be examined.
    // A directory is turned away here because on some platforms a stream opens it without
    // complaint.
    if (std::filesystem::is_regular_file(script_path, ignored)) file.open(script_path);
    if (!file.is_open() || !file) {
      std::cerr << "paintball-sim: cannot open " << eng::json_quote_short(script_path) << " as a script\n";
      return 2;
    }
  }
  std::istream& script = script_path == "-" ? std::cin : file;

  // Must be set before the options go to the Runtime below. It writes to the same stream as the
  // runner, so the two outputs keep their order.
  if (trace) options.trace = [](std::string_view line) { std::cout << line << '\n'; };
  try {
    app::Runtime runtime(options);
    std::vector<float> audio;
    long long frames_run = 0, samples_done = 0;
    eng::World& world = runtime.world();
    // The web is reached only for a promotion server named here, so that a run without one repeats exactly.
    if (!promo_server.empty()) {
      world.provide<eng::WebFetcher>(std::make_shared<eng::CurlWebFetcher>());
      world.provide<game::PromoServer>(std::make_shared<game::PromoServer>(promo_server));
    }
    if (fake_camera) world.provide<eng::CameraDevices>(std::make_shared<eng::FakeCameraDevices>());
    app::ScriptRunner runner(runtime, fps, std::cout, [&](eng::PlatformInput in) {
      // The mixer runs once per frame and covers the frame's span of time before the frame is stepped, so a sound
      // started in a frame begins in the next buffer, at the time the trace gives it.
      ++frames_run;
      // Counted from the start of the run, not per frame, so that rounding never adds up. At 144
      // fps the totals are 333, 666 and 1000, giving frames of 333, 333 and 334 samples; at 60 fps
      // each frame gets 800.
      long long due = frames_run * kSampleRate / fps;
      int n = static_cast<int>(due - samples_done);
      samples_done = due;
      if (wav_path.empty()) {
        runtime.mixer().advance(n);
      } else {
        std::size_t at = audio.size();
        // The pointer is taken after the resize, which may move the buffer. The whole run's sound
        // stays in memory until it is written at the end.
        audio.resize(at + static_cast<std::size_t>(n));
        runtime.mixer().mix(audio.data() + at, n);
      }
      world.step(1.f / static_cast<float>(fps), std::move(in));
    });
    runner.run(script, script_path == "-" ? "stdin" : script_path);
    // A failed save has logged why on the console; the run does not pass for one.
    const bool saved = world.store().save();
    if (state) runner.print_state();
    if (store) runner.print_store();
    if (world.ended()) std::cout << "ENDED\n";
    if (!wav_path.empty()) {
      try {
        eng::write_wav(wav_path, audio, kSampleRate);
      } catch (const std::runtime_error&) {
        std::cout.flush();
        std::cerr << "paintball-sim: cannot write the sound to " << eng::json_quote_short(wav_path) << "\n";
        return 1;
      }
    }
    if (!saved) return 4;
  } catch (const app::ScriptError& e) {
    // Puts the output printed so far ahead of the error when both go to one place.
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
