/*
 * Turns clip names into sounds that are rendered at most once and kept for the life of the bank. A
 * first request parses the recipe on the calling thread, wraps the rendering in a PendingSound and
 * queues it for detached workers. The workers share nothing with the bank but the Queue, guarded
 * by its mutex; the maps have no lock, so calls on one bank must not overlap.
 */
#include "engine/audio/sound_bank.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/audio/noise_source.hpp"
#include "engine/content_error.hpp"

namespace eng {

namespace {

constexpr std::string_view recipe_extension = ".json";
// Two workers keep a long loop (the menu music) from holding back the short sounds behind it.
constexpr unsigned max_workers = 2;

// Clip names are file names in one folder: nothing that could climb out of it.
bool is_clip_name(std::string_view name) {
  // Dots and slashes fail the test, so "../x" and "shot.json" are both refused, as is an empty
  // name.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

/// The sounds waiting for a worker, shared with the worker threads, which may outlive the bank by the render they
/// are in.
struct SoundBank::Queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<PendingSoundPtr> sounds;
  bool closed = false;
  // Threads started so far; they stay until the queue is closed, so this never falls.
  unsigned workers = 0;
};

// reader_ takes folder_ because the parameter has been moved from by then; folder_ must therefore
// stay declared before reader_.
SoundBank::SoundBank(std::filesystem::path sounds_dir, int sample_rate)
    : folder_(std::move(sounds_dir)),
      sample_rate_(sample_rate),
      reader_(folder_),
      synthesizer_(sample_rate),
      queue_(std::make_shared<Queue>()) {}

SoundBank::~SoundBank() {
  {
    // Setting closed under the lock keeps a worker that is just about to sleep from missing the
    // wake-up.
    const std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    queue_->sounds.clear();
  }
  queue_->wake.notify_all();
}

std::filesystem::path SoundBank::file_of(std::string_view name) const {
  return folder_ / (std::string(name) + std::string(recipe_extension));
}

bool SoundBank::has(std::string_view name) const {
  std::error_code error;
  // The name is checked before a path is built from it, and the error_code makes a failed lookup
  // count as absent instead of throwing.
  return is_clip_name(name) && std::filesystem::is_regular_file(file_of(name), error);
}

SoundRecipe SoundBank::read(std::string_view name) const {
  if (!has(name)) {
    throw ContentError(is_clip_name(name) ? file_of(name).string() : std::string(name), "",
                       "no sound recipe of this name in " + folder_.string());
  }
  return reader_.read(file_of(name));
}

namespace {

/// The clip of `recipe` with its takes, as `name` seeds them.
SoundClipPtr render_clip(const SoundRecipe& recipe, const Synthesizer& synthesizer, const std::string& name,
                         int sample_rate) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = name;
  clip->sample_rate = sample_rate;
  clip->samples = synthesizer.render(recipe, NoiseSource::seed_for(name));
  clip->seamless_loop = recipe.seam != SoundRecipe::Seam::none;
  // The clip itself is the first take, so a recipe with 3 variants adds two more here, for v = 1
  // and 2.
  for (int v = 1; v < recipe.variants; ++v) {
    auto take = std::make_shared<SoundClip>(*clip);
    take->samples = synthesizer.render_variant(recipe, NoiseSource::seed_for(name), v);
    clip->variants.push_back(std::move(take));
  }
  return clip;
}

}  // namespace

// Taking the shared_ptr by value keeps the queue alive after the bank is gone.
void SoundBank::work(std::shared_ptr<Queue> queue) {
  for (;;) {
    PendingSoundPtr sound;
    {
      std::unique_lock lock(queue->mutex);
      queue->wake.wait(lock, [&] { return queue->closed || !queue->sounds.empty(); });
      if (queue->closed) return;
      sound = std::move(queue->sounds.front());
      queue->sounds.pop_front();
    }
    // Rendered outside the lock, so that others can queue and take sounds meanwhile.
    sound->render();
  }
}

void SoundBank::queue(PendingSoundPtr sound) {
  {
    const std::lock_guard lock(queue_->mutex);
    // hardware_concurrency may return 0 when the count is unknown; that still allows one worker.
    static const unsigned wanted = std::min(max_workers, std::max(1u, std::thread::hardware_concurrency()));
    // The first sound starts a worker; a second worker starts only if an earlier sound is still
    // waiting when the next one comes.
    if (queue_->workers < wanted && queue_->workers <= queue_->sounds.size()) {
      try {
        std::thread(work, queue_).detach();
        // Counted after the thread has started, so a failed start leaves the count right.
        ++queue_->workers;
      } catch (const std::system_error&) {
        // No threads here (a browser build without them): the sound is rendered below, as it is asked for.
      }
    }
    if (queue_->workers > 0) queue_->sounds.push_back(sound);
  }
  if (queue_->workers == 0) sound->render();
  queue_->wake.notify_one();
}

PendingSoundPtr SoundBank::prepare(std::string_view name) {
  if (const auto it = sounds_.find(name); it != sounds_.end()) return it->second;
  // A bad recipe throws here, before anything is stored, so a later call reads the file again.
  auto recipe = std::make_shared<const SoundRecipe>(read(name));
  std::string clip_name(name);
  // The renderer captures copies and never the bank, because a worker may still run it after the
  // bank is destroyed.
  auto sound = std::make_shared<const PendingSound>(
      clip_name, sample_rate_, synthesizer_.clip_samples(*recipe), recipe->variants,
      [recipe, synthesizer = synthesizer_, clip_name, rate = sample_rate_] {
        return render_clip(*recipe, synthesizer, clip_name, rate);
      });
  sounds_.emplace(std::move(clip_name), sound);
  if (render_ahead_) queue(sound);
  return sound;
}

// If the calling thread renders a sound that is still queued, the worker that later takes it finds
// it claimed and moves on.
SoundClipPtr SoundBank::get(std::string_view name) { return prepare(name)->wait(); }

bool SoundBank::rendered() const {
  return !render_ahead_ || std::all_of(sounds_.begin(), sounds_.end(), [](const auto& s) { return s.second->ready(); });
}

// Kept apart from sounds_, so asking for a length neither creates nor queues a sound; 96000
// samples at 48000 Hz give 2 seconds.
double SoundBank::length_seconds(std::string_view name) {
  if (const auto it = lengths_.find(name); it != lengths_.end()) {
    return it->second;
  }
  const double seconds = static_cast<double>(synthesizer_.clip_samples(read(name))) / sample_rate_;
  lengths_.emplace(std::string(name), seconds);
  return seconds;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> names;
  std::error_code error;
  // Subfolders are not entered, and a folder that cannot be opened gives an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const auto& path = entry.path();
    if (entry.is_regular_file() && path.extension() == recipe_extension && is_clip_name(path.stem().string())) {
      names.push_back(path.stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng
