#pragma once

#include <string>
#include <string_view>

#include "platform/audio/synth.h"

namespace rc::synth {

// Sound recipes as JSON, one clip per file. A file looks like this (every field but
// "layers" and each layer's "wave" is optional):
//
//   { "bpm": 120, "bars": 4, "loop": true, "normalize": 0.8,
//     "layers": [
//       { "wave": "square", "duty": 0.25, "volume": 0.4, "pan": -0.2,
//         "envelope": { "attack": 0.01, "decay": 0.2, "sustain": 0.5, "release": 0.1 },
//         "filter": { "type": "lowpass", "cutoff": 2000, "cutoff_end": 800, "q": 1 },
//         "vibrato": { "rate": 5, "depth": 0.1 },
//         "notes": "C5:1 E5:0.5 G5:0.5 r:1 C4+E4+G4:1@0.7", "gate": 0.9, "repeat": 2 },
//       { "wave": "noise", "freq": 0, "start": 0.5, "length": 0.1,
//         "filter": { "type": "highpass", "cutoff": 6000 } } ] }
//
// Top level: "sample_rate" (Hz, default 48000), "bpm" (needed by note sequences), "length"
// (seconds) or "bars" (of four beats at "bpm"), "loop", "normalize" (peak level), "gain".
// A layer plays either one note ("note" name such as "A4", or "freq" in Hz, with "start"
// and "length" in seconds) or a sequence: "notes" is a list of `pitch:beats@velocity`
// tokens (one string, or a list of strings such as one per bar), where pitch is a note name, a
// chord "C4+E4+G4", "r" for a rest or "x" for a hit at the layer's "freq"; beats default to 1 and
// velocity to 1. "start" shifts the sequence (seconds), "gate" is the fraction of each step that
// the note is held, "repeat" plays it several times. Waves: sine, triangle, saw, square, noise.
// "partials" is a list of [ratio, amplitude] pairs (additive synthesis); "pitch_end" glides the
// pitch by that ratio over each note; "seed" varies noise. Unknown fields are errors, so a typo
// never goes unnoticed.

// Parses recipe text; errors name `fileName` and the field, e.g.
// "coin.json: layers[1].envelope.attack: expected a number from 0 to 10, got \"fast\"".
AudioResult<Recipe> ParseRecipe(std::string_view text, const std::string& fileName);

// Reads and parses a recipe file (at most 1 MiB).
AudioResult<Recipe> LoadRecipeFile(const std::string& path);

// The frequency of a note name ("A4" = 440 Hz, "C#5", "Eb3"), or 0 when it is not one.
float NoteFrequency(std::string_view name);

}  // namespace rc::synth
