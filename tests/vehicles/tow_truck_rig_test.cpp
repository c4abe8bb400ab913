// The tow truck's rig in a small yard: the real tow-truck template standing on flat ground, the
// real wreck part placed around it, and the rig's own controls (its UI template) on the tool
// canvas, worked by a pointer as a player's finger works them and by the keys a player holds.
// The aim turns the boom and slides the shaft, the aiming ray marks what it touches, and only
// the wreck arms the pick; the pick hangs the wreck on the hook and the drop sets it down again.

#include <gtest/gtest.h>

#include <cmath>

#include "core/aim_guide.h"
#include "core/mission_context.h"
#include "core/static_variables.h"
#include "core/tool_inputs.h"
#include "levels/world_fixture.h"
#include "missions/mission_collider.h"
#include "platform/physics/physics_service.h"
#include "platform/render/camera_component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/template.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/driving_camera.h"
#include "vehicles/rig_math.h"
#include "vehicles/tow_truck_controller.h"

namespace roadcrew {
namespace {

using rc::Key;

constexpr const char* kStick = "ToolCanvas/TowTruckControls/Joystick";
constexpr const char* kPickButton = "ToolCanvas/TowTruckControls/PickDropButton";

class TowRig : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenFlatGround("Tow yard", 200.0f));
    truck_ = rc::Instantiate("vehicles/TowTruck");
    ASSERT_NE(truck_, nullptr);
    truck_->transform().SetPosition({0.0f, 0.6f, 0.0f});
    canvas_ = rc::Instantiate("ui/hud/ToolCanvas");
    ASSERT_NE(canvas_, nullptr);
    rig_ = truck_->GetComponentInChildren<TowTruckController>(true);
    ASSERT_NE(rig_, nullptr);
    // The yard plays the part of a level: its mission shows tools' controls on the canvas.
    yard_ = world().CreateGameObject("Yard");
    context_ = yard_->AddComponent<MissionContext>();
    context_->toolLayer = canvas_;
  }

  /// Puts the wreck at `position` (on the ground) turned by `yaw` degrees; the level hands the
  /// truck its mission, and the rig records the wreck's centre; then the truck settles on its
  /// wheels.
  void PlaceWreck(glm::vec3 position, float yaw = 0.0f) {
    wreck_ = rc::Instantiate("vehicles/parts/AccidentCar");
    ASSERT_NE(wreck_, nullptr);
    wreck_->transform().SetPositionAndRotation(position, rc::EulerToQuat({0.0f, yaw, 0.0f}));
    yard_->AddComponent<AccidentCar>()->accidentCar = wreck_;
    context_->SetPlayer(*truck_);
    rc::VehicleController::SetActivePlayerVehicle(truck_->GetComponent<rc::VehicleController>());
    Run(1.5);
  }

  /// The truck has entered the pick volume: the joystick takes over.
  void StartAiming() {
    MissionCollider::OnEnteredAccidentCarPickTrigger.Raise();
    Step();
  }

  void Hold(glm::vec2 offset) {
    rc::UiService& ui = *rc::UiService::Current();
    const rc::UiResult held =
        holding_ ? ui.PointerMove(kStick, offset) : ui.PointerDown(kStick, offset);
    ASSERT_TRUE(held) << held.message;
    holding_ = true;
  }
  void LetGo() {
    if (holding_) rc::UiService::Current()->PointerUp(kStick);
    holding_ = false;
  }

  bool PickButtonShown() const {
    return canvas_->transform()
        .Find("TowTruckControls/PickDropButton")
        ->gameObject()
        .activeInHierarchy();
  }
  bool StickShown() const {
    return canvas_->transform().Find("TowTruckControls/Joystick")->gameObject().activeInHierarchy();
  }
  rc::Transform& Part(const std::string& path) const {
    return truck_->transform().Find("TowRig/" + path)->gameObject().transform();
  }
  float BoomYaw() const {  // degrees, about the rig's up axis
    const glm::vec3 f = Part("Boom").LocalRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float ShaftZ() const { return Part("Boom/Shaft").LocalPosition().z; }

  /// The picked wreck hangs under the claw behind the rig's turret (at z = -2.6 m), near the
  /// truck's centre line: wherever the ray found it, the boom has swung it round.
  void ExpectHangingBehind() const {
    const glm::vec3 car = TruckLocal(wreck_->transform().Position());
    const glm::vec3 claw = TruckLocal(Part("Boom/Shaft/JawHandler/ForksParent").Position());
    const glm::vec3 jaw = TruckLocal(Part("Boom/Shaft/JawHandler").Position());
    EXPECT_LT(std::abs(car.x), 0.6f) << "behind the truck, not off to a side";
    EXPECT_LT(car.z + 2.1f, -3.45f) << "its front hangs clear of the truck's rear";
    EXPECT_GT(car.z, -10.0f) << "on the hook, not left lying where it was";
    EXPECT_LT(glm::distance(glm::vec2(car.x, car.z), glm::vec2(claw.x, claw.z)), 0.5f)
        << "under the claw";
    EXPECT_LT(glm::distance(glm::vec2(claw.x, claw.z), glm::vec2(jaw.x, jaw.z)), 0.3f)
        << "the claw hangs from the shaft's end, not off beside it";
  }
  glm::vec3 TruckLocal(const glm::vec3& world) const {
    return truck_->transform().InverseTransformPoint(world);
  }

  rc::GameObject* truck_ = nullptr;
  rc::GameObject* canvas_ = nullptr;
  rc::GameObject* yard_ = nullptr;
  MissionContext* context_ = nullptr;
  rc::GameObject* wreck_ = nullptr;
  TowTruckController* rig_ = nullptr;
  bool holding_ = false;
};

