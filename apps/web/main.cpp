// paintball on the web: the game in a browser page. Owns the page's frame loop, the canvas frame drawn by the
// shared software renderer, the fingers, the mouse, the device's motion, the back key, the audio feed and the store
// in IndexedDB; the small JavaScript pieces it calls live in web_shell.js. The page's address may carry
// ?script=TEXT (a driver script run at start at a fixed step, as paintball-sim runs it), ?seed=N, ?trace=1 (the
// trace to the console, then "SCRIPT DONE"), ?bench=N (frame times of a script's last N frames) and
// ?camera=browser (the browser's cameras for a script, which otherwise has none).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/draw/draw_target.hpp"
#include "apps/draw/scene_renderer.hpp"
#include "apps/draw/shape_batch.hpp"
#include "apps/draw/text_cache.hpp"
#include "apps/runtime/frame_input.hpp"
#include "apps/runtime/runtime.hpp"
#include "apps/runtime/script_runner.hpp"
#include "apps/web/web_host.hpp"
#include "apps/web/web_services.hpp"
#include "engine/content_error.hpp"
#include "engine/ui_input_field.hpp"

// [SECTION] the page's JavaScript, as the C++ side calls it (defined in web_shell.js)
extern "C" {
/// The value of a parameter of the page's address, as a malloc'd string, or null.
char* web_query(const char* name);
/// The audio context's sample rate (the context is made, still silent, on the first call).
int web_audio_rate();
/// Shows the RGBA frame at `pixels` on the canvas.
void web_present(const std::uint8_t* pixels, int width, int height);
/// Copies the data folder into IndexedDB now (again once more when a copy is under way).
void web_sync_store();
/// Holds the screen awake, or lets it sleep.
void web_keep_awake(int on);
/// Milliseconds since the page began to load.
double web_page_time();
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScriptFps = 60;
constexpr int kScriptSampleRate = 48000;  // as paintball-sim mixes, so that a script's run is the same
// The canvas holds at most this many pixels, whatever the device's pixel ratio: a frame stays within budget.
constexpr double kMaxPixels = 1920.0 * 1200.0;
// Nor more than two canvas pixels to a page pixel: a phone's sharper screens take the frame time of more pixels
// than the eye tells apart at arm's length.
constexpr double kMaxRatio = 2.0;

std::string query(const char* name) {
  char* value = web_query(name);
  if (value == nullptr) return {};
  std::string out(value);
  std::free(value);
  return out;
}

/// 2026-01-01 12:00:00 UTC, where the headless driver's date clock starts.
std::chrono::system_clock::time_point fixed_clock_start() {
  using namespace std::chrono;
  return sys_days{year{2026} / January / 1} + hours{12};
}

/// One game running in the page.
class WebApp {
 public:
  explicit WebApp(app::RuntimeOptions options)
      : runtime_(std::move(options)), batch_(target_), text_(fonts()), scene_(batch_, text_) {
    eng::World& world = runtime_.world();
    world.store().set_on_saved([] { web_sync_store(); });
    world.on_render = [this] { render(); };
  }

  app::Runtime& runtime() { return runtime_; }
  eng::World& world() { return runtime_.world(); }
  app::FrameInput& input() { return input_; }

  /// Matches the canvas to its size on the page at the device's pixel ratio, capped; true when it changed.
  bool fit_canvas() {
    double css_w = 0, css_h = 0;
    emscripten_get_element_css_size("#canvas", &css_w, &css_h);
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxRatio);
    if (css_w * css_h * ratio * ratio > kMaxPixels) ratio = std::max(0.5, std::sqrt(kMaxPixels / (css_w * css_h)));
    const int w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
    pixel_scale_ = static_cast<float>(w) / static_cast<float>(std::max(1.0, css_w));
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size("#canvas", w, h);
    frame_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    target_.set_pixels(frame_.data(), w * 4, w, h);
    world().set_screen_size(w, h);
    scene_.invalidate();
    return true;
  }

  /// Page pixels (CSS, y down) to screen pixels (y up).
  [[nodiscard]] eng::Vec2 to_screen(double x, double y) const {
    return {static_cast<float>(x) * pixel_scale_, static_cast<float>(height_) - static_cast<float>(y) * pixel_scale_};
  }

  /// One frame of `dt` seconds with this frame's input.
  void step(float dt, eng::PlatformInput in) {
    world().step(dt, std::move(in));
    if (++frames_ % 30 == 0) keep_awake_while_a_gun_is_shown();
  }

  /// One frame of the page's loop: the time since the last one, the input gathered since.
  void tick() {
    fit_canvas();
    const auto now = Clock::now();
    const float dt = std::min(0.1f, std::chrono::duration<float>(now - last_tick_).count());
    last_tick_ = now;
    step(dt, input_.take());
  }

  void start_clock() { last_tick_ = Clock::now(); }

  /// True while a text field has the keyboard.
  [[nodiscard]] bool typing() {
    for (auto* f : world().components<eng::UiInputField>())
      if (f->focused()) return true;
    return false;
  }

  void draw_every_frame(bool on) { draw_always_ = on; }

  /// Saves the store (and with it IndexedDB) as the app does when it is paused.
  void pause() { (void)world().store().save(); }

 private:
  static draw::TextFonts fonts() { return {"/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf"}; }

  void render() {
    if (draw_always_) scene_.invalidate();
    if (!scene_.draw(world())) return;
    // The frame's words are the RGBA bytes the canvas takes (draw::pixel_word).
    web_present(reinterpret_cast<const std::uint8_t*>(frame_.data()), width_, height_);
    if (!first_frame_shown_) {
      first_frame_shown_ = true;
      EM_ASM({ Module.firstFrameMs = $0; }, web_page_time());
    }
  }

  void keep_awake_while_a_gun_is_shown() {
    const bool shown = world().find("MasterParent") != nullptr;
    if (shown == awake_) return;
    awake_ = shown;
    web_keep_awake(shown ? 1 : 0);
  }

  app::Runtime runtime_;
  draw::PixelTarget target_;
  draw::ShapeBatch batch_;
  draw::TextCache text_;
  draw::SceneRenderer scene_;
  app::FrameInput input_;
  std::vector<std::uint32_t> frame_;
  int width_ = 0, height_ = 0;
  float pixel_scale_ = 1;
  long frames_ = 0;
  bool awake_ = false, draw_always_ = false, first_frame_shown_ = false;
  Clock::time_point last_tick_;
};

