// The aeroplane that crosses the sky after the last drop of a tuk-tuk route, the guide curve
// ahead of the player's vehicle as the player steers, the one-job scene helpers and the
// authoring tools.

#include <gtest/gtest.h>

#include "core/car_components.h"
#include "core/game_manager.h"
#include "core/reference_manager.h"
#include "core/splash_to_main_menu.h"
#include "effects/effects.h"
#include "levels/passenger_pick_drop_level.h"
#include "platform/animation/animator.h"
#include "platform/physics/components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_fx.h"
#include "platform/scene/template.h"
#include "platform/vehicle/vehicle_controller.h"
#include "support/game_fixture.h"

namespace roadcrew {
namespace effects {

using test::GameTest;

// Fixture for components that need a vehicle, a template or a scene helper around them. It shares
// the scene and object helpers of a plain effects test and adds the clean-up of the active
// vehicle.
class MoreEffects : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    LoadScene("MainMenu");  // any scene: the objects below are made in it
  }
  void TearDown() override {
    // The active player vehicle is static and outlives the scene. It is cleared before the base
    // class tears down, so the next test does not begin with a pointer to a vehicle that is gone.
    rc::VehicleController::SetActivePlayerVehicle(nullptr);
    GameTest::TearDown();
  }
  rc::GameObject* Make(const std::string& name, rc::GameObject* parent = nullptr) {
    rc::GameObject* go = world().CreateGameObject(name);
    if (parent) go->transform().SetParent(&parent->transform(), false);
    return go;
  }
};

TEST_F(MoreEffects, TheAeroplaneCrossesTheSkyOnTheLastDropAndIsGoneAfterItsFlight) {
  rc::GameObject* aeroplane = rc::Instantiate("props/Aeroplane");
  ASSERT_NE(aeroplane, nullptr);
  // Only the Plane child is switched on and off. The root keeps the animator and is the object
  // handed to the fly-over.
  rc::GameObject* plane = &aeroplane->transform().Find("Plane")->gameObject();
  rc::GameObject* flyOver = Make("FlyOver");
  auto* player = flyOver->AddComponent<PlayPlaneAnimation>();
  player->aeroplane = aeroplane;
  // Gives the fly-over time to start and subscribe. A drop raised earlier could go unheard.
  Frames(2);
  EXPECT_FALSE(plane->activeSelf()) << "nothing in the sky before the drop";

  PassengerPickDropLevel::OnDropEnd.Raise();
  Frames(1);
  ASSERT_TRUE(plane->activeSelf());
  // The flight is measured as a difference from this first visible position, so the check does not
  // depend on where the template places the plane.
  const glm::vec3 start = plane->transform().Position();
  RunFor(2.0);
  const glm::vec3 later = plane->transform().Position();
  EXPECT_GT(later.x - start.x, 40.0f) << "it flies across";
  // With the two seconds above this makes eight, enough for the whole flight to end and the plane
  // to be hidden again.
  RunFor(6.0);
  EXPECT_FALSE(plane->activeSelf()) << "out of sight once its flight is over";
  EXPECT_FALSE(aeroplane->GetComponent<rc::Animator>()->IsPlaying());

  // Disabling must undo the subscription. The event is static, so it can be raised again and would
  // otherwise start another flight.
  player->SetEnabled(false);
  PassengerPickDropLevel::OnDropEnd.Raise();
  Frames(2);
  EXPECT_FALSE(plane->activeSelf()) << "a disabled fly-over no longer listens";
}

