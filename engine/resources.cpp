/*
 * Turns the content folder's JSON files into checked descriptions of scenes, templates, sprites
 * and clips, and caches each by its path. A lookup tries its cache, checks the path, reads the
 * file, parses it strictly and stores the result only after success, so a failed load can be tried
 * again. Sprites and clips are entries of sheet files, which are split once and parsed entry by
 * entry on demand. The codecs at the end of each section let component fields name these
 * resources, so reading one object can load others in turn.
 */
#include "resources.hpp"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/audio/sound_bank.hpp"
#include "engine/class_table.hpp"
#include "engine/json_text.hpp"

namespace eng {

namespace {

// Content paths are joined onto the content folder, so empty paths, paths starting with '/' and
// paths holding ".." are refused. The test is a plain substring search: "a..b" fails as well.
void check_resource_path(std::string_view path, const LoadContext& ctx) {
  if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
    ctx.fail("bad resource path " + json_quote_short(path));
}

/// "a/b/c" splits into the file "a/b" and the key "c".
std::pair<std::string, std::string> split_sheet(std::string_view path) {
  auto slash = path.rfind('/');
  // Without a slash the whole path is the file and the key is empty.
  if (slash == std::string_view::npos) return {std::string(path), {}};
  return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

/// The whole of a file, or nothing when it cannot be opened.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    // Cuts the text to what was really read, so that a short read leaves no trailing zero bytes
    // for the parser.
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  return text;
}

Vec2 read_vec2(const nlohmann::json& j, const LoadContext& ctx) {
  Vec2 v;
  Codec<Vec2>::read(j, v, ctx);
  return v;
}

}  // namespace

void Codec<Color>::read(const nlohmann::json& j, Color& v, const LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Seven characters mean three hex pairs, nine add alpha: "#ff8000" reads the pairs at 1, 3 and
    // 5 as 255, 128 and 0, with alpha 255.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.fail("expected \"#rrggbb\" or \"#rrggbbaa\"");
    auto hex = [&](std::size_t at) {
      try {
        return std::stoi(s.substr(at, 2), nullptr, 16);
      } catch (...) {
        ctx.fail("bad hex digits in \"" + s + "\"");
      }
    };
    v = Color::rgba8(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
    return;
  }
  // Alpha is preset to 255 because an array of three numbers leaves the fourth untouched.
  // Fractions are cut off when the channels are converted: 127.9 becomes 127.
  float n[4] = {0, 0, 0, 255};
  read_numbers(j, n, 3, 4, ctx);
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!(n[i] >= 0 && n[i] <= 255)) ctx.at(i).fail("a colour channel is 0 to 255");
  v = Color::rgba8(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3]));
}

// The sound bank's folder is built from root_, since content_dir has already been moved from.
Resources::Resources(std::filesystem::path content_dir, const Registry& registry)
    : root_(std::move(content_dir)),
      registry_(registry),
      sounds_(std::make_unique<SoundBank>(root_ / "sounds")) {}

// Defined here because destroying the owned SoundBank needs its complete type.
Resources::~Resources() = default;

nlohmann::json Resources::read_json(const std::string& relative_file) const {
  const auto text = read_file(root_ / relative_file);
  if (!text) throw ContentError(relative_file, "", "cannot open the file");
  return parse_json_text(*text, relative_file);
}

// Keeps the parsed tree for later calls, unlike read_json(), which parses anew each time; scenes
// and templates use that one because their descriptions are cached instead.
const nlohmann::json& Resources::json(const std::string& relative_file) {
  if (auto it = files_.find(relative_file); it != files_.end()) return it->second;
  return files_.emplace(relative_file, read_json(relative_file)).first->second;
}

std::optional<std::string> Resources::text(std::string_view relative_file) const {
  return read_file(root_ / std::string(relative_file));
}

/// A sheet's text and where its entries lie; or, for a text that does not split, the whole file parsed.
struct Resources::Sheet {
  std::shared_ptr<const std::string> text;  // shared with the sprites whose shapes are still to be read
  std::map<std::string, JsonMember, std::less<>> members;
  std::optional<nlohmann::json> whole;
  std::map<std::string, nlohmann::json, std::less<>> parsed;

