// The on-screen buttons name the control at hand: the keys while the keyboard is used, the
// pad's button as a glyph once the pad is, following a rebinding at once.

#include "hud/binding_hint.h"

#include <gtest/gtest.h>

#include "core/control_bindings.h"
#include "platform/input/input_service.h"
#include "platform/scene/template.h"
#include "support/game_fixture.h"

namespace roadcrew::test {
namespace {

// Fixture that brings up the train's controls and reads the handbrake button as a player sees it:
// its label, and the glyph that exists only while the pad is in use.
class BindingHints : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    rc::GameObject* controls = rc::Instantiate("ui/tools/TrainControls");
    ASSERT_TRUE(controls);
    controls->SetActive(true);  // as the train's tool shows them
    Frames(1);
  }
  void TearDown() override {
    // Bindings are static and one test changes them, so the defaults are restored for whatever
    // runs next.
    ControlBindings::ResetToDefaults();
    GameTest::TearDown();
  }
  // Holds the input for two frames and then releases it, so no key stays down into the next step.
  // The last frame lets the hints catch up.
  void Press(const rc::InputEvent& down, const rc::InputEvent& up) {
    rc::Input::Inject(down);
    Frames(2);
    rc::Input::Inject(up);
    Frames(1);
  }
  std::string Label() {
    return world().Find("TrainControls/HandbrakeButton/Label")->GetComponent<rc::Text>()->text;
  }
  // Gives null while no glyph is shown, which the tests use as the sign that the keyboard hints
  // are back.
  rc::GameObject* Glyph() { return world().Find("TrainControls/HandbrakeButton/Glyph"); }
  // Needs an existing glyph, so Glyph() is checked before this is called.
  std::string GlyphLetter() {
    return world()
        .Find("TrainControls/HandbrakeButton/Glyph/Face/Text")
        ->GetComponent<rc::Text>()
        ->text;
  }
};

TEST_F(BindingHints, TheKeysWhileTheKeyboardIsUsedThePadsGlyphOnceThePadIs) {
  // W is not the handbrake key. Any use of the keyboard selects the key names.
  Press(rc::InputEvent::KeyDown(rc::Key::W), rc::InputEvent::KeyUp(rc::Key::W));
  EXPECT_EQ(Label(), "BRAKE  SPACE");
  EXPECT_FALSE(Glyph());

  rc::Input::Inject(rc::InputEvent::PadAdded(0));
  Press(rc::InputEvent::PadDown(0, rc::PadButton::A), rc::InputEvent::PadUp(0, rc::PadButton::A));
  EXPECT_EQ(Label(), "BRAKE");
  ASSERT_TRUE(Glyph());
  // The pad button pressed was A, but the glyph names the one bound to the handbrake, which is B.
  EXPECT_EQ(GlyphLetter(), "B");
  const rc::Color red =
      world().Find("TrainControls/HandbrakeButton/Glyph/Face")->GetComponent<rc::UiImage>()->color;
  EXPECT_GT(red.r, 0.8f);
  EXPECT_LT(red.g, 0.4f) << "B's own colour";

  ControlBindings::BindPadButton("handbrake", rc::PadButton::LeftShoulder);
  Frames(1);
  EXPECT_EQ(GlyphLetter(), "LB") << "a rebinding shows at once";

  // The stick is left at 0.2 while the key is pressed and is never returned to zero. So small a
  // value must not count as using the pad.
  rc::Input::Inject(rc::InputEvent::PadAxisTo(0, rc::PadAxis::LeftX, 0.2f));
  Press(rc::InputEvent::KeyDown(rc::Key::Space), rc::InputEvent::KeyUp(rc::Key::Space));
  EXPECT_EQ(Label(), "BRAKE  SPACE") << "a key takes the hints back; a stick at rest does not";
  EXPECT_FALSE(Glyph());
}

}  // namespace
}  // namespace roadcrew::test
