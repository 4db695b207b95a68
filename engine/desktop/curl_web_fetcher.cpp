/*
 * Runs web downloads on one worker thread through libcurl's multi interface, with the library's
 * functions looked up at run time. Requests enter a queue under the mutex, the worker turns each
 * into an easy handle with its own Transfer, and finished results wait in a second queue until
 * collect takes them. The mutex guards both queues, the stop flag and the shared multi handle,
 * while the running transfers belong to the worker alone. Destruction sets the flag, wakes the
 * worker and joins it.
 */
#include "engine/desktop/curl_web_fetcher.hpp"

#include <curl/curl.h>
#include <dlfcn.h>

#include <map>
#include <type_traits>
#include <memory>
#include <string>

namespace eng {

namespace {

/// libcurl, opened by the worker when the fetcher starts: linked in, its thirty libraries would be loaded and
/// bound at every start of the programs, most of which never download anything.
struct Curl {
  CURLcode (*global_init)(long) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned, int, int*) = nullptr;
  CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

  /// The library with every function found and initialised, or null when it is not there.
  static const Curl* load() {
    // A function-local static is initialised once even with several threads calling, so the
    // library is opened and initialised a single time; a failure is remembered as null and not
    // tried again.
    static const Curl* const curl = [] () -> const Curl* {
      void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
      if (!library) return nullptr;
      static Curl c;
      bool found = true;
      auto bind = [&](auto& function, const char* name) {
        // decltype(function) is a reference to the pointer member, so the reference is stripped to
        // get the type to cast to.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
        found = found && function != nullptr;
      };
      bind(c.global_init, "curl_global_init");
      bind(c.easy_init, "curl_easy_init");
      bind(c.easy_setopt, "curl_easy_setopt");
      bind(c.easy_getinfo, "curl_easy_getinfo");
      bind(c.easy_strerror, "curl_easy_strerror");
      bind(c.easy_cleanup, "curl_easy_cleanup");
      bind(c.multi_init, "curl_multi_init");
      bind(c.multi_add_handle, "curl_multi_add_handle");
      bind(c.multi_remove_handle, "curl_multi_remove_handle");
      bind(c.multi_perform, "curl_multi_perform");
      bind(c.multi_info_read, "curl_multi_info_read");
      bind(c.multi_poll, "curl_multi_poll");
      bind(c.multi_wakeup, "curl_multi_wakeup");
      bind(c.multi_cleanup, "curl_multi_cleanup");
      if (!found || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
      return &c;
    }();
    return curl;
  }
};

// State of one download. libcurl keeps raw pointers to the object and its error buffer, so it must
// not move or die before its easy handle is cleaned up.
struct Transfer {
  std::uint64_t ticket = 0;
  std::size_t max_bytes = 0;
  bool too_large = false;
  std::string data;
  char error[CURL_ERROR_SIZE] = {};
};

// Appends a chunk unless it would pass the limit: with max_bytes 1000 and 900 held, 100 more are
// accepted and 200 are refused whole.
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

CURL* make_easy(const Curl& curl, Transfer& t, const DownloadRequest& r) {
  CURL* easy = curl.easy_init();
  if (!easy) return nullptr;
  // The local pointer takes the library function's name, so the calls below go through the loaded
  // library and need no linked symbol.
  const auto curl_easy_setopt = curl.easy_setopt;
  curl_easy_setopt(easy, CURLOPT_URL, r.address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.limits.connect_seconds * 1000));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.limits.total_seconds * 1000));
  // This stops a transfer whose size the server announces; on_data enforces the same limit when
  // the size is not known beforehand.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits.max_bytes));
  // Without this libcurl may use signals for timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "paintball-sim");
  return easy;
}

// The size check comes first because a refusal by on_data arrives as a plain write error. HTTP
// errors count as completed transfers for libcurl, so a 404 is turned into "HTTP 404" here and its
// body dropped. The data is moved out, so call this once per transfer.
DownloadResult result_of(const Curl& curl, CURL* easy, Transfer& t, CURLcode code) {
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return {"too large: more than " + std::to_string(t.max_bytes) + " bytes", {}};
  if (code != CURLE_OK) return {t.error[0] ? std::string(t.error) : std::string(curl.easy_strerror(code)), {}};
  long status = 0;
  curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return {"HTTP " + std::to_string(status), {}};
  return {{}, std::move(t.data)};
}

}  // namespace

