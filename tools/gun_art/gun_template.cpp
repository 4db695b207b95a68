#include "tools/gun_art/gun_template.hpp"

#include "game/core/part_names.hpp"
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

// Map of this file:
//   [SECTION] numbers and helpers
//   [SECTION] clips of the moving parts
//   [SECTION] the parts' components
//   [SECTION] the template

namespace gun_art {

namespace part = game::part;

// [SECTION] clip references, shared with the other gun kinds

std::string clip_ref(const GunDescription& d, const std::string& clip) { return "guns/" + d.name + "/" + clip; }

nlohmann::ordered_json clip_list(const GunDescription& d, std::initializer_list<const char*> names) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const char* n : names) list.push_back(clip_ref(d, n));
  return list;
}
nlohmann::ordered_json states(const GunDescription& d, std::initializer_list<const char*> names) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const char* n : names) list.push_back({{"name", n}, {"clip", clip_ref(d, n)}});
  return list;
}

namespace {

using Json = nlohmann::ordered_json;

// [SECTION] numbers and helpers

// The room a gun and its waiting magazine take up: the view is 10 units high and 17.8 wide at 16:9, where the
// bootstrap narrows a gun to 91 % and 90 %, and the toolbar and the title need their margins. On wider screens the
// bootstrap makes the gun taller (by 28 % at 2400x1080), so the height leaves room for that.
// The room a gun fills at 16:9: wide enough to read life-size, narrow enough that at every screen shape the bootstrap
// scales it to (4:3 widest, at 72 % of the screen) it stays clear of the toolbar on the left and the buttons on the
// right, and low enough to stay under the title and hint.
constexpr double kViewWidth = 12.0, kViewHeight = 6.3;
/// Where the gun's middle sits from the view's: a little right, as the left toolbar is wider than the right column,
/// and a little down, under the title.
const Vec kViewOffset{0.4, -0.3};
constexpr double kTapSize = 0.9;           // a control's collider is at least this big (about 100 pixels)
constexpr double kMagazineDrop = 2.4;      // how far below its seat a magazine waits to be brought in
constexpr double kUnderGun = 0.3;          // where a loader waiting under the gun has its top
constexpr double kMove = 0.12;             // seconds of a magazine move
constexpr double kSlideIn = 0.3;           // seconds of bringing a magazine in, within its seating time
constexpr double kHalfWay = 0.4;           // how far out a magazine waiting to be shaken home stands
constexpr const char* kRoundSprite = "guns/rounds/round_";
constexpr const char* kSplatSprite = "guns/rounds/splat_";
/// Where a fired round bursts, from the muzzle, and how long it flies there, shrinking into the distance: up
/// towards the range's far end rather than along the barrel, where the right-hand buttons stand at 16:9.
const Vec kRoundFlight{0.3, 0.8};
constexpr double kRoundFlightSeconds = 0.1;

double r3(double x) {
  double y = std::round(x * 1000) / 1000;
  return y == 0 ? 0.0 : y;
}
Json v3(Vec v, double z = 0) { return Json::array({r3(v.x), r3(v.y), r3(z)}); }
Json at(double t, Vec v) { return Json::array({r3(t), r3(v.x), r3(v.y), 0.0}); }
Json turn_at(double t, double degrees) { return Json::array({r3(t), r3(degrees)}); }

const PartArt* find_part(const GunArt& art, const std::string& name) {
  for (const PartArt& p : art.parts)
    if (p.name == name) return &p;
  return nullptr;
}
const PartArt* find_object(const GunArt& art, const std::string& object) {
  for (const PartArt& p : art.parts)
    if (p.object == object) return &p;
  return nullptr;
}
std::string object_name(const PartArt& p) {
  if (!p.object.empty()) return p.object;
  if (p.name == "shell") return part::shell;
  return p.name;
}

/// Where the magazine waits, relative to its seat: below the gun. A magazine drops straight out of its well; a
/// loader that feeds from above waits under the gun where it covers least of the other parts, and is swung up
/// into place from there.
Vec magazine_out(const GunArt& art, const PartArt& magazine) {
  const auto& out = magazine.motion.at("out");
  if (out[1].get<double>() <= 0) return {0, -kMagazineDrop};
  const std::vector<double> m = magazine.sketch.bounds();
  auto overlap = [&](Vec at) {
    double area = 0;
    for (const PartArt& p : art.parts) {
      if (&p == &magazine || !p.parent.empty() || p.layer != "Gun") continue;
      const std::vector<double> b = p.sketch.bounds();
      double w = std::min(at.x + m[2], p.position.x + b[2]) - std::max(at.x + m[0], p.position.x + b[0]);
      double h = std::min(at.y + m[3], p.position.y + b[3]) - std::max(at.y + m[1], p.position.y + b[1]);
      if (w > 0 && h > 0) area += w * h;
    }
    return area;
  };
  // Its top just under the receiver, somewhere along the gun.
  const double y = kUnderGun - m[3];
  Vec best{magazine.position.x, y};
  double least = overlap(best);
  for (double dx = -4; dx <= 6; dx += 0.25) {
    const Vec at{magazine.position.x + dx, y};
    if (double a = overlap(at); a < least - 1e-9) least = a, best = at;
  }
  return best - magazine.position;
}

Json events_of(std::initializer_list<std::pair<double, const char*>> events) {
  Json e = Json::array();
  for (const auto& [t, method] : events) e.push_back(Json::array({r3(t), method}));
  return e;
}

// The toolbar's cocking stroke: the handle is back when the back stroke sounds and home with the forward one.
constexpr double kCockBack = 0.07, kCockForward = 0.22;

Json move_clip(double length, Vec from, Vec to, Json events = Json()) {
  Json c;
  c["length"] = length;
  c["tracks"] = Json::array({{{"path", ""}, {"position", Json::array({at(0, from), at(length, to)})}}});
  if (!events.is_null() && !events.empty()) c["events"] = std::move(events);
  return c;
}
Json turn_clip(double length, double from, double to, Json events = Json()) {
  Json c;
  c["length"] = length;
  c["tracks"] = Json::array({{{"path", ""}, {"rotation_z", Json::array({turn_at(0, from), turn_at(length, to)})}}});
  if (!events.is_null() && !events.empty()) c["events"] = std::move(events);
  return c;
}

/// A box collider round the part's drawing, grown to a finger's size and brought forward by `lift` so that a
/// small control is hit before the large part behind it.
Json collider(const PartArt& p, double lift = 0, double raise = 0) {
  std::vector<double> b = p.sketch.bounds();
  b[1] += raise, b[3] += raise;
  double w = std::max(b[2] - b[0], kTapSize), h = std::max(b[3] - b[1], kTapSize);
  return {{"type", "BoxCollider"},
          {"center", Json::array({r3((b[0] + b[2]) / 2), r3((b[1] + b[3]) / 2), r3(-lift)})},
          {"size", Json::array({r3(w), r3(h), 0.2})}};
}

Json sprite(const PartArt& p, const GunDescription& d, bool visible = true) {
  Json s{{"type", "SpriteRenderer"}, {"sprite", "guns/" + d.name + "/" + p.name}, {"layer", p.layer}, {"order", p.order}};
  if (!visible) s["visible"] = false;
  return s;
}

Json sound_source() { return {{"type", "SoundSource"}}; }
/// The trigger's player: no two shots of a marker sound quite alike, so each is moved a little in pitch and level.
Json shot_sound_source() { return {{"type", "SoundSource"}, {"vary_pitch", 0.03}, {"vary_volume_db", 1.5}}; }
/// The handle's player: a stroke worked from the toolbar is sounded both by the racking and by the clip's key frame.
Json handle_sound_source() { return {{"type", "SoundSource"}, {"same_clip_gap", 0.05}}; }

/// A lid named "PanelDown" closes a hopper of loose rounds that the trigger counts off one a shot.
bool hopper_panel(const GunDescription& d) { return d.lid && d.lid_object == part::hopper_lid; }

bool fed_from_above(const GunDescription& d) {
  return d.loader == "tall_hopper" || d.loader == "round_hopper" || d.loader == "lidded_hopper";
}

/// Where the reload handle is in the template: on the slide, which carries it.
std::string handle_path() { return std::string(part::view) + "/" + part::slide + "/" + part::reload_handle; }

Json paint_sprites() {
  Json colours = Json::array();
  for (int i = 1; i <= paint_colors; ++i) colours.push_back(kRoundSprite + std::to_string(i));
  return colours;
}

Json round_paths(const std::string& parent, const RoundSet& rounds) {
  Json list = Json::array();
  for (std::size_t i = 1; i <= rounds.positions.size(); ++i) list.push_back(parent + "/" + rounds.prefix + std::to_string(i));
  return list;
}

const RoundSet* round_set(const GunArt& art, const std::string& prefix) {
  for (const RoundSet& r : art.rounds)
    if (r.prefix == prefix) return &r;
  return nullptr;
}

bool transparent(const GunArt& art) {
  return std::any_of(art.rounds.begin(), art.rounds.end(), [](const RoundSet& r) { return r.prefix == "MetakT"; });
}
const RoundSet* loose_rounds(const GunArt& art) {
  for (const RoundSet& r : art.rounds)
    if (r.prefix == "loose_round_") return &r;
  return nullptr;
}

// [SECTION] clips of the moving parts

double trigger_turn(const GunArt& art) { return find_object(art, part::trigger)->motion.value("turn", -16.0); }

}  // namespace

