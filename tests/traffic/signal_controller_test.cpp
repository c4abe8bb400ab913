// A junction's signal head as the player sees it: the lamps red, yellow, green and yellow for
// 11, 4, 11 and 4 seconds, one at a time, over a two-digit countdown in the lamp's colour that
// ends on "00".

#include <gtest/gtest.h>

#include "traffic/signal_controller.h"
#include "traffic_fixture.h"

namespace roadcrew {
namespace {

struct Sample {
  std::string colour;  // the phase flag that is set
  std::string text;
  glm::vec4 tint;
};

class Signal : public test::TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    head_ = Spawn("props/TrafficSignal", {0.0f, 0.0f, 0.0f});
    ASSERT_NE(head_, nullptr);
    signal_ = head_->GetComponent<SignalController>();
    ASSERT_NE(signal_, nullptr);
  }

  /// The colour the flags say, checking that exactly that lamp is lit.
  std::string Colour() {
    const struct {
      const char* name;
      bool flag;
      const char* lamp;
    } lamps[] = {{"red", signal_->isRed, "Head/RedLamp/RedLight"},
                 {"yellow", signal_->isYellow, "Head/YellowLamp/YellowLight"},
                 {"green", signal_->isGreen, "Head/GreenLamp/GreenLight"}};
    std::string lit;
    for (const auto& l : lamps) {
      const bool on = head_->transform().Find(l.lamp)->gameObject().activeSelf();
      EXPECT_EQ(on, l.flag) << l.name << " lamp against its flag";
      if (l.flag) lit += l.name;
    }
    return lit;
  }

  Sample Now() {
    auto* text = signal_->_3dText.Get();
    return {Colour(), text->text(), text->color()};
  }

  rc::GameObject* head_ = nullptr;
  SignalController* signal_ = nullptr;
};

TEST_F(Signal, CyclesItsLampsWithACountdownThatEndsOnDoubleNought) {
  Step(1);  // its cycle starts before its first frame
  struct Phase {
    std::string colour;
    double seconds = 0.0;
    std::vector<std::string> texts;
    glm::vec4 tint{0.0f};
  };
  std::vector<Phase> phases;
  for (int frame = 0; frame < 61 * 60; ++frame) {
    const Sample now = Now();
    ASSERT_EQ(now.colour.find(' '), std::string::npos);
    if (phases.empty() || phases.back().colour != now.colour) {
      phases.push_back({now.colour, 0.0, {}, now.tint});
    }
    Phase& phase = phases.back();
    phase.seconds += kFrame;
    if (phase.texts.empty() || phase.texts.back() != now.text) phase.texts.push_back(now.text);
    EXPECT_EQ(now.tint, phase.tint) << "one tint for the whole phase";
    Step(1);
  }
  ASSERT_GE(phases.size(), 8u);
  const struct {
    const char* colour;
    double seconds;
    std::vector<std::string> texts;
  } expected[] = {
      {"red", 11, {"10", "09", "08", "07", "06", "05", "04", "03", "02", "01", "00"}},
      {"yellow", 4, {"03", "02", "01", "00"}},
      {"green", 11, {"10", "09", "08", "07", "06", "05", "04", "03", "02", "01", "00"}},
      {"yellow", 4, {"03", "02", "01", "00"}},
  };
  // Twice round: the cycle repeats for ever.
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE("phase " + std::to_string(i));
    const auto& want = expected[i % 4];
    EXPECT_EQ(phases[i].colour, want.colour);
    EXPECT_EQ(phases[i].texts, want.texts);
    if (i > 0) {
      EXPECT_NEAR(phases[i].seconds, want.seconds, 1.5 * kFrame);
    }
  }
  EXPECT_EQ(phases[0].tint, signal_->redcolor);
  EXPECT_EQ(phases[1].tint, signal_->yellowcolor);
  EXPECT_EQ(phases[2].tint, signal_->greencolor);
  EXPECT_EQ(phases[3].tint, signal_->yellowcolor);
}

TEST(SignalCountdown, ShowsTwoDigits) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{10, "10"}, {9, "09"}, {1, "01"}, {0, "00"}, {25, "25"}};
  for (const auto& c : cases) EXPECT_EQ(SignalController::CountdownText(c.seconds), c.text);
}

}  // namespace
}  // namespace roadcrew
