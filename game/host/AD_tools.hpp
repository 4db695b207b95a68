// The game's advert component: full-screen adverts and the banner on request, the host's answer to whether a
// rewarded video is ready, and the unlock of the selected gun when the user watched one to the end.
// Lives on a root object kept across scene loads; the host addresses its callbacks to that object by name.
#pragma once

#include <string>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace eng {
class UiText;
}

namespace game {

class AD_tools : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    bool imaRewardVideo = false;  ///< the host last reported a rewarded video as ready
  };

  /// The text element that shows "Video not found"; unset, the caption of the gun menu's "btn_unlock" is used.
  eng::Ref<> VideoText;

  static void describe(eng::ClassTable<AD_tools>& t);

  /// Asks the host whether a rewarded video is ready and returns the previous answer (the new one comes later).
  static bool DaLiImaVideo(eng::World& world);
  /// Shows a rewarded video; a full viewing is answered by IzAS_OdgledaoVideo.
  static void PrikaziRewardVideo(eng::World& world);

  /// A full-screen advert; `lokacija` tells the host where it was asked for.
  void showInterstitial(std::string lokacija);
  /// The gun menu's unlock button: a rewarded video if one is ready, else "Video not found".
  void PrikaziVIDEO();
  /// Host answer: "ima" (exactly) when a rewarded video is ready.
  void IzAS_statusRewardVideo(std::string ima);
  /// Host answer: the user watched the video to the end; the gun selected now is unlocked and kept unlocked.
  void IzAS_OdgledaoVideo(std::string ima);
  void ShowBanner();
  void HideBanner();

  void on_activate() override;

 private:
  /// VideoText's text element, or the unlock button's caption.
  [[nodiscard]] eng::UiText* video_text() const;
};

}  // namespace game
