/*
 * Plays a script against the running game. Tick runs steps back to back within a frame until one
 * reports Running, and resumes that step on the next call; a failed step ends the run, and running
 * out of steps passes it. Scripts sit on a stack, so an autopilot route plays in place of its line
 * and then hands back to the script below. An observer records raised events, which waits consume
 * through a cursor and expectations search from the start. Held keys, fingers and the driver can
 * outlast a frame, so they are remembered and let go when the run ends.
 */
#include "platform/scenario/runner.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/input/input_service.h"
#include "platform/scenario/probes.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "platform/time/static_event.h"
#include "platform/ui/ui_service.h"
#include "platform/vehicle/vehicle_controller.h"

namespace rc {

namespace {

constexpr double kDefaultWaitTimeout = 60.0;    // s
constexpr double kDefaultDriveTimeout = 240.0;  // s
// Default slack for StoreHolds and FieldHolds; a wait_field or expect_field line may give its own
// as a fourth word.
constexpr double kNumberTolerance = 1e-3;
// pad_axis and pad_press share this id, so a script's stick and button input comes from the same
// pad.
constexpr int32_t kScriptPad = 9002;

std::optional<double> Number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return std::nullopt;
  return value;
}

// A number as a person writes it: 300, 0.25, -1.5e+06.
std::string Show(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", value);
  return text;
}

// Walks up the parents, so a Lamp under Gate under Yard gives Yard/Gate/Lamp. A held finger is
// found again by this path, however the script named the widget.
std::string FullPath(const GameObject& go) {
  std::string path = go.name();
  for (const Transform* t = go.transform().Parent(); t; t = t->Parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

// The store's value of `key` compared with the text `expected`; `actual` says what it holds.
bool StoreHolds(const std::string& key, const std::string& expected, std::string& actual) {
  if (!Prefs::HasKey(key)) {
    actual = "no key";
    return false;
  }
  // The expected text picks the getter: 300 reads an int, 0.25 a float, and anything that is not a
  // number a string.
  if (auto number = Number(expected)) {
    const double value = std::floor(*number) == *number ? Prefs::GetInt(key) : Prefs::GetFloat(key);
    actual = Show(value);
    return std::abs(value - *number) < kNumberTolerance;
  }
  actual = Prefs::GetString(key);
  return actual == expected;
}

std::optional<bool> Bool(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

// Whether the field named by the words "PATH Type.field VALUE [TOLERANCE]" holds VALUE on the
// object at PATH; `actual` says what it holds when it does not.
bool FieldHolds(const std::vector<std::string>& w, GameObject& target, std::string& actual,
                std::string& error) {
  // False with `error` empty means the value differs; false with `error` set means it could not be
  // read. Callers rely on that difference, so `error` must come in empty.
  auto value = Probes::Read(w[1], target, error);
  if (!value) return false;
  const auto expected = Number(w[2]);
  // With expected 10 and tolerance 0.5, a reading of 10.4 holds and 10.6 does not. Without a
  // number on both sides the comparison is by exact text.
  if (expected && value->number) {
    const double tolerance =
        w.size() == 4 ? Number(w[3]).value_or(kNumberTolerance) : kNumberTolerance;
    actual = Show(*value->number);
    return std::abs(*value->number - *expected) <= tolerance;
  }
  actual = "\"" + value->text + "\"";
  return value->text == w[2];
}

Key KeyOf(const std::string& name, std::string& error) {
  const Key key = KeyFromName(name);
  if (key == Key::Unknown) error = "unknown key \"" + name + "\"";
  return key;
}

}  // namespace

// One script on the stack and the step it plays next; an autopilot route lies above the script
// that called it.
struct ScenarioRunner::Frame {
  Script script;
  size_t index = 0;
};

ScenarioRunner::ScenarioRunner(Script script, ScenarioHooks hooks) : hooks_(std::move(hooks)) {
  stack_.push_back({std::move(script), 0});
  observer_ = StaticEvent::AddObserver([this](const char* name) { events_.emplace_back(name); });
}

ScenarioRunner::~ScenarioRunner() {
  // The observer's lambda captures `this`, so it has to go before the members it writes to.
  StaticEvent::RemoveObserver(observer_);
  ReleaseHeld();
}

// @Player is the vehicle being driven, other @ paths start at the level's root, and the rest start
// at a parentless object of the world.
GameObject* ScenarioRunner::Resolve(const std::string& path, std::string& error) const {
  if (path == "@Player") {
    VehicleController* vehicle = VehicleController::ActivePlayerVehicle();
    if (!vehicle) error = "no player vehicle is being driven";
    return vehicle ? &vehicle->gameObject() : nullptr;
  }
  if (!path.empty() && path.front() == '@') {
    GameObject* root = hooks_.contextRoot ? hooks_.contextRoot() : nullptr;
    if (!root) {
      error = "\"" + path + "\" is relative to the level, and no level is built";
      return nullptr;
    }
    // "@/Gate" and "@Gate" both give "Gate"; a bare "@" or "@/" leaves nothing and means the root
    // itself.
    const std::string rest = path.substr(path.size() > 1 && path[1] == '/' ? 2 : 1);
    if (rest.empty()) return root;
    Transform* found = root->transform().Find(rest);
    if (!found) error = "'" + root->name() + "' has no \"" + rest + "\"";
    return found ? &found->gameObject() : nullptr;
  }
  World* world = World::Current();
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  GameObject* found = nullptr;
  if (world) {
    world->ForEachObject(
        [&](GameObject& go) {
          // Roots sharing a name are tried in turn until one has the rest of the path, so a
          // namesake without that child does not end the search.
          if (found || go.transform().Parent() || go.name() != first) return;
          Transform* t = rest.empty() ? &go.transform() : go.transform().Find(rest);
          if (t) found = &t->gameObject();
        },
        true);
  }
  if (!found) error = "no object \"" + path + "\"";
  return found;
}

bool ScenarioRunner::TakeEvent(const std::string& name) {
  // A match moves the cursor past it and past the events before it: with A, B, C recorded, taking
  // B leaves C, and A can no longer be taken. A miss leaves the cursor alone, so the search can be
  // repeated next frame.
  for (size_t i = eventCursor_; i < events_.size(); ++i) {
    if (events_[i] != name) continue;
    eventCursor_ = i + 1;
    return true;
  }
  return false;
}

// Ignores the cursor, so an event a wait has already taken still counts.
bool ScenarioRunner::Seen(const std::string& name) const {
  for (const std::string& e : events_) {
    if (e == name) return true;
  }
  return false;
}

void ScenarioRunner::Tick(double dt) {
  if (result_.finished) return;
  while (!stack_.empty()) {
    Frame& frame = stack_.back();
    if (frame.index >= frame.script.steps.size()) {
      stack_.pop_back();
      continue;
    }
    const ScriptStep step = frame.script.steps[frame.index];
    if (!stepStarted_) {
      stepStarted_ = true;
      stepTime_ = 0.0;
      stepScaledStart_ = Time::time();
      spdlog::info("Scenario {}:{}: {}", frame.script.source, step.line, step.text);
    } else {
      // Nothing is added in the first frame: at a dt of 0.02 a step sees 0, 0.02, 0.04. Action and
      // Screenshot take 0 as the sign of their first frame.
      stepTime_ += dt;
    }
    std::string error;
    if (step.verb == "autopilot") {
      // The index moves on before the route is pushed, since afterwards the top frame is the
      // route; when it is done, the script resumes at the line after autopilot.
      ++stack_.back().index;
      stepStarted_ = false;
      ++result_.stepsRun;
      if (ExpandAutopilot(error) == Status::Failed) return Fail(step, error);
      continue;
    }
    const Status status = Step(step, dt, error);
    if (status == Status::Failed) return Fail(step, error);
    if (status == Status::Running) return;
    // Dropped before the next step, which would otherwise go on ticking this action if its verb is
    // registered too.
    action_.reset();
    ++stack_.back().index;
    stepStarted_ = false;
    ++result_.stepsRun;
  }
  Finish();
}

ScenarioRunner::Status ScenarioRunner::ExpandAutopilot(std::string& error) {
  if (!hooks_.route) {
    error = "this game provides no autopilot route";
    return Status::Failed;
  }
  std::optional<Script> route = hooks_.route(error);
  if (!route) return Status::Failed;
  stack_.push_back({std::move(*route), 0});
  return Status::Done;
}

void ScenarioRunner::Fail(const ScriptStep& step, const std::string& reason) {
  const std::string& source =
      stack_.empty() ? std::string("scenario") : stack_.back().script.source;
  result_.finished = true;
  result_.passed = false;
  // Reads like route.txt:12: `wait 5`: reason. The source is the top frame's, so a failure inside
  // a route points at the route.
  result_.message = source + ":" + std::to_string(step.line) + ": `" + step.text + "`: " + reason;
  spdlog::error("Scenario failed: {}", result_.message);
  ReleaseHeld();
}

void ScenarioRunner::Finish() {
  result_.finished = true;
  result_.passed = true;
  spdlog::info("Scenario passed ({} steps)", result_.stepsRun);
  ReleaseHeld();
}

// Runs at the end of a run and again from the destructor; emptying the lists leaves the second
// call nothing to release.
void ScenarioRunner::ReleaseHeld() {
  action_.reset();
  if (driver_) driver_->ReleaseAll();
  driver_.reset();
  for (int key : heldKeys_) Input::Inject(InputEvent::KeyUp(static_cast<Key>(key)));
  heldKeys_.clear();
  if (UiService* ui = UiService::Current()) {
    // Fingers are kept as paths, not pointers, so a widget destroyed in the meantime leaves
    // nothing dangling here.
    for (const std::string& path : heldPointers_) ui->PointerUp(path);
  }
  heldPointers_.clear();
}

ScenarioRunner::Status ScenarioRunner::Step(const ScriptStep& step, double dt, std::string& error) {
  const std::string& verb = step.verb;
  // A registered verb never has a built-in's name, but may share its prefix (wait_level).
  if (ScenarioActions::Rule(verb)) return RunAction(step, dt, error);
  if (verb.rfind("wait", 0) == 0) return Wait(step, dt, error);
  if (verb.rfind("expect", 0) == 0) return Expect(step, error);
  if (verb == "drive_to") return Drive(step, dt, error);
  return Action(step, error);
}

ScenarioRunner::Status ScenarioRunner::Action(const ScriptStep& step, std::string& error) {
  const std::string& verb = step.verb;
  const std::vector<std::string>& w = step.words;
  const bool firstFrame = stepTime_ == 0.0;
  if (verb == "press" || verb == "hold" || verb == "release") {
    const Key key = KeyOf(w[0], error);
    if (key == Key::Unknown) return Status::Failed;
    if (verb == "release") {
      Input::Inject(InputEvent::KeyUp(key));
      std::erase(heldKeys_, static_cast<int>(key));
      return Status::Done;
    }
    if (firstFrame) {
      Input::Inject(InputEvent::KeyDown(key));
      // An open-ended hold finishes its step with the key down, and heldKeys_ is what lets the end
      // of the run lift it if no release line does.
      if (verb == "hold" && w.size() == 1) {
        heldKeys_.push_back(static_cast<int>(key));
        return Status::Done;
      }
      return Status::Running;
    }
    const double holdFor = verb == "hold" ? Number(w[1]).value_or(0.0) : 0.0;
    // A press has no duration and lifts on its second frame. The margin covers rounding: ten steps
    // of 0.1 add up to slightly under 1, yet complete a hold of 1 second.
    if (stepTime_ + 1e-9 < holdFor) return Status::Running;
    Input::Inject(InputEvent::KeyUp(key));
    return Status::Done;
  }
  if (verb == "screenshot") return Screenshot(step, error);
  if (verb == "pad_axis" || verb == "pad_press") {
    if (firstFrame) Input::Inject(InputEvent::PadAdded(kScriptPad));
    if (verb == "pad_axis") {
      PadAxis axis;
      const auto value = Number(w[1]);
      if (!PadAxisFromName(w[0], axis) || !value) {
        error = "expected a pad axis (LeftX, LeftY, ...) and a number";
        return Status::Failed;
      }
      Input::Inject(InputEvent::PadAxisTo(kScriptPad, axis, static_cast<float>(*value)));
      return Status::Done;
    }
    PadButton button;
    if (!PadButtonFromName(w[0], button)) {
      error = "unknown pad button \"" + w[0] + "\"";
      return Status::Failed;
    }
    // The button goes down in one frame and up in the next, so the game gets a frame in which to
    // see it.
    Input::Inject(firstFrame ? InputEvent::PadDown(kScriptPad, button)
                             : InputEvent::PadUp(kScriptPad, button));
    return firstFrame ? Status::Running : Status::Done;
  }
  UiService* ui = UiService::Current();
  if (!ui) {
    error = "no interface service runs";
    return Status::Failed;
  }
  GameObject* target = Resolve(w[0], error);
  if (verb == "click_if_active") {
    // A missing object is not a failure for this verb, so Resolve's message is discarded, and the
    // click's own result is not looked at.
    error.clear();
    if (target && target->activeInHierarchy()) ui->Click(FullPath(*target));
    return Status::Done;
  }
  if (!target) return Status::Failed;
  const std::string path = FullPath(*target);
  UiResult done;
  if (verb == "click") {
    done = ui->Click(path);
  } else if (verb == "pointer_down") {
    glm::vec2 offset(0.0f);
    if (w.size() == 3) offset = {Number(w[1]).value_or(0.0), Number(w[2]).value_or(0.0)};
    done = ui->PointerDown(path, offset);
    // Recorded after success, so the end of the run does not lift a finger that never went down.
    if (done) heldPointers_.push_back(path);
  } else {
    done = ui->PointerUp(path);
    std::erase(heldPointers_, path);
  }
  if (!done) error = done.message;
  return done ? Status::Done : Status::Failed;
}

ScenarioRunner::Status ScenarioRunner::Screenshot(const ScriptStep& step, std::string& error) {
  if (!hooks_.screenshot) {
    error = "this run draws no pictures (run with --offscreen or a window)";
    return Status::Failed;
  }
  // The step holds the rest of the script until the next frame, so the frame
  // drawn after the request shows the game as it stood at this line.
  if (stepTime_ > 0.0) return Status::Done;
  const bool sceneOnly = step.words.size() == 2;
  error = hooks_.screenshot(PictureFileName(step.words[0]), sceneOnly);
  return error.empty() ? Status::Running : Status::Failed;
}

ScenarioRunner::Status ScenarioRunner::Wait(const ScriptStep& step, double /*dt*/,
                                            std::string& error) {
  const std::string& verb = step.verb;
  const std::vector<std::string>& w = step.words;
  if (verb == "wait" || verb == "wait_real") {
    const auto seconds = Number(w[0]);
    if (!seconds || *seconds < 0.0) {
      error = "expected a number of seconds";
      return Status::Failed;
    }
    // wait follows the game clock and wait_real the dt handed to Tick; with the game clock at half
    // speed, wait 2 lasts as long as wait_real 4.
    const double elapsed = verb == "wait" ? Time::time() - stepScaledStart_ : stepTime_;
    return elapsed + 1e-9 >= *seconds ? Status::Done : Status::Running;
  }
  bool done = false;
  std::string waitingFor;
  if (verb == "wait_event") {
    done = TakeEvent(w[0]);
    waitingFor = "the event " + w[0];
  } else if (verb == "wait_active" || verb == "wait_inactive") {
    // The object may not exist yet, so failing to find it is no error. It counts as neither shown
    // nor hidden: wait_inactive on a missing object goes on waiting.
    std::string ignored;
    GameObject* target = Resolve(w[0], ignored);
    const bool wantActive = verb == "wait_active";
    done = target && target->activeInHierarchy() == wantActive;
    waitingFor = w[0] + (wantActive ? " to show" : " to hide");
  } else if (verb == "wait_store") {
    std::string actual;
    done = StoreHolds(w[0], w[1], actual);
    waitingFor = "\"" + w[0] + "\" = " + w[1] + " (it is " + actual + ")";
  } else if (verb == "wait_scene") {
    World* world = World::Current();
    done = world && world->ActiveScene() && world->ActiveScene()->name() == w[0];
    waitingFor = "the scene " + w[0];
  } else if (verb == "wait_field") {
    GameObject* target = Resolve(w[0], error);
    // Unlike wait_active, the object has to exist already, and an unknown field also fails at once
    // instead of running into the timeout.
    if (!target) return Status::Failed;
    std::string actual;
    done = FieldHolds(w, *target, actual, error);
    if (!error.empty()) return Status::Failed;
    waitingFor = w[1] + " = " + w[2] + " on " + w[0] + " (it is " + actual + ")";
  }
  if (done) return Status::Done;
  // Reached after the condition was tested, so one that comes true in the very frame of the
  // timeout still passes.
  const double timeout = step.timeout.value_or(kDefaultWaitTimeout);
  if (stepTime_ < timeout) return Status::Running;
  error = "timed out after " + Show(timeout) + " s waiting for " + waitingFor;
  return Status::Failed;
}

// Judges the state once, in the step's first frame, and never returns Running; a script that needs
// time puts a wait before it.
ScenarioRunner::Status ScenarioRunner::Expect(const ScriptStep& step, std::string& error) {
  const std::string& verb = step.verb;
  const std::vector<std::string>& w = step.words;
  if (verb == "expect_store") {
    std::string actual;
    if (StoreHolds(w[0], w[1], actual)) return Status::Done;
    error = "expected \"" + w[0] + "\" = " + w[1] + ", the store holds " + actual;
    return Status::Failed;
  }
  if (verb == "expect_event" || verb == "expect_no_event") {
    const bool want = verb == "expect_event";
    if (Seen(w[0]) == want) return Status::Done;
    error = want ? w[0] + " was never raised" : w[0] + " was raised";
    return Status::Failed;
  }
  if (verb == "expect_events") {
    // Looks for the names as a subsequence of the whole record: A, B fits A, C, B but not B, A.
    // Stepping past a match means a name listed twice has to be raised twice.
    size_t at = 0;
    for (const std::string& name : w) {
      while (at < events_.size() && events_[at] != name) ++at;
      if (at == events_.size()) {
        error = name + " was not raised after the events before it in the list";
        return Status::Failed;
      }
      ++at;
    }
    return Status::Done;
  }
  if (verb == "expect_no_errors") {
    const int errors = hooks_.errorsLogged ? hooks_.errorsLogged() : 0;
    if (errors == 0) return Status::Done;
    error = std::to_string(errors) + " errors were logged";
    return Status::Failed;
  }
  GameObject* target = Resolve(w[0], error);
  if (!target) return Status::Failed;
  if (verb == "expect_active") {
    const auto want = Bool(w[1]);
    if (!want) {
      error = "expected true or false, not \"" + w[1] + "\"";
      return Status::Failed;
    }
    if (target->activeInHierarchy() == *want) return Status::Done;
    error = w[0] + (*want ? " is not active" : " is active");
    return Status::Failed;
  }
  std::string actual;
  if (FieldHolds(w, *target, actual, error)) return Status::Done;
  if (error.empty()) error = w[1] + " is " + actual + ", expected " + w[2];
  return Status::Failed;
}

ScenarioRunner::Status ScenarioRunner::Drive(const ScriptStep& step, double dt,
                                             std::string& error) {
  // The route is resolved once, in the step's first frame; the positions are fixed then, so an
  // object that moves later is not followed.
  if (!driver_) {
    std::vector<glm::vec3> points;
    for (const std::string& path : step.words) {
      GameObject* target = Resolve(path, error);
      if (!target) return Status::Failed;
      points.push_back(target->transform().Position());
    }
    driver_ = std::make_unique<AutoDriver>();
    driver_->SetRoute(std::move(points));
  }
  const double timeout = step.timeout.value_or(kDefaultDriveTimeout);
  // Checked before driving, so the event ends the step wherever the vehicle is. One raised earlier
  // but not yet taken counts as well.
  if (step.until && TakeEvent(*step.until)) {
    driver_->ReleaseAll();
    driver_.reset();
    return Status::Done;
  }
  const VehicleController* vehicle = VehicleController::ActivePlayerVehicle();
  // With no vehicle the step keeps waiting for one until the timeout.
  const DriveState state =
      vehicle ? driver_->Tick(*vehicle, static_cast<float>(dt)) : DriveState::Driving;
  // With `until`, arriving is not enough: the step stays open until the event or the timeout.
  if (state == DriveState::Arrived && !step.until) {
    driver_.reset();
    return Status::Done;
  }
  if (stepTime_ < timeout) return Status::Running;
  error = "timed out after " + Show(timeout) + " s: ";
  if (!vehicle) {
    error += "no player vehicle to drive";
  } else if (state == DriveState::Arrived) {
    error += "reached " + step.words.back() + " but " + *step.until + " was not raised";
  } else {
    const glm::vec3 at = vehicle->transform().Position();
    error += "still driving, at (" + Show(at.x) + ", " + Show(at.z) + ") after backing up " +
             std::to_string(driver_->Recoveries()) + " times";
  }
  driver_.reset();
  return Status::Failed;
}

ScenarioRunner::Status ScenarioRunner::RunAction(const ScriptStep& step, double dt,
                                                 std::string& error) {
  // Made in the step's first frame and kept across frames; Tick drops it once the step is done.
  if (!action_) action_ = ScenarioActions::Make(step);
  if (!action_) {
    error = "the action \"" + step.verb + "\" could not be made";
    return Status::Failed;
  }
  switch (action_->Tick(*this, dt, error)) {
    case ActionStatus::Running:
      return Status::Running;
    case ActionStatus::Done:
      return Status::Done;
    case ActionStatus::Failed:
      break;
  }
  return Status::Failed;
}

bool ScenarioRunner::HoldPointer(GameObject& widget, glm::vec2 offset, std::string& error) {
  UiService* ui = UiService::Current();
  if (!ui) {
    error = "no interface service runs";
    return false;
  }
  const std::string path = FullPath(widget);
  // The first call puts the finger down and later ones move it, so an action can call this in
  // every frame.
  const bool held =
      std::find(heldPointers_.begin(), heldPointers_.end(), path) != heldPointers_.end();
  const UiResult done = held ? ui->PointerMove(path, offset) : ui->PointerDown(path, offset);
  if (!done) {
    error = done.message;
    return false;
  }
  if (!held) heldPointers_.push_back(path);
  return true;
}

void ScenarioRunner::ReleasePointer(GameObject& widget) {
  const std::string path = FullPath(widget);
  const auto it = std::find(heldPointers_.begin(), heldPointers_.end(), path);
  // Fingers not recorded as held are ignored, so releasing twice sends one PointerUp.
  if (it == heldPointers_.end()) return;
  heldPointers_.erase(it);
  if (UiService* ui = UiService::Current()) ui->PointerUp(path);
}

void ScenarioRunner::HoldKey(Key key) {
  // An action may call this in every frame; the key still goes down once.
  if (std::find(heldKeys_.begin(), heldKeys_.end(), static_cast<int>(key)) != heldKeys_.end()) {
    return;
  }
  Input::Inject(InputEvent::KeyDown(key));
  heldKeys_.push_back(static_cast<int>(key));
}

void ScenarioRunner::ReleaseKey(Key key) {
  Input::Inject(InputEvent::KeyUp(key));
  std::erase(heldKeys_, static_cast<int>(key));
}

}  // namespace rc