  [[nodiscard]] bool has(std::string_view key) const {
    return whole ? whole->is_object() && whole->contains(key) : members.contains(key);
  }
};

// Opens a sheet once and keeps it. The sheet is held through a unique_ptr, so the reference
// returned stays good while other sheets are added.
Resources::Sheet& Resources::sheet(const std::string& relative_file) {
  if (const auto found = sheets_.find(relative_file); found != sheets_.end()) return *found->second;
  auto sheet = std::make_unique<Sheet>();
  auto text = read_file(root_ / relative_file);
  if (!text) throw ContentError(relative_file, "", "cannot open the file");
  // One level down too: a sprite's frame is read without its shapes.
  if (auto members = split_json_object(*text, 1)) {
    // A key given twice means its last value, as when the file is parsed whole.
    for (auto& m : *members) {
      // The key is copied first because the member that holds it is moved into the same map entry.
      std::string key = m.key;
      sheet->members.insert_or_assign(std::move(key), std::move(m));
    }
    sheet->text = std::make_shared<const std::string>(std::move(*text));
  } else {
    // Parsing the whole text either gives a usable tree or reports where the text is wrong, which
    // a failed split does not do.
    sheet->whole = parse_json_text(*text, relative_file);
  }
  return *sheets_.emplace(relative_file, std::move(sheet)).first->second;
}

// Returns null for a missing key, and also when the whole file is not an object. A split sheet
// parses the entry on first request and keeps it in `parsed`, a std::map, whose later insertions
// do not move it, so the pointer lasts as long as the sheet.
const nlohmann::json* Resources::sheet_entry(const std::string& relative_file, const std::string& key) {
  Sheet& s = sheet(relative_file);
  if (s.whole) {
    const auto it = s.whole->is_object() ? s.whole->find(key) : s.whole->end();
    return it == s.whole->end() ? nullptr : &*it;
  }
  if (const auto it = s.parsed.find(key); it != s.parsed.end()) return &it->second;
  const auto member = s.members.find(key);
  if (member == s.members.end()) return nullptr;
  return &s.parsed.emplace(key, parse_json_member(*s.text, member->second, relative_file)).first->second;
}

