// A tiny synthesizer: a few voices (sine, triangle, soft square, noise) with
// envelopes and pitch glides, mixed into short effects; music is a generated
// tune over a chord loop whose tails wrap around, so the file loops without
// a seam.
#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr double kTau = 6.283185307179586;

// Xorshift generator: next() walks the 32-bit state through three shifts. A state of zero would
// stay zero for ever, so the constructor turns seed 0 into 1.
struct Rng {  // small deterministic generator, so builds are reproducible
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double unit() { return (next() & 0xffffff) / double(0x1000000); }
};

// FNV-1a over the bytes of the name. Unlike std::hash, it gives the same seed with every standard
// library.
uint32_t hashName(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

enum class Wave { Sine, Triangle, Square, Noise };

// Takes the phase in cycles and uses just its fractional part, so callers may let it grow. Only
// Noise draws from rng, one number per sample; a longer noise note therefore shifts the random
// numbers that later notes get.
double osc(Wave w, double phase, Rng& rng) {
  double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(kTau * p);
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Square:
      return std::tanh(6 * std::sin(kTau * p)) * 0.7;
    case Wave::Noise:
      return rng.unit() * 2 - 1;
  }
  return 0;
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// One note: pitch glides from f0 to f1, attack/decay envelope.
struct Note {
  // Times are in seconds, frequencies in Hz. The recipes fill this struct by position in braces,
  // so a field moved or inserted here shifts the values in their calls.
  double start = 0, length = 0.2;
  double f0 = 440, f1 = 440;
  Wave wave = Wave::Sine;
  double gain = 0.5;
  double attack = 0.005, release = 0.1;
  double vibrato = 0;
};

// Adds a note into `buf`; samples past the end wrap to the start when `wrap`.
void addNote(std::vector<float>& buf, const Note& n, bool wrap, Rng& rng) {
  int start = int(n.start * kSampleRate);
  int len = int((n.length + n.release) * kSampleRate);
  double phase = 0;
  for (int i = 0; i < len; ++i) {
    double t = double(i) / kSampleRate;
    // Runs from 0 to 1 over length and stays at 1 during the release, which holds f1.
    double u = std::min(1.0, t / std::max(1e-4, n.length));
    // The glide is even in pitch, not in Hz: halfway from 300 to 700 the frequency is about 458,
    // not 500. f0 must not be zero; noise notes pass 1 for both ends.
    double f = n.f0 * std::pow(n.f1 / n.f0, u);
    if (n.vibrato > 0) f *= 1 + n.vibrato * std::sin(kTau * 5.5 * t);
    // Summing the phase step by step keeps the wave continuous while f changes; computing it as f
    // * t would bend the pitch wrongly.
    phase += f / kSampleRate;
    // Linear attack to 1, slow fall to about 0.7 at length, then an exponential release from 0.7.
    // At the end exp(-4) leaves about 0.013, so the cut is hardly heard.
    double env = t < n.attack   ? t / n.attack
                 : t < n.length ? 1.0 - 0.3 * (t - n.attack) / std::max(1e-4, n.length)
                                : 0.7 * std::exp(-(t - n.length) / (n.release / 4));
    double v = osc(n.wave, phase, rng) * env * n.gain;
    int at = start + i;
    if (at >= int(buf.size())) {
      // One-shot effects drop whatever passes the end, so a recipe's blank() must be long enough
      // for its longest tail.
      if (!wrap) break;
      at %= int(buf.size());
    }
    buf[at] += float(v);
  }
}

std::vector<float> blank(double seconds) { return std::vector<float>(size_t(seconds * kSampleRate), 0.0f); }

// Scales by the loudest sample, up as well as down, so the gains in a recipe set only the balance
// between its notes. A silent or empty buffer returns early and avoids a division by zero.
void normalize(std::vector<float>& buf, double peak) {
  float m = 0;
  for (float v : buf) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  for (float& v : buf) v = float(v / m * peak);
}

// A gentle fade at both ends of a one-shot effect removes clicks.
void fadeEdges(std::vector<float>& buf) {
  // At most 220 samples, about 5 ms. The quarter limit keeps the two fades apart in a very short
  // buffer and gives n = 0 for an empty one, so size() - 1 is not evaluated there.
  size_t n = std::min<size_t>(buf.size() / 4, 220);
  for (size_t i = 0; i < n; ++i) {
    buf[i] *= float(i) / n;
    buf[buf.size() - 1 - i] *= float(i) / n;
  }
}

// ------------------------------------------------------------------ effects

using Recipe = std::function<std::vector<float>(const Asset&, double pitch, Rng&)>;

// The recipes share a plan: blank() sets the length, each addNote() mixes in a layer, and p
// multiplies the pitches. Here a sine drops an octave under a 16 ms burst of noise.
std::vector<float> click(const Asset&, double p, Rng& r) {
  auto b = blank(0.09);
  addNote(b, {0, 0.02, 1800 * p, 900 * p, Wave::Sine, 0.8, 0.001, 0.04}, false, r);
  addNote(b, {0, 0.006, 1, 1, Wave::Noise, 0.25, 0.0005, 0.01}, false, r);
  return b;
}

std::vector<float> coin(const Asset&, double p, Rng& r) {
  auto b = blank(0.45);
  addNote(b, {0, 0.06, midiHz(88) * p, midiHz(88) * p, Wave::Square, 0.35, 0.002, 0.05}, false, r);
  addNote(b, {0.07, 0.2, midiHz(93) * p, midiHz(93) * p, Wave::Square, 0.35, 0.002, 0.15}, false, r);
  return b;
}

std::vector<float> buzz(const Asset&, double p, Rng& r) {
  auto b = blank(0.4);
  addNote(b, {0, 0.12, 180 * p, 160 * p, Wave::Square, 0.4, 0.005, 0.04}, false, r);
  addNote(b, {0.16, 0.14, 160 * p, 130 * p, Wave::Square, 0.4, 0.005, 0.06}, false, r);
  return b;
}

std::vector<float> boing(const Asset&, double p, Rng& r) {
  auto b = blank(0.4);
  addNote(b, {0, 0.25, 300 * p, 700 * p, Wave::Sine, 0.7, 0.005, 0.1, 0.04}, false, r);
  return b;
}

std::vector<float> bleat(const Asset&, double p, Rng& r) {
  auto b = blank(0.6);
  addNote(b, {0, 0.4, 420 * p, 380 * p, Wave::Triangle, 0.6, 0.02, 0.12, 0.08}, false, r);
  addNote(b, {0, 0.4, 840 * p, 760 * p, Wave::Sine, 0.2, 0.02, 0.12, 0.08}, false, r);
  return b;
}

std::vector<float> swish(const Asset&, double p, Rng& r) {
  auto b = blank(0.25);
  addNote(b, {0, 0.15, 1, 1, Wave::Noise, 0.3, 0.04, 0.06}, false, r);
  addNote(b, {0, 0.15, 500 * p, 1100 * p, Wave::Sine, 0.3, 0.03, 0.06}, false, r);
  // soften the noise with a one-pole low-pass
  float prev = 0;
  // Each output moves a quarter of the way to the input: a jump from 0 to 1 comes out as 0.25,
  // 0.44, 0.58. A smaller factor muffles more, as in boom().
  for (float& v : b) v = prev = prev + 0.25f * (v - prev);
  return b;
}

std::vector<float> rise(const Asset&, double p, Rng& r) {
  auto b = blank(0.7);
  int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    addNote(b, {i * 0.09, 0.12, midiHz(notes[i]) * p, midiHz(notes[i]) * p, Wave::Triangle, 0.5, 0.004, 0.2},
            false, r);
  return b;
}

std::vector<float> chime(const Asset&, double p, Rng& r) {
  auto b = blank(1.0);
  for (int h = 1; h <= 3; ++h)
    addNote(b,
            {0, 0.05, midiHz(84) * p * h * (h == 3 ? 1.5 / 3 * 2 : 1),
             midiHz(84) * p * h * (h == 3 ? 1.5 / 3 * 2 : 1), Wave::Sine, 0.5 / h, 0.002, 0.8},
            false, r);
  addNote(b, {0.08, 0.05, midiHz(91) * p, midiHz(91) * p, Wave::Sine, 0.35, 0.002, 0.7}, false, r);
  return b;
}

std::vector<float> pop(const Asset& a, double p, Rng& r) {
  // "step" makes a rising series: puzzle_piece_1..8 climb a scale
  static const int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14};
  // Any step above zero turns the series on; its size is not used. The clamp keeps the index
  // inside the nine entries. Index 3 picks 5, so f comes from note 81, 880 Hz before p.
  double step = a.paramNumber("step", 0) > 0 ? scale[std::clamp<long>(a.index(0, 0), 0, 8)] : 0;
  double f = midiHz(76 + step) * p;
  auto b = blank(0.25);
  addNote(b, {0, 0.05, f * 1.6, f, Wave::Sine, 0.8, 0.001, 0.1}, false, r);
  addNote(b, {0, 0.01, 1, 1, Wave::Noise, 0.15, 0.0005, 0.02}, false, r);
  return b;
}

