/*
 * Stateless helpers that pick the promotion server's base address, join names and store addresses,
 * clean up and split text, and turn downloaded bytes into a sprite. The joining functions insert
 * their pieces as they are, so an id has to pass is_app_id before store_page gets it.
 */
#include "game/host/promo_server.hpp"

#include <cctype>
#include <ctime>

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace game {

std::string promo_base(eng::World& world, std::string_view scene_base) {
  // A provided PromoServer with an empty base counts as unset, and the scene's address is used.
  if (const PromoServer* server = world.service<PromoServer>(); server && !server->base.empty()) return server->base;
  return std::string(scene_base);
}

std::string promo_stem(std::string_view base, std::string_view package, std::string_view size,
                       std::string_view market) {
  return std::string(base) + "/" + std::string(package) + "." + std::string(size) + "." + std::string(market);
}

std::string cache_breaker(eng::World& world) { return eng::format_number(world.random_range(0.f, 100.f)); }

bool is_app_id(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  // The cast is needed because isalnum is undefined for negative values, which bytes above 127 are
  // where char is signed.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
  return true;
}

std::string trimmed(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string store_page(std::string_view store_host, std::string_view app_id) {
  return std::string(store_host) + "/store/apps/details?id=" + std::string(app_id);
}

std::string developer_page(std::string_view store_host) {
  return std::string(store_host) + "/store/apps/developer?id=Zentrova";
}

int day_of_month(const eng::World& world) {
  const std::time_t now = std::chrono::system_clock::to_time_t(world.now());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    // For "a|" the first find gives 1 and the piece "a"; from becomes 2, the end of the text, so
    // the next find fails and an empty last piece is added. Empty text likewise gives one empty
    // piece, so the result has at least one element.
    std::size_t at = text.find(separator, from);
    out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return out;
    from = at + 1;
  }
}

eng::SpritePtr banner_sprite(std::string_view bytes, std::string name) {
  auto picture = eng::decode_picture(bytes, 2048u * 2048u);
  if (!picture) return nullptr;
  return eng::picture_sprite(std::make_shared<const eng::Picture>(std::move(*picture)), std::move(name));
}

}  // namespace game
