// Objects switched by mission steps and by time, and the scene's looks: a goal marker gone
// after the first step, the deactivation timer, textures that scroll (or do not), the blinking
// lamps, the sky a level picks and the frame-rate readout.

#include <gtest/gtest.h>

#include "effects/effects.h"
#include "missions/mission_collider.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sky_look.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace effects {

using test::GameTest;

// Fixture that builds its objects in code inside a loaded scene, so a test sets just the fields
// its component needs and steps time itself.
class SceneEffects : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadScene("MainMenu");  // any scene: the objects below are made in it
  }
  rc::GameObject* Make(const std::string& name, rc::GameObject* parent = nullptr) {
    rc::GameObject* go = world().CreateGameObject(name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    return go;
  }
  // Builds a marker from empty objects. Without the square, the toggle's square reference stays
  // unset, which is the second case the test runs.
  rc::GameObject* Marker(bool withSquare) {
    rc::GameObject* marker = Make("Marker");
    rc::GameObject* glow = Make("Glow", marker);
    rc::GameObject* arrow = Make("Arrow", marker);
    auto* toggle = marker->AddComponent<TurnOffOnQuestComplete>();
    toggle->particles = glow;
    toggle->arrow = arrow;
    if (withSquare) {
      rc::GameObject* square = Make("Square", marker);
      square->AddComponent<rc::MeshRenderer>()->SetMesh("box");
      toggle->square = square;
    }
    return marker;
  }
};

TEST_F(SceneEffects, AMarkerVanishesOnTheFirstMissionStepWithOrWithoutItsSquare) {
  // Objects of the first pass stay in the scene under the same names, so the second pass works
  // through its own pointers and not through a lookup by name.
  for (bool withSquare : {true, false}) {
    SCOPED_TRACE(withSquare ? "with a square" : "without a square");
    rc::GameObject* marker = Marker(withSquare);
    rc::GameObject* later = Marker(false);
    later->SetActive(false);  // a later goal's marker: not shown yet, so not subscribed
    Frames(2);
    MissionCollider::OnEnteredCheckpoint.Raise();
    Frames(1);
    // Only the square's renderer is switched off, not its object, so the child can still be found
    // and asked.
    if (withSquare) {
      EXPECT_FALSE(marker->transform()
                       .Find("Square")
                       ->gameObject()
                       .GetComponent<rc::MeshRenderer>()
                       ->enabled());
    }
    const glm::vec3 swelling = marker->transform().Find("Glow")->LocalScale();
    EXPECT_GT(swelling.x, 1.0f) << "the glow swells first";
    // The two waits lie on either side of the 0.7 seconds: at 0.4 the marker must still be there,
    // at 0.8 it must be gone.
    RunFor(0.4);
    EXPECT_TRUE(marker->activeSelf());
    RunFor(0.4);
    EXPECT_FALSE(marker->activeSelf()) << "gone within 0.7 s";
    EXPECT_EQ(marker->transform().Find("Glow")->LocalScale(), glm::vec3(0.0f));
    EXPECT_LT(marker->transform().Find("Arrow")->LocalScale().x, 1e-3f);
    // The first event was raised while this marker was inactive. Showing it must not replay that
    // event.
    later->SetActive(true);
    Frames(2);
    EXPECT_TRUE(later->activeSelf()) << "shown after the step, it waits for the next one";
    // A completed mission has to clear a marker just as a checkpoint does, so the second marker is
    // removed through the other event.
    MissionCollider::OnMissionCompleted.Raise();
    RunFor(1.0);
    EXPECT_FALSE(later->activeSelf());
  }
}

