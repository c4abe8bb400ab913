// The driving camera, the look-at constraint, the path follower and the spline follower.

#include <gtest/gtest.h>

#include <cmath>

#include "vehicle_fixture.h"

namespace rc::test {

namespace {

// Makes an object that matters only for its position. Path and spline tests create their points
// under one parent in route order, and that child order is the order in which they are followed.
GameObject* Marker(World& world, const char* name, glm::vec3 at, Transform* parent = nullptr) {
  GameObject* go = world.CreateGameObject(name, parent);
  go->transform().SetPosition(at);
  return go;
}

}  // namespace

TEST_F(VehicleTest, DrivingCameraConvergesBehindItsTargetAndOrbits) {
  VehicleController* car = SpawnCar({20, 1, 20});
  car->transform().SetEulerAngles({0, 90, 0});  // facing +x
  GameObject* camGo = world().CreateGameObject("DriveCamera");
  camGo->transform().SetPosition({-50, 30, 0});
  auto* cam = camGo->AddComponent<DrivingCamera>();
  cam->distance = 6.0f;
  cam->height = 2.0f;
  cam->angle = 10.0f;
  cam->SetTarget(&car->gameObject());
  Frames(1);                                   // jumps to the new target at once
  cam->transform().SetPosition({-50, 30, 0});  // then chases from far away
  RunFor(3.0);
  const glm::vec3 target = car->transform().Position();
  const glm::vec3 behind = target - car->transform().Forward() * 6.0f + glm::vec3(0, 2, 0);
  EXPECT_LT(glm::length(camGo->transform().Position() - behind), 0.1f);
  const glm::vec3 view = camGo->transform().Forward();
  EXPECT_NEAR(glm::degrees(std::asin(-view.y)), 10.0f, 0.5f);  // pitched down by `angle`
  EXPECT_GT(glm::dot(view, car->transform().Forward()), 0.95f);

  // Reversing vehicles are watched from the front.
  car->direction = 0;
  RunFor(3.0);
  const glm::vec3 front = target + car->transform().Forward() * 6.0f + glm::vec3(0, 2, 0);
  EXPECT_LT(glm::length(camGo->transform().Position() - front), 0.2f);

  // The orbit angle turns the camera around the target: -35° swings it to the target's left
  // side from the front view's point of view.
  car->direction = 1;
  cam->orbitAngle = -35.0f;
  RunFor(4.0);
  const glm::vec3 offset = camGo->transform().Position() - car->transform().Position();
  const float around = glm::degrees(std::atan2(-offset.x, -offset.z));  // heading of the view
  const float carHeading = 90.0f;
  EXPECT_NEAR(around, carHeading - 35.0f, 1.0f);
  EXPECT_NEAR(glm::length(glm::vec2(offset.x, offset.z)), 6.0f, 0.1f);

  // The vertical orbit swings it down around the target at the same distance, and pitches
  // the view up by as much.
  cam->verticalOrbit = -15.0f;
  RunFor(4.0);
  const glm::vec3 low = camGo->transform().Position() - car->transform().Position();
  EXPECT_NEAR(glm::length(low), std::hypot(6.0f, 2.0f), 0.1f);
  const float raised = glm::degrees(std::atan2(low.y, glm::length(glm::vec2(low.x, low.z))));
  EXPECT_NEAR(raised, glm::degrees(std::atan2(2.0f, 6.0f)) - 15.0f, 0.5f);
  const glm::vec3 lowView = camGo->transform().Forward();
  EXPECT_NEAR(glm::degrees(std::asin(-lowView.y)), 10.0f - 15.0f, 0.5f);
}

TEST_F(VehicleTest, SwitchingTheCameraTargetFollowsTheNewOne) {
  VehicleController* a = SpawnCar({0, 1, 0});
  VehicleController* b = SpawnCar({40, 1, 0});
  auto* cam = world().CreateGameObject("Cam")->AddComponent<DrivingCamera>();
  cam->SetTarget(&a->gameObject());
  RunFor(0.5);
  cam->SetTarget(&b->gameObject());
  Frames(1);
  // The cars are 40 apart, so arriving within one frame shows that a new target makes the camera
  // jump instead of chase. The car faces along z, so the camera behind it shares its x.
  EXPECT_NEAR(cam->transform().Position().x, 40.0f, 0.1f);
  DestroyImmediate(&b->gameObject());
  Frames(1);  // a vanished target leaves the camera where it is
  EXPECT_NEAR(cam->transform().Position().x, 40.0f, 0.1f);
}

// A target with a chase view frames itself; what it carries beyond its own extent (a load
// reaching out behind and above it) moves the camera back and up until it is set down.
TEST_F(VehicleTest, AChaseViewFramesItsTargetAndMakesRoomForWhatItCarries) {
  VehicleController* car = SpawnCar({0, 1, 0});
  auto* view = car->gameObject().AddComponent<ChaseView>();
  view->distance = 9.0f;
  view->height = 3.5f;
  view->angle = 15.0f;
  auto* cam = world().CreateGameObject("DriveCamera")->AddComponent<DrivingCamera>();
  cam->SetTarget(&car->gameObject());
  RunFor(3.0);
  const auto offset = [&] { return cam->transform().Position() - car->transform().Position(); };
  EXPECT_NEAR(-offset().z, 9.0f, 0.1f) << "its own distance, not the camera's";
  EXPECT_NEAR(offset().y, 3.5f, 0.1f);
  EXPECT_NEAR(glm::degrees(std::asin(-cam->transform().Forward().y)), 15.0f, 0.5f);

  GameObject* load =
      Marker(world(), "Load", car->transform().Position() + glm::vec3(0, 2, -5), &car->transform());
  load->AddComponent<BoxCollider>()->size = {2.0f, 1.5f, 4.0f};
  RunFor(3.0);
  EXPECT_GT(-offset().z, 9.0f + 3.0f) << "backed off for the load behind";
  EXPECT_GT(offset().y, 3.5f + 1.0f) << "and risen over it";

  DestroyImmediate(load);
  RunFor(3.0);
  EXPECT_NEAR(-offset().z, 9.0f, 0.1f);
  EXPECT_NEAR(offset().y, 3.5f, 0.1f);
}

// Asked each frame to frame a tool and its target, the camera stands beside the line between
// them, on its own side, looking at their middle, both in view; unasked, it goes back behind.
TEST_F(VehicleTest, TheDrivingCameraFramesTwoPointsSideBySideWhileAsked) {
  VehicleController* car = SpawnCar({0, 1, 0});  // facing +z
  auto* cam = world().CreateGameObject("DriveCamera")->AddComponent<DrivingCamera>();
  cam->SetTarget(&car->gameObject());
  RunFor(2.0);
  const glm::vec3 tool = car->transform().Position() + glm::vec3(0, 2, 0);
  const glm::vec3 wreck(-8.0f, 0.5f, 1.0f);  // to the car's left, across the road
  for (int i = 0; i < 180; ++i) {
    cam->FrameSideBySide(tool, wreck);
    Frames(1);
  }
  EXPECT_TRUE(cam->FramingSideBySide());
  const glm::vec3 eye = cam->transform().Position();
  const glm::vec3 view = cam->transform().Forward();
  const glm::vec3 middle = (tool + wreck) * 0.5f;
  EXPECT_GT(glm::dot(view, glm::normalize(middle - eye)), 0.999f) << "looks at their middle";
  const glm::vec3 span = glm::normalize(glm::vec3(wreck.x - tool.x, 0, wreck.z - tool.z));
  EXPECT_LT(std::abs(glm::dot(glm::normalize(glm::vec3(view.x, 0, view.z)), span)), 0.05f)
      << "from beside the line, so the two stand side by side";
  EXPECT_LT(eye.z, middle.z) << "on the side it looked from, behind the car";
  EXPECT_GT(eye.y, middle.y + 3.0f) << "raised, looking down on both";
  EXPECT_GT(glm::length(eye - middle), glm::length(wreck - tool) * 0.75f) << "far enough back";

  RunFor(3.0);
  EXPECT_FALSE(cam->FramingSideBySide());
  const glm::vec3 back = cam->transform().Position() - car->transform().Position();
  EXPECT_NEAR(back.x, 0.0f, 0.2f) << "back behind its target";
  EXPECT_NEAR(back.z, -cam->distance, 0.2f);
  EXPECT_GT(glm::dot(cam->transform().Forward(), glm::vec3(0, 0, 1)), 0.95f);
}

TEST_F(VehicleTest, LookAtConstraintFacesTheWeightedSources) {
  GameObject* eye = Marker(world(), "MenuCamera", {0, 0, 0});
  auto* look = eye->AddComponent<LookAtConstraint>();
  GameObject* a = Marker(world(), "A", {10, 0, 0});
  GameObject* b = Marker(world(), "B", {0, 0, 10});
  look->AddSource(a->transform(), 1.0f);
  look->AddSource(b->transform(), 3.0f);
  Frames(1);
  // This is the weighted mean of the sources: x = (10 * 1 + 0 * 3) / 4 = 2.5 and z = (0 * 1 + 10 *
  // 3) / 4 = 7.5. The eye sits at the origin, so the mean is also the direction to look in.
  const glm::vec3 expected = glm::normalize(glm::vec3(2.5f, 0.0f, 7.5f));
  EXPECT_GT(glm::dot(eye->transform().Forward(), expected), 0.9999f);

  b->transform().SetPosition({0, 10, 0});  // it keeps looking as sources move
  Frames(1);
  // The 0.9999 bound allows an error of about 0.8 degrees.
  EXPECT_GT(glm::dot(eye->transform().Forward(), glm::normalize(glm::vec3(2.5f, 7.5f, 0))),
            0.9999f);

  look->constraintActive = false;
  b->transform().SetPosition({0, 0, -10});
  Frames(1);
  // While inactive, the constraint must leave the last rotation alone, so the expected direction
  // is still the one from before the source moved.
  EXPECT_GT(glm::dot(eye->transform().Forward(), glm::normalize(glm::vec3(2.5f, 7.5f, 0))),
            0.9999f);

  look->constraintActive = true;
  DestroyImmediate(b);  // a destroyed source drops out
  Frames(1);
  // Only the source at (10, 0, 0) is left, so its weight no longer matters and the eye looks
  // straight along +x.
  EXPECT_GT(glm::dot(eye->transform().Forward(), glm::vec3(1, 0, 0)), 0.9999f);
}

// The source path is relative to the object holding the constraint, so `../Target` names a
// sibling. That sibling comes later in the file, so the reference must also resolve forward.
TEST_F(VehicleTest, LookAtSourcesFromContent) {
  WriteContent("menu", R"({"objects": [{"name": "Menu", "children": [
    {"name": "Eye", "components": [{"type": "LookAtConstraint",
      "sources": [{"source": "../Target", "weight": 2}]}]},
    {"name": "Target", "position": [0, 0, -5]}]}]})");
  GameObject* menu = Instantiate("menu");
  Frames(1);
  Transform* eye = menu->transform().Find("Eye");
  EXPECT_GT(glm::dot(eye->Forward(), glm::vec3(0, 0, -1)), 0.9999f);
}

