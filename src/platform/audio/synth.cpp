#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include <fmt/format.h>

namespace rc::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxLengthSeconds = 60.0;
constexpr double kMinReleaseSeconds = 0.001;  // a hard cut clicks
constexpr double kEndFadeSeconds = 0.003;     // a clip cut short fades out, not clicks
constexpr size_t kFilterUpdateFrames = 32;    // a sweeping cutoff is recomputed this often
constexpr size_t kEnvelopeStep = 16;          // frames between exact envelope values
constexpr double kDroneSeamSeconds = 0.05;    // crossfade across a looping drone's seam

// One cycle of a sine in a table: the synthesiser draws millions of samples at start-up,
// and a lookup is several times cheaper than std::sin at no audible cost.
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i)
      values_[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
  }
  // phase in cycles, 0..1
  float operator()(double phase) const {
    const double x = phase * kSize;
    const int i = static_cast<int>(x);
    const float frac = static_cast<float>(x - i);
    return values_[i] + frac * (values_[i + 1] - values_[i]);
  }

 private:
  std::array<float, kSize + 1> values_{};
};

const SineTable kSineTable;

inline float Sine(double phase) {
  return kSineTable(phase);
}

// Smooths the jump of a saw or square edge over one sample, which removes most aliasing
// from the naive waveforms.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
  }

 private:
  uint32_t state_;
};

class Oscillator {
 public:
  Oscillator(float duty, uint32_t seed)
      : duty_(duty), random_(seed), held_(random_.Next()), next_(random_.Next()) {}

  // The next sample of wave W; dt is the phase step in cycles per sample. The wave is a
  // template argument so that each wave's drawing loop has no switch inside.
  template <Wave W>
  float Next(double dt) {
    const float value = Value<W>(dt);
    phase_ += dt;
    if (phase_ >= 1.0) {
      phase_ -= std::floor(phase_);
      held_ = next_;
      next_ = random_.Next();
    }
    return value;
  }

 private:
  template <Wave W>
  float Value(double dt) {
    if constexpr (W == Wave::Sine) {
      return Sine(phase_);
    } else if constexpr (W == Wave::Triangle) {
      return static_cast<float>(4.0 * std::fabs(phase_ - 0.5) - 1.0);
    } else if constexpr (W == Wave::Saw) {
      return static_cast<float>(2.0 * phase_ - 1.0 - PolyBlep(phase_, dt));
    } else if constexpr (W == Wave::Square) {
      double v = phase_ < duty_ ? 1.0 : -1.0;
      v += PolyBlep(phase_, dt);
      double t = phase_ + 1.0 - duty_;
      if (t >= 1.0) t -= 1.0;
      v -= PolyBlep(t, dt);
      return static_cast<float>(v);
    } else {
      if (dt <= 0.0) return random_.Next();
      return held_ + static_cast<float>(phase_) * (next_ - held_);
    }
  }

  double duty_;
  double phase_ = 0.0;
  Random random_;
  float held_;
  float next_;
};

class Biquad {
 public:
  // Only called for a real filter type; a default Biquad passes samples through.
  void Set(FilterType type, double cutoff, double q, int rate) { Retune(type, cutoff, q, rate); }

  // New coefficients, same state: a sweep moves without a click.
  void Retune(FilterType type, double cutoff, double q, int rate) {
    const double w0 = 2.0 * kPi * std::clamp(cutoff, 10.0, 0.45 * rate) / rate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case FilterType::LowPass:
        b0 = (1.0 - cosw) / 2.0;
        b1 = 1.0 - cosw;
        b2 = b0;
        break;
      case FilterType::HighPass:
        b0 = (1.0 + cosw) / 2.0;
        b1 = -(1.0 + cosw);
        b2 = b0;
        break;
      case FilterType::BandPass:
      case FilterType::None:
        b0 = alpha;
        b2 = -alpha;
        break;
    }
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
  }

  float Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Falls from 1 to 0 over u = 0..1, quickly at first.
