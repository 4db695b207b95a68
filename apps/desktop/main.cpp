// paintball: the desktop program. A window a person plays in with the mouse (or a touch screen): the mouse is
// the finger, Escape the back key, Space shakes the phone, the arrow keys tilt it, F11 toggles full screen.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/desktop/curl_web_fetcher.hpp"
#include "engine/desktop/v4l2_camera_devices.hpp"
#include "game/host/promo_server.hpp"
#include "apps/desktop/audio_device.hpp"
#include "apps/desktop/screenshot.hpp"
#include "apps/desktop/sdl_target.hpp"
#include "apps/draw/scene_renderer.hpp"
#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"
#include "apps/runtime/frame_input.hpp"
#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "engine/content_error.hpp"
#include "engine/url_opener.hpp"
#include "engine/web_download.hpp"

namespace {

using Clock = std::chrono::steady_clock;

/// The browser of the desktop, through SDL; a failure is only logged, as the user is never shown an error.
class SdlUrlOpener final : public eng::UrlOpener {
 public:
  explicit SdlUrlOpener(eng::Log& log) : log_(log) {}
  void open(const std::string& address) override {
    if (SDL_OpenURL(address.c_str()) != 0) log_.warning(std::string("cannot open a browser: ") + SDL_GetError());
  }

 private:
  eng::Log& log_;
};

struct Options {
  int width = 0, height = 0;  // 0: 1920x1080 scaled to fit the desktop
  int fps = 60;               // frame step of --script runs
  std::string script, screenshot, data_dir, content, promo_server;
  int bench_frames = 0;
};

void usage() {
  std::cerr << "usage: paintball [--screen WxH] [--data-dir DIR] [--content DIR] [--script FILE [--fps N]]\n"
               "                 [--screenshot FILE.png] [--bench-frames N] [--promo-server ADDRESS]\n";
}

std::filesystem::path default_data_dir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "paintball-sim";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "paintball-sim";
  return std::filesystem::temp_directory_path() / "paintball-sim";
}

/// A GPU driver is present: the kernel offers a render node for it.
bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
    if (entry.path().filename().string().starts_with("renderD")) return true;
  return false;
}

constexpr double kFrameBudgetMs = 1000.0 / 60;

/// The times of the last frames of a --bench-frames run (at most that many kept) and the longest frame after the
/// first (which builds the loader), with its number; in such a run each frame over a 60 Hz display's budget is
/// printed as it happens, so that it stands next to what a script printed before it.
class FrameTimes {
 public:
  explicit FrameTimes(int kept) : kept_(static_cast<std::size_t>(kept)) { last_.reserve(kept_); }
  void add(double ms) {
    ++count_;
    if (kept_ > 0 && count_ > 1 && ms > kFrameBudgetMs) std::cout << "slow frame " << count_ << ": " << ms << " ms\n";
    if (count_ > 1 && ms > longest_) {
      longest_ = ms;
      longest_frame_ = count_;
    }
    if (kept_ == 0) return;
    if (last_.size() < kept_)
      last_.push_back(ms);
    else
      last_[static_cast<std::size_t>(count_) % kept_] = ms;
  }
  [[nodiscard]] int count() const { return count_; }
  void print(std::ostream& out) const {
    if (last_.empty()) return;
    std::vector<double> sorted = last_;
    std::sort(sorted.begin(), sorted.end());
    out << "frames: " << sorted.size() << ", median " << sorted[sorted.size() / 2] << " ms, p99 "
        << sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)] << " ms, longest of all " << count_
        << " frames after the first " << longest_ << " ms (frame " << longest_frame_ << ")\n";
  }

 private:
  std::size_t kept_;
  std::vector<double> last_;
  int count_ = 0;
  double longest_ = 0;
  int longest_frame_ = 0;
};

