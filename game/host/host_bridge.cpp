/*
 * Turns each request into a call by method name on the world's host object, with at most one text
 * argument. The names travel as plain text, so the compiler cannot catch a mistyped one.
 */
#include "game/host/host_bridge.hpp"

#include <optional>
#include <string>

#include "engine/world.hpp"

namespace game {

void host_bridge::call(std::string_view method, std::string_view arg) { world_.host().call(method, arg); }

void host_bridge::Zuvovod_Reklame(std::string_view place) { call("Zuvovod_Reklame", place); }
void host_bridge::ShowBanner() { call("ShowBanner"); }
void host_bridge::HideBanner() { call("HideBanner"); }
void host_bridge::reklama_Home_NoAdmob() { call("reklama_Home_NoAdmob"); }
void host_bridge::ImaLiVideoReward() { call("ImaLiVideoReward"); }
void host_bridge::ShowRewardVide0() { call("ShowRewardVide0"); }
void host_bridge::prikaziContinue() { call("prikaziContinue"); }
// Goes past the call helper because that one passes a text; std::nullopt says there is no argument
// at all.
void host_bridge::RequestCameraPremission() { world_.host().call("RequestCameraPremission", std::nullopt); }
bool host_bridge::HasCameraaPremission() { return world_.host().call_bool("HasCameraaPremission"); }
void host_bridge::Vibrate() { call("Vibrate"); }
void host_bridge::Flash() { call("Flash"); }
void host_bridge::callFlurry_single(std::string_view event) { call("callFlurry_single", event); }
// Event and value share the single argument, joined by "***": "Level" with 5 is sent as
// "Level***5".
void host_bridge::callFlurry(std::string_view event, int value) {
  call("callFlurry", std::string(event) + "***" + std::to_string(value));
}
void host_bridge::callFlurry_2(std::string_view typed_name) {
  call("callFlurry_2", "GunNames***Name***" + std::string(typed_name));
}
void host_bridge::Rate() { call("Rate"); }
void host_bridge::More() { call("More"); }
void host_bridge::Share() { call("Share"); }
void host_bridge::show_custom_exit() { call("show_custom_exit", "str"); }

}  // namespace game