std::vector<float> crack(const Asset&, double p, Rng& r) {
  auto b = blank(0.35);
  addNote(b, {0, 0.05, 1, 1, Wave::Noise, 0.6, 0.001, 0.15}, false, r);
  addNote(b, {0, 0.08, 300 * p, 120 * p, Wave::Triangle, 0.5, 0.001, 0.1}, false, r);
  return b;
}

std::vector<float> zap(const Asset&, double p, Rng& r) {
  auto b = blank(0.45);
  addNote(b, {0, 0.3, 1500 * p, 300 * p, Wave::Square, 0.35, 0.002, 0.1}, false, r);
  addNote(b, {0, 0.3, 1, 1, Wave::Noise, 0.1, 0.002, 0.1}, false, r);
  return b;
}

std::vector<float> boom(const Asset&, double p, Rng& r) {
  auto b = blank(0.8);
  addNote(b, {0, 0.15, 160 * p, 40 * p, Wave::Sine, 0.9, 0.002, 0.5}, false, r);
  addNote(b, {0, 0.2, 1, 1, Wave::Noise, 0.5, 0.002, 0.4}, false, r);
  float prev = 0;
  for (float& v : b) v = prev = prev + 0.15f * (v - prev);
  return b;
}

std::vector<float> whoosh(const Asset&, double p, Rng& r) {
  auto b = blank(0.6);
  addNote(b, {0, 0.35, 1, 1, Wave::Noise, 0.4, 0.15, 0.2}, false, r);
  addNote(b, {0, 0.4, 300 * p, 900 * p, Wave::Triangle, 0.25, 0.1, 0.2}, false, r);
  float prev = 0;
  for (float& v : b) v = prev = prev + 0.2f * (v - prev);
  return b;
}

