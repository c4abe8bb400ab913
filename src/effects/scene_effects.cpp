/*
 * Drives the looks of a scene through separate components that share no state. The lamps run in an
 * endless coroutine begun in Start, the texture scroller and the frame-rate reading work every
 * frame, and the sky is set once in Awake. Missing renderers or a missing interface are skipped,
 * and a sky that cannot be set is logged as an error.
 */
#include "effects/scene_effects.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cstdio>

#include "core/reference_manager.h"
#include "platform/input/input.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sky_look.h"
#include "platform/time/clock.h"
#include "platform/ui/immediate_label.h"
#include "platform/ui/ui_service.h"

namespace roadcrew {

namespace {

void SetAll(const std::vector<rc::Ref<rc::GameObject>>& group, bool on) {
  for (const auto& go : group) rc::SetActive(go, on);
}

}  // namespace

void LightsBlinker::Start() {
  StartCoroutine(Blink());
}

rc::Sequence LightsBlinker::Blink() {
  // One full cycle takes twice blinkSpeed: at the default of 1 second each group is lit for one
  // second in every two.
  while (true) {
    SetAll(lightsGroup1, false);
    SetAll(lightsGroup2, true);
    co_await rc::RealSeconds(blinkSpeed);
    SetAll(lightsGroup1, true);
    SetAll(lightsGroup2, false);
    co_await rc::RealSeconds(blinkSpeed);
  }
}

void LightsBlinker::Describe(rc::TypeBuilder<LightsBlinker>& t) {
  t.Field("lightsGroup1", &LightsBlinker::lightsGroup1)
      .Field("lightsGroup2", &LightsBlinker::lightsGroup2)
      .Field("blinkSpeed", &LightsBlinker::blinkSpeed);
}
RC_REGISTER_COMPONENT(LightsBlinker)

// A renderer has one material here, so the material number picks nothing else.
void ScrollingUVs::Update() {
  // The size check also guards the index into the three speeds below, where a fourth object would
  // read past the array.
  if (objects.empty() || objects.size() > 3) return;
  const float time = static_cast<float>(rc::Time::time());
  const std::array<glm::vec2, 3> speeds = {glm::vec2(scrollSpeed_X1, scrollSpeed_Y1),
                                           glm::vec2(scrollSpeed_X2, scrollSpeed_Y2),
                                           glm::vec2(scrollSpeed_X3, scrollSpeed_Y3)};
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto* renderer = objects[i] ? objects[i]->GetComponent<rc::MeshRenderer>() : nullptr;
    // The offset comes from the total time instead of being added up frame by frame, so it does
    // not depend on the frame rate: at speed 0.5 and time 10 it is 5.
    if (renderer) renderer->material().SetTextureOffset(time * speeds[i]);
  }
}

void ScrollingUVs::Describe(rc::TypeBuilder<ScrollingUVs>& t) {
  using S = ScrollingUVs;
  t.Field("objects", &S::objects)
      .Field("scrollSpeed_X1", &S::scrollSpeed_X1)
      .Field("scrollSpeed_Y1", &S::scrollSpeed_Y1)
      .Field("obj1MatNum", &S::obj1MatNum)
      .Field("scrollSpeed_X2", &S::scrollSpeed_X2)
      .Field("scrollSpeed_Y2", &S::scrollSpeed_Y2)
      .Field("obj2MatNum", &S::obj2MatNum)
      .Field("scrollSpeed_X3", &S::scrollSpeed_X3)
      .Field("scrollSpeed_Y3", &S::scrollSpeed_Y3)
      .Field("obj3MatNum", &S::obj3MatNum);
}
RC_REGISTER_COMPONENT(ScrollingUVs)

std::string ChangeSkybox::SkyFor(SkyboxRequired choice) {
  // The manager's own strings take precedence; without an instance the fixed names serve as
  // presets.
  const ReferenceManager* refs = ReferenceManager::Instance();
  switch (choice) {
    case SkyboxRequired::city:
      return refs ? refs->citySkybox : "city";
    case SkyboxRequired::desert:
      return refs ? refs->desertSkybox : "desert";
    case SkyboxRequired::offroad:
      return refs ? refs->offroadSkybox : "offroad";
  }
  return {};
}

void ChangeSkybox::Awake() {
  const std::string sky = SkyFor(skyboxRequired);
  // Returning before the component is looked up means that an empty name adds no SkyLook to the
  // object.
  if (sky.empty()) return;
  auto* look = gameObject().GetComponent<rc::SkyLook>();
  if (!look) look = gameObject().AddComponent<rc::SkyLook>();
  std::string error;
  if (!look->SetPreset(sky, &error)) spdlog::error("The {} sky: {}", sky, error);
}

void ChangeSkybox::Describe(rc::TypeBuilder<ChangeSkybox>& t) {
  t.Field("skyboxRequired", &ChangeSkybox::skyboxRequired);
}
RC_REGISTER_COMPONENT(ChangeSkybox)

void FpsDisplay::Update() {
  // Each frame closes a tenth of the gap to the newest frame time. From zero, steady frames of
  // 16.7 ms read 1.67 and then 3.17 ms, so the figure needs a few dozen frames to settle. This
  // runs before the check on `shown`, so the average is kept up while the reading is hidden.
  deltaTime += (rc::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
  if (rc::Input::GetKeyDown(rc::Key::F3)) shown = !shown;
  rc::UiService* ui = rc::UiService::Current();
  if (!shown || !ui) return;
  const float height = static_cast<float>(ui->ScreenSize().y);
  rc::LabelStyle style;
  style.fontSize = static_cast<float>(static_cast<int>(height * 2.0f / 20.0f));
  style.alignment = rc::UiTextAnchor::MiddleLeft;
  style.outline = true;
  rc::ImmediateLabel::Draw({XPosition, YPosition, static_cast<float>(ui->ScreenSize().x),
                            static_cast<float>(static_cast<int>(height * 2.0f / 100.0f))},
                           Reading(), style);
}

std::string FpsDisplay::Reading() const {
  char text[64];
  // Zero until a frame time has been measured, which also avoids a division by zero.
  const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
  return text;
}

void FpsDisplay::Describe(rc::TypeBuilder<FpsDisplay>& t) {
  t.Field("XPosition", &FpsDisplay::XPosition).Field("YPosition", &FpsDisplay::YPosition);
}
// Registered by a direct call under the name fpsDisplay, which differs from the class name in its
// first letter. The static's initialiser is what runs the registration at start-up.
[[maybe_unused]] static const bool fpsDisplayRegistered =
    ::rc::RegisterComponent<FpsDisplay>("fpsDisplay");

}  // namespace roadcrew
