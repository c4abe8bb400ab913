// RemoteConfig: text values set from outside the build (a JSON object of string values),
// fetched from an address or read from a local file, with a notification on the main loop
// each time a fetch brings values.
//
// The file, when set, is used instead of the address (tests, offline play). It is read on a
// thread of its own, so a slow disk never holds up a frame, and only when it is a regular
// file (a FIFO would block the read for good). A fetch that
// fails or brings anything but an object keeps the values in use; entries whose values are
// not strings are skipped with a warning and the rest are taken. Each successful fetch
// replaces all values and then raises the notification from Poll() (file) or from the HTTP
// client's Poll() (address), never from inside Fetch().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/data_folder.h"
#include "platform/net/http.h"

namespace rc {

struct RemoteConfigSettings {
  std::string url;             // http(s) address of the JSON object; empty: none
  std::filesystem::path file;  // a local JSON file, used instead of `url` when set
  HttpLimits limits{.max_body_bytes = 64 << 10};
  // Poll() waits for a file read to end instead of looking again next frame, so a run on a
  // simulated clock gets the values on the same frame every time.
  bool wait_for_file = false;
};

class RemoteConfig {
 public:
  /// `http` may be null when no address is set; it must outlive this object.
  RemoteConfig(RemoteConfigSettings settings, HttpClient* http);
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  /// Starts a fetch unless one is running or nothing is configured.
  void Fetch();
  /// Delivers the result of a file fetch once its read has ended; call once a frame on the
  /// main loop.
  void Poll();

  std::string GetString(std::string_view key, std::string_view fallback) const;
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
  /// Why the last fetch failed; empty after a successful one.
  const std::string& last_error() const { return last_error_; }
  bool fetching() const { return request_ != 0 || file_read_.valid(); }

  /// Runs `handler` after each fetch that brought values; the token is for Unsubscribe.
  /// Handlers may unsubscribe themselves while being called.
  std::uint64_t Subscribe(std::function<void()> handler);
  void Unsubscribe(std::uint64_t token);

 private:
  void Apply(std::string_view text, std::string_view source);
  void Notify();

  RemoteConfigSettings settings_;
  HttpClient* http_;
  HttpRequestId request_ = 0;
  std::future<FileReadResult> file_read_;
  std::map<std::string, std::string, std::less<>> values_;
  std::string last_error_;
  std::map<std::uint64_t, std::function<void()>> handlers_;
  std::uint64_t last_token_ = 0;
};

}  // namespace rc