std::vector<float> sparkleFx(const Asset& a, double p, Rng& r) {
  bool twice = a.param("double") == "1";
  auto b = blank(twice ? 1.4 : 0.9);
  int notes[] = {84, 88, 91, 96, 100};
  for (int rep = 0; rep < (twice ? 2 : 1); ++rep)
    for (int i = 0; i < 5; ++i)
      addNote(b,
              {rep * 0.5 + i * 0.06, 0.05, midiHz(notes[i]) * p, midiHz(notes[i]) * p, Wave::Sine, 0.4, 0.002,
               0.35},
              false, r);
  return b;
}

std::vector<float> alarm(const Asset& a, double p, Rng& r) {
  // a soft two-tone warning; looping ones are exactly one cycle long
  bool loop = a.param("loop") == "1";
  // Both notes have ended by 0.8 s, so the seam of a looping alarm falls in silence.
  auto b = blank(1.0);
  addNote(b, {0, 0.2, midiHz(81) * p, midiHz(81) * p, Wave::Triangle, 0.4, 0.01, 0.1}, loop, r);
  addNote(b, {0.5, 0.2, midiHz(77) * p, midiHz(77) * p, Wave::Triangle, 0.4, 0.01, 0.1}, loop, r);
  return b;
}

std::vector<float> fanfare(const Asset& a, double p, Rng& r) {
  bool shortOne = a.param("short") == "1";
  auto b = blank(shortOne ? 1.2 : 2.4);
  int notes[] = {67, 72, 76, 79, 84};
  double step = shortOne ? 0.08 : 0.15;
  for (int i = 0; i < 5; ++i) {
    double len = i == 4 ? (shortOne ? 0.5 : 1.2) : step * 0.9;
    addNote(b, {i * step, len, midiHz(notes[i]) * p, midiHz(notes[i]) * p, Wave::Square, 0.3, 0.005, 0.2},
            false, r);
    addNote(b,
            {i * step, len, midiHz(notes[i] - 12) * p, midiHz(notes[i] - 12) * p, Wave::Triangle, 0.3, 0.005,
             0.2},
            false, r);
  }
  return b;
}

