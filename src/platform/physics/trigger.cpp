// Turns the narrow phase's contact manifolds of a step into trigger and contact events: raw
// points are gathered per collider, grouped (triggers per other body, contacts per collider
// pair), then compared with the previous step's set to find what entered, stayed and left.

#include "platform/physics/trigger.h"

#include <algorithm>
#include <tuple>

#include "platform/physics/world_impl.h"

namespace rc::detail {
namespace {

// Compared member by member in this order, so static colliders sort before bodies. The flag also
// keeps a collider and a body apart when their packed ids happen to be the same number.
struct OtherKey {
  bool isBody;
  uint64_t packed;
  friend auto operator<=>(const OtherKey&, const OtherKey&) = default;
};

// Has to give the same order as the otherIsBody and otherKey fields that DiffTriggers sorts by, or
// the merge in Diff would pair up the wrong entries.
OtherKey KeyOf(const TriggerEvent& e) {
  return e.otherBody.IsNull() ? OtherKey{false, e.other.Packed()}
                              : OtherKey{true, e.otherBody.Packed()};
}

auto PairKey(const TriggerEvent& e) {
  // The other side's collider is left out of the key on purpose: when a body stays in the volume
  // but a different one of its colliders becomes the lowest, the result is a stay, not an exit
  // plus an enter.
  return std::make_tuple(e.trigger, KeyOf(e));
}
auto PairKey(const ContactEvent& e) {
  return std::make_tuple(e.a, e.b);
}

// Merges two lists sorted by PairKey: what is only in `previous` left, what is only in `current`
// entered, what is in both stayed.
template <class Event, class OnExit>
void Diff(const std::vector<Event>& previous, const std::vector<Event>& current,
          std::vector<Event>& out, OnExit onExit) {
  // Both lists must be sorted and hold each key once. With keys 1, 3 before and 1, 2 now, the walk
  // emits stay 1, enter 2, exit 3, so the output is in key order as well.
  size_t i = 0;
  size_t j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() ||
        (i < previous.size() && PairKey(previous[i]) < PairKey(current[j]))) {
      // An exit has no current data, so it repeats the last step's event. The callback runs before
      // the push because the list stores a copy.
      Event e = previous[i++];
      e.phase = TouchPhase::kExit;
      onExit(e);
      out.push_back(e);
    } else if (i == previous.size() || PairKey(current[j]) < PairKey(previous[i])) {
      Event e = current[j++];
      e.phase = TouchPhase::kEnter;
      out.push_back(e);
    } else {
      // A stay carries this step's data; the old entry is only stepped over.
      Event e = current[j++];
      e.phase = TouchPhase::kStay;
      out.push_back(e);
      ++i;
    }
  }
}

glm::vec3 VelocityAt(const WorldImpl& w, const btCollisionObject* object, const btVector3& point) {
  const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
  if (tag->body == kNoSlot) return glm::vec3(0.0f);
  const BodyRecord& b = w.bodies.At(tag->body);
  // Velocity of a rigid body at a point is v + w x r, with r measured from the centre of mass. For
  // v = 0, w = (0,0,2) and r = (1,0,0) this gives (0,2,0). A static collider has returned zero
  // above.
  const btVector3 lever = point - b.rb->getCenterOfMassPosition();
  return ToGlm(b.solveVelocity + b.solveAngularVelocity.cross(lever));
}

void GatherOverlaps(WorldImpl& w, const btPersistentManifold& m, const ObjectTag& t0,
                    const ObjectTag& t1) {
  for (int p = 0; p < m.getNumContacts(); ++p) {
    const btManifoldPoint& point = m.getContactPoint(p);
    // Bullet keeps points in a manifold while there is still a small gap, so a positive distance
    // is not an overlap yet. Solid contacts below use kContactOffset as their limit instead.
    if (point.getDistance() > 0.0f) continue;
    const ColliderId c0 = w.ColliderAt(m.getBody0(), point.m_index0);
    const ColliderId c1 = w.ColliderAt(m.getBody1(), point.m_index1);
    if (c0.IsNull() || c1.IsNull()) continue;
    // When both sides are triggers, both lines apply and each trigger reports the other. The 0 and
    // false are placeholders that DiffTriggers fills in.
    if (t0.trigger) w.rawOverlaps.push_back({c0, 0, c1, false});
    if (t1.trigger) w.rawOverlaps.push_back({c1, 0, c0, false});
  }
}

void GatherContacts(WorldImpl& w, const btPersistentManifold& m) {
  for (int p = 0; p < m.getNumContacts(); ++p) {
    const btManifoldPoint& point = m.getContactPoint(p);
    if (point.getDistance() > kContactOffset) continue;
    const ColliderId c0 = w.ColliderAt(m.getBody0(), point.m_index0);
    const ColliderId c1 = w.ColliderAt(m.getBody1(), point.m_index1);
    if (c0.IsNull() || c1.IsNull()) continue;
    // One shared midpoint serves both bodies, so their velocities are compared at the same place.
    const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
    RawContact raw;
    raw.point = ToGlm(at);
    raw.normal = ToGlm(point.m_normalWorldOnB);  // from body 1 toward body 0
    raw.relativeVelocity = VelocityAt(w, m.getBody0(), at) - VelocityAt(w, m.getBody1(), at);
    raw.impulse = point.getAppliedImpulse();
    raw.separation = point.getDistance();
    // Bullet's body order is arbitrary, so the pair is put in id order to keep its key the same
    // from step to step. Swapping sides reverses the normal and the relative velocity, while
    // impulse and separation are the same from both sides. With c0 = 7 and c1 = 3, a becomes 3 and
    // b 7, and the flipped normal points from 7 toward 3, from b to a as the event promises.
    if (c0 < c1) {
      raw.a = c0;
      raw.b = c1;
    } else {
      raw.a = c1;
      raw.b = c0;
      raw.normal = -raw.normal;
      raw.relativeVelocity = -raw.relativeVelocity;
    }
    w.rawContacts.push_back(raw);
  }
}

}  // namespace