WebApp* g_app = nullptr;

// [SECTION] page events

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
  const eng::TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? eng::TouchPhase::began
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? eng::TouchPhase::moved
                                : type == EMSCRIPTEN_EVENT_TOUCHEND  ? eng::TouchPhase::ended
                                                                     : eng::TouchPhase::cancelled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    g_app->input().finger(t.identifier, phase, g_app->to_screen(t.targetX, t.targetY));
  }
  return EM_TRUE;  // no page scroll, zoom or mouse events made up from the touch
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const eng::Vec2 at = g_app->to_screen(e->targetX, e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) g_app->input().mouse_moved(at);
  else g_app->input().mouse_button(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
  return EM_TRUE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void*) {
  // A notch is about 100 pixels of page scroll; up (away from the user) zooms in, as the desktop's wheel does.
  const double per_notch = e->deltaMode == DOM_DELTA_PIXEL ? 100 : e->deltaMode == DOM_DELTA_LINE ? 3 : 1;
  g_app->input().wheel(static_cast<float>(-e->deltaY / per_notch));
  return EM_TRUE;
}

EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void*) {
  if (e->repeat) return EM_FALSE;
  const std::string key = e->key;
  const bool typing = g_app->typing();
  if (key == "Escape") {
    g_app->input().back();
  } else if (key == "Enter") {
    g_app->input().submit();
  } else if (key == "Backspace") {
    g_app->input().erase();
  } else if (key == " " && !typing) {
    g_app->input().shake();
  } else if (typing && key.size() <= 4 && static_cast<unsigned char>(key[0]) >= 0x20 && !e->ctrlKey && !e->metaKey) {
    g_app->input().typed(key);  // one character (a key name such as "Shift" is longer)
  } else {
    return EM_FALSE;
  }
  return EM_TRUE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden) g_app->pause();
  return EM_FALSE;
}

void listen() {
  emscripten_set_touchstart_callback("#canvas", nullptr, false, on_touch);
  emscripten_set_touchmove_callback("#canvas", nullptr, false, on_touch);
  emscripten_set_touchend_callback("#canvas", nullptr, false, on_touch);
  emscripten_set_touchcancel_callback("#canvas", nullptr, false, on_touch);
  emscripten_set_mousedown_callback("#canvas", nullptr, false, on_mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_mouse);
  emscripten_set_wheel_callback("#canvas", nullptr, false, on_wheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, on_key);
  emscripten_set_visibilitychange_callback(nullptr, false, on_visibility);
}

void frame_loop() { g_app->tick(); }

