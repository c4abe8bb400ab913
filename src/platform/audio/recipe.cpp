/*
 * Turns the JSON text of a sound recipe into a checked Recipe. LoadRecipeFile reads the bytes,
 * ParseRecipe limits size and depth and parses them, and ReadRecipe walks the document down
 * through ReadLayer to the notes. One Reader travels along and keeps the first error, so most code
 * reads on without testing after each field and ReadRecipe tests once at the end. Optional fields
 * that are absent leave the defaults of the Recipe types in place.
 */
#include "platform/audio/recipe.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace rc::synth {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxDepth = 16;
constexpr size_t kMaxLayers = 64;
constexpr size_t kMaxNotes = 4096;
constexpr double kMaxSeconds = 60.0;

// Quotes a value in an error message, cut to 40 characters: 37 of its text and three dots.
std::string Shown(const Json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// Reads fields of one JSON object with a path for messages; the first error wins and every
// later read is skipped.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Later calls are ignored, so a caller may report a general problem after a more exact one
  // without hiding it. An empty error_ means no failure, so messages must not be empty.
  void Fail(std::string_view path, std::string_view message) {
    if (failed()) return;
    error_ = path.empty() ? fmt::format("{}: {}", file_, message)
                          : fmt::format("{}: {}: {}", file_, path, message);
  }

  static std::string Path(std::string_view parent, std::string_view key) {
    return parent.empty() ? std::string(key) : fmt::format("{}.{}", parent, key);
  }

  // Rejects keys outside the list, so a misspelt "volme" is an error instead of a silently kept
  // default. A new field must be added to its caller's list as well as read.
  bool Object(const Json& value, std::string_view path, std::initializer_list<const char*> keys) {
    if (failed()) return false;
    if (!value.is_object()) {
      Fail(path, fmt::format("expected an object, got {}", Shown(value)));
      return false;
    }
    for (const auto& [key, _] : value.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) {
        Fail(Path(path, key), "unknown field");
        return false;
      }
    }
    return true;
  }

  // Leaves `out` as it is when the field is absent.
  void Number(const Json& obj, std::string_view path, const char* key, double lo, double hi,
              double& out) {
    auto it = obj.find(key);
    if (failed() || it == obj.end()) return;
    // Both bounds are inclusive, and integers are accepted as numbers. The type test comes first
    // because get<double> throws on a string or an object.
    if (!it->is_number() || !(it->get<double>() >= lo && it->get<double>() <= hi)) {
      Fail(Path(path, key),
           fmt::format("expected a number from {} to {}, got {}", lo, hi, Shown(*it)));
      return;
    }
    out = it->get<double>();
  }

  void Number(const Json& obj, std::string_view path, const char* key, double lo, double hi,
              float& out) {
    // Starts from the current value, so an absent or bad field writes the same float back.
    double v = out;
    Number(obj, path, key, lo, hi, v);
    out = static_cast<float>(v);
  }

  void Bool(const Json& obj, std::string_view path, const char* key, bool& out) {
    auto it = obj.find(key);
    if (failed() || it == obj.end()) return;
    if (!it->is_boolean()) {
      Fail(Path(path, key), fmt::format("expected true or false, got {}", Shown(*it)));
      return;
    }
    out = it->get<bool>();
  }

  // Null means absent or failed; failed() tells them apart. The pointer leads into the JSON
  // document and is valid only as long as that lives.
  const std::string* String(const Json& obj, std::string_view path, const char* key) {
    auto it = obj.find(key);
    if (failed() || it == obj.end()) return nullptr;
    if (!it->is_string()) {
      Fail(Path(path, key), fmt::format("expected a string, got {}", Shown(*it)));
      return nullptr;
    }
    return it->get_ptr<const std::string*>();
  }

 private:
  std::string file_;
  std::string error_;
};

// Names match exactly, in lower case; `out` is untouched when none does.
bool ParseWave(std::string_view name, Wave& out) {
  static const std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                             {"triangle", Wave::Triangle},
                                                             {"saw", Wave::Saw},
                                                             {"square", Wave::Square},
                                                             {"noise", Wave::Noise}};
  for (const auto& [n, w] : kWaves) {
    if (n == name) {
      out = w;
      return true;
    }
  }
  return false;
}

bool ParseFilterType(std::string_view name, FilterType& out) {
  static const std::pair<std::string_view, FilterType> kTypes[] = {
      {"lowpass", FilterType::LowPass},
      {"highpass", FilterType::HighPass},
      {"bandpass", FilterType::BandPass}};
  for (const auto& [n, t] : kTypes) {
    if (n == name) {
      out = t;
      return true;
    }
  }
  return false;
}

