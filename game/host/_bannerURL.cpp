/*
 * Opens the link that BannerDownloader put in its shared state, so a tap here depends on that
 * component's list and not on the one _banner fetched.
 */
#include "game/host/_bannerURL.hpp"

#include "engine/url_opener.hpp"
#include "engine/world.hpp"
#include "game/host/BannerDownloader.hpp"

namespace game {

void _bannerURL::describe(eng::ClassTable<_bannerURL>& t) { t.message("openHere", &_bannerURL::openHere); }

void _bannerURL::on_first_frame() { object().set_tag("banner"); }

void _bannerURL::openHere() {
  const std::string& link = state<BannerDownloader>().linkToOpen;
  world().log().warning(link);
  if (link.empty()) return;  // no good app id came with the list
  eng::open_url(world(), link);
}

}  // namespace game
