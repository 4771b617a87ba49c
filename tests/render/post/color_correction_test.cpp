// Colour correction: the blender's cross-fades and the volumes that pick the settings.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/color_correction.h"

namespace {

ColorCorrectionSettings Saturation(float s) {
  ColorCorrectionSettings c;
  c.saturation = s;
  return c;
}

// Blend takes the wanted settings, the frame's time and the fade's length, and returns the mix to
// show. The calls depend on each other, since the blender keeps its progress between them.
TEST(ColorCorrectionBlender, CrossFadesAndStartsFromTheMixReached) {
  ColorCorrectionBlender blender(Saturation(1));
  const ColorCorrectionSettings same = Saturation(1), grey = Saturation(0), vivid = Saturation(2);
  // Equal by value: no blend.
  EXPECT_FLOAT_EQ(blender.Blend(same, 0.1f, 1).saturation, 1);
  EXPECT_FALSE(blender.Blending());
  // The frame that starts a blend still shows the old settings.
  EXPECT_FLOAT_EQ(blender.Blend(grey, 0.1f, 1).saturation, 1);
  // A quarter of the one-second fade from 1 to 0 gives 0.75. The 0.1 passed with the starting call
  // did not count.
  EXPECT_FLOAT_EQ(blender.Blend(grey, 0.25f, 1).saturation, 0.75f);
  EXPECT_FLOAT_EQ(blender.Blend(grey, 0.25f, 1).saturation, 0.5f);
  // Another target half way: the new blend runs from 0.5.
  EXPECT_FLOAT_EQ(blender.Blend(vivid, 0.1f, 1).saturation, 0.5f);
  // From 0.5 towards 2, half way: 0.5 + 1.5 * 0.5 = 1.25.
  EXPECT_FLOAT_EQ(blender.Blend(vivid, 0.5f, 1).saturation, 1.25f);
  // The time adds up to 1.1 of 1 second and is capped, so the mix stops at 2 and the blend ends.
  EXPECT_FLOAT_EQ(blender.Blend(vivid, 0.6f, 1).saturation, 2.0f);
  EXPECT_FALSE(blender.Blending());
}

// While a blend runs, its target is told apart by object, not by value. An equal copy starts a new
// fade from the 0.5 reached; carrying on with the old one would have given 0.4.
TEST(ColorCorrectionBlender, ARecordEqualByValueStillRestartsARunningBlend) {
  ColorCorrectionBlender blender(Saturation(1));
  const ColorCorrectionSettings grey = Saturation(0), greyAgain = Saturation(0);
  blender.Blend(grey, 0, 1);
  EXPECT_FLOAT_EQ(blender.Blend(grey, 0.5f, 1).saturation, 0.5f);
  EXPECT_FLOAT_EQ(blender.Blend(greyAgain, 0.1f, 1).saturation, 0.5f);
  EXPECT_TRUE(blender.Blending());
}

// Even with no fade time, the call that notices the change returns the old settings, and the call
// after it returns the new ones in full.
TEST(ColorCorrectionBlender, ZeroCrossFadeAppliesOnTheNextFrame) {
  ColorCorrectionBlender blender(Saturation(1));
  const ColorCorrectionSettings grey = Saturation(0);
  EXPECT_FLOAT_EQ(blender.Blend(grey, 0.02f, 0).saturation, 1);
  EXPECT_FLOAT_EQ(blender.Blend(grey, 0.02f, 0).saturation, 0);
}

// Equality allows a tiny error: a difference of 1e-6 is ignored and one of 0.01 is not.
TEST(ColorCorrectionSettings, EqualityAndLerp) {
  ColorCorrectionSettings a, b;
  b.shadowColor.r += 1e-6f;
  EXPECT_TRUE(a.IsEqual(b));
  b.shadowColor.r += 0.01f;
  EXPECT_FALSE(a.IsEqual(b));
  ColorCorrectionSettings mix;
  b = Saturation(3);
  b.highlightColor = {1, 1, 1, 0};
  mix.Lerp(a, b, 2.0f);  // clamped
  EXPECT_FLOAT_EQ(mix.saturation, 3);
  EXPECT_FLOAT_EQ(mix.highlightColor.a, 0);
}

class VolumeTest : public testing::Test {
 protected:
  // Adds a box volume centred on `at`. A negative saturation makes one without an asset. The
  // object is inactive while it is placed, because the box is taken when the volume is enabled.
  PostProcessorVolume* Volume(const glm::vec3& at, const glm::vec3& size, float saturation) {
    auto o = SceneObject::Create("Volume");
    o->SetActive(false);
    o->SetLocalPosition(at);
    o->SetLocalScale(size);
    auto v = o->AddComponent<PostProcessorVolume>();
    if (saturation >= 0) {
      v->colorCorrection = New<ColorCorrectionAsset>();
      v->colorCorrection->Settings.saturation = saturation;
    }
    o->SetActive(true);
    return v.get();
  }
  Runtime runtime;
};

// Along x the first box covers -5 to 5 and the second -3 to 7. So x = 1 lies in both, 6 only in
// the second and 20 in neither.
TEST_F(VolumeTest, TheFirstEnabledVolumeThatHoldsThePointWins) {
  PostProcessorVolume* first = Volume({0, 0, 0}, {10, 10, 10}, -1);  // no asset
  PostProcessorVolume* second = Volume({2, 0, 0}, {10, 10, 10}, 0.5f);
  EXPECT_EQ(PostProcessorVolume::GetActiveVolume({1, 0, 0}), first);
  // A volume without an asset still wins its space; it does not pass the choice on to the next
  // one.
  EXPECT_EQ(first->ColorCorrection(), nullptr);
  EXPECT_EQ(PostProcessorVolume::GetActiveVolume({6, 0, 0}), second);
  EXPECT_EQ(PostProcessorVolume::GetActiveVolume({20, 0, 0}), nullptr);
  // The box stays where the volume was enabled.
  second->GameObject()->SetLocalPosition({100, 0, 0});
  EXPECT_EQ(PostProcessorVolume::GetActiveVolume({6, 0, 0}), second);
  first->SetEnabled(false);
  EXPECT_EQ(PostProcessorVolume::GetActiveVolume({1, 0, 0}), second);
  Destroy(first->GameObject());
  Destroy(second->GameObject());
  // Destroyed volumes must leave the static list, which would otherwise hand out dead pointers.
  EXPECT_EQ(PostProcessorVolume::GetActiveVolume({1, 0, 0}), nullptr);
}

}  // namespace