// Gives each test a walker at the origin and an L-shaped path of three points. The legs are 10 m
// each, counting the walk to the first point, so the whole route is 30 m or 6 s at the set speed.
// Tests assign the path and start the walk themselves.
class PathTest : public VehicleTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the objects below are created in its world.
    VehicleTest::SetUp();
    path_ = world().CreateGameObject("Path");
    const glm::vec3 points[] = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    for (const glm::vec3& p : points) Marker(world(), "Point", p, &path_->transform());
    walker_ = world().CreateGameObject("Walker");
    follower_ = walker_->AddComponent<PathFollower>();
    follower_->speed = 5.0f;
    follower_->onReachedEnd.Add(this, [this] { ++ends_; });
  }

  GameObject* path_ = nullptr;
  GameObject* walker_ = nullptr;
  PathFollower* follower_ = nullptr;
  int ends_ = 0;
};

TEST_F(PathTest, VisitsTheWaypointsInOrderFacingTheWayItGoes) {
  follower_->SetPath(path_);
  follower_->StartFollowing();
  std::vector<int> visited;
  // Eight seconds leave two to spare after the 6 s route, so a follower that overran the end or
  // reported it twice would be caught.
  for (int frame = 0; frame < 8 * 60; ++frame) {
    Frames(1);
    // Records a waypoint only when it changes, which reduces hundreds of frames to the order of
    // visits.
    if (visited.empty() || visited.back() != follower_->CurrentWaypoint()) {
      visited.push_back(follower_->CurrentWaypoint());
    }
    if (frame == 60) {  // 1 s: 5 m along the first leg, facing +z
      EXPECT_NEAR(walker_->transform().Position().z, 5.0f, 0.1f);
      EXPECT_GT(walker_->transform().Forward().z, 0.99f);
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(walker_->transform().Position(), glm::vec3(10, 0, 0));
  EXPECT_FALSE(follower_->IsMoving());
  EXPECT_EQ(ends_, 1);

  follower_->StartFollowing();  // after the end: from the first waypoint again
  EXPECT_EQ(follower_->CurrentWaypoint(), 0);
  EXPECT_TRUE(follower_->IsMoving());
}

TEST_F(PathTest, PausesForATimeOrUntilResumedAndStopsWhereItStands) {
  follower_->SetPath(path_);
  follower_->StartFollowing();
  RunFor(1.0);
  follower_->Pause(1.0f);
  const glm::vec3 held = walker_->transform().Position();
  // The pause lasts 1 s: after 0.9 s the walker must not have moved, and 0.3 s later it has been
  // walking again for about 0.2 s.
  RunFor(0.9);
  EXPECT_EQ(walker_->transform().Position(), held);
  RunFor(0.3);
  EXPECT_GT(walker_->transform().Position().z, held.z);  // went on by itself

  // A pause of 0 has no time limit and holds until Resume is called.
  follower_->Pause(0.0f);
  const glm::vec3 hold = walker_->transform().Position();
  RunFor(3.0);
  EXPECT_EQ(walker_->transform().Position(), hold);
  EXPECT_TRUE(follower_->IsPaused());
  follower_->Resume();
  RunFor(0.2);
  EXPECT_NE(walker_->transform().Position(), hold);

  follower_->Stop();
  const glm::vec3 stopped = walker_->transform().Position();
  RunFor(1.0);
  EXPECT_EQ(walker_->transform().Position(), stopped);
  follower_->StartFollowing();  // on from where it stood, not from the start
  Frames(1);
  EXPECT_GT(glm::distance(walker_->transform().Position(), stopped), 0.0f);
  // One frame at 5 m/s covers about 0.08 m, so a jump back to the start of the path would break
  // this bound.
  EXPECT_LT(glm::distance(walker_->transform().Position(), stopped), 0.2f);
}

TEST_F(PathTest, EnablingStartsTheWalkAndLoopsKeepGoing) {
  // The follower is switched off first so that enabling it again, with no call to StartFollowing,
  // is what starts the walk.
  follower_->SetEnabled(false);
  follower_->SetPath(path_);
  follower_->loop = true;
  follower_->SetEnabled(true);
  RunFor(10.0);  // 50 m: 10 to the first point, 10 + 10 on, 14 back to the first, 6 on
  EXPECT_EQ(ends_, 0);
  EXPECT_TRUE(follower_->IsMoving());
  // The last 6 m lead from the first point toward the second, so the current waypoint is index 1.
  // A looping path never reports an end.
  EXPECT_EQ(follower_->CurrentWaypoint(), 1);
}

TEST_F(VehicleTest, SplineFollowersKeepTheirSpacingAlongTheCurve) {
  GameObject* track = world().CreateGameObject("Track");
  const float radius = 40.0f;
  for (int i = 0; i < 12; ++i) {
    // Spaces twelve points 30 degrees apart on a circle, whose length, arcs and chords give exact
    // values to compare the curve with.
    const float a = glm::two_pi<float>() * static_cast<float>(i) / 12.0f;
    Marker(world(), "P", {radius * std::cos(a), 0, radius * std::sin(a)}, &track->transform());
  }
  auto* path = track->AddComponent<SplinePath>();
  path->closed = true;
  GameObject* engineGo = world().CreateGameObject("Engine");
  auto* follower = engineGo->AddComponent<SplineFollower>();
  follower->spline = path;
  follower->spacing = 9.0f;
  std::vector<GameObject*> wagons;
  for (int i = 0; i < 3; ++i) {
    wagons.push_back(world().CreateGameObject("Wagon"));
    follower->followers.emplace_back(wagons.back());
  }
  follower->speed = 10.0f;
  const CatmullRomSpline& curve = path->Curve();
  EXPECT_NEAR(curve.Length(), glm::two_pi<float>() * radius, 1.0f);
  RunFor(5.0);
  // 5 s at 10 m/s.
  EXPECT_NEAR(follower->distance, 50.0f, 0.5f);
  // Everything is on the circle, each wagon the same chord behind the one ahead.
  const float chord = 2.0f * radius * std::sin(9.0f / (2.0f * radius));
  GameObject* ahead = engineGo;
  for (GameObject* w : wagons) {
    const glm::vec3 p = w->transform().Position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), radius, 0.3f);
    EXPECT_NEAR(glm::distance(p, ahead->transform().Position()), chord, 0.2f);
    // Facing along the track toward the one ahead.
    EXPECT_GT(glm::dot(w->transform().Forward(), glm::normalize(ahead->transform().Position() - p)),
              0.98f);
    ahead = w;
  }
  RunFor(30.0);  // round the closed curve and past its start
  // After 35 s the engine has covered 350 m on a curve of about 251 m, so its distance must have
  // wrapped to about 99.
  EXPECT_LT(follower->distance, curve.Length());
  EXPECT_NEAR(glm::distance(wagons[0]->transform().Position(), engineGo->transform().Position()),
              chord, 0.2f);
}