std::vector<float> jingle(const Asset& a, double p, Rng& r) {
  bool sad = a.param("sad") == "1", longOne = a.param("long") == "1";
  static const std::vector<int> sadNotes{72, 70, 67, 63, 60}, happyNotes{72, 76, 79, 77, 81, 84},
      longNotes{67, 72, 76, 79, 76, 79, 84, 88};
  const std::vector<int>& notes = longOne ? longNotes : sad ? sadNotes : happyNotes;
  double step = longOne ? 0.22 : 0.16;
  // The last note is held for three steps plus its release and ends at most 0.69 s past
  // notes.size() * step; the extra second holds it.
  auto b = blank(notes.size() * step + 1.0);
  for (size_t i = 0; i < notes.size(); ++i) {
    double f = midiHz(notes[i]) * p;
    addNote(b, {i * step, step * (i + 1 == notes.size() ? 3 : 0.9), f, f, Wave::Triangle, 0.45, 0.005, 0.25},
            false, r);
    addNote(b, {i * step, step * 0.5, f * 2, f * 2, Wave::Sine, 0.12, 0.002, 0.1}, false, r);
  }
  return b;
}

std::vector<float> thump(const Asset&, double p, Rng& r) {
  auto b = blank(0.4);
  addNote(b, {0, 0.08, 220 * p, 90 * p, Wave::Sine, 0.9, 0.001, 0.2}, false, r);
  addNote(b, {0, 0.02, 1, 1, Wave::Noise, 0.3, 0.001, 0.05}, false, r);
  return b;
}

std::vector<float> shutter(const Asset&, double p, Rng& r) {
  auto b = blank(0.3);
  addNote(b, {0, 0.015, 1, 1, Wave::Noise, 0.7, 0.0005, 0.03}, false, r);
  addNote(b, {0.09, 0.02, 1, 1, Wave::Noise, 0.6, 0.0005, 0.05}, false, r);
  addNote(b, {0.09, 0.03, 1200 * p, 700 * p, Wave::Sine, 0.3, 0.001, 0.03}, false, r);
  return b;
}

// ------------------------------------------------------------------ music

struct Mood {
  // One bar is four beats, so bpm and the number of chords fix the length of the loop: "play" has
  // 8 bars of 4 * 60 / 132 s, about 14.5 s.
  double bpm;
  int root;                 // midi note of the key
  std::vector<int> chords;  // scale degrees of the chord loop, one per bar
  bool minorish;
  Wave lead;
};

