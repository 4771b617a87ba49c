/*
 * Synthesises car sounds from sines and filtered noise. The public functions that return clips go
 * through Cached, which hands back the clip kept under a key or builds one from a frame count and
 * a function that makes the samples. That function runs later, so the count given up front and the
 * length of the vector it returns must come from the same arithmetic. Noise is seeded from
 * constants and arguments. Named turns a resource name back into a call of Impact or
 * BarrelRolling, and a global's initialiser registers it under "CarSounds/".
 */
#include "content/sounds/car_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "content/sounds/sound_synthesis.h"
#include "engine/runtime/resources.h"

namespace CarSounds {
namespace {

using SoundSynthesis::kTau;
using SoundSynthesis::Noise;

// A mono clip of `seconds` whose samples `make` gives when it is first played: a run without
// sound never makes them. The frames are counted as the shapers below count them.
int FramesOf(float seconds) {
  return static_cast<int>(seconds * kRate);
}
template <class F>
Ptr<AudioClip> OnUse(const std::string& name, int frames, F make) {
  return AudioClip::CreateMadeOnUse(name, frames, 1, kRate, std::move(make));
}

// Scales the samples so that the largest magnitude equals `peak`: a clip that reaches 0.25 is
// doubled for a peak of 0.5. Starting from 1e-6 rather than zero keeps the division defined for an
// empty or silent clip.
void Normalize(std::vector<float>& s, float peak) {
  float most = 1e-6f;
  for (float v : s) most = std::max(most, std::abs(v));
  for (float& v : s) v *= peak / most;
}

std::mutex g_mutex;
std::map<std::string, Ptr<AudioClip>> g_clips;

// Runs `make` at most once per key as long as it returns a clip; a null result stays in the map as
// null, so the next request tries again. The lock is held while `make` runs and std::mutex is not
// recursive, so `make` must not call Cached or any function built on it.
template <class F>
Ptr<AudioClip> Cached(const std::string& key, F make) {
  std::lock_guard lock(g_mutex);
  Ptr<AudioClip>& clip = g_clips[key];
  if (!clip) clip = make();
  return clip;
}

// An engine loop's length: whole crank cycles (two turns) in about half a second.
struct LoopLength {
  int cycles;
  int frames;
};
// At 900 rpm there are 7.5 cycles a second, half a second holds 3.75, rounded to 4, and the loop
// is 4 * 44100 / 7.5 = 23520 frames. At least one cycle is kept at very low speeds. `rpm` must be
// above zero, because the cycle rate is a divisor.
LoopLength EngineLoopLength(float rpm) {
  double cycleHz = rpm / 120.0;
  int cycles = std::max(1, static_cast<int>(std::round(cycleHz * 0.5)));
  return {cycles, static_cast<int>(std::round(cycles * kRate / cycleHz))};
}

std::vector<float> EngineSamples(int cylinders, float rpm) {
  const auto [cycles, n] = EngineLoopLength(rpm);
  // Worked back from the rounded frame count, not taken from rpm, so that every harmonic completes
  // whole periods in n frames. At 2200 rpm, 9 cycles take 21649 frames and the frequency becomes
  // about 18.3334 Hz instead of 18.3333.
  double fundamental = static_cast<double>(kRate) * cycles / n;  // cycle frequency of the loop
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  Noise noise(static_cast<uint32_t>(cylinders * 1000 + static_cast<int>(rpm)));
  if (cylinders <= 0) {
    // An electric motor: a clean whine and its inverter's overtone.
    for (int h : {8, 16, 24, 40}) {
      // Whole multiples of the cycle frequency, so these tones also end on a full period. At 12000
      // rpm the cycle is 100 Hz and the four tones lie at 800, 1600, 2400 and 4000 Hz.
      double a = 1.0 / h, f = fundamental * h;
      for (int i = 0; i < n; ++i) out[i] += static_cast<float>(a * std::sin(kTau * f * i / kRate));
    }
    Normalize(out, 0.5f);
    return out;
  }
  double firing = cylinders;  // every cylinder fires once per cycle
  // Harmonics stop near 5 kHz or at number 400, whichever comes first: at 900 rpm the cap of 400
  // ends them at 3000 Hz, at 7400 rpm the frequency limit leaves 81.
  int most = std::min(static_cast<int>(5000.0 / fundamental), 400);
  for (int h = 1; h <= most; ++h) {
    double rel = h / firing;
    // With four cylinders, harmonics 4, 8, 12 and so on are firing harmonics, with strengths 1,
    // 0.54, 0.37 before the roll-off. Those between get a weaker, partly random strength, which
    // gives the unevenness. The tolerance absorbs rounding in the division.
    bool fire = std::abs(rel - std::round(rel)) < 1e-6;
    double a =
        fire ? 1.0 / std::pow(rel, 0.9)
             : 0.22 / std::sqrt(static_cast<double>(h)) * (0.5 + 0.5 * std::abs(noise.Next()));
    // The exhaust rolls the top off.
    a *= 1.0 / (1.0 + std::pow(fundamental * h / 1800.0, 2));
    // Drawn before the quiet harmonics are skipped, so changing the threshold below does not shift
    // the random values that later harmonics receive.
    double phase = kTau * noise.Next();
    if (a < 0.004) continue;
    // A sine by recurrence: each sample from the two before it.
    double w = kTau * fundamental * h / kRate, c = 2 * std::cos(w);
    // Uses sin(x + w) = 2cos(w)sin(x) - sin(x - w). s0 is the first sample and s1 the one that
    // would precede it, so both are needed to start; after that a sample costs one multiplication
    // instead of a sine.
    double s1 = a * std::sin(phase - w), s0 = a * std::sin(phase);
    for (int i = 0; i < n; ++i) {
      out[i] += static_cast<float>(s0);
      double next = c * s0 - s1;
      s1 = s0, s0 = next;
    }
  }
  // Bringing the sum to 1 first gives the saturation the same drive at every speed and cylinder
  // count. The loudest sample then ends at tanh(1.8) * 0.55, about 0.52.
  Normalize(out, 1.0f);
  for (float& v : out) v = std::tanh(1.8f * v) * 0.55f;
  return out;
}

// Straight ramps up over `attack` and down over `release`, both in seconds; if they overlap, the
// lower one wins and full level is not reached. Neither may be zero, as the first sample would
// then be 0 / 0. Callers that want almost no ramp pass 1e-4, about four samples.
std::vector<float> Envelope(int n, float attack, float release) {
  std::vector<float> e(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate, left = static_cast<float>(n - i) / kRate;
    e[i] = std::min({1.0f, t / attack, left / release});
  }
  return e;
}

// White noise through a one-pole low pass, times an envelope.
std::vector<float> ShapedNoise(float seconds, float cutoffHz, uint32_t seed, float attack,
                               float release) {
  int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(static_cast<size_t>(n));
  Noise noise(seed);
  // k is the share of the distance to the new noise value that y covers per sample. A 900 Hz
  // cutoff gives about 0.12; a higher cutoff moves k towards 1 and lets more treble through.
  float k = 1 - std::exp(-static_cast<float>(kTau) * cutoffHz / kRate), y = 0;
  std::vector<float> env = Envelope(n, attack, release);
  for (int i = 0; i < n; ++i) {
    y += k * (noise.Next() - y);
    out[i] = y * env[i];
  }
  return out;
}

// One struck body: decaying partials (frequency, amplitude, decay time) over a burst of
// low-passed noise, the whole scaled by how hard it was hit.
struct Strike {
  std::vector<std::array<float, 3>> modes;
  float noiseCutoff, noiseAmount, noiseDecay, seconds;
};

Strike StrikeOf(ImpactSurface surface, int level) {
  // Harder hits ring longer, brighter and with more grit.
  const float hard = 1.0f - 0.35f * static_cast<float>(level);
  switch (surface) {
    case ImpactSurface::Metal:
      return {{{187, 1.0f, 0.55f * hard},
               {431, 0.8f, 0.42f * hard},
               {762, 0.6f, 0.33f * hard},
               {1149, 0.45f, 0.26f * hard},
               {1713, 0.3f, 0.18f * hard},
               {2480, 0.2f, 0.1f * hard}},
              2600 + 2400 * hard,
              0.7f * hard,
              0.03f + 0.04f * hard,
              0.35f + 0.7f * hard};
    case ImpactSurface::Concrete:
      return {{{62, 1.0f, 0.09f * hard}, {118, 0.5f, 0.06f * hard}, {241, 0.25f, 0.04f}},
              1200 + 2200 * hard,
              1.1f * hard + 0.2f,
              0.04f + 0.12f * hard,
              0.25f + 0.45f * hard};
    case ImpactSurface::Tyres:
      return {{{96, 1.0f, 0.12f * hard}, {151, 0.4f, 0.08f}, {233, 0.15f, 0.05f}},
              700 + 600 * hard,
              0.35f * hard,
              0.03f + 0.05f * hard,
              0.2f + 0.25f * hard};
  }
  // Reached only by a value outside the enum: no modes and zero seconds, hence no samples.
  return {};
}

// The seed alone separates variants of one strike: it shifts each partial's frequency by a share
// of `pitchSpread`, sets its starting phase and feeds the noise burst. The draws share one
// generator, so adding a mode also changes the noise that follows.
std::vector<float> StrikeSamples(const Strike& strike, uint32_t seed, float pitchSpread) {
  int n = static_cast<int>(strike.seconds * kRate);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  Noise noise(seed);
  for (const auto& [hz, amplitude, decay] : strike.modes) {
    double f = hz * (1 + pitchSpread * noise.Next());
    double phase = kTau * noise.Next();
    for (int i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      // A rubbery body's pitch sags as it gives; a rigid one's stays.
      out[i] +=
          static_cast<float>(amplitude * std::exp(-t / decay) * std::sin(phase + kTau * f * t));
    }
  }
  float k = 1 - std::exp(-static_cast<float>(kTau) * strike.noiseCutoff / kRate), y = 0;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    y += k * (noise.Next() - y);
    out[i] += strike.noiseAmount * y * 3.0f * std::exp(-t / strike.noiseDecay);
  }
  // A few samples of attack, so the hit does not click, and a fade into silence at the end.
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate, left = static_cast<float>(n - i) / kRate;
    // The rise takes about 66 samples. It is needed because the partials start at random phases,
    // so their sum is seldom zero at the first sample.
    out[i] *= std::min({1.0f, t / 0.0015f, left / 0.05f});
  }
  return out;
}

