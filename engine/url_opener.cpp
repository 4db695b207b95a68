#include "engine/url_opener.hpp"

#include <cctype>

#include "engine/format.hpp"
#include "engine/world.hpp"

namespace eng {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool is_web_address(std::string_view address) {
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::size_t scheme = 0;
  if (starts_with_ignoring_case(address, "https://"))
    scheme = 8;
  else if (starts_with_ignoring_case(address, "http://"))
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
