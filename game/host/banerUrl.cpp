#include "game/host/banerUrl.hpp"

#include "engine/url_opener.hpp"
#include "engine/world.hpp"
#include "game/host/BannerDownloader.hpp"
#include "game/host/host_bridge.hpp"

namespace game {

void banerUrl::describe(eng::ClassTable<banerUrl>& t) { t.message("openHere", &banerUrl::openHere); }

void banerUrl::openHere() {
  const auto& shared = state<BannerDownloader>();
  // No good app id came with the list: there is nothing to open, and no tap to report.
  if (shared.linkToOpen.empty()) {
    world().log().warning("banner tapped, but no app to open");
    return;
  }
  eng::open_url(world(), shared.linkToOpen);
  host_bridge(world()).callFlurry_single("[ Baner0: " + shared.appToOpen + " ] ");
}

}  // namespace game
