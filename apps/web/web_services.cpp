#include "apps/web/web_services.hpp"

#include <emscripten.h>

#include <cstdlib>

extern "C" {
/// Starts fetching `address` (defined in web_shell.js); the page answers through web_fetch_done.
void web_fetch_begin(double ticket, const char* address, double max_bytes, double total_seconds);
void web_open_tab(const char* address);
/// screen.orientation's angle (0, 90, 180, 270), and whether its type is a landscape one.
int web_screen_angle();
int web_screen_landscape();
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
