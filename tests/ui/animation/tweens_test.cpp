// Tweens on a headless runtime: counting, delays and their random share, loops with their
// one callback, hitches, colour algorithms, stop and cancel, and the time scale.
#include "ui/animation/tweens.h"

#include <gtest/gtest.h>

#include <array>
#include "core/prefs_fixture.h"
#include "core/settings/options.h"
#include "engine/audio/audio_clip.h"

#include <glm/geometric.hpp>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/bezier_path.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/mesh_image.h"

namespace {

// Tweens are driven directly: Advance moves one by a given time and Sample puts it at a given
// progress, so most checks need no frames from the runtime.
class TweensTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime_.SetVirtualClock(true); }
  template <class T>
  T* Make() {
    Ptr<SceneObject> o = SceneObject::Create("Tweened");
    o->AddComponent<UiRect>();
    objects_.push_back(o);
    T* t = o->AddComponent<T>().get();
    // Only the test's own Play may start the tween, after its fields are set.
    t->runOnStart = false;
    return t;
  }
  Runtime runtime_;
  // These objects have no parent, so this list keeps them alive for the raw pointers Make returns.
  // Declared after the runtime, it is destroyed before it.
  std::vector<Ptr<SceneObject>> objects_;
};

TEST_F(TweensTest, CountingShowsTruncatedValuesAndEndsExactly) {
  auto* c = Make<AutoCount>();
  c->GameObject()->AddComponent<UiText>();
  c->time = 1;
  c->Count(0, 1000)->Play();
  EXPECT_EQ(c->Shown(), "0");
  c->Advance(0.1f);
  int shown = std::stoi(c->Shown());
  // A tenth of 1000 is 100, but a float sum just below it is cut to 99, so both are accepted.
  EXPECT_GE(shown, 99);
  EXPECT_LE(shown, 100);
  for (int i = 0; i < 20; ++i) c->Advance(0.1f);
  EXPECT_EQ(c->Shown(), "1000");
  // Counting down truncates toward zero.
  c->Count(5, 0)->Play();
  c->Advance(0.5f * 0.39f);
  // The fraction is cut, not rounded: 4.9 and 4.1 both show as 4.
  EXPECT_EQ(c->Shown(), "4");
  c->CountAsCurrency(0, 2500, CountCurrency::GOLD)->Play();
  // Stop jumps to the end value, so the full amount shows without any Advance.
  c->Stop();
  EXPECT_EQ(c->Shown(), "<sprite name=\"gold\"> 2,500");
  // A balance beyond what single precision holds exactly ends on the amount itself.
  c->CountAsCurrency(16777000, 123456789, CountCurrency::CASH)->Play();
  c->Stop();
  // As a float this amount would become 123,456,792, since floats of that size are 8 apart.
  EXPECT_EQ(c->Shown(), "<sprite name=\"cash\"> 123,456,789");
  c->Count(123456789, 16777217)->Play();  // keeps the currency
  c->Stop();
  // 16,777,217 is the first whole number a float can't hold; it would show as 16,777,216.
  EXPECT_EQ(c->Shown(), "<sprite name=\"cash\"> 16,777,217");
}

TEST_F(TweensTest, DelaysCountDownFromTheStartAndSyncedDelaysAreDrawnOnce) {
  auto* a = Make<AutoAlphaCanvas>();
  a->delay = 1;
  for (int i = 0; i < 12; ++i) a->Advance(1 / 6.0f);  // two seconds pass first
  a->Play();
  a->Advance(0.1f);
  // The steps before Play have already used up the delay of 1 s, so the tween is running 0.1 s
  // after Play.
  EXPECT_GT(a->TimeSpent(), 0);
  // Three tweens of one object share one drawn delay.
  auto* first = Make<AutoAlphaCanvas>();
  SceneObject* o = first->GameObject();
  auto* second = o->AddComponent<AutoScale>().get();
  auto* third = o->AddComponent<AutoRotation>().get();
  first->delay = 2;
  first->syncRandomDelay = true;
  // Play draws one delay between 0 and 2, writes it to every tween on the object and clears the
  // flag. The other two must therefore be on the object before this call.
  first->Play();
  EXPECT_GE(first->delay, 0);
  EXPECT_LE(first->delay, 2);
  EXPECT_EQ(second->delay, first->delay);
  EXPECT_EQ(third->delay, first->delay);
  EXPECT_FALSE(first->syncRandomDelay);
}