TEST_F(TowRig, TheJoystickTurnsTheBoomAndSlidesTheShaftWithinItsLimits) {
  PlaceWreck({30.0f, 0.0f, 30.0f});  // far out of reach
  StartAiming();
  EXPECT_TRUE(StickShown());
  const float yaw0 = BoomYaw();
  const float z0 = ShaftZ();

  Hold({1.0f, 0.0f});  // full right: the boom turns by minus the speed
  Run(1.0);
  const float turned = std::remainder(BoomYaw() - yaw0, 360.0f);
  EXPECT_NEAR(turned, -rig_->rotationSpeed * 1.0f, 3.0f);
  EXPECT_NEAR(ShaftZ(), z0, 1e-3f) << "no vertical input, no slide";

  Hold({0.0f, 1.0f});  // full up: the shaft slides out to its outer limit and stays there
  Run(1.0);
  EXPECT_NEAR(ShaftZ(), z0 + rig_->movementSpeed * 1.0f, 0.05f);
  Run(6.0);
  EXPECT_NEAR(ShaftZ(), rig_->movObjZLimMin, 0.05f);
  Hold({0.0f, -1.0f});
  Run(8.0);
  EXPECT_NEAR(ShaftZ(), rig_->movObjZLimMax, 0.05f);
  LetGo();
  EXPECT_FALSE(PickButtonShown()) << "nothing but ground under the ray";
}

// The player aims with whatever is at hand: the on-screen joystick, the keys, a pad's right
// stick; each full turn input turns the boom at the same rate, read from the truck's record.
TEST_F(TowRig, EveryAimSourceTurnsTheBoomAlike) {
  constexpr int32_t kPad = 7;
  struct Source {
    const char* name;
    std::function<void()> hold;
    std::function<void()> letGo;
  };
  const Source sources[] = {
      {"the joystick",
       [this] {
         Hold({1.0f, 0.0f});
       },
       [this] { LetGo(); }},
      {"the L key", [this] { Press(Key::L); }, [this] { Release(Key::L); }},
      {"the right stick",
       [] {
         rc::Input::Inject(rc::InputEvent::PadAdded(kPad));
         rc::Input::Inject(rc::InputEvent::PadAxisTo(kPad, rc::PadAxis::RightX, 1.0f));
       },
       [] { rc::Input::Inject(rc::InputEvent::PadAxisTo(kPad, rc::PadAxis::RightX, 0.0f)); }},
  };
  PlaceWreck({30.0f, 0.0f, 30.0f});
  StartAiming();
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    const float yaw0 = BoomYaw();
    source.hold();
    Run(1.0);
    source.letGo();
    Step();
    EXPECT_NEAR(std::remainder(BoomYaw() - yaw0, 360.0f), -rig_->rotationSpeed * 1.0f, 3.0f);
    const float still = BoomYaw();
    Run(0.5);
    EXPECT_NEAR(BoomYaw(), still, 1e-3f) << "let go, the boom stays";
  }
}