/// Runs `?script=` at the driver's fixed step, as paintball-sim does, and reports its end on the console.
void run_script(const std::string& text, int bench_frames) {
  std::vector<double> frame_ms;
  long long frames_run = 0, samples_done = 0;
  eng::World& world = g_app->world();
  app::ScriptRunner runner(g_app->runtime(), kScriptFps, std::cout, [&](eng::PlatformInput in) {
    // The mixer covers each frame's span of time before the frame is stepped, as in the headless driver.
    ++frames_run;
    const long long due = frames_run * kScriptSampleRate / kScriptFps;
    g_app->runtime().mixer().advance(static_cast<int>(due - samples_done));
    samples_done = due;
    const auto t0 = Clock::now();
    g_app->step(1.f / kScriptFps, std::move(in));
    frame_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  });
  g_app->draw_every_frame(bench_frames > 0);
  std::istringstream script(text);
  try {
    runner.run(script, "page script");
    (void)world.store().save();
    if (world.ended()) std::cout << "ENDED\n";
  } catch (const app::ScriptError& e) {
    std::cout << "SCRIPT ERROR " << e.what() << "\n";
  }
  g_app->draw_every_frame(false);
  if (bench_frames > 0 && !frame_ms.empty()) {
    std::vector<double> last(frame_ms.end() - std::min<std::ptrdiff_t>(bench_frames, std::ssize(frame_ms)),
                             frame_ms.end());
    std::sort(last.begin(), last.end());
    std::cout << "FRAMES " << last.size() << " median " << last[last.size() / 2] << " ms p99 "
              << last[std::min(last.size() - 1, last.size() * 99 / 100)] << " ms\n";
  }
  std::cout << "SCRIPT DONE" << std::endl;
}

}  // namespace

// [SECTION] calls from the page's JavaScript
extern "C" {

/// Fills `frames` mono samples for the audio output.
EMSCRIPTEN_KEEPALIVE void web_mix(float* out, int frames) {
  if (g_app != nullptr) g_app->runtime().mixer().mix(out, frames);
}

/// The browser's back (history) went back: the back key for one frame.
EMSCRIPTEN_KEEPALIVE void web_back() {
  if (g_app != nullptr) g_app->input().back();
}

/// The page is being left or hidden (pagehide): the store is saved, as the app saves when paused.
EMSCRIPTEN_KEEPALIVE void web_pause() {
  if (g_app != nullptr) g_app->pause();
}

/// The device's acceleration with gravity, in g, along its own axes as the game reads them.
EMSCRIPTEN_KEEPALIVE void web_motion(float x, float y, float z) {
  if (g_app != nullptr) g_app->input().motion({x, y, z});
}

/// The host's answer `method` (`arg`) for the scene object `object`, delivered at the next frame.
EMSCRIPTEN_KEEPALIVE void web_host_answer(const char* object, const char* method, const char* arg) {
  if (g_app != nullptr) g_app->world().queue_message(object, method, std::string(arg));
}
}

int main() {
  const std::string script = query("script");
  const bool scripted = !script.empty();
  app::RuntimeOptions options;
  options.content_dir = "/content";
  options.data_dir = "/data";
  if (const std::string seed = query("seed"); !seed.empty()) options.seed = static_cast<unsigned>(std::atoll(seed.c_str()));
  if (query("trace") == "1") options.trace = [](std::string_view line) { std::cout << line << '\n'; };
  if (scripted) {
    // A script runs as the headless driver runs it: its clock, its mixing rate, a recording host.
    options.clock_start = fixed_clock_start();
    options.sample_rate = kScriptSampleRate;
    options.host = app::HostKind::record;
  } else {
    options.sample_rate = web_audio_rate();
    options.host = app::HostKind::none;
  }
  try {
    static WebApp web(std::move(options));
    g_app = &web;
    // A script runs offline with a recording host, as the headless driver runs it.
    if (!scripted) {
      web.world().provide<eng::WebFetcher>(std::make_shared<web::FetchWebFetcher>());
      web.world().provide<eng::UrlOpener>(std::make_shared<web::TabUrlOpener>());
      web.world().provide<eng::PlatformBridge>(std::make_shared<web::ScreenOrientationBridge>());
      web.world().set_host(std::make_unique<web::WebHost>());
      web.world().log().echo_to_console(true);
    }
    // The browser's cameras; a script has them only with ?camera=browser (as the sim has a camera with --camera).
    if (!scripted || query("camera") == "browser")
      web.world().provide<eng::CameraDevices>(std::make_shared<web::BrowserCameraDevices>());
    web.fit_canvas();
    listen();
    if (scripted) {
      run_script(script, std::atoi(query("bench").c_str()));
    } else {
      web.world().load_scene("loader");
    }
  } catch (const eng::ContentError& e) {
    std::cerr << "paintball: content error: " << e.what() << std::endl;
    return 3;
  }
  g_app->start_clock();
  emscripten_set_main_loop(frame_loop, 0, false);
  return 0;
}
