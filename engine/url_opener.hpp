// Opening a web address in the device's browser: the http/https check, the `url` trace line and the program's
// opener (SDL on the desktop; none in the driver and the tests, where the trace line is the record).
#pragma once

#include <string>
#include <string_view>

namespace eng {

class World;

/// The program's way of handing an address to the browser; provided to the world as a service.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const std::string& address) = 0;
};

/// Whether an address begins with a scheme such as "file://", in either letter case (`scheme` in lower case).
[[nodiscard]] bool has_scheme(std::string_view address, std::string_view scheme);

/// "http://" or "https://" (either letter case) and a host, with no blanks or control characters anywhere.
[[nodiscard]] bool is_web_address(std::string_view address);

/// Opens a web address with the world's opener, if it has one, and traces it as `url "ADDRESS"`. Any other
/// address (file:, intent:, javascript:, a bare word) is refused with an error line in the log. False when refused.
bool open_url(World& world, std::string_view address);

}  // namespace eng