// Sends each manifold to one of two paths: a trigger on either side makes it an overlap, otherwise
// it is a solid contact. Both diffs run even when nothing touched, since that is how the last
// exits come out.
void WorldImpl::GatherEvents() {
  rawOverlaps.clear();
  rawContacts.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    const auto* t0 = static_cast<const ObjectTag*>(m.getBody0()->getUserPointer());
    const auto* t1 = static_cast<const ObjectTag*>(m.getBody1()->getUserPointer());
    // VelocityAt dereferences the tag without a check of its own, so untagged objects have to be
    // dropped here.
    if (t0 == nullptr || t1 == nullptr) continue;
    if (t0->trigger || t1->trigger) {
      GatherOverlaps(*this, m, *t0, *t1);
    } else {
      GatherContacts(*this, m);
    }
  }
  DiffTriggers();
  DiffContacts();
}

void WorldImpl::DiffTriggers() {
  // Name the other side by its body (or by itself when static), then keep one overlap per
  // (trigger, other side): the one with the lowest collider id.
  for (RawOverlap& raw : rawOverlaps) {
    const uint32_t body = colliders.At(raw.other.index).body;
    raw.otherIsBody = body != kNoSlot;
    raw.otherKey = raw.otherIsBody ? bodies.IdOf(body).Packed() : raw.other.Packed();
  }
  // Sorting puts all overlaps of one trigger and one other side next to each other, lowest
  // collider first, so comparing with the neighbour is enough to drop repeats. If a body's
  // colliders 9, 4, 4 touch a trigger, they sort to 4, 4, 9 and only the first 4 becomes an event.
  std::sort(rawOverlaps.begin(), rawOverlaps.end(), [](const RawOverlap& x, const RawOverlap& y) {
    return std::tie(x.trigger, x.otherIsBody, x.otherKey, x.other) <
           std::tie(y.trigger, y.otherIsBody, y.otherKey, y.other);
  });
  currentTriggers.clear();
  for (size_t i = 0; i < rawOverlaps.size(); ++i) {
    const RawOverlap& raw = rawOverlaps[i];
    const RawOverlap* before = i > 0 ? &rawOverlaps[i - 1] : nullptr;
    if (before != nullptr && before->trigger == raw.trigger &&
        before->otherIsBody == raw.otherIsBody && before->otherKey == raw.otherKey) {
      continue;
    }
    const ColliderRecord& other = colliders.At(raw.other.index);
    TriggerEvent e;
    e.trigger = raw.trigger;
    e.other = raw.other;
    // User ids are copied into the event now, so a later exit still carries them after the
    // collider has been destroyed.
    e.triggerUserId = colliders.At(raw.trigger.index).userId;
    e.otherUserId = other.userId;
    if (other.body != kNoSlot) {
      e.otherBody = bodies.IdOf(other.body);
      e.otherBodyUserId = bodies.At(other.body).userId;
    }
    currentTriggers.push_back(e);
  }
  Diff(previousTriggers, currentTriggers, pendingTriggerEvents, [this](TriggerEvent& e) {
    // Exits come from the previous set, whose colliders may have been destroyed since, hence Find
    // with a null test where the code above uses At.
    e.triggerGone = colliders.Find(e.trigger) == nullptr;
    e.otherGone = colliders.Find(e.other) == nullptr;
  });
  // This step's set becomes the baseline for the next one. The old list is cleared at the next
  // call before it is refilled.
  std::swap(previousTriggers, currentTriggers);
}

void WorldImpl::DiffContacts() {
  // Separation is the last sort key, so the first point of each pair is the deepest. It supplies
  // point, normal, relative velocity and separation, and the others only add their impulse: points
  // at -0.02 m with 3 N·s and -0.01 m with 5 N·s give one event with -0.02 m and 8 N·s.
  std::sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
    return std::tie(x.a, x.b, x.separation) < std::tie(y.a, y.b, y.separation);
  });
  currentContacts.clear();
  for (const RawContact& raw : rawContacts) {
    if (!currentContacts.empty() && currentContacts.back().a == raw.a &&
        currentContacts.back().b == raw.b) {
      currentContacts.back().impulse += raw.impulse;
      continue;
    }
    const ColliderRecord& a = colliders.At(raw.a.index);
    const ColliderRecord& b = colliders.At(raw.b.index);
    ContactEvent e;
    e.a = raw.a;
    e.b = raw.b;
    if (a.body != kNoSlot) e.bodyA = bodies.IdOf(a.body);
    if (b.body != kNoSlot) e.bodyB = bodies.IdOf(b.body);
    e.userIdA = a.userId;
    e.userIdB = b.userId;
    e.point = raw.point;
    e.normal = raw.normal;
    e.relativeVelocity = raw.relativeVelocity;
    e.impulse = raw.impulse;
    e.separation = raw.separation;
    currentContacts.push_back(e);
  }
  Diff(previousContacts, currentContacts, pendingContactEvents, [this](ContactEvent& e) {
    e.aGone = colliders.Find(e.a) == nullptr;
    e.bGone = colliders.Find(e.b) == nullptr;
  });
  std::swap(previousContacts, currentContacts);
}

}  // namespace rc::detail
