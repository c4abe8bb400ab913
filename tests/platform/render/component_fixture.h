#pragma once
// An engine with a headless render service for the render component tests:
// content is written into a temporary folder, objects are built from it and
// frames run as the program runs them.

#include <memory>
#include <string>

#include "platform/render/render_components.h"
#include "platform/render/render_server.h"
#include "support/engine_fixture.h"

namespace rc::test {

// These tests see the components and the server together; within them the
// plain names are the components' (the server's are gfx::Camera and so on).
using Camera = rc::Camera;
using ParticleSystem = rc::ParticleSystem;
using TextMesh = rc::TextMesh;

class RenderComponentTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    render_ = RenderService::CreateHeadless();
    engine().AddService(render_.get());
  }

  void TearDown() override {
    // The world goes first so components hand their objects back to a live server.
    EngineTest::TearDown();
    render_.reset();
  }

  /// Builds content file `name` (a template with `json` as its text).
  GameObject* Spawn(const std::string& name, const std::string& json) {
    WriteContent(name, json);
    return Instantiate(name);
  }

  /// A preset under the temporary content root's render/materials.
  void WritePreset(const std::string& name, const std::string& json) {
    WriteContent("render/materials/" + name, json);
  }

  RenderServer& server() { return render_->Server(); }
  const FramePlan& plan() { return server().lastPlan(); }
  const ViewPlan& view(std::size_t i = 0) { return plan().views.at(i); }

  /// A camera 10 m behind the origin looking along +z, at the scene root.
  Camera* AddCamera(const std::string& name = "Camera") {
    GameObject* go = world().CreateGameObject(name);
    go->transform().SetPosition({0, 2, -10});
    return go->AddComponent<Camera>();
  }

  std::unique_ptr<RenderService> render_;
};

}  // namespace rc::test
