#include "hud/goal_pointer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "core/car_components.h"
#include "missions/mission_goals.h"
#include "platform/render/camera_component.h"
#include "platform/time/clock.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {

namespace {
// Canvas units from the goal up to the arrow over it, and from an arrow at the edge in to
// its distance.
constexpr float kArrowRise = 110.0f;
constexpr float kDistanceGap = 95.0f;
// Canvas units from an arrow over its goal down to its distance, and between the arrow and a
// panel it stays under.
constexpr float kDistanceDrop = kArrowRise * 0.6f;
constexpr float kPanelGap = 12.0f;
}  // namespace

void GoalPointer::Describe(rc::TypeBuilder<GoalPointer>& t) {
  t.Field("arrow", &GoalPointer::arrow)
      .Field("distance", &GoalPointer::distance)
      .Field("keepBelow", &GoalPointer::keepBelow)
      .Field("lookInterval", &GoalPointer::lookInterval)
      .Field("aimHeight", &GoalPointer::aimHeight)
      .Field("edgeMargin", &GoalPointer::edgeMargin)
      .Field("topMargin", &GoalPointer::topMargin);
}
RC_REGISTER_COMPONENT(GoalPointer)

void GoalPointer::OnEnable() {
  nextLook_ = 0.0;
  Show(false);
}

void GoalPointer::LateUpdate() {
  const rc::VehicleController* vehicle = rc::VehicleController::ActivePlayerVehicle();
  const rc::Camera* camera = rc::Camera::Main();
  if (!vehicle || !camera) return Show(false);
  const glm::vec3 from = vehicle->transform().Position();
  if (rc::Time::time() >= nextLook_ || (goal_ && MissionGoals::WasReached(*goal_))) {
    goal_ = MissionGoals::Next(gameObject().world(), from);
    nextLook_ = rc::Time::time() + lookInterval;
  }
  if (!goal_ || !goal_->activeInHierarchy()) return Show(false);
  const glm::vec3 at = goal_->transform().Position();
  Show(true);
  const auto* record = vehicle->gameObject().GetComponent<CarComponents>();
  Point(*camera, at + glm::vec3(0.0f, aimHeight, 0.0f), glm::distance(from, at),
        record ? record->objectivePopup.Get() : nullptr);
}

void GoalPointer::Show(bool shown) {
  rc::SetActive(arrow, shown);
  if (distance) distance->gameObject().SetActive(shown);
}

float GoalPointer::Ceiling(const rc::RectTransform& layer, const rc::RectTransform& arrowSpot,
                           const rc::GameObject* vehicleBanner) const {
  float ceiling = layer.Rect().max.y - edgeMargin - topMargin;
  for (const rc::GameObject* banner :
       {static_cast<const rc::GameObject*>(keepBelow.Get()), vehicleBanner}) {
    if (!banner || !banner->activeInHierarchy()) continue;
    const auto* panel = banner->GetComponent<rc::RectTransform>();
    if (!panel || !panel->HasLayout()) continue;
    const rc::UiRect shown = panel->ScreenBounds();
    const float bottom = std::min(layer.ToLocal(shown.min).y, layer.ToLocal(shown.max).y);
    ceiling = std::min(ceiling, bottom - kPanelGap - arrowSpot.Rect().Height() * 0.5f);
  }
  return ceiling;
}

// In view the arrow stands over the goal pointing down at it, its distance between them; a
// goal so far off that the arrow over it would stand under the banner keeps the arrow down
// at the ceiling, still over it. Out of view the arrow stands where the line from the middle
// of the free part of the screen toward the goal meets that part's edge, pointing along it,
// its distance inside.
void GoalPointer::Point(const rc::Camera& camera, const glm::vec3& goal, float metres,
                        const rc::GameObject* vehicleBanner) {
  auto* layer = gameObject().GetComponent<rc::RectTransform>();
  auto* arrowSpot = arrow ? arrow->GetComponent<rc::RectTransform>() : nullptr;
  auto* distanceSpot =
      distance ? distance->gameObject().GetComponent<rc::RectTransform>() : nullptr;
  if (!layer || !layer->HasLayout() || !arrowSpot || !distanceSpot) return;
  const rc::UiRect area = layer->Rect();
  const glm::vec2 low = area.min + glm::vec2(edgeMargin);
  const glm::vec2 high =
      glm::max(glm::vec2(area.max.x - edgeMargin, Ceiling(*layer, *arrowSpot, vehicleBanner)), low);
  const glm::vec2 middle = (low + high) * 0.5f;
  const glm::vec3 seen = camera.WorldToScreenPoint(goal);
  const glm::vec2 screen(seen.x, camera.ScreenSize().y - seen.y);  // from the top-left
  glm::vec2 local = layer->ToLocal(screen);
  const bool ahead = seen.z > 0.0f;
  // Behind the camera the projection comes out mirrored through the middle of the view.
  if (!ahead) local = area.Center() - (local - area.Center());
  glm::vec2 over = local + glm::vec2(0.0f, kArrowRise);
  // Far off, the goal sits just under the ceiling: the arrow comes down to it.
  if (ahead && local.y <= high.y) over.y = std::min(over.y, high.y);
  const bool inView = ahead && rc::UiRect{low, high}.Contains(over);

  glm::vec2 arrowAt = over;
  glm::vec2 distanceAt = over - glm::vec2(0.0f, kDistanceDrop);
  float turn = 180.0f;  // pointing down
  if (!inView) {
    const glm::vec2 offset = local - middle;
    const glm::vec2 toward =
        glm::length(offset) > 1e-3f ? glm::normalize(offset) : glm::vec2(0.0f, -1.0f);
    const glm::vec2 half = (high - low) * 0.5f;
    const float reach = std::min(std::abs(toward.x) > 1e-4f ? half.x / std::abs(toward.x) : 1e9f,
                                 std::abs(toward.y) > 1e-4f ? half.y / std::abs(toward.y) : 1e9f);
    arrowAt = middle + toward * reach;
    distanceAt = arrowAt - toward * kDistanceGap;
    turn = glm::degrees(std::atan2(toward.y, toward.x)) - 90.0f;
  }
  const glm::vec2 pivot = area.Center();
  arrowSpot->anchorMin = arrowSpot->anchorMax = glm::vec2(0.5f);
  arrowSpot->anchoredPosition = arrowAt - pivot;
  arrow->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, turn));
  distanceSpot->anchorMin = distanceSpot->anchorMax = glm::vec2(0.5f);
  distanceSpot->anchoredPosition = distanceAt - pivot;
  const std::string text = std::to_string(static_cast<int>(std::lround(metres))) + " m";
  if (distance->text != text) distance->SetText(text);
}

}  // namespace roadcrew
