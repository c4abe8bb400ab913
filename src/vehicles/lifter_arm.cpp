#include "vehicles/lifter_arm.h"

#include "core/car_components.h"
#include "platform/render/mesh_renderer.h"
#include "platform/time/clock.h"
#include "vehicles/drive_customizations.h"
#include "vehicles/forklifter_controller.h"
#include "vehicles/hold_still.h"

namespace roadcrew {

namespace {
constexpr double kFreezeSeconds = 0.2;
const glm::vec4 kPickedOutline{0.2f, 0.9f, 0.3f, 1.0f};
}  // namespace

void LifterArm::Start() {
  boxpick = false;
}

void LifterArm::OnTriggerEnter(rc::Collider& other) {
  if (isOnce || !other.CompareTag(kPickTag)) return;
  rc::Transform* parent = other.transform().Parent();
  if (!parent) return;
  PickLoad(parent->gameObject());
}

void LifterArm::PickLoad(rc::GameObject& load) {
  if (auto* drive = DriveCustomizations_H::Instance()) {
    drive->AllDriveInputsZero();
    drive->TurnOffSkidSound();
  }
  auto* record = gameObject().GetComponentInParent<CarComponents>();
  rc::Rigidbody* body = record ? record->GetComponent<rc::Rigidbody>() : nullptr;
  if (body) body->drag = record->stoppingDrag;
  for (auto* renderer : load.GetComponentsInChildren<rc::MeshRenderer>()) {
    renderer->SetOutlineColor(kPickedOutline);
    renderer->SetOutlineEnabled(true);
  }
  if (auto* controller = gameObject().GetComponentInParent<ForklifterController>()) {
    controller->ShowLiftButtons();
  }
  boxpick = true;
  load.transform().SetParent(&transform(), true);
  load_ = &load;
  isOnce = true;
  StartCoroutine(FreezeVehicle(record ? &record->gameObject() : nullptr));
  onLoadOnForks.Raise();
}

// The forklift may be gone by the time the wait is over. A carriage moved within the wait has
// reported the pick already, and the level has let the forklift drive on: holding it then
// would keep it still for good.
rc::Sequence LifterArm::FreezeVehicle(rc::Ref<rc::GameObject> vehicle) {
  co_await rc::RealSeconds(kFreezeSeconds);
  rc::GameObject* held = vehicle.Get();
  if (held && boxpick) HoldStill(*held);
}

void LifterArm::Describe(rc::TypeBuilder<LifterArm>& t) {
  t.Field("isOnce", &LifterArm::isOnce);
}
RC_REGISTER_COMPONENT(LifterArm)

}  // namespace roadcrew
