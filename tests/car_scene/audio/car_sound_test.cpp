// The car's sound rendered offline from a drag run: the engine loops are mixed at the volumes
// and pitches the sound component gives them each frame, written to a WAV file in the build
// folder, and checked for level, clicks and an engine note that follows the rpm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "car_scene/audio/car_rpm_interpolator.h"
#include "car_scene/audio/car_sound.h"
#include "car_scene/car_factory.h"
#include "car_scene/car_race.h"
#include "car_scene/car_scene_fixture.h"
#include "content/cars/car_generator.h"
#include "content/sounds/car_sounds.h"
#include "core/injector.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"

namespace {

constexpr int kRate = CarSounds::kRate;

void WriteWav(const std::string& file, const std::vector<float>& samples) {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, out); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, out); };
  uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, out), u32(36 + bytes), std::fwrite("WAVEfmt ", 1, 8, out);
  u32(16), u16(1), u16(1), u32(kRate), u32(kRate * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, out), u32(bytes);
  for (float s : samples) {
    int16_t v = static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767);
    std::fwrite(&v, 2, 1, out);
  }
  std::fclose(out);
}

// The strength of one frequency in a stretch of samples.
double Goertzel(const float* x, int n, double hz) {
  double w = 2 * std::cos(6.283185307179586 * hz / kRate), s1 = 0, s2 = 0;
  for (int i = 0; i < n; ++i) {
    double s = x[i] + w * s1 - s2;
    s2 = s1, s1 = s;
  }
  return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - w * s1 * s2)) / n;
}

class CarSoundTest : public CarSceneFixture {
 protected:
  void SetUp() override {
    CarSceneFixture::SetUp();
    OpenScene("SoundTest");
  }
};

TEST(CarSounds, EngineLoopsRepeatWithoutAClick) {
  for (int cylinders : {0, 4, 6, 8, 12}) {
    int count = 0;
    const float* rpms = CarSounds::LoopRpms(cylinders, &count);
    for (int i = 0; i < count; ++i) {
      Ptr<AudioClip> clip = CarSounds::EngineLoop(cylinders, rpms[i]);
      ASSERT_TRUE(clip);
      std::span<const float> d = clip->Data();
      ASSERT_GT(d.size(), 1000u);
      float largestStep = 0;
      for (size_t k = 1; k < d.size(); ++k)
        largestStep = std::max(largestStep, std::abs(d[k] - d[k - 1]));
      // The seam is no larger a step than the loop takes anywhere inside itself.
      EXPECT_LE(std::abs(d.front() - d.back()), largestStep * 1.05f) << cylinders << " " << rpms[i];
    }
  }
}

TEST(CarSounds, AnEngineLoopIsMadeWhenFirstPlayedAndHoldsWholeCyclesAsLongAsItsClip) {
  // A loop no other test asks for, so that nothing has read it before.
  for (float rpm : {3333.f, 6789.f}) {
    Ptr<AudioClip> clip = CarSounds::EngineLoop(5, rpm);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->HasSamples());
    // About half a second of whole crank cycles.
    EXPECT_NEAR(clip->Length(), 0.5f, 0.02f);
    std::span<const float> d = clip->Data();
    ASSERT_EQ(d.size(), size_t(clip->Samples()));
    // The clip's length is the loop's own: its last samples are sound, not the silence that
    // a clip longer than what was made would end in.
    float tail = 0;
    for (size_t k = d.size() - 32; k < d.size(); ++k) tail = std::max(tail, std::abs(d[k]));
    EXPECT_GT(tail, 0.01f) << rpm;
  }
  Ptr<AudioClip> starter = CarSounds::Starter(5);
  EXPECT_FALSE(starter->HasSamples());
  EXPECT_NEAR(starter->Length(), 1.1f, 1e-3f);
}