// Indexed by the value of ImpactSurface, so the order must match the enum. Impact builds names
// from both tables and Named parses with them, so a changed word changes the resource names too.
constexpr const char* kSurfaceNames[] = {"Metal", "Concrete", "Tyres"};
constexpr const char* kLevelNames[] = {"High", "Medium", "Low"};

void InstallProvider() {
  static std::once_flag once;
  std::call_once(once, [] { SoundSynthesis::ProvideClips("CarSounds/", &Named); });
}

// Exists for the side effect of its initialiser, which registers the provider without an explicit
// call from elsewhere. The once flag keeps a repeated call from registering twice.
[[maybe_unused]] const bool kInstalled = (InstallProvider(), true);

constexpr float kStarterSeconds = 1.1f;

// The starter motor's whirr, slow cranking pulses, then the engine catching.
std::vector<float> StarterSamples(int cylinders) {
  float seconds = kStarterSeconds;
  int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(static_cast<size_t>(n));
  // At least two cylinders, so that an electric car's 0 does not select the motor whine here. The
  // loop is about 0.46 s long, shorter than the clip, which is why it is read modulo its size
  // below.
  std::vector<float> catchLoop = EngineSamples(std::max(cylinders, 2), 1300);
  Noise noise(7);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float crank = 0.5f + 0.5f * std::sin(static_cast<float>(kTau) * 9.0f * t);
    float motor = 0.25f * std::sin(static_cast<float>(kTau) * 210.0f * t) * crank +
                  0.08f * noise.Next() * crank;
    // 0 until 0.7 s, then 1 from 0.85 s on: the motor fades out by the same share as the engine
    // fades in.
    float caught = std::clamp((t - 0.7f) / 0.15f, 0.0f, 1.0f);
    out[i] = motor * (1 - caught) * std::min(1.0f, t / 0.02f) +
             catchLoop[static_cast<size_t>(i) % catchLoop.size()] * caught *
                 std::min(1.0f, (seconds - t) / 0.05f);
  }
  return out;
}

