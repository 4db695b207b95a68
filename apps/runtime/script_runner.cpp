#include "script_runner.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <ctime>
#include <sstream>
#include <thread>
#include <vector>

#include "apps/runtime/number_text.hpp"
#include "engine/box_collider.hpp"
#include "engine/camera.hpp"
#include "engine/codec.hpp"
#include "engine/format.hpp"
#include "engine/sprite_renderer.hpp"
#include "engine/ui_image.hpp"
#include "engine/ui_input_field.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_text.hpp"
#include "engine/world_text.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/settings_keys.hpp"
#include "game/core/shelf_catalogue.hpp"
#include "game/controls/_swipe.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"
#include "game/shell/polica_oruzja.hpp"
#include "game/shell/save_load_GlobalSettings.hpp"

namespace app {

namespace {

// What one line may ask for: about a day of frames, offsets well past any screen, a phone's accelerometer range
// many times over, a few thousand wheel notches.
constexpr long long kMaxFrames = 10'000'000;
constexpr float kMaxSeconds = 86'400;
constexpr float kMaxPixels = 100'000;
constexpr float kMaxG = 100;
constexpr float kMaxWheel = 1'000;

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

/// The rest of the line after the first `count` words and one space, as typed.
std::string rest_after(std::string_view line, int count) {
  std::size_t at = 0;
  for (int i = 0; i < count; ++i) {
    while (at < line.size() && line[at] == ' ') ++at;
    while (at < line.size() && line[at] != ' ') ++at;
  }
  if (at < line.size()) ++at;
  return std::string(line.substr(std::min(at, line.size())));
}

/// The words from the `first`-th on, joined by single spaces.
std::string words_from(std::string_view line, std::size_t first) {
  auto w = words(line);
  std::string out;
  for (std::size_t i = first; i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
  return out;
}

}  // namespace

ScriptRunner::ScriptRunner(Runtime& runtime, int fps, std::ostream& out,
                           std::function<void(eng::PlatformInput)> run_frame)
    : runtime_(runtime), fps_(fps), out_(out), run_frame_(std::move(run_frame)) {}

void ScriptRunner::fail(const std::string& message) const { throw ScriptError(where_ + ": " + message); }

void ScriptRunner::run(std::istream& script, std::string_view script_name) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    where_ = std::string(script_name) + ":" + std::to_string(number);
    if (auto hash = line.find('#'); hash != std::string::npos && line.rfind("store-string", 0) != 0 &&
                                                        line.rfind("type ", 0) != 0)
      line.resize(hash);
    run_line(line);
    if (runtime_.world().ended()) return;
  }
}

void ScriptRunner::frame() {
  eng::PlatformInput in;
  // The fingers on the screen (and one lifted in this frame), in the order they went down, as on a phone.
  std::array<const Finger*, kFingers> shown{};
  for (const Finger& f : fingers_) shown[static_cast<std::size_t>(&f - fingers_.data())] = f.reported ? &f : nullptr;
  std::sort(shown.begin(), shown.end(),
            [](const Finger* a, const Finger* b) { return a && (!b || a->went_down < b->went_down); });
  for (const Finger* f : shown)
    if (f) in.touches.push_back({f->id, f->at, f->at - f->last, f->phase});
  in.acceleration = accel_ + accel_spike_;
  in.wheel = wheel_;
  in.back = back_;
  in.typed = std::move(typed_);
  in.erased = erased_;
  in.submitted = submitted_;
  run_frame_(std::move(in));
  // One-frame inputs end; a finger that does not move is stationary next frame; a lifted one is gone.
  accel_spike_ = {};
  wheel_ = 0;
  back_ = false;
  typed_.clear();
  erased_ = 0;
  submitted_ = false;
  for (Finger& f : fingers_) {
    f.last = f.at;
    f.phase = eng::TouchPhase::stationary;
    f.reported = f.held;
  }
}

void ScriptRunner::frames(int n) {
  for (int i = 0; i < n && !runtime_.world().ended(); ++i) frame();
}

