#pragma once
// The outcome of loading a file or resource: the value, or a message for the
// person who has to fix the input.

#include <optional>
#include <string>
#include <utility>

namespace rc {

template <class T>
class LoadResult {
 public:
  LoadResult(T value) : value_(std::move(value)) {}  // NOLINT: implicit on success
  static LoadResult failure(std::string message) { return LoadResult(std::move(message), 0); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }

 private:
  LoadResult(std::string message, int) : error_(std::move(message)) {}

  std::optional<T> value_;
  std::string error_;
};

}  // namespace rc