// The index is the name's position in layers.json: with ["Back", "Front"], "Front" gives 1.
// Reordering that list therefore changes the numbers, and an unknown name throws instead of
// falling back to a default.
int Resources::sorting_layer(std::string_view name) {
  if (layers_.empty()) {
    const auto& j = json("layers.json");
    LoadContext ctx{nullptr, this, "layers.json", "", nullptr};
    Codec<std::vector<std::string>>::read(j, layers_, ctx);
  }
  for (std::size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  throw ContentError("layers.json", "", "no sorting layer \"" + std::string(name) + "\"");
}

// [SECTION] objects

ObjectDesc Resources::parse_object(const nlohmann::json& j, const LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected an object");
  ObjectDesc d;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) ctx.at("template").fail("expected a template path");
    // A template that places itself, directly or through others, would be copied into itself without end.
    const auto& path = t->get_ref<const std::string&>();
    // opening_ lists the templates being parsed, outermost first. If a places b and b places a, it
    // holds a and b when a turns up again, and the message reads "a > b > a". The test has to come
    // before object_template(), whose cache does not yet hold a template that is still open.
    if (std::find(opening_.begin(), opening_.end(), path) != opening_.end()) {
      std::string chain;
      for (const auto& open : opening_) chain += open + " > ";
      ctx.at("template").fail("the template places itself: " + chain + path);
    }
    d = *object_template(t->get<std::string>());
    if (d.template_file.empty()) d.template_file = d.file;
    // Counted before the object's own keys are read, so these numbers mark where the template's
    // entries end and the file's begin.
    d.template_components = d.components.size();
    d.template_children = d.children.size();
  }
  // Replaces the location copied from the template, so the object is reported at the place where
  // it is used.
  d.file = ctx.file;
  d.pointer = ctx.pointer;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    LoadContext at = ctx.at(key);
    const auto& v = it.value();
    if (key == "template") continue;
    if (key == "name") {
      Codec<std::string>::read(v, d.name, at);
    } else if (key == "tag") {
      Codec<std::string>::read(v, d.tag, at);
    } else if (key == "active") {
      Codec<bool>::read(v, d.active, at);
    } else if (key == "keep") {
      Codec<bool>::read(v, d.keep, at);
    } else if (key == "position") {
      Codec<Vec3>::read(v, d.position, at);
    } else if (key == "rotation") {
      Codec<Vec3>::read(v, d.euler, at);
    } else if (key == "scale") {
      Codec<Vec3>::read(v, d.scale, at);
    } else if (key == "rect") {
      if (!v.is_object()) at.fail("expected an object");
      // Starts from the template's placement, if there is one, so the keys given change just their
      // own values. nlohmann::json walks object keys in sorted order, so "anchor" is applied
      // before "anchor_max" and "anchor_min", and either of these can then refine it wherever it
      // is written.
      RectTransform r = d.rect.value_or(RectTransform{});
      for (auto f = v.begin(); f != v.end(); ++f) {
        LoadContext fat = at.at(f.key());
        if (f.key() == "anchor_min") r.anchor_min = read_vec2(f.value(), fat);
        else if (f.key() == "anchor_max") r.anchor_max = read_vec2(f.value(), fat);
        else if (f.key() == "anchor") r.anchor_min = r.anchor_max = read_vec2(f.value(), fat);
        else if (f.key() == "pos") Codec<Vec3>::read(f.value(), r.anchored_position, fat);
        else if (f.key() == "size") r.size = read_vec2(f.value(), fat);
        else if (f.key() == "pivot") r.pivot = read_vec2(f.value(), fat);
        else fat.fail("unknown key");
      }
      d.rect = r;
    } else if (key == "components") {
      if (!v.is_array()) at.fail("expected an array");
      for (std::size_t i = 0; i < v.size(); ++i) {
        LoadContext cat = at.at(i);
        const auto& cj = v[i];
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
          cat.fail("expected {\"type\": \"ClassName\", ...}");
        const ClassInfo* info = registry_.find(cj["type"].get<std::string>());
        if (!info) cat.at("type").fail("no component class \"" + cj["type"].get<std::string>() + "\"");
        // Read every field once into a scratch component, so that a wrong value fails here, at load.
        auto scratch = info->create();
        // Reference fields queue a callback that points into the scratch component. They go into
        // this local list, which is dropped without being run, because the contexts made by
        // scene() and object_template() carry no list and the scratch component does not outlive
        // this pass.
        std::vector<PendingRef> refs;
        LoadContext check = cat;
        check.pending = &refs;
        for (auto f = cj.begin(); f != cj.end(); ++f) {
          if (f.key() == "type") continue;
          const FieldInfo* field = info->field(f.key());
          if (!field) check.at(f.key()).fail("no field \"" + f.key() + "\" in " + info->name);
          field->read(*scratch, f.value(), check.at(f.key()));
        }
        // The JSON is stored, not the scratch component, so that each build can read the fields
        // into a fresh one.
        d.components.push_back({info, cj, cat.pointer});
      }
    } else if (key == "children") {
      if (!v.is_array()) at.fail("expected an array");
      for (std::size_t i = 0; i < v.size(); ++i) d.children.push_back(parse_object(v[i], at.at(i)));
    } else {
      at.fail("unknown key");
    }
  }
  // Checked last, since the name may have come from the template.
  if (d.name.empty()) ctx.fail("an object needs a name");
  return d;
}

// Loads a scene once and shares the same read-only description with later callers. The context is
// made before the path check so that an error can name the file.
SceneDescPtr Resources::scene(std::string_view name) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
  std::string file = "scenes/" + std::string(name) + ".json";
  LoadContext ctx{nullptr, this, file, "", nullptr};
  check_resource_path(name, ctx);
  // The parsed scene keeps what it needs; the file's tree is not kept.
  const nlohmann::json j = read_json(file);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) ctx.fail("expected {\"objects\": [...]}");
  auto scene = std::make_shared<SceneDesc>();
  scene->name = std::string(name);
  scene->file = file;
  const auto& objects = j["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i)
    scene->roots.push_back(parse_object(objects[i], ctx.at("objects").at(i)));
  scenes_.emplace(std::string(name), scene);
  return scene;
}