void ScriptRunner::press(eng::Vec2 at) {
  Finger& f = fingers_[finger_];
  if (f.held) fail(std::string(finger_ ? "the second" : "the") + " finger is already down");
  f = {.id = static_cast<int>(finger_) + 1, .held = true, .reported = true, .at = at, .last = at,
       .phase = eng::TouchPhase::began, .went_down = ++presses_};
  frame();
}

void ScriptRunner::move_to(eng::Vec2 at) {
  Finger& f = fingers_[finger_];
  if (!f.held) fail(finger_ ? "the second finger is not down" : "no finger is down");
  f.at = at;
  f.phase = eng::TouchPhase::moved;
  frame();
}

void ScriptRunner::release() {
  Finger& f = fingers_[finger_];
  if (!f.held) fail(finger_ ? "the second finger is not down" : "no finger is down");
  f.held = false;
  f.phase = eng::TouchPhase::ended;
  frame();
}

eng::Vec2 ScriptRunner::centre_of(const std::string& name) const {
  eng::World& w = runtime_.world();
  eng::Object* o = w.find_any(name);
  if (!o) fail("no object " + eng::json_quote_short(name));
  if (auto rect = eng::screen_rect(*o); rect && o->rect()) return rect->center();
  if (auto* box = o->get<eng::BoxCollider>()) {
    eng::Camera* cam = w.main_camera();
    if (!cam) fail("no main camera to find " + eng::json_quote_short(name) + " through");
    return cam->world_to_screen(box->world_center());
  }
  fail(eng::json_quote_short(name) + " has neither a collider nor a rectangle");
}

void ScriptRunner::print_state() { out_ << "STATE " << runtime_.world().state_json() << "\n"; }
void ScriptRunner::print_store() { out_ << "STORE " << runtime_.world().store().to_json() << "\n"; }

void ScriptRunner::print_object(const std::string& name) {
  eng::Object* o = runtime_.world().find_any(name);
  if (!o) {
    out_ << "OBJECT null\n";
    return;
  }
  using V3 = eng::Codec<eng::Vec3>;
  std::string line = "{\"name\":" + eng::json_quote(o->name()) + ",\"active\":" + (o->active_self() ? "true" : "false") +
                     ",\"active_in_hierarchy\":" + (o->active_in_hierarchy() ? "true" : "false") +
                     ",\"local_position\":" + V3::write(o->local_position()) + ",\"world_position\":" +
                     V3::write(o->position()) + ",\"local_scale\":" + V3::write(o->local_scale()) +
                     ",\"rotation_z\":" + eng::format_number(o->local_euler().z);
  if (auto* sprite = o->get<eng::SpriteRenderer>())
    line += ",\"sprite\":{\"name\":" + (sprite->sprite() ? eng::json_quote(sprite->sprite()->name) : "null") +
            ",\"shown\":" + (sprite->visible() ? "true" : "false") +
            ",\"colour\":" + eng::Codec<eng::Color>::write(sprite->color()) + "}";
  if (auto* text = o->get<eng::UiText>()) line += ",\"text\":" + eng::json_quote(text->text());
  else if (auto* world_text = o->get<eng::WorldText>()) line += ",\"text\":" + eng::json_quote(world_text->text());
  else if (auto* field = o->get<eng::UiInputField>()) line += ",\"text\":" + eng::json_quote(field->text());
  if (auto* rect = o->rect()) line += ",\"anchored_position\":" + eng::Codec<eng::Vec2>::write({rect->anchored_position.x, rect->anchored_position.y});
  if (auto* image = o->get<eng::UiImage>())
    line += ",\"picture\":" + (image->sprite() ? eng::json_quote(image->sprite()->name) : std::string("null"));
  out_ << "OBJECT " << line << "}\n";
}

void ScriptRunner::print_camera() {
  eng::Camera* cam = runtime_.world().main_camera();
  if (!cam) {
    out_ << "CAMERA null\n";
    return;
  }
  out_ << "CAMERA {\"orthographic_size\":" << eng::format_number(cam->size)
       << ",\"aspect\":" << eng::format_number(cam->aspect())
       << ",\"background\":" << eng::Codec<eng::Color>::write(cam->background)
       << ",\"mirror\":" << (cam->mirrored() ? "true" : "false") << "}\n";
}

