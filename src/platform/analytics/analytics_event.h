// One analytics event as it is queued, stored and uploaded.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/json_reader.h"

namespace rc {

/// A parameter value: text or a (finite) number.
using AnalyticsValue = std::variant<std::string, double>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
};

struct AnalyticsEvent {
  std::string service;                 // "firebase", "gameanalytics", ...
  std::string name;                    // the event's name as the game sends it
  std::vector<AnalyticsParam> params;  // in the order given
  std::uint64_t sequence = 0;          // 1, 2, ... per service, never reused
  std::int64_t time_ms = 0;            // milliseconds since the Unix epoch, wall clock
  std::string id;                      // "<stream>-<sequence>", unique across installs
};

/// {"id","seq","service","name","time","params":[{"name","text"|"number"}]}.
nlohmann::json EventToJson(const AnalyticsEvent& event);
/// Reads what EventToJson wrote; errors go to `errors` with their paths.
std::optional<AnalyticsEvent> EventFromJson(const JsonField& field);

/// One line of text (no newline) that never throws, whatever bytes the texts hold:
/// invalid UTF-8 is replaced.
std::string DumpJsonLine(const nlohmann::json& value);

}  // namespace rc