Mood moodOf(const std::string& m) {
  if (m == "play") return {132, 62, {0, 5, 3, 4, 0, 5, 3, 4}, false, Wave::Square};
  if (m == "win") return {120, 65, {0, 3, 4, 0, 5, 3, 4, 4}, false, Wave::Square};
  if (m == "dream") return {84, 60, {0, 5, 3, 4, 0, 5, 1, 4}, true, Wave::Sine};
  if (m == "calm") return {96, 67, {0, 3, 5, 4, 0, 3, 4, 0}, false, Wave::Triangle};
  return {108, 60, {0, 3, 4, 0, 5, 3, 1, 4}, false, Wave::Triangle};  // home
}

// Composes the loop bar by bar, each part passing wrap = true so that tails of the last bar sound
// in the first. The random choices come from one generator in a fixed order: an added, removed or
// moved draw changes the melody from there on, and the shaker's noise samples count as draws too.
std::vector<float> tune(const Asset& a, double p, Rng& r) {
  Mood m = moodOf(a.param("mood", "home"));
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  const int* scale = m.minorish ? minor : major;
  // Degrees count from 0 and may leave the octave: 9 in a major key with root 60 is index 2 plus
  // one octave, 60 + 4 + 12 = 76. The extra + 7 and the floor handle negative degrees, where % and
  // integer division round towards zero.
  auto degree = [&](int d) { return m.root + scale[((d % 7) + 7) % 7] + 12 * (int(std::floor(d / 7.0))); };
  double beat = 60.0 / m.bpm;
  int bars = int(m.chords.size());
  auto buf = blank(bars * 4 * beat);
  for (int bar = 0; bar < bars; ++bar) {
    int ch = m.chords[bar];
    double t0 = bar * 4 * beat;
    // bass: root on 1 and 3, fifth on 2 and 4
    for (int b = 0; b < 4; ++b) {
      double f = midiHz(degree(ch + (b % 2 ? 4 : 0)) - 24) * p;
      addNote(buf, {t0 + b * beat, beat * 0.7, f, f, Wave::Triangle, 0.35, 0.005, 0.08}, true, r);
    }
    // soft chord pads
    for (int k = 0; k < 3; ++k) {
      // Degrees ch, ch + 2 and ch + 4 stack thirds into a triad. The pad's release runs past the
      // bar line, and in the last bar it wraps into the first.
      double f = midiHz(degree(ch + 2 * k) - 12) * p;
      addNote(buf, {t0, 4 * beat * 0.95, f, f, Wave::Sine, 0.1, 0.08, 0.3}, true, r);
    }
    // melody: chord tones on strong beats, steps between
    int prev = ch + 7;
    for (int s = 0; s < 8; ++s) {
      // The draw comes before the s % 2 test, so strong beats use one up too; swapping the
      // operands would change the later choices. About a fifth of the off-beat steps stay silent.
      if (r.unit() < 0.2 && s % 2) continue;
      // Even steps pick the root, third or fifth an octave up: with ch = 3 that is degree 10, 12
      // or 14. Odd steps move one degree from the last note played.
      int target = (s % 2 == 0) ? ch + 7 + 2 * int(r.next() % 3) : prev + (r.unit() < 0.5 ? 1 : -1);
      prev = target;
      double len = beat * 0.5 * (r.unit() < 0.25 ? 2 : 1) * 0.9;
      double f = midiHz(degree(target)) * p;
      addNote(buf, {t0 + s * beat * 0.5, len, f, f, m.lead, 0.18, 0.01, 0.12, 0.004}, true, r);
    }
    // light percussion: a shaker on off-beats
    for (int s = 0; s < 8; ++s)
      if (s % 2) addNote(buf, {t0 + s * beat * 0.5, 0.015, 1, 1, Wave::Noise, 0.05, 0.001, 0.03}, true, r);
  }
  return buf;
}

