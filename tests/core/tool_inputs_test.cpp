// The tool-input record a work tool reads, fed as a player feeds it: keys by position, a
// gamepad's stick, shoulders, face buttons and triggers, and fingers on a tool's own on-screen
// controls (a joystick, the pick/drop button, held lift and handbrake buttons, a throttle
// slider). Every input comes alike from each of its sources, the keys and pads only while the
// tool shows the widget they stand for; a press lasts one frame; the
// throttle slider stays where it is left; only the player's record hears the keys; a paused
// game asks nothing of its tools.

#include <gtest/gtest.h>

#include <functional>

#include "core/tool_controls.h"
#include "core/tool_inputs.h"
#include "levels/world_fixture.h"
#include "platform/time/clock.h"
#include "platform/ui/ui.h"

namespace roadcrew {
namespace {

using rc::InputEvent;
using rc::Key;
using rc::PadAxis;
using rc::PadButton;

// The id the fixture announces its gamepad under; button and axis events have to carry the same id
// to count as coming from it.
constexpr int32_t kPad = 3;

// Sets up one tool with a full set of on-screen controls, a gamepad and the player's record, so a
// test can feed the same input by key, pad or finger and read the result from record_.
class ToolInputsRecord : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    rc::Scene& scene = world().CreateScene("Yard", -1);
    world().SetActiveScene(scene);
    rc::GameObject* canvas = world().CreateGameObject("Controls");
    canvas->AddComponent<rc::Canvas>();
    canvas->AddComponent<rc::RectTransform>();
    // The widgets are spread out so that a finger on one cannot touch another. Measured from their
    // centres, the joystick spans -500 to -300 across and the pick button -250 to -50.
    rc::GameObject* stick = Widget(*canvas, "Stick", {-400, 0});
    auto* joystick = stick->AddComponent<rc::Joystick>();
    Widget(*canvas, "Pick", {-150, 0})->AddComponent<rc::Button>();
    rc::GameObject* up = Widget(*canvas, "LiftUp", {100, 150});
    rc::GameObject* down = Widget(*canvas, "LiftDown", {100, -150});
    rc::GameObject* brake = Widget(*canvas, "Handbrake", {350, 0});
    rc::GameObject* slider = Widget(*canvas, "Throttle", {0, 300});
    // Wider and flatter than the 200 by 200 that Widget gives. At a height of 60 its lower edge is
    // at 270, clear of the lift-up button, whose top is at 250.
    slider->GetComponent<rc::RectTransform>()->sizeDelta = {800, 60};

    // The links are filled in before the first Step, so the controls have all their widgets when
    // they start.
    controls_ = canvas->AddComponent<ToolControls>();
    controls_->joystick = joystick;
    controls_->pickDropButton = &canvas->transform().Find("Pick")->gameObject();
    controls_->liftUpButton = up->AddComponent<HeldButton>();
    controls_->liftDownButton = down->AddComponent<HeldButton>();
    controls_->handbrakeButton = brake->AddComponent<HeldButton>();
    controls_->throttleSlider = slider->AddComponent<rc::Slider>();

    record_ = world().CreateGameObject("Crane truck")->AddComponent<ToolInputs>();
    record_->SetControls(controls_);
    // Only the record named here hears keys and pads; the choice is static, so TearDown has to
    // undo it.
    ToolInputs::SetPlayer(record_);
    // The pad is announced before any test sends its buttons, and the Step lets that and the new
    // components take effect.
    rc::Input::Inject(InputEvent::PadAdded(kPad));
    Step();
  }
  void TearDown() override {
    // Cleared before the world goes, because the static choice would otherwise point at a
    // destroyed record.
    ToolInputs::SetPlayer(nullptr);
    // The time scale is global. Restoring it here covers a test that an ASSERT ended while the
    // game was paused.
    rc::Time::SetTimeScale(1.0f);
    WorldTest::TearDown();
  }

