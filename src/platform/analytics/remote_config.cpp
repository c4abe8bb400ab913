/*
 * Fetches a JSON object of strings from a file or an address and hands it to subscribers. Fetch
 * starts the work and returns; a file result is picked up by Poll, an HTTP one by the response
 * handler, and both end in Apply. Apply replaces values_ only after the whole text has parsed,
 * then Notify runs the handlers.
 */
#include "platform/analytics/remote_config.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <vector>

#include "platform/net/json_reader.h"

namespace rc {

namespace {

constexpr JsonLimits kConfigLimits{.max_bytes = 64 << 10, .max_depth = 4};

}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigSettings settings, HttpClient* http)
    : settings_(std::move(settings)), http_(http) {}

RemoteConfig::~RemoteConfig() {
  if (request_ != 0) http_->Cancel(request_);
  // A read of a regular file ends by itself; the future's destructor waits for it.
}

void RemoteConfig::Fetch() {
  if (fetching()) return;
  if (!settings_.file.empty()) {
    // The path is copied into the task, so the reading thread never touches this object.
    file_read_ = std::async(std::launch::async, [file = settings_.file] {
      return ReadRegularFile(file, kConfigLimits.max_bytes);
    });
    return;
  }
  if (settings_.url.empty()) return;
  if (!http_) {
    last_error_ = "remote config: an address needs an HTTP client";
    spdlog::warn("{}", last_error_);
    return;
  }
  HttpRequest request{.url = settings_.url,
                      .accepted_content_types = {"application/json"},
                      .limits = settings_.limits};
  request_ = http_->Send(std::move(request), [this](const HttpResponse& response) {
    // Cleared before Apply, so that a handler it notifies finds fetching() false and can start
    // another fetch.
    request_ = 0;
    if (!response.ok) {
      last_error_ = fmt::format("remote config: {}", response.error);
      spdlog::warn("{}", last_error_);
      return;
    }
    Apply(response.body, settings_.url);
  });
}

void RemoteConfig::Poll() {
  if (!file_read_.valid()) return;
  if (!settings_.wait_for_file &&
      file_read_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  // get() blocks if the read is still running, which is how wait_for_file takes effect. It also
  // leaves the future invalid, so fetching() is false from here on.
  const FileReadResult file = file_read_.get();
  if (!file.bytes) {
    last_error_ = fmt::format("remote config: cannot read {}", file.error);
    spdlog::warn("{}", last_error_);
    return;
  }
  Apply(*file.bytes, settings_.file.string());
}

void RemoteConfig::Apply(std::string_view text, std::string_view source) {
  const JsonDocument document = ParseJson(text, kConfigLimits);
  if (!document.ok() || !document.value.is_object()) {
    last_error_ = fmt::format("remote config from {}: {}", source,
                              document.ok() ? "expected a JSON object" : document.error);
    spdlog::warn("{}", last_error_);
    return;
  }
  // Built apart from values_, so a key absent from the new object disappears instead of keeping
  // its old value.
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : document.value.items()) {
    if (!value.is_string()) {
      spdlog::warn("remote config from {}: \"{}\" is not a string; skipped", source, key);
      continue;
    }
    values.emplace(key, value.get<std::string>());
  }
  values_ = std::move(values);
  last_error_.clear();
  Notify();
}

void RemoteConfig::Notify() {
  // Handlers may change the map while they run, so the loop walks a copy of the tokens. One
  // subscribed during this round is first called after the next fetch.
  std::vector<std::uint64_t> tokens;
  for (const auto& entry : handlers_) tokens.push_back(entry.first);
  for (std::uint64_t token : tokens) {
    const auto it = handlers_.find(token);
    if (it == handlers_.end()) continue;  // removed by an earlier handler
    const auto handler = it->second;      // a copy: the handler may unsubscribe itself
    handler();
  }
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

std::uint64_t RemoteConfig::Subscribe(std::function<void()> handler) {
  // Tokens start at 1 and are not reused, so an old token cannot remove a later handler.
  handlers_[++last_token_] = std::move(handler);
  return last_token_;
}

void RemoteConfig::Unsubscribe(std::uint64_t token) {
  handlers_.erase(token);
}

}  // namespace rc