TEST_F(MoreEffects, TheGuideCurveAheadOfAVehicleBendsTheWayThePlayerSteers) {
  rc::GameObject* car = rc::Instantiate("vehicles/Car");
  ASSERT_NE(car, nullptr);
  rc::GameObject* curve = &car->transform().Find("PathCurve")->gameObject();
  auto* guide = curve->GetComponent<BezierCurveCar>();
  ASSERT_NE(guide, nullptr);
  curve->SetActive(true);
  auto* controller = car->GetComponent<rc::VehicleController>();
  // The guide takes its steering from the active player vehicle, so this one has to be registered
  // before the curve is judged.
  rc::VehicleController::SetActivePlayerVehicle(controller);
  controller->SetEnabled(false);  // the steering below stands for the player's

  const rc::Transform& body = car->transform();
  // Projects the point's offset onto the vehicle's right axis: positive is right, negative is
  // left. The result holds wherever the vehicle stands and whichever way it faces.
  auto sideways = [&](const rc::Ref<rc::GameObject>& point) {
    return glm::dot(point->transform().Position() - body.Position(), body.Right());
  };
  // The same measure along the forward axis, so a larger value lies farther ahead and a negative
  // one lies behind.
  auto ahead = [&](const rc::Ref<rc::GameObject>& point) {
    return glm::dot(point->transform().Position() - body.Position(), body.Forward());
  };
  Frames(3);
  EXPECT_NEAR(sideways(guide->position3), 0.0f, 1e-3f) << "straight with no steering";
  EXPECT_GT(ahead(guide->position3), ahead(guide->position2));
  EXPECT_GT(ahead(guide->position2), ahead(guide->position1));
  auto* line = curve->GetComponent<rc::LineRenderer>();
  ASSERT_EQ(line->positionCount(), guide->positioncounts);
  const glm::vec3 p1 = guide->position1->transform().Position();
  const glm::vec3 p2 = guide->position2->transform().Position();
  const glm::vec3 p3 = guide->position3->transform().Position();
  // Point i is drawn at t = i / positioncounts, so the middle index stands for t = 0.5. The
  // division is whole, so this is exact for an even count.
  const int half = guide->positioncounts / 2;  // t = 0.5
  EXPECT_LT(glm::distance(line->positions().front(), p1), 1e-3f);
  // The weights are those of a quadratic Bezier curve, (1-t)^2, 2t(1-t) and t^2, which at t = 0.5
  // are 0.25, 0.5 and 0.25. The curve therefore passes near the middle point, not through it.
  EXPECT_LT(glm::distance(line->positions()[half], 0.25f * p1 + 0.5f * p2 + 0.25f * p3), 1e-3f);
  // The last index is one less than the count. With 50 points, t ends at 49/50 = 0.98, so the line
  // stops short of the far point.
  EXPECT_GT(glm::distance(line->positions().back(), p3), 0.1f) << "t never reaches 1";

  // Left follows right without a reset, so in the second pass the far point starts on the wrong
  // side and has to cross over.
  for (float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer > 0 ? "steering right" : "steering left");
    controller->steer = steer;
    Frames(1);
    // Steering of 1 or -1 scales the full sideways length, so the sign decides the side. No easing
    // is allowed here, hence the tight tolerance after a single frame.
    EXPECT_NEAR(sideways(guide->position2), steer * guide->curvelenght2, 1e-3f)
        << "the middle point follows at once";
    const float firstFrame = sideways(guide->position3);
    // After one frame more than half the length must still be missing. Going right the point
    // starts a whole length away, going left about two, so a point that jumped to its goal would
    // fail.
    EXPECT_GT(std::abs(firstFrame - steer * guide->curvelenght3), guide->curvelenght3 * 0.5f)
        << "the far point eases over";
    RunFor(2.0);
    // Easing comes ever closer to its goal without having to hit it exactly, so this tolerance is
    // wider than the one for the middle point.
    EXPECT_NEAR(sideways(guide->position3), steer * guide->curvelenght3, 0.05f);
  }
  controller->steer = 0.0f;
  RunFor(2.0);
  EXPECT_NEAR(sideways(guide->position3), 0.0f, 0.05f) << "back to the rest pose";
}

