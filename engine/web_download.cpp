/*
 * Carries downloads from request to delivery. begin puts each one in ready_ when its result is
 * known at once, or in pending_ under a ticket while the fetcher works. deliver empties ready_,
 * then matches the fetcher's answers to pending_ by ticket, and both routes end in finish. A
 * download is thus never done when begin returns, even if its file has already been read.
 */
#include "engine/web_download.hpp"

#include <algorithm>
#include <fstream>

#include "engine/format.hpp"
#include "engine/url_opener.hpp"
#include "engine/world.hpp"

namespace eng {

namespace {

DownloadResult read_file(const std::string& path, const DownloadLimits& limits) {
  std::error_code ec;
  // The error_code overloads report trouble without throwing. A directory fails here too, as it is
  // not a regular file.
  if (!std::filesystem::is_regular_file(path, ec)) return {"no such file: " + path, {}};
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return {"cannot read " + path, {}};
  // Tested before the buffer is allocated; a file of exactly max_bytes is still accepted.
  if (size > limits.max_bytes) return {"too large: " + std::to_string(size) + " bytes", {}};
  std::ifstream in(path, std::ios::binary);
  std::string data(static_cast<std::size_t>(size), '\0');
  // A file that shrank after its size was taken gives a short read, which fails instead of
  // returning part of the data. An empty file succeeds with empty data.
  if (!in.read(data.data(), static_cast<std::streamsize>(size))) return {"cannot read " + path, {}};
  return {{}, std::move(data)};
}

}  // namespace

std::string file_address_path(std::string_view address) {
  if (!has_scheme(address, "file://")) return {};
  std::string_view path = address.substr(7);
  // A query or fragment means nothing to a file (the banners add one to get past caches).
  path = path.substr(0, path.find_first_of("?#"));
  // "file:///a" names "/a"; "file:////a", as an absolute path appended to "file:///", names it too.
  while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.remove_prefix(1);
  // A host before the path would leave "host/a", which is refused for lacking the leading slash.
  if (path.empty() || path[0] != '/') return {};
  return std::string(path);
}

bool is_download_address(std::string_view address) {
  return is_web_address(address) || !file_address_path(address).empty();
}

std::string file_address_of(std::string_view absolute_path) { return "file://" + std::string(absolute_path); }

DownloadPtr download(World& world, std::string_view address, const DownloadLimits& limits) {
  return world.downloads().begin(address, limits);
}

DownloadPtr Downloads::begin(std::string_view address, const DownloadLimits& limits) {
  auto d = std::make_shared<Download>(std::string(address));
  if (world_.tracing()) world_.trace("download", json_quote(address));
  if (std::string path = file_address_path(address); !path.empty()) {
    // The file is read during this call, but its result waits in ready_ for deliver, so callers
    // see the same timing as for a web download.
    ready_.emplace_back(d, read_file(path, limits));
  } else if (!is_web_address(address)) {
    ready_.emplace_back(d, DownloadResult{"not an http, https or file address: " + std::string(address), {}});
  } else if (WebFetcher* fetcher = world_.service<WebFetcher>()) {
    std::uint64_t ticket = next_ticket_++;
    // The list shares ownership, so a download still completes and is traced if the caller lets go
    // of it. It is entered before the fetcher starts, so the ticket is known by the time an answer
    // exists.
    pending_.emplace_back(ticket, d);
    fetcher->begin(ticket, DownloadRequest{std::string(address), limits});
  } else {
    ready_.emplace_back(d, DownloadResult{"no web access", {}});
  }
  return d;
}

void Downloads::finish(const DownloadPtr& d, DownloadResult result) {
  // Traced first, because the move below takes the error and data out of result.
  if (world_.tracing()) {
    if (result.error.empty())
      world_.trace("downloaded", json_quote(d->address()) + " " + std::to_string(result.data.size()));
    else
      world_.trace("download-failed", json_quote(d->address()) + " " + json_quote(result.error));
  }
  d->result_ = std::move(result);
  d->done_ = true;
}

void Downloads::deliver() {
  if (!ready_.empty()) {
    // The loop works on a list of its own, so an entry added to ready_ meanwhile would wait for
    // the next call and not disturb the iteration.
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& [d, result] : ready) finish(d, std::move(result));
  }
  if (pending_.empty()) return;
  WebFetcher* fetcher = world_.service<WebFetcher>();
  if (!fetcher) return;
  // collect appends, so the previous call's answers must go first; the vector is a member so that
  // its storage is reused.
  finished_.clear();
  fetcher->collect(finished_);
  for (auto& [ticket, result] : finished_) {
    // The binding is captured by value: clang 14 does not capture structured bindings.
    auto it = std::find_if(pending_.begin(), pending_.end(), [t = ticket](const auto& p) { return p.first == t; });
    // An answer whose ticket is not pending, such as a repeated one, is dropped.
    if (it == pending_.end()) continue;
    // Taken out before the erase, which invalidates the iterator.
    DownloadPtr d = std::move(it->second);
    pending_.erase(it);
    finish(d, std::move(result));
  }
}

void FakeWebFetcher::begin(std::uint64_t ticket, const DownloadRequest& request) {
  // Recorded with its query, though the lookup below drops it: "a.png?v=2" is answered from the
  // entry for "a.png".
  asked_.push_back(request.address);
  std::string_view address = request.address;
  address = address.substr(0, address.find('?'));
  auto it = bodies_.find(address);
  if (it == bodies_.end())
    due_.emplace_back(ticket, DownloadResult{"HTTP 404", {}});
  else if (it->second.size() > request.limits.max_bytes)
    due_.emplace_back(ticket, DownloadResult{"too large", {}});
  else
    due_.emplace_back(ticket, DownloadResult{{}, it->second});
}

void FakeWebFetcher::collect(std::vector<std::pair<std::uint64_t, DownloadResult>>& finished) {
  // Answers wait in due_ until this call, so even the fake never completes a download inside
  // begin.
  for (auto& d : due_) finished.push_back(std::move(d));
  due_.clear();
}

}  // namespace eng