Json gun_clips(const GunDescription& d, const GunArt& art) {
  Json c;
  // Trigger. A shot's trigger clip drops the fired round out of a see-through magazine as it starts, so that
  // a quick tap, whose release clip follows within two frames, drops it too.
  const double t = trigger_turn(art);
  Json shot_events = events_of({{0.01, "GasiMetkove"}});
  c["trigger_back"] = turn_clip(0.05, 0, t, shot_events);
  c["triggerOdPolaDoKraja"] = turn_clip(0.05, t / 2, t, shot_events);
  c["trigger_idle"] = turn_clip(0.08, t, 0);
  c["trigger_idle_half"] = turn_clip(0.08, t, t / 2);
  c["trigger_lil"] = turn_clip(0.05, t * 0.3, t * 0.6);
  c["trigger_lil_back"] = turn_clip(0.08, t * 0.6, 0);
  c["triggerDoPola"] = turn_clip(0.08, 0, t / 2);
  c["triggerOdPola"] = turn_clip(0.08, t / 2, 0);

  // Reload handle: a stroke back and forward from the origin of the slide it rides on, which sits where the
  // handle rests and kicks back a little on every shot. The stroke starting at the origin is what the trigger's
  // last-round hold-open (the handle put just short of fully back) and the magazine's bolt release expect.
  const PartArt& handle = *find_object(art, part::reload_handle);
  const auto& slide = handle.motion.at("slide");
  const Vec rest{0, 0}, back{slide[0].get<double>(), slide[1].get<double>()};
  c["rel_part_idle"] = move_clip(0.05, rest, rest);
  c["rel_part_back"] = move_clip(0.1, rest, back);
  // Worked from the toolbar the handle makes its whole stroke: back as the back-stroke sounds, a moment at the
  // rear, home as the forward stroke sounds 0.15 s later.
  Json cycle = move_clip(kCockForward, rest, rest, events_of({{kCockForward, "ReloadFwd"}}));
  cycle["tracks"][0]["position"] = Json::array(
      {at(0, rest), at(kCockBack, back), at(kCockForward - 0.1, back), at(kCockForward, rest)});
  c["rel_part_fwd"] = std::move(cycle);
  c["rel_part_back2"] = move_clip(0.1, rest, back, events_of({{0.1, "ReloadBack"}}));
  c["rel_part_fwd2"] = move_clip(0.1, back, rest);
  c["rel_panel"] = move_clip(0.1, handle.position, handle.position + Vec{slide[0].get<double>() * 0.35, 0});
  // A bolt-action handle turns down once its stroke is done (played backwards from turned up).
  if (d.handle == "bolt") c["ruckaGore"] = turn_clip(0.12, 0, 65);

  // Magazine: it waits out below the gun; brought in, it slides all the way up while the magazine's own
  // half-way step runs, and clicks home when that step seats it.
  const PartArt& magazine = *find_object(art, part::magazine);
  const Vec seat = magazine.position, out = seat + magazine_out(art, magazine);
  c["clip_idle"] = move_clip(kMove, out, out);
  c["clip_down"] = move_clip(kMove, seat, out);
  if (d.features.shake_to_seat) {
    // It stops half-way in until a shake or a swipe up pushes it home.
    const Vec half = seat + (out - seat) * kHalfWay;
    c["clip_up"] = move_clip(kSlideIn, out, half);
    c["clip_up_full"] = move_clip(kMove, half, seat);
    c["clip_down_half"] = move_clip(kMove, half, out);
  } else {
    c["clip_up"] = move_clip(kSlideIn, out, seat);
    c["clip_up_full"] = move_clip(kMove, seat, seat);
    c["clip_down_half"] = move_clip(kMove, seat, out);
  }
  if (const PartArt* button = find_object(art, part::magazine_release)) {
    const auto& press = button->motion.at("press");
    c["clipButAn"] = move_clip(0.08, button->position, button->position + Vec{press[0].get<double>(), press[1].get<double>()});
  }

  // Selector lever, visible or not.
  double safe = -30, semi = 0, full = 30;
  if (const PartArt* lever = find_object(art, part::selector)) {
    const auto& a = lever->motion.at("angles");
    safe = a.at("safe").get<double>(), semi = a.at("semi").get<double>(), full = a.at("auto").get<double>();
  }
  c["locked_auto"] = turn_clip(0.08, safe, semi);
  c["semi_auto"] = turn_clip(0.08, semi, full);
  c["fullauto_semi"] = turn_clip(0.08, full, semi);
  c["fullauto_locked"] = turn_clip(0.08, full, safe);

  if (const PartArt* hammer = find_object(art, part::hammer)) {
    const double cocked = hammer->motion.value("cocked_turn", 40.0);
    c["orozBack"] = turn_clip(0.06, 0, cocked);
    c["orozBackSlow"] = turn_clip(0.2, 0, cocked);
    c["orozFwd"] = turn_clip(0.03, cocked, 0);
    c["orozFwdSlow"] = turn_clip(0.2, cocked, 0);
  }
  if (d.lid) {
    const PartArt& lid = *find_object(art, d.lid_object);
    const double open = lid.motion.value("open_turn", 90.0);
    c["poklopac_open"] = turn_clip(0.25, 0, open);
    c["poklopac_close"] = turn_clip(0.25, open, 0);
  }

  // The muzzle flash shows for a moment; the paint round flies out of the muzzle.
  Json flash;
  flash["length"] = 0.06;
  flash["tracks"] = Json::array({{{"path", ""}, {"visible", Json::array({{0, true}, {0.05, false}})}}});
  c["muzzleEffA"] = std::move(flash);
  Json dark;
  dark["length"] = 0.05;
  dark["tracks"] = Json::array({{{"path", ""}, {"visible", Json::array({{0, false}})}}});
  c["muzzle_idle"] = std::move(dark);
  Json round = move_clip(kRoundFlightSeconds, art.muzzle, art.muzzle + kRoundFlight);
  round["tracks"][0]["scale"] = Json::array({Json::array({0, 1.6, 1.6, 1}), Json::array({kRoundFlightSeconds, 0.6, 0.6, 1})});
  round["tracks"][0]["visible"] = Json::array({{0, true}, {kRoundFlightSeconds, false}});
  c["metak"] = std::move(round);
  return c;
}