  rc::GameObject* Widget(rc::GameObject& canvas, const char* name, glm::vec2 at) {
    rc::GameObject* go = world().CreateGameObject(name, &canvas.transform());
    auto* rect = go->AddComponent<rc::RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = {200, 200};
    go->AddComponent<rc::UiImage>();
    return go;
  }
  rc::UiService& ui() { return *rc::UiService::Current(); }
  // The offset is counted from the widget's centre, with -1 and 1 at its edges: {1, 0} pushes the
  // joystick fully right, and -0.5 on the slider is a quarter along its track.
  void Finger(const char* widget, glm::vec2 offset = {0, 0}) {
    const rc::UiResult down = ui().PointerDown(std::string("Controls/") + widget, offset);
    ASSERT_TRUE(down) << down.message;
  }
  void Lift(const char* widget) { ui().PointerUp(std::string("Controls/") + widget); }
  void Pad(PadButton b, bool down) {
    rc::Input::Inject(down ? InputEvent::PadDown(kPad, b) : InputEvent::PadUp(kPad, b));
  }
  void Axis(PadAxis a, float v) { rc::Input::Inject(InputEvent::PadAxisTo(kPad, a, v)); }

  /// A way to hold one input, and to let it go.
  struct Source {
    const char* name;
    std::function<void()> hold;
    std::function<void()> letGo;
  };
  // The key is captured by value because the returned functions run long after this call has
  // ended.
  Source KeySource(const char* name, Key key) {
    return {name, [this, key] { Press(key); }, [this, key] { Release(key); }};
  }
  Source PadSource(const char* name, PadButton b) {
    return {name, [this, b] { Pad(b, true); }, [this, b] { Pad(b, false); }};
  }
  // An axis has no release event, so letting go means moving it back to 0.
  Source AxisSource(const char* name, PadAxis a, float v) {
    return {name, [this, a, v] { Axis(a, v); }, [this, a] { Axis(a, 0.0f); }};
  }
  // Only the pointer to the widget's name is captured, so the name has to outlive the source; the
  // string literals passed in do.
  Source FingerSource(const char* name, const char* widget, glm::vec2 offset = {0, 0}) {
    return {name, [this, widget, offset] { Finger(widget, offset); },
            [this, widget] { Lift(widget); }};
  }

  ToolControls* controls_ = nullptr;
  ToolInputs* record_ = nullptr;
};

TEST_F(ToolInputsRecord, EachHeldInputComesAlikeFromTheKeysThePadAndTheScreen) {
  struct Row {
    Source source;
    std::function<bool(const ToolInputs&)> asked;
  };
  // Builds a check for one exact value. The inner function copies `v`, so it stays valid after the
  // outer call returns.
  const auto aimX = [](float v) { return [v](const ToolInputs& r) { return r.aim.x == v; }; };
  const auto aimY = [](float v) { return [v](const ToolInputs& r) { return r.aim.y == v; }; };
  const auto liftUp = [](const ToolInputs& r) { return r.liftUp; };
  const auto liftDown = [](const ToolInputs& r) { return r.liftDown; };
  const auto handbrake = [](const ToolInputs& r) { return r.handbrake; };
  // Groups every source of an input under the same check, so a key, a pad control and a finger
  // have to give exactly the same value. The vertical stick axis counts up as positive: RightY at
  // -1 aims down.
  const Row rows[] = {
      {KeySource("J", Key::J), aimX(-1.0f)},
      {KeySource("L", Key::L), aimX(1.0f)},
      {KeySource("I", Key::I), aimY(1.0f)},
      {KeySource("K", Key::K), aimY(-1.0f)},
      {AxisSource("right stick right", PadAxis::RightX, 1.0f), aimX(1.0f)},
      {AxisSource("right stick down", PadAxis::RightY, -1.0f), aimY(-1.0f)},
      {FingerSource("joystick right", "Stick", {1.0f, 0.0f}), aimX(1.0f)},
      {FingerSource("joystick up", "Stick", {0.0f, 1.0f}), aimY(1.0f)},
      {KeySource("T", Key::T), liftUp},
      {KeySource("Page Up", Key::PageUp), liftUp},
      {PadSource("right shoulder", PadButton::RightShoulder), liftUp},
      {FingerSource("lift-up button", "LiftUp"), liftUp},
      {KeySource("G", Key::G), liftDown},
      {KeySource("Page Down", Key::PageDown), liftDown},
      {PadSource("left shoulder", PadButton::LeftShoulder), liftDown},
      {FingerSource("lift-down button", "LiftDown"), liftDown},
      {KeySource("Space", Key::Space), handbrake},
      {PadSource("pad B", PadButton::B), handbrake},
      {FingerSource("handbrake button", "Handbrake"), handbrake},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source.name);
    row.source.hold();
    Step(2);
    EXPECT_TRUE(row.asked(*record_));
    // The further frames tell a held input from a press, which would have ended by now.
    Step(3);
    EXPECT_TRUE(row.asked(*record_)) << "held, it stays asked for";
    row.source.letGo();
    Step(2);
    // Everything has to be back at rest before the next row, or its check could pass on what this
    // row left behind.
    EXPECT_EQ(record_->aim, glm::vec2(0.0f));
    EXPECT_FALSE(record_->liftUp || record_->liftDown || record_->handbrake);
  }
}

