// The sound bank: finds the recipe of a clip name in content/sounds, renders it ahead on worker threads and keeps it.
// The content loader asks for every sound a file names as it reads the file; the sound sources start what the bank
// hands out, rendered or not, and the mixer plays it once it is ready, so the frame thread never synthesizes.
// A driver that runs faster than real time renders nothing ahead: a sound is rendered when its samples are wanted.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/recipe_reader.hpp"
#include "engine/audio/sound_clip.hpp"
#include "engine/audio/synthesizer.hpp"

namespace eng {

class SoundBank {
 public:
  /// A bank over the recipes in `sounds_dir` (content/sounds); nothing is read or rendered yet.
  explicit SoundBank(std::filesystem::path sounds_dir, int sample_rate = 48000);
  /// Drops what is queued; a render under way finishes on its own thread, which nobody waits for.
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  /// Whether a recipe exists for `name` ("shot_1" is sounds_dir/shot_1.json).
  [[nodiscard]] bool has(std::string_view name) const;
  /// The sound, its recipe read now and its rendering queued on a worker the first time; never waits for a render.
  /// Throws ContentError naming the file and JSON path of a bad recipe, or the file of a missing one.
  PendingSoundPtr prepare(std::string_view name);
  /// The clip, rendered: waits for a render under way, or renders a queued one on the calling thread.
  [[nodiscard]] SoundClipPtr get(std::string_view name);
  /// Whether every sound asked for so far has been rendered (a scene loading in the background waits for this);
  /// always true when nothing is rendered ahead.
  [[nodiscard]] bool rendered() const;
  /// Off, for drivers that run frames faster than real time and must repeat exactly (the sim, tests): no worker
  /// renders ahead, and a sound is rendered on the thread that first wants its samples (get, PendingSound::wait,
  /// a mixer that waits for rendering), so that a run that plays nothing aloud synthesizes nothing.
  void render_ahead(bool ahead) { render_ahead_ = ahead; }
  /// The clip's length, read from its recipe without rendering it.
  [[nodiscard]] double length_seconds(std::string_view name);
  /// Every clip name in the folder, sorted (shared shapes are not clips).
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  struct Queue;

  [[nodiscard]] std::filesystem::path file_of(std::string_view name) const;
  [[nodiscard]] SoundRecipe read(std::string_view name) const;
  void queue(PendingSoundPtr sound);
  static void work(std::shared_ptr<Queue> queue);

  std::filesystem::path folder_;
  int sample_rate_;
  RecipeReader reader_;
  Synthesizer synthesizer_;
  std::shared_ptr<Queue> queue_;
  std::map<std::string, PendingSoundPtr, std::less<>> sounds_;
  std::map<std::string, double, std::less<>> lengths_;
  bool render_ahead_ = true;
};

}  // namespace eng
