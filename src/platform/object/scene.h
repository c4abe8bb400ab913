#pragma once
// Scene: a loaded set of root objects. The World holds the loaded scenes in
// load order, the active one (where new objects go) and a scene for the
// objects kept alive across scene loads.

#include <string>
#include <vector>

namespace rc {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  /// Position in the build's scene list, or -1 for scenes outside it.
  int buildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& Roots() const { return roots_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  std::vector<GameObject*> roots_;
};

}  // namespace rc
