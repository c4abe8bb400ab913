/*
 * Checks how scene singletons are looked up, replaced and kept across scene loads, using two small
 * components made for these tests. SingleManager is searched for in the world and may be replaced
 * once its instance is destroyed, while KeptManager survives a load and removes later copies. The
 * fixture sends the default log to a string, so that the duplicate warning, or its absence, can be
 * checked.
 */
#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "core/scene_singleton.h"
#include "platform/scene/component_registry.h"
#include "support/game_fixture.h"

namespace roadcrew {

class SingleManager : public SceneSingleton<SingleManager> {
  RC_COMPONENT(SingleManager, rc::Behaviour)
};
void SingleManager::Describe(rc::TypeBuilder<SingleManager>&) {}
RC_REGISTER_COMPONENT(SingleManager)

class KeptManager : public PersistentSceneSingleton<KeptManager> {
  RC_COMPONENT(KeptManager, rc::Behaviour)
};
void KeptManager::Describe(rc::TypeBuilder<KeptManager>&) {}
RC_REGISTER_COMPONENT(KeptManager)

namespace {

class Singletons : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The sink keeps a reference to log_, so it must not stay installed after the fixture is gone.
    // TearDown puts the previous logger back before anything else.
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
    previous_ = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  }
  void TearDown() override {
    spdlog::set_default_logger(previous_);
    GameTest::TearDown();
  }
  std::ostringstream log_;
  std::shared_ptr<spdlog::logger> previous_;
};

TEST_F(Singletons, OneInstanceIsFoundOnceAndReturnedWithoutLogging) {
  auto* m = world().CreateGameObject("M")->AddComponent<SingleManager>();
  EXPECT_EQ(SingleManager::Instance(), m);
  EXPECT_EQ(SingleManager::Instance(), m);
  EXPECT_TRUE(log_.str().empty());
}

TEST_F(Singletons, TwoInstancesLogTheDuplicateAndTheFirstFoundWins) {
  auto* first = world().CreateGameObject("A")->AddComponent<SingleManager>();
  world().CreateGameObject("B")->AddComponent<SingleManager>();
  // The lookup warns about the second instance but still returns a result, so a duplicate does not
  // leave callers without a manager.
  EXPECT_EQ(SingleManager::Instance(), first);
  EXPECT_NE(log_.str().find("There is more than one SingleManager in the scene."),
            std::string::npos);
}

TEST_F(Singletons, ADestroyedInstanceIsReplacedByTheNextOneFound) {
  auto* old = world().CreateGameObject("A")->AddComponent<SingleManager>();
  EXPECT_EQ(SingleManager::Instance(), old);
  rc::DestroyImmediate(&old->gameObject());
  // A destroyed instance must not be handed out again. With no other in the world the result is
  // null, and the next call searches afresh.
  EXPECT_EQ(SingleManager::Instance(), nullptr);
  auto* fresh = world().CreateGameObject("B")->AddComponent<SingleManager>();
  EXPECT_EQ(SingleManager::Instance(), fresh);
}

TEST_F(Singletons, InactiveInstancesAreNotFound) {
  rc::GameObject* go = world().CreateGameObject("A");
  go->AddComponent<SingleManager>();
  // Switching off the object is enough to hide its component from the lookup, though it still
  // exists.
  go->SetActive(false);
  EXPECT_EQ(SingleManager::Instance(), nullptr);
}

TEST_F(Singletons, AfterAReloadTheNewSceneControllerIsReturned) {
  LoadScene("Gameplay");
  world().CreateGameObject("First")->AddComponent<SingleManager>();
  // Held as a Ref, which turns false when the reload destroys the component. A raw pointer would
  // dangle and could not be tested.
  rc::Ref<SingleManager> first = SingleManager::Instance();
  LoadScene("Gameplay");
  auto* second = world().CreateGameObject("Second")->AddComponent<SingleManager>();
  EXPECT_FALSE(first);
  EXPECT_EQ(SingleManager::Instance(), second);
}

TEST_F(Singletons, ALaterPersistentCopyDestroysItsWholeObject) {
  LoadScene("Gameplay");
  rc::GameObject* a = world().CreateGameObject("Kept");
  auto* kept = a->AddComponent<KeptManager>();
  EXPECT_EQ(KeptManager::Instance(), kept);
  LoadScene("Gameplay");
  rc::Ref<rc::GameObject> copy = world().CreateGameObject("Copy");
  // A second, unrelated component is added to show that the whole object is removed and not just
  // the extra KeptManager.
  copy->AddComponent<SingleManager>();
  copy->AddComponent<KeptManager>();
  // The copy is removed in the course of a frame, not inside AddComponent, so one has to run
  // before the check.
  Frames(1);
  EXPECT_FALSE(copy) << "the copy's object goes, other components included";
  EXPECT_EQ(KeptManager::Instance(), kept);
  EXPECT_EQ(&kept->gameObject().transform().Root().gameObject(), a);
  // The instance is static and outlives the test, so it is cleared to keep a later test from
  // seeing it.
  KeptManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace roadcrew
