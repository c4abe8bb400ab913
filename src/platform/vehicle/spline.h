#pragma once
// Curves for followers: CatmullRomSpline (a uniform Catmull-Rom curve through
// control points, measured by arc length), SplinePath (a component whose control points are its
// children or a list of objects) and SplineFollower (moves its object, and followers spaced
// behind it, along a SplinePath at a speed: a train and its wagons).

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/objects.h"
#include "platform/scene/component_registry.h"
#include "platform/time/static_event.h"

namespace rc {

class CatmullRomSpline {
 public:
  CatmullRomSpline() = default;
  /// At least two points; a closed curve runs from the last point back to the first.
  CatmullRomSpline(std::vector<glm::vec3> points, bool closed);

  bool Valid() const { return points_.size() >= 2; }
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }  ///< m
  /// The point `distance` metres along the curve: clamped to the ends, or wrapped when closed.
  glm::vec3 PointAt(float distance) const;
  /// Unit direction of travel there.
  glm::vec3 TangentAt(float distance) const;
  const std::vector<glm::vec3>& Points() const { return points_; }
  bool Closed() const { return closed_; }

 private:
  glm::vec3 Evaluate(float t) const;  // t in 0..segments
  float ParameterAt(float distance) const;
  int SegmentCount() const;

  std::vector<glm::vec3> points_;
  bool closed_ = false;
  std::vector<float> lengths_;  // arc length at each sample
  float sampleStep_ = 0.0f;     // parameter per sample
};

class SplinePath : public Behaviour {
  RC_COMPONENT(SplinePath, Behaviour)
 public:
  std::vector<Ref<GameObject>> controlPoints;  ///< when empty, the object's children in order
  bool closed = false;

  /// The curve through the control points' current positions (rebuilt when one moved).
  const CatmullRomSpline& Curve() const;

 private:
  mutable CatmullRomSpline curve_;
  mutable std::vector<uint64_t> versions_;
};

class SplineFollower : public Behaviour {
  RC_COMPONENT(SplineFollower, Behaviour)
 public:
  Ref<SplinePath> spline;
  float speed = 0.0f;     ///< m/s along the curve; negative runs backward
  float distance = 0.0f;  ///< m along the curve where this object is
  /// Objects that follow at `spacing` metres apart behind this one (the wagons).
  std::vector<Ref<GameObject>> followers;
  float spacing = 10.0f;  ///< m
  bool loop = false;      ///< a closed curve wraps; an open one restarts from its beginning
  bool faceDirection = true;

  StaticEvent onReachedEnd;

  void Start() override;
  void Update() override;

 private:
  void PlaceAll();
  void Place(Transform& t, const CatmullRomSpline& curve, float at) const;
  bool ended_ = false;
};

}  // namespace rc
