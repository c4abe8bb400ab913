/*
 * Carries each request from Send() through a locked queue to the worker loop, which configures a
 * curl handle for it, collects its body and turns the outcome into a response. The response goes
 * back through a second locked queue into arrived_, where Poll() or Await() matches it by id to
 * its callback. One mutex guards the three queues and the stop flag. The callback map and arrived_
 * have no lock, so the public calls of a client belong on one thread. A callback leaves the map
 * before it runs, which is what limits it to one run.
 */
#include "platform/net/http.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>

namespace rc {

namespace {

constexpr long kMaxRedirects = 3;
constexpr const char* kAllowedProtocols = "http,https";

// The function-local static makes the global set-up run once per process, however many clients are
// built.
void InitCurlOnce() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)result;
}

// Both sides go through MediaTypeOf(), so a listed "image/png" matches "Image/PNG; q=1". An answer
// without a Content-Type compares as an empty string.
bool Accepted(const std::vector<std::string>& accepted, std::string_view content_type) {
  if (accepted.empty()) return true;
  const std::string media = MediaTypeOf(content_type);
  return std::any_of(accepted.begin(), accepted.end(),
                     [&](const std::string& type) { return MediaTypeOf(type) == media; });
}

std::string AcceptedList(const std::vector<std::string>& accepted) {
  return fmt::format("{}", fmt::join(accepted, ", "));
}

// One request in flight on the worker.
struct Transfer {
  HttpRequestId id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  std::string refusal;  // set by the write callback when it stops the transfer
  char error_buffer[CURL_ERROR_SIZE] = {};

  // The easy handle still refers to the header list, so it is cleaned up before the list is freed.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

std::string ContentTypeOf(CURL* easy) {
  char* type = nullptr;
  curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
  return type ? std::string(type) : std::string();
}

// Returning fewer bytes than were offered makes curl abort the transfer with a general write
// error; `refusal` keeps the real reason for Finish(). The type is checked while the body is still
// empty, before anything is stored.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.body.empty()) {
    const std::string type = ContentTypeOf(transfer.easy);
    if (!Accepted(transfer.request.accepted_content_types, type)) {
      transfer.refusal = fmt::format("content type \"{}\" is not one of {}", type,
                                     AcceptedList(transfer.request.accepted_content_types));
      return 0;
    }
  }
  // Tested before appending, so the stored body never exceeds the cap. With a cap of 1000 and 900
  // bytes held, a chunk of 100 is kept and one of 101 ends the transfer.
  if (transfer.body.size() + bytes > transfer.request.limits.max_body_bytes) {
    transfer.refusal =
        fmt::format("body larger than {} bytes", transfer.request.limits.max_body_bytes);
    return 0;
  }
  transfer.body.append(data, bytes);
  return bytes;
}

void Configure(Transfer& t) {
  CURL* e = t.easy;
  const HttpLimits& limits = t.request.limits;
  curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
  // CollectDone() gets only the easy handle back from curl and finds its Transfer through this
  // pointer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  // Keeps curl from using signals for time-outs, which is unsafe in a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error_buffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes_per_second);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, limits.low_speed_seconds);
  // This stops a body whose announced length is too large before it is downloaded; WriteBody()
  // catches the ones that announce none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_body_bytes));
  // An empty proxy string turns off the proxy variables of the environment.
  curl_easy_setopt(e, CURLOPT_PROXY, t.request.proxy.c_str());
  curl_easy_setopt(e, CURLOPT_USERAGENT, "roadcrew");
  if (t.request.method == HttpMethod::kPost) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it curl
    // would measure the text itself and stop at the first zero byte.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(t.request.body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t.request.body.c_str());
    const std::string header = "Content-Type: " + t.request.body_content_type;
    t.headers = curl_slist_append(t.headers, header.c_str());
    // A header name with no value removes the header, so curl does not wait for a "100 Continue"
    // before sending a larger body.
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }
}

// The refusal is tested first because the curl code would then only report a write error. The last
// content-type test matters for an empty body, for which WriteBody() never got to check the type.
HttpResponse Finish(Transfer& t, CURLcode code) {
  HttpResponse response;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  response.content_type = ContentTypeOf(t.easy);
  const std::string& url = t.request.url;
  if (!t.refusal.empty()) {
    response.error = fmt::format("{}: {}", url, t.refusal);
  } else if (code == CURLE_HTTP_RETURNED_ERROR) {
    response.error = fmt::format("{}: HTTP status {}", url, response.status);
  } else if (code != CURLE_OK) {
    const char* detail = t.error_buffer[0] ? t.error_buffer : curl_easy_strerror(code);
    response.error = fmt::format("{}: {}", url, detail);
  } else if (!Accepted(t.request.accepted_content_types, response.content_type)) {
    response.error =
        fmt::format("{}: content type \"{}\" is not one of {}", url, response.content_type,
                    AcceptedList(t.request.accepted_content_types));
  } else {
    response.ok = true;
    response.body = std::move(t.body);
  }
  return response;
}

}  // namespace