bool Resources::has_template(std::string_view path) const {
  return std::filesystem::exists(root_ / "templates" / (std::string(path) + ".json"));
}

ObjectDescPtr Resources::object_template(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  std::string file = "templates/" + std::string(path) + ".json";
  check_resource_path(path, {nullptr, this, file, "", nullptr});
  const nlohmann::json j = read_json(file);
  LoadContext ctx{nullptr, this, file, "", nullptr};
  // Marks the template as open while its body is parsed, so that parse_object() can detect a
  // cycle. The mark must come off on failure too; otherwise a later attempt to place this template
  // would be reported as placing itself.
  opening_.emplace_back(path);
  ObjectDescPtr desc;
  try {
    desc = std::make_shared<ObjectDesc>(parse_object(j, ctx));
  } catch (...) {
    opening_.pop_back();
    throw;
  }
  opening_.pop_back();
  templates_.emplace(std::string(path), desc);
  return desc;
}

// Checks that the template exists but does not open it. A component may therefore name the
// template it lies in, to create more of them later; parsing it here would start the same template
// over again without end.
void Codec<TemplateRef>::read(const nlohmann::json& j, TemplateRef& v, const LoadContext& ctx) {
  v = {};
  if (j.is_null()) return;
  if (!j.is_string()) ctx.fail("expected a template path or null");
  v.path = j.get<std::string>();
  check_resource_path(v.path, ctx);
  if (!ctx.resources->has_template(v.path)) ctx.fail("no template \"" + v.path + "\"");
}

// parse_object() reads each component field once while loading, so an unknown sound already fails
// then and the preparation below starts before any object is built.
void Codec<SoundRef>::read(const nlohmann::json& j, SoundRef& v, const LoadContext& ctx) {
  v = {};
  if (j.is_null()) return;
  if (!j.is_string()) ctx.fail("expected a sound name or null");
  v.name = j.get<std::string>();
  check_resource_path(v.name, ctx);
  if (!ctx.resources->sounds().has(v.name)) ctx.fail("no sound \"" + v.name + "\"");
  // Rendering starts as soon as content naming the sound is read, long before it is first played.
  (void)ctx.resources->sounds().prepare(v.name);
}

// [SECTION] sprites

namespace {

/// The shapes of a sprite, widening lo..hi over them.
std::vector<Shape> read_shapes(const nlohmann::json& shapes, const LoadContext& sctx, Vec2& lo, Vec2& hi) {
  if (!shapes.is_array()) sctx.fail("expected an array of shapes");
  auto grow = [&](Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  };
  std::vector<Shape> read;
  read.reserve(shapes.size());
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const auto& sj = shapes[i];
    LoadContext at = sctx.at(i);
    if (!sj.is_object()) at.fail("expected a shape object");
    Shape s;
    for (auto it = sj.begin(); it != sj.end(); ++it) {
      const std::string& key = it.key();
      LoadContext kat = at.at(key);
      if (key == "color") {
        Codec<Color>::read(it.value(), s.color, kat);
      } else if (key == "poly") {
        s.kind = Shape::Kind::polygon;
        Codec<std::vector<Vec2>>::read(it.value(), s.points, kat);
        if (s.points.size() < 3) kat.fail("a polygon needs at least three points");
      } else if (key == "circle") {
        s.kind = Shape::Kind::circle;
        float n[4];
        read_numbers(it.value(), n, 3, 4, kat);
        s.center = {n[0], n[1]};
        // Three numbers make a circle and four an ellipse; n[3] is read only when it was given.
        // [1, 2, 3] has centre (1, 2) and both radii 3, so its bounds run from (-2, -1) to (4, 5).
        s.radii = {n[2], it.value().size() == 4 ? n[3] : n[2]};
      } else if (key == "rect") {
        s.kind = Shape::Kind::rounded_rect;
        float n[4];
        read_numbers(it.value(), n, 4, 4, kat);
        // The two corners may be given in either order: [4, 0, 1, 2] becomes min (1, 0) and max
        // (4, 2).
        s.min = {std::min(n[0], n[2]), std::min(n[1], n[3])};
        s.max = {std::max(n[0], n[2]), std::max(n[1], n[3])};
      } else if (key == "corner") {
        Codec<float>::read(it.value(), s.corner, kat);
      } else {
        kat.fail("unknown key");
      }
    }
    if (!sj.contains("poly") && !sj.contains("circle") && !sj.contains("rect"))
      at.fail("a shape needs \"poly\", \"circle\" or \"rect\"");
    switch (s.kind) {
      case Shape::Kind::polygon:
        for (auto p : s.points) grow(p);
        break;
      case Shape::Kind::circle:
        grow(s.center - s.radii);
        grow(s.center + s.radii);
        break;
      case Shape::Kind::rounded_rect:
        grow(s.min);
        grow(s.max);
        break;
    }
    read.push_back(std::move(s));
  }
  return read;
}