TEST_F(ToolInputsRecord, APickOrDropPressLastsOneFrameFromEveryControl) {
  const Source sources[] = {
      KeySource("E", Key::E),
      PadSource("pad Y", PadButton::Y),
      {"the button", [this] { ASSERT_TRUE(ui().Click("Controls/Pick")); }, [] {}},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    // The control is held through all ten frames, so a press that repeated would count up to 10
    // instead of 1.
    int framesAsked = 0;
    source.hold();
    for (int frame = 0; frame < 10; ++frame) {
      Step();
      framesAsked += record_->pickDrop ? 1 : 0;
    }
    source.letGo();
    EXPECT_EQ(framesAsked, 1);
  }
  EXPECT_FALSE(controls_->pickDropButton->activeSelf()) << "pressed, the button went at once";
}

TEST_F(ToolInputsRecord, APressInTheFrameHiddenControlsFirstShowCounts) {
  rc::GameObject* canvas = world().CreateGameObject("Later");
  canvas->AddComponent<rc::Canvas>();
  canvas->AddComponent<rc::RectTransform>();
  Widget(*canvas, "Pick", {0, 0})->AddComponent<rc::Button>();
  // Hidden before the controls are added, so they cannot start until the canvas is shown.
  canvas->SetActive(false);
  auto* later = canvas->AddComponent<ToolControls>();
  later->pickDropButton = &canvas->transform().Find("Pick")->gameObject();
  record_->SetControls(later);
  Step();

  // Showing and clicking happen with no Step in between, so the click arrives before the controls
  // have run their first frame.
  canvas->SetActive(true);
  ASSERT_TRUE(ui().Click("Later/Pick"));
  Step();
  EXPECT_TRUE(record_->pickDrop) << "the press came before the controls' first Start";
}

TEST_F(ToolInputsRecord, TheThrottleSliderStaysWhereItIsLeftAndShowsWhatTheKeysDo) {
  Press(Key::W);
  Run(1.0);
  Release(Key::W);
  // One second at throttleRate per second; the tolerance allows for the odd frame at either end of
  // the press.
  EXPECT_NEAR(record_->throttle, record_->throttleRate * 1.0f, 0.03f);
  Run(1.0);
  EXPECT_NEAR(record_->throttle, record_->throttleRate * 1.0f, 0.03f) << "let go, it stays";
  // The link runs both ways: the keys move the slider's handle here, and a finger on the slider
  // sets the record's throttle further down.
  EXPECT_NEAR(controls_->throttleSlider->value(), record_->throttle, 1e-6f);

  Axis(PadAxis::TriggerRight, 1.0f);
  // Holds the trigger long enough to reach full from where the key left the throttle, so the
  // result shows the upper limit.
  Run(4.0);
  Axis(PadAxis::TriggerRight, 0.0f);
  EXPECT_FLOAT_EQ(record_->throttle, 1.0f) << "no further than full";

  // The offset -0.5 lies at (-0.5 + 1) / 2 = 0.25 of the track, which is the value expected after
  // the finger has gone.
  Finger("Throttle", {-0.5f, 0.0f});  // a quarter along the track
  Lift("Throttle");
  Step(2);
  EXPECT_NEAR(record_->throttle, 0.25f, 0.02f);

  Press(Key::Down);
  Run(2.0);
  Release(Key::Down);
  EXPECT_FLOAT_EQ(record_->throttle, 0.0f) << "no lower than closed";
  EXPECT_FLOAT_EQ(controls_->throttleSlider->value(), 0.0f);
}

