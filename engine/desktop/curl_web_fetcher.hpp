// The desktop's web fetching: libcurl on one worker thread that runs every download side by side, with the
// request's connect and total timeouts and size limit. Only http and https are spoken, redirects included.
// The worker opens libcurl itself when it starts, so that nothing of it is loaded on the way to the first frame.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/web_download.hpp"

namespace eng {

class CurlWebFetcher final : public WebFetcher {
 public:
  CurlWebFetcher();
  /// Abandons the downloads in flight and waits for the worker.
  ~CurlWebFetcher() override;
  CurlWebFetcher(const CurlWebFetcher&) = delete;
  CurlWebFetcher& operator=(const CurlWebFetcher&) = delete;

  void begin(std::uint64_t ticket, const DownloadRequest& request) override;
  void collect(std::vector<std::pair<std::uint64_t, DownloadResult>>& finished) override;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;  // wakes a worker that has no libcurl
  std::deque<std::pair<std::uint64_t, DownloadRequest>> requests_;
  std::vector<std::pair<std::uint64_t, DownloadResult>> finished_;
  bool stop_ = false;
  void* multi_ = nullptr;  // the worker's CURLM handle while it runs, woken when a request comes in
  std::thread worker_;     // last, so that it starts once the rest is built
};

}  // namespace eng