float read_slice(const nlohmann::json& border, const LoadContext& ctx) {
  if (!border.is_number() || border.get<float>() < 0) ctx.fail("expected a border of 0 or more");
  return border.get<float>();
}

// Takes min x, min y, max x, max y as they stand; unlike a rect shape, the corners are not sorted.
void read_frame(const nlohmann::json& frame, Sprite& sprite, const LoadContext& ctx) {
  float f[4];
  read_numbers(frame, f, 4, 4, ctx);
  sprite.min = {f[0], f[1]};
  sprite.max = {f[2], f[3]};
}

}  // namespace

// Accepts a bare array of shapes or an object with "shapes" and optional "frame" and "slice".
// Everything is read at once, so this serves inline sprites and the entries framed_sprite() turns
// down.
SpritePtr Resources::parse_sprite(const nlohmann::json& j, std::string name, const LoadContext& ctx) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  const nlohmann::json* shapes = &j;
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "shapes" && it.key() != "frame" && it.key() != "slice") ctx.at(it.key()).fail("unknown key");
    if (!j.contains("shapes")) ctx.fail("a sprite needs \"shapes\"");
    shapes = &j["shapes"];
    if (j.contains("slice")) sprite->slice = read_slice(j["slice"], ctx.at("slice"));
  }
  // Starts inverted, so the first point sets both corners. The bounds become the frame when none
  // is given; with no shapes either, they are not used and the sprite keeps its default frame.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  sprite->set_shapes(read_shapes(*shapes, j.is_object() ? ctx.at("shapes") : ctx, lo, hi));
  if (j.is_object() && j.contains("frame")) {
    read_frame(j["frame"], *sprite, ctx.at("frame"));
  } else if (!sprite->shapes().empty()) {
    sprite->min = lo;
    sprite->max = hi;
  }
  return sprite;
}