/// The platform's input, gathered from SDL events between two frames.
class InputGatherer {
 public:
  /// Handles one event; false when it asks the program to end.
  bool handle(const SDL_Event& e, SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    auto to_screen = [&](float x, float y) { return eng::Vec2{x * scale_, static_cast<float>(h) - y * scale_}; };
    switch (e.type) {
      case SDL_QUIT: return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        in_.mouse_button(e.type == SDL_MOUSEBUTTONDOWN,
                         to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        in_.mouse_moved(to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEWHEEL: in_.wheel(e.wheel.preciseY); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        in_.finger(static_cast<long long>(e.tfinger.fingerId),
                   e.type == SDL_FINGERDOWN ? eng::TouchPhase::began
                   : e.type == SDL_FINGERUP ? eng::TouchPhase::ended
                                            : eng::TouchPhase::moved,
                   {e.tfinger.x * static_cast<float>(w), static_cast<float>(h) * (1 - e.tfinger.y)});
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        switch (e.key.keysym.scancode) {
          case SDL_SCANCODE_ESCAPE:
          case SDL_SCANCODE_AC_BACK: in_.back(); break;
          case SDL_SCANCODE_SPACE:
            if (!typing_) in_.shake();
            break;
          case SDL_SCANCODE_BACKSPACE: in_.erase(); break;
          case SDL_SCANCODE_RETURN:
          case SDL_SCANCODE_KP_ENTER: in_.submit(); break;
          case SDL_SCANCODE_F11: {
            bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
          }
          default: break;
        }
        break;
      case SDL_TEXTINPUT: in_.typed(e.text.text); break;
      case SDL_SENSORUPDATE: {
        // Device axes in m/s^2 to the game's reading in g (a phone held upright reads 0, -1, 0).
        constexpr float g = 9.80665f;
        in_.motion({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g});
        break;
      }
      default: break;
    }
    return true;
  }

  /// This frame's input; without a sensor the arrow keys tilt the phone.
  eng::PlatformInput take() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    eng::Vec3 tilt{0, -1, 0};
    if (!typing_) {
      if (keys[SDL_SCANCODE_LEFT]) tilt.x -= 0.5f;
      if (keys[SDL_SCANCODE_RIGHT]) tilt.x += 0.5f;
      if (keys[SDL_SCANCODE_UP]) tilt.z -= 0.5f;
      if (keys[SDL_SCANCODE_DOWN]) tilt.z += 0.5f;
    }
    return in_.take(tilt);
  }

  void set_pixel_scale(float scale) { scale_ = scale; }
  void set_typing(bool typing) { typing_ = typing; }

 private:
  app::FrameInput in_;
  float scale_ = 1;
  bool typing_ = false;
};

bool parse(int argc, char** argv, Options& o) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a);
      return args[++i];
    };
    try {
      if (a == "--screen") {
        std::string v = value();
        auto x = v.find('x');
        if (x == std::string::npos) return false;
        o.width = std::stoi(v.substr(0, x));
        o.height = std::stoi(v.substr(x + 1));
        if (o.width <= 0 || o.height <= 0) return false;
      } else if (a == "--script") o.script = value();
      else if (a == "--screenshot") o.screenshot = value();
      else if (a == "--data-dir") o.data_dir = value();
      else if (a == "--content") o.content = value();
      else if (a == "--fps") o.fps = std::max(1, std::stoi(value()));
      else if (a == "--bench-frames") o.bench_frames = std::max(1, std::stoi(value()));
      else if (a == "--promo-server") {
        o.promo_server = value();
        if (!eng::is_download_address(o.promo_server)) return false;
      } else return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = Clock::now();
  Options opt;
  if (!parse(argc, argv, opt)) {
    usage();
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_SENSOR) != 0 &&
      SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "paintball: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) SDL_SensorOpen(i);

  int width = opt.width, height = opt.height;
  if (!width) {
    width = 1920;
    height = 1080;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      float k = std::min({1.f, usable.w * 0.95f / 1920.f, usable.h * 0.9f / 1080.f});
      width = static_cast<int>(1920 * k);
      height = static_cast<int>(1080 * k);
    }
  }
  SDL_Window* window =
      SDL_CreateWindow("Paintball Gun Simulator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::cerr << "paintball: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  // The software renderer's window pixels go to X directly. Left to itself SDL would first open a hidden OpenGL
  // window to decide, and on Mesa's software GL then show them through it: a second copy of every frame and
  // tens of megabytes of GL driver kept loaded. The environment can still ask otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Without a GPU driver SDL's OpenGL renderer runs on Mesa's software rasterizer, which costs several times the
  // CPU of our own span filler on the software renderer, most of it in presenting: draw with that instead.
  if (!has_gpu_render_node()) SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::cerr << "paintball: cannot draw in the window: " << SDL_GetError() << "\n";
    return 1;
  }
  int exit_code = 0;
  {
    desktop::SdlTarget target(renderer);
    draw::ShapeBatch batch(target);
    draw::TextCache text;
    draw::SceneRenderer scene(batch, text);

    app::RuntimeOptions ro;
    ro.host = app::HostKind::none;
    ro.console_log = eng::LogLevel::normal;
    // A script's frames are game time, not the wall clock: as in the sim, nothing is rendered ahead and a sound is
    // rendered when first mixed, so that a script reaches the same screens however fast this machine is.
    // A frame benchmark keeps the real clock, so that no frame it times waits for a render.
    ro.real_time = opt.script.empty() || opt.bench_frames > 0;
    ro.data_dir = opt.data_dir.empty() ? default_data_dir() : std::filesystem::path(opt.data_dir);
    if (!opt.content.empty()) ro.content_dir = opt.content;
    SDL_GetRendererOutputSize(renderer, &ro.screen_width, &ro.screen_height);
    try {
      app::Runtime runtime(ro);
      eng::World& world = runtime.world();
      // A scripted run (screenshots, checks) never starts a browser; the trace still records the address.
      if (opt.script.empty()) world.provide<eng::UrlOpener>(std::make_shared<SdlUrlOpener>(world.log()));
      world.provide<eng::WebFetcher>(std::make_shared<eng::CurlWebFetcher>());
      world.provide<eng::CameraDevices>(std::make_shared<eng::V4l2CameraDevices>());
      if (!opt.promo_server.empty())
        world.provide<game::PromoServer>(std::make_shared<game::PromoServer>(opt.promo_server));
      desktop::AudioDevice audio([&runtime](float* out, int frames) { runtime.mixer().mix(out, frames); });

      InputGatherer input;
      auto sync_screen = [&] {
        int pw = 0, ph = 0, ww = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        SDL_GetWindowSize(window, &ww, nullptr);
        world.set_screen_size(pw, ph);
        input.set_pixel_scale(ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.f);
      };
      bool first_frame_reported = false;
      FrameTimes frame_times(opt.bench_frames);
      bool drawn = false;
      world.on_render = [&] {
        drawn = scene.draw(world);
        if (!first_frame_reported && opt.bench_frames) {
          first_frame_reported = true;
          std::cout << "first frame: "
                    << std::chrono::duration<double, std::milli>(Clock::now() - started).count() << " ms\n";
        }
      };
      bool running = true;
      auto pump = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          if (e.type == SDL_WINDOWEVENT) scene.invalidate();
          running = input.handle(e, window) && running;
        }
        const bool typing = world.text_focus() != nullptr;
        if (typing != SDL_IsTextInputActive()) typing ? SDL_StartTextInput() : SDL_StopTextInput();
        input.set_typing(typing);
      };
      // One frame: step the world (it draws at its render step), then show it; the whole of it is timed.
      auto run_frame = [&](float dt, eng::PlatformInput in) {
        sync_screen();
        auto t0 = Clock::now();
        world.step(dt, std::move(in));
        if (drawn) SDL_RenderPresent(renderer);
        frame_times.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      };

      if (!opt.script.empty()) {
        std::ifstream file(opt.script);
        if (!file) throw app::ScriptError("cannot open " + opt.script);
        app::ScriptRunner runner(runtime, opt.fps, std::cout, [&](eng::PlatformInput in) {
          pump();
          run_frame(1.f / static_cast<float>(opt.fps), std::move(in));
        });
        runner.run(file, opt.script);
        if (!opt.screenshot.empty()) {
          scene.invalidate();
          (void)scene.draw(world);
          if (!desktop::write_png(renderer, opt.screenshot)) exit_code = 1;
          SDL_RenderPresent(renderer);
        }
      } else {
        world.load_scene("loader");
        auto last = Clock::now();
        int refresh = 60;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
        const auto frame_budget = std::chrono::duration<double>(1.0 / refresh);
        while (running && !world.ended()) {
          pump();
          auto now = Clock::now();
          float dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
          last = now;
          run_frame(dt, input.take());
          // Vsync may not hold the loop back (software rendering under X): never spin.
          auto spent = Clock::now() - now;
          if (spent < frame_budget)
            SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(frame_budget - spent).count()));
          if (opt.bench_frames && frame_times.count() >= opt.bench_frames) break;
        }
      }
      if (opt.bench_frames) frame_times.print(std::cout);
      world.store().save();
    } catch (const eng::ContentError& e) {
      std::cerr << "paintball: content error: " << e.what() << "\n";
      exit_code = 3;
    } catch (const app::ScriptError& e) {
      std::cerr << "paintball: " << e.what() << "\n";
      exit_code = 1;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exit_code;
}
