// JSON from untrusted text, parsed without exceptions and read field by field.
//
// ParseJson() refuses text over a size cap, and text nested deeper than a depth cap before
// the parser sees it (a quick scan of brackets outside strings), so hostile input cannot
// exhaust memory or the stack. JsonField reads typed values by key and records, for each
// missing or mistyped field, an error with the field's path ("$.items[2].url: expected a
// string, found a number"); a reader of an array skips the bad entries and keeps the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

struct JsonLimits {
  std::size_t max_bytes = 256 << 10;
  int max_depth = 32;  // arrays and objects inside one another
};

struct JsonDocument {
  nlohmann::json value;
  std::string error;  // empty when the text parsed
  bool ok() const { return error.empty(); }
};

/// The deepest nesting of arrays and objects in `text`, counting brackets outside
/// strings; stops counting once `stop_above` is exceeded.
int JsonNestingDepth(std::string_view text, int stop_above);

JsonDocument ParseJson(std::string_view text, const JsonLimits& limits = {});

/// The errors met while reading one document.
using JsonErrors = std::vector<std::string>;

/// One value of a parsed document with its path. Getters return nothing and record an
/// error when the key is missing or holds another type; Optional* getters record nothing
/// for a missing key.
class JsonField {
 public:
  JsonField(const nlohmann::json& value, std::string path, JsonErrors& errors)
      : value_(&value), path_(std::move(path)), errors_(&errors) {}

  const std::string& path() const { return path_; }
  const nlohmann::json& value() const { return *value_; }
  bool IsObject() const { return value_->is_object(); }

  std::optional<std::string> String(std::string_view key) const;
  /// An integer that fits in 64 bits; a number with a fraction is refused.
  std::optional<std::int64_t> Int(std::string_view key) const;
  std::optional<double> Number(std::string_view key) const;
  std::optional<bool> Bool(std::string_view key) const;
  std::optional<JsonField> Object(std::string_view key) const;
  /// The elements of the array at `key`, each with its path.
  std::optional<std::vector<JsonField>> Array(std::string_view key) const;

  std::optional<std::string> OptionalString(std::string_view key) const;

  /// Records an error about this field (for checks beyond types).
  void Fail(std::string_view reason) const;

 private:
  const nlohmann::json* Find(std::string_view key, bool required) const;
  const nlohmann::json* FindTyped(std::string_view key, nlohmann::json::value_t type,
                                  std::string_view expected) const;
  std::string PathOf(std::string_view key) const;

  const nlohmann::json* value_;
  std::string path_;
  JsonErrors* errors_;
};

/// Reads each element with `read`, keeping the values it returns and skipping the
/// elements it returns nothing for.
template <class T>
std::vector<T> ReadEach(const std::vector<JsonField>& elements,
                        const std::function<std::optional<T>(const JsonField&)>& read) {
  std::vector<T> values;
  for (const JsonField& element : elements) {
    if (auto value = read(element)) values.push_back(std::move(*value));
  }
  return values;
}

}  // namespace rc