CurlWebFetcher::CurlWebFetcher() : worker_([this] { run(); }) {}

CurlWebFetcher::~CurlWebFetcher() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Waking under the mutex keeps the handle alive during the call, since the worker clears
    // multi_ under the same mutex before cleaning it up.
    if (multi_) Curl::load()->multi_wakeup(static_cast<CURLM*>(multi_));
  }
  wake_.notify_all();
  worker_.join();
}

// A request made before the worker has set multi_ needs no wakeup: it waits in the queue for the
// worker's first pass.
void CurlWebFetcher::begin(std::uint64_t ticket, const DownloadRequest& request) {
  {
    std::lock_guard lock(mutex_);
    requests_.emplace_back(ticket, request);
    if (multi_) Curl::load()->multi_wakeup(static_cast<CURLM*>(multi_));
  }
  wake_.notify_all();
}

void CurlWebFetcher::collect(std::vector<std::pair<std::uint64_t, DownloadResult>>& finished) {
  std::lock_guard lock(mutex_);
  for (auto& f : finished_) finished.push_back(std::move(f));
  finished_.clear();
}

void CurlWebFetcher::run() {
  const Curl* curl = Curl::load();
  CURLM* multi = curl ? curl->multi_init() : nullptr;
  {
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }
  // Transfers are held by pointer so that their addresses stay fixed while libcurl uses them.
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  auto fail = [this](std::uint64_t ticket, std::string error) {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(ticket, DownloadResult{std::move(error), {}});
  };
  while (true) {
    std::deque<std::pair<std::uint64_t, DownloadRequest>> incoming;
    {
      std::unique_lock lock(mutex_);
      // Without the library every request fails at once; the worker sleeps until one comes or it is stopped.
      if (!multi) wake_.wait(lock, [this] { return stop_ || !requests_.empty(); });
      // Stopping wins over queued requests: those not yet taken are dropped without a result.
      if (stop_) break;
      // Swapping empties the queue in one step, so handles are set up without holding up callers
      // of begin or collect.
      incoming.swap(requests_);
    }
    for (auto& [ticket, request] : incoming) {
      auto t = std::make_unique<Transfer>();
      t->ticket = ticket;
      t->max_bytes = request.limits.max_bytes;
      CURL* easy = multi ? make_easy(*curl, *t, request) : nullptr;
      if (!easy) {
        fail(ticket, multi ? "cannot start a download" : "cannot start a download: no libcurl");
        continue;
      }
      curl->multi_add_handle(multi, easy);
      running.emplace(easy, std::move(t));
    }
    if (!multi) continue;
    int still = 0;
    curl->multi_perform(multi, &still);
    int queued = 0;
    while (CURLMsg* msg = curl->multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      auto it = running.find(easy);
      // The result is made before the handle is removed, because msg does not outlive the removal
      // and the status is read from the live easy handle.
      DownloadResult result = result_of(*curl, easy, *it->second, msg->data.result);
      {
        std::lock_guard lock(mutex_);
        finished_.emplace_back(it->second->ticket, std::move(result));
      }
      // Order matters: detach the handle, free it, and only then erase the Transfer it points to.
      curl->multi_remove_handle(multi, easy);
      curl->easy_cleanup(easy);
      running.erase(it);
    }
    // Sleeps until there is network activity, a wakeup or 200 ms have passed. A wakeup sent before
    // the poll begins makes it return at once, so a request queued since the swap is not delayed.
    curl->multi_poll(multi, nullptr, 0, 200, nullptr);
  }
  for (auto& [easy, t] : running) {
    curl->multi_remove_handle(multi, easy);
    curl->easy_cleanup(easy);
  }
  if (multi) {
    {
      // Cleared under the mutex before the cleanup, so begin and the destructor cannot wake a
      // handle that is already freed.
      std::lock_guard lock(mutex_);
      multi_ = nullptr;
    }
    curl->multi_cleanup(multi);
  }
}

}  // namespace eng
