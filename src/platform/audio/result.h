#pragma once

#include <optional>
#include <string>
#include <utility>

namespace rc {

// The outcome of loading or parsing something that may fail: a value, or an error text that
// names the file and what is wrong with it, ready to log or show as one line.
template <class T>
class AudioResult {
 public:
  static AudioResult Ok(T value) { return AudioResult(std::move(value), {}); }
  static AudioResult Fail(std::string error) { return AudioResult(std::nullopt, std::move(error)); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  const std::string& error() const { return error_; }

 private:
  AudioResult(std::optional<T> value, std::string error)
      : value_(std::move(value)), error_(std::move(error)) {}

  std::optional<T> value_;
  std::string error_;
};

}  // namespace rc