namespace {

// [SECTION] the parts' components

Json trigger_components(const GunDescription& d, const GunArt& art, const std::string& rounds_parent,
                        const std::string& tank_path) {
  Json m{{"type", "mguntrigger"},
         {"fireRate", d.fire.rate},
         {"GunShot", d.fire.sound},
         {"boltCatch", "bolt_catch"},
         {"Locked", "dry_click"},
         {"LockedReleased", "trigger_release"},
         {"MuzzleEff", true},
         {"Metak_anim", "Rotate/metak"},
         {"MetakSarzer", tank_path}};
  m["bulletsTexture"] = paint_sprites();
  Json splats = Json::array();
  for (int i = 1; i <= paint_colors; ++i) splats.push_back(kSplatSprite + std::to_string(i));
  m["splat_sprites"] = std::move(splats);
  m["paint_splat"] = std::string(part::view) + "/" + part::paint_splat;
  m["round_flight"] = kRoundFlightSeconds;
  if (!d.hammer) m["OrozFree"] = true;
  // A hammer gun is double action: a pull on a down hammer cocks it and fires.
  if (d.hammer) m["Oroz"] = true, m["doubleAction"] = true;
  // No selector lever on the gun: it fires single rounds only, which the trigger's swapped gate gives with the
  // selector's start-off-safe flags.
  if (d.fire.modes == "semi") m["ak47_lock"] = true;
  if (!d.fire.starts_safe) m["lockFree"] = true;
  if (hopper_panel(d)) m["PaintballGun17"] = true;
  if (d.features.hold_open) m["BoltBack"] = true, m["objToMove"] = handle_path();
  if (d.features.woods_echo) m["SndEfekti"] = true;
  if (transparent(art)) {
    m["Transp"] = true;
    if (find_part(art, "spring")) m["Spring"] = rounds_parent + "/spring";
    Json rounds = Json::array();
    for (int i = 1; i <= 30; ++i) rounds.push_back(rounds_parent + "/MetakT" + std::to_string(i));
    m["MeciOff"] = std::move(rounds);
  }
  if (const RoundSet* loose = loose_rounds(art); loose && hopper_panel(d)) {
    Json panel = Json::array();
    for (std::size_t i = 1; i <= loose->positions.size(); ++i)
      panel.push_back(rounds_parent + "/" + loose->prefix + std::to_string(i));
    m["municijaPanelDown_trigger"] = std::move(panel);
  }
  const PartArt& trigger = *find_object(art, part::trigger);
  return Json::array({sprite(trigger, d), collider(trigger, 0.3), shot_sound_source(),
                      {{"type", "Animation"},
                       {"clips", clip_list(d, {"trigger_back", "triggerOdPolaDoKraja", "trigger_idle", "trigger_idle_half",
                                               "trigger_lil", "trigger_lil_back", "triggerDoPola", "triggerOdPola"})}},
                      std::move(m)});
}

Json handle_components(const GunDescription& d, const GunArt& art, const std::string& tank_path) {
  const PartArt& handle = *find_object(art, part::reload_handle);
  Json g{{"type", "gizmo"},
         {"Gun_Reload_Back", "handle_back"},
         {"Gun_Reload_Fwd", "handle_forward"},
         {"Shell_Fall", "shell_fall"},
         {"Bull_Fall", "round_fall"},
         {"co2plavi", tank_path},
         {"XlockMin", 0},
         {"XlockMax", r3(handle.motion.at("slide")[0].get<double>())}};
  if (d.hammer) g["pistol"] = true;
  if (transparent(art)) g["Transp"] = true;
  Json clips = clip_list(d, {"rel_part_back2", "rel_part_fwd2"});
  if (d.handle == "bolt") {
    g["sniper"] = true;
    g["SniperHandle"] = "bolt_catch";
    clips.push_back(clip_ref(d, "ruckaGore"));
  }
  // The handle rides on top of the gun: its finger area reaches up, away from the lever below it.
  return Json::array({sprite(handle, d), collider(handle, 0.4, 0.25), handle_sound_source(),
                      {{"type", "Animator"}, {"states", states(d, {"rel_part_idle", "rel_part_back", "rel_part_fwd"})}},
                      {{"type", "Animation"}, {"clips", std::move(clips)}}, std::move(g)});
}

Json magazine_components(const GunDescription& d, const GunArt& art, const std::string& rounds_parent) {
  const PartArt& magazine = *find_object(art, part::magazine);
  Json m{{"type", "clip_script"},
         {"clip_in", fed_from_above(d) ? "hopper_fill" : "mag_in"},
         {"clip_out", "mag_out"},
         {"municija_zakljucana", "refill_refused"},
         {"swipe_effect", "swipe_whoosh"},
         {"clip_in_full", "mag_seated"}};
  // The rounds seen in or on the magazine take the gun's paint colour.
  Json rounds = Json::array();
  if (transparent(art)) {
    m["Transp"] = true;
    for (int i = 1; i <= 30; ++i) rounds.push_back(rounds_parent + "/MetakT" + std::to_string(i));
  }
  if (const RoundSet* top = round_set(art, "top_round_")) {
    const Json path = round_paths(rounds_parent, *top);
    m["metakSarzer"] = path[0];
    rounds.push_back(path[0]);
  }
  if (!rounds.empty()) m["bullets"] = std::move(rounds), m["bulletsSprite"] = paint_sprites();
  if (d.features.shake_to_seat) m["ImaShake"] = true;
  if (d.features.drop_releases_bolt) m["releaseBolt"] = true, m["objToMove"] = handle_path();
  if (find_object(art, part::magazine_release)) m["clipButton"] = true;
  if (d.lid) {
    // Refilled through its lid: the refill button and the toolbar's refill go through it.
    m["ImaPoklopac"] = true;
    if (d.lid_object == part::sniper_lid) m["Sniper"] = true;
  }
  if (hopper_panel(d)) {
    m["gun_17_clip_scripts"] = true;
    if (const RoundSet* loose = loose_rounds(art)) m["gun_17"] = round_paths(rounds_parent, *loose), m["bulletsSprite"] = paint_sprites();
  }
  // A hopper sits on the gun once fitted and is worked through its lid and its refill button, not swiped out.
  if (d.loader == "lidded_hopper") m["naKlik"] = true;
  return Json::array({sprite(magazine, d), collider(magazine), sound_source(),
                      {{"type", "Animator"},
                       {"states", states(d, {"clip_idle", "clip_up", "clip_up_full", "clip_down", "clip_down_half"})}},
                      std::move(m), {{"type", "clip_insert"}}});
}

Json selector_components(const GunDescription& d, const PartArt* lever) {
  Json s{{"type", "swipeHoriz"}, {"on", "selector_click"}, {"off", "selector_click"}, {"lockedsnd", "dry_click"}};
  if (lever) s["threeStates"] = true;
  if (!d.fire.starts_safe) s["lockFree"] = true;
  Json list = Json::array();
  if (lever) {
    list.push_back(sprite(*lever, d));
    list.push_back(collider(*lever, 0.3));
  }
  list.push_back(sound_source());
  list.push_back({{"type", "Animation"},
                  {"clips", clip_list(d, {"locked_auto", "semi_auto", "fullauto_semi", "fullauto_locked"})}});
  list.push_back(std::move(s));
  return list;
}

Json particles(const std::string& sprite_path, int burst, double speed, double direction, double spread, double size,
               double lifetime, const char* color, double gravity, double end_size) {
  Json p{{"type", "ParticleSystem"}, {"burst", burst},     {"lifetime", lifetime}, {"speed", speed},
         {"direction", direction},   {"spread", spread},   {"size", size},         {"end_size", end_size},
         {"color", color},           {"gravity", gravity}, {"layer", "Effects"}};
  if (!sprite_path.empty()) p["sprite"] = sprite_path;
  return p;
}

}  // namespace

