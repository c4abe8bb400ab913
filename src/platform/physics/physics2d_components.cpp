// The 2D components: their content fields, their shapes and how they join the running
// service.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/physics/physics2d.h"

namespace rc {

namespace {

// Describes the fields of the 2D components, turns collider fields into scaled outlines, and ties
// each component's life to the running service. Enabling a component adds it to the current
// service, if there is one; disabling or destroying it removes it through its own service_
// pointer. The service calls BuildShape on every sync, and each override returns either a shape or
// nothing with an error text. Polygons rely on the helpers here: TwiceArea fixes the winding
// first, because Convex only accepts counter-clockwise outlines.
bool Positive(glm::vec2 v) {
  return v.x > 0.0f && v.y > 0.0f && std::isfinite(v.x + v.y);
}

/// Twice the signed area of a closed outline (positive when counter-clockwise).
float TwiceArea(const std::vector<glm::vec2>& points) {
  float area = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 a = points[i];
    const glm::vec2 b = points[(i + 1) % points.size()];
    // Each edge adds one cross product, and the modulo closes the outline. A unit square walked
    // counter-clockwise sums to 2, clockwise to -2.
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

bool Convex(const std::vector<glm::vec2>& ccw) {
  for (size_t i = 0; i < ccw.size(); ++i) {
    const glm::vec2 a = ccw[i];
    const glm::vec2 b = ccw[(i + 1) % ccw.size()];
    const glm::vec2 c = ccw[(i + 2) % ccw.size()];
    const glm::vec2 ab = b - a;
    const glm::vec2 bc = c - b;
    // The cross product must show a left turn at every corner. Zero fails too, which rules out
    // repeated neighbours and three points in a line.
    if (ab.x * bc.y - ab.y * bc.x <= 0.0f) return false;
  }
  return true;
}

}  // namespace

// --- Rigidbody2D --------------------------------------------------------------------------

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("mass", &Rigidbody2D::mass)
      .Field("linearDrag", &Rigidbody2D::linearDrag)
      .Field("angularDrag", &Rigidbody2D::angularDrag)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation);
}
RC_REGISTER_COMPONENT(Rigidbody2D)

glm::vec2 Rigidbody2D::velocity() const {
  return service_ ? service_->VelocityOf(*this) : glm::vec2(0.0f);
}

float Rigidbody2D::angularVelocity() const {
  return service_ ? service_->AngularVelocityOf(*this) : 0.0f;
}

void Rigidbody2D::OnEnable() {
  // With no service running, service_ stays null; a service created later finds the component in
  // TakeInExisting.
  if (Physics2DService* service = Physics2DService::Current()) service->Add(*this);
}

void Rigidbody2D::OnDisable() {
  if (service_) service_->Remove(*this);
}

void Rigidbody2D::OnDestroy() {
  // Remove clears service_, so a destroy that follows a disable does nothing here.
  if (service_) service_->Remove(*this);
}

// --- Collider2D ---------------------------------------------------------------------------

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
  t.Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset)
      .Field("friction", &Collider2D::friction)
      .Field("bounciness", &Collider2D::bounciness);
}
RC_REGISTER_COMPONENT(Collider2D)

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->Parent()) {
    if (auto* body = t->gameObject().GetComponent<Rigidbody2D>()) {
      // The search ends at the nearest Rigidbody2D even when it is inactive: the collider then
      // stands still and does not join a body further up.
      return body->isActiveAndEnabled() ? body : nullptr;
    }
  }
  return nullptr;
}

void Collider2D::OnEnable() {
  if (Physics2DService* service = Physics2DService::Current()) service->Add(*this);
}

void Collider2D::OnDisable() {
  if (service_) service_->Remove(*this);
}

void Collider2D::OnDestroy() {
  if (service_) service_->Remove(*this);
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  t.Field("size", &BoxCollider2D::size);
}
RC_REGISTER_COMPONENT(BoxCollider2D)

std::optional<Collider2D::Shape> BoxCollider2D::BuildShape(glm::vec2 scale,
                                                           std::string& error) const {
  const glm::vec2 half = 0.5f * size * scale;
  if (!Positive(half)) {
    error = "size must be above zero on both axes";
    return std::nullopt;
  }
  const glm::vec2 c = offset * scale;
  Shape shape;
  // Counter-clockwise from the lower left. Size (2, 1), offset (1, 0) and scale (2, 1) give half
  // (2, 0.5) and centre (2, 0), so x runs from 0 to 4.
  shape.points = {c + glm::vec2(-half.x, -half.y), c + glm::vec2(half.x, -half.y),
                  c + glm::vec2(half.x, half.y), c + glm::vec2(-half.x, half.y)};
  return shape;
}

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  t.Field("radius", &CircleCollider2D::radius);
}
RC_REGISTER_COMPONENT(CircleCollider2D)

std::optional<Collider2D::Shape> CircleCollider2D::BuildShape(glm::vec2 scale,
                                                              std::string& error) const {
  const float r = radius * std::max(scale.x, scale.y);
  // Written as a negation so that NaN fails as well.
  if (!(r > 0.0f) || !std::isfinite(r)) {
    error = "radius must be above zero";
    return std::nullopt;
  }
  Shape shape;
  shape.circle = true;
  shape.center = offset * scale;
  shape.radius = r;
  return shape;
}

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& t) {
  t.Field("points", &PolygonCollider2D::points);
}
RC_REGISTER_COMPONENT(PolygonCollider2D)

std::optional<Collider2D::Shape> PolygonCollider2D::BuildShape(glm::vec2 scale,
                                                               std::string& error) const {
  if (points.size() < 3 || points.size() > 8) {
    error = "a polygon needs 3 to 8 points, it has " + std::to_string(points.size());
    return std::nullopt;
  }
  Shape shape;
  for (glm::vec2 p : points) shape.points.push_back((p + offset) * scale);
  // Either winding is accepted in the fields, but Convex expects counter-clockwise. An outline
  // with zero area is left as it is and fails there.
  if (TwiceArea(shape.points) < 0.0f) std::reverse(shape.points.begin(), shape.points.end());
  if (!Convex(shape.points)) {
    error = "the points must outline a convex polygon with no repeated point";
    return std::nullopt;
  }
  return shape;
}

}  // namespace rc