// "Text/HTML; charset=UTF-8" is cut at index 9 and gives "text/html"; without a semicolon the
// whole value is used. The casts to unsigned char are needed because the character functions are
// undefined for negative values.
std::string MediaTypeOf(std::string_view content_type) {
  const auto end = content_type.find(';');
  std::string media;
  for (char c : content_type.substr(0, end)) {
    if (!std::isspace(static_cast<unsigned char>(c))) {
      media += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return media;
}

// The worker thread: it owns curl's multi handle and every transfer. The main thread talks
// to it only through the command and result queues.
class HttpClient::Worker {
 public:
  Worker() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // Started last, when multi_ is set and the mutex and queues declared after thread_ are already
    // built, since Run() uses them at once.
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Ends a poll in progress, so the join need not wait out its interval. A wake-up sent between
    // polls is not lost: the next poll returns immediately.
    curl_multi_wakeup(multi_);
    thread_.join();
    transfers_.clear();
    curl_multi_cleanup(multi_);
  }

  void Add(HttpRequestId id, HttpRequest request) {
    {
      std::lock_guard lock(mutex_);
      added_.push_back({id, std::move(request)});
    }
    curl_multi_wakeup(multi_);
  }
  void Cancel(HttpRequestId id) {
    {
      std::lock_guard lock(mutex_);
      cancelled_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }
  std::vector<std::pair<HttpRequestId, HttpResponse>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

 private:
  void Run() {
    while (TakeCommands()) {
      int running = 0;
      curl_multi_perform(multi_, &running);
      CollectDone();
      // Returns early on socket activity, a curl timer or a wake-up; 1000 ms is only the longest
      // sleep.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  // Starts added transfers and drops cancelled ones; false once the client is stopping.
  bool TakeCommands() {
    std::vector<std::pair<HttpRequestId, HttpRequest>> added;
    std::vector<HttpRequestId> cancelled;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return false;
      // Swapping empties the queues under a short lock. Start() must run after the lock is
      // released, because it may call Publish(), which takes the same non-recursive mutex.
      added.swap(added_);
      cancelled.swap(cancelled_);
    }
    // Additions go before cancellations: for a request sent and cancelled within one batch, the
    // reverse order would find nothing to drop and then let it run.
    for (auto& [id, request] : added) Start(id, std::move(request));
    for (HttpRequestId id : cancelled) Drop(id);
    return true;
  }

  void Start(HttpRequestId id, HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->easy = curl_easy_init();
    if (!transfer->easy) {
      // A failure to start is published like any other result, so the callback still runs.
      Publish(id, HttpResponse{.error = transfer->request.url + ": cannot create a request"});
      return;
    }
    Configure(*transfer);
    curl_multi_add_handle(multi_, transfer->easy);
    // Moving the unique_ptr leaves the Transfer at the same address, so the pointers given to curl
    // in Configure() stay valid.
    transfers_[id] = std::move(transfer);
  }

  // An unknown id is normal here, as a cancellation can arrive after the transfer ended. The
  // handle leaves the multi handle before erasing destroys it.
  void Drop(HttpRequestId id) {
    const auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(multi_, it->second->easy);
    transfers_.erase(it);
  }

  void CollectDone() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The result and the id are copied out before Drop(), which invalidates curl's message and
      // destroys the Transfer.
      const CURLcode code = message->data.result;
      HttpResponse response = Finish(*transfer, code);
      const HttpRequestId id = transfer->id;
      Drop(id);
      Publish(id, std::move(response));
    }
  }

  void Publish(HttpRequestId id, HttpResponse response) {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(id, std::move(response));
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;  // worker thread only

  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::pair<HttpRequestId, HttpRequest>> added_;
  std::vector<HttpRequestId> cancelled_;
  std::vector<std::pair<HttpRequestId, HttpResponse>> finished_;
};

HttpClient::HttpClient() : worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() = default;

// Ids start at 1 and are not reused by this client, so 0 never names a request.
HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback done) {
  const HttpRequestId id = ++last_id_;
  callbacks_[id] = std::move(done);
  worker_->Add(id, std::move(request));
  return id;
}

// Erasing the callback is what guarantees silence; the worker may still publish a result, which
// Poll() then discards.
bool HttpClient::Cancel(HttpRequestId id) {
  if (callbacks_.erase(id) == 0) return false;
  worker_->Cancel(id);
  return true;
}

void HttpClient::TakeFinished() {
  for (auto& finished : worker_->TakeFinished()) arrived_.push_back(std::move(finished));
}

int HttpClient::Poll() {
  TakeFinished();
  int delivered = 0;
  // The batch is detached first, so a callback that changes arrived_ cannot disturb this loop.
  for (auto& [id, response] : std::exchange(arrived_, {})) {
    const auto it = callbacks_.find(id);
    if (it == callbacks_.end()) continue;  // cancelled after it finished
    // Taken out of the map before it runs, so the callback may send or cancel requests and
    // Pending() no longer counts it.
    HttpCallback done = std::move(it->second);
    callbacks_.erase(it);
    if (done) done(response);
    ++delivered;
  }
  return delivered;
}

// The deadline is tested after looking for the result, so a bound of zero still looks once. On a
// time-out the request stays pending and can be delivered later; an unknown id returns false at
// once.
bool HttpClient::Await(HttpRequestId id, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (callbacks_.count(id) > 0) {
    TakeFinished();
    const auto it = std::find_if(arrived_.begin(), arrived_.end(),
                                 [id](const auto& finished) { return finished.first == id; });
    if (it != arrived_.end()) {
      const HttpResponse response = std::move(it->second);
      arrived_.erase(it);
      HttpCallback done = std::move(callbacks_[id]);
      callbacks_.erase(id);
      if (done) done(response);
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Requests sent by callbacks count as pending too and prolong the wait. Pending() is tested again
// before the deadline, so a last delivery made just past the bound still returns true.
bool HttpClient::PollUntilIdle(std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (Pending() > 0) {
    Poll();
    if (Pending() == 0) break;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace rc