void ReadEnvelope(Reader& r, const Json& layer, const std::string& path, Envelope& e) {
  auto it = layer.find("envelope");
  if (it == layer.end()) return;
  const std::string p = Reader::Path(path, "envelope");
  if (!r.Object(*it, p, {"attack", "decay", "sustain", "release"})) return;
  r.Number(*it, p, "attack", 0, 10, e.attack);
  r.Number(*it, p, "decay", 0, 10, e.decay);
  r.Number(*it, p, "sustain", 0, 1, e.sustain);
  r.Number(*it, p, "release", 0, 10, e.release);
}

void ReadFilter(Reader& r, const Json& layer, const std::string& path, Filter& f) {
  auto it = layer.find("filter");
  if (it == layer.end()) return;
  const std::string p = Reader::Path(path, "filter");
  if (!r.Object(*it, p, {"type", "cutoff", "cutoff_end", "q"})) return;
  const std::string* type = r.String(*it, p, "type");
  if (!type) {
    // If "type" was there but not a string, String has already recorded that and this message is
    // dropped.
    r.Fail(Reader::Path(p, "type"), "missing (lowpass, highpass or bandpass)");
    return;
  }
  if (!ParseFilterType(*type, f.type)) {
    r.Fail(Reader::Path(p, "type"),
           fmt::format("unknown filter \"{}\" (lowpass, highpass or bandpass)", *type));
    return;
  }
  r.Number(*it, p, "cutoff", 10, 24000, f.cutoff);
  // Without "cutoff_end" the filter stays put: a cutoff of 800 alone gives 800 to 800. This must
  // stand between the two reads, or it would miss the new cutoff or overwrite the given end.
  f.cutoffEnd = f.cutoff;
  r.Number(*it, p, "cutoff_end", 10, 24000, f.cutoffEnd);
  r.Number(*it, p, "q", 0.1, 30, f.q);
}

// Shared by tremolo and vibrato, which differ in the largest depth they allow: 1 and 12 in
// ReadLayer.
void ReadModulation(Reader& r, const Json& layer, const std::string& path, const char* key,
                    double maxDepth, Modulation& m) {
  auto it = layer.find(key);
  if (it == layer.end()) return;
  const std::string p = Reader::Path(path, key);
  if (!r.Object(*it, p, {"rate", "depth"})) return;
  r.Number(*it, p, "rate", 0, 1000, m.rate);
  r.Number(*it, p, "depth", 0, maxDepth, m.depth);
}

void ReadPartials(Reader& r, const Json& layer, const std::string& path,
                  std::vector<Partial>& out) {
  auto it = layer.find("partials");
  if (it == layer.end() || r.failed()) return;
  const std::string p = Reader::Path(path, "partials");
  if (!it->is_array() || it->empty() || it->size() > 32) {
    r.Fail(p, "expected a list of 1 to 32 [ratio, amplitude] pairs");
    return;
  }
  // A given list replaces the partials already in `out` instead of adding to them.
  out.clear();
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& pair = (*it)[i];
    // The order matters: indexing and get<double> are reached only once the shape and types are
    // known to fit. The ratio must be above 0, while a negative amplitude is allowed.
    const bool ok = pair.is_array() && pair.size() == 2 && pair[0].is_number() &&
                    pair[1].is_number() && pair[0].get<double>() > 0 &&
                    pair[0].get<double>() <= 64 && std::fabs(pair[1].get<double>()) <= 4;
    if (!ok) {
      r.Fail(fmt::format("{}[{}]", p, i),
             fmt::format("expected [ratio 0..64, amplitude -4..4], got {}", Shown(pair)));
      return;
    }
    out.push_back(Partial{pair[0].get<float>(), pair[1].get<float>()});
  }
}

// "C4+E4+G4", "r", "x" or a note name; false when the pitch is not one of them.
bool ParsePitch(std::string_view text, float hitFrequency, std::vector<float>& out, bool& rest) {
  // Set on every call. A rest succeeds with no frequencies, so the caller has to look at this flag
  // before it adds a note.
  rest = text == "r";
  if (rest) return true;
  if (text == "x") {
    out.push_back(hitFrequency);
    return true;
  }
  while (!text.empty()) {
    const size_t plus = text.find('+');
    // Without a plus sign, substr takes the whole remaining text. "C4+E4" yields about 261.6 Hz
    // and then 329.6 Hz.
    const float f = NoteFrequency(text.substr(0, plus));
    if (f <= 0.0f) return false;
    out.push_back(f);
    if (plus == std::string_view::npos) break;
    text.remove_prefix(plus + 1);
  }
  // A token such as ":2" arrives here as empty text and fails for want of a pitch.
  return !out.empty();
}

bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  std::istringstream in{std::string(text)};
  in >> out;
  // The whole text must be used up: "0.5z" leaves a character unread and is refused.
  return !in.fail() && in.eof();
}

// How beats become seconds. gate is the share of its beats that a note sounds, and start shifts
// the whole sequence.
struct SequenceTiming {
  double secondsPerBeat = 0.5;
  double start = 0.0;
  double gate = 1.0;
  int repeat = 1;
};

void ReadSequence(Reader& r, const std::string& text, const std::string& path,
                  const SequenceTiming& timing, float hitFrequency, std::vector<Note>& notes) {
  std::vector<Note> bar;
  double beat = 0.0;
  std::istringstream tokens(text);
  std::string token;
  while (tokens >> token) {
    const auto fail = [&](std::string_view why) {
      r.Fail(path, fmt::format("token \"{}\": {}", token, why));
    };
    std::string_view t = token;
    double velocity = 1.0;
    double beats = 1.0;
    if (const size_t at = t.find('@'); at != std::string_view::npos) {
      if (!ParseNumber(t.substr(at + 1), velocity) || velocity < 0 || velocity > 1) {
        return fail("velocity after @ must be a number from 0 to 1");
      }
      t = t.substr(0, at);
    }
    if (const size_t colon = t.find(':'); colon != std::string_view::npos) {
      // Zero beats are refused, so each token moves the position forward.
      if (!ParseNumber(t.substr(colon + 1), beats) || !(beats > 0) || beats > 64) {
        return fail("beats after : must be a number above 0 and at most 64");
      }
      t = t.substr(0, colon);
    }
    Note note;
    bool rest = false;
    if (!ParsePitch(t, hitFrequency, note.frequencies, rest)) {
      return fail("expected a note such as C4, F#3 or Bb5, a chord C4+E4+G4, r or x");
    }
    if (!rest) {
      note.start = beat * timing.secondsPerBeat;
      // gate shortens the sound but not the step to the next token: one beat of 0.5 seconds at
      // gate 0.8 sounds for 0.4 seconds.
      note.length = beats * timing.secondsPerBeat * timing.gate;
      note.velocity = static_cast<float>(velocity);
      bar.push_back(std::move(note));
    }
    // Rests advance the position too; that is how they leave silence.
    beat += beats;
  }
  // Measured in beats rather than from the last note, so closing rests count. "C4 r" at 0.5
  // seconds per beat spans 1 second, and its second pass starts there.
  const double span = beat * timing.secondsPerBeat;
  // Checked before copying, so a large repeat cannot grow the list first: 100 notes repeated 41
  // times make 4100 and fail.
  if (bar.size() * static_cast<size_t>(timing.repeat) + notes.size() > kMaxNotes) {
    return r.Fail(path, fmt::format("more than {} notes", kMaxNotes));
  }
  for (int k = 0; k < timing.repeat; ++k) {
    // Copied by value because `bar` is needed again for the next pass. The offset is k * span, not
    // a running sum, so rounding does not build up.
    for (Note n : bar) {
      n.start += timing.start + k * span;
      notes.push_back(std::move(n));
    }
  }
}