// The keys and pads stand for the tool's widgets: with a widget hidden (a truck driven to the
// work site, its aiming joystick not yet offered) they ask nothing of it; a tool with no
// on-screen controls hears every key.
TEST_F(ToolInputsRecord, TheKeysAndPadsWorkOnlyTheWidgetsTheToolShows) {
  // `widget` is the on-screen control that the source stands for, and so the one to hide.
  struct Row {
    Source source;
    rc::GameObject* widget;
    std::function<bool(const ToolInputs&)> asked;
  };
  const auto aimed = [](const ToolInputs& r) { return r.aim != glm::vec2(0.0f); };
  const auto picked = [](const ToolInputs& r) { return r.pickDrop; };
  const auto throttled = [](const ToolInputs& r) { return r.throttle > 0.0f; };
  const Row rows[] = {
      {KeySource("L", Key::L), &controls_->joystick->gameObject(), aimed},
      {AxisSource("right stick up", PadAxis::RightY, 1.0f), &controls_->joystick->gameObject(),
       aimed},
      {KeySource("E", Key::E), controls_->pickDropButton.Get(), picked},
      {PadSource("pad Y", PadButton::Y), controls_->pickDropButton.Get(), picked},
      {KeySource("T", Key::T), &controls_->liftUpButton->gameObject(),
       [](const ToolInputs& r) { return r.liftUp; }},
      {KeySource("G", Key::G), &controls_->liftDownButton->gameObject(),
       [](const ToolInputs& r) { return r.liftDown; }},
      {PadSource("pad B", PadButton::B), &controls_->handbrakeButton->gameObject(),
       [](const ToolInputs& r) { return r.handbrake; }},
      {KeySource("W", Key::W), &controls_->throttleSlider->gameObject(), throttled},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source.name);
    // Hidden before the input starts, so the whole press happens with no widget to stand for.
    row.widget->SetActive(false);
    row.source.hold();
    bool asked = false;
    for (int frame = 0; frame < 5; ++frame) {
      Step();
      // Remembers a yes from any of the five frames, since a pick or drop is asked for in one
      // frame only and would be missed by a look at the end.
      asked = asked || row.asked(*record_);
    }
    EXPECT_FALSE(asked) << "its widget is hidden";
    // The input is let go and pressed afresh once the widget shows, because a pick needs a new
    // press and cannot come from a key already down.
    row.source.letGo();
    Step();
    row.widget->SetActive(true);
    row.source.hold();
    asked = false;
    for (int frame = 0; frame < 5; ++frame) {
      Step();
      asked = asked || row.asked(*record_);
    }
    EXPECT_TRUE(asked) << "its widget shows";
    row.source.letGo();
    Step(2);
    // Nothing else brings the throttle back, as it stays where it is left. The W row comes last,
    // so without this the check after SetControls(nullptr) would pass on the old value.
    record_->throttle = 0.0f;
  }

  // Takes the on-screen controls away altogether, which is a different case from hiding them: now
  // no widget can silence a key.
  record_->SetControls(nullptr);
  Press(Key::L);
  Press(Key::W);
  Step(2);
  EXPECT_EQ(record_->aim.x, 1.0f) << "with no on-screen controls, the keys work the tool";
  EXPECT_GT(record_->throttle, 0.0f);
  Release(Key::L);
  Release(Key::W);
}

TEST_F(ToolInputsRecord, OnlyThePlayersRecordHearsTheKeysAndAPausedGameAsksNothing) {
  // Never passed to SetPlayer, so it stands for a vehicle that has the component but no driver.
  ToolInputs* parked = world().CreateGameObject("Parked truck")->AddComponent<ToolInputs>();
  Press(Key::L);
  // The key and the joystick each ask for 1; added up they would give 2, so the sum has to be
  // limited to 1.
  Finger("Stick", {1.0f, 0.0f});
  Step(2);
  EXPECT_EQ(record_->aim.x, 1.0f) << "the key and the joystick together ask no more than full";
  EXPECT_EQ(parked->aim.x, 0.0f) << "a vehicle the player does not drive hears no keys";
  Release(Key::L);
  Lift("Stick");

  // A time scale of 0 is the pause. The frames stepped below still run, so the inputs do arrive
  // and have to be ignored.
  rc::Time::SetTimeScale(0.0f);
  Press(Key::I);
  ASSERT_TRUE(ui().Click("Controls/Pick"));
  Step(3);
  EXPECT_EQ(record_->aim, glm::vec2(0.0f));
  EXPECT_FALSE(record_->pickDrop);
  // Let go before time runs again, so that no held key is left to aim the tool after the pause.
  Release(Key::I);
  rc::Time::SetTimeScale(1.0f);
  Step(3);
  EXPECT_FALSE(record_->pickDrop) << "a press made while paused is not kept for later";
}

}  // namespace
}  // namespace roadcrew