constexpr float kBarrelSeconds = 1.6f;

// The barrel turns about twice a second: each turn a rumble swell and a rim clank.
std::vector<float> BarrelRollingSamples() {
  const float seconds = kBarrelSeconds;
  int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  Noise noise(97);
  float low = 0, k = 1 - std::exp(-static_cast<float>(kTau) * 240.0f / kRate);
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    low += k * (noise.Next() - low);
    float turn = 0.6f + 0.4f * std::sin(static_cast<float>(kTau) * 2.2f * t);
    out[i] = 2.5f * low * turn;
  }
  Strike clank = StrikeOf(ImpactSurface::Metal, 2);
  // Clanks start at 0.1, 0.55 and 1.0 s, close to one per turn of the 2.2 Hz swell above. Each has
  // its own seed, so they differ slightly. The bound on the sum cuts a clank that would run past
  // the end.
  for (int hit = 0; hit < 3; ++hit) {
    std::vector<float> c = StrikeSamples(clank, static_cast<uint32_t>(120 + hit), 0.04f);
    size_t at = static_cast<size_t>((0.1f + 0.45f * hit) * kRate);
    for (size_t i = 0; i < c.size() && at + i < out.size(); ++i) out[at + i] += 0.35f * c[i];
  }
  // Applied after the clanks are mixed in, so they fade with the rumble over the last 0.4 s.
  std::vector<float> env = Envelope(n, 0.05f, 0.4f);
  for (int i = 0; i < n; ++i) out[i] *= env[i];
  Normalize(out, 0.6f);
  return out;
}

}  // namespace

