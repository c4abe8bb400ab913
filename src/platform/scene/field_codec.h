#pragma once
// Field codecs: how a value in a content file becomes a component field.
// FieldCodec<T>::Read(json, T&, ReadContext&) returns false after calling
// ctx.Fail(reason). Codecs exist for numbers, bools, strings, enums (through
// EnumNames<E>), glm vectors and quaternions (Euler degrees), colours, lists,
// references to objects and components (paths inside the same file, resolved
// once the whole file is built), templates and named assets. Other platform
// folders add codecs for their own types by specialising FieldCodec.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/object/objects.h"
#include "platform/scene/assets.h"

namespace rc {

using Json = nlohmann::json;

class ReadContext {
 public:
  using Resolver = std::function<GameObject*(const std::string& path)>;

  ReadContext(std::string file, std::string objectPath, std::string field, GameObject* owner)
      : file_(std::move(file)),
        objectPath_(std::move(objectPath)),
        field_(std::move(field)),
        owner_(owner) {}

  /// Records the error (the first one wins) and returns false.
  bool Fail(std::string reason);
  bool Failed() const { return !error_.empty(); }
  void PrefixError(const std::string& prefix) { error_ = prefix + error_; }
  const std::string& Error() const { return error_; }
  const std::string& Field() const { return field_; }
  const std::string& File() const { return file_; }
  const std::string& ObjectPath() const { return objectPath_; }

  /// Asks for `path` to be resolved after the whole file is built; `apply`
  /// receives the object and returns an error text, or empty on success.
  void DeferReference(std::string path, std::function<std::string(GameObject&)> apply);
  struct Deferred {
    std::string path;
    std::string objectPath;
    std::string field;
    GameObject* owner;  // relative paths ("./x", "../y") start here
    std::function<std::string(GameObject&)> apply;
  };
  std::vector<Deferred> TakeDeferred() { return std::move(deferred_); }

 private:
  std::string file_;
  std::string objectPath_;
  std::string field_;
  GameObject* owner_;
  std::string error_;
  std::vector<Deferred> deferred_;
};

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this type: add a specialisation

// --- scalars ------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static bool Read(const Json& j, bool& out, ReadContext& ctx) {
    if (j.is_boolean()) {
      out = j.get<bool>();
      return true;
    }
    if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
      out = j.get<int64_t>() == 1;
      return true;
    }
    return ctx.Fail("expected true or false");
  }
  static Json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_number_integer() && !(j.is_number_float() && j.get<double>() == std::floor(j.get<double>())))
      return ctx.Fail("expected a whole number");
    const auto v = j.is_number_integer() ? j.get<int64_t>() : static_cast<int64_t>(j.get<double>());
    const bool tooSmall = v < 0 ? (std::is_unsigned_v<T> || v < static_cast<int64_t>(std::numeric_limits<T>::min()))
                                : false;
    const bool tooLarge = v >= 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (tooSmall || tooLarge) return ctx.Fail("number out of range");
    out = static_cast<T>(v);
    return true;
  }
  static Json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    out = static_cast<T>(j.get<double>());
    return true;
  }
  static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a text");
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

// --- enums ----------------------------------------------------------------------

/// Specialise with `static constexpr std::pair<const char*, E> values[] = {...};`
template <class E>
struct EnumNames;

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& out, ReadContext& ctx) {
    if (j.is_string()) {
      for (const auto& [name, value] : EnumNames<E>::values) {
        if (j.get<std::string>() == name) {
          out = value;
          return true;
        }
      }
      std::string known;
      for (const auto& entry : EnumNames<E>::values) {
        if (!known.empty()) known += ", ";
        known += entry.first;
      }
      return ctx.Fail("unknown value '" + j.get<std::string>() + "' (expected one of " + known + ")");
    }
    if (j.is_number_integer()) {
      for (const auto& entry : EnumNames<E>::values) {
        if (static_cast<int64_t>(entry.second) == j.get<int64_t>()) {
          out = entry.second;
          return true;
        }
      }
      return ctx.Fail("no enumerator has the value " + std::to_string(j.get<int64_t>()));
    }
    return ctx.Fail("expected an enumerator name");
  }
  static Json Write(const E& v) {
    for (const auto& [name, value] : EnumNames<E>::values) {
      if (value == v) return name;
    }
    return static_cast<int64_t>(v);
  }
};

// --- vectors, rotations, colours -------------------------------------------------

bool ReadFloats(const Json& j, float* out, int count, ReadContext& ctx);

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(const Json& j, V& out, ReadContext& ctx) {
    return ReadFloats(j, &out[0], static_cast<int>(N), ctx);
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (glm::length_t i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

/// Rotations are written as Euler degrees [x, y, z] (or a quaternion
/// {"x","y","z","w"}).
template <>
struct FieldCodec<glm::quat> {
  static bool Read(const Json& j, glm::quat& out, ReadContext& ctx);
  static Json Write(const glm::quat& q);
};

/// A colour, linear 0..1 per channel with alpha: the same type the renderer
/// uses. In content: [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa"
/// (so every four-number field reads colours too).
using Color = glm::vec4;

template <>
struct FieldCodec<Color> {
  static bool Read(const Json& j, Color& out, ReadContext& ctx);
  static Json Write(const Color& c);
};

// --- lists ------------------------------------------------------------------------

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(j[i], out[i], ctx)) {
        ctx.PrefixError("item " + std::to_string(i) + ": ");
        return false;
      }
    }
    return true;
  }
};

// --- references -----------------------------------------------------------------

/// A reference to an object of the same file: its path of names from the
/// file's root ("Level1/Road/Checkpoint2"); null writes as an empty reference.
template <>
struct FieldCodec<Ref<GameObject>> {
  static bool Read(const Json& j, Ref<GameObject>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if (!j.is_string()) return ctx.Fail("expected an object path");
    Ref<GameObject>* target = &out;
    ctx.DeferReference(j.get<std::string>(), [target](GameObject& go) {
      *target = &go;
      return std::string();
    });
    return true;
  }
};

/// A reference to a component: the path of its object; the object must carry
/// a component of the field's type (the first one is taken).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if (!j.is_string()) return ctx.Fail("expected an object path");
    Ref<T>* target = &out;
    ctx.DeferReference(j.get<std::string>(), [target](GameObject& go) {
      T* c = go.GetComponent<T>();
      if (!c) {
        const ComponentType* type = ComponentTypes::Find(std::type_index(typeid(T)));
        return "'" + go.name() + "' has no " + (type ? type->Name() : std::string("such")) +
               " component";
      }
      *target = c;
      return std::string();
    });
    return true;
  }
};

/// A named asset (material, clip, sprite, template ...) loaded through Assets.
template <class T>
struct FieldCodec<AssetRef<T>> {
  static bool Read(const Json& j, AssetRef<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return true;
    }
    if (!j.is_string()) return ctx.Fail("expected an asset name");
    std::string error;
    auto asset = Assets::Load<T>(j.get<std::string>(), error);
    if (!asset) return ctx.Fail(error);
    out = AssetRef<T>(j.get<std::string>(), std::move(asset));
    return true;
  }
  static Json Write(const AssetRef<T>& v) { return v.Name(); }
};

}  // namespace rc