inline double Taper(double u) {
  return std::exp(-5.0 * u) * (1.0 - u);
}

double HeldLevel(const Envelope& e, double t) {
  if (t < e.attack) return t / e.attack;
  if (e.decay <= 0.0f) return e.sustain;
  const double u = (t - e.attack) / e.decay;
  if (u >= 1.0) return e.sustain;
  return e.sustain + (1.0 - e.sustain) * Taper(u);
}

double Release(const Envelope& e) {
  return std::max<double>(e.release, kMinReleaseSeconds);
}

double EnvelopeLevel(const Envelope& e, double t, double held) {
  if (t < held) return HeldLevel(e, t);
  const double u = (t - held) / Release(e);
  if (u >= 1.0) return 0.0;
  return HeldLevel(e, held) * Taper(u);
}

double NoteEnd(const Layer& layer, const Note& note) {
  return note.start + note.length + Release(layer.envelope);
}

// A rate (Hz) rounded to a whole number of cycles per loop, so a looping drone's
// modulation lines up with itself at the seam.
double WholeCyclesPerLoop(double rate, double loopSeconds) {
  if (loopSeconds <= 0.0 || rate <= 0.0) return rate;
  return std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds;
}

// Per-sample phase steps of one partial: the base step bent by the glide and the vibrato.
class PitchCurve {
 public:
  PitchCurve(const Layer& layer, const Note& note, int rate, double loopSeconds)
      : heldFrames_(std::max(1.0, note.length * rate)),
        glidePerFrame_(std::pow(static_cast<double>(layer.pitchEnd), 1.0 / heldFrames_)),
        vibratoStep_(WholeCyclesPerLoop(layer.vibrato.rate, loopSeconds) / rate),
        vibratoDepth_(layer.vibrato.depth / 12.0) {}

  // No glide and no vibrato: every step is the base step.
  bool Steady() const { return glidePerFrame_ == 1.0 && vibratoDepth_ == 0.0; }

  double Next(double base) {
    double dt = base * glide_;
    if (vibratoDepth_ != 0.0) {
      // A vibrato moves a few times a second: its exp2 is worked out every few frames.
      if (vibratoCountdown_-- == 0) {
        vibratoCountdown_ = kVibratoUpdateFrames - 1;
        vibrato_ = std::exp2(vibratoDepth_ * Sine(vibratoPhase_));
      }
      dt *= vibrato_;
      vibratoPhase_ += vibratoStep_;
      if (vibratoPhase_ >= 1.0) vibratoPhase_ -= 1.0;
    }
    if (frame_++ < heldFrames_) glide_ *= glidePerFrame_;
    return std::min(dt, 0.5);
  }

 private:
  double heldFrames_;
  double glidePerFrame_;
  double vibratoStep_;
  double vibratoDepth_;
  static constexpr int kVibratoUpdateFrames = 8;
  double glide_ = 1.0;
  double vibratoPhase_ = 0.0;
  double vibrato_ = 1.0;
  int vibratoCountdown_ = 0;
  double frame_ = 0.0;
};

template <Wave W>
void DrawPartial(Oscillator& osc, PitchCurve& pitch, double base, float amplitude,
                 std::vector<float>& voice) {
  if (pitch.Steady()) {
    const double dt = std::min(base, 0.5);
    for (float& sample : voice) sample += amplitude * osc.Next<W>(dt);
    return;
  }
  for (float& sample : voice) sample += amplitude * osc.Next<W>(pitch.Next(base));
}

