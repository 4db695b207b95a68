#include "game/host/AD_tools.hpp"

#include "engine/ui_text.hpp"
#include "engine/world.hpp"
#include "game/core/gun_catalogue.hpp"
#include "game/core/settings_keys.hpp"
#include "game/host/host_bridge.hpp"
#include "game/shell/Panel_Main_Menu2.hpp"

namespace game {

void AD_tools::describe(eng::ClassTable<AD_tools>& t) {
  t.shared("imaRewardVideo", &Shared::imaRewardVideo)
      .field("VideoText", &AD_tools::VideoText)
      .message("showInterstitial", &AD_tools::showInterstitial)
      .message("PrikaziVIDEO", &AD_tools::PrikaziVIDEO)
      .message("IzAS_statusRewardVideo", &AD_tools::IzAS_statusRewardVideo)
      .message("IzAS_OdgledaoVideo", &AD_tools::IzAS_OdgledaoVideo)
      .message("ShowBanner", &AD_tools::ShowBanner)
      .message("HideBanner", &AD_tools::HideBanner);
}

void AD_tools::on_activate() {
  // A scene loaded again brings a second advert object; the one kept from before goes on answering the host,
  // so that no answer is taken twice.
  for (AD_tools* other : world().components<AD_tools>()) {
    if (other == this) continue;
    world().log().normal("AD_tools: kept from an earlier scene; this copy is removed");
    eng::Object* root = &object();
    while (root->parent()) root = root->parent();
    world().destroy(root);
    return;
  }
  world().keep_on_scene_change(&object());
}

// [SECTION] requests

bool AD_tools::DaLiImaVideo(eng::World& world) {
  host_bridge(world).ImaLiVideoReward();
  return world.state<AD_tools>().imaRewardVideo;
}

void AD_tools::PrikaziRewardVideo(eng::World& world) {
  world.state<AD_tools>().imaRewardVideo = false;
  host_bridge(world).ShowRewardVide0();
}

void AD_tools::showInterstitial(std::string lokacija) { host_bridge(world()).Zuvovod_Reklame(lokacija); }
void AD_tools::ShowBanner() { host_bridge(world()).ShowBanner(); }
void AD_tools::HideBanner() { host_bridge(world()).HideBanner(); }

void AD_tools::PrikaziVIDEO() {
  world().log().normal("Prikazi video!");
  auto& shared = state<AD_tools>();
  if (shared.imaRewardVideo) {
    shared.imaRewardVideo = false;
    PrikaziRewardVideo(world());
    return;
  }
  if (eng::UiText* text = video_text()) text->set_text("Video not found");
}

eng::UiText* AD_tools::video_text() const {
  if (eng::Object* o = VideoText.object()) return o->get_in_children<eng::UiText>();
  eng::Object* button = find("btn_unlock");
  return button ? button->get_in_children<eng::UiText>() : nullptr;
}

// [SECTION] host answers

void AD_tools::IzAS_statusRewardVideo(std::string ima) {
  world().log().normal("IZ_AS_DaLiImaVideo");
  bool ready = ima == "ima";
  state<AD_tools>().imaRewardVideo = ready;
  world().log().normal(std::string(ready ? "IZ_AS_DaLiImaVideo u da grani imaVideo: "
                                         : "IZ_AS_DaLiImaVideo u ne grani imaVideo: ") +
                       (ready ? "True" : "False"));
}

void AD_tools::IzAS_OdgledaoVideo(std::string /*ima*/) {
  world().log().normal("IZ_AS_OdgledanVideo");
  // The answer unlocks whichever gun is selected when it arrives, also when it comes twice or late.
  int n = state<Panel_Main_Menu2>().pozicija;
  if (n < 0 || n >= kGunCount) {
    world().log().warning("IZ_AS_OdgledanVideo: menu position " + std::to_string(n) +
                          " is no gun; nothing is unlocked");
    return;
  }
  write(world(), keys::Index_unlock_, n, n);
  // The user paid for it with a whole video: on disk at once, not only at the next pause.
  world().store().save();
  world().log().normal("SETOVANA_UNLOCK" + std::to_string(n) + "je------> " +
                       std::to_string(read(world(), keys::Index_unlock_, n)));
  eng::Object* menu = find("Panel_main-menu2");
  if (!menu) {
    world().log().normal("NastaviClick: the gun menu is not showing; it shows the unlock when it opens");
    return;
  }
  world().send_message(menu, "NastaviClick", std::string("test"));
}

}  // namespace game
