// The state animator: named states bound to clips, bool parameters, and transitions taken when the parameters
// match. Components play states and set parameters; every state played is traced like a clip.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/clip_player.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"

namespace eng {

struct AnimatorState {
  std::string name;
  AnimClipPtr clip;
  float speed = 1;
};

struct AnimatorTransition {
  std::string from = "*";  ///< a state name, or "*" for any
  std::string to;
  std::map<std::string, bool> when;  ///< every parameter must hold its value
};

class Animator : public Component {
 public:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::map<std::string, bool> parameters;
  std::string default_state;  ///< played on activation; "" for the first state
  float speed = 1;

  static void describe(ClassTable<Animator>& t) {
    t.field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("parameters", &Animator::parameters)
        .field("default_state", &Animator::default_state)
        .field("speed", &Animator::speed);
  }

  /// Plays a state from a normalised time; false when there is no such state.
  bool play(std::string_view state, float normalized_time = 0);
  void set_bool(std::string_view name, bool value);
  [[nodiscard]] bool get_bool(std::string_view name) const;
  [[nodiscard]] const std::string& current_state() const { return current_; }
  [[nodiscard]] bool is_in_state(std::string_view name) const { return current_ == name; }
  [[nodiscard]] float normalized_time() const { return player_.normalized_time(); }

  void on_activate() override;
  void on_late_frame() override;

 private:
  void take_transitions();
  std::string current_;
  ClipState player_;
};

template <>
struct Codec<AnimatorState> {
  static void read(const nlohmann::json& j, AnimatorState& v, const LoadContext& ctx);
  static std::string write(const AnimatorState& v) { return json_quote(v.name); }
};

template <>
struct Codec<AnimatorTransition> {
  static void read(const nlohmann::json& j, AnimatorTransition& v, const LoadContext& ctx);
  static std::string write(const AnimatorTransition& v) { return json_quote(v.to); }
};

template <>
struct Codec<std::map<std::string, bool>> {
  static void read(const nlohmann::json& j, std::map<std::string, bool>& v, const LoadContext& ctx);
  static std::string write(const std::map<std::string, bool>& v);
};

}  // namespace eng
