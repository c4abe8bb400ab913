// The train's stop in a small yard: a stop volume and a train made of the real components on a
// kinematic body, moved through the volume by hand. Only the first entry of the train's own
// collider ("Player") stops it: down to a crawl at once, standing with the brake two seconds
// later, the beacon out and the stop's event raised once.

#include <gtest/gtest.h>

#include "core/tool_inputs.h"
#include "levels/train_components.h"
#include "levels/train_manager.h"
#include "levels/train_stop_trigger.h"
#include "levels/world_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/components.h"

namespace roadcrew {
namespace {

constexpr const char* kStopped = "TrainStopTrigger.OnEnteredTrainStop";

class TrainStop : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    rc::Scene& scene = world().CreateScene("Stop yard", -1);
    world().SetActiveScene(scene);
    stop_ = world().CreateGameObject("TrainStop");
    stop_->transform().SetPosition({0.0f, 0.0f, 50.0f});
    auto* volume = stop_->AddComponent<rc::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {4.0f, 4.0f, 2.0f};
    volume->center = {0.0f, 2.0f, 0.0f};
    beacon_ = world().CreateGameObject("GreenParticles");
    beacon_->transform().SetParent(&stop_->transform(), false);
    trigger_ = stop_->AddComponent<TrainStopTrigger>();
    trigger_->greenParticles = beacon_;
    train_ = Body("Locomotive", "Player");
    train_->AddComponent<ToolInputs>();
    train_->AddComponent<rc::AudioSource>();
    manager_ = train_->AddComponent<TrainManager>();
    sound_ = train_->AddComponent<TrainComponents>();
    sound_->audioSource = train_->GetComponent<rc::AudioSource>();
    Step();
  }

  rc::GameObject* Body(const std::string& name, const std::string& tag) {
    rc::GameObject* body = world().CreateGameObject(name);
    body->SetTag(tag);
    body->transform().SetPosition({0.0f, 0.0f, 0.0f});
    body->AddComponent<rc::Rigidbody>()->isKinematic = true;
    auto* box = body->AddComponent<rc::BoxCollider>();
    box->size = {2.8f, 3.6f, 10.0f};
    box->center = {0.0f, 2.0f, 0.0f};
    return body;
  }
  void MoveTo(rc::GameObject* body, float z) {
    body->transform().SetPosition({0.0f, 0.0f, z});
    Step(2);
  }

  rc::GameObject* stop_ = nullptr;
  rc::GameObject* beacon_ = nullptr;
  rc::GameObject* train_ = nullptr;
  TrainStopTrigger* trigger_ = nullptr;
  TrainManager* manager_ = nullptr;
  TrainComponents* sound_ = nullptr;
};

TEST_F(TrainStop, TheTrainCrawlsInStandsTwoSecondsLaterWithTheBrakeAndTheEventComesOnce) {
  manager_->SetSliderValue(12.0f);
  manager_->Speed = 12.0f;
  MoveTo(train_, 50.0f);
  EXPECT_TRUE(trigger_->isOnce);
  EXPECT_FLOAT_EQ(manager_->SliderValue(), 0.0f);
  EXPECT_FLOAT_EQ(manager_->slidervalueset, 0.0f);
  EXPECT_NEAR(manager_->Speed, TrainStopTrigger::kCrawlSpeed, 0.01f);
  Run(1.8);
  EXPECT_EQ(EventCount(kStopped), 0);
  EXPECT_GT(manager_->Speed, 0.0f);
  ASSERT_TRUE(RunUntilEvent(kStopped, 0.5));
  EXPECT_FLOAT_EQ(manager_->Speed, 0.0f);
  EXPECT_EQ(sound_->audioSource->clip.Name(), sound_->trainBrake.Name());
  EXPECT_FALSE(beacon_->activeSelf());

  // Out and in again: nothing more.
  MoveTo(train_, 0.0f);
  manager_->Speed = 5.0f;
  MoveTo(train_, 50.0f);
  EXPECT_GT(manager_->Speed, 4.9f) << "no second crawl";
  Run(3.0);
  EXPECT_EQ(EventCount(kStopped), 1);
}

TEST_F(TrainStop, ACollidingBodyThatIsNotTheTrainIsIgnored) {
  rc::GameObject* lorry = Body("Lorry", "Untagged");
  lorry->AddComponent<TrainManager>()->Speed = 5.0f;
  MoveTo(lorry, 50.0f);
  Run(3.0);
  EXPECT_FALSE(trigger_->isOnce);
  EXPECT_EQ(EventCount(kStopped), 0);
  EXPECT_TRUE(beacon_->activeSelf());
  MoveTo(lorry, 0.0f);
  MoveTo(train_, 50.0f);
  EXPECT_TRUE(trigger_->isOnce) << "the train itself still stops";
}

}  // namespace
}  // namespace roadcrew
