// A sound player on an object: a clip with pitch, volume, looping and an output group, played, played once
// over itself, or stopped, each play varied a little where asked (a shot's). Every play is traced as
// `sound OBJECT CLIP pitch=P volume=V` with the pitch and volume it was given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/sound_clip.hpp"
#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/resources.hpp"

namespace eng {

class Mixer;

class SoundSource : public Component {
 public:
  SoundRef clip;
  float volume = 1;
  bool loop = false;
  bool play_on_awake = false;
  std::string group = "DefaultEff";  ///< the mixer's output group
  float vary_pitch = 0;              ///< each play's pitch is moved by up to this fraction either way
  float vary_volume_db = 0;          ///< each play's level is moved by up to this many dB either way
  /// A one-shot of the clip played last is not started again within this many seconds: two starts that meet
  /// (a handle's stroke and its key frame) would only sound louder and blurred.
  float same_clip_gap = 0;
  /// The clip played by play() rises from silence over this many seconds and falls away over them when stopped
  /// (music between screens); 0 starts it at once and stops it with the mixer's short fade.
  float fade = 0;

  static void describe(ClassTable<SoundSource>& t) {
    t.field("clip", &SoundSource::clip)
        .field("volume", &SoundSource::volume)
        .field("pitch", &SoundSource::pitch_)
        .field("loop", &SoundSource::loop)
        .field("play_on_awake", &SoundSource::play_on_awake)
        .field("group", &SoundSource::group)
        .field("vary_pitch", &SoundSource::vary_pitch)
        .field("vary_volume_db", &SoundSource::vary_volume_db)
        .field("same_clip_gap", &SoundSource::same_clip_gap)
        .field("fade", &SoundSource::fade);
  }

  /// Plays the clip from its start, stopping what this player was playing (both faded over `fade`).
  void play();
  /// Plays a clip over whatever is playing, at this player's pitch, the volume scaled.
  void play_one_shot(const SoundRef& one_shot, float volume_scale = 1);
  /// Stops every sound of this player.
  void stop();
  /// Something of this player is still sounding.
  [[nodiscard]] bool is_playing() const;
  [[nodiscard]] float pitch() const { return pitch_; }
  /// Changes the pitch, also of the sounds now playing.
  void set_pitch(float pitch);

  void on_activate() override;
  void on_deactivate() override { stop(); }
  void on_destroy() override { stop(); }

 private:
  std::uint64_t start(const SoundRef& which, float vol, bool looping, bool one_shot);
  /// `fade` in frames at `sample_rate`, 0 without a fade.
  [[nodiscard]] int fade_frames(int sample_rate) const;
  /// Stops the clip play() started, over `fade` when there is one.
  void stop_voice(Mixer& mixer) const;
  /// One of a sound's `takes`, never the one this player played last when it has others.
  [[nodiscard]] int pick_take(int takes);
  float pitch_ = 1;
  int last_take_ = 0;
  std::string last_one_shot_;
  double last_one_shot_time_ = -1;
  std::uint64_t voice_ = 0;
  std::vector<std::uint64_t> one_shots_;
};

}  // namespace eng
