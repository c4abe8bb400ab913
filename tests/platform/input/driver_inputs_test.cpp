/*
 * Checks how key and pad events become gas, brake, steer, handbrake and boost, and how bindings
 * are read from JSON. Drive plays the events into a fresh InputState within a single frame and
 * passes it to ReadDriverInputs, so no case can affect another. The first test uses the default
 * bindings, the second a parsed set, and the third looks only at the parser's error text.
 */
#include "platform/input/driver_inputs.h"

#include <gtest/gtest.h>

namespace rc {
namespace {

using E = InputEvent;

// Pad 1 is connected before the events are applied, so cases can address it without adding it
// themselves.
DriverInputs Drive(std::initializer_list<InputEvent> events,
                   const DriverBindings& bindings = DriverBindings::Defaults()) {
  InputState s;
  s.BeginFrame();
  s.Apply(E::PadAdded(1));
  for (const InputEvent& e : events) s.Apply(e);
  return ReadDriverInputs(s, bindings);
}

// For a pedal the strongest source wins, so W at 1 beats a partly pulled trigger. Steering sources
// work against each other or are limited: A with D gives 0, and full stick with D stays at 1.
// Analog inputs are rescaled past a dead zone: a stick at 0.575 gives (0.575 - 0.15) / 0.85 = 0.5.
TEST(DriverInputsTest, DefaultBindingsCombineKeyboardAndPad) {
  struct Case {
    const char* what;
    // An initializer_list only refers to its elements. They live as long as the cases array here,
    // so a Case must not be copied out of this function.
    std::initializer_list<InputEvent> events;
    DriverInputs expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"W", {E::KeyDown(Key::W)}, {1, 0, 0, false, false}},
      {"Up", {E::KeyDown(Key::Up)}, {1, 0, 0, false, false}},
      {"pad A", {E::PadDown(1, PadButton::A)}, {1, 0, 0, false, false}},
      {"right trigger half",
       {E::PadAxisTo(1, PadAxis::TriggerRight, 0.525f)},
       {0.5f, 0, 0, false, false}},
      {"trigger and W: the stronger",
       {E::PadAxisTo(1, PadAxis::TriggerRight, 0.3f), E::KeyDown(Key::W)},
       {1, 0, 0, false, false}},
      {"S", {E::KeyDown(Key::S)}, {0, 1, 0, false, false}},
      {"Down and left trigger",
       {E::KeyDown(Key::Down), E::PadAxisTo(1, PadAxis::TriggerLeft, 1)},
       {0, 1, 0, false, false}},
      {"A steers left", {E::KeyDown(Key::A)}, {0, 0, -1, false, false}},
      {"Right arrow", {E::KeyDown(Key::Right)}, {0, 0, 1, false, false}},
      {"left and right cancel", {E::KeyDown(Key::A), E::KeyDown(Key::D)}, {0, 0, 0, false, false}},
      {"stick half right", {E::PadAxisTo(1, PadAxis::LeftX, 0.575f)}, {0, 0, 0.5f, false, false}},
      {"stick and key clamp",
       {E::PadAxisTo(1, PadAxis::LeftX, 1), E::KeyDown(Key::D)},
       {0, 0, 1, false, false}},
      {"d-pad left", {E::PadDown(1, PadButton::DpadLeft)}, {0, 0, -1, false, false}},
      {"Space", {E::KeyDown(Key::Space)}, {0, 0, 0, true, false}},
      {"pad B", {E::PadDown(1, PadButton::B)}, {0, 0, 0, true, false}},
      {"F", {E::KeyDown(Key::F)}, {0, 0, 0, false, true}},
      {"pad X", {E::PadDown(1, PadButton::X)}, {0, 0, 0, false, true}},
      {"gas and brake together", {E::KeyDown(Key::W), E::KeyDown(Key::S)}, {1, 1, 0, false, false}},
  };
  for (const Case& c : cases) {
    const DriverInputs got = Drive(c.events);
    EXPECT_NEAR(got.gas, c.expected.gas, 1e-4) << c.what;
    EXPECT_NEAR(got.brake, c.expected.brake, 1e-4) << c.what;
    EXPECT_NEAR(got.steer, c.expected.steer, 1e-4) << c.what;
    EXPECT_EQ(got.handbrake, c.expected.handbrake) << c.what;
    EXPECT_EQ(got.boost, c.expected.boost) << c.what;
  }
}

TEST(DriverInputsTest, BindingsFromDataReplaceOnlyTheActionsTheyName) {
  std::string error;
  // The key name "leftshift" is written in lower case and still has to bind Key::LeftShift.
  auto bindings = ParseDriverBindings(R"({
      "gas": { "keys": ["I"], "pad_axes": ["RightY"] },
      "steer": { "pad_axes": ["RightX"] },
      "boost": { "keys": ["leftshift"], "pad_buttons": ["RightShoulder"] } })",
                                      "bindings.json", error);
  // Stops the test here on failure, since the lines below dereference the result.
  ASSERT_TRUE(bindings) << error;
  EXPECT_EQ(Drive({E::KeyDown(Key::W)}, *bindings).gas, 0.0f);
  EXPECT_EQ(Drive({E::KeyDown(Key::I)}, *bindings).gas, 1.0f);
  EXPECT_NEAR(Drive({E::PadAxisTo(1, PadAxis::RightY, 1)}, *bindings).gas, 1.0f, 1e-5);
  EXPECT_NEAR(Drive({E::PadAxisTo(1, PadAxis::RightX, -1)}, *bindings).steer, -1.0f, 1e-5);
  // The default steering axis is gone too, now that steer names RightX.
  EXPECT_EQ(Drive({E::PadAxisTo(1, PadAxis::LeftX, -1)}, *bindings).steer, 0.0f);
  EXPECT_TRUE(Drive({E::KeyDown(Key::LeftShift)}, *bindings).boost);
  EXPECT_EQ(Drive({E::KeyDown(Key::S)}, *bindings).brake, 1.0f);  // brake kept its default
}

// Errors lead with the file name, then the path to the offending field, with list positions
// counted from zero: "Wubble" is the second key, hence keys[1]. The allowed fields depend on the
// action: keys is valid for gas but unknown for steer.
TEST(DriverInputsTest, BadBindingFilesNameTheFileAndField) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"[", "b.json: not a JSON object"},
      {R"({ "jump": {} })", "b.json: jump: unknown action"},
      {R"({ "gas": ["W"] })", "b.json: gas: expected an object"},
      {R"({ "gas": { "buttons": ["A"] } })", "b.json: gas.buttons: unknown field"},
      {R"({ "gas": { "keys": "W" } })", "b.json: gas.keys: expected a list of names"},
      {R"({ "gas": { "keys": ["W", "Wubble"] } })",
       "b.json: gas.keys[1]: \"Wubble\" is not a known name"},
      {R"({ "steer": { "keys": ["A"] } })", "b.json: steer.keys: unknown field"},
      {R"({ "boost": { "pad_buttons": [3] } })",
       "b.json: boost.pad_buttons[0]: 3 is not a known name"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseDriverBindings(c.text, "b.json", error)) << c.text;
    // rfind with position 0 can match only at the very start, so this is a prefix test and the
    // parser may add detail after the expected text.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got:  " << error << "\nwant: " << c.expected;
  }
}

}  // namespace
}  // namespace rc
