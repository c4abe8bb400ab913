/*
 * Turns text into a JSON value in three gates, a byte count, a bracket scan and a parse that does
 * not throw, then reads that value through JsonField. A field holds pointers to its value and to
 * one error list, so the document and the list must outlive it and its children. Getters look a
 * key up through Find or FindTyped, which record the error themselves; a getter that gets null
 * back just returns nothing. Child fields extend the path and share the same list, so one list
 * gathers the faults of a whole document.
 */
#include "platform/net/json_reader.h"

#include <fmt/format.h>

namespace rc {

namespace {

std::string_view KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

}  // namespace

// Tracks only strings and brackets, without checking that they match. For {"a":[1,"]"]} the depth
// goes 1, 2, the quoted bracket is skipped, and the result is 2.
int JsonNestingDepth(std::string_view text, int stop_above) {
  int depth = 0;
  int deepest = 0;
  bool in_string = false;
  bool escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) {
        // The character after a backslash is consumed unread, so \" stays inside the string while
        // \\" ends it.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // Leaving early makes the result stop_above + 1 for deep text, which is enough for a
      // comparison but is not the true depth.
      if (deepest > stop_above) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer is ignored at depth 0. Going negative would let "]]][[[" count as 0 instead
      // of 3.
      --depth;
    }
  }
  return deepest;
}

JsonDocument ParseJson(std::string_view text, const JsonLimits& limits) {
  JsonDocument document;
  if (text.size() > limits.max_bytes) {
    document.error = fmt::format("JSON of {} bytes is over the limit of {} bytes", text.size(),
                                 limits.max_bytes);
    return document;
  }
  if (JsonNestingDepth(text, limits.max_depth) > limits.max_depth) {
    document.error = fmt::format("JSON nested deeper than {} levels", limits.max_depth);
    return document;
  }
  // The last argument turns exceptions off, so a syntax error yields a discarded value instead of
  // a throw.
  document.value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (document.value.is_discarded()) {
    document.value = nullptr;
    document.error = "malformed JSON";
  }
  return document;
}

std::string JsonField::PathOf(std::string_view key) const {
  return fmt::format("{}.{}", path_, key);
}

void JsonField::Fail(std::string_view reason) const {
  errors_->push_back(fmt::format("{}: {}", path_, reason));
}

// A parent that is not an object is recorded even when the key is optional; `required` only
// governs a missing key.
const nlohmann::json* JsonField::Find(std::string_view key, bool required) const {
  if (!value_->is_object()) {
    Fail(fmt::format("expected an object, found {}", KindOf(*value_)));
    return nullptr;
  }
  const auto it = value_->find(key);
  if (it == value_->end()) {
    if (required) errors_->push_back(fmt::format("{}: missing", PathOf(key)));
    return nullptr;
  }
  return &*it;
}

const nlohmann::json* JsonField::FindTyped(std::string_view key, nlohmann::json::value_t type,
                                           std::string_view expected) const {
  const nlohmann::json* found = Find(key, true);
  if (!found) return nullptr;
  // Compares the exact type tag. Numbers have three tags, so Int and Number call Find and test the
  // kind themselves.
  if (found->type() != type) {
    errors_->push_back(
        fmt::format("{}: expected {}, found {}", PathOf(key), expected, KindOf(*found)));
    return nullptr;
  }
  return found;
}

std::optional<std::string> JsonField::String(std::string_view key) const {
  const auto* found = FindTyped(key, nlohmann::json::value_t::string, "a string");
  if (!found) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::string> JsonField::OptionalString(std::string_view key) const {
  // A key that is present but null still reaches String, which records a type error.
  if (!value_->is_object() || !value_->contains(key)) return std::nullopt;
  return String(key);
}

std::optional<std::int64_t> JsonField::Int(std::string_view key) const {
  const nlohmann::json* found = Find(key, true);
  if (!found) return std::nullopt;
  // is_number_integer is also true for unsigned values. The parser stores 5 as unsigned and -5 as
  // signed, so only negative literals take this branch.
  if (found->is_number_integer() && !found->is_number_unsigned()) {
    return found->get<std::int64_t>();
  }
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    // 9223372036854775807 passes; one more would turn negative in the cast, so it is refused.
    if (value <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(value);
    errors_->push_back(fmt::format("{}: integer out of range", PathOf(key)));
    return std::nullopt;
  }
  // 2.0 is stored as a float and is refused too, whatever its value.
  errors_->push_back(fmt::format("{}: expected an integer, found {}", PathOf(key),
                                 found->is_number_float() ? "a fraction" : KindOf(*found)));
  return std::nullopt;
}

std::optional<double> JsonField::Number(std::string_view key) const {
  const nlohmann::json* found = Find(key, true);
  if (!found) return std::nullopt;
  if (!found->is_number()) {
    errors_->push_back(fmt::format("{}: expected a number, found {}", PathOf(key), KindOf(*found)));
    return std::nullopt;
  }
  return found->get<double>();
}

std::optional<bool> JsonField::Bool(std::string_view key) const {
  const auto* found = FindTyped(key, nlohmann::json::value_t::boolean, "a boolean");
  if (!found) return std::nullopt;
  return found->get<bool>();
}

std::optional<JsonField> JsonField::Object(std::string_view key) const {
  const auto* found = FindTyped(key, nlohmann::json::value_t::object, "an object");
  if (!found) return std::nullopt;
  return JsonField(*found, PathOf(key), *errors_);
}

std::optional<std::vector<JsonField>> JsonField::Array(std::string_view key) const {
  const auto* found = FindTyped(key, nlohmann::json::value_t::array, "an array");
  if (!found) return std::nullopt;
  std::vector<JsonField> elements;
  elements.reserve(found->size());
  const std::string path = PathOf(key);
  for (std::size_t i = 0; i < found->size(); ++i) {
    // With path "$.items", element 2 becomes "$.items[2]".
    elements.emplace_back((*found)[i], fmt::format("{}[{}]", path, i), *errors_);
  }
  return elements;
}

}  // namespace rc