// [SECTION] the template

Json gun_template(const GunDescription& d, const GunArt& art, const std::vector<double>& bounds) {
  // Objects by part name, and the order their parts were drawn in, so that children follow their parents.
  std::map<std::string, Json> objects;
  std::map<std::string, std::vector<std::string>> children;
  std::vector<std::string> top;
  auto path_of = [&](const PartArt& p) {
    std::string path = object_name(p);
    for (const PartArt* q = &p; !q->parent.empty();) {
      q = find_part(art, q->parent);
      path = object_name(*q) + "/" + path;
    }
    return std::string(part::view) + "/" + path;
  };
  const PartArt* magazine = find_object(art, part::magazine);
  const PartArt* tank = find_part(art, "tank");
  const std::string rounds_parent = path_of(*magazine);
  const std::string tank_path = tank ? path_of(*tank) : "";

  for (const PartArt& p : art.parts) {
    Json o;
    o["name"] = object_name(p);
    Vec position = p.position;
    if (p.object == part::magazine) position = position + magazine_out(art, p);
    o["position"] = v3(position);
    if (p.object == part::trigger) {
      o["components"] = trigger_components(d, art, rounds_parent, tank_path);
    } else if (p.object == part::reload_handle) {
      o["components"] = handle_components(d, art, tank_path);
    } else if (p.object == part::magazine) {
      o["components"] = magazine_components(d, art, rounds_parent);
    } else if (p.object == part::selector) {
      const auto& a = p.motion.at("angles");
      o["rotation"] = Json::array({0, 0, a.at(d.fire.starts_safe ? "safe" : "auto")});
      o["components"] = selector_components(d, &p);
    } else if (p.object == part::hammer) {
      o["components"] = Json::array(
          {sprite(p, d), collider(p, 0.3), sound_source(),
           {{"type", "Animator"}, {"states", states(d, {"orozFwd", "orozBack", "orozBackSlow", "orozFwdSlow"})}},
           {{"type", "orozS"}, {"cock", "hammer_cock"}}});
    } else if (p.object == part::muzzle_flash) {
      o["components"] = Json::array({sprite(p, d, false), {{"type", "Animator"}, {"states", states(d, {"muzzle_idle", "muzzleEffA"})}}});
    } else if (d.lid && p.object == d.lid_object) {
      Json lid{{"type", "PanelUp"}, {"open", "lid_open"}, {"close", "lid_close"}};
      if (d.lid_object == part::sniper_lid) lid["sniper"] = true;
      if (hopper_panel(d)) lid["gun_17"] = true;
      if (const RoundSet* loose = loose_rounds(art); loose && hopper_panel(d)) {
        Json rounds = Json::array();
        for (std::size_t i = 1; i <= loose->positions.size(); ++i)
          rounds.push_back(rounds_parent + "/" + loose->prefix + std::to_string(i));
        lid["metkoviPanelDown"] = std::move(rounds);
      }
      o["components"] = Json::array({sprite(p, d), collider(p, 0.2), sound_source(),
                                     {{"type", "Animator"}, {"states", states(d, {"poklopac_close", "poklopac_open"})}},
                                     std::move(lid)});
    } else if (p.object == part::magazine_release) {
      o["components"] = Json::array({sprite(p, d), {{"type", "Animation"}, {"clips", clip_list(d, {"clipButAn"})}}});
    } else if (p.object == part::refill_button) {
      o["components"] = Json::array({sprite(p, d), collider(p, 0.3), {{"type", "pozoviSarzer"}}});
    } else if (p.name == part::empty_smoke) {
      // The puff after a magazine has been emptied, drawn with the smoke's own shape, and the hiss of the hot barrel.
      o["components"] = Json::array({particles("guns/" + d.name + "/smoke", 14, 0.8, 90, 35, 0.5, 1.6, "#ffffffa0", -0.3, 3),
                                     {{"type", "SoundSource"}, {"clip", "smoke_hiss"}}});
    } else if (p.name == "shell") {
      o["components"] = Json::array({sprite(p, d, false)});
    } else {
      o["components"] = Json::array({sprite(p, d)});
    }
    objects[p.name] = std::move(o);
    if (p.parent.empty())
      top.push_back(p.name);
    else
      children[p.parent].push_back(p.name);
  }
  for (const RoundSet& r : art.rounds) {
    for (std::size_t i = 0; i < r.positions.size(); ++i) {
      std::string name = r.prefix + std::to_string(i + 1);
      Json o{{"name", name}, {"position", v3(r.positions[i])}};
      // The round on a magazine's lips shows once a loaded magazine has been dropped.
      if (r.prefix == "top_round_") o["active"] = false;
      Json s{{"type", "SpriteRenderer"}, {"sprite", std::string(kRoundSprite) + "1"}, {"layer", "Gun"}, {"order", r.order}};
      o["components"] = Json::array({std::move(s)});
      objects[name] = std::move(o);
      (r.parent.empty() ? top : children[r.parent]).push_back(name);
    }
  }
  std::function<Json(const std::string&)> build = [&](const std::string& name) {
    Json o = std::move(objects[name]);
    if (auto it = children.find(name); it != children.end()) {
      Json list = Json::array();
      for (const std::string& c : it->second) list.push_back(build(c));
      o["children"] = std::move(list);
    }
    return o;
  };

  Json parts = Json::array();
  // The handle rides on the slide, which kicks back on every shot; the slide stands where the handle rests.
  Json slide{{"name", part::slide},
             {"position", v3(find_object(art, part::reload_handle)->position)},
             {"components", Json::array({{{"type", "Animation"}, {"clips", clip_list(d, {"rel_panel"})}}})},
             {"children", Json::array()}};
  for (const std::string& name : top) {
    if (objects[name]["name"] == part::reload_handle) {
      objects[name]["position"] = v3({0, 0});
      slide["children"].push_back(build(name));
    } else
      parts.push_back(build(name));
  }
  parts.push_back(std::move(slide));
  if (!find_object(art, part::selector))
    parts.push_back({{"name", part::selector}, {"components", selector_components(d, nullptr)}});
  const Vec muzzle = art.muzzle, ejection = art.ejection;
  const std::string round = std::string(kRoundSprite) + "1";
  parts.push_back({{"name", part::shot_effect},
                   {"position", v3(muzzle)},
                   {"components", Json::array({particles(round, 10, 5, 0, 12, 0.12, 0.25, "#ffffffc0", 0, 0.3)})}});
  // Every shot puffs air out of the muzzle, sized to the barrel as the flash is.
  const double k = art.muzzle_scale;
  parts.push_back({{"name", part::muzzle_puff},
                   {"position", v3(muzzle)},
                   {"components", Json::array({particles("", 7, 1.6, 0, 35, r3(0.45 * k), 0.55, "#e6e8eb80", -0.4, 3.2)})}});
  // The round bursts on the backdrop a little ahead of the muzzle and its paint fades away.
  Json splat = particles(std::string(kSplatSprite) + "1", 1, 0, 0, 0, r3(0.9 * k), 1.6, "#ffffffff", 0, 1.15);
  splat["layer"] = "Background";
  splat["order"] = 5;
  splat["max_particles"] = 24;
  parts.push_back({{"name", part::paint_splat}, {"position", v3(muzzle + kRoundFlight)}, {"components", Json::array({splat})}});
  parts.push_back({{"name", part::chamber_smoke},
                   {"position", v3(ejection)},
                   {"components", Json::array({particles("", 8, 0.7, 80, 40, 0.2, 0.9, "#e0e0e090", -0.2, 3)})}});
  parts.push_back({{"name", "Caure"},
                   {"position", v3(ejection)},
                   {"components", Json::array({particles(round, 1, 3, 100, 25, 0.2, 0.8, "#ffffff", 9, 1)})}});
  parts.push_back({{"name", part::ejected_rounds},
                   {"position", v3(ejection)},
                   {"components", Json::array({particles(round, 1, 2.5, 110, 30, 0.22, 0.9, "#ffffff", 9, 1)})}});
  parts.push_back({{"name", "metak"},
                   {"position", v3(muzzle)},
                   {"components",
                    Json::array({{{"type", "SpriteRenderer"}, {"sprite", round}, {"visible", false}, {"layer", "Effects"}},
                                 {{"type", "Animation"}, {"clips", clip_list(d, {"metak"})}}})}});

  // Centre the drawing in the view and size it to fill the view as the bootstrap expects, with room for the
  // magazine where it waits out of the gun.
  std::vector<double> box = bounds;
  {
    const std::vector<double> m = magazine->sketch.bounds();
    const Vec out = magazine->position + magazine_out(art, *magazine);
    box[0] = std::min(box[0], out.x + m[0]), box[1] = std::min(box[1], out.y + m[1]);
    box[2] = std::max(box[2], out.x + m[2]), box[3] = std::max(box[3], out.y + m[3]);
  }
  const double w = box[2] - box[0], h = box[3] - box[1];
  const double scale = std::floor(std::min(kViewWidth / (w * 0.91), kViewHeight / (h * 0.9)) * 100) / 100;
  // The gun's own scale stays 1: the bootstrap narrows or widens the gun by factors of it for the screen.
  const Vec centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  Json rotate{{"name", part::view},
              {"position", v3(centre * -scale + kViewOffset)},
              {"scale", Json::array({scale, scale, 1})},
              {"components", Json::array({{{"type", "shakeRotate"}}})},
              {"children", std::move(parts)}};

  Json toolbar{{"type", "_toolScript"}, {"scrFIRE", std::string(part::view) + "/" + part::trigger},
               {"scrRELOAD", std::string(part::view) + "/" + part::slide + "/" + part::reload_handle}};
  if (d.fire.starts_safe) toolbar["scrLOCK"] = find_object(art, part::selector) ? path_of(*find_object(art, part::selector)) : std::string(part::view) + "/" + part::selector;
  toolbar["scrCLIP"] = rounds_parent;

  Json t;
  t["name"] = d.name;
  t["components"] = Json::array({std::move(toolbar)});
  t["children"] = Json::array({{{"name", part::round_counter},
                                {"components", Json::array({{{"type", "bulletsNo"}, {"brojMetkova", d.fire.rounds}}})}},
                               std::move(rotate)});
  return t;
}

}  // namespace gun_art
