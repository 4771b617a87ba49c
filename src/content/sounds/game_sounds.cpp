/*
 * Synthesises the game's music tracks and interface sounds, and serves them by name under "Music/"
 * and "Sounds/". A track is rendered from a Style, either on a thread started by PrepareMusic or
 * when its clip first needs samples; Music's clip collects the prepared result if there is one.
 * Interface sounds are short, so they are made at once on first request. Both kinds of clip are
 * kept in g_clips, which shares one mutex with the table of pending renders. PrepareMusic has to
 * come before Music for the same track to have any effect.
 */
#include "content/sounds/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <mutex>

#include "content/sounds/sound_synthesis.h"
#include "engine/runtime/resources.h"

namespace GameSounds {
namespace {

using SoundSynthesis::kTau;
using SoundSynthesis::Noise;

// Note 69 is 440 Hz and twelve notes double it, so 45 gives 110 Hz. The table is filled once
// because Render asks for several notes per sample; notes outside 0 to 127 take the nearest end.
double NoteHz(int midi) {
  static const std::array<double, 128> table = [] {
    std::array<double, 128> hz{};
    for (int n = 0; n < 128; ++n)
      hz[static_cast<size_t>(n)] = 440.0 * std::pow(2.0, (n - 69) / 12.0);
    return hz;
  }();
  return table[static_cast<size_t>(std::clamp(midi, 0, 127))];
}

// One cycle of a soft saw (its first harmonics), read by phase: a table keeps a long track
// cheap to render.
class Wave {
 public:
  // The 0.6 scale applies to one harmonic too, so Sine() peaks at 0.6 and its users divide by
  // that.
  explicit Wave(int harmonics) {
    for (size_t i = 0; i < kSize; ++i) {
      double phase = static_cast<double>(i) / kSize, v = 0;
      for (int h = 1; h <= harmonics; ++h) v += std::sin(kTau * phase * h) / h;
      table_[i] = static_cast<float>(v * 0.6);
    }
  }
  // The phase counts turns, not radians, and its whole part is dropped. Values between entries are
  // interpolated: position 2047.5 mixes the last entry with the first. The modulo on i also covers
  // a tiny negative phase that rounds up to a full turn.
  float operator()(double phase) const {
    double p = (phase - std::floor(phase)) * kSize;
    size_t i = static_cast<size_t>(p);
    float f = static_cast<float>(p - static_cast<double>(i));
    return table_[i % kSize] * (1 - f) + table_[(i + 1) % kSize] * f;
  }

