#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/clip.h"

namespace rc::synth {

// A small subtractive/additive synthesiser that renders a Recipe into a clip. A recipe is a
// list of layers; each layer is one instrument (an oscillator with partials, an envelope, an
// optional filter and modulations) playing a list of notes. Recipes usually come from JSON
// files (see recipe.h); everything here is plain data so code can build them too.

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// Attack rises linearly; decay and release fall fast at first and then taper to their
// target, like a struck or plucked sound.
struct Envelope {
  float attack = 0.005f;  // seconds from 0 to full level
  float decay = 0.0f;     // seconds from full level down to sustain
  float sustain = 1.0f;   // level (0..1) held while the note is held
  float release = 0.02f;  // seconds from the level at note-off down to 0
};

enum class FilterType { None, LowPass, HighPass, BandPass };

// A resonant two-pole filter whose cutoff moves exponentially from `cutoff` to `cutoffEnd`
// over each note's held length.
struct Filter {
  FilterType type = FilterType::None;
  float cutoff = 1000.0f;     // Hz
  float cutoffEnd = 1000.0f;  // Hz
  float q = 0.707f;           // resonance; 0.707 is flat
};

// A sine wave that modulates level (tremolo) or pitch (vibrato).
struct Modulation {
  float rate = 0.0f;   // Hz
  float depth = 0.0f;  // tremolo: fraction of level removed at the trough (0..1);
                       // vibrato: semitones either way
};

struct Partial {
  float ratio = 1.0f;      // times the note's frequency
  float amplitude = 1.0f;  // relative level
};

struct Note {
  double start = 0.0;   // seconds from the start of the clip
  double length = 0.0;  // seconds held before the release
  // Frequencies sounding together (a chord), Hz. For noise, a frequency is the rate at which
  // new random values are drawn (0 = white noise).
  std::vector<float> frequencies;
  float velocity = 1.0f;  // 0..1
};

struct Layer {
  Wave wave = Wave::Sine;
  float duty = 0.5f;  // square waves: fraction of the cycle spent high
  std::vector<Partial> partials = {Partial{}};
  float volume = 1.0f;  // linear
  float pan = 0.0f;     // -1 left .. 1 right
  Envelope envelope;
  Filter filter;
  Modulation tremolo;
  Modulation vibrato;
  float pitchEnd = 1.0f;  // pitch ratio reached at the end of the held note (a glide)
  uint32_t seed = 1;      // noise
  std::vector<Note> notes;
};

struct Recipe {
  int sampleRate = 48000;  // Hz
  double length = 0.0;     // seconds; 0 = until the last release ends
  // Sound past the end (release tails) is folded back onto the start, so the clip repeats
  // without a gap or a click.
  bool loop = false;
  float normalize = 0.0f;  // when > 0, the peak is scaled to this level before `gain`
  float gain = 1.0f;       // linear
  std::vector<Layer> layers;
};

// The clip's length in seconds: `length`, or the end of the last release.
double RecipeLength(const Recipe& recipe);

// Renders the recipe: mono when every layer is centred, stereo otherwise.
AudioResult<ClipPtr> Render(const Recipe& recipe, const std::string& name);

}  // namespace rc::synth