// Accepts two forms: one note given by "note" or "freq" with a "length" in seconds, or a "notes"
// sequence timed by bpm. In a sequence, "freq" is the pitch of the x tokens.
void ReadNotes(Reader& r, const Json& j, const std::string& path, double bpm, Layer& layer) {
  double freq = 0.0;
  r.Number(j, path, "freq", 0, 20000, freq);
  double start = 0.0;
  r.Number(j, path, "start", 0, kMaxSeconds, start);
  std::string joined;
  const std::string* sequence = nullptr;
  if (auto it = j.find("notes"); it != j.end() && it->is_array()) {
    // A list of strings reads as one sequence; music is written one bar per string.
    for (size_t i = 0; i < it->size() && !r.failed(); ++i) {
      if (!(*it)[i].is_string()) {
        r.Fail(fmt::format("{}[{}]", Reader::Path(path, "notes"), i), "expected a string of notes");
      } else {
        // The added space keeps tokens of neighbouring strings apart: "C4" and "E4" become "C4 E4
        // ", not "C4E4".
        joined += (*it)[i].get<std::string>() + " ";
      }
    }
    sequence = &joined;
  } else {
    sequence = r.String(j, path, "notes");
  }
  // Needed before the null test below, which would take "notes" of the wrong type for a missing
  // field.
  if (r.failed()) return;

  if (!sequence) {
    // Tests presence, not value, because 0 is within the range allowed for "freq".
    const bool hasFreq = j.contains("freq");
    const std::string* name = r.String(j, path, "note");
    if (name && hasFreq) return r.Fail(path, "give \"note\" or \"freq\", not both");
    if (name) {
      freq = NoteFrequency(*name);
      if (freq <= 0)
        return r.Fail(Reader::Path(path, "note"),
                      fmt::format("\"{}\" is not a note such as A4 or C#5", *name));
    } else if (!hasFreq) {
      return r.Fail(path, "needs \"notes\", \"note\" or \"freq\"");
    }
    double length = 0.0;
    r.Number(j, path, "length", 0.001, kMaxSeconds, length);
    // Number leaves an absent field alone, so a missing length has to be caught separately. For a
    // length out of range, the error from Number stands.
    if (!j.contains("length")) return r.Fail(Reader::Path(path, "length"), "missing (seconds)");
    layer.notes.push_back(Note{start, length, {static_cast<float>(freq)}, 1.0f});
    return;
  }
  if (j.contains("note") || j.contains("length")) {
    return r.Fail(path, "a layer with \"notes\" takes no \"note\" or \"length\"");
  }
  // bpm is 0 when absent, since a given one is at least 20. This also keeps the division below
  // from dividing by zero.
  if (bpm <= 0) return r.Fail(Reader::Path(path, "notes"), "needs \"bpm\" at the top level");
  SequenceTiming timing;
  // 120 bpm gives 0.5 seconds per beat.
  timing.secondsPerBeat = 60.0 / bpm;
  timing.start = start;
  r.Number(j, path, "gate", 0.01, 1, timing.gate);
  double repeat = 1;
  r.Number(j, path, "repeat", 1, 64, repeat);
  // The fraction is dropped, so 2.9 plays the sequence twice; the lower bound of 1 guarantees one
  // pass.
  timing.repeat = static_cast<int>(repeat);
  ReadSequence(r, *sequence, Reader::Path(path, "notes"), timing, static_cast<float>(freq),
               layer.notes);
}

void ReadLayer(Reader& r, const Json& j, const std::string& path, double bpm, Layer& layer) {
  if (!r.Object(j, path,
                {"name", "wave", "duty", "partials", "volume", "pan", "envelope", "filter",
                 "tremolo", "vibrato", "pitch_end", "seed", "note", "freq", "start", "length",
                 "notes", "gate", "repeat"})) {
    return;
  }
  // The name is not stored; the call just checks that it is a string.
  r.String(j, path, "name");
  const std::string* wave = r.String(j, path, "wave");
  // Separates a "wave" of the wrong type, already reported, from one that is missing.
  if (r.failed()) return;
  if (!wave)
    return r.Fail(Reader::Path(path, "wave"), "missing (sine, triangle, saw, square or noise)");
  if (!ParseWave(*wave, layer.wave)) {
    return r.Fail(Reader::Path(path, "wave"),
                  fmt::format("unknown wave \"{}\" (sine, triangle, saw, square or noise)", *wave));
  }
  r.Number(j, path, "duty", 0.01, 0.99, layer.duty);
  ReadPartials(r, j, path, layer.partials);
  r.Number(j, path, "volume", 0, 4, layer.volume);
  r.Number(j, path, "pan", -1, 1, layer.pan);
  ReadEnvelope(r, j, path, layer.envelope);
  ReadFilter(r, j, path, layer.filter);
  ReadModulation(r, j, path, "tremolo", 1, layer.tremolo);
  ReadModulation(r, j, path, "vibrato", 12, layer.vibrato);
  r.Number(j, path, "pitch_end", 0.01, 100, layer.pitchEnd);
  // A double holds each whole number up to 4294967295 exactly, so such a seed survives the trip,
  // and the range check keeps the cast within uint32_t.
  double seed = 1;
  r.Number(j, path, "seed", 0, 4294967295.0, seed);
  layer.seed = static_cast<uint32_t>(seed);
  ReadNotes(r, j, path, bpm, layer);
}