// Draws one note (all its frequencies and partials) into `voice`, dry, at full level. For a
// drone (loopFrames > 0) each partial's pitch is nudged so that it runs a whole number of
// cycles per loop and meets itself at the seam.
void DrawOscillators(const Layer& layer, const Note& note, uint32_t seed, int rate,
                     size_t loopFrames, std::vector<float>& voice) {
  const double loopSeconds = static_cast<double>(loopFrames) / rate;
  std::vector<float> chord = note.frequencies;
  if (chord.empty()) chord.push_back(0.0f);
  for (size_t c = 0; c < chord.size(); ++c) {
    for (size_t p = 0; p < layer.partials.size(); ++p) {
      const Partial& partial = layer.partials[p];
      double base = static_cast<double>(chord[c]) * partial.ratio / rate;
      if (loopFrames > 0 && base > 0.0) {
        PitchCurve probe(layer, note, rate, loopSeconds);
        double cycles = 0.0;
        for (size_t i = 0; i < loopFrames; ++i) cycles += probe.Next(base);
        if (cycles >= 0.5) base *= std::round(cycles) / cycles;
      }
      Oscillator osc(layer.duty, seed + static_cast<uint32_t>(c * 31 + p * 7));
      PitchCurve pitch(layer, note, rate, loopSeconds);
      switch (layer.wave) {
        case Wave::Sine:
          DrawPartial<Wave::Sine>(osc, pitch, base, partial.amplitude, voice);
          break;
        case Wave::Triangle:
          DrawPartial<Wave::Triangle>(osc, pitch, base, partial.amplitude, voice);
          break;
        case Wave::Saw:
          DrawPartial<Wave::Saw>(osc, pitch, base, partial.amplitude, voice);
          break;
        case Wave::Square:
          DrawPartial<Wave::Square>(osc, pitch, base, partial.amplitude, voice);
          break;
        case Wave::Noise:
          DrawPartial<Wave::Noise>(osc, pitch, base, partial.amplitude, voice);
          break;
      }
    }
  }
}

// Applies envelope, velocity, tremolo and filter to a dry voice. The envelope is evaluated
// every kEnvelopeStep frames and interpolated between, which is inaudible and keeps exp()
// out of the per-sample loop.
void ShapeVoice(const Layer& layer, const Note& note, int rate, size_t loopFrames,
                std::vector<float>& voice) {
  const double loopSeconds = static_cast<double>(loopFrames) / rate;
  const double tremoloStep = WholeCyclesPerLoop(layer.tremolo.rate, loopSeconds) / rate;
  double tremoloPhase = 0.75;  // starts at the crest: full level
  const Filter& f = layer.filter;
  const bool sweeping = f.cutoffEnd != f.cutoff;
  const double sweep = f.cutoffEnd / f.cutoff;
  const double heldFrames = std::max(1.0, note.length * rate);
  Biquad filter;
  if (f.type != FilterType::None) filter.Set(f.type, f.cutoff, f.q, rate);

  auto envelopeAt = [&](size_t frame) {
    return note.velocity *
           EnvelopeLevel(layer.envelope, static_cast<double>(frame) / rate, note.length);
  };
  double level0 = envelopeAt(0);
  double level1 = envelopeAt(kEnvelopeStep);
  for (size_t i = 0; i < voice.size(); ++i) {
    const size_t k = i % kEnvelopeStep;
    if (k == 0 && i > 0) {
      level0 = level1;
      level1 = envelopeAt(i + kEnvelopeStep);
    }
    double level = level0 + (level1 - level0) * (static_cast<double>(k) / kEnvelopeStep);
    if (layer.tremolo.depth > 0.0f) {
      level *= 1.0 - layer.tremolo.depth * (0.5 + 0.5 * Sine(tremoloPhase));
      tremoloPhase += tremoloStep;
      if (tremoloPhase >= 1.0) tremoloPhase -= 1.0;
    }
    float x = static_cast<float>(voice[i] * level);
    if (f.type != FilterType::None) {
      if (sweeping && i % kFilterUpdateFrames == 0) {
        const double u = std::min(1.0, static_cast<double>(i) / heldFrames);
        filter.Retune(f.type, f.cutoff * std::pow(sweep, u), f.q, rate);
      }
      x = filter.Process(x);
    }
    voice[i] = x;
  }
}