// Makes a sprite from its frame and slice and leaves the shapes unparsed. Null is not an error: it
// sends sprite() to the full parse, which is needed when the sheet was not split, the entry is no
// object or has no frame, or a key is unknown. Without a frame the bounds would have to come from
// the shapes.
SpritePtr Resources::framed_sprite(const std::string& relative_file, const std::string& key, std::string name,
                                   const LoadContext& ctx) {
  Sheet& s = sheet(relative_file);
  const auto entry = s.members.find(key);
  if (s.whole || entry == s.members.end()) return nullptr;
  const auto& members = entry->second.members;
  if (!members) return nullptr;
  const std::string_view text = *s.text;
  const JsonMember *shapes = nullptr, *frame = nullptr, *slice = nullptr;
  for (const JsonMember& m : *members) {
    if (m.key == "shapes") shapes = &m;
    else if (m.key == "frame") frame = &m;
    else if (m.key == "slice") slice = &m;
    else return nullptr;  // parsed whole, which names the key
  }
  if (!shapes || !frame) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  read_frame(parse_json_member(text, *frame, relative_file), *sprite, ctx.at("frame"));
  if (slice) sprite->slice = read_slice(parse_json_member(text, *slice, relative_file), ctx.at("slice"));
  LoadContext shapes_ctx = ctx.at("shapes");
  // The context is kept inside the function stored below, so it must not hold a pointer to
  // Resources, which the sprite may outlive. Reading shapes does not use that pointer.
  shapes_ctx.resources = nullptr;
  JsonMember shapes_at = *shapes;
  shapes_at.members.reset();
  // Capturing the shared text keeps it alive for as long as the function exists. An error in the
  // shapes appears when this runs, not when the sprite is loaded. The bounds are thrown away
  // because the frame is already set.
  sprite->set_shapes_later([text = s.text, shapes_at, relative_file, shapes_ctx] {
    Vec2 lo, hi;
    return read_shapes(parse_json_member(*text, shapes_at, relative_file), shapes_ctx, lo, hi);
  });
  return sprite;
}

// Tests that the file exists before opening it, because sheet() throws for a missing file where
// the answer here is just false. A true result means the key is present, not that its sprite
// parses.
bool Resources::has_sprite(std::string_view path) {
  auto [file, key] = split_sheet(path);
  std::string rel = "sprites/" + file + ".json";
  if (const auto open = sheets_.find(rel); open != sheets_.end()) return open->second->has(key);
  if (!std::filesystem::exists(root_ / rel)) return false;
  return sheet(rel).has(key);
}

SpritePtr Resources::sprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  auto [file, key] = split_sheet(path);
  std::string rel = "sprites/" + file + ".json";
  LoadContext ctx{nullptr, this, rel, "", nullptr};
  check_resource_path(path, ctx);
  // Tries the cheap route first; the full parse follows for entries it cannot take and gives the
  // exact error for bad ones.
  SpritePtr s = framed_sprite(rel, key, std::string(path), ctx.at(key));
  if (!s) {
    const nlohmann::json* entry = sheet_entry(rel, key);
    if (!entry) ctx.fail("no sprite \"" + key + "\"");
    s = parse_sprite(*entry, std::string(path), ctx.at(key));
  }
  sprites_.emplace(std::string(path), s);
  return s;
}

// A path yields the cached sprite shared by its users. An inline sprite has no name and is not
// cached, so reading the same JSON twice makes two sprites.
void Codec<SpritePtr>::read(const nlohmann::json& j, SpritePtr& v, const LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
  } else if (j.is_string()) {
    std::string path = j.get<std::string>();
    if (!ctx.resources->has_sprite(path)) ctx.fail("no sprite \"" + path + "\"");
    v = ctx.resources->sprite(path);
  } else {
    v = ctx.resources->parse_sprite(j, "", ctx);
  }
}

// [SECTION] clips

