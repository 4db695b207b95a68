/*
 * Runs a small state machine over one clip player: each state names a clip, and playing a state
 * points the player at that clip and samples its pose. Activation plays the default state; after
 * that and after each set_bool() the transitions are tested against the current state and the
 * parameters. The late step only advances the clip, so a clip that ends does not by itself change
 * the state. The codecs at the end read states, transitions and conditions from JSON.
 */
#include "animator.hpp"

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace eng {

bool Animator::play(std::string_view name, float normalized_time) {
  const AnimatorState* found = nullptr;
  // The search runs to the end of the list, so of two states with the same name the later one is
  // played.
  for (const auto& s : states)
    if (s.name == name) found = &s;
  if (!found) {
    world().log().warning("no animator state \"" + std::string(name) + "\" on " + object().name());
    return false;
  }
  current_ = found->name;
  player_.clip = found->clip;
  // The animator's own speed is multiplied in here, so a change to it is felt from the next play()
  // on.
  player_.speed = found->speed * speed;
  player_.set_normalized_time(normalized_time);
  player_.playing = true;
  if (world().tracing())
    world().trace("anim", object().name() + " " + current_ + " t=" + format_number(normalized_time) +
                              " speed=" + format_number(player_.speed));
  if (player_.clip) sample_clip(object(), *player_.clip, player_.time);
  return true;
}

void Animator::set_bool(std::string_view name, bool value) {
  parameters[std::string(name)] = value;
  take_transitions();
}

bool Animator::get_bool(std::string_view name) const {
  auto it = parameters.find(std::string(name));
  return it != parameters.end() && it->second;
}

void Animator::take_transitions() {
  // While the object is inactive a parameter is only stored; on_activate() tests the transitions
  // later.
  if (!object().active_in_hierarchy()) return;
  for (const auto& t : transitions) {
    // A transition into the current state is skipped, so a "*" rule whose conditions stay true
    // does not restart its clip on every set_bool().
    if (t.to == current_ || (t.from != "*" && t.from != current_)) continue;
    bool match = true;
    // A parameter that was never set counts as false, and an empty `when` matches at once. The
    // first match in list order wins, and one call takes one transition at most.
    for (const auto& [name, value] : t.when) match = match && get_bool(name) == value;
    if (match) {
      play(t.to);
      return;
    }
  }
}

void Animator::on_activate() {
  if (states.empty()) return;
  play(default_state.empty() ? states.front().name : default_state);
  take_transitions();
}

void Animator::on_late_frame() {
  if (player_.clip) {
    // A state holds its last pose when its clip ends.
    bool was = player_.playing;
    advance_clip(object(), player_, world().time().delta);
    if (was && !player_.playing) player_.time = player_.length();
  }
}

void Codec<AnimatorState>::read(const nlohmann::json& j, AnimatorState& v, const LoadContext& ctx) {
  if (!j.is_object() || !j.contains("name")) ctx.fail("expected {\"name\": ..., \"clip\": ...}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "name")
      Codec<std::string>::read(it.value(), v.name, ctx.at("name"));
    else if (it.key() == "clip")
      Codec<AnimClipPtr>::read(it.value(), v.clip, ctx.at("clip"));
    else if (it.key() == "speed")
      Codec<float>::read(it.value(), v.speed, ctx.at("speed"));
    else
      ctx.at(it.key()).fail("unknown key");
  }
}

void Codec<AnimatorTransition>::read(const nlohmann::json& j, AnimatorTransition& v, const LoadContext& ctx) {
  if (!j.is_object() || !j.contains("to")) ctx.fail("expected {\"from\": ..., \"to\": ..., \"when\": {...}}");
  // Keys that are absent leave the field as it was, so `from` stays "*" unless it is given.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "from")
      Codec<std::string>::read(it.value(), v.from, ctx.at("from"));
    else if (it.key() == "to")
      Codec<std::string>::read(it.value(), v.to, ctx.at("to"));
    else if (it.key() == "when")
      Codec<std::map<std::string, bool>>::read(it.value(), v.when, ctx.at("when"));
    else
      ctx.at(it.key()).fail("unknown key");
  }
}

void Codec<std::map<std::string, bool>>::read(const nlohmann::json& j, std::map<std::string, bool>& v,
                                              const LoadContext& ctx) {
  if (!j.is_object()) ctx.fail("expected an object of true and false values");
  v.clear();
  for (auto it = j.begin(); it != j.end(); ++it) Codec<bool>::read(it.value(), v[it.key()], ctx.at(it.key()));
}

std::string Codec<std::map<std::string, bool>>::write(const std::map<std::string, bool>& v) {
  std::string out = "{";
  // The string holds only "{" before the first pair, so its size tells when a comma is due:
  // {"a":true,"b":false}.
  for (const auto& [k, b] : v) out += (out.size() > 1 ? "," : "") + json_quote(k) + ":" + (b ? "true" : "false");
  return out + "}";
}

}  // namespace eng
