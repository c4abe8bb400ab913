/*
 * Loads small scenes from content written for each test and checks which objects the world holds
 * some frames later. The fixture loads the build list and then the first scene, so each test
 * starts with the object One and asks for another scene. Requests take effect while frames run, so
 * the tests run frames before they look.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace rc {
namespace {

class Scenes : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteContent("scenes/build", R"({"scenes": ["first", "second"]})");
    WriteContent("scenes/first", R"({"objects": [{"name": "One"}]})");
    WriteContent("scenes/second", R"({"objects": [{"name": "Two"}, {"name": "Three"}]})");
    // Both calls return an error when they fail, so an empty result is success.
    ASSERT_FALSE(engine().Scenes().LoadBuildList());
    ASSERT_FALSE(engine().Scenes().LoadSceneNow("first"));
  }
};

TEST_F(Scenes, LoadingByBuildIndexReplacesTheSceneAtTheEndOfThisFrame) {
  struct Loader : Behaviour {
    void Update() override {
      // Asks once only, from inside the running frame; the old scene, with this component in it,
      // has to last until the frame ends.
      if (!done) LoadScene(1);
      done = true;
    }
    bool done = false;
  };
  world().Find("One")->AddComponent<Loader>();
  Frames(1);
  EXPECT_EQ(world().Find("One"), nullptr);
  EXPECT_NE(world().Find("Three"), nullptr);
  EXPECT_EQ(world().ActiveScene()->buildIndex(), 1);
}

TEST_F(Scenes, AsyncLoadCompletesAtTheEndOfTheNextFrameAndRecordsItsTimes) {
  Frames(10);
  engine().Scenes().LoadSceneAsync("second");
  Frames(1);
  EXPECT_NE(world().Find("Two"), nullptr);
  const auto& records = engine().Scenes().Records();
  // The first record is the scene the fixture loaded.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].name, "second");
  EXPECT_TRUE(records[1].ok);
  // Ten frames ran before the request and the load ended with the eleventh.
  EXPECT_NEAR(records[1].completedScaled, 11 * kFrame, 1e-9);
}

TEST_F(Scenes, ASceneThatCannotBeBuiltKeepsTheOldOne) {
  WriteContent("scenes/broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  std::string reported;
  // Nothing is returned to the caller of an asynchronous load, so the error is taken from this
  // callback.
  engine().Scenes().onLoadFailed = [&](const ContentError& e) { reported = e.ToString(); };
  engine().Scenes().LoadSceneAsync("broken");
  Frames(2);
  EXPECT_NE(world().Find("One"), nullptr);
  EXPECT_NE(reported.find("scenes/broken.json: X: unknown component"), std::string::npos) << reported;
}

TEST_F(Scenes, ABuildIndexOutsideTheListLoadsNothing) {
  // The list has two scenes, so 0 and 1 are the only valid indices.
  engine().Scenes().LoadScene(5);
  Frames(2);
  EXPECT_NE(world().Find("One"), nullptr);
  EXPECT_FALSE(engine().Scenes().IsLoading());
}

}  // namespace
}  // namespace rc
