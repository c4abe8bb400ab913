#pragma once
// LookAtConstraint: turns its object, each LateUpdate while active, toward the weighted mean
// position of its sources (a menu camera that keeps the player's vehicle in view).

#include <vector>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"

namespace rc {

/// Content: {"source": "path/to/object", "weight": 1}.
struct LookAtSource {
  Ref<GameObject> source;
  float weight = 1.0f;  ///< >= 0; sources of weight 0 are ignored
};

template <>
struct FieldCodec<LookAtSource> {
  static bool Read(const Json& j, LookAtSource& out, ReadContext& ctx);
};

class LookAtConstraint : public Behaviour {
  RC_COMPONENT(LookAtConstraint, Behaviour)
 public:
  std::vector<LookAtSource> sources;
  bool constraintActive = true;
  glm::vec3 worldUp{0.0f, 1.0f, 0.0f};

  /// Returns the new source's index.
  int AddSource(Transform& source, float weight = 1.0f);
  void RemoveSource(int index);
  int sourceCount() const { return static_cast<int>(sources.size()); }

  void LateUpdate() override;
};

}  // namespace rc
