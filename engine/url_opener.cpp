/*
 * Checks the text of an address and hands it to the opener service only if it passes. The result
 * of open_url reports that check alone: it is true even when the world has no opener.
 */
#include "engine/url_opener.hpp"

#include <cctype>

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace eng {

bool has_scheme(std::string_view address, std::string_view scheme) {
  if (address.size() < scheme.size()) return false;
  // Only the address is lowered, so a scheme given in capitals would never match. The cast is
  // needed because tolower is undefined for negative char values.
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  return true;
}

bool is_web_address(std::string_view address) {
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    // Bytes above 0x7f pass, so UTF-8 text is accepted.
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::size_t scheme = 0;
  if (has_scheme(address, "https://"))
    scheme = 8;
  else if (has_scheme(address, "http://"))
    scheme = 7;
  else
    return false;
  // A host must follow: "http://" alone or "http:///path" names nothing.
  return address.size() > scheme && address[scheme] != '/';
}

bool open_url(World& world, std::string_view address) {
  if (!is_web_address(address)) {
    world.log().error("not opening \"" + std::string(address) + "\": only http and https addresses are opened");
    return false;
  }
  if (world.tracing()) world.trace("url", json_quote(address));
  if (UrlOpener* opener = world.service<UrlOpener>()) opener->open(std::string(address));
  return true;
}

}  // namespace eng
