/*
 * Puts a running game together in a fixed order and takes it down again. The constructor fills in
 * empty folder options, registers the component classes, creates the resources with them, then
 * builds the world and hands it the mixer, the games services and, if asked for, a recording host.
 * The destructor ends the world before deleting a data folder made here; one named by the caller
 * stays.
 */
#include "runtime.hpp"

#include <cstdlib>
#include <stdexcept>

#include "engine/audio/sound_bank.hpp"
#include "engine/builtin_components.hpp"
#include "game/register_components.hpp"
#include "game/services/local_games_services.hpp"

namespace app {

namespace {
std::filesystem::path make_temporary_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "paintball-sim-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
  return pattern;
}
}  // namespace

std::filesystem::path Runtime::default_content_dir() { return PAINTBALL_CONTENT_DIR; }

// options_ is declared before mixer_ and so is initialised first; the sample rate must come from
// it, as the parameter has been moved from.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), mixer_(options_.sample_rate) {
  if (options_.content_dir.empty()) options_.content_dir = default_content_dir();
  if (options_.data_dir.empty()) {
    options_.data_dir = make_temporary_folder();
    temporary_data_ = true;
  }
  eng::register_engine_components(registry_);
  game::register_components(registry_);
  if (options_.more_components) options_.more_components(registry_);
  resources_ = std::make_shared<eng::Resources>(options_.content_dir, registry_);
  if (!options_.real_time) {
    resources_->sounds().render_ahead(false);
    mixer_.wait_for_rendering(true);
  }

  eng::WorldOptions wo;
  wo.screen_width = options_.screen_width;
  wo.screen_height = options_.screen_height;
  wo.seed = options_.seed;
  wo.data_dir = options_.data_dir;
  wo.clock_start = options_.clock_start;
  wo.trace = options_.trace;
  wo.console_log = options_.console_log;
  world_ = std::make_unique<eng::World>(registry_, resources_, wo);
  world_->set_mixer(&mixer_);
  // The temporary folder goes when the run ends; its saves need not wait for the device.
  if (temporary_data_) world_->store().set_durable(false);
  // No account on the desktop: never signed in, the leaderboard kept in the store. Tests provide their own.
  world_->provide<game::GamesServices>(std::make_shared<game::LocalGamesServices>(world_->store(), world_->log()));
  if (options_.host == HostKind::record) {
    eng::World* w = world_.get();
    auto host = std::make_unique<eng::RecordingHostActivity>(w->trace(), [w] { return w->time().real; });
    // Kept before the move, since the world then owns the host and recording_ only borrows it.
    recording_ = host.get();
    world_->set_host(std::move(host));
  }
}

Runtime::~Runtime() {
  world_.reset();
  if (temporary_data_) {
    // With an error code remove_all reports a failed deletion there instead of throwing from the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(options_.data_dir, ec);
  }
}

}  // namespace app
