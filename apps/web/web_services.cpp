#include "apps/web/web_services.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

extern "C" {
/// Starts fetching `address` (defined in web_shell.js); the page answers through web_fetch_done.
void web_fetch_begin(double ticket, const char* address, double max_bytes, double total_seconds);
void web_open_tab(const char* address);
/// screen.orientation's angle (0, 90, 180, 270), and whether its type is a landscape one.
int web_screen_angle();
int web_screen_landscape();
/// The cameras listed: how many, the name of one (malloc'd) and whether it faces the user.
int web_camera_count();
char* web_camera_name(int index);
int web_camera_front(int index);
/// Asks for camera `index`'s video (the browser may ask the user); stops it.
void web_camera_start(int index);
void web_camera_stop();
/// The video's size (0 before its first frame), and its newest frame as malloc'd RGBA bytes of the size written
/// to `width` and `height` (at most 640 wide), or null when it shows nothing new.
int web_camera_video_width();
int web_camera_video_height();
std::uint8_t* web_camera_frame(int* width, int* height);
}

namespace web {
namespace {
// The one fetcher the page's answers go to.
FetchWebFetcher* g_fetcher = nullptr;
}  // namespace

FetchWebFetcher::FetchWebFetcher() { g_fetcher = this; }
FetchWebFetcher::~FetchWebFetcher() {
  if (g_fetcher == this) g_fetcher = nullptr;
}

void FetchWebFetcher::begin(std::uint64_t ticket, const eng::DownloadRequest& request) {
  web_fetch_begin(static_cast<double>(ticket), request.address.c_str(), static_cast<double>(request.limits.max_bytes),
                  request.limits.total_seconds);
}

void FetchWebFetcher::collect(std::vector<std::pair<std::uint64_t, eng::DownloadResult>>& finished) {
  for (auto& d : done_) finished.push_back(std::move(d));
  done_.clear();
}

void TabUrlOpener::open(const std::string& address) {
  if (eng::is_web_address(address)) web_open_tab(address.c_str());
}

namespace {

/// One of the objects the orientation probe walks through, as on Android.
class ScreenObject final : public eng::PlatformObject {
 public:
  enum class Kind { activity, window_manager, resources, configuration, display };
  explicit ScreenObject(Kind kind) : kind_(kind) {}

  eng::PlatformObjectPtr call_object(std::string_view method, std::optional<std::string_view> arg) override {
    if (kind_ == Kind::activity && method == "getSystemService" && arg == "window") return make(Kind::window_manager);
    if (kind_ == Kind::activity && method == "getResources" && !arg) return make(Kind::resources);
    if (kind_ == Kind::resources && method == "getConfiguration" && !arg) return make(Kind::configuration);
    if (kind_ == Kind::window_manager && method == "getDefaultDisplay" && !arg) return make(Kind::display);
    throw eng::PlatformCallError("no method " + std::string(method));
  }
  int call_int(std::string_view method) override {
    if (kind_ == Kind::display && method == "getRotation") return (web_screen_angle() / 90) % 4;
    throw eng::PlatformCallError("no method " + std::string(method));
  }
  int int_field(std::string_view field) override {
    constexpr int kPortrait = 1, kLandscape = 2;
    if (kind_ == Kind::configuration && field == "orientation") return web_screen_landscape() ? kLandscape : kPortrait;
    throw eng::PlatformCallError("no field " + std::string(field));
  }

 private:
  static eng::PlatformObjectPtr make(Kind kind) { return std::make_shared<ScreenObject>(kind); }
  Kind kind_;
};

}  // namespace

eng::PlatformObjectPtr ScreenOrientationBridge::current_activity() {
  return std::make_shared<ScreenObject>(ScreenObject::Kind::activity);
}

namespace {

class BrowserCameraStream final : public eng::CameraStream {
 public:
  explicit BrowserCameraStream(int index) : index_(index) {}
  ~BrowserCameraStream() override { stop(); }
  bool start() override {
    picture_ = nullptr;
    web_camera_start(index_);
    playing_ = true;
    return true;
  }
  void stop() override {
    if (playing_) web_camera_stop();
    playing_ = false;
  }
  [[nodiscard]] bool playing() const override { return playing_; }
  bool poll() override {
    if (!playing_) return false;
    int w = 0, h = 0;
    std::uint8_t* bytes = web_camera_frame(&w, &h);
    if (bytes == nullptr) return false;
    auto picture = std::make_shared<eng::Picture>();
    picture->width = w;
    picture->height = h;
    picture->rgba.assign(bytes, bytes + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::free(bytes);
    picture_ = std::move(picture);
    return true;
  }
  // The browser turns the video upright itself; before its first frame the size is the placeholder.
  [[nodiscard]] int width() const override { return picture_ ? web_camera_video_width() : 16; }
  [[nodiscard]] int height() const override { return picture_ ? web_camera_video_height() : 16; }
  [[nodiscard]] int rotation() const override { return 0; }
  [[nodiscard]] eng::PicturePtr picture() const override { return picture_; }

 private:
  int index_;
  bool playing_ = false;
  eng::PicturePtr picture_;
};

std::string camera_name(int index) {
  char* name = web_camera_name(index);
  std::string out = name != nullptr ? name : "";
  std::free(name);
  return out;
}

}  // namespace

std::vector<eng::CameraDeviceInfo> BrowserCameraDevices::devices() {
  std::vector<eng::CameraDeviceInfo> out;
  for (int i = 0; i < web_camera_count(); ++i) out.push_back({camera_name(i), web_camera_front(i) != 0});
  return out;
}

std::unique_ptr<eng::CameraStream> BrowserCameraDevices::open(const std::string& name) {
  for (int i = 0; i < web_camera_count(); ++i)
    if (camera_name(i) == name) return std::make_unique<BrowserCameraStream>(i);
  return nullptr;
}

}  // namespace web

extern "C" {
/// A fetch ended: `size` bytes at `data` (freed here), or the error text `error` when it is not empty.
EMSCRIPTEN_KEEPALIVE void web_fetch_done(double ticket, char* data, int size, const char* error) {
  eng::DownloadResult result;
  result.error = error;
  if (data != nullptr) result.data.assign(data, static_cast<std::size_t>(size));
  std::free(data);
  if (web::g_fetcher != nullptr) web::g_fetcher->finish(static_cast<std::uint64_t>(ticket), std::move(result));
}
}
