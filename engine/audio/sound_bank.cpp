#include "engine/audio/sound_bank.hpp"

#include <algorithm>
#include <atomic>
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
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

/// One sound: its recipe, and the pending sound its render fulfils. Whoever claims it first renders it.
struct SoundBank::Job {
  SoundRecipe recipe;
  std::shared_ptr<PendingSound> sound;
  std::atomic<bool> claimed{false};
};

/// The work shared with the worker threads, which may outlive the bank by the render they are in.
struct SoundBank::Queue {
  explicit Queue(int sample_rate) : synthesizer(sample_rate) {}
  Synthesizer synthesizer;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> jobs;
  bool closed = false;
  unsigned workers = 0;
};

SoundBank::SoundBank(std::filesystem::path sounds_dir, int sample_rate)
    : folder_(std::move(sounds_dir)),
      sample_rate_(sample_rate),
      reader_(folder_),
      queue_(std::make_shared<Queue>(sample_rate)) {}

SoundBank::~SoundBank() {
  {
    const std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
    queue_->jobs.clear();
  }
  queue_->wake.notify_all();
}

std::filesystem::path SoundBank::file_of(std::string_view name) const {
  return folder_ / (std::string(name) + std::string(recipe_extension));
}

bool SoundBank::has(std::string_view name) const {
  std::error_code error;
  return is_clip_name(name) && std::filesystem::is_regular_file(file_of(name), error);
}

SoundRecipe SoundBank::read(std::string_view name) const {
  if (!has(name)) {
    throw ContentError(is_clip_name(name) ? file_of(name).string() : std::string(name), "",
                       "no sound recipe of this name in " + folder_.string());
  }
  return reader_.read(file_of(name));
}

void SoundBank::render(Job& job, const Synthesizer& synthesizer) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = job.sound->name();
  clip->sample_rate = job.sound->sample_rate();
  clip->samples = synthesizer.render(job.recipe, NoiseSource::seed_for(clip->name));
  clip->seamless_loop = job.recipe.seam != SoundRecipe::Seam::none;
  job.sound->fulfil(std::move(clip));
}

void SoundBank::work(std::shared_ptr<Queue> queue) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(queue->mutex);
      queue->wake.wait(lock, [&] { return queue->closed || !queue->jobs.empty(); });
      if (queue->closed) return;
      job = std::move(queue->jobs.front());
      queue->jobs.pop_front();
    }
    if (!job->claimed.exchange(true)) render(*job, queue->synthesizer);
  }
}

PendingSoundPtr SoundBank::prepare(std::string_view name) {
  if (const auto it = jobs_.find(name); it != jobs_.end()) return it->second->sound;
  auto job = std::make_shared<Job>();
  job->recipe = read(name);
  job->sound = std::make_shared<PendingSound>(std::string(name), sample_rate_,
                                              queue_->synthesizer.clip_samples(job->recipe));
  jobs_.emplace(std::string(name), job);
  {
    const std::lock_guard lock(queue_->mutex);
    queue_->jobs.push_back(job);
    static const unsigned wanted = std::min(max_workers, std::max(1u, std::thread::hardware_concurrency()));
    if (queue_->workers < wanted && queue_->workers < queue_->jobs.size()) {
      try {
        std::thread(work, queue_).detach();
        ++queue_->workers;
      } catch (const std::system_error&) {
        // No threads here (a browser build without them): the sound is rendered now, as it is needed.
      }
    }
  }
  if (queue_->workers == 0) {
    job->claimed = true;
    render(*job, queue_->synthesizer);
  }
  queue_->wake.notify_one();
  return job->sound;
}

SoundClipPtr SoundBank::get(std::string_view name) {
  PendingSoundPtr sound = prepare(name);
  const auto& job = jobs_.find(name)->second;
  if (!job->claimed.exchange(true)) render(*job, queue_->synthesizer);
  return sound->wait();
}

bool SoundBank::rendered() {
  for (const auto& [name, job] : jobs_) {
    if (job->sound->ready()) continue;
    if (!wait_for_rendering_) return false;
    if (!job->claimed.exchange(true)) render(*job, queue_->synthesizer);
    (void)job->sound->wait();
  }
  return true;
}

double SoundBank::length_seconds(std::string_view name) {
  if (const auto it = lengths_.find(name); it != lengths_.end()) {
    return it->second;
  }
  const double seconds = static_cast<double>(queue_->synthesizer.clip_samples(read(name))) / sample_rate_;
  lengths_.emplace(std::string(name), seconds);
  return seconds;
}

std::vector<std::string> SoundBank::names() const {
  std::vector<std::string> names;
  std::error_code error;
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
