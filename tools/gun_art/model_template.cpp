/*
 * Builds the JSON clips, template and thrown copies for six gun families, each described by one
 * row of a table of names. add_model_parts goes first: it gives the drawn parts the row's object
 * names and adds the family's own parts. model_clips and model_template then find the parts under
 * those names, so both need the changed GunArt. Clip names are the link between the two: a name
 * the template lists on an object has to be a key of the clip sheet. model_prefabs needs no gun at
 * all and returns files shared by them.
 */
#include "tools/gun_art/model_template.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "game/models/model_part_names.hpp"

// Map of this file:
//   [SECTION] the models' names
//   [SECTION] the extra parts
//   [SECTION] clips
//   [SECTION] the template
//   [SECTION] the copies the pistols throw

namespace gun_art {

namespace {

using Json = nlohmann::ordered_json;
namespace mp = game::model_part;

// [SECTION] the models' names

/// A clip between two values (a turn in degrees, or a share of a stroke).
struct Span {
  // Null only in the shared four-step list of model_table, where named() fills it in before the
  // row is used.
  const char* clip;
  // Trigger, slide and hammer spans are shares, multiplied by the part's own travel in
  // model_clips; selector spans are degrees and are used as they are.
  double from, to;
};

// Selector angles in degrees. The template rests the lever at kSafe, and the first selector clip
// of each row starts there too, so the lever does not jump when it is first turned.
constexpr double kSafe = -30, kSemi = 0, kAuto = 30;

/// What one member of the family calls its parts, clips and sounds.
struct ModelNames {
  // The key of the row, compared with the description's family by names_of.
  const char* family;
  // Written as the "type" of the components. hammer_class is null exactly where the hammer is
  // null; a null counter_class makes the template fall back to "bulletSS".
  const char *trigger_class, *reload_class, *lock_class, *clip_class, *hammer_class, *counter_class;
  // Object names, which the toolbar's paths and the part lookups share. A null button or hammer
  // means that the model has none, and the code that handles it is skipped.
  const char *trigger, *reload, *lock, *magazine, *button, *hammer, *counter;
  const char* round;       ///< the chambered round seen in the port
  // When false, the drawn part named "shell" is left out of the template altogether.
  bool dummy_shell;        ///< a shell shows in the port for a moment after a shot (mp::dummy_shell)
  bool lever_on_slide;     ///< the selector rides on the slide, which plays its clips
  // Some models have only the outward clip, such as p250's trigger with 0 to 1; others add the way
  // back as 1 to 0.
  std::vector<Span> trigger_clips, reload_clips, lock_clips, hammer_clips;
  const char *mag_out, *mag_in;
  // Component field to sound name, copied as they are into the component. The exception is the
  // shot's own field, which takes the gun's fire sound in model_template.
  Json trigger_sounds, reload_sounds, lock_sounds, clip_sounds;
};

// The rows are positional: their values follow the field order of ModelNames, so adding or moving
// a field means changing every row with it.
std::vector<ModelNames> model_table() {
  const Json clip_sounds{{"clip_in", "mag_in"}, {"clip_out", "mag_out"}};
  auto shot = [](const char* shot_name, const char* falls) {
    return Json{{shot_name, ""}, {falls, "shell_fall"}, {"Locked", "dry_click"}};
  };
  auto reload = [](const char* falls) {
    return Json{{"Gun_Reload_Back", "handle_back"}, {"Gun_Reload_Fwd", "handle_forward"}, {falls, "round_fall"}};
  };
  // The way up from safe to auto and back down in four steps, shared by the two models whose lever
  // passes semi in both directions. The names are still missing here.
  const std::vector<Span> four_semi_first = {{nullptr, kSafe, kSemi}, {nullptr, kSemi, kAuto}, {nullptr, kAuto, kSemi},
                                             {nullptr, kSemi, kSafe}};
  // Pairs names with spans by position, so the list needs a name for each span. The second name,
  // "semi_auto", gets 0 to 30. The spans come by value, which leaves the shared list unnamed for
  // the next row.
  auto named = [](std::vector<Span> spans, std::initializer_list<const char*> clips) {
    auto it = clips.begin();
    for (Span& s : spans) s.clip = *it++;
    return spans;
  };
  return {
      {"generic", "trigger_script", "reload_script", "lock_script", "clip_toggle", nullptr, nullptr, mp::generic.trigger,
       mp::generic.reload, mp::generic.lock, mp::generic.magazine, nullptr, nullptr, mp::generic.counter, mp::rifle_round, true, false,
       {{"trigger_back", 0, 1}}, {{"rel_part_back", 0, 1}},
       named(four_semi_first, {"locked_semi", "semi_auto", "auto_semi", "semi_locked"}), {}, "clip_down", "clip_up",
       shot("GunShot", "Shells_falls"), reload("Bull_Fall"), {{"cock", "selector_click"}}, clip_sounds},
      {"ak", "ak_trigger", "ak_reload_script", "ak_lock", "ak_clip_button", nullptr, "ak47_bullets", mp::ak.trigger,
       mp::ak.reload, mp::ak.lock, mp::ak.magazine, mp::ak.button, nullptr, mp::ak.counter,
       mp::pistol_round, true, false, {{"ak_trigger_pull_off", 0, 1}, {"ak_trigger_pull_up", 1, 0}},
       {{"ak_reload_part_back", 0, 1}},
       {{"ak_mode_locked-auto", kSafe, kAuto}, {"ak_mode_auto-semi", kAuto, kSemi},
        {"ak_mode_semi-auto", kSemi, kAuto}, {"ak_mode_auto-locked", kAuto, kSafe}},
       {}, "ak_clip_down", "ak_clip_up", shot("GunShot", "Shells_falls1"), reload("Bulls_Fall"),
       {{"cock", "selector_click"}}, clip_sounds},
      {"m4a1", "M4A1_trigger", "M4A1_reload_script", "M4A1_lock", "M4A1_clip_script", nullptr, "M4A1_bullets",
       mp::m4a1.trigger, mp::m4a1.reload, mp::m4a1.lock, mp::m4a1.magazine, nullptr, nullptr,
       mp::m4a1.counter, mp::rifle_round, false, false, {{"M4A1_trigger_back", 0, 1}, {"M4A1_trigger_fwd", 1, 0}},
       {{"M4A1_reload_button_back", 0, 1}, {"M4A1_reload_button_fwd", 1, 0}},
       {{"M4A1_safe-fire", kSafe, kSemi}, {"M4A1_fire-safe", kSemi, kSafe}}, {}, "M4A1_clip_down", "M4A1_clip_up",
       shot("GunShot", "Shells_falls1"), reload("Bull_Fall"),
       {{"cock", "selector_click"}, {"Panel_Open_Closed", "lid_open"}}, {{"ClipUp", "mag_in"}, {"ClipDown", "mag_out"}}},
      {"de", "de_trigger_script", "de_reload_script", "de_lock_script", "de_clip_script", "de_back_trigger",
       "de_bullets", mp::de.trigger, mp::de.reload, mp::de.lock, mp::de.magazine, nullptr,
       mp::de.hammer, mp::de.counter, mp::pistol_round, false, true,
       {{"de_trigger_back", 0, 1}, {"de_trigger_fwd", 1, 0}},
       {{"de_reload_part_back", 0, 1}, {"de_reload_part_fwd", 1, 0}},
       {{"de_lock_off", kSafe, kSemi}, {"de_lock_on", kSemi, kSafe}},
       {{"de_back_trigger_back", 0, 1}, {"de_back_trigger_fwd", 1, 0}}, "de_clip_down", "de_clip_up",
       Json{{"GUN_FIRE", ""}, {"Shells_falls", "shell_fall"}, {"Locked", "dry_click"}, {"rel_fwd", "handle_forward"}},
       reload("Bullets_falls"), {{"Lock", "selector_click"}}, clip_sounds},
      {"p250", "p250_trigger", "p250_reload_script", "p250_lock_script", "p250_clip_script", "p250_back_trigger",
       "p250_bullets", mp::p250.trigger, mp::p250.reload, mp::p250.lock, mp::p250.magazine,
       mp::p250.button, mp::p250.hammer, mp::p250.counter, mp::pistol_round, false, false,
       {{"p238_trigger_back", 0, 1}}, {{"p238_reload_part_back", 0, 1}}, {{"p238_locked_off", kSafe, kSemi}},
       {{"p238_back_trigger_back", 0, 1}}, "p238_clip_down", "p238_clip_up", shot("GUN_FIRE", "Shells_falls"),
       reload("Bullets_falls"), {{"Lock", "selector_click"}}, clip_sounds},
      {"st", "st_trigger", "st_reload_script", "st_lock", "st_clip_button", "st_back_trigger", "stechkin_bullets",
       mp::st.trigger, mp::st.reload, mp::st.lock, mp::st.magazine, mp::st.button,
       mp::st.hammer, mp::st.counter, mp::rifle_round, true, true,
       {{"st_trigger_back", 0, 1}, {"st_trigger_fwd", 1, 0}}, {{"st_reload_part_back", 0, 1}},
       named(four_semi_first, {"st_mode_locked-semi", "st_mode_semi-auto", "st_mode_auto-semi", "st_mode_semi-locked"}),
       {{"st_back_trigger_back", 0, 1}}, "st_clip_down", "st_clip_up", shot("GUN_FIRE", "Shells_falls1"),
       reload("Bullets_falls"), {{"cock", "selector_click"}}, clip_sounds},
  };
}

// The table is built at the first call and lives until the program ends, so callers may keep the
// reference. An unknown family throws with the gun's name instead of falling back to another row.
const ModelNames& names_of(const GunDescription& d) {
  static const std::vector<ModelNames> table = model_table();
  for (const ModelNames& m : table)
    if (d.family == m.family) return m;
  throw DescriptionError(d.name + ": /family: no such member");
}

// [SECTION] helpers

double r3(double x) {
  // Rounds to three decimals to keep the written JSON short and steady. -0.0004 rounds to negative
  // zero, which the next step turns into plain 0 so that no "-0.0" is written.
  double y = std::round(x * 1000) / 1000;
  return y == 0 ? 0.0 : y;
}
Json v3(Vec v) { return Json::array({r3(v.x), r3(v.y), 0.0}); }
// One position key: the time in seconds first, then x, y and a z of 0.
Json key(double t, Vec v) { return Json::array({r3(t), r3(v.x), r3(v.y), 0.0}); }

// An empty path moves the object that holds the Animation; any other path names an object below
// it.
Json track(const std::string& path, const char* channel, Json keys) {
  return {{"path", path}, {channel, std::move(keys)}};
}
Json clip_of(double length, Json tracks) { return {{"length", length}, {"tracks", std::move(tracks)}}; }
Json move(double length, Vec from, Vec to, const std::string& path = "") {
  return clip_of(length, Json::array({track(path, "position", Json::array({key(0, from), key(length, to)}))}));
}
Json turn(double length, double from, double to, const std::string& path = "") {
  return clip_of(length, Json::array({track(path, "rotation_z", Json::array({Json::array({0, r3(from)}),
                                                                            Json::array({r3(length), r3(to)})}))}));
}

// Matches the object name, not the drawing's name, so the result depends on whether
// add_model_parts has run. Gives the first match, or null when there is none; several callers
// dereference it directly and so rely on the part being drawn.
const PartArt* object_part(const GunArt& art, const std::string& object) {
  for (const PartArt& p : art.parts)
    if (p.object == object) return &p;
  return nullptr;
}

// The offset from the slide's rest to its rearmost place. The "slide" entry is required: at()
// throws when the part has none.
Vec slide_stroke(const PartArt& slide) {
  const auto& s = slide.motion.at("slide");
  return {s[0].get<double>(), s[1].get<double>()};
}

/// Where the magazine waits when it is out: straight below its seat.
Vec magazine_out(const PartArt& magazine) { return magazine.position + Vec{0, -2.4}; }

// [SECTION] the extra parts

}  // namespace

// Changes the art in place and appends to it, so it is meant to run once per gun. Only `object` is
// renamed; `name` stays as drawn, because the sprite paths are made from it.
void add_model_parts(const GunDescription& d, GunArt& art) {
  const ModelNames& n = names_of(d);
  const Color metal{120, 124, 132}, dark{40, 42, 48};
  const Color accent = d.colors.accent;
  // The returned reference is used up before the next call, since adding another part may move the
  // earlier ones in memory.
  auto add = [&art](const char* name, Vec at, int order, const char* layer = "Gun") -> PartArt& {
    PartArt& p = art.parts.emplace_back();
    p.name = p.object = name;
    p.position = at, p.order = order, p.layer = layer;
    return p;
  };
  // The drawn parts take the model's names.
  for (PartArt& p : art.parts) {
    // The shell is recognised by its name, not its object, and the template later skips it by that
    // same name, so the renaming here does not hide it from that test.
    if (p.object == game::part::trigger) p.object = n.trigger;
    else if (p.object == game::part::reload_handle) p.object = n.reload;
    else if (p.object == game::part::selector) p.object = n.lock;
    else if (p.object == game::part::magazine) p.object = n.magazine;
    else if (p.object == game::part::hammer && n.hammer) p.object = n.hammer;
    else if (p.name == "shell") p.object = mp::dummy_shell;
  }
  // The chambered paint round, seen in the ejection port.
  PartArt& round = add(n.round, art.ejection + Vec{0, -0.05}, 41, "Effects");
  // Drawn on the "Effects" layer, which also makes the template start it invisible.
  round.sketch.ball({0, 0}, 0.14, Color{250, 210, 40});
  // Comes after the renaming, because the magazine is looked up under the model's name. The button
  // is placed relative to the magazine's seat.
  if (n.button) {
    const PartArt& magazine = *object_part(art, n.magazine);
    PartArt& b = add(n.button, magazine.position + Vec{0.45, 0.12}, 47);
    b.sketch.part(rounded(box(-0.16, -0.12, 0.16, 0.12), 0.05), accent, nullptr, 0.04);
  }
  if (d.family == "m4a1") {
    // The reload panel over the ejection port: shut (1) and swung open (2); the bolt shows behind it.
    PartArt& bolt = add(mp::m4a1_bolt, art.ejection, 39);
    // Order 39 puts the bolt beneath the shut panel at 42, so the panel covers it until it is
    // opened.
    bolt.sketch.part(rounded(box(-0.45, -0.16, 0.45, 0.16), 0.04), metal);
    PartArt& shut = add(mp::m4a1_panel_shut, art.ejection, 42);
    shut.sketch.part(rounded(box(-0.6, -0.24, 0.6, 0.24), 0.06), d.colors.body.mix(white, 0.15), nullptr, 0.05);
    shut.sketch.ball({-0.45, 0}, 0.06, metal);
    // A thin strip 0.3 above the port stands for the lid seen edge-on. Its "Effects" layer keeps
    // it invisible at the start, while the shut panel shows.
    PartArt& open = add(mp::m4a1_panel_open, art.ejection + Vec{0, 0.3}, 42, "Effects");
    open.sketch.part(rounded(box(-0.6, -0.05, 0.6, 0.07), 0.03), d.colors.body.mix(white, 0.15), nullptr, 0.04);
  }
  if (d.family == "p250") {
    // The slide stop, low on the frame, rises at the last round.
    PartArt& stop = add(mp::p250_slide_stop, {-0.3, 0.62}, 49);
    stop.sketch.part(rounded(box(-0.5, -0.07, 0.2, 0.07), 0.03), dark);
    stop.sketch.ball({0.12, 0}, 0.08, metal);
  }
}

namespace {

// [SECTION] clips

void add_clips(Json& c, const std::vector<Span>& spans, const std::function<Json(double, double)>& make) {
  // The caller's function turns a span's two values into a clip, which lets shares and degrees use
  // the same loop.
  for (const Span& s : spans) c[s.clip] = make(s.from, s.to);
}

/// Five ways a thrown shell or round can fall out of the port.
Json flights(const char* prefix, double length) {
  // Each flight rises to 0.9 at 30% of the time and then falls. For i = 1 it ends at x -0.95, y
  // -2.15; for i = 5 at x -2.35, y -1.9. The numbers 1 to 5 in the names are repeated by the lists
  // of clips in the template and the prefabs.
  Json c;
  for (int i = 1; i <= 5; ++i) {
    const double dx = -0.6 - 0.35 * i, dy = -2.4 + 0.25 * (i % 3);
    Json keys = Json::array({key(0, {0, 0}), key(length * 0.3, {dx * 0.4, 0.9}), key(length, {dx, dy})});
    c[std::string(prefix) + std::to_string(i)] = clip_of(length, Json::array({track("", "position", keys)}));
  }
  return c;
}

}  // namespace

// Keys hold places in the parent's space, not offsets, so each clip is built from the part's drawn
// position. If a part's position changes, its clips have to be made again.
Json model_clips(const GunDescription& d, const GunArt& art) {
  const ModelNames& n = names_of(d);
  Json c;
  const PartArt& trigger = *object_part(art, n.trigger);
  // Without a "turn" of its own the trigger pulls by -16 degrees: a span of 0 to 1 becomes 0 to
  // -16, and 1 to 0 brings it back.
  const double pull = trigger.motion.value("turn", -16.0);
  add_clips(c, n.trigger_clips, [&](double a, double b) { return turn(0.06, a * pull, b * pull); });
  const PartArt& slide = *object_part(art, n.reload);
  // A share a lands at rest + (back - rest) * a. With the slide at x 1 and a stroke of -0.8, share
  // 1 is x 0.2.
  const Vec rest = slide.position, back = rest + slide_stroke(slide);
  add_clips(c, n.reload_clips, [&](double a, double b) { return move(0.1, rest + (back - rest) * a, rest + (back - rest) * b); });
  // A lever on the slide is moved by the slide's clips, through its path below the slide.
  const std::string lever_path = n.lever_on_slide ? n.lock : "";
  add_clips(c, n.lock_clips, [&](double a, double b) { return turn(0.08, a, b, lever_path); });
  if (const PartArt* hammer = n.hammer ? object_part(art, n.hammer) : nullptr) {
    // Works as the trigger does, with 40 degrees where the hammer names no "cocked_turn".
    const double cocked = hammer->motion.value("cocked_turn", 40.0);
    add_clips(c, n.hammer_clips, [&](double a, double b) { return turn(0.08, a * cocked, b * cocked); });
  }
  const PartArt& magazine = *object_part(art, n.magazine);
  // The two clips use the same end points as the template, which starts the magazine at its lower
  // place.
  c[n.mag_out] = move(0.15, magazine.position, magazine_out(magazine));
  c[n.mag_in] = move(0.25, magazine_out(magazine), magazine.position);
  if (d.family == "ak") {
    // The first clip shifts the button down by 0.1 and the second returns it to where it was
    // drawn.
    const Vec at = object_part(art, n.button)->position;
    c["ak_clip_button_pull_up"] = move(0.08, at, at + Vec{0, -0.1});
    c["ak_clip_button_pull_off"] = move(0.08, at + Vec{0, -0.1}, at);
  }
  // Played on the parent that carries the handle, which rests at the origin, so its keys start at
  // 0. It covers 35% of the stroke: -0.28 for a stroke of -0.8. The handle's own clip adds to
  // this.
  if (d.family == "generic") c["rel_panel"] = move(0.1, {0, 0}, {slide_stroke(slide).x * 0.35, 0});
  if (d.family == "m4a1") {
    // These clips belong to the bolt behind the panel, which rests at the ejection port and is
    // kicked 0.4 back by a shot.
    const Vec at = art.ejection, shot_back = at + Vec{-0.4, 0};
    c["M4A1_reload_panel_back"] = move(0.05, at, shot_back);
    c["M4A1_reload_panel_fwd"] = move(0.08, shot_back, at);
  }
  if (d.family == "p250") {
    c["Kocnica2Anim"] = turn(0.06, 0, 14);
    c["Kocnica2AnimBack"] = turn(0.06, 14, 0);
    // The two sets have different prefixes, so merging them into the sheet overwrites nothing.
    c.update(flights("p238_shell_anim_", 0.6));
    c.update(flights("p238_bullet_anim_", 0.6));
  }
  return c;
}

namespace {

// [SECTION] the template

Json sprite(const GunDescription& d, const PartArt& p, bool visible = true) {
  // Uses the drawn name, so the path still fits after the object has been renamed. "visible" is
  // written only when it is false.
  Json s{{"type", "SpriteRenderer"}, {"sprite", "guns/" + d.name + "/" + p.name}, {"layer", p.layer}, {"order", p.order}};
  if (!visible) s["visible"] = false;
  return s;
}
// The lift becomes a negative z, which keeps overlapping boxes at separate depths: a selector at
// 0.5 lies beyond the slide it sits on at 0.4. The part must have something drawn, as all four
// bounds are read.
Json collider(const PartArt& p, double lift) {
  std::vector<double> b = p.sketch.bounds();
  // At least 0.9 each way, so small parts are easy to hit. A trigger 0.3 wide gets a box of 0.9
  // around the drawing's centre.
  const double w = std::max(b[2] - b[0], 0.9), h = std::max(b[3] - b[1], 0.9);
  return {{"type", "BoxCollider"},
          {"center", Json::array({r3((b[0] + b[2]) / 2), r3((b[1] + b[3]) / 2), r3(-lift)})},
          {"size", Json::array({r3(w), r3(h), 0.2})}};
}
Json clip_refs(const GunDescription& d, const std::vector<std::string>& clips) {
  Json list = Json::array();
  for (const std::string& c : clips) list.push_back("guns/" + d.name + "/" + c);
  return {{"type", "Animation"}, {"clips", std::move(list)}};
}
std::vector<std::string> clip_names(const std::vector<Span>& spans) {
  std::vector<std::string> out;
  for (const Span& s : spans) out.push_back(s.clip);
  return out;
}
// A null sprite_path leaves the "sprite" key out. Particles grow to twice their size over their
// lifetime.
Json particles(const char* sprite_path, int burst, double speed, double direction, double size, double lifetime,
               const char* color, double gravity) {
  Json p{{"type", "ParticleSystem"}, {"burst", burst}, {"lifetime", lifetime}, {"speed", speed},
         {"direction", direction},   {"spread", 30},   {"size", size},         {"end_size", size * 2},
         {"color", color},           {"gravity", gravity}, {"layer", "Effects"}};
  if (sprite_path) p["sprite"] = sprite_path;
  return p;
}
// Fields go in after the component's own keys, so a field of the same name would replace one,
// "type" included.
Json with_fields(Json component, const Json& fields) {
  for (auto it = fields.begin(); it != fields.end(); ++it) component[it.key()] = it.value();
  return component;
}

}  // namespace

// Works in two passes: it first collects flat objects by name, then nests and orders them, because
// a part may be drawn before the part it rides on.
Json model_template(const GunDescription& d, const GunArt& art, const std::vector<double>& bounds) {
  const ModelNames& n = names_of(d);
  // A copy, because the table is shared by all guns and the fire sound differs from gun to gun.
  Json trigger_sounds = n.trigger_sounds;
  for (auto it = trigger_sounds.begin(); it != trigger_sounds.end(); ++it)
    if (it.value() == "") it.value() = d.fire.sound;

  std::map<std::string, Json> objects;
  // Top-level names in the order of drawing; the map alone would put them in alphabetical order.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> below;  // children by parent object
  const std::string slide_object = n.reload;
  for (const PartArt& p : art.parts) {
    if (p.object == game::part::muzzle_flash || p.name == "smoke" || (p.name == "shell" && !n.dummy_shell)) continue;
    const std::string name = p.object.empty() ? p.name : p.object;
    Json o{{"name", name}};
    Vec at = p.position;
    std::string parent;
    // The gun starts unloaded, with the magazine 2.4 below its seat, where the clip that inserts
    // it begins.
    if (name == n.magazine) at = magazine_out(p);
    if (name == n.lock && n.lever_on_slide) {
      parent = slide_object;
      // A child's position counts from its parent: a lever at (1, 0.5) on a slide at (0.4, 0.6) is
      // written as (0.6, -0.1).
      at = p.position - object_part(art, n.reload)->position;
    }
    o["position"] = v3(at);
    Json list = Json::array();
    const bool hidden = p.layer == "Effects" && name != mp::m4a1_panel_shut;
    if (!p.sketch.bounds().empty()) list.push_back(sprite(d, p, !hidden && name != mp::m4a1_panel_open));
    if (name == n.trigger) {
      list.push_back(collider(p, 0.3));
      list.push_back({{"type", "SoundSource"}});
      list.push_back(clip_refs(d, clip_names(n.trigger_clips)));
      Json t = with_fields({{"type", n.trigger_class}}, trigger_sounds);
      if (d.family == "p250") t["endSmoke"] = true;
      list.push_back(std::move(t));
    } else if (name == n.reload) {
      std::vector<std::string> clips = clip_names(n.reload_clips);
      // The slide's Animation plays the lever's clips, so they are listed here and the lever gets
      // no Animation of its own.
      if (n.lever_on_slide)
        for (const std::string& c : clip_names(n.lock_clips)) clips.push_back(c);
      list.push_back(collider(p, 0.4));
      list.push_back({{"type", "SoundSource"}});
      list.push_back(clip_refs(d, clips));
      list.push_back(with_fields({{"type", n.reload_class}}, n.reload_sounds));
    } else if (name == n.lock) {
      list.push_back(collider(p, 0.5));
      list.push_back({{"type", "SoundSource"}});
      if (!n.lever_on_slide) list.push_back(clip_refs(d, clip_names(n.lock_clips)));
      list.push_back(with_fields({{"type", n.lock_class}}, n.lock_sounds));
      o["rotation"] = Json::array({0, 0, kSafe});
    } else if (name == n.magazine) {
      list.push_back(collider(p, 0.2));
      list.push_back({{"type", "SoundSource"}});
      list.push_back(clip_refs(d, {n.mag_out, n.mag_in}));
      Json m = with_fields({{"type", n.clip_class}}, n.clip_sounds);
      list.push_back(std::move(m));
    } else if (n.hammer && name == n.hammer) {
      list.push_back(collider(p, 0.5));
      list.push_back({{"type", "SoundSource"}});
      list.push_back(clip_refs(d, clip_names(n.hammer_clips)));
      list.push_back({{"type", n.hammer_class}, {"GUN_COCK", "hammer_cock"}});
    } else if (n.button && name == n.button) {
      list.push_back({{"type", "SoundSource"}});
      // Only ak has clips for its button; on the other models it just carries a sound source.
      if (d.family == "ak") list.push_back(clip_refs(d, {"ak_clip_button_pull_up", "ak_clip_button_pull_off"}));
    } else if (name == mp::m4a1_bolt) {
      list.push_back(clip_refs(d, {"M4A1_reload_panel_back", "M4A1_reload_panel_fwd"}));
    } else if (name == mp::m4a1_panel_shut) {
      list.push_back(collider(p, 0.45));
      list.push_back({{"type", "SoundSource"}});
      list.push_back({{"type", "M4A1_panel_open_closed"}, {"Panel_Open_Closed", "lid_open"}});
    } else if (name == mp::p250_slide_stop) {
      list.push_back({{"type", "SoundSource"}});
      list.push_back(clip_refs(d, {"Kocnica2Anim", "Kocnica2AnimBack"}));
    }
    o["components"] = std::move(list);
    objects[name] = std::move(o);
    if (parent.empty())
      order.push_back(name);
    else
      below[parent].push_back(name);
  }
  const std::string round = "guns/rounds/round_1";
  const Vec muzzle = art.muzzle, port = art.ejection;
  // Adds a top-level object with a single component. It fills the same map as the parts, so a
  // repeated name would replace the earlier object.
  auto effect = [&](const char* name, Vec at, Json component) {
    objects[name] = {{"name", name}, {"position", v3(at)}, {"components", Json::array({std::move(component)})}};
    order.push_back(name);
  };
  effect(game::part::shot_effect, muzzle, particles(round.c_str(), 10, 5, 0, 0.12, 0.25, "#ffffffc0", 0));
  // Smoke has negative gravity and drifts up, while the thrown rounds and shells use 9 and drop.
  effect(mp::end_smoke, muzzle, particles(nullptr, 14, 0.8, 90, 0.5, 1.6, "#ffffffa0", -0.3));
  effect(mp::muzzle_smoke, muzzle, particles(nullptr, 6, 0.6, 90, 0.3, 1.0, "#d8d8d880", -0.2));
  effect(game::part::chamber_smoke, port, particles(nullptr, 8, 0.7, 80, 0.2, 0.9, "#e0e0e090", -0.2));
  effect(game::part::ejected_rounds, port, particles(round.c_str(), 1, 2.5, 110, 0.22, 0.9, "#ffffff", 9));
  if (d.family == "p250") {
    // The shell rides on mp::shells as it flies; the thrown round on mp::p250_thrown_round.
    effect(mp::shells, port, clip_refs(d, {"p238_shell_anim_1", "p238_shell_anim_2", "p238_shell_anim_3",
                                        "p238_shell_anim_4", "p238_shell_anim_5"}));
    // Here the object itself is moved by one of the five flights, where the other families throw a
    // particle.
    effect(mp::p250_thrown_round, port, clip_refs(d, {"p238_bullet_anim_1", "p238_bullet_anim_2", "p238_bullet_anim_3",
                                          "p238_bullet_anim_4", "p238_bullet_anim_5"}));
  } else {
    effect(mp::shells, port, particles(round.c_str(), 1, 3, 100, 0.2, 0.8, "#ffffff", 9));
  }
  if (d.family == "de") {
    // Where the thrown shell and round start from.
    objects[mp::de_shell_start] = {{"name", mp::de_shell_start}, {"position", v3(port)}};
    // Bare marks with a place and no components. model_prefabs makes copies under the same two
    // names.
    objects[mp::de_round_start] = {{"name", mp::de_round_start}, {"position", v3(port)}};
    order.push_back(mp::de_shell_start);
    order.push_back(mp::de_round_start);
  }

  // Parts ride on at most one other part: a lever on its slide, the carbine's handle on its slide.
  if (d.family == "generic") {
    // Given no position, so it sits at the origin and the handle keeps its drawn coordinates and
    // clips unchanged as a child.
    objects[mp::generic_slide] = {{"name", mp::generic_slide}, {"components", Json::array({clip_refs(d, {"rel_panel"})})}};
    // The handle must leave the top level before it becomes a child; otherwise it would be listed
    // twice, and its object can be moved out only once.
    std::erase(order, std::string(mp::generic.reload));
    order.push_back(mp::generic_slide);
    below[mp::generic_slide].push_back(mp::generic.reload);
  }
  Json parts = Json::array();
  for (const std::string& name : order) {
    Json o = std::move(objects[name]);
    // Children are taken one level deep: a child's own entry in `below` is not looked up, so a
    // longer chain would lose its last parts.
    if (auto it = below.find(name); it != below.end())
      for (const std::string& c : it->second) o["children"].push_back(std::move(objects[c]));
    parts.push_back(std::move(o));
  }

  // Centred and sized as the generic guns are, with room for the magazine below.
  std::vector<double> box = bounds;
  // Lowers the bottom edge by 1.9, the 2.4 that the magazine drops less 0.5.
  box[1] = std::min(box[1], box[1] - 2.4 + 0.5);
  const double w = box[2] - box[0], h = box[3] - box[1];
  // A little narrower than the generic guns: the long carbines' stocks reached under the toolbar.
  const double scale = std::floor(std::min(13.4 / (w * 0.91), 7.0 / (h * 0.9)) * 100) / 100;
  const Vec centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  // Paths start below the root and must mirror the nesting built above. A part that moves under
  // another parent needs its path changed here, or the toolbar would point to nothing.
  auto path = [&](const std::string& name) {
    if (d.family == "generic" && name == mp::generic.reload)
      return std::string("Rotate/") + mp::generic_slide + "/" + mp::generic.reload;
    if (n.lever_on_slide && name == n.lock) return "Rotate/" + slide_object + "/" + name;
    return "Rotate/" + name;
  };
  Json toolbar{{"type", "_toolScript"}, {"scrFIRE", path(n.trigger)}, {"scrRELOAD", path(n.reload)},
               {"scrLOCK", path(n.lock)}, {"scrCLIP", path(n.magazine)}};
  Json counter_components = Json::array();
  if (n.counter_class) counter_components.push_back({{"type", n.counter_class}});
  else counter_components.push_back({{"type", "bulletSS"}});
  // Only this family writes its count as text on the gun, just behind the slide's position, hence
  // the position set for its counter below.
  if (d.family == "de")
    counter_components.push_back({{"type", "WorldText"}, {"text", "0"}, {"size", 0.35}, {"layer", "Gun"}, {"order", 60}});
  Json t;
  t["name"] = d.name;
  t["components"] = Json::array({std::move(toolbar)});
  Json counter{{"name", n.counter}, {"components", std::move(counter_components)}};
  if (d.family == "de") counter["position"] = v3(object_part(art, n.reload)->position + Vec{-0.4, 0});
  t["children"] = Json::array({std::move(counter),
                               {{"name", "Rotate"},
                                {"position", v3(centre * -scale)},
                                {"scale", Json::array({scale, scale, 1})},
                                {"components", Json::array({{{"type", "shakeRotate"}}})},
                                {"children", std::move(parts)}}});
  return t;
}

// [SECTION] the copies the pistols throw

std::map<std::filesystem::path, Json> model_prefabs() {
  // Keyed by relative path, templates and clips together, so the caller can write each entry out
  // as a file.
  std::map<std::filesystem::path, Json> files;
  // With own_flights the copy carries its five clips; the two "Hold" copies get only the sprite
  // and the "Unisti" component.
  auto copy = [&](const char* name, const char* clip_prefix, bool own_flights) {
    Json components = Json::array({{{"type", "SpriteRenderer"}, {"sprite", "guns/rounds/round_1"}, {"layer", "Effects"}},
                                   {{"type", "Unisti"}}});
    if (own_flights) {
      Json clips = Json::array();
      // The reference is the sheet's path without "clips/" and ".json", followed by the key, so it
      // has to change together with the sheet's name below.
      for (int i = 1; i <= 5; ++i) clips.push_back(std::string("Prefab/flights/") + clip_prefix + std::to_string(i));
      components.push_back({{"type", "Animation"}, {"clips", std::move(clips)}});
    }
    files[std::string("templates/Prefab/") + name + ".json"] = {{"name", name}, {"components", std::move(components)}};
  };
  copy(mp::de_shell_start, "de_shell_anim_", true);
  copy(mp::de_round_start, "de_bullet_anim_", true);
  copy("ShellAnimHold", "", false);
  copy("AnimHold_Bullet_Rif", "", false);
  // Both sets share one sheet, with the same 0.6 seconds as the flights of p250.
  Json sheet = flights("de_shell_anim_", 0.6);
  sheet.update(flights("de_bullet_anim_", 0.6));
  files["clips/Prefab/flights.json"] = std::move(sheet);
  return files;
}

}  // namespace gun_art
