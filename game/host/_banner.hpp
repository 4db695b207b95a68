// The gun menu's promotion banners: up to maximumPicturesAllowed pictures from the promotion server, cached for
// the day as "Com" n ".png" in the persistent data folder, shown as a slideshow while the gun menu asks for them
// (enableeBanner). Sits on "Promo" of the main scene; _bannerURL takes the taps.
#pragma once

#include <string>
#include <vector>

#include "engine/class_table.hpp"
#include "engine/component.hpp"
#include "engine/ref.hpp"
#include "engine/sprite.hpp"

namespace game {

class _banner : public eng::Component {
 public:
  /// Class-wide fields, shared by every instance in a world.
  struct Shared {
    std::string currentUrl;  ///< the list text in use
    float waitTime = 0;      ///< seconds per slide
    bool didGetImages = false;
  };

  std::string PACKAGE_NAME;
  std::string URL_LOCATION;
  std::string SIZE;
  std::string MARKET_NAME;
  int Num = 1;         ///< the next picture to download
  int maxNum = 0;      ///< pictures cached
  int LastUpdate = 0;  ///< day of the month of the last refresh
  int curUpdate = 0;   ///< today's day of the month
  std::vector<eng::Ref<>> banners;
  int maximumPicturesAllowed = 3;
  float SlideShowPause = 5;
  std::vector<eng::SpritePtr> bannerSprites;
  int counter = 0;  ///< the next slide
  std::string allLinks;
  std::vector<std::string> links;
  int num = 0;            ///< probe counter of DELETEALL
  bool finished = false;  ///< DELETEALL found the end of the cache

  static void describe(eng::ClassTable<_banner>& t);
  void on_first_frame() override;

  /// Shows the banner objects (once there is a picture on them) and keeps them shown from slide to slide.
  void enableeBanner();
  void disableBanner();

 private:
  eng::Routine getTxt();
  eng::Routine DownloadImg();
  eng::Routine SaveImg(eng::SpritePtr texture);
  eng::Routine carousel();
  eng::Routine StartWWWForLocal(std::string url, std::string file);
  eng::Routine DELETEALL();
  void show_banners(bool shown);
  void carousel_or_hide();
  [[nodiscard]] std::string stem();
  [[nodiscard]] static std::string cache_name(int n);

  bool wanted_ = false;   // the menu asked for the banners
  bool showing_ = false;  // a slide is on them
};

}  // namespace game