 private:
  static constexpr size_t kSize = 2048;
  std::array<float, kSize> table_{};
};

const Wave& Saw5() {
  static const Wave wave(5);
  return wave;
}
const Wave& Saw3() {
  static const Wave wave(3);
  return wave;
}
const Wave& Sine() {
  static const Wave wave(1);
  return wave;
}

// Falls from 1 at phase 0 to -1 at half a turn and climbs back.
float Triangle(double phase) {
  double p = phase - std::floor(phase);
  return static_cast<float>(4.0 * std::abs(p - 0.5) - 1.0);
}

struct Style {
  double bpm;
  int bars;
  int root;                     // midi note of the key
  std::array<int, 4> chords;    // semitones above the root, one chord per two bars
  std::array<bool, 4> minor;    // minor or major triad
  float pad, bass, arp, drums;  // levels
  bool fourOnTheFloor;
};

// A name without a branch gets the last style. Music and PrepareMusic check the name against
// MusicNames first, so a track added there but not here would play in the Lobby style.
Style StyleOf(std::string_view name) {
  if (name == "Race")
    return {128,   8,     45,    {0, 8, 3, 10}, {true, false, false, false},
            0.20f, 0.34f, 0.16f, 0.55f,         true};
  if (name == "Garage")
    return {96, 8, 50, {0, 5, 7, 3}, {true, true, false, false}, 0.28f, 0.26f, 0.12f, 0.30f, false};
  if (name == "Tutorial")
    return {104,   8,     52,    {0, 9, 5, 7}, {false, true, false, false},
            0.26f, 0.24f, 0.15f, 0.28f,        false};
  return {110,   8,     45,    {0, 8, 3, 10}, {true, false, false, false},
          0.27f, 0.28f, 0.14f, 0.36f,         false};  // Lobby
}

// A track's length in sample frames: its bars at its tempo.
int64_t FramesOf(const Style& style) {
  // Race has bars of 60 / 128 * 4 = 1.875 s, so its eight bars last 15 s. Render sizes its buffers
  // with this same function, which keeps the count given to the clip true.
  const double bar = 60.0 / style.bpm * 4;
  return static_cast<int64_t>(std::llround(bar * style.bars * kRate));
}

// Computes each sample from its time t, except for the noise and the two filter states, which
// carry over and require the samples to be made in order. Returns interleaved stereo, two floats
// per frame.
std::vector<float> Render(const Style& style, uint32_t seed) {
  const double beat = 60.0 / style.bpm;
  const double bar = beat * 4;
  const int64_t frames = FramesOf(style);
  std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  Noise noise(seed);
  float lowpass = 0, hatState = 0;
  for (int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const int barIndex = static_cast<int>(t / bar);
    // Each chord holds for two bars, so eight bars pass through the four once. In Race, bars 4 and
    // 5 use chord 2, whose root is 45 + 3 = 48.
    const int chord = (barIndex / 2) % 4;
    const int chordRoot = style.root + style.chords[static_cast<size_t>(chord)];
    const int third = style.minor[static_cast<size_t>(chord)] ? 3 : 4;
    const double inChord = std::fmod(t, bar * 2);
    const double inBeat = std::fmod(t, beat);
    const int beatIndex = static_cast<int>(t / beat) % 4;

    // Pad: three voices, slowly breathing, faded in and out over its two bars.
    const double padEnv = std::min({1.0, inChord / 0.35, (bar * 2 - inChord) / 0.35});
    float pad = 0;
    for (int interval : {0, third, 7, 12}) {
      const double hz = NoteHz(chordRoot + 12 + interval);
      // The second voice is 0.3% sharp, so the two drift in and out of phase and the pad shimmers.
      pad += Saw5()(hz * t) + 0.5f * Saw3()(hz * 1.003 * t);
    }
    pad *= static_cast<float>(padEnv * (0.8 + 0.2 * std::sin(kTau * t / (bar * 2))));
    // A one-pole low pass that softens the saws. The envelope has already brought the pad to zero
    // at each chord change, which hides the jump in pitch.
    lowpass += 0.08f * (pad - lowpass);

    // Bass: eighth notes on the chord's root, the last one of each bar a fifth up.
    const double eighth = beat / 2;
    const double inEighth = std::fmod(t, eighth);
    const int eighthIndex = static_cast<int>(std::fmod(t, bar) / eighth);
    const int bassNote = chordRoot - 12 + (eighthIndex == 7 ? 7 : 0);
    // Oscillators run on the track's time and are not restarted per note, so a new note can begin
    // anywhere in its wave; the 4 ms rise from zero keeps that from clicking. The arpeggio does
    // the same in 2 ms.
    const double bassEnv = std::exp(-inEighth * 7) * std::min(1.0, inEighth / 0.004);
    const double bassHz = NoteHz(bassNote);
    float bass = static_cast<float>(
        (Sine()(bassHz * t) / 0.6f + 0.3f * Sine()(bassHz * 2 * t) / 0.6f) * bassEnv);

    // Arpeggio: sixteenths up the chord.
    const double sixteenth = beat / 4;
    const double inSixteenth = std::fmod(t, sixteenth);
    const int step = static_cast<int>(t / sixteenth) % 4;
    const int arpNote =
        chordRoot + 24 + std::array<int, 4>{0, third, 7, 12}[static_cast<size_t>(step)];
    const double arpEnv = std::exp(-inSixteenth * 18) * std::min(1.0, inSixteenth / 0.002);
    float arp = static_cast<float>(Triangle(NoteHz(arpNote) * t) * arpEnv);

    // Drums: a kick, a snare on two and four, hats on the off-beats.
    const bool kickBeat = style.fourOnTheFloor || beatIndex == 0 || beatIndex == 2;
    float kick = 0;
    if (kickBeat) {
      // The pitch drops from 155 Hz towards 45 Hz within the beat. Using the time since the beat
      // makes each kick start at the sine's zero.
      const double sweep = 45 + 110 * std::exp(-inBeat * 30);
      kick = static_cast<float>(std::sin(kTau * sweep * inBeat) * std::exp(-inBeat * 9));
    }
    float snare = 0;
    if (beatIndex == 1 || beatIndex == 3)
      snare = static_cast<float>((0.7 * noise.Next() + 0.3 * std::sin(kTau * 190 * inBeat)) *
                                 std::exp(-inBeat * 16));
    const float white = noise.Next();
    // Subtracting the previous output weakens steady input to 1 / 1.6 and raises sample-to-sample
    // alternation to 1 / 0.4 = 2.5 times. It runs on every sample, also while the hat is silent,
    // so the state stays continuous.
    hatState = white - hatState * 0.6f;  // a crude high pass
    // Adding half a beat makes this zero in the middle of each beat; the hat sounds only in the
    // half beat that follows.
    const double inOff = std::fmod(t + eighth, beat);
    const float hat = inOff < eighth ? static_cast<float>(hatState * std::exp(-inOff * 60)) : 0.0f;

    const float drums = 0.9f * kick + 0.45f * snare + 0.18f * hat;
    const float mid = style.pad * lowpass + style.bass * bass + style.drums * drums;
    // The arpeggio and the hats sway a little between the ears.
    const float sway = static_cast<float>(0.5 + 0.35 * std::sin(kTau * t / bar));
    // Sway moves between 0.15 and 0.85 once per bar and the two ears get complementary shares. The
    // extra hat has opposite signs left and right, so it cancels when the channels are summed to
    // mono.
    left[static_cast<size_t>(i)] = mid + style.arp * arp * (1 - sway) + style.drums * 0.1f * hat;
    right[static_cast<size_t>(i)] = mid + style.arp * arp * sway - style.drums * 0.1f * hat;
  }
  // The loop's ends meet without a click.
  const int64_t fade = std::min<int64_t>(frames / 4, kRate / 100);
  for (int64_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    left[static_cast<size_t>(i)] *= g, right[static_cast<size_t>(i)] *= g;
    left[static_cast<size_t>(frames - 1 - i)] *= g, right[static_cast<size_t>(frames - 1 - i)] *= g;
  }
  float peak = 1e-6f;
  for (int64_t i = 0; i < frames; ++i)
    peak = std::max(
        {peak, std::abs(left[static_cast<size_t>(i)]), std::abs(right[static_cast<size_t>(i)])});
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  // One gain from the louder channel serves both, which preserves the stereo balance. The peak
  // lands at 0.8 and tanh rounds it to about 0.66.
  const float gain = 0.8f / peak;
  for (int64_t i = 0; i < frames; ++i) {
    out[static_cast<size_t>(i) * 2] = std::tanh(left[static_cast<size_t>(i)] * gain);
    out[static_cast<size_t>(i) * 2 + 1] = std::tanh(right[static_cast<size_t>(i)] * gain);
  }
  return out;
}

// A tone gliding linearly between two pitches, mixed with noise; `noiseMix` runs from 0 for pure
// tone to 1 for pure noise. The phase is accumulated so that the glide is smooth, and short ramps
// of 2 ms and 4 ms remove clicks at the ends.
std::vector<float> Blip(double seconds, double fromHz, double toHz, double decay, float noiseMix,
                        uint32_t seed) {
  const size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> out(n);
  Noise noise(seed);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = fromHz + (toHz - fromHz) * (t / seconds);
    phase += hz / kRate;
    const double env =
        std::exp(-t * decay) * std::min(1.0, t / 0.002) * std::min(1.0, (seconds - t) / 0.004);
    out[i] = static_cast<float>(
        ((1 - noiseMix) * std::sin(kTau * phase) + noiseMix * noise.Next()) * env * 0.8);
  }
  return out;
}

// Returns mono samples, or an empty vector for an unknown name, which Interface turns into a null
// clip.
std::vector<float> InterfaceSamples(std::string_view name) {
  if (name == "click") return Blip(0.06, 1800, 1200, 70, 0.15f, 3);
  if (name == "toggle") return Blip(0.09, 900, 1500, 40, 0.05f, 5);
  if (name == "slide") return Blip(0.05, 2400, 2600, 90, 0.3f, 7);
  if (name == "error") return Blip(0.22, 260, 180, 12, 0.1f, 9);
  if (name == "whoosh") return Blip(0.35, 300, 60, 8, 0.85f, 11);
  if (name == "win" || name == "lose") {
    // A short fanfare up a major chord, or a falling minor one.
    const bool win = name == "win";
    std::vector<float> out;
    const std::array<int, 4> up = {72, 76, 79, 84}, down = {67, 63, 60, 55};
    for (int note : win ? up : down) {
      auto part =
          Blip(win ? 0.13 : 0.2, NoteHz(note), NoteHz(note) * (win ? 1.0 : 0.98), 9, 0.0f, 17);
      // Must have the same duration as `part`, because the mix below indexes both by the length of
      // `part`.
      auto fifth = Blip(win ? 0.13 : 0.2, NoteHz(note + 7), NoteHz(note + 7), 12, 0.0f, 19);
      for (size_t i = 0; i < part.size(); ++i) part[i] = 0.7f * part[i] + 0.3f * fifth[i];
      out.insert(out.end(), part.begin(), part.end());
    }
    // The last note again, held longer: with four notes before it, "win" lasts 4 * 0.13 + 0.5 =
    // 1.02 s and "lose" 1.4 s. The losing tail also sinks two semitones.
    auto tail = Blip(win ? 0.5 : 0.6, NoteHz(win ? 84 : 55), NoteHz(win ? 84 : 53), 4, 0.0f, 23);
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
  }
  if (name == "stall") {
    // The engine coughs out: three falling thuds.
    std::vector<float> out;
    // Each thud is longer and lower than the one before: 90 to 50 Hz in 0.16 s, 75 to 40 Hz in
    // 0.21 s, then 60 to 30 Hz in 0.26 s.
    for (int i = 0; i < 3; ++i) {
      auto part = Blip(0.16 + 0.05 * i, 90 - 15 * i, 50 - 10 * i, 14, 0.35f, 29 + i);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  if (name == "closeup") return Blip(0.6, 500, 90, 5, 0.8f, 31);
  if (name == "bonus") return Blip(0.12, 1320, 1760, 22, 0.0f, 37);
  if (name == "multiplier") return Blip(0.2, 880, 1760, 12, 0.05f, 41);
  if (name == "crowd" || name == "crowd_quiet" || name == "ambience") {
    // Many voices far away: band-passed noise that swells (a cheer, or the polite applause of a
    // slow pass) or murmurs on (a loop).
    const bool quiet = name == "crowd_quiet";
    const bool cheer = name == "crowd" || quiet;
    const double seconds = quiet ? 1.5 : cheer ? 2.2 : 6.0;
    const size_t n = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(n);
    Noise noise(quiet ? 53 : cheer ? 43 : 47);
    float low = 0, band = 0;
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      low += 0.12f * (noise.Next() - low);
      // A second low pass over the first; their difference, used below, keeps the band between the
      // two cutoffs.
      band += 0.3f * (low - band);
      // A cheer follows half a sine, silent at both ends. The ambience never drops below half
      // level and swells three times in its 6 s.
      const double swell = cheer ? std::sin(3.14159265 * t / seconds)
                                 : 0.75 + 0.25 * std::sin(kTau * t / seconds * 3);
      out[i] = static_cast<float>((low - band) * swell * 3.0);
    }
    if (!cheer) {
      // Loop seam: the end fades into the start.
      const size_t fade = kRate / 4;
      // The start is blended with the last quarter second, which is then cut off. Sample 0 thus
      // equals the one that followed the new last sample, and the loop runs on without a jump; it
      // is 5.75 s long.
      for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        out[i] = out[i] * g + out[n - fade + i] * (1 - g);
      }
      out.resize(n - fade);
    }
    float peak = 1e-6f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    for (float& v : out) v *= (quiet ? 0.3f : 0.6f) / peak;
    return out;
  }
  if (name == "reward") {
    // Three rising notes.
    std::vector<float> out;
    for (int note : {76, 79, 84}) {
      auto part = Blip(0.12, NoteHz(note), NoteHz(note), 14, 0.0f, 13);
      out.insert(out.end(), part.begin(), part.end());
    }
    return out;
  }
  return {};
}

// Guards both maps below. Keys in g_clips carry the "Music/" or "Sounds/" prefix, keys in
// g_pending are bare track names.
std::mutex g_mutex;
std::map<std::string, Ptr<AudioClip>, std::less<>> g_clips;
// Tracks being made on threads of their own, by name.
std::map<std::string, std::future<std::vector<float>>, std::less<>> g_pending;

// The seed depends on the name's length alone (Race: 4 * 31 + 7 = 131), so a track sounds the same
// whether prepared or made on demand.
std::vector<float> RenderMusic(std::string_view name) {
  return Render(StyleOf(name), static_cast<uint32_t>(name.size() * 31 + 7));
}

bool IsMusicName(std::string_view name) {
  const auto& names = MusicNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void Install() {
  static std::once_flag once;
  std::call_once(once, [] {
    SoundSynthesis::ProvideClips("Music/", &Music);
    SoundSynthesis::ProvideClips("Sounds/", &Interface);
  });
}

[[maybe_unused]] const bool kInstalled = (Install(), true);

}  // namespace

const std::vector<std::string>& MusicNames() {
  static const std::vector<std::string> names = {"Lobby", "Garage", "Race", "Tutorial"};
  return names;
}

void PrepareMusic(std::string_view name) {
  if (!IsMusicName(name)) return;
  std::lock_guard lock(g_mutex);
  const std::string key(name);
  // Nothing to do once the clip has been handed out or a render is under way, so repeated calls
  // start no second thread.
  if (g_clips.contains("Music/" + key) || g_pending.contains(key)) return;
  // Returns without waiting. A future from std::async waits in its destructor, so a render that
  // nobody collects still has to finish before g_pending can be destroyed.
  g_pending.emplace(key, std::async(std::launch::async, [key] { return RenderMusic(key); }));
}

// A track is a few seconds of work to make: one that was prepared is made on a thread of its
// own meanwhile, and one that nothing plays (a run without sound) is never made.
Ptr<AudioClip> Music(std::string_view name) {
  if (!IsMusicName(name)) return nullptr;
  std::lock_guard lock(g_mutex);
  const std::string key = "Music/" + std::string(name);
  auto it = g_clips.find(key);
  if (it != g_clips.end()) return it->second;
  // The maker locks g_mutex itself, so it must not run inside this call, which already holds that
  // lock.
  Ptr<AudioClip> clip = AudioClip::CreateMadeOnUse(
      std::string(name), FramesOf(StyleOf(name)), 2, kRate, [track = std::string(name)] {
        std::unique_lock lock(g_mutex);
        auto pending = g_pending.find(track);
        if (pending == g_pending.end()) {
          lock.unlock();
          return RenderMusic(track);
        }
        // The future is taken out under the lock but waited for after unlocking; otherwise a
        // render of some seconds would block every other request for a clip. If nothing is
        // pending, the track is rendered on the calling thread.
        std::future<std::vector<float>> made = std::move(pending->second);
        g_pending.erase(pending);
        lock.unlock();
        return made.get();
      });
  g_clips.emplace(key, clip);
  return clip;
}

Ptr<AudioClip> Interface(std::string_view name) {
  std::vector<float> samples;
  std::lock_guard lock(g_mutex);
  const std::string key = "Sounds/" + std::string(name);
  if (auto it = g_clips.find(key); it != g_clips.end()) return it->second;
  samples = InterfaceSamples(name);
  // An unknown name is not remembered, so asking again goes through the names once more.
  if (samples.empty()) return nullptr;
  Ptr<AudioClip> clip =
      AudioClip::Create(std::string(name), static_cast<int64_t>(samples.size()), 1, kRate);
  if (clip) clip->SetData(samples);
  g_clips.emplace(key, clip);
  return clip;
}

}  // namespace GameSounds
