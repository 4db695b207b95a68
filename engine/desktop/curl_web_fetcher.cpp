#include "engine/desktop/curl_web_fetcher.hpp"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <string>

namespace eng {

namespace {

struct Transfer {
  std::uint64_t ticket = 0;
  std::size_t max_bytes = 0;
  bool too_large = false;
  std::string data;
  char error[CURL_ERROR_SIZE] = {};
};

std::size_t on_data(char* bytes, std::size_t size, std::size_t count, void* context) {
  auto* t = static_cast<Transfer*>(context);
  const std::size_t n = size * count;
  if (t->data.size() + n > t->max_bytes) {
    t->too_large = true;
    return 0;  // ends the transfer with a write error
  }
  t->data.append(bytes, n);
  return n;
}

CURL* make_easy(Transfer& t, const DownloadRequest& r) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, r.address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.limits.connect_seconds * 1000));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.limits.total_seconds * 1000));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits.max_bytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "paintball-sim");
  return easy;
}

DownloadResult result_of(CURL* easy, Transfer& t, CURLcode code) {
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return {"too large: more than " + std::to_string(t.max_bytes) + " bytes", {}};
  if (code != CURLE_OK) return {t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code)), {}};
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return {"HTTP " + std::to_string(status), {}};
  return {{}, std::move(t.data)};
}

}  // namespace

CurlWebFetcher::CurlWebFetcher() {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { run(); });
}

CurlWebFetcher::~CurlWebFetcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWebFetcher::begin(std::uint64_t ticket, const DownloadRequest& request) {
  {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(ticket, request);
  }
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlWebFetcher::collect(std::vector<std::pair<std::uint64_t, DownloadResult>>& finished) {
  std::lock_guard lock(mutex_);
  for (auto& f : finished_) finished.push_back(std::move(f));
  finished_.clear();
}

void CurlWebFetcher::run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  auto fail = [this](std::uint64_t ticket, std::string error) {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(ticket, DownloadResult{std::move(error), {}});
  };
  while (true) {
    std::deque<std::pair<std::uint64_t, DownloadRequest>> incoming;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      incoming.swap(requests_);
    }
    for (auto& [ticket, request] : incoming) {
      auto t = std::make_unique<Transfer>();
      t->ticket = ticket;
      t->max_bytes = request.limits.max_bytes;
      CURL* easy = multi ? make_easy(*t, request) : nullptr;
      if (!easy) {
        fail(ticket, "cannot start a download");
        continue;
      }
      curl_multi_add_handle(multi, easy);
      running.emplace(easy, std::move(t));
    }
    int still = 0;
    curl_multi_perform(multi, &still);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      auto it = running.find(easy);
      DownloadResult result = result_of(easy, *it->second, msg->data.result);
      {
        std::lock_guard lock(mutex_);
        finished_.emplace_back(it->second->ticket, std::move(result));
      }
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      running.erase(it);
    }
    curl_multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  for (auto& [easy, t] : running) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
}

}  // namespace eng