AudioResult<Recipe> ReadRecipe(Reader& r, const Json& j) {
  Recipe recipe;
  if (r.Object(j, "",
               {"sample_rate", "bpm", "length", "bars", "loop", "normalize", "gain", "layers",
                "comment"})) {
    double rate = recipe.sampleRate;
    r.Number(j, "", "sample_rate", AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate, rate);
    recipe.sampleRate = static_cast<int>(rate);
    double bpm = 0;
    r.Number(j, "", "bpm", 20, 1000, bpm);
    r.Number(j, "", "length", 0.001, kMaxSeconds, recipe.length);
    if (j.contains("bars")) {
      double bars = 0;
      r.Number(j, "", "bars", 1, 64, bars);
      if (j.contains("length")) r.Fail("bars", "give \"length\" or \"bars\", not both");
      if (bpm <= 0) r.Fail("bars", "needs \"bpm\"");
      // A bar is four beats: 8 bars at 120 bpm give 8 * 4 * 60 / 120 = 16 seconds. The failed()
      // test also covers a missing bpm, which would divide by zero.
      if (!r.failed()) recipe.length = bars * 4 * 60.0 / bpm;
      // The limit on "length" does not cover this computed value: at 120 bpm 30 bars are exactly
      // 60 seconds and pass, 31 are refused.
      if (recipe.length > kMaxSeconds) r.Fail("bars", fmt::format("longer than {} s", kMaxSeconds));
    }
    r.Bool(j, "", "loop", recipe.loop);
    r.Number(j, "", "normalize", 0, 1, recipe.normalize);
    r.Number(j, "", "gain", 0, 4, recipe.gain);
    r.String(j, "", "comment");
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty() ||
        layers->size() > kMaxLayers) {
      r.Fail("layers", fmt::format("expected a list of 1 to {} layers", kMaxLayers));
    }
    // failed() has to be tested first, because after the check above `layers` may be the end
    // iterator or not a list.
    for (size_t i = 0; !r.failed() && i < layers->size(); ++i) {
      // The layer is added with its defaults and filled in place. If it fails, the unfinished
      // recipe is dropped below.
      ReadLayer(r, (*layers)[i], fmt::format("layers[{}]", i), bpm, recipe.layers.emplace_back());
    }
  }
  if (r.failed()) return AudioResult<Recipe>::Fail(r.error());
  return AudioResult<Recipe>::Ok(std::move(recipe));
}

}  // namespace

// Gives the equal-tempered frequency in Hz with A4 at 440, or 0 for text that is not a note. It
// takes a capital A to G, an optional # or b, and one octave digit.
float NoteFrequency(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name.size() > 4) return 0.0f;
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0.0f;
  // Octaves start at C, so A and B sit at 9 and 11, the top of their octave.
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    --semitone;
    ++i;
  }
  // Exactly one character must remain, and it must be a digit; "C10" fails. The length test comes
  // first so that "C#" is refused before name[2] is read.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.0f;
  const int octave = name[i] - '0';
  // Semitones above A4. C4 gives 0 - 9 = -9, about 261.6 Hz; Bb5 gives 12 + 10 - 9 = 13, about
  // 932.3 Hz. Cb4 has semitone -1 and so lands on B3.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return static_cast<float>(440.0 * std::exp2(fromA4 / 12.0));
}

AudioResult<Recipe> ParseRecipe(std::string_view text, const std::string& fileName) {
  Reader reader(fileName);
  if (text.size() > kMaxFileBytes) {
    reader.Fail("", fmt::format("larger than {} bytes", kMaxFileBytes));
    return AudioResult<Recipe>::Fail(reader.error());
  }
  bool tooDeep = false;
  Json::parser_callback_t depthCheck = [&](int depth, Json::parse_event_t, Json&) {
    // Once set, the flag stays set, and from then on the parser is told to drop whatever it
    // reports.
    tooDeep = tooDeep || depth > kMaxDepth;
    return !tooDeep;
  };
  // The final false turns exceptions off, so bad JSON comes back as a discarded value.
  const Json json = Json::parse(text.begin(), text.end(), depthCheck, false);
  // Tested before is_discarded, because dropping values for depth can discard the document too and
  // would be reported as invalid JSON.
  if (tooDeep) {
    reader.Fail("", fmt::format("nested more than {} levels deep", kMaxDepth));
  } else if (json.is_discarded()) {
    reader.Fail("", "not valid JSON");
  }
  if (reader.failed()) return AudioResult<Recipe>::Fail(reader.error());
  return ReadRecipe(reader, json);
}

AudioResult<Recipe> LoadRecipeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return AudioResult<Recipe>::Fail(fmt::format("{}: cannot be opened", path));
  std::string text;
  // One byte more than the limit is enough for ParseRecipe to see that a file is too large without
  // reading the rest. A file of exactly 1,048,576 bytes still passes.
  text.resize(kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter file ends the read early, which is the usual case; gcount gives the bytes that
  // really came.
  text.resize(static_cast<size_t>(in.gcount()));
  return ParseRecipe(text, path);
}

}  // namespace rc::synth
