/*
 * Checks when the engine calls the lifecycle methods of behaviours, and how destruction,
 * activation, parenting and scene loads affect objects. A probe behaviour appends each callback to
 * one process-wide log. Most tests build objects, clear the log to drop the set-up calls, step a
 * known number of frames and compare the whole log, so a missing, extra or misplaced call fails.
 * The others look at handles, poses and search results instead. Destruction and scene loads take
 * effect only as frames advance, so the checks before and after a step differ on purpose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "support/engine_fixture.h"

namespace rc {

// The function-local static is built on first use and lives as long as the process, so entries
// carry over from one test to the next until the fixture clears them.
std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

// Logs every lifecycle callback as "<object>.<callback>".
class LifecycleProbe : public Behaviour {
  RC_COMPONENT(LifecycleProbe, Behaviour)
 public:
  // When set, replaces the object's name in the log: an object "A1" labelled "a1" logs "a1.Awake".
  std::string label;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    if (logUpdates) Log("Update");
  }
  void LateUpdate() override {
    if (logUpdates) Log("LateUpdate");
  }
  void FixedUpdate() override {
    if (logUpdates) Log("FixedUpdate");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  // Off by default, so that tests about the other callbacks don't get entries for every frame.
  bool logUpdates = false;

 private:
  void Log(const char* what) { CallLog().push_back((label.empty() ? name() : label) + "." + what); }
};

// Exposes the fields by name. Together with the registration below, it lets JSON content create
// the probe from its type string, as the first test does.
void LifecycleProbe::Describe(TypeBuilder<LifecycleProbe>& t) {
  t.Field("label", &LifecycleProbe::label).Field("logUpdates", &LifecycleProbe::logUpdates);
}
RC_REGISTER_COMPONENT(LifecycleProbe)

namespace {

using Log = std::vector<std::string>;

class Lifecycle : public test::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so anything it logs is dropped along with what earlier tests
    // left.
    EngineTest::SetUp();
    CallLog().clear();
  }
};

TEST_F(Lifecycle, TemplateInstantiatedAtRunTimeIsAwakeBeforeInstantiateReturns) {
  WriteContent("probe", R"({"objects": [{"name": "Root",
      "components": [{"type": "LifecycleProbe"}],
      "children": [
        {"name": "Child", "components": [{"type": "LifecycleProbe"}]},
        {"name": "Off", "active": false, "components": [{"type": "LifecycleProbe"}]},
        {"name": "Disabled", "components": [{"type": "LifecycleProbe", "enabled": false}]}
      ]}]})");
  Frames(1);
  GameObject* root = Instantiate("probe");
  ASSERT_NE(root, nullptr);
  // A parent comes before its children, and each object's Awake is followed at once by its
  // OnEnable. The disabled component is awake but not enabled, and the inactive object gets no
  // calls at all.
  EXPECT_EQ(CallLog(), (Log{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable",
                            "Disabled.Awake"}));

  CallLog().clear();
  Frames(1);
  // Start waits for the next frame and skips the component that is still disabled.
  EXPECT_EQ(CallLog(), (Log{"Root.Start", "Child.Start"}));

  CallLog().clear();
  // The first activation makes up for the calls that were held back, beginning with Awake.
  root->transform().Find("Off")->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(CallLog(), (Log{"Off.Awake", "Off.OnEnable", "Off.Start"}));

  CallLog().clear();
  Destroy(root);
  EXPECT_TRUE(CallLog().empty()) << "destruction waits for the end of the frame";
  Frames(1);
  // Teardown makes two passes over the tree: OnDisable for all enabled components, then OnDestroy
  // for all. The disabled one was never enabled, so it appears only in the second pass.
  EXPECT_EQ(CallLog(), (Log{"Root.OnDisable", "Child.OnDisable", "Off.OnDisable", "Root.OnDestroy",
                            "Child.OnDestroy", "Off.OnDestroy", "Disabled.OnDestroy"}));
}

TEST_F(Lifecycle, FrameOrderIsFixedUpdateThenUpdateThenLateUpdate) {
  GameObject* go = world().CreateGameObject("A");
  auto* probe = go->AddComponent<LifecycleProbe>();
  probe->logUpdates = true;
  // Drops the Awake and OnEnable entries that AddComponent has just produced.
  CallLog().clear();
  Frames(1, 0.02);  // exactly one fixed step
  EXPECT_EQ(CallLog(), (Log{"A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Behaviour {
    void Update() override {
      // Without this guard the second frame would add another probe, and its Awake and OnEnable
      // would end up in the log.
      if (done) return;
      done = true;
      gameObject().AddComponent<LifecycleProbe>()->logUpdates = true;
    }
    bool done = false;
  };
  world().CreateGameObject("late")->AddComponent<Spawner>();
  Frames(1);
  // Awake and OnEnable run at once; Start and the first updates wait a frame.
  EXPECT_EQ(CallLog(), (Log{"late.Awake", "late.OnEnable"}));
  CallLog().clear();
  Frames(1);  // this frame owes one fixed step
  EXPECT_EQ(CallLog(), (Log{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, CallsKeepCreationOrderAsComponentsWithoutThemDropOut) {
  // Behaviours that override nothing, or one call each, between ones that override all three:
  // the frame stops walking the idle ones, and the others keep their order frame after frame,
  // also after one of them is destroyed and another is added.
  struct Idle : Behaviour {};
  struct LateOnly : Behaviour {
    void LateUpdate() override { CallLog().push_back(name() + ".LateOnly"); }
  };
  struct FixedOnly : Behaviour {
    void FixedUpdate() override { CallLog().push_back(name() + ".FixedOnly"); }
  };
  auto probe = [this](const char* name) {
    GameObject* go = world().CreateGameObject(name);
    go->AddComponent<LifecycleProbe>()->logUpdates = true;
    return go;
  };
  probe("A");
  world().CreateGameObject("I")->AddComponent<Idle>();
  world().CreateGameObject("L")->AddComponent<LateOnly>();
  GameObject* b = probe("B");
  world().CreateGameObject("F")->AddComponent<FixedOnly>();
  // Takes the Start calls out of the way, so that the frames compared below are all alike.
  Frames(1, 0.02);
  // The order goes phase by phase, and by creation within a phase. L was created between A and B,
  // so its LateUpdate falls between theirs.
  const Log steady = {"A.FixedUpdate", "B.FixedUpdate", "F.FixedOnly", "A.Update", "B.Update",
                      "A.LateUpdate",  "L.LateOnly",    "B.LateUpdate"};
  for (int frame = 0; frame < 3; ++frame) {
    CallLog().clear();
    Frames(1, 0.02);
    EXPECT_EQ(CallLog(), steady) << "frame " << frame;
  }
  // Both changes settle during the next, unlogged frame: B goes at its end, and C is ready to
  // start afterwards. C then comes last in each phase that it shares with the others and doesn't
  // take over B's place.
  world().Destroy(b);
  probe("C");
  Frames(1, 0.02);  // C starts on the next frame
  CallLog().clear();
  Frames(1, 0.02);
  EXPECT_EQ(CallLog(), (Log{"A.FixedUpdate", "F.FixedOnly", "C.FixedUpdate", "A.Update",
                            "C.Update", "A.LateUpdate", "L.LateOnly", "C.LateUpdate"}));
}

TEST_F(Lifecycle, HandlesReadEmptyOnceTheObjectIsDestroyed) {
  GameObject* go = world().CreateGameObject("Doomed");
  auto* probe = go->AddComponent<LifecycleProbe>();
  Ref<GameObject> objectRef = go;
  Ref<LifecycleProbe> componentRef = probe;
  Destroy(go);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  EXPECT_TRUE(go->IsDestroying());
  // The raw pointers go and probe are dead after this frame; only the Ref handles may still be
  // read.
  Frames(1);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  // A new object in the same slot is not mistaken for the old one.
  GameObject* other = world().CreateGameObject("Other");
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(Ref<GameObject>(other).Get(), other);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledSeconds) {
  Ref<GameObject> go = world().CreateGameObject("Later");
  // The delay is measured against three runs: 0.9 seconds is too short, 2.0 seconds at scale zero
  // add nothing, and 0.2 more bring the total to 1.1. If paused time counted, the object would
  // already be gone at the second check.
  Destroy(go.Get(), 1.0);
  RunFor(0.9);
  EXPECT_TRUE(go);
  Time::SetTimeScale(0.0f);
  RunFor(2.0);
  EXPECT_TRUE(go) << "paused scaled time does not count";
  // The time scale is global state, so it has to go back to 1 for the countdown to continue.
  Time::SetTimeScale(1.0f);
  RunFor(0.2);
  EXPECT_FALSE(go);
}

TEST_F(Lifecycle, DisablingABehaviourStopsItsUpdatesButNotItsObject) {
  GameObject* go = world().CreateGameObject("A");
  auto* probe = go->AddComponent<LifecycleProbe>();
  Frames(1);
  CallLog().clear();
  probe->SetEnabled(false);
  // Repeating the current state must not log a second OnDisable. No frame runs in between, so the
  // callbacks come from inside SetEnabled itself.
  probe->SetEnabled(false);
  probe->SetEnabled(true);
  EXPECT_EQ(CallLog(), (Log{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(Lifecycle, ReparentingKeepsOrResetsTheWorldPose) {
  GameObject* parent = world().CreateGameObject("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = world().CreateGameObject("Child");
  child->transform().SetPosition({1, 2, 3});

  // Passing true keeps the world position, so the local one has to absorb the parent's offset,
  // turn and scale.
  ASSERT_TRUE(child->transform().SetParent(&parent->transform(), true));
  const glm::vec3 kept = child->transform().Position();
  EXPECT_NEAR(kept.x, 1, 1e-4);
  EXPECT_NEAR(kept.y, 2, 1e-4);
  EXPECT_NEAR(kept.z, 3, 1e-4);
  EXPECT_EQ(parent->transform().Find("Child"), &child->transform());
  EXPECT_EQ(parent->transform().GetChild(0), &child->transform());
  // Only the parent is left as a root, since the child has moved below it.
  EXPECT_EQ(scene_->RootCount(), 1);

  child->transform().SetParent(nullptr, false);
  child->transform().SetLocalPosition({1, 2, 3});
  child->transform().SetParent(&parent->transform(), false);
  // The local pose (1, 2, 3) is kept: scaled by 2, turned 90 degrees, moved by 10.
  const glm::vec3 moved = child->transform().Position();
  // Scaling (1, 2, 3) by 2 gives (2, 4, 6), the 90 degree turn about Y makes that (6, 4, -2), and
  // the offset of 10 on X gives (16, 4, -2).
  EXPECT_NEAR(moved.x, 10 + 6, 1e-4);
  EXPECT_NEAR(moved.y, 4, 1e-4);
  EXPECT_NEAR(moved.z, -2, 1e-4);

  EXPECT_FALSE(parent->transform().SetParent(&child->transform())) << "no cycles";
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndHidesThemFromSearches) {
  GameObject* parent = world().CreateGameObject("P");
  GameObject* child = world().CreateGameObject("C", &parent->transform());
  child->AddComponent<LifecycleProbe>();
  EXPECT_EQ(FindObjectsOfType<LifecycleProbe>().size(), 1u);
  CallLog().clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays set while its parent is inactive, which is why reactivating the
  // parent is enough to enable it again.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(FindObjectsOfType<LifecycleProbe>().empty());
  // Passing true includes components on inactive objects.
  EXPECT_EQ(FindObjectsOfType<LifecycleProbe>(true).size(), 1u);
  parent->SetActive(true);
  EXPECT_EQ(CallLog(), (Log{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(Lifecycle, FindOrderIsSceneRootsDepthFirstWithKeepAliveLast) {
  GameObject* kept = world().CreateGameObject("Kept");
  kept->AddComponent<LifecycleProbe>()->label = "kept";
  // Created first but expected last, so plain creation order would fail this test.
  DontDestroyOnLoad(*kept);
  GameObject* a = world().CreateGameObject("A");
  a->AddComponent<LifecycleProbe>()->label = "a";
  GameObject* a1 = world().CreateGameObject("A1", &a->transform());
  a1->AddComponent<LifecycleProbe>()->label = "a1";
  world().CreateGameObject("B")->AddComponent<LifecycleProbe>()->label = "b";
  std::vector<std::string> order;
  for (auto* p : FindObjectsOfType<LifecycleProbe>()) order.push_back(p->label);
  EXPECT_EQ(order, (Log{"a", "a1", "b", "kept"}));
}

TEST_F(Lifecycle, KeepAliveObjectsSurviveASceneLoad) {
  WriteContent("scenes/Next", R"({"objects": [{"name": "Fresh"}]})");
  GameObject* kept = world().CreateGameObject("Kept");
  DontDestroyOnLoad(*kept);
  Ref<GameObject> keptRef = kept;
  // Held as a Ref because the object is destroyed by the load, and a raw pointer could not be
  // checked afterwards.
  Ref<GameObject> gone = world().CreateGameObject("Gone");
  engine().Scenes().LoadSceneAsync("Next");
  EXPECT_TRUE(gone) << "the old scene stays until the load completes";
  EXPECT_TRUE(engine().Scenes().IsLoading());
  // The load completes within this one frame: the old scene's objects go, the kept object stays,
  // and the new scene becomes the active one.
  Frames(1);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(keptRef);
  EXPECT_NE(world().Find("Fresh"), nullptr);
  EXPECT_EQ(world().ActiveScene()->name(), "Next");
}

}  // namespace
}  // namespace rc
