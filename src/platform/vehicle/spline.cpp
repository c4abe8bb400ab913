/*
 * Builds smooth curves through points and moves objects along them by distance rather than by
 * curve parameter. The curve's constructor walks it once and stores running chord lengths; PointAt
 * and TangentAt turn a distance into a parameter through that table and evaluate there. SplinePath
 * caches one curve and replaces it inside Curve() when its inputs' versions change, so users ask
 * for it again each frame instead of keeping a copy. SplineFollower advances a single distance per
 * frame, and PlaceAll derives the places of the object and its followers from it.
 */
#include "platform/vehicle/spline.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace rc {

namespace {

constexpr int kSamplesPerSegment = 32;

// At t = 0 this gives p1 and at t = 1 it gives p2. The slope at p1 is half of p2 - p0, which the
// segment before shares, so the direction does not jump at a control point.
glm::vec3 CatmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

// --- the curve ------------------------------------------------------------------------------

CatmullRomSpline::CatmullRomSpline(std::vector<glm::vec3> points, bool closed)
    : points_(std::move(points)), closed_(closed) {
  // Fewer than two points leave lengths_ empty, so Length() is 0 and the public methods return
  // before Evaluate, which needs a segment.
  if (!Valid()) return;
  const int samples = SegmentCount() * kSamplesPerSegment;
  sampleStep_ = 1.0f / kSamplesPerSegment;
  // Four open points make 3 segments, 96 samples and 97 entries, counting the leading 0.
  lengths_.reserve(static_cast<size_t>(samples) + 1);
  lengths_.push_back(0.0f);
  glm::vec3 previous = Evaluate(0.0f);
  for (int i = 1; i <= samples; ++i) {
    const glm::vec3 p = Evaluate(static_cast<float>(i) * sampleStep_);
    lengths_.push_back(lengths_.back() + glm::length(p - previous));
    previous = p;
  }
}

int CatmullRomSpline::SegmentCount() const {
  const int n = static_cast<int>(points_.size());
  return closed_ ? n : n - 1;
}

glm::vec3 CatmullRomSpline::Evaluate(float t) const {
  const int n = static_cast<int>(points_.size());
  const int segments = SegmentCount();
  // The clamp lets t equal the segment count: with 3 segments, t = 3 gives i = 2 and local = 1,
  // the end of the last segment.
  int i = std::clamp(static_cast<int>(std::floor(t)), 0, segments - 1);
  const float local = t - static_cast<float>(i);
  auto at = [&](int k) {
    // Adding n keeps the index from going negative: with 4 points, k = -1 gives 3 and k = 5 gives
    // 1.
    if (closed_) return points_[static_cast<size_t>(((k % n) + n) % n)];
    // Open ends: mirror the neighbour so the curve leaves the end point straight.
    if (k < 0) return 2.0f * points_[0] - points_[1];
    if (k >= n)
      return 2.0f * points_[static_cast<size_t>(n - 1)] - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(k)];
  };
  return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), local);
}

float CatmullRomSpline::ParameterAt(float distance) const {
  const float length = Length();
  if (length <= 0.0f) return 0.0f;
  if (closed_) {
    distance = std::fmod(distance, length);
    if (distance < 0.0f) distance += length;
  } else {
    distance = std::clamp(distance, 0.0f, length);
  }
  // Finds the first sample beyond the distance and interpolates from the one before. With lengths
  // 0, 1, 3 and distance 2, hi is 2, lo is 1 and f is 0.5, so the result is 1.5 sample steps. At
  // the full length nothing lies beyond, and hi falls back to the last sample.
  const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
  const size_t hi = std::min(static_cast<size_t>(it - lengths_.begin()), lengths_.size() - 1);
  const size_t lo = hi == 0 ? 0 : hi - 1;
  const float span = lengths_[hi] - lengths_[lo];
  const float f = span > 0.0f ? (distance - lengths_[lo]) / span : 0.0f;
  return (static_cast<float>(lo) + f) * sampleStep_;
}

glm::vec3 CatmullRomSpline::PointAt(float distance) const {
  if (!Valid()) return points_.empty() ? glm::vec3(0.0f) : points_.front();
  return Evaluate(ParameterAt(distance));
}

