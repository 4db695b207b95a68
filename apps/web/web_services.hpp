// The page's back ends of the engine's platform services: downloads through the browser's fetch (size and time
// limits kept; another site must allow it by CORS), web addresses opened in a new tab, the orientation probe's
// platform objects answered from screen.orientation, and the device's cameras through getUserMedia video.
// main.cpp provides them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera_device.hpp"
#include "engine/platform_bridge.hpp"
#include "engine/url_opener.hpp"
#include "engine/web_download.hpp"

namespace web {

class FetchWebFetcher final : public eng::WebFetcher {
 public:
  FetchWebFetcher();
  ~FetchWebFetcher() override;
  void begin(std::uint64_t ticket, const eng::DownloadRequest& request) override;
  void collect(std::vector<std::pair<std::uint64_t, eng::DownloadResult>>& finished) override;
  /// A fetch the page finished: the body, or an error text.
  void finish(std::uint64_t ticket, eng::DownloadResult result) { done_.emplace_back(ticket, std::move(result)); }

 private:
  std::vector<std::pair<std::uint64_t, eng::DownloadResult>> done_;
};

class TabUrlOpener final : public eng::UrlOpener {
 public:
  void open(const std::string& address) override;
};

/// The display's rotation is screen.orientation's angle in quarter turns, the configuration's orientation its type.
class ScreenOrientationBridge final : public eng::PlatformBridge {
 public:
  eng::PlatformObjectPtr current_activity() override;
};

/// The cameras the browser listed when the page started (names as it gives them once the camera is allowed,
/// "Camera N" before); a stream asks for the camera when started and takes the video's newest frame at each poll.
class BrowserCameraDevices final : public eng::CameraDevices {
 public:
  std::vector<eng::CameraDeviceInfo> devices() override;
  std::unique_ptr<eng::CameraStream> open(const std::string& name) override;
};

}  // namespace web
