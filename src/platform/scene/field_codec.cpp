/*
 * Turns JSON values into rotations, colours and float lists, and collects what a read leaves
 * behind: the first error, and the references to resolve later. Readers return the result of Fail,
 * so one bad value ends the read with false.
 */
#include "platform/scene/field_codec.h"

#include <cstdio>

namespace rc {

bool ReadContext::Fail(std::string reason) {
  // Failed() tests for a non-empty text, so an empty reason is replaced; otherwise the failure
  // would not show there.
  if (error_.empty()) error_ = reason.empty() ? "invalid value" : std::move(reason);
  return false;
}

void ReadContext::DeferReference(std::string path, std::function<std::string(GameObject&)> apply) {
  // The object path and field name are copied in, since the entry outlives this context.
  deferred_.push_back({std::move(path), objectPath_, field_, owner_, std::move(apply)});
}

bool ReadFloats(const Json& j, float* out, int count, ReadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
  }
  for (int i = 0; i < count; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) {
      return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
    }
    // Stored as it goes: a wrong third item leaves the first two already written, so `out` means
    // nothing after false.
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, ReadContext& ctx) {
  if (j.is_object()) {
    for (const char* key : {"x", "y", "z", "w"}) {
      if (!j.contains(key) || !j[key].is_number()) return ctx.Fail("expected {x, y, z, w} numbers");
    }
    // glm::quat takes w first. Normalising lets content give rounded components and still yield a
    // unit rotation.
    out = glm::normalize(glm::quat(j["w"].get<float>(), j["x"].get<float>(), j["y"].get<float>(),
                                   j["z"].get<float>()));
    return true;
  }
  glm::vec3 euler;
  if (!ReadFloats(j, &euler[0], 3, ctx)) {
    ctx.PrefixError("rotation: ");
    return false;
  }
  out = EulerToQuat(euler);
  return true;
}

Json FieldCodec<glm::quat>::Write(const glm::quat& q) {
  const glm::vec3 e = QuatToEuler(q);
  return Json::array({e.x, e.y, e.z});
}

namespace {

bool ParseHexColor(const std::string& text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha stays at 255 when the text has only three pairs.
  unsigned values[4] = {0, 0, 0, 255};
  const int count = text.size() == 7 ? 3 : 4;
  for (int i = 0; i < count; ++i) {
    unsigned v = 0;
    for (int k = 0; k < 2; ++k) {
      // Two digits per channel: in "#ff8000" the green pair sits at 3 and 4, giving 8, then 8 * 16
      // + 0 = 128, stored as 128 / 255, about 0.5.
      const char c = text[static_cast<size_t>(1 + i * 2 + k)];
      v <<= 4;
      if (c >= '0' && c <= '9') {
        v |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        v |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        v |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    values[i] = v;
  }
  out = {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
  return true;
}

}  // namespace

bool FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    if (ParseHexColor(j.get<std::string>(), out)) return true;
    return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Starts at 1, so a three-number colour is opaque.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return ctx.Fail("expected colour components 0..1");
      v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  return ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\"");
}

Json FieldCodec<Color>::Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace rc
