/*
 * Renders small recipes and measures the samples, by level, peak, zero crossings and steps,
 * instead of comparing them with stored sound. Build takes the JSON through ParseRecipe and then
 * Render, so a mistake in a recipe's text shows up as a parse error. Recipes that give no sample
 * rate come out at 48000, and the sample positions in the tests rest on that.
 */
#include "platform/audio/synth.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/recipe.h"

namespace rc::synth {
namespace {

// Uses EXPECT because ASSERT works only in functions returning void. On failure it returns null,
// so callers must assert on the clip before using it.
ClipPtr Build(const std::string& json) {
  auto recipe = ParseRecipe(json, "test.json");
  EXPECT_TRUE(recipe) << recipe.error();
  if (!recipe) return nullptr;
  auto clip = Render(*recipe, "test");
  EXPECT_TRUE(clip) << clip.error();
  return clip ? clip.value() : nullptr;
}

// Root mean square over the samples from `from` up to but not including `to`; the range must not
// be empty. It counts single samples, which equal frames only in a mono clip.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / double(to - from)));
}

TEST(SynthTest, SineHasItsFrequencyAndTheRecipeLength) {
  ClipPtr clip = Build(R"({ "length": 1, "layers": [ { "wave": "sine", "note": "A4",
      "length": 1, "envelope": { "attack": 0 } } ] })");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frames(), 48000);
  int crossings = 0;
  const auto& s = clip->samples();
  // A sine changes sign twice per cycle, so 440 Hz for one second gives 880 crossings. The
  // tolerance of 2 allows for the clip's edges.
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  EXPECT_NEAR(crossings, 880, 2);
  EXPECT_NEAR(clip->Peak(), 1.0f, 0.01f);
}

TEST(SynthTest, EnvelopeShapesTheLevel) {
  ClipPtr clip = Build(R"({ "length": 1, "layers": [ { "wave": "square", "freq": 200,
      "length": 0.5, "envelope": { "attack": 0.1, "decay": 0.1, "sustain": 0.5,
      "release": 0.2 } } ] })");
  ASSERT_TRUE(clip);
  const auto& s = clip->samples();
  // A square wave's RMS equals its level, so these readings show the envelope directly. Seconds
  // become sample positions: 0.3 s is sample 14400.
  auto at = [&](double t0, double t1) { return Rms(s, size_t(t0 * 48000), size_t(t1 * 48000)); };
  EXPECT_LT(at(0.0, 0.02), 0.2f);           // rising
  // Attack and decay are over at 0.2 s, and the note is held until 0.5 s.
  EXPECT_NEAR(at(0.3, 0.5), 0.5f, 0.05f);   // sustain level
  EXPECT_GT(at(0.5, 0.52), at(0.65, 0.7));  // released
  EXPECT_EQ(at(0.75, 1.0), 0.0f);           // over after 0.2 s of release
}

TEST(SynthTest, PanMakesAStereoClip) {
  ClipPtr clip = Build(R"({ "layers": [ { "wave": "sine", "freq": 300, "length": 0.2,
      "pan": -1 } ] })");
  ASSERT_TRUE(clip);
  ASSERT_EQ(clip->channels(), 2);
  float left = 0, right = 0;
  // Samples are interleaved, left at 2i and right at 2i + 1.
  for (int64_t i = 0; i < clip->frames(); ++i) {
    left = std::max(left, std::fabs(clip->samples()[2 * i]));
    right = std::max(right, std::fabs(clip->samples()[2 * i + 1]));
  }
  EXPECT_GT(left, 0.5f);
  EXPECT_EQ(right, 0.0f);
}

TEST(SynthTest, LoopFoldsReleaseTailsOntoTheStart) {
  // The note ends at 0.95 s and its release runs to 1.25 s, a quarter second past the end of the
  // loop.
  const char* layer = R"("layers": [ { "wave": "sine", "freq": 500, "start": 0.9, "length": 0.05,
      "envelope": { "attack": 0, "release": 0.3 } } ])";
  ClipPtr once = Build(std::string(R"({ "length": 1, )") + layer + "}");
  ClipPtr loop = Build(std::string(R"({ "length": 1, "loop": true, )") + layer + "}");
  ASSERT_TRUE(once && loop);
  EXPECT_EQ(loop->frames(), 48000);
  // Without looping, nothing sounds before 0.9 s, so the first 0.1 s is exactly zero.
  EXPECT_EQ(Rms(once->samples(), 0, 4800), 0.0f);
  EXPECT_GT(Rms(loop->samples(), 0, 4800), 0.01f);  // the tail rings on after the wrap
}

TEST(SynthTest, ALoopingDroneRunsOnAcrossTheSeam) {
  // 101.3 Hz with vibrato: not a whole number of cycles per loop, so a plain cut would jump.
  ClipPtr clip = Build(R"({ "length": 1, "loop": true, "layers": [ { "wave": "sine",
      "freq": 101.3, "length": 1, "envelope": { "attack": 0 },
      "vibrato": { "rate": 3, "depth": 1 } } ] })");
  ASSERT_TRUE(clip);
  const auto& s = clip->samples();
  float largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i)
    largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
  // The step from the last sample back to the first may be little larger than the steps inside the
  // clip; a jump would be heard as a click on each round.
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.5f);
  // A full sine has an RMS of about 0.71. Fading in from silence would also hide the seam, and
  // this rules it out.
  EXPECT_GT(Rms(s, 0, 2400), 0.5f);  // full level at the start, not a fade-in
}

TEST(SynthTest, LowPassFilterTakesTheEdgeOffASquare) {
  const char* dry = R"({ "layers": [ { "wave": "square", "freq": 3000, "length": 0.2 } ] })";
  const char* wet = R"({ "layers": [ { "wave": "square", "freq": 3000, "length": 0.2,
      "filter": { "type": "lowpass", "cutoff": 300 } } ] })";
  ClipPtr a = Build(dry), b = Build(wet);
  ASSERT_TRUE(a && b);
  // The square's lowest tone lies at ten times the cutoff, so little of it may get through.
  EXPECT_LT(Rms(b->samples(), 0, 9600), Rms(a->samples(), 0, 9600) * 0.2f);
}

TEST(SynthTest, NormalizeSetsThePeakAndNoiseIsRepeatable) {
  const char* text = R"({ "normalize": 0.5, "layers": [ { "wave": "noise", "freq": 0,
      "length": 0.3, "seed": 42 } ] })";
  ClipPtr a = Build(text), b = Build(text);
  ASSERT_TRUE(a && b);
  EXPECT_NEAR(a->Peak(), 0.5f, 1e-6f);
  // Sample for sample the same, since both renders start from the same seed.
  EXPECT_EQ(a->samples(), b->samples());
}

TEST(SynthTest, RenderRefusesUnplayableRecipes) {
  // Goes to Render directly because ParseRecipe would already turn away a recipe without layers.
  Recipe empty;
  auto clip = Render(empty, "nothing");
  ASSERT_FALSE(clip);
  EXPECT_NE(clip.error().find("nothing: length"), std::string::npos) << clip.error();
}

}  // namespace
}  // namespace rc::synth
