// The input step of the frame: injected events (headless) and SDL's queue (window mode)
// read by game code through the Input facade, the way a player's keys are.
#include "platform/input/input_service.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/scene/component_registry.h"
#include "support/engine_fixture.h"

namespace rc {

// Records what its Update sees of one key each frame, as gameplay code reads it.
class KeyWatcher : public Behaviour {
  RC_COMPONENT(KeyWatcher, Behaviour)
 public:
  // The three flags are independent: a key tapped between two frames reads as down and up but not
  // held.
  struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
  };
  Key key = Key::W;
  std::vector<Seen> seen;
  // Sent at the end of the next Update and then cleared, so the events go out once.
  std::vector<InputEvent> injectNextUpdate;

  // Reads before it injects, so the entry recorded for this frame can't be affected by its own
  // injections.
  void Update() override {
    seen.push_back({Input::GetKeyDown(key), Input::GetKey(key), Input::GetKeyUp(key)});
    for (const InputEvent& e : injectNextUpdate) Input::Inject(e);
    injectNextUpdate.clear();
  }
};

// Empty because the tests look up nothing on this component by name.
void KeyWatcher::Describe(TypeBuilder<KeyWatcher>&) {}
RC_REGISTER_COMPONENT(KeyWatcher)

namespace {

using E = InputEvent;
using Seen = KeyWatcher::Seen;

class InputServiceTest : public test::EngineTest {
 protected:
  // The base set-up comes first because engine() and world() are used right after it.
  void SetUp() override {
    EngineTest::SetUp();
    input_ = std::make_unique<InputService>(/*headless=*/true);
    // The engine is handed a plain pointer, and the fixture remains the owner.
    engine().AddService(input_.get());
    watcher_ = world().CreateGameObject("Player")->AddComponent<KeyWatcher>();
  }
  // The engine is torn down while the service it points to still exists; the service is released
  // only afterwards.
  void TearDown() override {
    EngineTest::TearDown();
    input_.reset();
  }

  std::unique_ptr<InputService> input_;
  // Belongs to its GameObject in the world, so it is not to be used after TearDown.
  KeyWatcher* watcher_ = nullptr;
};

// KeyWatcher adds one entry per frame, so the six steps must give exactly six entries in step
// order. Comparing the whole history also catches an edge that shows up a frame early or late.
TEST_F(InputServiceTest, InjectedPressAndReleaseReadAsAPlayersKeysFrameByFrame) {
  struct Step {
    std::vector<InputEvent> before;  // injected between the previous frame and this one
    Seen expected;
  };
  const Step steps[] = {
      {{}, {false, false, false}},
      {{E::KeyDown(Key::W)}, {true, true, false}},
      {{}, {false, true, false}},
      {{E::KeyDown(Key::W)}, {false, true, false}},  // a repeat changes nothing
      {{E::KeyUp(Key::W)}, {false, false, true}},
      {{}, {false, false, false}},
  };
  std::vector<Seen> expected;
  for (const Step& step : steps) {
    for (const InputEvent& e : step.before) Input::Inject(e);
    Frames(1);
    expected.push_back(step.expected);
  }
  EXPECT_EQ(watcher_->seen, expected);
  // Running a frame must use up the queue, or old events would be applied again.
  EXPECT_EQ(input_->PendingInjected(), 0u);
}

// The down event is not cancelled by the up that follows it: the first frame shows both edges with
// the key not held, and the second shows nothing.
TEST_F(InputServiceTest, PressAndReleaseBetweenTwoFramesShowBothInOneFrame) {
  Input::Inject(E::KeyDown(Key::W));
  Input::Inject(E::KeyUp(Key::W));
  Frames(2);
  EXPECT_EQ(watcher_->seen, (std::vector<Seen>{{true, false, true}, {false, false, false}}));
}

// The first Update records an idle key and then injects the press. The second frame sees it as a
// fresh press, down and held together.
TEST_F(InputServiceTest, EventsInjectedDuringAFrameArriveInTheNextOne) {
  watcher_->injectNextUpdate = {E::KeyDown(Key::W)};
  Frames(2);
  EXPECT_EQ(watcher_->seen, (std::vector<Seen>{{false, false, false}, {true, true, false}}));
}

TEST_F(InputServiceTest, FacadeReadsMousePointersAndPads) {
  Input::Inject(E::MouseDown(MouseButton::Left, {100, 50}));
  Input::Inject(E::TouchDown(7, {300, 200}));
  Input::Inject(E::PadAdded(3));
  Input::Inject(E::PadDown(3, PadButton::A));
  Input::Inject(E::PadAxisTo(3, PadAxis::TriggerRight, 1.0f));
  Input::Inject(E::MouseWheel({0, 2}));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 50));
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 2));
  // The left mouse button counts as a pointer beside touch 7, which makes two.
  EXPECT_EQ(Input::Pointers().size(), 2u);
  ASSERT_NE(Input::FindPointer(7), nullptr);
  EXPECT_TRUE(Input::FindPointer(7)->pressed);
  // The button is asked for without a pad id, yet the press on pad 3 is found.
  EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::TriggerRight), 1.0f);
  EXPECT_EQ(Input::Pads(), std::vector<int32_t>{3});

  Input::Inject(E::MouseUp(MouseButton::Left, {110, 60}));
  Input::Inject(E::PadUp(3, PadButton::A));
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
  EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
  // The wheel is a per-frame amount and falls back to zero without any event.
  EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  EXPECT_TRUE(Input::GetPadButtonUp(PadButton::A));
  EXPECT_FALSE(Input::GetPadButtonDown(PadButton::A));

  Frames(1);
  EXPECT_FALSE(Input::GetPadButtonUp(PadButton::A));
  EXPECT_EQ(Input::Pointers().size(), 1u);  // the lifted mouse-finger is gone, the touch stays
}

