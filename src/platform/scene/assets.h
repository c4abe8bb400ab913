#pragma once
// Assets: things content files name rather than contain — templates, sky and
// material presets, sound clips, sprites. Each asset type has one loader,
// registered by the folder that owns the type; loaded assets are cached by
// name. AssetRef<T> is the field type that holds one.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <utility>

namespace rc {

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string name, std::shared_ptr<const T> asset)
      : name_(std::move(name)), asset_(std::move(asset)) {}
  const std::string& Name() const { return name_; }
  const T* Get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<const T>& Shared() const { return asset_; }

 private:
  std::string name_;
  std::shared_ptr<const T> asset_;
};

class Assets {
 public:
  /// Builds an asset from its name, or returns null with `error` set.
  template <class T>
  using Loader = std::function<std::shared_ptr<const T>(const std::string& name, std::string& error)>;

  template <class T>
  static void RegisterLoader(Loader<T> loader) {
    std::lock_guard lock(Mutex());
    Loaders()[std::type_index(typeid(T))] = [loader](const std::string& name, std::string& error) {
      return std::static_pointer_cast<const void>(loader(name, error));
    };
  }

  template <class T>
  static std::shared_ptr<const T> Load(const std::string& name, std::string& error) {
    const std::type_index type(typeid(T));
    std::unique_lock lock(Mutex());
    auto& cache = Cache();
    if (auto it = cache.find({type, name}); it != cache.end()) {
      return std::static_pointer_cast<const T>(it->second);
    }
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
      error = "no loader for this kind of asset ('" + name + "')";
      return nullptr;
    }
    auto load = loader->second;
    lock.unlock();  // loaders may load other assets
    auto asset = load(name, error);
    if (!asset) return nullptr;
    lock.lock();
    cache[{type, name}] = asset;
    return std::static_pointer_cast<const T>(asset);
  }

  template <class T>
  static AssetRef<T> Get(const std::string& name, std::string& error) {
    return AssetRef<T>(name, Load<T>(name, error));
  }

  /// Forgets every cached asset (tests, and content reloads).
  static void ClearCache() {
    std::lock_guard lock(Mutex());
    Cache().clear();
  }

 private:
  using ErasedLoader = std::function<std::shared_ptr<const void>(const std::string&, std::string&)>;
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::map<std::type_index, ErasedLoader>& Loaders() {
    static std::map<std::type_index, ErasedLoader> loaders;
    return loaders;
  }
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    return cache;
  }
};

}  // namespace rc