// Returns a static array that the caller must not free, and writes its length to `count`, which
// must not be null. Zero or fewer cylinders selects the electric set, the same test as in
// EngineSamples.
const float* LoopRpms(int cylinders, int* count) {
  static const float kPiston[] = {900, 2200, 3800, 5600, 7400};
  static const float kElectric[] = {1500, 6000, 12000};
  if (cylinders <= 0) {
    *count = 3;
    return kElectric;
  }
  *count = 5;
  return kPiston;
}

// The engine's sounds are the costly ones to make, and a run without sound never hears them:
// they are made when first played.
Ptr<AudioClip> EngineLoop(int cylinders, float rpm) {
  // The key keeps only the whole part of rpm, so 900.2 and 900.9 share the clip of whichever was
  // requested first.
  std::string key =
      "engine_" + std::to_string(cylinders) + "_" + std::to_string(static_cast<int>(rpm));
  // The outer lambda runs at once and may capture by reference. The inner one outlives this call,
  // so it copies its two values.
  return Cached(key, [&] {
    return AudioClip::CreateMadeOnUse(key, EngineLoopLength(rpm).frames, 1, kRate,
                                      [cylinders, rpm] { return EngineSamples(cylinders, rpm); });
  });
}

Ptr<AudioClip> Starter(int cylinders) {
  const int frames = static_cast<int>(kStarterSeconds * kRate);
  return Cached("starter_" + std::to_string(cylinders), [&] {
    return AudioClip::CreateMadeOnUse("starter", frames, 1, kRate,
                                      [cylinders] { return StarterSamples(cylinders); });
  });
}

