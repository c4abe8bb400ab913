/*
 * Holds a map of text values that is replaced as a whole by each good fetch. Fetch only sends a
 * request or sets file_pending_; the response callback or Poll later hands the text to Apply,
 * which parses it, swaps the map and calls Notify. While either source is outstanding, fetching()
 * is true and another Fetch does nothing.
 */
#include "platform/analytics/remote_config.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/net/json_reader.h"

namespace rc {

namespace {

constexpr JsonLimits kConfigLimits{.max_bytes = 64 << 10, .max_depth = 4};

}  // namespace

RemoteConfig::RemoteConfig(RemoteConfigSettings settings, HttpClient* http)
    : settings_(std::move(settings)), http_(http) {}

RemoteConfig::~RemoteConfig() {
  // The response callback captures this, so a request still running is cancelled before the object
  // goes.
  if (request_ != 0) http_->Cancel(request_);
}

void RemoteConfig::Fetch() {
  if (fetching()) return;
  // The file is chosen before http_ is looked at, so file use works with a null client.
  if (!settings_.file.empty()) {
    file_pending_ = true;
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
    // Cleared before Apply runs the handlers, so a handler can call Fetch again; Poll clears
    // file_pending_ early for the same reason.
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
  if (!file_pending_) return;
  file_pending_ = false;
  const std::string source = settings_.file.string();
  std::ifstream in(settings_.file, std::ios::binary);
  std::string text;
  if (in) {
    // Room for one byte over the limit (65537) lets ParseJson see that a file is too large,
    // instead of parsing a cut copy.
    text.resize(kConfigLimits.max_bytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  // A file shorter than the buffer sets both the fail and end-of-file bits, which is normal.
  // Failure without end-of-file means it could not be opened or read.
  if (!in && !in.eof()) {
    last_error_ = fmt::format("remote config: cannot read {}", source);
    spdlog::warn("{}", last_error_);
    return;
  }
  Apply(text, source);
}

void RemoteConfig::Apply(std::string_view text, std::string_view source) {
  const JsonDocument document = ParseJson(text, kConfigLimits);
  if (!document.ok() || !document.value.is_object()) {
    last_error_ = fmt::format("remote config from {}: {}", source,
                              document.ok() ? "expected a JSON object" : document.error);
    spdlog::warn("{}", last_error_);
    return;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : document.value.items()) {
    if (!value.is_string()) {
      spdlog::warn("remote config from {}: \"{}\" is not a string; skipped", source, key);
      continue;
    }
    values.emplace(key, value.get<std::string>());
  }
  // The new map is complete before it replaces the old one, and it is in place before Notify, so
  // handlers read the new values.
  values_ = std::move(values);
  last_error_.clear();
  Notify();
}

void RemoteConfig::Notify() {
  // Handlers may change the map while they run, so the tokens are listed first; one subscribed
  // during the round waits for the next.
  std::vector<std::uint64_t> tokens;
  for (const auto& entry : handlers_) tokens.push_back(entry.first);
  for (std::uint64_t token : tokens) {
    const auto it = handlers_.find(token);
    if (it == handlers_.end()) continue;  // removed by an earlier handler
    const auto handler = it->second;      // a copy: the handler may unsubscribe itself
    handler();
  }
}

// A key present with an empty value returns that empty text, not the fallback.
std::string RemoteConfig::GetString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? std::string(fallback) : it->second;
}

std::uint64_t RemoteConfig::Subscribe(std::function<void()> handler) {
  // Tokens count up from 1 and are not reused after Unsubscribe, so an old token cannot remove a
  // newer handler.
  handlers_[++last_token_] = std::move(handler);
  return last_token_;
}

void RemoteConfig::Unsubscribe(std::uint64_t token) {
  handlers_.erase(token);
}

}  // namespace rc
