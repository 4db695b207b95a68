// What both banner components share about the promotion server: its file names and addresses, the check of an
// advertised app id, the store page it leads to, the day the cache is dated by, and the program's override of
// the scene's base address (`paintball-sim --promo-server ADDRESS`, `paintball --promo-server ADDRESS`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/picture.hpp"
#include "engine/sprite.hpp"

namespace eng {
class World;
}

namespace game {

/// A base address the program sets for the whole run in place of the scene's; provided as a world service.
struct PromoServer {
  std::string base;
};

/// The scene's base address, or the program's when it set one.
[[nodiscard]] std::string promo_base(eng::World& world, std::string_view scene_base);
/// `B/P.S.M` — the server's name for this app's files, before ".txt" or "_n.png".
[[nodiscard]] std::string promo_stem(std::string_view base, std::string_view package, std::string_view size,
                                     std::string_view market);
/// A random number from 0 up to 100 in decimal, that keeps caches between us and the server out of the way.
[[nodiscard]] std::string cache_breaker(eng::World& world);
/// A package-style app id: letters, digits, '_' and '.', 1 to 255 characters. Nothing else goes into a store
/// address that the browser opens.
[[nodiscard]] bool is_app_id(std::string_view id);
/// The text without the blanks and line ends around it (a list file often ends in a line end).
[[nodiscard]] std::string trimmed(std::string_view text);
/// The store's web page of an app.
[[nodiscard]] std::string store_page(std::string_view store_host, std::string_view app_id);
/// The store's web page of the maker's apps.
[[nodiscard]] std::string developer_page(std::string_view store_host);
/// Today's day of the month on the device's calendar, at the world's date clock.
[[nodiscard]] int day_of_month(const eng::World& world);
/// A text split at each `separator`, empty pieces kept ("a||b" gives "a", "", "b").
[[nodiscard]] std::vector<std::string> split(std::string_view text, char separator);
/// A banner's picture from downloaded bytes: decoded, at most 2048 x 2048, pivot at the centre, 100 pixels to a
/// unit. Null when the bytes are no picture.
[[nodiscard]] eng::SpritePtr banner_sprite(std::string_view bytes, std::string name);

}  // namespace game