// Without a service (plain unit tests of game code) the facade reads as an empty state.
TEST(InputFacadeTest, WithNoServiceEverythingReadsEmptyAndInjectionIsDropped) {
  // A service left current by an earlier test would answer the reads below, so this is checked
  // before anything else.
  ASSERT_EQ(InputService::Current(), nullptr);
  Input::Inject(E::KeyDown(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::Pointers().empty());
  EXPECT_TRUE(Input::Pads().empty());
  EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
  // Focus is the one value here that does not default to empty, zero or false.
  EXPECT_TRUE(Input::focused());
}

// Window mode: SDL's queue comes first, then the injected events; quit, focus and the
// window's own events go to the program's handlers.
class WindowInputTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // SDL reads the variable when video starts, so it must be set before the next line. The dummy
    // driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    EngineTest::SetUp();
    input_ = std::make_unique<InputService>(/*headless=*/false);
    // The handlers capture the fixture, which outlives the service because TearDown releases it.
    input_->onQuit = [this] { ++quits_; };
    input_->onFocusChanged = [this](bool focused) { focus_.push_back(focused); };
    input_->onWindowEvent = [this](const SDL_Event& e) { windowEvents_.push_back(e.window.event); };
    engine().AddService(input_.get());
    // Drops whatever SDL queued while starting up, so the tests see just the events they push.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    EngineTest::TearDown();
    input_.reset();
    // Comes last, after the service that reads SDL's queue is gone, and pairs with the
    // SDL_InitSubSystem call in SetUp.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Only the scancode is filled in, so the service has to recognise keys by it and not by the
  // keycode. SDL_PushEvent returns 1 when the event is queued and 0 when it is filtered out. A
  // failed ASSERT leaves this helper, not the calling test.
  static void PushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void PushWindow(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  std::unique_ptr<InputService> input_;
  int quits_ = 0;
  std::vector<bool> focus_;
  std::vector<Uint8> windowEvents_;
};

TEST_F(WindowInputTest, SdlKeysQuitAndFocusLossReachTheGame) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  PushWindow(SDL_WINDOWEVENT_RESIZED);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKey(Key::W));
  // The key press pushed beside the resize must not reach the window handler.
  EXPECT_EQ(windowEvents_, std::vector<Uint8>{SDL_WINDOWEVENT_RESIZED});

  // The key's release happens while another window has focus: focus loss lets it go.
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(Key::W));
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::focused());
  EXPECT_EQ(focus_, std::vector<bool>{false});

  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // Regained focus and quit arrive in the same frame, and each must reach its own handler.
  Frames(1);
  EXPECT_EQ(quits_, 1);
  EXPECT_EQ(focus_, (std::vector<bool>{false, true}));
}

// The order shows in the result: were the injected key-up applied first, it would find W not held
// and be ignored, and W would end the frame held.
TEST_F(WindowInputTest, InjectedEventsFollowTheDevicesEventsOfTheSameFrame) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
  Input::Inject(E::KeyUp(Key::W));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::W));
  EXPECT_TRUE(Input::GetKeyUp(Key::W));
  EXPECT_FALSE(Input::GetKey(Key::W));
}

}  // namespace
}  // namespace rc
