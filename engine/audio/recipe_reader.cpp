/*
 * Turns the JSON text of a sound recipe into a SoundRecipe and refuses anything it cannot read
 * exactly. Parser walks the document through Nodes, which pair a JSON value with the file and
 * pointer it was written at, so that a failed check throws a ContentError naming the place. Where
 * a recipe uses a shape, the shape's file is parsed once into a map the reader keeps, its
 * parameter defaults are overlaid with the given values, and its body is read with each "$name"
 * string replaced from that table. Layers nest through instruments, scattered events and shapes,
 * and two depth counters bound the recursion. The finished recipe is returned only if its
 * estimated rendering work stays within a limit.
 */
#include "engine/audio/recipe_reader.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <list>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/synthesizer.hpp"
#include "engine/content_error.hpp"
#include "engine/format.hpp"
#include "engine/json_text.hpp"

namespace eng {

/// The shape files read so far, parsed, by path.
struct ShapeDocuments : std::map<std::string, nlohmann::json, std::less<>> {};

namespace {

using Json = nlohmann::json;

// Doubles as the "no limit" mark that range_text looks for; in number() it excludes no finite
// value.
constexpr double unbounded = std::numeric_limits<double>::infinity();

/// Where a value is written: a file and a JSON pointer inside it.
struct Place {
  std::string file;
  std::string path;
};

// A parameter's current value and where it was written. The pointer owns nothing: it leads into
// the document of a shape or of the clip, which has to outlive the table. A JSON null there means
// a required parameter nobody has set yet.
struct Param {
  const Json* value = nullptr;
  Place place;
};

using Params = std::map<std::string, Param, std::less<>>;

// Escapes a key for use as one step of a JSON pointer, so a slash inside a key is not taken for a
// separator: "a/b~c" becomes "a~1b~0c". Working character by character keeps the "~" of an escape
// from being escaped again.
std::string pointer_token(std::string_view key) {
  std::string token;
  for (const char c : key) {
    if (c == '~') {
      token += "~0";
    } else if (c == '/') {
      token += "~1";
    } else {
      token += c;
    }
  }
  return token;
}

/// Text from a recipe as a message quotes it, cut short when long.
std::string in_quotes(std::string_view text) { return json_quote_short(text); }

/// Frequency of a note name such as "C4", "F#3" or "Bb2" (A4 = 440 Hz, equal temperament).
std::optional<double> note_hz(std::string_view name) {
  static constexpr std::string_view letters = "CDEFGAB";
  // Semitones above C, index for index with `letters`.
  static constexpr int semitones[] = {0, 2, 4, 5, 7, 9, 11};
  if (name.size() < 2) {
    return std::nullopt;
  }
  const auto letter = letters.find(name[0]);
  if (letter == std::string_view::npos) {
    return std::nullopt;
  }
  int semitone = semitones[letter];
  std::size_t at = 1;
  if (name[at] == '#') {
    ++semitone;
    ++at;
  } else if (name[at] == 'b') {
    --semitone;
    ++at;
  }
  // Exactly one octave digit must remain. The length is compared first, so "C#", where `at` is
  // already past the end, is refused without reading name[at].
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
    return std::nullopt;
  }
  const int octave = name[at] - '0';
  // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, the reference pitch. F#3 gives 12 * 4 + 6 = 54, so
  // 440 * 2^(-15/12), about 185 Hz. Accidentals may cross the octave: Cb4 is 59, the same as B3.
  const int midi = 12 * (octave + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

/// A value of a recipe together with where it is written, so every check can name the place.
/// A string "$name" stands for the parameter `name`; the value then comes from where the parameter is set.
class Node {
 public:
  // Keeps pointers to `value` and `params`, so both must outlive the Node and its copies; only the
  // place is its own. This value is taken as it stands, since "$name" is replaced in child(), on
  // the way down.
  Node(const Json& value, Place place, const Params* params)
      : json_(&value), place_(std::move(place)), params_(params) {}

  // Throws at the place where the value was written; when it came through a parameter, via_ adds
  // where that parameter was used.
  [[noreturn]] void fail(const std::string& message) const {
    throw ContentError(place_.file, place_.path, message + via_);
  }

  [[nodiscard]] const Place& place() const { return place_; }

  /// The same value, reading "$name" from `params`.
  [[nodiscard]] Node with_params(const Params* params) const {
    // Only values reached from the copy are looked up in the new table; the node's own value,
    // place and via_ stay as they were.
    Node node = *this;
    node.params_ = params;
    return node;
  }
  [[nodiscard]] const Json& json() const { return *json_; }

  [[nodiscard]] bool has(std::string_view key) const { return json_->is_object() && json_->contains(key); }

  // The result's place can lie in another file than this node's, because a "$name" string resolves
  // to the place where the parameter was set.
  [[nodiscard]] Node at(std::string_view key) const {
    if (!json_->is_object()) {
      fail("expected an object");
    }
    const auto it = json_->find(key);
    if (it == json_->end()) {
      fail("missing " + in_quotes(key));
    }
    return child(*it, place_.path + "/" + pointer_token(key));
  }

  // Gives nothing for a missing key and also when this value is not an object. A key written with
  // null counts as present and fails later on its type.
  [[nodiscard]] std::optional<Node> find(std::string_view key) const {
    if (!has(key)) {
      return std::nullopt;
    }
    return at(key);
  }

  [[nodiscard]] std::vector<Node> items() const {
    if (!json_->is_array()) {
      fail("expected an array");
    }
    std::vector<Node> nodes;
    for (std::size_t i = 0; i < json_->size(); ++i) {
      nodes.push_back(child((*json_)[i], place_.path + "/" + std::to_string(i)));
    }
    return nodes;
  }

  /// An object, or an array of them, under `key`; none when absent.
  [[nodiscard]] std::vector<Node> one_or_many(std::string_view key) const {
    const auto node = find(key);
    if (!node) {
      return {};
    }
    // Tested after find() has resolved a parameter, so "$name" may supply one object or a whole
    // array. An empty array gives no nodes, just like an absent key.
    if (node->json().is_array()) {
      return node->items();
    }
    return {*node};
  }

  [[nodiscard]] double number(double lo = -unbounded, double hi = unbounded) const {
    if (!json_->is_number()) {
      fail("expected a number");
    }
    const double value = json_->get<double>();
    // Both bounds are inclusive. The finiteness test is needed on its own because NaN would pass
    // both comparisons.
    if (!std::isfinite(value) || value < lo || value > hi) {
      fail("expected a number" + range_text(lo, hi) + ", not " + json_->dump());
    }
    return value;
  }

  [[nodiscard]] double number_at(std::string_view key, double fallback, double lo = -unbounded,
                                 double hi = unbounded) const {
    // The bounds apply to a written value only; the fallback is returned unchecked, so callers
    // have to pass one that is valid.
    const auto node = find(key);
    return node ? node->number(lo, hi) : fallback;
  }

  /// A frequency: Hz, or a note name.
  [[nodiscard]] double frequency() const {
    // Note names skip the range check below but cannot leave it: the extremes are Cb0 at about
    // 15.4 Hz and B#8 at about 8372 Hz.
    if (json_->is_string()) {
      if (const auto hz = note_hz(json_->get_ref<const std::string&>())) {
        return *hz;
      }
      fail("expected a frequency in Hz or a note name such as \"C4\" or \"F#3\", not " + in_quotes(json_->get_ref<const std::string&>()));
    }
    return number(1.0, 24000.0);
  }

  [[nodiscard]] std::string text() const {
    if (!json_->is_string()) {
      fail("expected a string");
    }
    return json_->get<std::string>();
  }

  /// Fails on the first key of this object that is not one of `keys` (a misspelt name would be ignored otherwise).
  void allow_only(std::initializer_list<std::string_view> keys) const {
    if (!json_->is_object()) {
      fail("expected an object");
    }
    for (const auto& [key, value] : json_->items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        std::string known;
        for (const auto name : keys) {
          known += (known.empty() ? "" : ", ") + std::string(name);
        }
        child(value, place_.path + "/" + pointer_token(key))
            .fail("unknown key " + in_quotes(key) + " (known: " + known + ")");
      }
    }
  }

 private:
  // Words the limits for number()'s message: a lower bound of 0 alone gives " of at least 0", the
  // bounds 0 and 1 give " from 0 to 1", and no bounds give nothing.
  static std::string range_text(double lo, double hi) {
    if (lo == -unbounded && hi == unbounded) {
      return "";
    }
    std::ostringstream text;
    if (hi == unbounded) {
      text << " of at least " << lo;
    } else if (lo == -unbounded) {
      text << " of at most " << hi;
    } else {
      text << " from " << lo << " to " << hi;
    }
    return text.str();
  }

  // The one place where "$name" is replaced; at() and items() both come through here, so a
  // parameter can stand for any member or array element.
  [[nodiscard]] Node child(const Json& value, std::string path) const {
    Place place{place_.file, std::move(path)};
    if (params_ != nullptr && value.is_string()) {
      const auto& text = value.get_ref<const std::string&>();
      // A lone "$" names no parameter and stays an ordinary string.
      if (text.size() > 1 && text[0] == '$') {
        const auto it = params_->find(std::string_view(text).substr(1));
        if (it == params_->end()) {
          throw ContentError(place.file, place.path, "unknown parameter " + in_quotes(text));
        }
        // A parameter's value is taken as written: it is not searched for further parameters.
        Node resolved(*it->second.value, it->second.place, nullptr);
        // Errors now point at the parameter's value, which may be in another file, so the message
        // also has to say where the parameter was used.
        resolved.via_ = " (parameter " + text + " as used at " + place.file + ": " + place.path + ")";
        return resolved;
      }
    }
    Node node(value, std::move(place), params_);
    // Handed down so that an error deep inside an object given as a parameter still names the
    // place of use.
    node.via_ = via_;
    return node;
  }

  const Json* json_;
  Place place_;
  // Null turns replacement off and leaves "$name" as plain text; an empty table instead makes each
  // "$name" an unknown-parameter error.
  const Params* params_;
  std::string via_;
};

// What a layer is read for. Only `instrument` changes the reading: the layer must be a tone and
// may not give "hz". The other two are read alike.
enum class Role { clip_layer, instrument, event };

/// The value of the string `node` among named `choices`; `what` names the kind in the error.
template <typename Value>
Value choose(const Node& node, std::initializer_list<std::pair<std::string_view, Value>> choices,
             std::string_view what) {
  const auto text = node.text();
  // Filled while searching, so by the time no choice has matched it holds the full list for the
  // message.
  std::string names;
  for (const auto& [name, value] : choices) {
    if (name == text) {
      return value;
    }
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  node.fail("unknown " + std::string(what) + " " + in_quotes(text) + " (" + names + ")");
}

std::string read_text(const std::filesystem::path& file) {
  // Binary mode keeps the platform from translating line ends, so the parser sees the file's own
  // bytes.
  std::ifstream stream(file, std::ios::binary);
  if (!stream) {
    throw ContentError(file.string(), "", "cannot read the file");
  }
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

/// Seconds the layer lasts from the clip's start when nothing cuts it, if it says so itself.
std::optional<double> extent(const SoundLayer& layer) {
  // An explicit length comes first, even where the source would run longer or shorter.
  if (layer.length) {
    return layer.start + *layer.length;
  }
  if (const auto* notes = std::get_if<NotesLayer>(&layer.source)) {
    // Beats to seconds: 8 beats at tempo 120 last 8 * 60 / 120 = 4 seconds. Rests count, because
    // total_beats includes them.
    return layer.start + notes->total_beats * 60.0 / notes->tempo;
  }
  if (const auto* shape = std::get_if<ShapeLayer>(&layer.source)) {
    return layer.start + shape->recipe->length;
  }
  // With listed times the layer ends when the event at the latest time does; the times may be in
  // any order. Starting at 1 with times 0 and 2.5 and an event of 0.5 seconds, it ends at 1 + 2.5
  // + 0.5 = 4.
  if (const auto* scatter = std::get_if<ScatterLayer>(&layer.source); scatter != nullptr && !scatter->times.empty()) {
    const auto event = extent(*scatter->event);
    if (event) {
      return layer.start + *std::max_element(scatter->times.begin(), scatter->times.end()) + *event;
    }
  }
  // Noise, tones and scattering at a random rate have no end of their own, so the caller must ask
  // for a length.
  return std::nullopt;
}

NoiseLayer read_noise(const Node& node) {
  NoiseLayer noise;
  if (const auto color = node.find("color")) {
    using Color = NoiseLayer::Color;
    noise.color =
        choose<Color>(*color, {{"white", Color::white}, {"pink", Color::pink}, {"brown", Color::brown}}, "noise color");
  }
  return noise;
}

// Both keys are required. The caller sets the depth limit: 1 for tremolo and layer drift, 8 for
// filter drift, 24 for vibrato.
Wobble read_wobble(const Node& node, double max_depth) {
  node.allow_only({"hz", "depth"});
  return Wobble{node.at("hz").number(0.001, 1000.0), node.at("depth").number(0.0, max_depth)};
}

Envelope read_envelope(const Node& node) {
  node.allow_only({"attack", "hold", "decay", "sustain", "release"});
  Envelope envelope;
  // Each absent time is 0, so an empty envelope object has no attack, hold, decay or release and
  // keeps its level at 1.
  envelope.attack = node.number_at("attack", 0, 0);
  envelope.hold = node.number_at("hold", 0, 0);
  envelope.decay = node.number_at("decay", 0, 0);
  // A decay without a sustain level decays away; without either the level holds.
  envelope.sustain = node.number_at("sustain", envelope.decay > 0 ? 0.0 : 1.0, 0, 1);
  envelope.release = node.number_at("release", 0, 0);
  return envelope;
}

Filter read_filter(const Node& node) {
  node.allow_only({"type", "hz", "q", "sweep", "glide", "drift"});
  Filter filter;
  using Type = Biquad::Type;
  filter.type = choose<Type>(node.at("type"),
                             {{"lowpass", Type::lowpass}, {"highpass", Type::highpass}, {"bandpass", Type::bandpass}},
                             "filter type");
  filter.hz = node.at("hz").frequency();
  filter.q = node.number_at("q", filter.q, 0.05, 100);
  filter.sweep = node.number_at("sweep", 1, 0.001, 1000);
  filter.glide = node.number_at("glide", 0, 0);
  if (const auto drift = node.find("drift")) {
    filter.drift = read_wobble(*drift, 8.0);
  }
  return filter;
}

ToneLayer read_tone(const Node& node, Role role) {
  ToneLayer tone;
  if (const auto wave = node.find("wave")) {
    using Wave = ToneLayer::Wave;
    tone.wave = choose<Wave>(*wave, {{"sine", Wave::sine}, {"square", Wave::square}}, "wave");
  }
  // An instrument is played at the frequency of each note, so an "hz" of its own is refused rather
  // than ignored; any other tone must have one.
  if (role == Role::instrument) {
    if (node.has("hz")) {
      node.at("hz").fail("an instrument takes its pitch from the notes");
    }
  } else {
    tone.hz = node.at("hz").frequency();
  }
  tone.sweep = node.number_at("sweep", 1, 0.001, 1000);
  tone.glide = node.number_at("glide", 0, 0);
  if (const auto vibrato = node.find("vibrato")) {
    tone.vibrato = read_wobble(*vibrato, 24.0);
  }
  if (const auto partials = node.find("partials")) {
    // The written list replaces the partials a ToneLayer starts with instead of adding to them.
    tone.partials.clear();
    for (const auto& item : partials->items()) {
      item.allow_only({"ratio", "gain", "decay"});
      tone.partials.push_back(
          Partial{item.number_at("ratio", 1, 0.01, 100), item.number_at("gain", 1, 0), item.number_at("decay", 0, 0)});
    }
    if (tone.partials.empty()) {
      partials->fail("expected at least one partial");
    }
  }
  return tone;
}

/// A decimal number that is the whole of `text`, read the same whatever the locale.
std::optional<double> plain_number(std::string_view text) { return parse_double(text); }

/// One line of a note sequence: "C4:1 E4+G4:2:0.7 -:1 | ...", each token NOTES:BEATS[:VELOCITY].
void read_sequence(const Node& node, NotesLayer& notes, double& beat) {
  std::istringstream tokens(node.text());
  std::string token;
  while (tokens >> token) {
    // Bars only help the eye; their lengths are not checked.
    if (token == "|") {
      continue;
    }
    // Does not return, since fail() throws; the code after each call relies on that when it reads
    // the optionals.
    const auto bad = [&]() {
      node.fail("bad note " + in_quotes(token) +
                ": expected NOTES:BEATS[:VELOCITY] such as C4:1, E4+G4:2:0.7, or -:1 for a rest");
    };
    std::vector<std::string> fields;
    std::istringstream parts(token);
    for (std::string field; std::getline(parts, field, ':');) {
      fields.push_back(field);
    }
    if (fields.size() < 2 || fields.size() > 3) {
      bad();
    }
    const auto beats = plain_number(fields[1]);
    const auto velocity = fields.size() == 3 ? plain_number(fields[2]) : std::optional<double>(1.0);
    // The comparisons are written as negated conditions so that a NaN is refused too. Beats must
    // be above 0, while a velocity of 0 is allowed.
    if (!beats || !(*beats > 0) || !velocity || !(*velocity >= 0 && *velocity <= 1)) {
      bad();
    }
    // A rest adds no note, but the beat below still moves on by its length.
    if (fields[0] != "-") {
      std::istringstream chord(fields[0]);
      for (std::string name; std::getline(chord, name, '+');) {
        const auto hz = note_hz(name);
        if (!hz) {
          bad();
        }
        notes.notes.push_back(NoteEvent{beat, *beats, *hz, *velocity});
      }
    }
    // `beat` belongs to the caller, so the next line of a sequence continues where this one ends.
    beat += *beats;
  }
}

/// One parse of a clip: keeps the shape documents it opens alive while their values are read.
class Parser {
 public:
  // Keeps references to both arguments, which must outlive the parser. The shape map is shared
  // between parses; the parameter tables and depth counters belong to this one.
  Parser(const std::filesystem::path& shapes_dir, ShapeDocuments& shapes) : shapes_dir_(shapes_dir), shapes_(shapes) {}

  SoundRecipe read_clip(const Node& root) {
    SoundRecipe recipe;
    if (!root.has("shape")) {
      root.allow_only({"about", "length", "peak", "rms", "loop", "variants", "layers"});
      recipe = read_body(root, layers_of(root));
    } else {
      // A clip over a shape: the shape's recipe with the clip's parameter values, plus any layers the clip adds.
      root.allow_only({"about", "shape", "params", "variants", "layers"});
      recipe = read_use(root, true);
    }
    // Read from the clip alone: a shape file may not contain "variants", so the count does not
    // depend on which form the clip takes.
    if (const auto variants = root.find("variants")) {
      // Read as a double so that 2.5 can be refused instead of cut to 2; the range check makes the
      // cast below fit.
      const double count = variants->number(1, SoundRecipe::max_variants);
      if (count != std::floor(count)) variants->fail("expected a whole number of variants");
      recipe.variants = static_cast<int>(count);
    }
    return recipe;
  }

 private:
  static constexpr int max_nesting = 8;

  /// The shape that `node` names, with the parameter values it gives; `with_layers` adds the node's own layers.
  SoundRecipe read_use(const Node& node, bool with_layers) {
    // Counts the shape uses currently open, so a shape that uses itself ends in an error rather
    // than in endless recursion.
    if (depth_ == max_nesting) {
      node.fail("shapes are nested too deeply (does a shape use itself?)");
    }
    const auto shape_node = node.at("shape");
    const auto shape_name = shape_node.text();
    // With only lower-case letters, digits and underscores the name can hold no separator or dot,
    // so the path built from it stays directly inside the shapes directory.
    const bool plain_name = !shape_name.empty() && std::all_of(shape_name.begin(), shape_name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
    const auto shape_file = shapes_dir_ / (shape_name + ".json");
    const auto shape_path = shape_file.string();
    // A path already in the map has passed the checks below, so the name and the disk are examined
    // on first use only. Later changes to the file are not seen by the same reader.
    auto known = shapes_.find(shape_path);
    if (known == shapes_.end()) {
      if (!plain_name || !std::filesystem::is_regular_file(shape_file)) {
        shape_node.fail("no shape named " + in_quotes(shape_name) + " (looked for " + in_quotes(shape_path) + ")");
      }
      // The text is parsed before the insertion, so a file that fails to parse leaves no entry
      // behind.
      known = shapes_.emplace(shape_path, parse_json_text(read_text(shape_file), shape_path)).first;
    }
    const Json& shape = known->second;
    // This view has no table, because the table is still to be built: it serves to check the keys
    // and fetch the defaults as written.
    const Node shape_root(shape, Place{shape_path, ""}, nullptr);
    shape_root.allow_only({"about", "params", "length", "peak", "rms", "loop", "layers"});

    // The table lives in tables_, not on the stack, because the Nodes made from it keep its
    // address.
    Params& params = tables_.emplace_back();
    if (const auto defaults = shape_root.find("params")) {
      if (!defaults->json().is_object()) {
        defaults->fail("expected an object of parameter defaults (null for a required one)");
      }
      for (const auto& [key, value] : defaults->json().items()) {
        params[key] = Param{&value, Place{shape_path, "/params/" + pointer_token(key)}};
      }
    }
    if (const auto given = node.find("params")) {
      if (!given->json().is_object()) {
        given->fail("expected an object");
      }
      for (const auto& item : given->json().items()) {
        const auto& key = item.key();
        // A value may itself be a parameter of the recipe that uses the shape.
        const Node value = given->at(key);
        // Only names declared in the shape's own "params" can be set, so a misspelt parameter is
        // an error and not a silent default.
        const auto it = params.find(key);
        if (it == params.end()) {
          std::string known;
          for (const auto& entry : params) {
            known += (known.empty() ? "" : ", ") + entry.first;
          }
          throw ContentError(given->place().file, given->place().path + "/" + pointer_token(key),
                             "the shape " + in_quotes(shape_name) + " has no parameter " + in_quotes(key) +
                                 " (it has: " + known + ")");
        }
        // Stores the place along with the value, so a bad value is reported where the user of the
        // shape wrote it and not in the shape's file.
        it->second = Param{&value.json(), value.place()};
      }
    }
    // Has to follow the overlay: a default of null marks a required parameter, and only one still
    // null now is missing. Passing null explicitly counts as missing too.
    for (const auto& [name, param] : params) {
      if (param.value->is_null()) {
        node.fail("missing parameter " + in_quotes(name) + ", which the shape " + in_quotes(shape_name) + " requires");
      }
    }

    // The same document as shape_root, now with the completed table, so "$name" inside the shape
    // resolves.
    const Node body(shape, Place{shape_path, ""}, &params);
    std::vector<Node> layers = layers_of(body);
    if (with_layers) {
      // The clip's added layers are read with the shape's table, so they can use its parameters
      // too. They follow the shape's own layers.
      for (auto& extra : layers_of(node.with_params(&params))) {
        layers.push_back(std::move(extra));
      }
    }
    ++depth_;
    SoundRecipe recipe = read_body(body, layers);
    --depth_;
    return recipe;
  }

  /// The clip-wide keys and the layers, which may come from a shape and from the clip itself.
  SoundRecipe read_body(const Node& body, const std::vector<Node>& layer_nodes) {
    SoundRecipe recipe;
    if (body.has("peak") && body.has("rms")) {
      body.fail("give either \"peak\" or \"rms\", not both");
    }
    if (const auto peak = body.find("peak")) {
      recipe.peak = peak->number(0.001, 1);
    }
    if (const auto rms = body.find("rms")) {
      recipe.rms = rms->number(0.0001, 1);
    }
    if (const auto loop = body.find("loop")) {
      loop->allow_only({"seam", "seconds"});
      using Seam = SoundRecipe::Seam;
      recipe.seam = choose<Seam>(loop->at("seam"), {{"crossfade", Seam::crossfade}, {"wrap", Seam::wrap}}, "seam");
      // Seconds are required for a cross-fade and refused for a wrap, so a fade time that would
      // have no effect does not go unnoticed.
      if (recipe.seam == Seam::crossfade) {
        recipe.crossfade = loop->at("seconds").number(0.001);
      } else if (loop->has("seconds")) {
        loop->at("seconds").fail("a wrapped loop has no cross-fade time");
      }
    }
    if (layer_nodes.empty()) {
      body.fail("expected at least one layer in \"layers\"");
    }
    // Keeps recipe.layers in step with layer_nodes; the length check below uses one index for
    // both.
    for (const auto& node : layer_nodes) {
      recipe.layers.push_back(read_layer(node, Role::clip_layer));
    }
    if (const auto length = body.find("length")) {
      recipe.length = length->number(0.001, 600);
    } else {
      // Without a written length the clip is stretched to the latest layer end, so each layer must
      // be able to tell its own.
      for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const auto end = extent(recipe.layers[i]);
        if (!end) {
          layer_nodes[i].fail("this layer needs a \"length\", since the clip gives none");
        }
        recipe.length = std::max(recipe.length, *end);
      }
    }
    // Can only be checked here, once the length has been read or derived.
    if (recipe.crossfade >= recipe.length) {
      body.at("loop").at("seconds").fail("the cross-fade must be shorter than the clip");
    }
    return recipe;
  }

  SoundLayer read_layer(const Node& node, Role role) {
    // A level is one layer inside another, by way of an instrument, a scattered event or a shape's
    // layers; a ninth level is refused.
    if (layer_depth_ == max_nesting) {
      node.fail("layers are nested too deeply (at most " + std::to_string(max_nesting) +
                " levels of instruments, scattered events and shapes)");
    }
    ++layer_depth_;
    // The reading is a separate function so that the counter drops again whichever way it returns.
    SoundLayer layer = read_layer_here(node, role);
    --layer_depth_;
    return layer;
  }

  SoundLayer read_layer_here(const Node& node, Role role) {
    const auto type_node = node.at("type");
    const auto type = type_node.text();
    SoundLayer layer;
    // Each type lists every key it takes, including those read for all types at the end. A new
    // common key must therefore be added to all five lists.
    if (type == "noise") {
      node.allow_only({"type", "start", "length", "gain", "envelope", "filter", "tremolo", "drift", "color"});
      layer.source = read_noise(node);
    } else if (type == "tone") {
      node.allow_only({"type", "start", "length", "gain", "envelope", "filter", "tremolo", "drift", "wave", "hz",
                       "sweep", "glide", "vibrato", "partials"});
      layer.source = read_tone(node, role);
    } else if (type == "notes") {
      node.allow_only({"type", "start", "length", "gain", "envelope", "filter", "tremolo", "drift", "tempo", "notes",
                       "instrument"});
      layer.source = read_notes(node);
    } else if (type == "scatter") {
      node.allow_only({"type", "start", "length", "gain", "envelope", "filter", "tremolo", "drift", "times", "gains",
                       "rate", "vary", "event"});
      layer.source = read_scatter(node);
    } else if (type == "shape") {
      node.allow_only({"type", "start", "length", "gain", "envelope", "filter", "tremolo", "drift", "shape", "params"});
      // Checked before read_use, so a shape that cannot serve here is not opened; the general test
      // after the chain covers the remaining types.
      if (role == Role::instrument) {
        type_node.fail("an instrument is a tone, which the notes give its pitch");
      }
      // The shape becomes a complete recipe of its own, with its own length and level settings,
      // nested in this layer.
      layer.source = ShapeLayer{std::make_shared<const SoundRecipe>(read_use(node, false))};
    } else {
      type_node.fail("unknown layer type " + in_quotes(type) + " (noise, tone, notes, scatter, shape)");
    }
    if (role == Role::instrument && !std::holds_alternative<ToneLayer>(layer.source)) {
      type_node.fail("an instrument is a tone, which the notes give its pitch");
    }
    layer.start = node.number_at("start", 0, 0);
    if (const auto length = node.find("length")) {
      layer.length = length->number(0.0001);
    }
    layer.gain = node.number_at("gain", 1, 0);
    if (const auto envelope = node.find("envelope")) {
      layer.envelope = read_envelope(*envelope);
    }
    for (const auto& filter : node.one_or_many("filter")) {
      layer.filters.push_back(read_filter(filter));
    }
    for (const auto& tremolo : node.one_or_many("tremolo")) {
      layer.tremolo.push_back(read_wobble(tremolo, 1.0));
    }
    for (const auto& drift : node.one_or_many("drift")) {
      layer.drift.push_back(read_wobble(drift, 1.0));
    }
    return layer;
  }

  NotesLayer read_notes(const Node& node) {
    NotesLayer notes;
    // At the default tempo of 60 one beat is one second.
    notes.tempo = node.number_at("tempo", 60, 1, 1000);
    const auto sequence = node.at("notes");
    double beat = 0;
    if (sequence.json().is_array()) {
      for (const auto& line : sequence.items()) {
        read_sequence(line, notes, beat);
      }
    } else {
      read_sequence(sequence, notes, beat);
    }
    // A sequence of rests alone ends up here as well.
    if (notes.notes.empty()) {
      sequence.fail("expected at least one note");
    }
    // Taken after the last line, so trailing rests lengthen the layer: "C4:1 -:3" at tempo 60
    // lasts 4 seconds.
    notes.total_beats = beat;
    notes.instrument = std::make_shared<const SoundLayer>(read_layer(node.at("instrument"), Role::instrument));
    return notes;
  }

  ScatterLayer read_scatter(const Node& node) {
    ScatterLayer scatter;
    // Equal answers mean both keys or neither, and each case is refused.
    if (node.has("times") == node.has("rate")) {
      node.fail("a scatter layer takes either \"times\" or \"rate\"");
    }
    if (const auto times = node.find("times")) {
      for (const auto& time : times->items()) {
        scatter.times.push_back(time.number(0));
      }
      if (scatter.times.empty()) {
        times->fail("expected at least one time");
      }
      if (const auto gains = node.find("gains")) {
        for (const auto& gain : gains->items()) {
          scatter.gains.push_back(gain.number(0));
        }
        // Gains belong to times by index, so the counts must match; leaving "gains" out keeps the
        // list empty.
        if (scatter.gains.size() != scatter.times.size()) {
          gains->fail("expected one gain for each of the " + std::to_string(scatter.times.size()) + " times");
        }
      }
    } else {
      scatter.rate = node.at("rate").number(0.001, 10000);
      if (node.has("gains")) {
        node.at("gains").fail("gains go with \"times\"; random events vary through \"vary\"");
      }
    }
    if (const auto vary = node.find("vary")) {
      vary->allow_only({"gain", "pitch"});
      scatter.vary_gain = vary->number_at("gain", 0, 0, 1);
      scatter.vary_pitch = vary->number_at("pitch", 0, 0, 24);
    }
    const auto event = node.at("event");
    scatter.event = std::make_shared<const SoundLayer>(read_layer(event, Role::event));
    // The end may come from the event itself: notes or a shape pass without a "length", while a
    // bare tone or noise does not.
    if (!extent(*scatter.event)) {
      event.fail("a scattered event needs a \"length\"");
    }
    return scatter;
  }

  static std::vector<Node> layers_of(const Node& node) {
    const auto layers = node.find("layers");
    return layers ? layers->items() : std::vector<Node>{};
  }

  const std::filesystem::path& shapes_dir_;
  ShapeDocuments& shapes_;  // a map, because Nodes point into its documents while more are added
  // A list, because Nodes keep pointers to these tables while nested shapes add more; a vector
  // would move them as it grows.
  std::list<Params> tables_;
  // This and layer_depth_ are not restored when a failure throws, which does no harm because parse
  // makes a new Parser for each clip.
  int depth_ = 0;
  int layer_depth_ = 0;
};

}  // namespace

RecipeReader::RecipeReader(std::filesystem::path sounds_dir)
    : shapes_dir_(std::move(sounds_dir) / "shapes"), shapes_(std::make_unique<ShapeDocuments>()) {}
// Defined here because ShapeDocuments is complete only in this file, and destroying the unique_ptr
// needs the complete type.
RecipeReader::~RecipeReader() = default;

SoundRecipe RecipeReader::read(const std::filesystem::path& file) const {
  return parse(read_text(file), file.string());
}

// Although const, this adds newly met shape files to the map behind shapes_ and takes no lock, so
// calls on one reader must not overlap. `file` only labels the error messages; nothing is opened
// by that name.
SoundRecipe RecipeReader::parse(const std::string& text, const std::string& file) const {
  const Json document = parse_json_text(text, file);
  // Empty rather than null, so a "$name" in a clip outside any shape is reported as unknown
  // instead of being read as text.
  const Params no_params;
  Parser parser(shapes_dir_, *shapes_);
  SoundRecipe recipe = parser.read_clip(Node(document, Place{file, ""}, &no_params));
  // Clips are rendered when first played; one that would take seconds to render is a fault of the recipe.
  const double work = Synthesizer().work(recipe);
  if (work > kMaxRecipeWork) {
    // Both figures are cut to whole millions, so 2.9 million steps are shown as 2.
    throw ContentError(file, "", "the clip would take about " + std::to_string(static_cast<long long>(work / 1e6)) +
                                     " million sample steps to render, more than the " +
                                     std::to_string(static_cast<long long>(kMaxRecipeWork / 1e6)) +
                                     " million a clip may take (fewer layers, events or notes, or a shorter clip)");
  }
  return recipe;
}

}  // namespace eng
