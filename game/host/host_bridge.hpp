// The calls the game makes to its host activity, one method per call, over the world's host bridge.
// Used by the gun scene, the menus, the adverts and the shot feedback; the host's answers come back as messages.
#pragma once

#include <string_view>

namespace eng {
class World;
}

namespace game {

/// The host's callbacks: each arrives as a message with one string to the scene object carrying its receiver.
namespace host_callbacks {
inline constexpr std::string_view IzAS_statusRewardVideo = "IzAS_statusRewardVideo";  ///< "ima" if a video is ready
inline constexpr std::string_view IzAS_OdgledaoVideo = "IzAS_OdgledaoVideo";          ///< a video was watched
inline constexpr std::string_view nastaviContinueIzAS = "nastaviContinueIzAS";        ///< the loader may go on
inline constexpr std::string_view GivePremissionToCameraFromAS = "GivePremissionToCameraFromAS";  ///< "true"/"false"
}  // namespace host_callbacks

/// Where there is no host activity (the desktop) every call is skipped; an exception from the host reaches the
/// caller. Calls without an argument of their own pass the empty string; the permission calls pass none.
class host_bridge {
 public:
  explicit host_bridge(eng::World& world) : world_(world) {}

  /// A full-screen advert may show; `place` is the place text of an interstitial request.
  void Zuvovod_Reklame(std::string_view place = "");
  void ShowBanner();
  void HideBanner();
  /// Another advert request, made at the magazine's advert points.
  void reklama_Home_NoAdmob();
  /// Answered by IzAS_statusRewardVideo.
  void ImaLiVideoReward();
  /// A rewarded video; a full viewing answers IzAS_OdgledaoVideo.
  void ShowRewardVide0();
  /// Answered by nastaviContinueIzAS.
  void prikaziContinue();
  /// Answered by GivePremissionToCameraFromAS.
  void RequestCameraPremission();
  [[nodiscard]] bool HasCameraaPremission();
  void Vibrate();
  void Flash();
  /// One analytics event.
  void callFlurry_single(std::string_view event);
  /// An analytics event with a value: "EVENT***VALUE".
  void callFlurry(std::string_view event, int value);
  /// The user's name for a gun: "GunNames***Name***NAME".
  void callFlurry_2(std::string_view typed_name);
  void Rate();
  void More();
  void Share();
  void show_custom_exit();

 private:
  void call(std::string_view method, std::string_view arg = "");
  eng::World& world_;
};

}  // namespace game