AnimClipPtr Resources::parse_clip(const nlohmann::json& j, std::string name, const LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected a clip object");
  auto clip = std::make_shared<AnimClip>();
  clip->name = std::move(name);
  // Checks the layout common to all key lists and passes each key to `store`. `width` counts the
  // values after the time; a width of 3 also accepts two, so [0.5, 1, 2] and [0.5, 1, 2, 3] pass
  // but [0.5, 1] fails. Keys are stored in the order given.
  auto keys = [&](const nlohmann::json& arr, const LoadContext& at, std::size_t width, auto&& store) {
    if (!arr.is_array() || arr.empty()) at.fail("expected an array of keys [time, value...]");
    for (std::size_t i = 0; i < arr.size(); ++i) {
      const auto& k = arr[i];
      LoadContext kat = at.at(i);
      if (!k.is_array() || k.size() < 2 || !k[0].is_number()) kat.fail("expected [time, value...]");
      if (width && k.size() != width + 1 && !(width == 3 && k.size() == 3)) kat.fail("wrong number of values");
      store(read_float(k[0], kat.at(0)), k, kat);
    }
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    LoadContext at = ctx.at(key);
    if (key == "name") {
      Codec<std::string>::read(it.value(), clip->name, at);
    } else if (key == "length") {
      Codec<float>::read(it.value(), clip->length, at);
    } else if (key == "loop") {
      Codec<bool>::read(it.value(), clip->loop, at);
    } else if (key == "events") {
      keys(it.value(), at, 1, [&](float t, const nlohmann::json& k, const LoadContext& kat) {
        if (!k[1].is_string()) kat.fail("expected [time, \"Method\"]");
        clip->events.push_back({t, k[1].get<std::string>()});
      });
    } else if (key == "tracks") {
      if (!it.value().is_array()) at.fail("expected an array of tracks");
      for (std::size_t ti = 0; ti < it.value().size(); ++ti) {
        const auto& tj = it.value()[ti];
        LoadContext tat = at.at(ti);
        if (!tj.is_object()) tat.fail("expected a track object");
        // A channel the track does not mention keeps an empty key list.
        AnimTrack track;
        for (auto f = tj.begin(); f != tj.end(); ++f) {
          LoadContext fat = tat.at(f.key());
          const auto& fv = f.value();
          if (f.key() == "path") {
            Codec<std::string>::read(fv, track.path, fat);
          } else if (f.key() == "position" || f.key() == "scale") {
            auto& out = f.key() == "position" ? track.position : track.scale;
            keys(fv, fat, 3, [&](float t, const nlohmann::json& k, const LoadContext& kat) {
              Vec3 v;
              // The vector codec expects an array of values alone, so the time is stripped: [0.5,
              // 1, 2, 3] is passed on as [1, 2, 3].
              Codec<Vec3>::read(nlohmann::json(std::vector<nlohmann::json>(k.begin() + 1, k.end())), v, kat);
              out.push_back({t, v});
            });
          } else if (f.key() == "rotation_z") {
            keys(fv, fat, 1, [&](float t, const nlohmann::json& k, const LoadContext& kat) {
              float v;
              Codec<float>::read(k[1], v, kat);
              track.rotation_z.push_back({t, v});
            });
          } else if (f.key() == "visible") {
            keys(fv, fat, 1, [&](float t, const nlohmann::json& k, const LoadContext& kat) {
              bool v;
              Codec<bool>::read(k[1], v, kat);
              track.visible.push_back({t, v});
            });
          } else if (f.key() == "color") {
            keys(fv, fat, 1, [&](float t, const nlohmann::json& k, const LoadContext& kat) {
              Color v;
              Codec<Color>::read(k[1], v, kat);
              track.color.push_back({t, v});
            });
          } else {
            fat.fail("unknown key");
          }
        }
        clip->tracks.push_back(std::move(track));
      }
    } else {
      at.fail("unknown key");
    }
  }
  // A clip from a sheet starts with its key as name, so this mainly concerns inline clips, which
  // start without one and must give "name".
  if (clip->name.empty()) ctx.fail("a clip needs a name");
  if (clip->length <= 0) ctx.fail("a clip needs a length above 0");
  return clip;
}

// The cache uses the full path, but the clip is named after its key alone: "hero/run" is called
// "run" unless its own "name" says otherwise.
AnimClipPtr Resources::clip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  auto [file, key] = split_sheet(path);
  std::string rel = "clips/" + file + ".json";
  LoadContext ctx{nullptr, this, rel, "", nullptr};
  check_resource_path(path, ctx);
  const nlohmann::json* entry = sheet_entry(rel, key);
  if (!entry) ctx.fail("no clip \"" + key + "\"");
  auto c = parse_clip(*entry, key, ctx.at(key));
  clips_.emplace(std::string(path), c);
  return c;
}

// Unlike a sprite field, null is not accepted: it reaches parse_clip(), which fails because it is
// no object.
void Codec<AnimClipPtr>::read(const nlohmann::json& j, AnimClipPtr& v, const LoadContext& ctx) {
  if (j.is_string())
    v = ctx.resources->clip(j.get<std::string>());
  else
    v = ctx.resources->parse_clip(j, "", ctx);
}

}  // namespace eng