TEST_F(SceneEffects, TheDeactivationTimerRestartsEachTimeItsObjectIsShown) {
  rc::GameObject* go = Make("Popup");
  go->AddComponent<DeactivateByTime>()->DeactivateTime = 2.0f;
  RunFor(1.5);
  // Off and on again within one frame: the restart has to come from the enabling itself, as no
  // update runs in between.
  go->SetActive(false);
  go->SetActive(true);
  // 1.5 + 1.5 = 3 seconds have now passed since the object was made, past the limit of 2, but only
  // 1.5 since it was shown again. The next 0.7 brings that to 2.2.
  RunFor(1.5);
  EXPECT_TRUE(go->activeSelf()) << "shown again, it counts from then";
  RunFor(0.7);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(SceneEffects, EnablingAndDisablingSwitchesAnotherObjectAsConfigured) {
  rc::GameObject* target = Make("Target");
  rc::GameObject* go = Make("Switch");
  auto* toggle = go->AddComponent<TurnOnOffOnEnableDisable>();
  toggle->object_ = target;
  toggle->useOnDisable = true;
  toggle->onDisableState = false;
  toggle->useOnEnable = true;
  toggle->onEnableState = true;
  go->SetActive(false);
  // The target starts active, so this check needs the disable step and the next one needs the
  // enable step. No frame runs, so both must act inside SetActive.
  EXPECT_FALSE(target->activeSelf());
  go->SetActive(true);
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(SceneEffects, ScrollingMovesUpToThreeTexturesAndAListOfFourScrollsNone) {
  for (int count : {3, 4}) {
    SCOPED_TRACE(count);
    rc::GameObject* go = Make("Belt");
    auto* scroll = go->AddComponent<ScrollingUVs>();
    std::vector<rc::MeshRenderer*> renderers;
    for (int i = 0; i < count; ++i) {
      rc::GameObject* belt = Make("Belt" + std::to_string(i));
      renderers.push_back(belt->AddComponent<rc::MeshRenderer>());
      renderers.back()->SetMesh("box");
      scroll->objects.emplace_back(belt);
    }
    // These speeds belong to the second texture, so renderers[1] is the one with exact
    // expectations. The first keeps its default speed and only has to move.
    scroll->scrollSpeed_X2 = 1.0f;
    scroll->scrollSpeed_Y2 = 0.0f;
    RunFor(1.0);
    const glm::vec2 second = renderers[1]->material().textureOffset();
    if (count == 3) {
      // The offset is speed times total game time, not the time since the component was added. At
      // speed 1 it equals the clock.
      EXPECT_NEAR(second.x, rc::Time::time(), 1e-3);
      EXPECT_EQ(second.y, 0.0f);
      EXPECT_GT(renderers[0]->material().textureOffset().y, 0.0f);
    } else {
      // With a fourth object in the list, even the first three must stay where they were.
      for (auto* renderer : renderers)
        EXPECT_EQ(renderer->material().textureOffset(), glm::vec2(0.0f));
    }
  }
}

TEST_F(SceneEffects, TheLampGroupsBlinkInTurn) {
  rc::GameObject* a = Make("A");
  rc::GameObject* b = Make("B");
  auto* blinker = Make("Lamps")->AddComponent<LightsBlinker>();
  blinker->lightsGroup1.emplace_back(a);
  blinker->lightsGroup2.emplace_back(b);
  blinker->blinkSpeed = 0.5f;
  Frames(2);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  // The swap falls due at 0.5 seconds. Two frames plus this wait make about 0.53, past the first
  // swap and well before a second at 1.0.
  RunFor(0.5);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(SceneEffects, EachSkyChoiceSetsItsLookAndAnotherValueChangesNothing) {
  EXPECT_EQ(ChangeSkybox::SkyFor(SkyboxRequired::city), "city");
  EXPECT_EQ(ChangeSkybox::SkyFor(SkyboxRequired::desert), "desert");
  EXPECT_EQ(ChangeSkybox::SkyFor(SkyboxRequired::offroad), "offroad");
  // The value 7 matches none of the choices and yields an empty name rather than a fallback sky.
  EXPECT_EQ(ChangeSkybox::SkyFor(static_cast<SkyboxRequired>(7)), "");
  LoadScene("Gameplay");
  rc::GameObject* level = world().Find("World/LevelParent");
  ASSERT_NE(level, nullptr);
  const rc::SkyLook* look = nullptr;
  for (auto* sky : world().FindObjectsOfType<rc::SkyLook>()) look = sky;
  ASSERT_NE(look, nullptr) << "the level built sets a sky";
  EXPECT_FALSE(look->preset().empty());
}

TEST_F(SceneEffects, TheFrameRateReadoutSmoothsFromZeroAndF3TogglesIt) {
  auto* fps = Make("Fps")->AddComponent<FpsDisplay>();
  Frames(1);
  // The reading closes a tenth of the gap to the current frame time in each frame. Starting from
  // 0, one frame of 1/60 second gives 0.1/60, about 0.0017.
  EXPECT_NEAR(fps->deltaTime, 0.1f / 60.0f, 1e-4f) << "a tenth of the first frame time";
  Frames(120);
  // After 121 frames the gap left is 0.9 to the power 121, about three millionths of a frame time,
  // far inside the tolerance. The text then shows 1000/60 rounded to 16.7.
  EXPECT_NEAR(fps->deltaTime, 1.0f / 60.0f, 1e-4f);
  EXPECT_EQ(fps->Reading(), "16.7 ms (60 fps)");
  // The average has been kept up while the readout is hidden, so the key changes only whether it
  // is shown.
  EXPECT_FALSE(fps->shown);
  rc::Input::Inject(rc::InputEvent::KeyDown(rc::Key::F3));
  Frames(1);
  EXPECT_TRUE(fps->shown);
}

}  // namespace effects
}  // namespace roadcrew
