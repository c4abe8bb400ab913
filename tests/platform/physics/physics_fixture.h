#pragma once
// An engine with a running PhysicsService over a temporary content folder, and a component
// that records the physics messages its object receives.

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics_service.h"
#include "support/engine_fixture.h"

namespace rc::test {

/// Logs every physics message as "Enter:<other object name>:<other tag>" and so on.
class MessageLog : public Behaviour {
  RC_COMPONENT(MessageLog, Behaviour)
 public:
  std::vector<std::string> events;
  /// Destroys the other object on its first trigger enter (to test handlers that destroy).
  bool destroyOtherOnEnter = false;
  bool deactivateSelfOnEnter = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override { Log("TriggerStay", other.gameObject()); }
  void OnTriggerExit(Collider& other) override { Log("TriggerExit", other.gameObject()); }
  void OnCollisionEnter(const Collision& c) override { Log("CollisionEnter", *c.gameObject); }
  void OnCollisionExit(const Collision& c) override { Log("CollisionExit", *c.gameObject); }

  int Count(const std::string& prefix) const;
  /// Events other than stays, in order.
  std::vector<std::string> Changes() const;

 private:
  void Log(const char* what, const GameObject& other) {
    events.push_back(std::string(what) + ":" + other.name() + ":" + other.tag());
  }
};

class PhysicsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    physics_ = std::make_unique<PhysicsService>(engine());
    engine().AddService(physics_.get());
  }
  void TearDown() override {
    engine().RemoveService(physics_.get());
    EngineTest::TearDown();
    physics_.reset();
  }

  /// Writes a template and builds it at the scene root.
  GameObject* Spawn(const std::string& name, const std::string& json) {
    WriteContent(name, json);
    std::string error;
    TemplateRef t = LoadTemplate(name, error);
    EXPECT_TRUE(t) << error;
    return t ? Instantiate(t) : nullptr;
  }

  std::unique_ptr<PhysicsService> physics_;
};

}  // namespace rc::test