void ScriptRunner::to_start_menu() {
  eng::World& world = runtime_.world();
  // As a user: the start menu shows (and has had its first frame) before a gun can be opened.
  if (world.scene_name() != "main") world.load_scene("main");
  if (eng::Object* gun_view = world.find("InitMain")) world.send_message(gun_view->find_child("_init"), "btn_menu_back");
  frame();
  // Back from a shelf gun the more-weapons panel shows again; its back button leaves it for the gun menu.
  if (const eng::Object* shelf = world.find_any("MoreWeap"); shelf && shelf->active_in_hierarchy()) {
    press(centre_of("btn_more_back"));
    release();
    frame();
  }
}

eng::Object* ScriptRunner::open_gun_menu(int position) {
  eng::World& world = runtime_.world();
  // The gun menu opens at the position, as it does where the user last paged to.
  game::write(world, game::keys::menu_pozicija, position);
  eng::Object* menu_panel = world.find_any("Panel_main-menu2");
  if (!menu_panel || !menu_panel->get<game::Panel_Main_Menu2>()) fail("the scene has no gun menu");
  if (menu_panel->active_self()) menu_panel->set_active(false);
  menu_panel->set_active(true);
  return menu_panel;
}

void ScriptRunner::wait_for_gun_view() {
  eng::World& world = runtime_.world();
  // The gun view is on once the opening routine has switched the roots.
  for (int i = 0; i < 5 * fps_ && !world.find("InitMain"); ++i) frame();
  if (!world.find("InitMain")) fail("the gun view did not open");
}

void ScriptRunner::open_gun(int position) {
  eng::World& world = runtime_.world();
  to_start_menu();
  eng::Object* menu_panel = open_gun_menu(position);
  // Its gun button is pressed, locked position or not. A press begins a new touch, which is no swipe.
  world.state<game::_swipe>().length = 0;
  world.send_message(menu_panel, "btn_Oruzje", {}, true);
  wait_for_gun_view();
}

void ScriptRunner::open_gun(const std::string& name) {
  eng::World& world = runtime_.world();
  for (int g = 0; g < game::kGunCount; ++g) {
    if (game::gun_name(g) != name) continue;
    // A catalogue gun: the menu position the gun order shows it at.
    to_start_menu();
    const auto& order = world.state<game::save_load_GlobalSettings>().vr_Oruzja;
    for (std::size_t p = 0; p < order.size() && p < static_cast<std::size_t>(game::kGunCount); ++p)
      if (order[p] == g) return open_gun(static_cast<int>(p));
    fail("the gun order shows no " + name);
  }
  const auto shelf = game::shelf_guns(world.resources());
  if (!game::find_shelf_gun(shelf, name)) fail("no gun \"" + name + "\" in the catalogue or on the shelf");
  // A shelf gun: from the last gun of the menu one step on is the more-weapons panel, where its tile is tapped.
  to_start_menu();
  open_gun_menu(game::kGunCount - 1);
  frame();
  press(centre_of("btn_next"));
  release();
  frame();
  const std::string tile = game::polica_oruzja::tile_name(name);
  eng::Object* o = world.find(tile);
  if (!o || !o->active_in_hierarchy()) fail("the more-weapons panel shows no tile " + tile);
  press(centre_of(tile));
  release();
  wait_for_gun_view();
}

void ScriptRunner::type_into(const std::string& name, const std::string& text) {
  eng::World& world = runtime_.world();
  eng::Object* o = world.find_any(name);
  auto* field = o ? o->get<eng::UiInputField>() : nullptr;
  if (!field) fail(eng::json_quote_short(name) + " is no input field");
  if (!o->active_in_hierarchy()) fail(eng::json_quote_short(name) + " is not showing");
  press(centre_of(name));
  release();
  if (!field->focused()) fail("the tap on " + eng::json_quote_short(name) + " did not reach it");
  // What the field holds is erased, one character at a time, then the text goes in and Enter ends the edit.
  for (unsigned char c : field->text())
    if ((c & 0xC0) != 0x80) ++erased_;
  typed_ = text;
  frame();
  submitted_ = true;
  frame();
}