// Driving to the wreck, the aim keys and the right stick turn nothing: the rig offers its aim
// only in the pick volume, so the ray cannot find the wreck early and arm the pick.
TEST_F(TowRig, BeforeThePickVolumeTheAimKeysAndStickTurnNothing) {
  constexpr int32_t kPad = 7;
  PlaceWreck({0.0f, 0.0f, -8.5f});  // where sliding the shaft out finds it
  const float yaw = BoomYaw();
  const float shaft = ShaftZ();
  Press(Key::J);
  Press(Key::I);
  rc::Input::Inject(rc::InputEvent::PadAdded(kPad));
  rc::Input::Inject(rc::InputEvent::PadAxisTo(kPad, rc::PadAxis::RightY, 1.0f));
  Run(4.0);
  EXPECT_NEAR(BoomYaw(), yaw, 1e-3f);
  EXPECT_NEAR(ShaftZ(), shaft, 1e-4f);
  EXPECT_FALSE(PickButtonShown());
  EXPECT_FALSE(rig_->awaitingPick);
  Release(Key::J);
  Release(Key::I);
  rc::Input::Inject(rc::InputEvent::PadAxisTo(kPad, rc::PadAxis::RightY, 0.0f));
}

// With the keys alone a player finds the wreck and picks it: I slides the shaft out, and E
// picks once the pick button shows, never before.
TEST_F(TowRig, TheKeysFindTheWreckAndEPicksItOnlyOnceArmed) {
  PlaceWreck({0.0f, 0.0f, -8.5f});
  StartAiming();
  Press(Key::E);
  Step();
  Release(Key::E);
  Run(1.0);
  EXPECT_TRUE(rig_->giveInput) << "nothing to pick yet";
  EXPECT_EQ(EventCount(TowTruckController::OnAccidentedCarPicked.Name()), 0);

  Press(Key::I);
  ASSERT_TRUE(RunUntil([&] { return PickButtonShown(); }, 30.0)) << "the ray never found the wreck";
  Release(Key::I);
  Press(Key::E);
  Step();
  Release(Key::E);
  EXPECT_FALSE(PickButtonShown()) << "pressed once, gone";
  ASSERT_TRUE(RunUntilEvent(TowTruckController::OnAccidentedCarPicked.Name(), 10.0));
  ExpectHangingBehind();
}

// What the player is shown while aiming: the camera frames the boom and the wreck side by
// side, the hint names the controls on the install's first aim only, and the label at the
// ray's end reads short while the ray falls before the wreck and on target once it is on it.
TEST_F(TowRig, AimingShowsTheSideViewTheFirstTimeHintAndTheRaysReading) {
  rc::GameObject* eye = world().CreateGameObject("DriveCamera");
  eye->AddComponent<rc::Camera>();
  auto* camera = eye->AddComponent<rc::DrivingCamera>();
  camera->SetTarget(truck_);
  context_->driveCamera = eye;
  PlaceWreck({0.0f, 0.0f, -8.5f});
  rc::Transform& controls = *canvas_->transform().Find("TowTruckControls");
  rc::GameObject& hint = controls.Find("AimHint")->gameObject();
  rc::GameObject& readingLabel = controls.Find("AimReading")->gameObject();
  auto* reading = readingLabel.GetComponent<rc::Text>();
  ASSERT_NE(reading, nullptr);
  EXPECT_FALSE(hint.activeInHierarchy()) << "no hint before the tool aims";

  StartAiming();
  Step();
  EXPECT_TRUE(camera->FramingSideBySide());
  EXPECT_TRUE(hint.activeInHierarchy());
  EXPECT_EQ(store().GetInt(AimGuide::HintShownKey("TowTruckControls")), 1);
  ASSERT_TRUE(readingLabel.activeInHierarchy());
  EXPECT_EQ(reading->text, "SHORT") << "the folded shaft's ray lands before the wreck";

  Press(Key::I);
  ASSERT_TRUE(RunUntil([&] { return PickButtonShown(); }, 30.0));
  Release(Key::I);
  Step();
  EXPECT_EQ(reading->text, "ON TARGET");
  Run(AimGuide::kHintSeconds);
  EXPECT_FALSE(hint.activeInHierarchy()) << "the hint goes after a few seconds";

  rc::UiService::Current()->Click(kPickButton);
  Run(1.0);
  EXPECT_FALSE(camera->FramingSideBySide()) << "picked, the camera goes back behind the truck";
  EXPECT_FALSE(readingLabel.activeInHierarchy());

  // A second aim on the same install shows no hint.
  rig_->awaitingPick = false;
  rig_->giveInput = true;
  StartAiming();
  Step();
  EXPECT_TRUE(camera->FramingSideBySide());
  EXPECT_FALSE(hint.activeInHierarchy());

  // A level that switches the tool off mid-aim (its step is over) leaves no reading behind.
  ASSERT_TRUE(readingLabel.activeInHierarchy());
  rig_->SetEnabled(false);
  Step();
  EXPECT_FALSE(readingLabel.activeInHierarchy());
}

