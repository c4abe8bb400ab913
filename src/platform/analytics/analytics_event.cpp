/*
 * Converts analytics events to and from the JSON form used for storage and upload. A parameter's
 * type is carried by its key, "text" or "number", which lets ParamFromJson restore the same
 * variant alternative that EventToJson found. Reading is strict: a missing field or a bad
 * parameter rejects the whole event.
 */
#include "platform/analytics/analytics_event.h"

namespace rc {

nlohmann::json EventToJson(const AnalyticsEvent& event) {
  // An array of entries, not an object keyed by name, keeps the order of the parameters and allows
  // repeated names. A level of 3 becomes {"name":"level","number":3.0}.
  nlohmann::json params = nlohmann::json::array();
  for (const AnalyticsParam& param : event.params) {
    nlohmann::json entry = {{"name", param.name}};
    if (const auto* text = std::get_if<std::string>(&param.value)) {
      entry["text"] = *text;
    } else {
      entry["number"] = std::get<double>(param.value);
    }
    params.push_back(std::move(entry));
  }
  return {{"id", event.id},     {"seq", event.sequence}, {"service", event.service},
          {"name", event.name}, {"time", event.time_ms}, {"params", std::move(params)}};
}

namespace {

std::optional<AnalyticsParam> ParamFromJson(const JsonField& field) {
  auto name = field.String("name");
  if (!name) return std::nullopt;
  // The presence of "text" settles the type, so a "text" of the wrong kind fails instead of
  // falling back to "number".
  if (field.IsObject() && field.value().contains("text")) {
    auto text = field.String("text");
    if (!text) return std::nullopt;
    return AnalyticsParam{std::move(*name), std::move(*text)};
  }
  auto number = field.Number("number");
  if (!number) return std::nullopt;
  return AnalyticsParam{std::move(*name), *number};
}

}  // namespace

std::optional<AnalyticsEvent> EventFromJson(const JsonField& field) {
  AnalyticsEvent event;
  auto id = field.String("id");
  auto sequence = field.Int("seq");
  auto service = field.String("service");
  auto name = field.String("name");
  auto time = field.Int("time");
  auto params = field.Array("params");
  if (!id || !sequence || !service || !name || !time || !params) return std::nullopt;
  // Checked while still signed: cast to unsigned, -1 would turn into a huge valid-looking
  // sequence.
  if (*sequence <= 0) {
    field.Fail("sequence numbers start at 1");
    return std::nullopt;
  }
  event.id = std::move(*id);
  event.sequence = static_cast<std::uint64_t>(*sequence);
  event.service = std::move(*service);
  event.name = std::move(*name);
  event.time_ms = *time;
  for (const JsonField& element : *params) {
    auto param = ParamFromJson(element);
    if (!param) return std::nullopt;  // a stored event is all or nothing
    event.params.push_back(std::move(*param));
  }
  return event;
}

std::string DumpJsonLine(const nlohmann::json& value) {
  // An indent of -1 selects the compact form, and newlines inside strings are escaped, so the
  // result stays on one line.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rc
