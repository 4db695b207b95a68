// The start menu's promotion banner: on every start it fetches the server's list and three pictures afresh and
// rotates them on its banner objects. Sits on "Promo" of the main scene; banerUrl takes the taps.
#pragma once

#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sprite.hpp"

namespace game {

class BannerDownloader : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    float waitTime = 0;        ///< seconds each picture stays up
    std::string linkToOpen;    ///< the store page of the advertised app; empty until a good list arrived
    std::string appToOpen;     ///< the advertised app's id
    int downloadCounter = 0;   ///< picture downloads finished, successful or not
    bool didFinishDownload = false;
    int bannerIndex = 0;       ///< the picture shown next
  };

  std::string PACKAGE_NAME;
  std::string SIZE;
  std::string MARKET_NAME;
  std::string URL_LOCATION;                ///< the base address chosen for this run
  std::vector<std::string> URL_LOCATIONS;  ///< candidate base addresses
  std::vector<eng::Ref<>> banners;         ///< the banner objects, each with an image
  int intervalTime = 5;
  std::string STORE_HOST = "https://play.google.com";  ///< the app store's web host
  std::vector<eng::SpritePtr> bannerSprites;            ///< this run's pictures, in order of arrival

  static void describe(eng::ClassTable<BannerDownloader>& t);
  void on_first_frame() override;

 private:
  eng::Routine getTxt();
  eng::Routine DownloadImage(std::string url);
  eng::Routine SwapBannersOnInterval();
  void show_banners(bool shown);
};

}  // namespace game