// The shaped sounds are made when first played too: each is as long as its clip said before it
// was made, and holds sound once it is.
TEST(CarSounds, TheShapedSoundsAreMadeWhenFirstPlayedAsLongAsTheirClips) {
  // Variants no other test asks for, so that nothing has read them before.
  for (Ptr<AudioClip> clip : {CarSounds::GearShift(7), CarSounds::BlowOff(6)}) {
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->HasSamples()) << clip->Name();
  }
  const std::pair<Ptr<AudioClip>, float> clips[] = {
      {CarSounds::GearShift(7), 0.18f},  {CarSounds::GearShiftFx(), 0.35f},
      {CarSounds::TurboWhistle(), 0.5f}, {CarSounds::BlowOff(6), 0.45f},
      {CarSounds::TyreSqueal(), 1.0f},   {CarSounds::NitroStart(), 0.5f},
      {CarSounds::NitroLoop(), 1.0f},    {CarSounds::NitroStop(), 0.4f}};
  for (const auto& [clip, seconds] : clips) {
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), seconds, 1e-3f) << clip->Name();
    std::span<const float> d = clip->Data();
    ASSERT_EQ(d.size(), size_t(clip->Samples())) << clip->Name();
    float peak = 0;
    for (float v : d) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.1f) << clip->Name();
  }
}

TEST_F(CarSoundTest, DragRunSoundsLikeAnEngineThatFollowsTheRpm) {
  Options::SetIsSoundEnabled(true);
  auto factory = DependencyInjector::Resolve<CarFactory>();
  Ptr<CarDragRace> car = factory->Car()->Create<CarDragRace>();
  CarSound* sound = car->Sound.get();
  ASSERT_TRUE(sound);
  ASSERT_FALSE(sound->Ranges().empty());
  car->StartEngine();
  car->StartAcceleration();
  std::vector<float> mix;
  std::vector<double> phases(sound->Ranges().size(), 0.0);
  std::vector<float> rpmAt;  // the smoothed rpm at each rendered frame
  const int perFrame = kRate / 60;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    if (frame % 3 == 0) {
      car->UpdateAccelarationAndTractionControl(frame / 3);
      factory->Simulator().Step();
      vehicle::Vehicle& v = car->Physics();
      if (!v.Shifting() && v.EngineRpm() > v.RevLimiter() - 300 && v.Gear() < v.NumGears())
        car->GearUp();
    }
    runtime.Frame();
    // Mix what the loops play this frame.
    for (int k = 0; k < perFrame; ++k) mix.push_back(0);
    size_t start = mix.size() - perFrame;
    for (size_t r = 0; r < sound->Ranges().size(); ++r) {
      AudioSource* s = sound->Ranges()[r].SoundSource.get();
      if (!s || s->Mute() || s->Volume() <= 0) continue;
      std::span<const float> d = s->Clip()->Data();
      for (int k = 0; k < perFrame; ++k) {
        phases[r] = std::fmod(phases[r] + s->Pitch(), static_cast<double>(d.size()));
        mix[start + k] += s->Volume() * d[static_cast<size_t>(phases[r])];
      }
    }
    rpmAt.push_back(car->RpmInterpolator->RPM);
  }
  WriteWav(std::string(STREVO_BINARY_DIR) + "/car_sound_drag_run.wav", mix);

  // Level: clearly audible, never clipping.
  double sum = 0;
  float peak = 0;
  for (float s : mix) sum += s * s, peak = std::max(peak, std::abs(s));
  double rms = std::sqrt(sum / static_cast<double>(mix.size()));
  EXPECT_GT(rms, 0.05);
  EXPECT_LT(peak, 1.0f);
  // The note follows the engine: in a stretch of steady rpm the firing frequency stands out
  // against frequencies a third away.
  int checked = 0;
  for (size_t f = 60; f + 10 < rpmAt.size(); f += 40) {
    float rpm = rpmAt[f];
    if (rpm < 2000 || std::abs(rpmAt[f + 10] - rpm) > 400) continue;
    double firing = rpm / 60.0 * sound->cylinders / 2.0;
    const float* x = &mix[f * perFrame];
    int n = perFrame * 10;
    double on = Goertzel(x, n, firing),
           off = Goertzel(x, n, firing * 1.33) + Goertzel(x, n, firing * 0.75);
    EXPECT_GT(on, off * 0.5) << "rpm " << rpm;
    ++checked;
  }
  EXPECT_GT(checked, 3);
}

}  // namespace
