/*
 * Runs the lamps as a ring of coroutines: a colour awaits the shared Phase, then starts the
 * coroutine of the colour after it. Phase drives the lamp, the tint, the flag and the countdown
 * together, so they change as one. Other components read the flags and currentTime,
 * TrafficCarCollider among them.
 */
#include "traffic/signal_controller.h"

#include <cstdio>

#include "platform/scenario/probes.h"

namespace roadcrew {

namespace {
constexpr double kTick = 1.0;  // s of real time per step of the countdown

void SetLamp(const rc::Ref<rc::GameObject>& lamp, bool on) {
  if (lamp) lamp->SetActive(on);
}
}  // namespace

// Pads to at least two digits: 9 gives "09", while 100 keeps its three.
std::string SignalController::CountdownText(int seconds) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d", seconds);
  return text;
}

void SignalController::Start() {
  StartCoroutine(RedSignal());
}

// `flag` refers to one of the is... members, which holds true from the lamp's lighting until it
// goes out.
rc::Sequence SignalController::Phase(rc::Ref<rc::GameObject> lamp, glm::vec4 color, int duration,
                                     bool& flag) {
  SetLamp(lamp, true);
  if (_3dText) _3dText->SetColor(color);
  flag = true;
  currentTime = duration;
  // Nought is shown for a full tick too: a duration of 3 shows 03, 02, 01 and 00, four ticks in
  // all. The loop leaves currentTime at -1 until the next phase sets it.
  while (currentTime >= 0) {
    if (_3dText) _3dText->SetText(CountdownText(currentTime));
    co_await rc::RealSeconds(kTick);
    --currentTime;
  }
  SetLamp(lamp, false);
  flag = false;
}

rc::Sequence SignalController::RedSignal() {
  co_await Phase(redlight, redcolor, redTime, isRed);
  StartCoroutine(YellowSignal());
}

rc::Sequence SignalController::YellowSignal() {
  co_await Phase(yellowlight, yellowcolor, yellowTime, isYellow);
  StartCoroutine(GreenSignal());
}

rc::Sequence SignalController::GreenSignal() {
  co_await Phase(greenlight, greencolor, greenTime, isGreen);
  StartCoroutine(YellowAfterGreenSignal());
}

// Looks the same as YellowSignal but leads to red; one shared yellow coroutine could not tell
// which colour comes next.
rc::Sequence SignalController::YellowAfterGreenSignal() {
  co_await Phase(yellowlight, yellowcolor, yellowTime, isYellow);
  StartCoroutine(RedSignal());
}

void SignalController::Describe(rc::TypeBuilder<SignalController>& t) {
  using S = SignalController;
  t.Field("redlight", &S::redlight)
      .Field("yellowlight", &S::yellowlight)
      .Field("greenlight", &S::greenlight)
      .Field("_3dText", &S::_3dText)
      .Field("redcolor", &S::redcolor)
      .Field("yellowcolor", &S::yellowcolor)
      .Field("greencolor", &S::greencolor)
      .Field("redTime", &S::redTime)
      .Field("greenTime", &S::greenTime)
      .Field("yellowTime", &S::yellowTime);
  // What scenarios read to wait for a colour (the autopilot waits at red).
  rc::Probes::RegisterNumber("SignalController.isRed", &S::isRed);
  rc::Probes::RegisterNumber("SignalController.isYellow", &S::isYellow);
  rc::Probes::RegisterNumber("SignalController.isGreen", &S::isGreen);
  rc::Probes::RegisterNumber("SignalController.currentTime", &S::currentTime);
}
RC_REGISTER_COMPONENT(SignalController)

}  // namespace roadcrew
