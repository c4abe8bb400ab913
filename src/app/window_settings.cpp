/*
 * Reads and writes the window's settings as one small JSON object. Load starts from the defaults
 * and replaces only the values that are present with the right type, so one bad entry does not
 * cost the others.
 */
#include "app/window_settings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/net/data_folder.h"

namespace roadcrew {

namespace {
constexpr const char* kFileName = "window.json";
}

WindowSettings WindowSettings::Load(const std::filesystem::path& configFolder) {
  WindowSettings settings;
  std::ifstream in(configFolder / kFileName);
  if (!in) return settings;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    spdlog::warn("Ignoring unreadable window settings in {}", (configFolder / kFileName).string());
    return settings;
  }
  if (auto w = json.find("width"); w != json.end() && w->is_number_integer()) {
    // A stored width of 100 opens as 320, and one of 9000 as 7680.
    settings.width = std::clamp(w->get<int>(), 320, 7680);
  }
  if (auto h = json.find("height"); h != json.end() && h->is_number_integer()) {
    settings.height = std::clamp(h->get<int>(), 240, 4320);
  }
  if (auto f = json.find("fullscreen"); f != json.end() && f->is_boolean()) {
    settings.fullscreen = f->get<bool>();
  }
  // A place needs both coordinates; with only one of them the position stays empty.
  const auto x = json.find("x"), y = json.find("y");
  if (x != json.end() && y != json.end() && x->is_number_integer() && y->is_number_integer()) {
    // Far enough to reach any screen; the window is brought onto one when it opens.
    settings.position =
        glm::clamp(glm::ivec2(x->get<int>(), y->get<int>()), glm::ivec2(-32768), glm::ivec2(32767));
  }
  return settings;
}

void WindowSettings::Save(const std::filesystem::path& configFolder) const {
  nlohmann::json json = {{"width", width}, {"height", height}, {"fullscreen", fullscreen}};
  // With no position, neither coordinate is written, so the next Load leaves it empty too.
  if (position) {
    json["x"] = position->x;
    json["y"] = position->y;
  }
  rc::DataFolder folder(configFolder);
  if (std::string error = folder.WriteAtomic(kFileName, json.dump(2) + "\n"); !error.empty()) {
    spdlog::warn("Cannot save the window settings: {}", error);
  }
}

}  // namespace roadcrew