// A level that starts in reverse: the player's vehicle travels backward, so the guide lies
// behind it and still bends to the side the player steers.
TEST_F(MoreEffects, TheGuideCurveOfAVehicleMeantToTravelBackwardLiesBehindIt) {
  LoadScene("Gameplay");
  Frames(2);
  GameManager* manager = GameManager::Instance();
  ASSERT_NE(manager, nullptr);
  // The vehicle comes from the level here and not from a template, so the test stops if the scene
  // has built none.
  ASSERT_TRUE(manager->player) << "the gameplay scene builds the level's vehicle";
  rc::GameObject* car = manager->player.Get();
  auto* record = car->GetComponent<CarComponents>();
  ASSERT_NE(record, nullptr);
  rc::GameObject* curve = record->pathCurve.Get();
  auto* guide = curve->GetComponent<BezierCurveCar>();
  ASSERT_NE(guide, nullptr);
  auto* controller = car->GetComponent<rc::VehicleController>();
  // Direction 0 makes this a vehicle that travels backward. It is set before the curve is shown,
  // so the guide works with it from its first update.
  controller->direction = 0;
  rc::VehicleController::SetActivePlayerVehicle(controller);
  controller->SetEnabled(false);  // the steering below stands for the player's
  controller->steer = 1.0f;
  curve->SetActive(true);
  RunFor(2.0);
  const rc::Transform& body = car->transform();
  const glm::vec3 offset = guide->position3->transform().Position() - body.Position();
  EXPECT_LT(glm::dot(offset, body.Forward()), -5.0f) << "behind the vehicle";
  // Only the forward part is reversed. Steering of 1 still puts the far point at plus curvelenght3
  // on the vehicle's right.
  EXPECT_NEAR(glm::dot(offset, body.Right()), guide->curvelenght3, 0.05f);
}

TEST_F(MoreEffects, EachSceneHelperDoesItsOneJob) {
  rc::GameObject* sun = Make("Sun");
  // The helper below reaches the sun through ReferenceManager, so the reference is filled in
  // before that helper is made.
  Make("References")->AddComponent<ReferenceManager>()->directionLight = sun;
  Make("NoSun")->AddComponent<TurnOffDirLight>();

  rc::GameObject* glass = Make("Glass");
  auto* renderer = glass->AddComponent<rc::MeshRenderer>();
  renderer->SetMesh("box");
  glass->AddComponent<SetSortOrder>();

  rc::GameObject* target = Make("Target");
  target->transform().SetPosition({3, 4, 5});
  rc::GameObject* follower = Make("Follower");
  follower->transform().SetPosition({0, 0, -7});
  // Inactive while the component is added and given its target, so the move happens when the
  // object is shown and the target is already known.
  follower->SetActive(false);
  follower->AddComponent<ScreenToCameraPos>()->target = target;

  rc::GameObject* reference = Make("Reference");
  rc::GameObject* turned = Make("Turned");
  turned->AddComponent<AdoptRot>()->ReferenceTransform = reference;

  Frames(1);
  EXPECT_FALSE(sun->activeSelf());
  EXPECT_EQ(renderer->sortingOrder(), 8);
  follower->SetActive(true);
  // x and y come from the target while z keeps its own value: (3, 4, 5) and (0, 0, -7) give (3, 4,
  // -7). No frame runs in between, so showing the object is enough.
  EXPECT_EQ(follower->transform().Position(), glm::vec3(3, 4, -7));
  const glm::quat yaw = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0));
  reference->transform().SetRotation(yaw);
  Frames(1);
  // A quaternion and its negative describe the same turn, so the absolute dot product is compared.
  // A value near 1 means equal rotations.
  EXPECT_GT(std::abs(glm::dot(turned->transform().Rotation(), yaw)), 1.0f - 1e-6f);
}