TEST_F(TweensTest, LoopsCarryTheOvershootAndCallBackOnce) {
  auto* a = Make<AutoAlphaCanvas>();
  a->time = 1;
  a->loop = true;
  int calls = 0;
  a->Play({{a, [&] { ++calls; }}});
  a->Advance(0.13f * 10);  // one step of 1.3 s counts as 0.03 s: a hitch
  EXPECT_NEAR(a->TimeSpent(), 0.03f, 1e-5);
  // 0.03 + 1.3 s is 1.33 s, so the loop restarts and keeps 0.33. The run ends at 1.07; starting
  // again from zero would lose that 0.07 and give 0.26.
  for (int i = 0; i < 10; ++i) a->Advance(0.13f);
  EXPECT_NEAR(a->TimeSpent(), 0.33f, 1e-4);
  // This passes the end of the second run, at 1.63 s in total, yet the callback has run only once.
  for (int i = 0; i < 10; ++i) a->Advance(0.13f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(a->Playing());
}

TEST(BezierPathTest, ProgressRunsFromFirstToLastPointByTheSegmentsLengths) {
  BezierPath path({0, 0, 0}, 10);  // (-10, 0, 0) .. (10, 0, 0)
  EXPECT_EQ(path.Lerp01(0), glm::vec3(-10, 0, 0));
  EXPECT_EQ(path.Lerp01(1), glm::vec3(10, 0, 0));
  // Progress above 1 stays on the last point.
  EXPECT_EQ(path.Lerp01(7), glm::vec3(10, 0, 0));
  // A second segment mirrored on the first: equal lengths, so half way is the middle anchor.
  path.AddSegment({30, 0, 0});
  ASSERT_EQ(path.PointsCount(), 7);
  // Control 2 is at (5, -5, 0) and anchor 3 at (10, 0, 0), so mirroring the control across the
  // anchor gives (15, 5, 0).
  EXPECT_EQ(path[4], glm::vec3(15, 5, 0));  // 2 x last - second-to-last
  // The other new control lies halfway between control 4 and the new anchor: (15 + 30) / 2 and (5
  // + 0) / 2.
  EXPECT_EQ(path[5], glm::vec3(22.5f, 2.5f, 0));
  ASSERT_EQ(path.SegmentWeights().size(), 2u);
  EXPECT_NEAR(path.SegmentWeights()[0] + path.SegmentWeights()[1], 1, 1e-6);
  path.SetPoint(6, {30, 0, 0});
  BezierPath twins({0, 0, 0}, 10);
  twins.AddSegment({30, 0, 0});
  twins.SetPoint(5, {25, -5, 0});  // its twin across anchor 3 stays in line
  twins.SetPoint(4, {15, 5, 0});
  EXPECT_NEAR(twins.SegmentWeights()[0], 0.5f, 0.05f);
  // The first weight is the share of progress spent on the first segment, so at exactly that
  // progress the path is on the shared anchor, (10, 0, 0).
  const glm::vec3 middle = twins.Lerp01(twins.SegmentWeights()[0]);
  EXPECT_NEAR(middle.x, 10, 1e-4);
  EXPECT_NEAR(middle.y, 0, 1e-4);
}

TEST(BezierPathTest, AnchorsCarryTheirControlsAndControlsStayInLine) {
  BezierPath path({0, 0, 0}, 10);
  path.AddSegment({30, 0, 0});
  // Copied before the move, because SetPoint on an anchor changes these neighbours as well.
  const glm::vec3 before2 = path[2], before4 = path[4];
  path.SetPoint(3, {10, 6, 0});  // the anchor moves by (0, 6, 0): so do its controls
  EXPECT_EQ(path[2], before2 + glm::vec3(0, 6, 0));
  EXPECT_EQ(path[4], before4 + glm::vec3(0, 6, 0));
  // Control 2 moved: control 4 lies on the line from 2 through anchor 3, as far as it was.
  const float keep = glm::distance(path[4], path[3]);
  path.SetPoint(2, {10, 0, 0});  // straight below the anchor
  EXPECT_NEAR(path[4].x, 10, 1e-4);
  // Control 4 was at (15, 11), about 7.07 from the anchor at (10, 6). Turned to point straight up
  // at the same distance, it lands near (10, 13.07).
  EXPECT_NEAR(path[4].y, 6 + keep, 1e-4);
  // Removing: only anchors, and never the last segment.
  path.RemoveAnchor(2);
  // Point 2 is a control, so nothing is removed. Removing anchor 3 takes three points away, 7 to
  // 4, and the remaining segment then refuses to lose its anchor 0.
  EXPECT_EQ(path.PointsCount(), 7);
  path.RemoveAnchor(3);
  EXPECT_EQ(path.PointsCount(), 4);
  path.RemoveAnchor(0);
  EXPECT_EQ(path.PointsCount(), 4);
  std::array<glm::vec3, 4> segment;
  EXPECT_TRUE(path.GetSegment(segment, 0));
  EXPECT_FALSE(path.GetSegment(segment, 1));
}

TEST_F(TweensTest, PathsWorldPositionsAndPictureRectanglesTween) {
  auto* along = Make<AutoPositionBezier>();
  along->GameObject()->GetComponent<UiRect>()->SetPos({100, 200});
  // ResetPath reads the current position, so it follows SetPos: x = 100 gives ends at 50 and 150.
  along->ResetPath();  // round where it is, 50 to each side
  along->time = 1;
  along->Sample(0);
  EXPECT_EQ(along->GameObject()->GetComponent<UiRect>()->Pos(), glm::vec2(50, 200));
  along->Sample(1);
  EXPECT_EQ(along->GameObject()->GetComponent<UiRect>()->Pos(), glm::vec2(150, 200));

  auto* world = Make<AutoPosition3D>();
  world->From = {0, 0, 0};
  world->To = {10, 20, 30};
  world->yCurve = AnimationCurve::Linear(0, 0, 1, 2);  // y runs twice as far
  world->Sample(0.5f);
  // Half way, the y curve gives 1 instead of 0.5, so y is already at its full 20 while x and z are
  // at half, 5 and 15.
  EXPECT_EQ(world->GameObject()->Position(), glm::vec3(5, 20, 15));

  auto* uv = Make<AutoUV>();
  auto* image = uv->GameObject()->AddComponent<MeshImage>().get();
  uv->from = {0, 0, 1, 1};
  uv->to = {0.5f, 0, 0.5f, 1};
  uv->Sample(0.5f);
  // Each component is blended on its own: 0 to 0.5 gives 0.25, and 1 to 0.5 gives 0.75.
  EXPECT_EQ(image->SpriteRect(), glm::vec4(0.25f, 0, 0.75f, 1));
}

// A tile sent from a place in one panel to a place in another, scaled panel passes over the
// centres of both places.
TEST_F(TweensTest, APositionBetweenPlacesOfOtherParentsRunsFromCentreToCentre) {
  Ptr<SceneObject> canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  UiCanvas* c = canvas->AddComponent<UiCanvas>().get();
  c->SetScreen({1920, 1080});
  auto rect = [](SceneObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    Ptr<SceneObject> o = SceneObject::Create(name, parent);
    UiRect* r = o->AddComponent<UiRect>().get();
    r->SetAnchor(Anchor::top_left);
    r->SetSize(size);
    r->SetPos(pos);
    return o;
  };
  Ptr<SceneObject> left = rect(canvas.get(), "Left", {300, 300}, {400, 400});
  Ptr<SceneObject> right = rect(canvas.get(), "Right", {1400, 500}, {400, 400});
  // The scale makes one unit in this panel cover twice the distance, so positions can't simply be
  // copied between the two parents.
  right->GetComponent<UiRect>()->SetScale({2, 2});
  Ptr<SceneObject> start = rect(left.get(), "Start", {50, 80}, {40, 40});
  Ptr<SceneObject> end = rect(right.get(), "End", {120, 30}, {60, 60});
  Ptr<SceneObject> tile = rect(left.get(), "Tile", {10, 10}, {100, 100});
  AutoPosition* move = tile->AddComponent<AutoPosition>().get();
  move->runOnStart = false;
  move->time = 1;
  // This only sets the tween's two ends; the tile moves when it is sampled.
  move->InitWorldPositions(start->GetComponent<UiRect>(), end->GetComponent<UiRect>());
  EXPECT_EQ(tile->GetComponent<UiRect>()->Pos(), glm::vec2(10, 10)) << "the tile stays put";
  auto centre = [&](SceneObject* o) {
    // Rebuilt before each reading, so that the world rectangle reflects the position just sampled.
    c->Rebuild();
    return o->GetComponent<UiRect>()->WorldRect().Center();
  };
  move->Sample(0);
  // The tile is 100 wide and the start place 40, so lining up their corners instead would leave
  // the centres 30 apart on each axis.
  EXPECT_NEAR(glm::distance(centre(tile.get()), centre(start.get())), 0, 1e-3);
  move->Sample(1);
  EXPECT_NEAR(glm::distance(centre(tile.get()), centre(end.get())), 0, 1e-3);
}

class TweenSoundsTest : public PrefsTest {
 protected:
  void SetUp() override {
    // The base SetUp must be called explicitly, since this override replaces it, and it comes
    // before the sound option is set.
    PrefsTest::SetUp();
    Options::SetIsSoundEnabled(true);
  }
  Runtime runtime_;
};

TEST_F(TweenSoundsTest, CuesPlayOnceARunAndAgainInEachLoop) {
  Ptr<SceneObject> o = SceneObject::Create("Tweened");
  o->AddComponent<UiRect>();
  auto* a = o->AddComponent<AutoAlphaCanvas>().get();
  a->runOnStart = false;
  a->time = 1;
  a->loop = true;
  a->Sounds = {{1, 0.2f, New<AudioClip>(), nullptr}, {1, 0.6f, New<AudioClip>(), nullptr}};
  a->Play();
  ASSERT_NE(a->PlayedSounds(), nullptr);
  EXPECT_TRUE(a->PlayedSounds()->empty());
  a->Advance(0.1f);
  // Two steps reach 0.2 s, the first cue's moment; five more reach 0.7 s and pass the second at
  // 0.6 s.
  a->Advance(0.1f);
  EXPECT_EQ(a->PlayedSounds()->size(), 1u);
  for (int i = 0; i < 5; ++i) a->Advance(0.1f);
  EXPECT_EQ(a->PlayedSounds()->size(), 2u);
  for (int i = 0; i < 3; ++i) a->Advance(0.1f);  // the run ends: the next one starts afresh
  EXPECT_TRUE(a->PlayedSounds()->empty());
  a->Advance(0.15f);
  // The steps land on 0.15 and 0.3 s, never on 0.2: a cue plays when a step passes over it.
  a->Advance(0.15f);
  EXPECT_EQ(a->PlayedSounds()->size(), 1u);
}

TEST_F(TweensTest, StopFiresCancelDoesNotAndANewPlayDropsThePendingCallback) {
  auto* a = Make<AutoAlphaCanvas>();
  int first = 0, second = 0;
  a->Play(0, 1, {{a, [&] { ++first; }}});
  a->Play(1, 0, {{a, [&] { ++second; }}});
  // Cancel(true) puts the tween on its end value, 0, without calling back. The second callback
  // stays pending, and Stop then delivers it; the first was dropped by the second Play.
  a->Cancel(true);
  EXPECT_FLOAT_EQ(a->Current(), 0);
  EXPECT_EQ(first + second, 0);
  a->Stop();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(a->Playing());
}

TEST_F(TweensTest, ColoursCombineWithTheOriginal) {
  auto* c = Make<AutoColor>();
  auto* plate = c->GameObject()->AddComponent<UiPlate>().get();
  plate->SetColor(UiColor{0xFF8080FF});
  c->algorithm = ColorAlgorithm::Multiply;
  // Start is called by hand after the plate has its colour, because that colour becomes the base
  // of the multiplication. The first sample leaves it unchanged; the end blacks out the colour and
  // keeps the last byte at FF.
  c->Start();  // takes the original colour
  c->Play();
  EXPECT_EQ(plate->Color().rgba, 0xFF8080FFu);
  c->Stop();
  EXPECT_EQ(plate->Color().rgba, 0x000000FFu);
}

TEST_F(TweensTest, TheTimeScaleStaysBetweenItsEnds) {
  auto* t = Make<AutoTimeScale>();
  // The curve overshoots both ends: unlimited, going from 1 to 0.2 would start at 1.4 and finish
  // at -0.2. The time scale is held to 1 and 0.2 instead.
  t->changeCurve = AnimationCurve::Linear(0, -0.5f, 1, 1.5f);
  t->Init(1, 0.2f)->Play();
  EXPECT_DOUBLE_EQ(runtime_.TimeScale(), 1);
  t->Stop();
  EXPECT_NEAR(runtime_.TimeScale(), 0.2, 1e-6);
  runtime_.SetTimeScale(1);
}

}  // namespace
