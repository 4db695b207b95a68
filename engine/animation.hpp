// The animation player: named clips on an object, played, cross-faded and stopped by the components.
// Advances in the late step of each frame; every play is traced as `anim OBJECT CLIP t=T speed=S`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/clip_player.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"

namespace eng {

class Animation : public Component {
 public:
  std::vector<AnimClipPtr> clips;
  bool play_on_awake = false;  ///< plays the first clip when it becomes active

  static void describe(ClassTable<Animation>& t) {
    t.field("clips", &Animation::clips).field("play_on_awake", &Animation::play_on_awake);
  }

  /// Plays a clip and stops the others. A clip already playing goes on from where it is; one that is not
  /// starts from its state's time (0 unless set). False when there is no such clip.
  bool play(std::string_view name);
  /// Plays a clip from a normalized time (0 start, 1 end) at a speed (negative plays backwards), cross-faded
  /// from the current pose when `blend` is set. False when there is no such clip.
  bool play_from(std::string_view name, float normalized_time, float speed, bool blend = false);
  /// Fades from the current pose into the clip over `fade` seconds.
  bool crossfade(std::string_view name, float fade = 0.3f);
  void stop();
  void stop(std::string_view name);
  [[nodiscard]] bool is_playing() const;
  [[nodiscard]] bool is_playing(std::string_view name) const;
  /// The clip's playback state, to set its speed or time before playing; null when there is no such clip.
  [[nodiscard]] ClipState* state(std::string_view name);

  void on_create() override;
  void on_activate() override;
  void on_late_frame() override;

 private:
  void trace_play(const ClipState& s) const;
  std::vector<ClipState> states_;
  PoseSnapshot fade_from_;
  const ClipState* fade_into_ = nullptr;  ///< the clip the fade goes into
  float fade_into_end_ = 0;               ///< where that clip ends, the time of the pose it holds once done
  float fade_time_ = 0;
  float fade_elapsed_ = 0;
};

}  // namespace eng
