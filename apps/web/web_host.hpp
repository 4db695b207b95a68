// The host activity of the web page: the game keeps its desktop ways (its own exit panel, no adverts, no
// analytics), and the device's calls go to the browser: Vibrate to navigator.vibrate, Flash to the camera's torch,
// the camera permission to getUserMedia, Rate, Share and More to the Web Share API or links (web_shell.js).
#pragma once

#include "engine/host_activity.hpp"

namespace web {

class WebHost final : public eng::NoHostActivity {
 public:
  void call(std::string_view method, std::optional<std::string_view> arg) override;
  bool call_bool(std::string_view method) override;
};

}  // namespace web
