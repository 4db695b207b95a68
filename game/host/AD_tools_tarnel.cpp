/*
 * Answers the banner messages with a log line and nothing else, while FlurryReklame passes its
 * text unchanged through the host bridge as an analytics event.
 */
#include "game/host/AD_tools_tarnel.hpp"

#include "engine/world.hpp"
#include "game/host/host_bridge.hpp"

namespace game {

void AD_tools_tarnel::describe(eng::ClassTable<AD_tools_tarnel>& t) {
  t.message("showBanner", &AD_tools_tarnel::showBanner)
      .message("hideBanner", &AD_tools_tarnel::hideBanner)
      .message("destroyBanner", &AD_tools_tarnel::destroyBanner)
      .message("prikaziAdmobINT", &AD_tools_tarnel::prikaziAdmobINT)
      .message("FlurryReklame", &AD_tools_tarnel::FlurryReklame);
}

// Keeping the object at creation covers a scene change that comes before its first frame.
void AD_tools_tarnel::on_create() { world().keep_on_scene_change(&object()); }

void AD_tools_tarnel::showBanner() { world().log().normal("showBanner_tarnel"); }
void AD_tools_tarnel::hideBanner() { world().log().normal("hideBanner_tarnel"); }
void AD_tools_tarnel::destroyBanner() { world().log().normal("destroyBanner_tarnel"); }
void AD_tools_tarnel::FlurryReklame(std::string nesto) { host_bridge(world()).callFlurry_single(nesto); }

}  // namespace game