// Seen from the tool across the ground, nearer than the target is short and farther long,
// whatever the heights; a miss more to one side than in reach is left or right as the view
// sees it; touching the target is on target wherever the ray ends.
TEST(AimReadingTest, ReadsTheRaysEndAgainstTheTargetAsTheViewSeesIt) {
  const glm::vec3 base(0.0f, 2.0f, 0.0f);
  const glm::vec3 target(0.0f, 0.5f, 6.0f);
  const glm::vec3 right(1.0f, 0.0f, 0.0f);  // a view looking along +z
  const struct {
    const char* what;
    glm::vec3 end;
    bool onTarget;
    glm::vec3 viewRight;
    AimReading expected;
  } cases[] = {
      {"before it", {0.0f, 0.0f, 3.0f}, false, right, AimReading::Short},
      {"past it", {0.0f, 0.0f, 9.0f}, false, right, AimReading::Long},
      {"high up, still before it", {0.5f, 5.0f, 2.0f}, false, right, AimReading::Short},
      {"beside it on the right", {3.0f, 0.0f, 6.0f}, false, right, AimReading::Right},
      {"beside it on the left", {-3.0f, 0.0f, 5.5f}, false, right, AimReading::Left},
      {"the same miss seen from across", {3.0f, 0.0f, 6.0f}, false, -right, AimReading::Left},
      {"touching it", {0.0f, 0.0f, 3.0f}, true, right, AimReading::OnTarget},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadAim(base, c.end, target, c.onTarget, c.viewRight), c.expected) << c.what;
  }
}

// The wreck stands where a level leaves it relative to a tow truck stopped in its pick
// volume; sweeping the boom round with the shaft going in and out finds it.
struct WreckSpot {
  const char* where;
  glm::vec3 position;  // m, the truck standing at the origin facing +z
  float yaw;           // degrees
};

void PrintTo(const WreckSpot& s, std::ostream* os) {
  *os << s.where;
}

class TowRigReach : public TowRig, public ::testing::WithParamInterface<WreckSpot> {};

TEST_P(TowRigReach, SweepingTheBoomFindsTheWreckAndThePickHooksItBehindTheTruck) {
  PlaceWreck(GetParam().position, GetParam().yaw);
  StartAiming();
  bool armed = false;
  for (int frame = 0; frame < 60 * 60 && !armed; ++frame) {
    const bool outward = std::fmod(frame / 60.0, 10.0) < 5.0;
    Hold({0.6f, outward ? 0.5f : -0.5f});
    Step();
    armed = PickButtonShown();
  }
  LetGo();
  ASSERT_TRUE(armed) << "the ray never touched the wreck";
  EXPECT_TRUE(rig_->isHitWithAccidentedCar);
  EXPECT_FALSE(StickShown()) << "the joystick goes once the wreck is hit";
  rc::GameObject& marker = Part("AimMarker").gameObject();
  const glm::vec3 mark = wreck_->transform().InverseTransformPoint(marker.transform().Position());
  EXPECT_LT(std::abs(mark.x), 0.6f) << "the marker sits on the wreck's body, not at its edge";
  EXPECT_LT(std::abs(mark.z), 1.3f) << "the marker sits on the wreck's body, not at its edge";
  auto* dot = marker.transform().GetChild(0)->gameObject().GetComponent<rc::MeshRenderer>();
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->color(), rig_->greenSprite);

  // Once the wreck is hit the marker stays put, wherever the ray goes.
  const glm::vec3 markLocal = marker.transform().LocalPosition();
  Part("Boom").Rotate(glm::vec3(0.0f, 90.0f, 0.0f));
  Run(0.5);
  EXPECT_EQ(marker.transform().LocalPosition(), markLocal);
  Part("Boom").Rotate(glm::vec3(0.0f, -90.0f, 0.0f));  // back to where the player left it

  // Wherever it was found, the pick brings it round onto the hook behind the truck.
  const rc::UiResult clicked = rc::UiService::Current()->Click(kPickButton);
  ASSERT_TRUE(clicked) << clicked.message;
  ASSERT_TRUE(RunUntilEvent(TowTruckController::OnAccidentedCarPicked.Name(), 10.0));
  ExpectHangingBehind();
}

