// The light-visibility checker without a GPU: visibility IDs, projection, requests and what each
// pass holds from frame to frame, the marker pattern, and its wiring into the post-processor.
#include "render/post/gpu_visibility_checker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/injector.h"
#include "core/log.h"
#include "core/prefs_fixture.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "render/post/post_processor.h"
#include "render/post/post_processor_scene.h"
#include "render/post/render_maths.h"

namespace {

using C = GpuVisibilityChecker;

// Visibility IDs come from a static pool that outlives a single test, so the fixture records each
// ID it takes and gives them back in TearDown. An ID left behind would shift the numbers that the
// next test expects.
class GpuVisibilityCheckerTest : public PostProcessorSceneTest {
 protected:
  void TearDown() override {
    // Taken by reference because FreeVisibilityID writes -1 into the variable it is given.
    for (int& id : taken) C::FreeVisibilityID(id);
    PostProcessorSceneTest::TearDown();
  }
  int Take() {
    taken.push_back(C::AllocateVisibilityID());
    return taken.back();
  }
  std::vector<int> taken;
};

TEST_F(GpuVisibilityCheckerTest, IdsAreTheLowestFreeUntilAllAreTakenAndFreeingAlwaysClears) {
  std::vector<std::string> errors;
  int observer = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  // Counting from 0 holds only if the pool is empty when the test starts, which is why the other
  // tests must return their IDs.
  for (int i = 0; i < C::VisibilityIdMaxCount; ++i) ASSERT_EQ(Take(), i);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(C::AllocateVisibilityID(), -1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(C::kIdLimitExceeded), std::string::npos);
  // A freed ID is the next one handed out.
  int id = 17;
  C::FreeVisibilityID(id);
  EXPECT_EQ(id, -1);
  // Not recorded through Take(): entry 17 of the list still holds this number, so TearDown frees
  // it.
  EXPECT_EQ(C::AllocateVisibilityID(), 17);
  // Out of range: nothing is freed, the variable still reads -1.
  for (int bad : {-1, 1024, 5000}) {
    int v = bad;
    C::FreeVisibilityID(v);
    EXPECT_EQ(v, -1);
  }
  // The pool is still full, which shows that none of the out-of-range calls released an ID.
  EXPECT_EQ(C::AllocateVisibilityID(), -1);
  LogSink::RemoveObserver(observer);
}

TEST(PixelToPixelTest, TransformsCombineAndApply) {
  glm::vec4 clip = PixelToPixel::PixelToClipSpace(128, 8);
  // A transform keeps its scale in xy and its offset in zw. Pixel 0 gives 0 * 2/128 - 1 = -1 and
  // pixel 128 gives 1, the two edges of clip space.
  EXPECT_EQ(clip, glm::vec4(2.0f / 128, 2.0f / 8, -1, -1));
  EXPECT_EQ(PixelToPixel::ApplyTransform(clip, 0, 0), glm::vec2(-1, -1));
  EXPECT_EQ(PixelToPixel::ApplyTransform(clip, 128, 8), glm::vec2(1, 1));
  glm::vec4 tex = PixelToPixel::TexelToTexcoord(4, 2);
  // The first argument is applied first. Scale (1/4, 1/2) times 2 gives (0.5, 1) with offset -1,
  // so texel (2, 1) becomes (2 * 0.5 - 1, 1 * 1 - 1).
  glm::vec4 both = PixelToPixel::CombineTransforms(tex, {2, 2, -1, -1});
  // Texel (2, 1) is texture coordinate (0.5, 0.5), which maps to (0, 0).
  EXPECT_EQ(PixelToPixel::ApplyTransform(both, 2, 1), glm::vec2(0, 0));
}

TEST_F(GpuVisibilityCheckerTest, ProjectionPutsThePointInPixelsAndBehindTheCameraOffScreen) {
  // At the origin, a multiple of Forward() is also a position relative to the camera; the point
  // behind it below relies on this.
  main->GameObject()->SetPosition({0, 0, 0});
  C c;
  c.Activate(pp, main);
  glm::vec3 world = main->GameObject()->Position() + main->GameObject()->Forward() * 10.0f;
  glm::vec3 screen, viewport;
  c.FastTransform(screen, viewport, world);
  // The camera's own projection is the reference for x and y alone. The depths differ in kind:
  // screen.z lies between -1 and 1, while viewport.z is the distance ahead, 10 here.
  glm::vec3 expected = main->WorldToScreenPoint(world);
  EXPECT_NEAR(screen.x, expected.x, 0.01f);
  EXPECT_NEAR(screen.y, expected.y, 0.01f);
  EXPECT_NEAR(viewport.x, 0.5f, 1e-4f);
  EXPECT_NEAR(viewport.z, 10.0f, 1e-3f);
  EXPECT_LT(screen.z, 1.0f);
  EXPECT_GT(screen.z, -1.0f);
  c.FastTransform(screen, viewport, main->GameObject()->Forward() * -5.0f);
  EXPECT_EQ(screen, glm::vec3(-100, -100, 0));
  EXPECT_EQ(viewport, glm::vec3(-100, -100, -1000));
}

TEST_F(GpuVisibilityCheckerTest, RequestsLastOneFrameAndRoundHalvesToEven) {
  C c;
  c.Activate(pp, main);
  const int id = Take();
  struct Case {
    float x, y, rx, ry;
  };
  // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2 and 7.5 to 8. Rounding away
  // from zero would give 3 and -3 for the first and third.
  for (Case k : {Case{2.5f, 3.5f, 2, 4}, Case{-2.5f, 10.4f, -2, 10}, Case{100.6f, 7.5f, 101, 8}}) {
    glm::vec3 p(k.x, k.y, 0.25f);
    // The request rounds the caller's point in place and leaves its depth alone, so p is passed as
    // a variable.
    c.RequestVisibilityCheck(p, id);
    EXPECT_EQ(p.x, k.rx);
    EXPECT_EQ(p.y, k.ry);
  }
  // Each request adds a marker even when the ID repeats, whereas the read position is kept per ID,
  // so the last request decides it: (101 - 3, 8 - 3) = (98, 5).
  ASSERT_EQ(c.VisibilityCheckCount(), 3);
  // The last request: a marker quad reaching 4 pixels each way, read from 3 below its centre.
  auto v = c.MarkerVertices().subspan(8, 4);
  // Four corners per marker put the third one at 8 to 11. Corners 0 and 2 are opposite: 101 - 4 =
  // 97 and 101 + 4 = 105 across.
  EXPECT_EQ(v[0], glm::vec3(97, 4, 0.25f));
  EXPECT_EQ(v[2], glm::vec3(105, 12, 0.25f));
  EXPECT_EQ(c.VisibilityTexcoords()[static_cast<size_t>(id)], glm::vec2(98, 5));
  RenderTextureDescriptor d;
  d.width = 1280;
  d.height = 720;
  Ptr<RenderTexture> scene = New<RenderTexture>(d);
  c.RenderVisibilityMeshes(scene.get(), main, 0);
  EXPECT_EQ(c.VisibilityCheckCount(), 0);
  // Corners collapsed to one point cover no pixels, so an old marker cannot be drawn again in a
  // later frame.
  for (const glm::vec3& corner : c.MarkerVertices().first(12)) EXPECT_EQ(corner, glm::vec3(0));
  EXPECT_EQ(c.MarkerMaterial()->GetVector(Snid::Get().VtxTransform),
            glm::vec4(2.0f / 1280, 2.0f / 720, -1, -1));
  // After the visibility update an ID that is not asked for again is read outside the picture.
  c.UpdateVisibilityTexture(scene.get(), nullptr);
  EXPECT_EQ(c.VisibilityTexcoords()[static_cast<size_t>(id)], glm::vec2(-2, -2));
  EXPECT_EQ(c.VisibilityMaterial()->GetVector(Snid::Get().VisibilityPassConst).w, 0.064f);
  // No more than one frame's worth of markers are kept.
  for (int i = 0; i < C::VisibilityIdMaxCount + 5; ++i) {
    glm::vec3 p(10, 10, 0);
    c.RequestVisibilityCheck(p, id);
  }
  EXPECT_EQ(c.VisibilityCheckCount(), C::VisibilityIdMaxCount);
}

TEST_F(GpuVisibilityCheckerTest, TimeFactorIsFrameTimeOverATenthOfTheTimeScale) {
  // 0.02 / (0.1 * 1.0) = 0.2, and at half the time scale 0.02 / (0.1 * 0.5) = 0.4. A scale of 0
  // has to be caught before this division.
  EXPECT_FLOAT_EQ(C::TimeFactor(true, 0.02f, 1.0f), 0.2f);
  EXPECT_FLOAT_EQ(C::TimeFactor(true, 0.02f, 0.5f), 0.4f);
  EXPECT_FLOAT_EQ(C::TimeFactor(false, 0.02f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(C::TimeFactor(true, 0.02f, 0.0f), 0.0f);  // time stopped: hold the value
}

TEST_F(GpuVisibilityCheckerTest, ColourEntriesFollowTheirIdsAndUnusedOnesFallBackToTheStub) {
  C c;
  c.Activate(pp, main);
  // Texel centres, row by row.
  EXPECT_EQ(c.GetVisibilityIdTexcoord(0), glm::vec2(0.5f / 128, 0.5f / 8));
  // ID 130 is 1 * 128 + 2, so column 2 of row 1; the added half reaches the texel's centre.
  EXPECT_EQ(c.GetVisibilityIdTexcoord(130), glm::vec2(2.5f / 128, 1.5f / 8));
  // The colour map has 16 rows against the visibility map's 8: 2047 = 15 * 128 + 127 is its last
  // texel.
  EXPECT_EQ(c.GetColorMapTexcoord(2047), glm::vec2(127.5f / 128, 15.5f / 16));
  std::vector<int> ids{5, 130, 7};
  c.SetVisibilityIdForColorPass(ids, 3);
  EXPECT_EQ(c.ColorTexcoords()[1], c.GetVisibilityIdTexcoord(130));
  // Entries 1 and 2 were filled by the call before, so this also checks that a shorter list clears
  // what an earlier one left.
  c.SetVisibilityIdForColorPass(ids, 1);  // length shorter than the list
  EXPECT_EQ(c.ColorTexcoords()[0], c.GetVisibilityIdTexcoord(5));
  EXPECT_EQ(c.ColorTexcoords()[1], glm::vec2(0, 0));
  EXPECT_EQ(c.ColorTexcoords()[2], glm::vec2(0, 0));
  std::vector<Color32> colors{{255, 0, 0, 255}, {0, 255, 0, 128}};
  c.SetColorsForColorPass(colors);
  EXPECT_EQ(c.Colors()[1], glm::vec4(0, 1, 0, 128.0f / 255));
  // The entry past the shorter list returns to opaque black instead of keeping the
  // half-transparent green set above.
  c.SetColorsForColorPass(std::span<const Color32>(colors).first(1));
  EXPECT_EQ(c.Colors()[1], glm::vec4(0, 0, 0, 1));
  std::vector<Color32> many(C::ColorMapMaxCount + 10, Color32{9, 9, 9, 9});
  c.SetColorsForColorPass(many);
  EXPECT_EQ(c.Colors().size(), static_cast<size_t>(C::ColorMapMaxCount));
}

TEST(GpuVisibilityPatternTest, MiddleRowsHoldBothCheckersAndTheRestIsClear) {
  Ptr<Texture2D> t = C::CreatePatternTexture();
  EXPECT_EQ(t->Width(), 8);
  EXPECT_EQ(t->Filter(), FilterMode::Point);
  EXPECT_FALSE(t->IsReadable());
  // The texture is not readable, so the colours are checked on the array from PatternPixels.
  std::vector<Color32> px = C::PatternPixels();
  ASSERT_EQ(px.size(), 64u);
  auto at = [&](int row, int col) { return px[static_cast<size_t>(row * 8 + col)]; };
  for (int row : {0, 1, 6, 7})
    for (int col = 0; col < 8; ++col) EXPECT_EQ(at(row, col), (Color32{0, 0, 0, 0}));
  // In the texels checked here red is on where row + col is even. Blue fills the 2x2 blocks where
  // row / 2 + col / 2 is odd, and green the others: (5, 3) gives 8 and 2 + 1 = 3, so red and blue.
  EXPECT_EQ(at(2, 0), (Color32{255, 0, 255, 255}));  // red checker on, blue block
  EXPECT_EQ(at(2, 1), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(at(2, 2), (Color32{255, 255, 0, 255}));  // green block
  EXPECT_EQ(at(5, 3), (Color32{255, 0, 255, 255}));
  EXPECT_EQ(at(4, 7), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(at(4, 4), (Color32{255, 255, 0, 255}));
}

TEST_F(GpuVisibilityCheckerTest, ThePostProcessorOwnsOneCheckerAndQueuesItsMarkersBeforeTheScene) {
  pp->Activate(main, quadCamera, nullptr, false);
  GpuVisibilityChecker* c = pp->VisibilityChecker();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->IsActive());
  glm::vec3 p(640, 360, 0.5f);
  // Requested before the camera renders; the count back at 0 afterwards shows that the chain ran
  // the marker pass during that render.
  c->RequestVisibilityCheck(p, 0);
  main->Render();
  EXPECT_EQ(c->VisibilityCheckCount(), 0);
  pp->Cleanup();
  EXPECT_FALSE(c->IsActive());
  // Cleanup switches the checker off but keeps the object, so a pointer to it stays good.
  EXPECT_EQ(pp->VisibilityChecker(), c);
}

}  // namespace
