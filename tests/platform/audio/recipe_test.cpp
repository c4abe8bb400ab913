/*
 * Turns recipe text into notes, layers and error messages and checks them without rendering any
 * sound. Note names go straight to NoteFrequency, while JSON goes through ParseRecipe together
 * with a file name that serves just to label errors. Successful parses are checked in seconds,
 * after beats, gates and repeats have been worked out. Failed ones are checked by the start of
 * their message, which must lead from the file to the field.
 */
#include "platform/audio/recipe.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace rc::synth {
namespace {

// The A notes show the octave doubling, and C#4 and Db4 must agree. Cb4 equals B3 because the
// octave number belongs to the letter: the flat lowers C4 across the octave line.
TEST(RecipeTest, NoteNamesGiveEqualTemperedFrequencies) {
  struct Case {
    const char* name;
    float hz;
  } cases[] = {{"A4", 440.0f},    {"A5", 880.0f},     {"A3", 220.0f},
               {"C4", 261.6256f}, {"C#4", 277.1826f}, {"Db4", 277.1826f},
               {"B3", 246.9417f}, {"Cb4", 246.9417f}, {"E6", 1318.51f}};
  for (const Case& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.01f) << c.name;
  // Zero is the answer for anything that is not a note. Among these are a missing octave, a
  // lower-case letter, a two-digit octave, trailing text and two accidentals in a row.
  for (const char* bad : {"", "H4", "A", "A#", "a4", "A10", "A4x", "Ab#4"}) {
    EXPECT_EQ(NoteFrequency(bad), 0.0f) << bad;
  }
}

TEST(RecipeTest, ReadsASequenceInBeats) {
  auto recipe = ParseRecipe(R"({
    "bpm": 120, "bars": 2, "loop": true,
    "layers": [ { "wave": "square", "gate": 0.5, "repeat": 2, "start": 0.25,
                  "notes": ["C4:1 r:1", "E4+G4:2@0.5"] } ] })",
                            "song.json");
  ASSERT_TRUE(recipe) << recipe.error();
  EXPECT_DOUBLE_EQ(recipe->length, 4.0);  // two bars of four beats at 120 bpm
  EXPECT_TRUE(recipe->loop);
  const std::vector<Note>& notes = recipe->layers[0].notes;
  ASSERT_EQ(notes.size(), 4u);  // a rest is no note; the pattern of two notes plays twice
  // The layer's start is in seconds even though the notes are in beats; read as beats it would be
  // 0.125.
  EXPECT_DOUBLE_EQ(notes[0].start, 0.25);
  EXPECT_DOUBLE_EQ(notes[0].length, 0.25);  // one beat of 0.5 s at gate 0.5
  // The strings in the list run on as one sequence. The note and the rest before this one take two
  // beats, or 1 s at 120 bpm.
  EXPECT_DOUBLE_EQ(notes[1].start, 0.25 + 1.0);
  // Two beats are 1 s, halved by the gate. The gate shortens what sounds, not the time until the
  // next note.
  EXPECT_DOUBLE_EQ(notes[1].length, 0.5);
  // Tones joined by + form one note with two frequencies, so they share start, length and
  // velocity.
  EXPECT_EQ(notes[1].frequencies.size(), 2u);
  EXPECT_FLOAT_EQ(notes[1].velocity, 0.5f);
  EXPECT_DOUBLE_EQ(notes[2].start, 0.25 + 2.0);  // the repeat starts after 4 beats
}

TEST(RecipeTest, ReadsASingleNoteLayer) {
  auto recipe = ParseRecipe(R"({ "layers": [ { "wave": "noise", "freq": 0, "start": 0.1,
      "length": 0.2, "envelope": { "attack": 0.01, "release": 0.3 },
      "filter": { "type": "bandpass", "cutoff": 900, "q": 2 } } ] })",
                            "hiss.json");
  ASSERT_TRUE(recipe) << recipe.error();
  const Layer& layer = recipe->layers[0];
  EXPECT_EQ(layer.wave, Wave::Noise);
  // A layer given by "freq" instead of "notes" becomes a sequence of one note, so later code
  // handles both kinds alike.
  ASSERT_EQ(layer.notes.size(), 1u);
  EXPECT_DOUBLE_EQ(layer.notes[0].start, 0.1);
  EXPECT_EQ(layer.filter.type, FilterType::BandPass);
  EXPECT_FLOAT_EQ(layer.filter.cutoffEnd, 900.0f);  // no sweep unless asked
  // With no "length" or "bars", the recipe lasts until its last note has died away. The release
  // comes after the note's 0.2 s, whereas the attack lies within it and adds nothing.
  EXPECT_NEAR(RecipeLength(*recipe), 0.1 + 0.2 + 0.3, 1e-6);
}