struct Output {
  std::vector<float> left;
  std::vector<float> right;  // empty when mono
};

// A looping clip's note that sounds through the whole loop (an engine hum, running water):
// instead of ending and restarting, it is drawn a little past the loop's end and that part
// is crossfaded into its beginning, so the wave runs on across the seam.
bool IsDrone(const Note& note, double loopLength) {
  return loopLength > 0.0 && note.start <= 0.0 && note.length >= loopLength;
}

// Pitched drones meet themselves in phase at the seam, so a linear fade keeps their level;
// noise does not, and an equal-power fade keeps its loudness instead.
void CrossfadeSeam(std::vector<float>& voice, size_t loopFrames, bool equalPower) {
  const size_t fade = voice.size() - loopFrames;
  for (size_t i = 0; i < fade; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(fade);
    const double head = equalPower ? std::sin(0.5 * kPi * u) : u;
    const double tail = equalPower ? std::cos(0.5 * kPi * u) : 1.0 - u;
    voice[i] = static_cast<float>(voice[i] * head + voice[loopFrames + i] * tail);
  }
  voice.resize(loopFrames);
}

// The note's sound at full level, before volume and pan: oscillators, envelope, tremolo and
// filter. A looping drone comes back exactly one loop long.
std::vector<float> RenderVoice(const Layer& layer, const Note& note, uint32_t seed, int rate,
                               double loopLength) {
  const bool drone = IsDrone(note, loopLength);
  const auto loopFrames = static_cast<size_t>(std::ceil(loopLength * rate));
  Note shaped = note;
  auto frames = static_cast<size_t>(std::ceil((note.length + Release(layer.envelope)) * rate));
  if (drone) {
    shaped.length = loopLength + 1.0;  // held across the seam: no release inside the loop
    frames = loopFrames + static_cast<size_t>(kDroneSeamSeconds * rate);
  }
  std::vector<float> voice(frames, 0.0f);
  const size_t droneFrames = drone ? loopFrames : 0;
  DrawOscillators(layer, shaped, seed, rate, droneFrames, voice);
  ShapeVoice(layer, shaped, rate, droneFrames, voice);
  if (drone) CrossfadeSeam(voice, loopFrames, layer.wave == Wave::Noise);
  return voice;
}

void AddVoice(const Layer& layer, const std::vector<float>& voice, size_t first, Output& out) {
  if (first >= out.left.size()) return;
  const float left = layer.volume * std::min(1.0f, 1.0f - layer.pan);
  const float right = layer.volume * std::min(1.0f, 1.0f + layer.pan);
  const size_t count = std::min(voice.size(), out.left.size() - first);
  for (size_t i = 0; i < count; ++i) {
    out.left[first + i] += voice[i] * left;
    if (!out.right.empty()) out.right[first + i] += voice[i] * right;
  }
}

// Music repeats itself: a pitched layer's notes with the same pitches, length and velocity
// sound exactly alike, so each is drawn once and added wherever it plays. Noise differs
// from hit to hit and is always drawn anew.
void MixLayer(const Layer& layer, size_t index, int rate, double loopLength, Output& out) {
  using Key = std::tuple<std::vector<float>, double, float>;
  std::map<Key, std::vector<float>> drawn;
  for (size_t n = 0; n < layer.notes.size(); ++n) {
    const Note& note = layer.notes[n];
    const auto first = static_cast<int64_t>(std::llround(note.start * rate));
    if (first < 0 || static_cast<size_t>(first) >= out.left.size()) continue;
    const uint32_t seed = layer.seed * 2654435761u + static_cast<uint32_t>(n * 97 + index);
    if (layer.wave == Wave::Noise || IsDrone(note, loopLength)) {
      AddVoice(layer, RenderVoice(layer, note, seed, rate, loopLength), first, out);
      continue;
    }
    Key key{note.frequencies, note.length, note.velocity};
    auto it = drawn.find(key);
    if (it == drawn.end()) {
      it = drawn.emplace(std::move(key), RenderVoice(layer, note, seed, rate, loopLength)).first;
    }
    AddVoice(layer, it->second, first, out);
  }
}

