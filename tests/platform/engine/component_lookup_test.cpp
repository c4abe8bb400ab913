// Component lookups by type: the remembered casts must give the same answers as dynamic_cast,
// including interfaces that sit at an offset inside the object and objects of many types
// looked up in turn.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/object/objects.h"
#include "support/engine_fixture.h"

namespace rc {
namespace {

// An interface that is not the first base, so a T* differs from the Component*.
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual int Tag() const = 0;
  int padding[3] = {0, 0, 0};
};

class Plain : public Component {};
class Marked : public Behaviour, public Tagged {
 public:
  int Tag() const override { return 1; }
};
class MarkedChild : public Marked {
 public:
  int Tag() const override { return 2; }
};
class OtherMarked : public Plain, public Tagged {
 public:
  double extra = 0.0;
  int Tag() const override { return 3; }
};

// Many distinct component types, more than a thread remembers for one looked-up type.
template <int N>
class Numbered : public Component, public Tagged {
 public:
  int Tag() const override { return N; }
};

template <int... N>
void AddNumbered(GameObject& go, std::integer_sequence<int, N...>) {
  (go.AddComponent<Numbered<N>>(), ...);
}

using ComponentLookup = test::EngineTest;

TEST_F(ComponentLookup, FindsBasesAndInterfacesAtTheirOwnAddress) {
  GameObject* go = world().CreateGameObject("Mixed");
  Plain* plain = go->AddComponent<Plain>();
  Marked* marked = go->AddComponent<Marked>();
  MarkedChild* child = go->AddComponent<MarkedChild>();
  OtherMarked* other = go->AddComponent<OtherMarked>();

  // Twice each, so the second answer comes from what the first one remembered.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<Marked>(), marked);
    EXPECT_EQ(go->GetComponent<MarkedChild>(), child);
    EXPECT_EQ(go->GetComponent<OtherMarked>(), other);
    EXPECT_EQ(go->GetComponent<Behaviour>(), static_cast<Behaviour*>(marked));

    const std::vector<Tagged*> tagged = go->GetComponents<Tagged>();
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[0], static_cast<Tagged*>(marked));
    EXPECT_EQ(tagged[1], static_cast<Tagged*>(child));
    EXPECT_EQ(tagged[2], static_cast<Tagged*>(other));
    EXPECT_EQ(tagged[0]->Tag(), 1);
    EXPECT_EQ(tagged[1]->Tag(), 2);
    EXPECT_EQ(tagged[2]->Tag(), 3);

    const std::vector<Plain*> plains = go->GetComponents<Plain>();
    ASSERT_EQ(plains.size(), 2u);
    EXPECT_EQ(plains[1], static_cast<Plain*>(other));
  }
}

TEST_F(ComponentLookup, ObjectsOfOtherTypesAnswerOnTheirOwn) {
  // The same lookup on objects whose only component differs, in turn: each type's answer is
  // its own, not the one remembered for the type looked at before.
  GameObject* a = world().CreateGameObject("A");
  GameObject* b = world().CreateGameObject("B");
  GameObject* c = world().CreateGameObject("C");
  Marked* marked = a->AddComponent<Marked>();
  b->AddComponent<Plain>();
  OtherMarked* other = c->AddComponent<OtherMarked>();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(marked));
    EXPECT_EQ(b->GetComponent<Tagged>(), nullptr);
    EXPECT_EQ(c->GetComponent<Tagged>(), static_cast<Tagged*>(other));
  }
  const std::vector<Tagged*> all = world().FindObjectsOfType<Tagged>();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->Tag() + all[1]->Tag(), 4);
}

TEST_F(ComponentLookup, MoreTypesThanTheTableHoldsAreStillFound) {
  constexpr int kTypes = 200;
  GameObject* go = world().CreateGameObject("Crowded");
  AddNumbered(*go, std::make_integer_sequence<int, kTypes>());
  go->AddComponent<Plain>();
  for (int round = 0; round < 2; ++round) {
    const std::vector<Tagged*> tagged = go->GetComponents<Tagged>();
    ASSERT_EQ(tagged.size(), static_cast<size_t>(kTypes));
    for (int i = 0; i < kTypes; ++i) EXPECT_EQ(tagged[static_cast<size_t>(i)]->Tag(), i);
    EXPECT_EQ(go->GetComponent<Plain>(), go->Components().back().get());
  }
}

TEST_F(ComponentLookup, ComponentsBeingDestroyedAreNotFound) {
  GameObject* go = world().CreateGameObject("Going");
  Marked* first = go->AddComponent<Marked>();
  MarkedChild* second = go->AddComponent<MarkedChild>();
  world().Destroy(first);
  EXPECT_EQ(go->GetComponent<Marked>(), second);
  EXPECT_EQ(go->GetComponents<Tagged>().size(), 1u);
  EXPECT_EQ(world().FindObjectsOfType<Marked>().size(), 1u);
}

}  // namespace
}  // namespace rc
