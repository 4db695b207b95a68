// Web downloads of text and pictures by address (http, https and file), for the promotion banners. A download
// never blocks a frame: it is begun at once and its result arrives at the input step of a later frame, so a
// routine waits for it with `co_await arrival(*d)`, holding `d` meanwhile.
#pragma once

// How a download runs:
//   file:// addresses are read by the engine itself (a plain file read, any platform's file system);
//   http:// and https:// go to the program's WebFetcher back end (libcurl on a worker thread on the desktop,
//   the browser's fetch on the web), which must not block the caller and hands finished downloads back through
//   collect(), called on the main thread once a frame. Without a back end they fail with "no web access".
// Every download is traced as `download "ADDRESS"` when begun and `downloaded "ADDRESS" N` (bytes) or
// `download-failed "ADDRESS" "ERROR"` when its result arrives.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine.hpp"

namespace eng {

class World;

/// What one download may take; past either limit it fails.
struct DownloadLimits {
  std::size_t max_bytes = 4u << 20;  ///< a larger answer is refused ("too large"), not cut short
  double connect_seconds = 5;        ///< to reach the server
  double total_seconds = 10;         ///< for the whole download
};

/// A list text from a server: small.
inline constexpr DownloadLimits kTextLimits{64u << 10, 5, 10};
/// A picture: at most 4 MiB.
inline constexpr DownloadLimits kPictureLimits{4u << 20, 5, 10};

struct DownloadRequest {
  std::string address;
  DownloadLimits limits;
};

/// A finished download: the body, or an error text (a transport failure, an HTTP status of 400 or more,
/// a limit passed). Exactly one of them is meaningful: `error` empty means success.
struct DownloadResult {
  std::string error;
  std::string data;
};

/// The platform's back end for http and https, provided to the world as a service (`world.provide<WebFetcher>`).
class WebFetcher {
 public:
  virtual ~WebFetcher() = default;
  /// Starts fetching; returns at once. `ticket` comes back with the result.
  virtual void begin(std::uint64_t ticket, const DownloadRequest& request) = 0;
  /// Appends the downloads finished since the last call. Called on the main thread, once a frame.
  virtual void collect(std::vector<std::pair<std::uint64_t, DownloadResult>>& finished) = 0;
};

/// One download, as the component that asked for it holds it.
class Download {
 public:
  explicit Download(std::string address) : address_(std::move(address)) {}
  [[nodiscard]] const std::string& address() const { return address_; }
  /// The result has arrived (successful or not).
  [[nodiscard]] bool done() const { return done_; }
  [[nodiscard]] bool ok() const { return done_ && result_.error.empty(); }
  /// Empty on success.
  [[nodiscard]] const std::string& error() const { return result_.error; }
  /// The bytes downloaded (text or an encoded picture).
  [[nodiscard]] const std::string& data() const { return result_.data; }

 private:
  friend class Downloads;
  std::string address_;
  bool done_ = false;
  DownloadResult result_;
};

using DownloadPtr = std::shared_ptr<Download>;

/// Waits until the download's result has arrived. The caller keeps the download alive across the wait.
[[nodiscard]] inline WaitAwaiter arrival(const Download& d) {
  return until([p = &d] { return p->done(); });
}

/// Begins a download of `address` within `limits`. Any address but http, https and file fails (next frame)
/// with an error naming it.
[[nodiscard]] DownloadPtr download(World& world, std::string_view address, const DownloadLimits& limits);

/// The world's downloads in flight; the world delivers their results at the input step of each frame.
class Downloads {
 public:
  explicit Downloads(World& world) : world_(world) {}
  DownloadPtr begin(std::string_view address, const DownloadLimits& limits);
  /// Hands every result that has arrived to its download.
  void deliver();
  [[nodiscard]] bool idle() const { return pending_.empty() && ready_.empty(); }

 private:
  void finish(const DownloadPtr& d, DownloadResult result);
  World& world_;
  std::uint64_t next_ticket_ = 1;
  std::vector<std::pair<std::uint64_t, DownloadPtr>> pending_;  // with the back end
  std::vector<std::pair<DownloadPtr, DownloadResult>> ready_;   // read or refused by the engine, due next frame
  std::vector<std::pair<std::uint64_t, DownloadResult>> finished_;
};

/// The path a file:// address names ("file:///a/b?q=1" is "/a/b"), or "" when it is no file address.
[[nodiscard]] std::string file_address_path(std::string_view address);
/// Whether `download` can fetch an address at all: an http, https or file address.
[[nodiscard]] bool is_download_address(std::string_view address);
/// The file:// address of an absolute path.
[[nodiscard]] std::string file_address_of(std::string_view absolute_path);

/// A back end for tests: answers each address from a table (matched without its "?query"), in the frame after
/// it was asked, within the request's size limit; an address not in the table fails with "HTTP 404".
class FakeWebFetcher final : public WebFetcher {
 public:
  void serve(std::string address, std::string body) { bodies_[std::move(address)] = std::move(body); }
  void begin(std::uint64_t ticket, const DownloadRequest& request) override;
  void collect(std::vector<std::pair<std::uint64_t, DownloadResult>>& finished) override;
  /// Every address asked for, in order.
  [[nodiscard]] const std::vector<std::string>& asked() const { return asked_; }

 private:
  std::map<std::string, std::string, std::less<>> bodies_;
  std::vector<std::pair<std::uint64_t, DownloadResult>> due_;
  std::vector<std::string> asked_;
};

}  // namespace eng