Ptr<AudioClip> GearShift(int variant) {
  return Cached("gear_" + std::to_string(variant), [&] {
    return OnUse("gear", FramesOf(0.18f), [variant] {
      // A mechanical clunk: a short low thump and a click.
      std::vector<float> out = ShapedNoise(0.18f, 900, 11 + variant, 0.002f, 0.12f);
      // Adds a thump of 70, 80 or 90 Hz for variants 0 to 2. It starts at the sine's zero, and the
      // decay leaves about 5% after 0.1 s.
      for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        out[i] += 0.6f * std::sin(static_cast<float>(kTau) * (70.0f + 10 * variant) * t) *
                  std::exp(-t * 30);
      }
      Normalize(out, 0.7f);
      return out;
    });
  });
}

Ptr<AudioClip> GearShiftFx() {
  return Cached("gearfx", [] {
    return OnUse("gearfx", FramesOf(0.35f), [] {
      // The exhaust's crackle on the shift: a few sharp pops.
      std::vector<float> out(static_cast<size_t>(FramesOf(0.35f)), 0.0f);
      Noise noise(21);
      for (int pop = 0; pop < 4; ++pop) {
        // Pops are spaced 0.07 s apart from 0.02 s, each shifted by up to 0.02 s for a noise value
        // of magnitude 1; a draw of -1 puts the first at time zero. A larger shift could make the
        // time negative, which size_t cannot hold.
        size_t at = static_cast<size_t>((0.02f + 0.07f * pop + 0.02f * noise.Next()) * kRate);
        for (size_t i = 0; i < 1200 && at + i < out.size(); ++i) {
          out[at + i] +=
              noise.Next() * std::exp(-static_cast<float>(i) / 180.0f) * (1.0f - 0.15f * pop);
        }
      }
      Normalize(out, 0.8f);
      return out;
    });
  });
}

Ptr<AudioClip> TurboWhistle() {
  return Cached("turbo", [] {
    return OnUse("turbo", kRate / 2, [] {
      // A whistle at a whole number of periods per loop, with a breath of air.
      int n = kRate / 2;
      std::vector<float> out(static_cast<size_t>(n));
      // Must come out at least n samples long, since the loop below reads it by the same index:
      // 0.5 s and kRate / 2 both give 22050.
      std::vector<float> air = ShapedNoise(0.5f, 5000, 31, 1e-4f, 1e-4f);
      for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        out[i] = 0.35f * std::sin(static_cast<float>(kTau) * 1600.0f * t) +
                 0.12f * std::sin(static_cast<float>(kTau) * 3200.0f * t) + 0.08f * air[i];
      }
      // Fade the noise's ends into each other.
      for (int i = 0; i < 400; ++i) {
        float w = static_cast<float>(i) / 400;
        out[i] = out[i] * w + out[n - 400 + i] * (1 - w);
      }
      return out;
    });
  });
}

Ptr<AudioClip> BlowOff(int variant) {
  return Cached("blowoff_" + std::to_string(variant), [&] {
    return OnUse("blowoff", FramesOf(0.45f), [variant] {
      std::vector<float> out =
          ShapedNoise(0.45f, 3500 + 700 * variant, 41 + variant, 0.005f, 0.35f);
      Normalize(out, 0.7f);
      return out;
    });
  });
}

Ptr<AudioClip> TyreSqueal() {
  return Cached("tyre", [] {
    return OnUse("tyre", kRate, [] {
      // A squeal whose pitch wavers, looped over whole wobble periods.
      int n = kRate;
      std::vector<float> out(static_cast<size_t>(n));
      double phase = 0;
      Noise noise(51);
      for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 1100 + 60 * std::sin(kTau * 3 * t) + 25 * std::sin(kTau * 7 * t);
        // The phase is summed step by step because the pitch moves; multiplying the current
        // frequency by t would bend it wrongly. The wobbles average out over the second, leaving
        // 1100 turns, and the overtone makes 2.03 * 1100 = 2233, also whole.
        phase += kTau * f / kRate;
        out[i] = static_cast<float>(0.4 * std::sin(phase) + 0.12 * std::sin(2.03 * phase)) +
                 0.05f * noise.Next();
      }
      // Close the loop: the last samples lean towards the first.
      for (int i = 0; i < 600; ++i) {
        float w = static_cast<float>(i) / 600;
        out[i] = out[i] * w + out[n - 600 + i] * (1 - w);
      }
      return out;
    });
  });
}

