/*
 * Fetches a text list and three pictures from a promotion server and rotates the pictures over a
 * set of banner objects. The first frame picks a base address and starts getTxt, which stores the
 * tap link, starts one DownloadImage per picture and waits for the finished flag. Pictures collect
 * in the component's own bannerSprites, while the link, the counter and the flag are shared by
 * every instance in the world. SwapBannersOnInterval starts only if at least one picture decoded.
 */
#include "game/host/BannerDownloader.hpp"

#include "engine/routine.hpp"
#include "engine/ui_image.hpp"
#include "engine/web_download.hpp"
#include "engine/world.hpp"
#include "game/host/promo_server.hpp"

namespace game {

namespace {
constexpr int kPictures = 3;
}

void BannerDownloader::describe(eng::ClassTable<BannerDownloader>& t) {
  t.field("PACKAGE_NAME", &BannerDownloader::PACKAGE_NAME)
      .field("SIZE", &BannerDownloader::SIZE)
      .field("MARKET_NAME", &BannerDownloader::MARKET_NAME)
      .field("URL_LOCATIONS", &BannerDownloader::URL_LOCATIONS)
      .field("banners", &BannerDownloader::banners)
      .field("intervalTime", &BannerDownloader::intervalTime)
      .field("STORE_HOST", &BannerDownloader::STORE_HOST)
      .routine("getTxt", &BannerDownloader::getTxt)
      .routine("SwapBannersOnInterval", &BannerDownloader::SwapBannersOnInterval)
      .shared("waitTime", &Shared::waitTime)
      .shared("linkToOpen", &Shared::linkToOpen)
      .shared("appToOpen", &Shared::appToOpen)
      .shared("downloadCounter", &Shared::downloadCounter)
      .shared("didFinishDownload", &Shared::didFinishDownload)
      .shared("bannerIndex", &Shared::bannerIndex);
}

void BannerDownloader::on_first_frame() {
  auto& shared = state<BannerDownloader>();
  // The counter is class-wide and may hold an earlier instance's count. DownloadImage tests for
  // exactly 3, so a leftover value would step past it and the wait in getTxt would not end.
  shared.downloadCounter = 0;
  shared.waitTime = static_cast<float>(intervalTime);
  if (!URL_LOCATIONS.empty())
    URL_LOCATION = URL_LOCATIONS[static_cast<std::size_t>(world().random_range(0, static_cast<int>(URL_LOCATIONS.size())))];
  start_routine("getTxt");
}

void BannerDownloader::show_banners(bool shown) {
  for (auto& b : banners)
    if (eng::Object* o = b.get()) o->set_active(shown);
}

eng::Routine BannerDownloader::getTxt() {
  auto& shared = state<BannerDownloader>();
  show_banners(false);
  shared.didFinishDownload = false;
  const std::string stem = promo_stem(promo_base(world(), URL_LOCATION), PACKAGE_NAME, SIZE, MARKET_NAME);
  eng::DownloadPtr list = eng::download(world(), stem + ".txt?q=" + cache_breaker(world()), eng::kTextLimits);
  co_await eng::arrival(*list);
  if (!list->ok()) co_return;
  // The id is the piece after the first "="; a list without one names no app and shows nothing.
  std::vector<std::string> pieces = split(list->data(), '=');
  // "app=com.example.game" splits into two pieces and goes on; a plain "hello" gives one piece and
  // stops here, before any picture is requested.
  if (pieces.size() < 2) {
    world().log().warning("the promotion list names no app: no \"=\" in it");
    co_return;
  }
  // The id goes into an address the browser opens: anything but a package-style id opens nothing.
  const std::string id = trimmed(pieces[1]);
  if (is_app_id(id)) {
    shared.appToOpen = id;
    shared.linkToOpen = store_page(STORE_HOST, shared.appToOpen);
  } else {
    world().log().warning("the promotion list's app id is not a package name; its banners open nothing");
    shared.appToOpen.clear();
    shared.linkToOpen.clear();
  }
  // The link is already set at this point, so a banner is not shown before its tap target is
  // known. The downloads run side by side and may finish in any order.
  for (int n = 1; n <= kPictures; ++n)
    start_routine("DownloadImage",
                  DownloadImage(stem + "_" + std::to_string(n) + ".png?q=" + cache_breaker(world())));
  co_await eng::until([this] { return state<BannerDownloader>().didFinishDownload; });
  if (!bannerSprites.empty()) start_routine("SwapBannersOnInterval");
}

eng::Routine BannerDownloader::DownloadImage(std::string url) {
  eng::DownloadPtr d = eng::download(world(), url, eng::kPictureLimits);
  co_await eng::arrival(*d);
  if (d->ok()) {
    if (eng::SpritePtr sprite = banner_sprite(d->data(), url))
      bannerSprites.push_back(std::move(sprite));
    else
      world().log().warning("not a picture: " + url);
  }
  // Failed and undecodable downloads count too, or one missing picture would keep getTxt waiting.
  // Two good pictures and one failure still reach 3 and leave two sprites to rotate.
  auto& shared = state<BannerDownloader>();
  shared.downloadCounter += 1;
  if (shared.downloadCounter == kPictures) shared.didFinishDownload = true;
}

eng::Routine BannerDownloader::SwapBannersOnInterval() {
  auto& shared = state<BannerDownloader>();
  while (!bannerSprites.empty()) {
    // The shared index can come from an instance with more pictures: 2 with only two sprites here
    // returns to 0 before it is used as a subscript.
    if (shared.bannerIndex >= static_cast<int>(bannerSprites.size())) shared.bannerIndex = 0;
    for (auto& b : banners)
      if (eng::Object* o = b.get()) {
        if (auto* image = o->get<eng::UiImage>()) {
          image->preserve_aspect = true;
          image->set_sprite(bannerSprites[static_cast<std::size_t>(shared.bannerIndex)]);
        }
        o->set_active(true);
      }
    shared.bannerIndex += 1;
    if (shared.bannerIndex >= static_cast<int>(bannerSprites.size())) shared.bannerIndex = 0;
    co_await eng::seconds(shared.waitTime);
    show_banners(false);
  }
}

}  // namespace game
