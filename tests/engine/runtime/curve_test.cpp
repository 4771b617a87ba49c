/*
 * Checks curve evaluation and wrapping, reading curves from YAML, driving component fields from a
 * KeyframeClip, and the seeded random generator. The clip test goes through reflection: a track
 * names an object path, a component and a field, and Sample writes the curve's value there.
 */
#include <gtest/gtest.h>

#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"
#include "engine/runtime/random.h"
#include "engine/runtime/runtime.h"

namespace {

class Fader : public Component {
  REFLECTED;

 public:
  float alpha = 1;
};
// The clip finds alpha by this registered name, so the field must stay listed here.
REFLECT(Fader, Component, FIELD(alpha));

struct Ctx : ParseContext {
  void Error(const DataNode& at, std::string message) override { errors.push_back(message); }
  std::vector<std::string> errors;
};

TEST(Curve, EvaluatesKeysAndWraps) {
  auto line = AnimationCurve::Linear(0, 0, 2, 10);
  EXPECT_FLOAT_EQ(line.Evaluate(1), 5);
  EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);  // clamped
  EXPECT_FLOAT_EQ(line.Evaluate(3), 10);
  line.post_wrap = CurveWrap::Loop;
  EXPECT_FLOAT_EQ(line.Evaluate(3), 5);
  line.post_wrap = CurveWrap::PingPong;
  EXPECT_FLOAT_EQ(line.Evaluate(3), 5);
  // Time 3 gives 5 under both Loop and PingPong; 2.5 tells them apart, as it mirrors to 1.5 and
  // gives 7.5 where Loop would give 2.5.
  EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 7.5f);
  auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
}

TEST(Curve, ReadsFromDataAndRejectsBadKeys) {
  Ctx ctx;
  AnimationCurve c;
  EXPECT_TRUE(AnimationCurve::ParseData(ParseYaml("[[1, 4], [0, 2]]", "c"), c, ctx));
  EXPECT_FLOAT_EQ(c.Keys()[0].value, 2);  // sorted by time
  // A key needs both time and value. The single error counted below also shows that the first
  // parse reported none.
  EXPECT_FALSE(AnimationCurve::ParseData(ParseYaml("[[1]]", "c"), c, ctx));
  EXPECT_EQ(ctx.errors.size(), 1u);
}

TEST(Curve, ClipSamplesReflectedFields) {
  Runtime runtime;
  auto root = SceneObject::Create("Root");
  auto child = SceneObject::Create("Panel", root.get());
  auto* fader = child->AddComponent<Fader>().get();
  KeyframeClip clip;
  clip.tracks.push_back({"Panel", "Fader", "alpha", AnimationCurve::Linear(0, 0, 1, 1)});
  // A track whose object does not exist must not stop the others from being applied.
  clip.tracks.push_back({"Missing", "Fader", "alpha", AnimationCurve::Linear(0, 0, 1, 1)});
  clip.Sample(*root, 0.25f);
  EXPECT_FLOAT_EQ(fader->alpha, 0.25f);
}

TEST(Random, SeededSequencesRepeat) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
  for (int i = 0; i < 1000; ++i) {
    int r = a.Range(3, 7);
    EXPECT_GE(r, 3);
    EXPECT_LT(r, 7);
  }
  // The upper bound is excluded, but an empty range returns its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