Ptr<AudioClip> NitroStart() {
  return Cached("nitro_start", [] {
    return OnUse("nitro_start", FramesOf(0.5f), [] {
      std::vector<float> out = ShapedNoise(0.5f, 2500, 61, 0.01f, 0.3f);
      Normalize(out, 0.8f);
      return out;
    });
  });
}

Ptr<AudioClip> NitroLoop() {
  return Cached("nitro", [] {
    return OnUse("nitro", FramesOf(1.0f), [] {
      std::vector<float> out = ShapedNoise(1.0f, 1800, 71, 1e-4f, 1e-4f);
      int n = static_cast<int>(out.size());
      for (int i = 0; i < 800; ++i) {
        float w = static_cast<float>(i) / 800;
        out[i] = out[i] * w + out[n - 800 + i] * (1 - w);
      }
      // Comes after the blending, so the final peak is 0.6 whatever the blend did to the level.
      Normalize(out, 0.6f);
      return out;
    });
  });
}

Ptr<AudioClip> NitroStop() {
  return Cached("nitro_stop", [] {
    return OnUse("nitro_stop", FramesOf(0.4f), [] {
      std::vector<float> out = ShapedNoise(0.4f, 1200, 81, 0.003f, 0.3f);
      Normalize(out, 0.6f);
      return out;
    });
  });
}

// The level is clamped but the surface is not, and it indexes a table, so it must be one of the
// enum's three values.
Ptr<AudioClip> Impact(ImpactSurface surface, int level, int variant) {
  level = std::clamp(level, 0, 2);
  const int s = static_cast<int>(surface);
  std::string key =
      std::string("Impact") + kSurfaceNames[s] + kLevelNames[level] + "_" + std::to_string(variant);
  return Cached(key, [&] {
    // Worked out now because the clip needs its length up front; StrikeSamples later derives the
    // same frame count from the copied strike.
    const Strike strike = StrikeOf(surface, level);
    return AudioClip::CreateMadeOnUse(
        key, static_cast<int>(strike.seconds * kRate), 1, kRate, [strike, s, level, variant] {
          std::vector<float> out = StrikeSamples(
              strike, static_cast<uint32_t>(900 + s * 31 + level * 7 + variant), 0.06f);
          Normalize(out, 0.9f - 0.2f * static_cast<float>(level));
          return out;
        });
  });
}

Ptr<AudioClip> BarrelRolling() {
  return Cached("MetalBarrelRolling", [] {
    return AudioClip::CreateMadeOnUse("MetalBarrelRolling",
                                      static_cast<int>(kBarrelSeconds * kRate), 1, kRate,
                                      [] { return BarrelRollingSamples(); });
  });
}

// "ImpactTyresLow_2" loses "Impact", matches surface 2, leaves "Low_2" and becomes Impact(Tyres,
// 2, 2). The size test allows exactly one character after the underscore, so "ImpactMetalHigh_12"
// gives null.
Ptr<AudioClip> Named(std::string_view name) {
  if (name == "MetalBarrelRolling") return BarrelRolling();
  if (!name.starts_with("Impact")) return nullptr;
  name.remove_prefix(6);
  for (int s = 0; s < 3; ++s) {
    std::string_view surface = kSurfaceNames[s];
    if (!name.starts_with(surface)) continue;
    std::string_view rest = name.substr(surface.size());
    for (int level = 0; level < 3; ++level) {
      std::string_view levelName = kLevelNames[level];
      if (!rest.starts_with(levelName) || rest.size() != levelName.size() + 2 ||
          rest[levelName.size()] != '_') {
        continue;
      }
      char digit = rest.back();
      if (digit < '0' || digit > '9') return nullptr;
      return Impact(static_cast<ImpactSurface>(s), level, digit - '0');
    }
  }
  return nullptr;
}

}  // namespace CarSounds