// Some texts hold two mistakes, which fixes the order of checking. An unknown field is reported
// before an empty layer list, a broken first layer before a bad wave in the second, and an unknown
// wave before its missing pitch.
TEST(RecipeTest, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* text;
    // Just the start of the message; what follows it may be reworded freely.
    const char* expected;
  } cases[] = {
      {R"({ "layers": [ )", "bad.json: not valid JSON"},
      {R"([1, 2])", "bad.json: expected an object"},
      {R"({ "layers": [] })", "bad.json: layers: expected a list of 1 to 64 layers"},
      {R"({ "tempo": 120, "layers": [] })", "bad.json: tempo: unknown field"},
      {R"({ "layers": [ { "freq": 440, "length": 1 } ] })", "bad.json: layers[0].wave: missing"},
      {R"({ "layers": [ { "wave": "sine" }, { "wave": "organ", "freq": 1, "length": 1 } ] })",
       "bad.json: layers[0]: needs \"notes\", \"note\" or \"freq\""},
      {R"({ "layers": [ { "wave": "sine", "freq": 1, "length": 1 }, { "wave": "organ" } ] })",
       "bad.json: layers[1].wave: unknown wave \"organ\""},
      {R"({ "layers": [ { "wave": "sine", "note": "A4", "length": 1,
            "envelope": { "attack": "fast" } } ] })",
       "bad.json: layers[0].envelope.attack: expected a number from 0 to 10, got \"fast\""},
      {R"({ "layers": [ { "wave": "sine", "note": "A4", "length": 1,
            "envelope": { "atack": 0.1 } } ] })",
       "bad.json: layers[0].envelope.atack: unknown field"},
      {R"({ "layers": [ { "wave": "sine", "note": "Z9", "length": 1 } ] })",
       "bad.json: layers[0].note: \"Z9\" is not a note"},
      {R"({ "layers": [ { "wave": "sine", "note": "A4" } ] })",
       "bad.json: layers[0].length: missing"},
      {R"({ "layers": [ { "wave": "sine", "notes": "A4:1" } ] })",
       "bad.json: layers[0].notes: needs \"bpm\""},
      {R"({ "bpm": 100, "layers": [ { "wave": "sine", "notes": "A4:1 Q2:1" } ] })",
       "bad.json: layers[0].notes: token \"Q2:1\": expected a note"},
      {R"({ "bpm": 100, "layers": [ { "wave": "sine", "notes": "A4:0" } ] })",
       "bad.json: layers[0].notes: token \"A4:0\": beats after : must be"},
      {R"({ "bpm": 100, "layers": [ { "wave": "sine", "notes": "A4:1@2" } ] })",
       "bad.json: layers[0].notes: token \"A4:1@2\": velocity after @"},
      {R"({ "bpm": 100, "layers": [ { "wave": "sine", "notes": ["A4:1", 3] } ] })",
       "bad.json: layers[0].notes[1]: expected a string"},
      {R"({ "layers": [ { "wave": "sine", "freq": 1, "length": 1,
            "filter": { "type": "notch" } } ] })",
       "bad.json: layers[0].filter.type: unknown filter \"notch\""},
      {R"({ "layers": [ { "wave": "sine", "freq": 1, "length": 1,
            "partials": [[1, 1], [0, 1]] } ] })",
       "bad.json: layers[0].partials[1]: expected [ratio 0..64"},
      {R"({ "length": 2, "bars": 2, "bpm": 90,
            "layers": [ { "wave": "sine", "freq": 1, "length": 1 } ] })",
       "bad.json: bars: give \"length\" or \"bars\", not both"},
      {R"({ "sample_rate": 100, "layers": [ { "wave": "sine", "freq": 1, "length": 1 } ] })",
       "bad.json: sample_rate: expected a number from 8000 to 192000"},
      {R"({ "layers": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]] })", "bad.json: nested more than"},
  };
  for (const Case& c : cases) {
    // The label "bad.json" is no file on disk; the parser works on the text alone and puts the
    // label in front of its errors.
    auto recipe = ParseRecipe(c.text, "bad.json");
    ASSERT_FALSE(recipe) << c.text;
    // rfind with position 0 can match only at the very start, so a message that has the text
    // further on does not pass.
    EXPECT_EQ(recipe.error().rfind(c.expected, 0), 0u)
        << "got:  " << recipe.error() << "\nwant: " << c.expected;
  }
}

TEST(RecipeTest, MissingFileIsNamed) {
  auto recipe = LoadRecipeFile("tests/platform/audio/no_such_recipe.json");
  ASSERT_FALSE(recipe);
  // The whole message is compared, including the path exactly as it was passed in.
  EXPECT_EQ(recipe.error(), "tests/platform/audio/no_such_recipe.json: cannot be opened");
}

}  // namespace
}  // namespace rc::synth
