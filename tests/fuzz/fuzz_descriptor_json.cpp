// Feeds arbitrary text through the JSON reader the way an app-list descriptor is read:
// capped parse, then typed fields with bad entries skipped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/json_reader.h"

namespace {

struct App {
  std::string title;
  std::string icon;
  std::string id;
};

std::optional<App> ReadApp(const rc::JsonField& item) {
  auto title = item.String("AppTitle");
  auto icon = item.String("IconUrl");
  auto id = item.String("Id");
  if (!title || !icon || !id) return std::nullopt;
  return App{*title, *icon, *id};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const rc::JsonDocument document = rc::ParseJson(text);
  if (!document.ok()) return 0;
  rc::JsonErrors errors;
  const rc::JsonField root(document.value, "$", errors);
  (void)root.Int("Version");
  (void)root.Number("Version");
  (void)root.OptionalString("Name");
  if (auto apps = root.Array("AppsList-Android")) {
    const auto read = rc::ReadEach<App>(*apps, ReadApp);
    if (read.size() > apps->size()) __builtin_trap();
  }
  if (auto nested = root.Object("Settings")) (void)nested->Bool("Enabled");
  return 0;
}