INSTANTIATE_TEST_SUITE_P(Spots, TowRigReach,
                         ::testing::Values(WreckSpot{"straight behind", {0.0f, 0.0f, -8.5f}, 0.0f},
                                           WreckSpot{
                                               "behind to the left", {-3.0f, 0.0f, -5.5f}, 20.0f},
                                           WreckSpot{"beside the deck", {-4.2f, 0.0f, -2.6f}, 0.0f},
                                           WreckSpot{"ahead of the boom, as the levels leave it",
                                                     {-3.5f, 0.0f, -1.1f},
                                                     8.0f}));

TEST_F(TowRig, TheRayOnAnythingElseMovesTheMarkerButArmsNothing) {
  PlaceWreck({30.0f, 0.0f, 30.0f});
  rc::GameObject* crate = world().CreateGameObject("Crate");
  crate->transform().SetPosition({0.0f, 0.5f, -6.0f});
  auto* box = crate->AddComponent<rc::BoxCollider>();
  box->size = glm::vec3(4.0f, 1.0f, 4.0f);
  Step();
  StartAiming();
  Hold({0.0f, 1.0f});  // the shaft out over the crate
  Run(3.0);
  LetGo();
  EXPECT_FALSE(PickButtonShown());
  rc::GameObject& marker = Part("AimMarker").gameObject();
  EXPECT_NEAR(marker.transform().Position().y, 1.0f, 0.05f) << "on the crate's top";
  auto* dot = marker.transform().GetChild(0)->gameObject().GetComponent<rc::MeshRenderer>();
  EXPECT_NE(dot->color(), rig_->greenSprite);
}

TEST_F(TowRig, ThePickHangsTheWreckOnTheHookAndTheDropSetsItDown) {
  PlaceWreck({0.0f, 0.0f, -8.5f});
  EXPECT_FALSE(PickButtonShown()) << "the ray at rest falls short of the wreck";
  StartAiming();
  while (!PickButtonShown() && frame_ < 60 * 30) {
    Hold({0.0f, 0.5f});
    Step();
  }
  LetGo();
  ASSERT_TRUE(PickButtonShown());
  const rc::UiResult clicked = rc::UiService::Current()->Click(kPickButton);
  ASSERT_TRUE(clicked) << clicked.message;
  EXPECT_FALSE(PickButtonShown()) << "pressed once, gone";
  ASSERT_TRUE(RunUntilEvent(TowTruckController::OnAccidentedCarPicked.Name(), 10.0));
  EXPECT_EQ(wreck_->transform().Parent(), &Part("Boom/Shaft/JawHandler/ForksParent/Line"));
  EXPECT_FALSE(rig_->giveInput);
  ExpectHangingBehind();

  rig_->DropCar_();
  ASSERT_TRUE(RunUntilEvent(TowTruckController::OnAccidentedCarDropped.Name(), 15.0));
  EXPECT_EQ(wreck_->transform().Parent(), nullptr);
  EXPECT_EQ(EventsStartingWith("TowTruckController."),
            (std::vector<std::string>{TowTruckController::OnAccidentedCarPicked.Name(),
                                      TowTruckController::OnAccidentedCarDropped.Name()}));
}

}  // namespace
}  // namespace roadcrew