glm::vec3 CatmullRomSpline::TangentAt(float distance) const {
  if (!Valid()) return {0.0f, 0.0f, 1.0f};
  const float t = ParameterAt(distance);
  const float h = sampleStep_ * 0.25f;
  const float maxT = static_cast<float>(SegmentCount());
  // The difference becomes one-sided at either end of the range. Coincident points can make it
  // almost zero, hence the length test before dividing.
  const glm::vec3 d = Evaluate(std::min(t + h, maxT)) - Evaluate(std::max(t - h, 0.0f));
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

// --- SplinePath -------------------------------------------------------------------------------

void SplinePath::Describe(TypeBuilder<SplinePath>& t) {
  t.Field("controlPoints", &SplinePath::controlPoints).Field("closed", &SplinePath::closed);
}
RC_REGISTER_COMPONENT(SplinePath)

const CatmullRomSpline& SplinePath::Curve() const {
  std::vector<const Transform*> points;
  if (controlPoints.empty()) {
    for (const Transform* child : transform().Children()) points.push_back(child);
  } else {
    for (const auto& ref : controlPoints) {
      if (const GameObject* go = ref.Get()) points.push_back(&go->transform());
    }
  }
  std::vector<uint64_t> versions;
  versions.reserve(points.size() + 1);
  for (const Transform* p : points) versions.push_back(p->Version());
  // This entry makes a change of closed rebuild the curve, and keeps the list from being empty, so
  // the first call always differs from versions_.
  versions.push_back(closed ? 1 : 0);
  if (versions != versions_) {
    std::vector<glm::vec3> positions;
    for (const Transform* p : points) positions.push_back(p->Position());
    curve_ = CatmullRomSpline(std::move(positions), closed);
    versions_ = std::move(versions);
  }
  return curve_;
}

// --- SplineFollower ---------------------------------------------------------------------------

void SplineFollower::Describe(TypeBuilder<SplineFollower>& t) {
  t.Field("spline", &SplineFollower::spline)
      .Field("speed", &SplineFollower::speed)
      .Field("distance", &SplineFollower::distance)
      .Field("followers", &SplineFollower::followers)
      .Field("spacing", &SplineFollower::spacing)
      .Field("loop", &SplineFollower::loop)
      .Field("faceDirection", &SplineFollower::faceDirection);
}
RC_REGISTER_COMPONENT(SplineFollower)

void SplineFollower::Place(Transform& t, const CatmullRomSpline& curve, float at) const {
  const glm::vec3 p = curve.PointAt(at);
  if (!faceDirection) {
    t.SetPosition(p);
    return;
  }
  const glm::vec3 forward = curve.TangentAt(at);
  // quatLookAt aims the local -z axis, so the negated direction turns +z along the travel.
  t.SetPositionAndRotation(p, glm::quatLookAt(-forward, glm::vec3(0, 1, 0)));
}

void SplineFollower::Start() {
  // Everything sits on the curve before the first frame moves it.
  PlaceAll();
}

void SplineFollower::PlaceAll() {
  const SplinePath* path = spline.Get();
  if (!path || !path->Curve().Valid()) return;
  const CatmullRomSpline& curve = path->Curve();
  Place(transform(), curve, distance);
  for (size_t i = 0; i < followers.size(); ++i) {
    if (GameObject* go = followers[i].Get()) {
      // With distance 50 and spacing 10 the followers sit at 40 and 30. Values below 0 stay at the
      // start of an open curve and wrap on a closed one.
      Place(go->transform(), curve, distance - spacing * static_cast<float>(i + 1));
    }
  }
}

void SplineFollower::Update() {
  const SplinePath* path = spline.Get();
  if (!path) return;
  const CatmullRomSpline& curve = path->Curve();
  if (!curve.Valid()) return;
  const float length = curve.Length();
  distance += speed * Time::deltaTime();
  if (!curve.Closed()) {
    if (loop && distance > length) distance = std::fmod(distance, length);
    if (distance >= length && !ended_) {
      // Both fields are settled before the event, so a handler sees the end position. If it moves
      // distance back, the test below arms the event again.
      ended_ = true;
      distance = length;
      onReachedEnd.Raise();
    }
    if (distance < length) ended_ = false;
    distance = std::clamp(distance, 0.0f, length);
  } else if (length > 0.0f) {
    distance = std::fmod(distance, length);
    if (distance < 0.0f) distance += length;
  }
  PlaceAll();
}

}  // namespace rc