void FoldTail(std::vector<float>& channel, size_t length) {
  for (size_t i = length; i < channel.size(); ++i) channel[i % length] += channel[i];
  channel.resize(length);
}

void FadeEnd(std::vector<float>& channel, int rate) {
  const size_t fade = std::min(channel.size(), static_cast<size_t>(kEndFadeSeconds * rate));
  for (size_t i = 0; i < fade; ++i) {
    channel[channel.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
}

}  // namespace

double RecipeLength(const Recipe& recipe) {
  if (recipe.length > 0.0) return recipe.length;
  double end = 0.0;
  for (const Layer& layer : recipe.layers) {
    for (const Note& note : layer.notes) end = std::max(end, NoteEnd(layer, note));
  }
  return end;
}

AudioResult<ClipPtr> Render(const Recipe& recipe, const std::string& name) {
  using R = AudioResult<ClipPtr>;
  const int rate = recipe.sampleRate;
  const double length = RecipeLength(recipe);
  if (!(length > 0.0) || length > kMaxLengthSeconds) {
    return R::Fail(
        fmt::format("{}: length {:.3f} s is outside 0..{} s", name, length, kMaxLengthSeconds));
  }
  if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate) {
    return R::Fail(fmt::format("{}: sample rate {} Hz is outside {}..{} Hz", name, rate,
                               AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate));
  }
  const bool stereo = std::any_of(recipe.layers.begin(), recipe.layers.end(),
                                  [](const Layer& l) { return l.pan != 0.0f; });
  const auto lengthFrames = static_cast<size_t>(std::ceil(length * rate));
  size_t renderFrames = lengthFrames;
  if (recipe.loop) {
    double end = length;
    for (const Layer& layer : recipe.layers) {
      for (const Note& note : layer.notes) end = std::max(end, NoteEnd(layer, note));
    }
    // A tail longer than the loop would fold over itself more than once; cap it.
    renderFrames = std::min(static_cast<size_t>(std::ceil(end * rate)), 2 * lengthFrames);
  }

  Output out;
  out.left.assign(renderFrames, 0.0f);
  if (stereo) out.right.assign(renderFrames, 0.0f);
  for (size_t l = 0; l < recipe.layers.size(); ++l) {
    MixLayer(recipe.layers[l], l, rate, recipe.loop ? length : 0.0, out);
  }
  for (std::vector<float>* channel : {&out.left, &out.right}) {
    if (channel->empty()) continue;
    if (recipe.loop) {
      FoldTail(*channel, lengthFrames);
    } else {
      FadeEnd(*channel, rate);
    }
  }

  float scale = recipe.gain;
  if (recipe.normalize > 0.0f) {
    float peak = 0.0f;
    for (float s : out.left) peak = std::max(peak, std::fabs(s));
    for (float s : out.right) peak = std::max(peak, std::fabs(s));
    if (peak > 0.0f) scale *= recipe.normalize / peak;
  }
  std::vector<float> samples(stereo ? 2 * lengthFrames : lengthFrames);
  for (size_t i = 0; i < lengthFrames; ++i) {
    if (stereo) {
      samples[2 * i] = std::clamp(out.left[i] * scale, -1.0f, 1.0f);
      samples[2 * i + 1] = std::clamp(out.right[i] * scale, -1.0f, 1.0f);
    } else {
      samples[i] = std::clamp(out.left[i] * scale, -1.0f, 1.0f);
    }
  }
  return AudioClip::Make(name, std::move(samples), stereo ? 2 : 1, rate);
}

}  // namespace rc::synth