// Built on first use as a function-local static, which C++ initializes once even if several worker
// threads arrive together; afterwards it is only read.
const std::map<std::string, Recipe>& recipes() {
  static const std::map<std::string, Recipe> table = {
      {"click", click},     {"coin", coin},     {"buzz", buzz},     {"boing", boing},       {"bleat", bleat},
      {"swish", swish},     {"rise", rise},     {"chime", chime},   {"pop", pop},           {"crack", crack},
      {"zap", zap},         {"boom", boom},     {"whoosh", whoosh}, {"sparkle", sparkleFx}, {"alarm", alarm},
      {"fanfare", fanfare}, {"jingle", jingle}, {"thump", thump},   {"shutter", shutter},   {"tune", tune},
  };
  return table;
}

}  // namespace

// Seeding from the name gives two assets of one shape their own noise or melody, and one asset the
// same sound on each run; renaming a tune changes it. An unknown shape returns an empty buffer,
// which synthesizeToMp3() reports.
std::vector<float> synthesize(const Asset& asset) {
  auto it = recipes().find(asset.shape);
  if (it == recipes().end()) return {};
  Rng rng(hashName(asset.name));
  auto buf = it->second(asset, asset.paramNumber("pitch", 1.0), rng);
  bool loops = asset.param("loop") == "1";
  normalize(buf, asset.kind == "music" ? 0.6 : 0.8);
  // A loop skips the fade, because dropping to silence at the seam would be heard as a gap on each
  // round.
  if (!loops) fadeEdges(buf);
  return buf;
}

// Encodes everything into memory and opens the file only after that, so an encoder error leaves an
// existing file untouched. Once lame_init() has succeeded, each way out calls lame_close(). error
// may be null.
bool writeMp3(const std::vector<float>& samples, const std::string& path, std::string* error) {
  lame_global_flags* gf = lame_init();
  if (!gf) {
    if (error) *error = "encoder init failed";
    return false;
  }
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  lame_set_brate(gf, 96);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);  // the tag tells decoders the padding, for gapless loops
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    if (error) *error = "encoder parameters refused";
    return false;
  }
  // LAME's worst case is 1.25 bytes per sample plus 7200; the rest is room for the flush. One
  // second of sound gets 55125 + 7200 + 16384 = 78709 bytes.
  std::vector<unsigned char> mp3(samples.size() * 5 / 4 + 7200 + 16384);
  int n = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), int(samples.size()), mp3.data(),
                                        int(mp3.size()));
  if (n < 0) {
    lame_close(gf);
    if (error) *error = "encoding failed";
    return false;
  }
  int m = lame_encode_flush(gf, mp3.data() + n, int(mp3.size()) - n);
  if (m < 0) m = 0;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    lame_close(gf);
    if (error) *error = "cannot write " + path;
    return false;
  }
  bool ok = std::fwrite(mp3.data(), 1, size_t(n + m), f) == size_t(n + m);
  unsigned char tag[2880];
  // The tag is complete only after the flush. With too small a buffer the call returns the size it
  // needs, hence the check against sizeof below.
  size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
  if (ok && tagSize > 0 && tagSize <= sizeof tag) {
    // The stream begins with a placeholder frame from the encoder, and the finished tag overwrites
    // it in place.
    std::fseek(f, 0, SEEK_SET);
    ok = std::fwrite(tag, 1, tagSize, f) == tagSize;
  }
  // fclose() stands first so that the file is closed even after a failed write; it can also report
  // an error from flushing buffered data.
  ok = (std::fclose(f) == 0) && ok;
  lame_close(gf);
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

bool synthesizeToMp3(const Asset& asset, const std::string& path, std::string* error) {
  auto samples = synthesize(asset);
  if (samples.empty()) {
    if (error) *error = "no sound recipe '" + asset.shape + "'";
    return false;
  }
  return writeMp3(samples, path, error);
}

}  // namespace assetgen