TEST_F(MoreEffects, TheComponentCheckNamesEveryHolderBelowTheObjectInactiveOnesToo) {
  rc::GameObject* root = Make("Prop");
  rc::GameObject* crate = Make("Crate", root);
  rc::GameObject* lid = Make("Lid", crate);
  crate->AddComponent<rc::BoxCollider>();
  lid->AddComponent<rc::BoxCollider>();
  lid->AddComponent<rc::MeshRenderer>()->SetMesh("box");
  lid->SetActive(false);
  root->AddComponent<CheckForComponent>();
  // The search goes through all levels below the root: Lid is a grandchild and inactive, yet it is
  // listed, after its parent Crate.
  EXPECT_EQ(CheckForComponent::NamesWith<rc::BoxCollider>(*root),
            (std::vector<std::string>{"Crate", "Lid"}));
  EXPECT_EQ(CheckForComponent::NamesWith<rc::MeshRenderer>(*root),
            (std::vector<std::string>{"Lid"}));
  // When nothing holds the component the result is an empty list.
  EXPECT_TRUE(CheckForComponent::NamesWith<rc::Rigidbody>(*root).empty());
}

TEST_F(MoreEffects, TheStageLayerCopiesATemplateFiftyTimesOneBehindTheOther) {
  rc::GameObject* parent = Make("Stages");
  rc::GameObject* stage = rc::Instantiate("props/StopPad", &parent->transform());
  ASSERT_NE(stage, nullptr);
  // Uneven start values show that each copy is placed relative to the original and not to the
  // parent's origin.
  stage->transform().SetLocalPosition({1.0f, 0.2f, 3.0f});
  auto* tool = Make("Tool")->AddComponent<InspectorFuncs>();
  tool->go = stage;
  tool->parent = parent;
  tool->Do();
  // The original stays under the parent beside its copies, hence the extra one.
  ASSERT_EQ(parent->transform().ChildCount(), 1 + InspectorFuncs::kCopies);
  for (int i : {1, 2, 50}) {
    rc::Transform* copy = parent->transform().Find("AsphaltStages" + std::to_string(i));
    ASSERT_NE(copy, nullptr) << i;
    // The spacing is 0.39 along z from the original at 3: copy 1 lies at 3.39, copy 2 at 3.78 and
    // copy 50 at 22.5. Numbering starts at 1, and x and y stay as they were.
    EXPECT_NEAR(copy->LocalPosition().z, 3.0f + 0.39f * i, 1e-4f);
    EXPECT_FLOAT_EQ(copy->LocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(copy->LocalPosition().y, 0.2f);
  }

  tool->go = Make("Plain");  // made in code, not from a template: nothing to copy
  tool->Do();
  // The count is the one from the first run, so the second call added nothing and left the earlier
  // copies alone.
  EXPECT_EQ(parent->transform().ChildCount(), 1 + InspectorFuncs::kCopies);
}

TEST_F(MoreEffects, TheGameplaySceneIsPostProcessedOnlyWhereTheBootAllowedIt) {
  for (bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    // The flag is static and is read as the scene comes up, so it has to be set before loading.
    // Each pass loads the scene afresh.
    SplashToMainMenu::postFxActive = allowed;
    LoadScene("Gameplay");
    Frames(2);
    auto* activater = world().FindObjectOfType<PostFxActivater>();
    ASSERT_NE(activater, nullptr);
    auto* post = activater->gameObject().GetComponent<rc::PostProcessing>();
    if (!allowed) {
      // Where it is not allowed the component must be missing altogether, not merely switched off,
      // so there is no profile to look at.
      EXPECT_EQ(post, nullptr);
      continue;
    }
    ASSERT_NE(post, nullptr);
    ASSERT_TRUE(post->profile());
    EXPECT_EQ(post->profile().Name(), "gameplay");
    EXPECT_GT(post->profile()->bloomIntensity, 0.0f) << "the profile was read from content";
  }
  SplashToMainMenu::postFxActive = false;
}

}  // namespace effects
}  // namespace roadcrew
