#include "game/shell/LevelAsyncLoading.hpp"

#include "engine/world.hpp"
#include "game/host/host_bridge.hpp"

namespace game {

namespace {

/// The bar counts one percent a frame up to here, whatever the load really does, and never shows full.
constexpr float kLastPercent = 99;
/// Seconds the loader waits for the host's answer to its continue step before it shows its own button.
constexpr float kHostPatience = 5;

bool has_host(eng::World& world) { return dynamic_cast<eng::NoHostActivity*>(&world.host()) == nullptr; }

}  // namespace

void LevelAsyncLoading::describe(eng::ClassTable<LevelAsyncLoading>& t) {
  t.field("loadingProgress", &LevelAsyncLoading::loadingProgress)
      .field("ContinueBtn", &LevelAsyncLoading::ContinueBtn)
      .field("LoadingGO", &LevelAsyncLoading::LoadingGO)
      .message("nastaviContinueIzAS", &LevelAsyncLoading::nastaviContinueIzAS)
      .message("OpenScene", &LevelAsyncLoading::OpenScene)
      .routine("Check", &LevelAsyncLoading::Check);
}

void LevelAsyncLoading::on_first_frame() {
  async = &world().load_scene_in_background("main");
  async->allow_switch(false);
  counter = 1;
  if (auto* bar = loadingProgress.get()) bar->object().set_active(true);
  if (auto* o = LoadingGO.get()) o->set_active(true);
  if (auto* o = ContinueBtn.get()) o->set_active(false);
  host_bridge(world()).HideBanner();
}

void LevelAsyncLoading::on_frame() {
  if (counter < kLastPercent) {
    counter += 1;
    if (auto* bar = loadingProgress.get()) bar->set_fill_amount(counter / 100.f);
    return;
  }
  // Continue is offered once the next scene is read and its sounds are rendered, so that it switches in at once.
  if (AdOk || (async && !async->ready())) return;
  AdOk = true;
  zoviAS();
}

void LevelAsyncLoading::zoviAS() { start_routine("Check"); }

eng::Routine LevelAsyncLoading::Check() {
  co_await eng::next_frame();
  if (auto* o = LoadingGO.get()) o->set_active(false);
  if (!has_host(world())) {
    if (auto* o = ContinueBtn.get()) o->set_active(true);
    co_return;
  }
  host_bridge(world()).prikaziContinue();
  // A host that never answers would leave the player on the loader for good: after a while the loader offers its
  // own continue button, as it does without a host. A late answer still switches in, once.
  co_await eng::seconds(kHostPatience);
  if (auto* o = ContinueBtn.get()) o->set_active(true);
}

void LevelAsyncLoading::nastaviContinueIzAS(std::string /*nesto*/) {
  world().log().normal("nastaviContinueIzAS");
  invoke("OpenScene", 0.1f);
}

void LevelAsyncLoading::OpenScene() {
  // The load is the world's until this loader goes with the old scene; a late call after that finds nothing.
  if (!async || object().destroyed()) {
    world().log().warning("OpenScene: no scene is loading");
    return;
  }
  async->allow_switch();
}

}  // namespace game