void ScriptRunner::wait_downloads() {
  // Downloads arrive in real time while the frames here are stepped as fast as they go: frames run, a
  // millisecond apart while anything is on the wire, until nothing is in flight (or half a minute has passed).
  eng::World& world = runtime_.world();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!world.downloads().idle() && !world.ended()) {
    if (std::chrono::steady_clock::now() > give_up) fail("downloads still in flight after 30 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frame();
  }
}

void ScriptRunner::set_date(const std::string& text) {
  int y = 0, m = 0, d = 0;
  char dash1 = 0, dash2 = 0, extra = 0;
  std::istringstream in(text);
  in >> y >> dash1 >> m >> dash2 >> d;
  const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month(static_cast<unsigned>(m)),
                                         std::chrono::day(static_cast<unsigned>(d))};
  if (!in || dash1 != '-' || dash2 != '-' || (in >> extra) || text.size() != 10 || !date.ok())
    fail("date takes a calendar date as YYYY-MM-DD");
  // Noon on the device's own calendar, so that the date the game reads is the one written whatever the time zone.
  std::tm local{};
  local.tm_year = y - 1900;
  local.tm_mon = m - 1;
  local.tm_mday = d;
  local.tm_hour = 12;
  local.tm_isdst = -1;
  runtime_.world().set_clock(std::chrono::system_clock::from_time_t(std::mktime(&local)));
}

