// The player's key and gamepad bindings: kept in controls.json in the config folder and
// read back at the next start, used at once by the vehicle and the tools, shared keys within
// one vehicle's actions told apart from the train's, the game's own keys refused, and a bad
// file or entry leaving the defaults.

#include "core/control_bindings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/tool_inputs.h"
#include "platform/vehicle/vehicle_controller.h"

namespace roadcrew {
namespace {

using rc::Key;

// Gives each test an empty config folder of its own. The bindings are static and shared by the
// whole process, so every Load has to be undone by an Unload before the next test.
class Bindings : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the folder's final name over the X characters, so this has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/rc-controls-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    ControlBindings::Load(folder_);
  }
  void TearDown() override {
    // Puts the default bindings back for whichever test runs next; removing the folder alone would
    // leave this test's keys in force.
    ControlBindings::Unload();
    std::filesystem::remove_all(folder_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following Load reads it.
  void Write(const std::string& text) { std::ofstream(folder_ / "controls.json") << text; }
  // Reads the bindings the vehicle itself drives by, so a check here shows that a change reached
  // the vehicle and not only the file.
  static const rc::DriverBindings& Drive() { return rc::VehicleController::PlayerBindings(); }

  std::filesystem::path folder_;
};

TEST_F(Bindings, AKeyBoundIsUsedAtOnceAndComesBackAtTheNextStart) {
  // Binding a key replaces the action's whole key list: W and Up both give way to O.
  ControlBindings::BindKey("accelerate", Key::O);
  EXPECT_EQ(Drive().gas.keys, std::vector<Key>{Key::O}) << "the vehicle reads it at once";
  ControlBindings::BindPadButton("pick_drop", rc::PadButton::X);

  // Unload and Load stand for a restart. The defaults seen in between prove that O comes back from
  // the file and not from memory left over.
  ControlBindings::Unload();
  EXPECT_EQ(Drive().gas.keys, (std::vector<Key>{Key::W, Key::Up}));
  ControlBindings::Load(folder_);
  EXPECT_EQ(Drive().gas.keys, std::vector<Key>{Key::O});
  EXPECT_EQ(Drive().gas.padButtons, std::vector<rc::PadButton>{rc::PadButton::A})
      << "the pad button stays";
  EXPECT_EQ(Drive().gas.padAxes, std::vector<rc::PadAxis>{rc::PadAxis::TriggerRight});
  EXPECT_EQ(ToolInputs::PlayerBindings().pickDrop.padButtons,
            std::vector<rc::PadButton>{rc::PadButton::X});
  EXPECT_EQ(ToolInputs::PlayerBindings().pickDrop.keys, std::vector<Key>{Key::E});
}

TEST_F(Bindings, ResetPutsTheDefaultsBackAndKeepsThem) {
  ControlBindings::BindKey("boost", Key::G);
  ControlBindings::ResetToDefaults();
  EXPECT_EQ(Drive().boost.keys, std::vector<Key>{Key::F});
  // A reset that changed only the bindings in memory would bring G back here.
  ControlBindings::Unload();
  ControlBindings::Load(folder_);
  EXPECT_EQ(Drive().boost.keys, std::vector<Key>{Key::F});
}

// One broken controls.json and the keys that two actions should have after it is read. Watching a
// second action shows how far the damage of a bad entry spreads.
struct BadFile {
  const char* name;
  const char* text;
  std::vector<Key> gas;    // accelerate's keys after loading it
  std::vector<Key> boost;  // boost's keys
};

class BadFiles : public Bindings, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, LeaveTheDefaultsOfWhatTheyCannotSay) {
  Write(GetParam().text);
  // SetUp has already loaded the empty folder, so this second Load is the one that meets the file.
  ControlBindings::Load(folder_);
  EXPECT_EQ(Drive().gas.keys, GetParam().gas);
  EXPECT_EQ(Drive().boost.keys, GetParam().boost);
}

// Damage stays within one action: an unknown key name leaves accelerate at W and Up while boost
// still takes G. Within that action nothing is half applied: the unknown pad button "Z" also
// discards the valid key O beside it.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"NotJson", "{\"actions\": ", {Key::W, Key::Up}, {Key::F}},
        BadFile{"NoActions", "[1, 2]", {Key::W, Key::Up}, {Key::F}},
        BadFile{"UnknownKeyName",
                R"({"actions": {"accelerate": {"keys": ["Gas pedal"]}, "boost": {"keys": ["G"]}}})",
                {Key::W, Key::Up},
                {Key::G}},
        BadFile{"UnknownAction",
                R"({"actions": {"fly": {"keys": ["Q"]}, "accelerate": {"keys": ["O"]}}})",
                {Key::O},
                {Key::F}},
        BadFile{"KeysNotAList",
                R"({"actions": {"accelerate": {"keys": "O"}}})",
                {Key::W, Key::Up},
                {Key::F}},
        BadFile{"UnknownPadButton",
                R"({"actions": {"accelerate": {"keys": ["O"], "pad_buttons": ["Z"]}}})",
                {Key::W, Key::Up},
                {Key::F}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bindings, SharedKeysConflictWithinOneVehicleOnly) {
  EXPECT_TRUE(ControlBindings::ConflictsOf("accelerate").empty());
  EXPECT_TRUE(ControlBindings::ConflictsOf("throttle_up").empty())
      << "W opens the train's throttle and drives the road vehicles: never both at once";
  // W is already one of accelerate's default keys, so the clash must be reported from both sides.
  ControlBindings::BindKey("pick_drop", Key::W);
  EXPECT_EQ(ControlBindings::ConflictsOf("accelerate"), std::vector<std::string>{"pick_drop"});
  EXPECT_EQ(ControlBindings::ConflictsOf("pick_drop"), std::vector<std::string>{"accelerate"});
  // A is accelerate's default pad button, so its list now holds one clash by button and one by
  // key.
  ControlBindings::BindPadButton("boost", rc::PadButton::A);
  EXPECT_EQ(ControlBindings::ConflictsOf("accelerate"),
            (std::vector<std::string>{"boost", "pick_drop"}));
}

TEST_F(Bindings, TheGamesOwnKeysAreRefused) {
  for (Key key : {Key::Escape, Key::Enter, Key::F11}) {
    EXPECT_FALSE(ControlBindings::Refusal(key).empty()) << rc::KeyName(key);
    // BindKey turns the key away itself, so the old keys stay even if a caller does not ask
    // Refusal first.
    ControlBindings::BindKey("accelerate", key);
    EXPECT_EQ(Drive().gas.keys, (std::vector<Key>{Key::W, Key::Up})) << rc::KeyName(key);
  }
  EXPECT_EQ(ControlBindings::Refusal(Key::O), "");
}

TEST_F(Bindings, TheHandbrakeIsOneKeyForTheRoadVehiclesAndTheTrain) {
  // One action name feeds two records, the vehicle's and the tool's, and both must change
  // together.
  ControlBindings::BindKey("handbrake", Key::H);
  EXPECT_EQ(Drive().handbrake.keys, std::vector<Key>{Key::H});
  EXPECT_EQ(ToolInputs::PlayerBindings().handbrake.keys, std::vector<Key>{Key::H});
}

TEST_F(Bindings, ThePageShowsKeysAndButtonsByName) {
  EXPECT_EQ(ControlBindings::KeysText("accelerate"), "W / Up");
  // Buttons are listed before axes, here the A button and then the right trigger.
  EXPECT_EQ(ControlBindings::PadText("accelerate"), "A / RT");
  EXPECT_EQ(ControlBindings::PadText("lift_up"), "RB");
  EXPECT_EQ(ControlBindings::PadText("aim_up"), "Right stick");
  EXPECT_EQ(ControlBindings::PadText("steer_left"), "D-pad left / Left stick");
  // Binding gives access to the stored entry itself, so assigning an empty one clears its keys,
  // which BindKey cannot do as it always sets one.
  ControlBindings::Binding("boost") = {};
  EXPECT_EQ(ControlBindings::KeysText("boost"), "\u2014") << "nothing bound";
}

}  // namespace
}  // namespace roadcrew
