/*
 * Reacts to what enters the car's trigger, by tag. The player's touch halts the path follower,
 * removes the wheel spinners and starts a coroutine that later deactivates the car. A signal
 * volume pauses the follower and switches the spinners off, and one of two coroutines switches
 * them on again: a timed one, or one that watches the signal when the countdown has run down to
 * nought.
 */
#include "traffic/traffic_car_collider.h"

#include <functional>

#include <glm/glm.hpp>

#include "platform/scenario/probes.h"
#include "platform/vehicle/path_follower.h"

namespace roadcrew {

namespace {
constexpr int kMillisecondsPerSecond = 1000;

// The list may have been held over several seconds, so references that have since become empty are
// skipped.
void Enable(const std::vector<rc::Ref<RotateTyres>>& wheels) {
  for (const auto& wheel : wheels) {
    if (wheel) wheel->SetEnabled(true);
  }
}
}  // namespace

void TrafficCarCollider::OnTriggerEnter(rc::Collider& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "Player") {
    StopForGood(other.gameObject());
  } else if (tag == "SignalCheckTrigger") {
    WaitAtSignal(other.transform());
  }
}

void TrafficCarCollider::StopForGood(rc::GameObject& player) {
  // A second touch must not start a second clearing coroutine.
  if (stoppedForGood_) return;
  stoppedForGood_ = true;
  if (auto* follower = GetComponent<rc::PathFollower>()) follower->Stop();
  for (RotateTyres* wheel : gameObject().GetComponentsInChildren<RotateTyres>(true)) {
    // The spinners are destroyed rather than disabled, so a wait at the signal that ends later has
    // none to switch on.
    rc::Destroy(wheel);
  }
  StartCoroutine(ClearWhenLeft(&player));
}

rc::Sequence TrafficCarCollider::ClearWhenLeft(rc::Ref<rc::GameObject> player) {
  co_await rc::Seconds(clearAfter);
  const std::function<bool()> playerIsOff = [this, player] {
    // A player object that no longer exists counts as far enough away, otherwise the car would
    // never be cleared.
    if (!player) return true;
    return glm::distance(player->transform().Position(), transform().Position()) >= clearDistance;
  };
  co_await rc::WaitUntil(playerIsOff);
  gameObject().SetActive(false);
}

void TrafficCarCollider::WaitAtSignal(const rc::Transform& volume) {
  // The dot product of the two forward directions is the cosine of their angle; 0.99 allows about
  // 8 degrees.
  if (glm::dot(transform().Forward(), volume.Forward()) < kFacingCosine) return;
  if (!signal_ || !signal_->isGreen) return;
  auto* follower = GetComponent<rc::PathFollower>();
  // Read once, so that the follower's pause and the wheels' delay get the same count: with 04
  // showing, 4 seconds and 4000 milliseconds.
  const int seconds = signal_->currentTime;
  if (follower) follower->Pause(static_cast<float>(seconds));
  Wheels wheels = HoldWheels();
  if (seconds > 0) {
    RunAsync(WheelsBackAfter(std::move(wheels), seconds));
  } else {
    // A pause of 0 would hold the car for the rest of the level: it waits for the next colour.
    RunAsync(GoOnAtNextColour(std::move(wheels)));
  }
}

// Returns the spinners it switched off, so the coroutine that ends the wait can switch on the same
// ones.
TrafficCarCollider::Wheels TrafficCarCollider::HoldWheels() {
  Wheels held;
  for (RotateTyres* wheel : gameObject().GetComponentsInChildren<RotateTyres>(true)) {
    wheel->SetEnabled(false);
    held.emplace_back(wheel);
  }
  return held;
}

rc::Sequence TrafficCarCollider::WheelsBackAfter(Wheels wheels, int seconds) {
  co_await rc::Delay(seconds * kMillisecondsPerSecond);
  Enable(wheels);
}

rc::Sequence TrafficCarCollider::GoOnAtNextColour(Wheels wheels) {
  rc::Ref<SignalController> signal = signal_;
  // A signal that no longer exists also ends the wait, so the car is not left standing.
  const std::function<bool()> greenIsOver = [signal] { return !signal || !signal->isGreen; };
  co_await rc::WaitUntil(greenIsOver);
  if (auto* follower = GetComponent<rc::PathFollower>()) follower->Resume();
  Enable(wheels);
}

void TrafficCarCollider::Describe(rc::TypeBuilder<TrafficCarCollider>& t) {
  t.Field("signal_", &TrafficCarCollider::signal_)
      .Field("clearAfter", &TrafficCarCollider::clearAfter)
      .Field("clearDistance", &TrafficCarCollider::clearDistance);
  // What scenarios read to tell that the player touched the car.
  rc::Probes::Register("TrafficCarCollider.stoppedForGood",
                       [](rc::GameObject& go) -> std::optional<rc::ProbeValue> {
                         auto* car = go.GetComponent<TrafficCarCollider>();
                         if (!car) return std::nullopt;
                         return rc::ProbeValue{car->StoppedForGood() ? 1.0 : 0.0, {}};
                       });
}
RC_REGISTER_COMPONENT(TrafficCarCollider)

}  // namespace roadcrew