void ScriptRunner::run_line(std::string_view line) {
  auto w = words(line);
  if (w.empty()) return;
  const std::string& cmd = w[0];
  auto need = [&](std::size_t min, std::size_t max) {
    if (w.size() < min + 1 || w.size() > max + 1) fail("wrong number of arguments to " + cmd);
  };
  // Numbers are read whole and checked against what the command can do, so that no later step overflows.
  auto number = [&](std::size_t i, double lo, double hi) {
    const auto v = read_real(w[i], lo, hi);
    if (!v) fail(eng::json_quote_short(w[i]) + " is not a number from " + eng::format_number(lo) + " to " +
                 eng::format_number(hi));
    return static_cast<float>(*v);
  };
  auto whole = [&](std::size_t i, long long lo, long long hi) {
    const auto v = read_whole(w[i], lo, hi);
    if (!v) fail(eng::json_quote_short(w[i]) + " is not a whole number from " + std::to_string(lo) + " to " +
                 std::to_string(hi));
    return static_cast<int>(*v);
  };
  auto frames_for = [&](std::size_t i) {
    const float s = number(i, 0, kMaxSeconds);
    int n = static_cast<int>(std::lround(s * static_cast<float>(fps_)));
    if (s > 0 && n < 1) n = 1;
    return n;
  };
  constexpr float far = kMaxPixels;
  eng::World& world = runtime_.world();

  if (cmd == "second") {
    // The gesture after it is made by a second finger, beside the first.
    static constexpr std::array kGestures{"down", "move", "up", "tap", "hold", "swipe", "touch-swipe"};
    if (w.size() < 2 || std::find(kGestures.begin(), kGestures.end(), w[1]) == kGestures.end())
      fail("second takes down, move, up, tap, hold, swipe or touch-swipe");
    finger_ = 1;
    try {
      run_line(rest_after(line, 1));
    } catch (...) {
      finger_ = 0;
      throw;
    }
    finger_ = 0;
  } else if (cmd == "scene") {
    need(1, 1);
    world.load_scene(w[1]);
  } else if (cmd == "boot") {
    need(0, 0);
    world.load_scene("loader");
  } else if (cmd == "open-gun") {
    need(1, 1);
    if (!w[1].empty() && std::isdigit(static_cast<unsigned char>(w[1][0]))) {
      open_gun(whole(1, 0, 19));
    } else {
      open_gun(w[1]);
    }
  } else if (cmd == "type") {
    if (w.size() < 2) fail("type takes NAME TEXT");
    type_into(w[1], rest_after(line, 2));
  } else if (cmd == "frames") {
    need(1, 1);
    frames(whole(1, 0, kMaxFrames));
  } else if (cmd == "seconds") {
    need(1, 1);
    frames(frames_for(1));
  } else if (cmd == "down") {
    if (w.size() != 2 && w.size() != 4) fail("down takes NAME [DX DY]");
    eng::Vec2 at = centre_of(w[1]);
    if (w.size() == 4) at = at + eng::Vec2{number(2, -far, far), number(3, -far, far)};
    press(at);
  } else if (cmd == "move") {
    need(2, 2);
    move_to(fingers_[finger_].at + eng::Vec2{number(1, -far, far), number(2, -far, far)});
  } else if (cmd == "up") {
    need(0, 0);
    release();
  } else if (cmd == "tap") {
    need(1, 1);
    press(centre_of(w[1]));
    release();
  } else if (cmd == "hold") {
    need(2, 2);
    const int n = frames_for(2);
    press(centre_of(w[1]));
    frames(n);
    release();
  } else if (cmd == "swipe") {
    need(2, 3);
    float pixels = w.size() == 4 ? number(3, -far, far) : 200.f;
    eng::Vec2 dir;
    if (w[2] == "up") dir = {0, 1};
    else if (w[2] == "down") dir = {0, -1};
    else if (w[2] == "left") dir = {-1, 0};
    else if (w[2] == "right") dir = {1, 0};
    else fail("swipe goes up, down, left or right");
    press(centre_of(w[1]));
    for (int i = 0; i < 5; ++i) move_to(fingers_[finger_].at + dir * (pixels / 5.f));
    release();
  } else if (cmd == "touch-swipe") {
    need(4, 4);
    eng::Vec2 a{number(1, -far, far), number(2, -far, far)}, b{number(3, -far, far), number(4, -far, far)};
    press(a);
    for (int i = 1; i <= 5; ++i) move_to(a + (b - a) * (static_cast<float>(i) / 5.f));
    release();
  } else if (cmd == "accel") {
    need(3, 3);
    accel_ = {number(1, -kMaxG, kMaxG), number(2, -kMaxG, kMaxG), number(3, -kMaxG, kMaxG)};
  } else if (cmd == "shake") {
    need(0, 0);
    accel_spike_ = {3, 3, 3};
    frame();
  } else if (cmd == "wheel") {
    need(1, 1);
    wheel_ = number(1, -kMaxWheel, kMaxWheel);
    frame();
  } else if (cmd == "back") {
    need(0, 0);
    back_ = true;
    frame();
  } else if (cmd == "answer") {
    if (w.size() < 3) fail("answer takes OBJECT METHOD [ARG]");
    eng::Arg arg;
    if (w.size() > 3) arg = rest_after(line, 3);
    world.queue_message(w[1], w[2], arg);
  } else if (cmd == "host-reply") {
    need(2, 2);
    if (w[2] != "true" && w[2] != "false") fail("host-reply takes true or false");
    if (auto* host = runtime_.recording_host()) host->set_reply(w[1], w[2] == "true");
  } else if (cmd == "store-int") {
    need(2, 2);
    world.store().set_int(w[1], whole(2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  } else if (cmd == "store-float") {
    need(2, 2);
    world.store().set_float(w[1], number(2, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
  } else if (cmd == "store-string") {
    if (w.size() < 2) fail("store-string takes KEY TEXT");
    world.store().set_string(w[1], rest_after(line, 2));
  } else if (cmd == "wait-downloads") {
    need(0, 0);
    wait_downloads();
  } else if (cmd == "date") {
    need(1, 1);
    set_date(w[1]);
  } else if (cmd == "print") {
    if (w.size() == 2 && w[1] == "state") print_state();
    else if (w.size() == 2 && w[1] == "store") print_store();
    else if (w.size() == 2 && w[1] == "camera") print_camera();
    else if (w.size() >= 3 && w[1] == "object") print_object(words_from(line, 2));  // names may hold spaces
    else if (w.size() >= 3 && w[1] == "where") {
      // Where a finger on the object goes, for drivers that touch the screen themselves (the browser tests).
      const eng::Vec2 at = centre_of(words_from(line, 2));
      out_ << "WHERE " << eng::format_number(at.x) << " " << eng::format_number(at.y) << "\n";
    } else fail("print takes state, store, camera, object NAME or where NAME");
  } else {
    fail("unknown command " + eng::json_quote_short(cmd));
  }
}

}  // namespace app
