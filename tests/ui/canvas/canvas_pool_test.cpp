// The view pool of long lists: views lent to placeholders in sight and taken back from
// those out of sight or destroyed, a pool that runs short, and clearing for a new list.
#include "ui/canvas/canvas_pool.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"

namespace {

class Tile : public Component {
  REFLECTED;
};
REFLECT(Tile, Component);

TEST(CanvasPool, LendsToWhatIsInSightAndTakesBackTheRest) {
  Runtime runtime;
  Ptr<SceneObject> canvas = SceneObject::Create("Canvas");
  canvas->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  auto c = canvas->AddComponent<UiCanvas>();
  c->SetScreen({1920, 1080});
  Ptr<SceneObject> viewObject = SceneObject::Create("View", canvas.get());
  auto* view = viewObject->AddComponent<UiRect>().get();
  view->SetAnchor(Anchor::top_left);
  view->pivot = {0, 0};
  view->SetSize({400, 300});
  CanvasPool<Tile, int> pool;
  std::vector<Ptr<SceneObject>> places;
  for (int i = 0; i < 10; ++i) {
    places.push_back(SceneObject::Create("Place" + std::to_string(i), canvas.get()));
    auto* r = places.back()->AddComponent<UiRect>().get();
    r->SetAnchor(Anchor::top_left);
    r->pivot = {0, 0};
    r->SetSize({400, 100});
    r->SetPos({0, 100.0f * i});
    pool.AddPlaceholder(r, i);
  }
  std::vector<Ptr<SceneObject>> tiles;
  for (int i = 0; i < 3; ++i) {
    tiles.push_back(SceneObject::Create("Tile"));
    pool.Available.emplace_back(tiles.back()->AddComponent<Tile>().get());
  }
  c->Rebuild();
  // Rows 0..3 touch the 300-high view; three views serve the first three.
  auto& first = pool.Update(*view);
  ASSERT_EQ(first.ReleasedLive.size(), 3u);
  EXPECT_EQ(std::get<2>(first.ReleasedLive[0]), 0);
  EXPECT_EQ(std::get<2>(first.ReleasedLive[2]), 2);
  EXPECT_TRUE(pool.Available.empty());
  // Scrolled down by 650: rows 6..9 are in sight; the three go back and are lent again.
  view->SetPos({0, 650});
  c->Rebuild();
  auto& second = pool.Update(*view);
  EXPECT_EQ(second.ReleasedLive.size(), 0u);  // the stack was empty when they were asked for
  EXPECT_EQ(second.ReturnedToPool.size(), 3u);
  auto& third = pool.Update(*view);
  ASSERT_EQ(third.ReleasedLive.size(), 3u);
  EXPECT_EQ(std::get<2>(third.ReleasedLive[0]), 6);
  // A destroyed placeholder gives its view back.
  Destroy(places[6].get());
  auto& fourth = pool.Update(*view);
  EXPECT_EQ(fourth.ReturnedToPool.size(), 1u);
  EXPECT_EQ(fourth.ReleasedLive.size(), 0u);
  // The next update lends it to row 9, which was waiting.
  auto& fifth = pool.Update(*view);
  ASSERT_EQ(fifth.ReleasedLive.size(), 1u);
  EXPECT_EQ(std::get<2>(fifth.ReleasedLive[0]), 9);
  auto cleared = pool.ClearSpawned();
  EXPECT_EQ(cleared.ReturnedToPool.size(), 3u);
  EXPECT_EQ(pool.Available.size(), 3u);
  EXPECT_TRUE(pool.InUse.empty());
}

}  // namespace
