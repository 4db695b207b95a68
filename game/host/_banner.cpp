/*
 * Refreshes a small picture cache when the stored day differs from today, otherwise reuses it, and
 * runs a slideshow over the banner objects. A refresh is a chain of routines: getTxt clears the
 * records and fetches the list, then DownloadImg and SaveImg take turns, one picture at a time,
 * until one of them starts the carousel or hides the banners. The stored day, picture count and
 * list text carry the cache from run to run, and the files are found by number alone. Two flags
 * keep the menu's wish apart from the slideshow having a picture to show.
 */
#include "game/host/_banner.hpp"

#include "engine/routine.hpp"
#include "engine/ui_image.hpp"
#include "engine/web_download.hpp"
#include "engine/world.hpp"
#include "game/core/settings_keys.hpp"
#include "game/host/promo_server.hpp"

namespace game {

namespace {
/// Pictures this small are a server's placeholder, not a banner.
constexpr std::size_t kSmallestPicture = 50000;
/// An encoded picture this short holds next to nothing.
constexpr std::size_t kSmallestPng = 512;
/// The download sequence stops after this picture.
constexpr int kLastPicture = 4;
}  // namespace

// The routines listed here are started by name alone, so these strings must match the
// start_routine calls. SaveImg and StartWWWForLocal take arguments and are handed over as routine
// objects instead.
void _banner::describe(eng::ClassTable<_banner>& t) {
  t.field("PACKAGE_NAME", &_banner::PACKAGE_NAME)
      .field("URL_LOCATION", &_banner::URL_LOCATION)
      .field("SIZE", &_banner::SIZE)
      .field("MARKET_NAME", &_banner::MARKET_NAME)
      .field("banners", &_banner::banners)
      .field("maximumPicturesAllowed", &_banner::maximumPicturesAllowed)
      .field("SlideShowPause", &_banner::SlideShowPause)
      .message("enableeBanner", &_banner::enableeBanner)
      .message("disableBanner", &_banner::disableBanner)
      .routine("getTxt", &_banner::getTxt)
      .routine("DownloadImg", &_banner::DownloadImg)
      .routine("carousel", &_banner::carousel)
      .routine("DELETEALL", &_banner::DELETEALL)
      .shared("currentUrl", &Shared::currentUrl)
      .shared("waitTime", &Shared::waitTime)
      .shared("didGetImages", &Shared::didGetImages);
}

std::string _banner::cache_name(int n) { return "Com" + std::to_string(n) + ".png"; }

std::string _banner::stem() {
  return promo_stem(promo_base(world(), URL_LOCATION), PACKAGE_NAME, SIZE, MARKET_NAME);
}

void _banner::show_banners(bool shown) {
  for (auto& b : banners)
    if (eng::Object* o = b.get()) o->set_active(shown);
}

// Before the first slide this only records the wish, and carousel acts on it once a picture is in
// place, so banners without a picture stay hidden.
void _banner::enableeBanner() {
  wanted_ = true;
  if (showing_) show_banners(true);
}

void _banner::disableBanner() {
  wanted_ = false;
  show_banners(false);
}

// With maxNum at 0 carousel would start no load, so hiding the banners is all that is left to do.
void _banner::carousel_or_hide() {
  if (maxNum > 0)
    start_routine("carousel");
  else
    show_banners(false);
}

void _banner::on_first_frame() {
  auto& shared = state<_banner>();
  shared.waitTime = SlideShowPause;
  show_banners(false);
  curUpdate = day_of_month(world());
  LastUpdate = read(world(), keys::Last);
  shared.currentUrl = read(world(), keys::Links);
  world().log().warning(std::to_string(curUpdate) + " " + std::to_string(LastUpdate) + " " + shared.currentUrl);
  // With 14 stored, day 14 reuses the cache and day 15 refreshes it. The 0 that DELETEALL stores
  // matches no day, so it forces a refresh at the next start.
  if (LastUpdate == curUpdate) {
    allLinks = shared.currentUrl;
    links = split(allLinks, '|');
    world().log().normal("IS UPDATED");
    maxNum = read(world(), keys::maxNu);
    start_routine("carousel");
  } else {
    maxNum = 0;
    start_routine("getTxt");
  }
}

eng::Routine _banner::getTxt() {
  auto& shared = state<_banner>();
  // Awaited rather than started: the clearing must end before the new list is stored, or it would
  // overwrite that text and zero the new count.
  co_await DELETEALL();
  const std::string address = stem() + ".txt";
  world().log().normal(address);
  eng::DownloadPtr list = eng::download(world(), address, eng::kTextLimits);
  co_await eng::arrival(*list);
  shared.currentUrl = allLinks = list->data();
  links = split(allLinks, '|');
  write(world(), keys::Links, allLinks);
  if (!list->ok()) {
    world().log().warning("NO TXT FILE FOUND :" + address);
    maxNum = 0;
    show_banners(false);
    co_return;
  }
  if (allLinks == "DELETE")
    start_routine("DELETEALL");
  else
    start_routine("DownloadImg");
}

eng::Routine _banner::DownloadImg() {
  eng::DownloadPtr d = eng::download(world(), stem() + "_" + std::to_string(Num) + ".png?q=", eng::kPictureLimits);
  co_await eng::arrival(*d);
  // A failed download ends the chain and still records today, so another start on the same day
  // uses what is cached and does not ask the server again.
  if (!d->ok()) {
    LastUpdate = day_of_month(world());
    write(world(), keys::Last, LastUpdate);
    world().log().normal("WWW Error: " + d->error());
    carousel_or_hide();
    co_return;
  }
  // This exit leaves the stored day alone. If the first picture is 50000 bytes or less, the day is
  // still 0 and the next start tries again.
  if (d->data().size() <= kSmallestPicture) {
    carousel_or_hide();
    co_return;
  }
  eng::SpritePtr texture = banner_sprite(d->data(), cache_name(Num));
  start_routine("SaveImg", SaveImg(std::move(texture)));
}

eng::Routine _banner::SaveImg(eng::SpritePtr texture) {
  co_await eng::end_of_frame();
  // Data that does not decode gives no picture, as short as an empty one.
  const std::string png = texture ? eng::encode_png(*texture->picture) : std::string();
  if (png.size() < kSmallestPng) {
    world().log().normal("Server error - empty picture" + std::to_string(png.size()));
    start_routine("carousel");
    co_return;
  }
  // With the default limit of 3, pictures 1 to 3 are saved and the fourth is downloaded but
  // refused here; the slideshow then runs on three.
  if (maximumPicturesAllowed < Num) {
    world().log().normal("Max image limit error");
    start_routine("carousel");
    co_return;
  }
  const std::string name = cache_name(Num);
  if (!world().data_folder().write(name, png)) {
    start_routine("carousel");
    co_return;
  }
  world().log().normal("SAVE" + world().data_folder().file(name).string());
  // The count rises only after the file is written, because carousel later loads Com1.png up to
  // that number without looking at the folder.
  maxNum += 1;
  write(world(), keys::maxNu, maxNum);
  Num += 1;
  // The day is recorded with the first picture, so a run that ends midway leaves a usable cache
  // for the rest of that day.
  if (maxNum == 1) {
    LastUpdate = day_of_month(world());
    write(world(), keys::Last, LastUpdate);
  }
  world().store().save();
  // Past the last picture the sequence ends; what was cached goes into the slideshow.
  if (Num <= kLastPicture)
    start_routine("DownloadImg");
  else
    start_routine("carousel");
}

eng::Routine _banner::carousel() {
  auto& shared = state<_banner>();
  if (!shared.didGetImages) {
    for (int n = 1; n <= maxNum; ++n) {
      const std::string name = cache_name(n);
      start_routine("StartWWWForLocal", StartWWWForLocal(world().data_folder().address_of(name), name));
    }
  }
  // The first picture to load ends this wait. Later ones join the rotation as they arrive, since
  // the size is read again on every slide.
  co_await eng::until([this] { return state<_banner>().didGetImages; });
  // A second banner of the run finds the pictures loaded by the first and none of its own: it shows nothing.
  if (bannerSprites.empty()) co_return;
  while (true) {
    if (counter >= static_cast<int>(bannerSprites.size())) counter = 0;
    for (auto& b : banners)
      if (eng::Object* o = b.get())
        if (auto* image = o->get<eng::UiImage>()) {
          image->preserve_aspect = true;
          image->set_sprite(bannerSprites[static_cast<std::size_t>(counter)]);
        }
    // Set even while the menu does not want the banners, so that enableeBanner can show the
    // current slide at once instead of waiting for the next.
    showing_ = true;
    if (wanted_) show_banners(true);
    counter += 1;
    if (counter >= static_cast<int>(bannerSprites.size())) counter = 0;
    co_await eng::seconds(shared.waitTime);
    show_banners(false);
  }
}

eng::Routine _banner::StartWWWForLocal(std::string url, std::string file) {
  eng::DownloadPtr d = eng::download(world(), url, eng::kPictureLimits);
  co_await eng::arrival(*d);
  if (!d->ok()) co_return;
  eng::SpritePtr sprite = eng::is_png(d->data()) ? banner_sprite(d->data(), file) : nullptr;
  if (!sprite) {
    // Only this program writes the cache, and only PNG: anything else there is damage, and goes.
    world().log().warning("the cached banner " + file + " is not a PNG picture; removed");
    world().data_folder().remove(file);
    co_return;
  }
  bannerSprites.push_back(std::move(sprite));
  state<_banner>().didGetImages = true;
}

// Clears the records, not the files: it counts up from Com1.png to the first number that cannot be
// read, then zeroes the stored day and count. With the count at 0 carousel loads none of the old
// pictures, and SaveImg writes new ones under the same names.
eng::Routine _banner::DELETEALL() {
  auto& shared = state<_banner>();
  show_banners(false);
  showing_ = false;
  num = 1;
  finished = false;
  while (!finished) {
    eng::DownloadPtr d = eng::download(world(), world().data_folder().address_of(cache_name(num)), eng::kPictureLimits);
    co_await eng::arrival(*d);
    if (d->ok()) {
      num += 1;
    } else {
      finished = true;
      world().log().normal("DELLETED ALL " + d->error());
    }
  }
  shared.currentUrl = " ";
  write(world(), keys::Links, shared.currentUrl);
  LastUpdate = 0;
  write(world(), keys::Last, 0);
  maxNum = 0;
  write(world(), keys::maxNu, 0);
  world().store().save();
  world().log().normal("DELLETEDALL");
}

}  // namespace game