TEST_F(VehicleTest, OpenSplinesEndOnceAndMovedControlPointsReshapeTheCurve) {
  GameObject* track = world().CreateGameObject("Track");
  Marker(world(), "A", {0, 0, 0}, &track->transform());
  GameObject* mid = Marker(world(), "B", {0, 0, 10}, &track->transform());
  Marker(world(), "C", {0, 0, 20}, &track->transform());
  auto* path = track->AddComponent<SplinePath>();
  auto* follower = world().CreateGameObject("Cart")->AddComponent<SplineFollower>();
  follower->spline = path;
  follower->speed = 8.0f;
  int ends = 0;
  follower->onReachedEnd.Add(this, [&ends] { ++ends; });
  // At 8 m/s the 20 m curve ends after 2.5 s. The remaining 1.5 s check that the follower stays at
  // the end and does not report it again.
  RunFor(4.0);
  EXPECT_EQ(ends, 1);
  EXPECT_NEAR(follower->distance, 20.0f, 1e-3f);
  EXPECT_NEAR(follower->transform().Position().z, 20.0f, 1e-3f);

  mid->transform().SetPosition({10, 0, 10});
  // No frame runs after the move, so asking for the curve must itself pick up the new point. The
  // straight legs are now 14.1 m each, 28.3 in total, and a curve through the points cannot be
  // shorter.
  EXPECT_GT(path->Curve().Length(), 25.0f);
}

}  // namespace rc::test
