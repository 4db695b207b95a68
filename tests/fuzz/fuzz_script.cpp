// Fuzz target: a driver script run against the real game, as paintball-sim runs it. A line that cannot run is a
// ScriptError, a scene that cannot load a ContentError; nothing else escapes, and no input runs for long.
#include <cstdint>
#include <sstream>
#include <string>

#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "engine/content_error.hpp"

namespace {

/// Ends an input that asks for more frames than a fuzzer can afford.
struct OutOfFrames {};

constexpr int kFrameBudget = 300;  // five seconds of game

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::RuntimeOptions options;
  options.clock_start = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours{12};
  options.trace = [](std::string_view) {};
  std::ostringstream out;
  try {
    app::Runtime runtime(options);
    int frames = 0;
    app::ScriptRunner runner(runtime, 60, out, [&](eng::PlatformInput in) {
      if (++frames > kFrameBudget) throw OutOfFrames{};
      runtime.world().step(1.f / 60.f, std::move(in));
    });
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    runner.run(script, "fuzz.script");
  } catch (const app::ScriptError&) {
  } catch (const eng::ContentError&) {
  } catch (const OutOfFrames&) {
  }
  return 0;
}
