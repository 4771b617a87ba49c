// The snap list on a real canvas: one alignment, tiles switched off far from the view, snaps to
// the view's start, centre and end, and a drag that ends on a tile border.
#include "ui/canvas/snap_list.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "ui/animation/tweens.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

class ListScreen : public ScreenController {
  REFLECTED;
};
REFLECT(ListScreen, ScreenController);

class SnapListTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    std::string tiles;
    for (int i = 0; i < 10; ++i)
      tiles +=
          "          - {name: Tile-" + std::to_string(i) +
          ", components: {UiRect: {size: [200, 200]}, UiPlate: {fill: panel}, UiButton: {}}}\n";
    Write("test/Screen-List.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  ListScreen: {}\n"
          "children:\n"
          "  - name: Above\n"
          "    components: {UiRect: {anchor: center, pos: [0, -300], size: [200, 80]}, "
          "UiPlate: {fill: panel}, UiButton: {}}\n"
          "  - name: View\n"
          "    components:\n"
          "      UiRect: {anchor: center, size: [600, 220], clip: true}\n"
          "      UiScrollRect: {content: Content, horizontal: true, vertical: false}\n"
          "      AutoPosition: {time: 0.5, runOnStart: false}\n"
          "      SnapList: {selectAnim: .}\n"
          "      SnapListGamepadNavigation: {}\n"
          "    children:\n"
          "      - name: Content\n"
          "        components:\n"
          "          UiRect: {anchor: top_left, size: [10, 220]}\n"
          "          UiLayout: {kind: row, gap: 20, fit: width}\n"
          "        children:\n" +
              tiles);
    screen_ = Ui().Open<ListScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
    list_ = screen_->GameObject()->Find("View")->GetComponent<SnapList>();
    Frames(2);
  }
  SceneObject* Tile(int i) {
    return screen_->GameObject()->Find("View/Content/Tile-" + std::to_string(i));
  }
  float ContentX() { return list_->ContentRoot()->Pos().x; }
  std::vector<int> Active() {
    std::vector<int> out;
    for (int i = 0; i < 10; ++i)
      if (Tile(i)->ActiveSelf()) out.push_back(i);
    return out;
  }
  ListScreen* screen_ = nullptr;
  SnapList* list_ = nullptr;
};

TEST_F(SnapListTest, AlignsOnceKeepsNearTilesAndSnapsToEitherBoundOrTheCentre) {
  int aligned = 0;
  list_->Aligned += {screen_, [&aligned](SnapList*) { ++aligned; }};
  list_->Align(false);
  EXPECT_EQ(aligned, 1);
  EXPECT_FLOAT_EQ(list_->ContentRoot()->Size().x, 10 * 200 + 9 * 20);
  EXPECT_EQ(Active(), (std::vector<int>{0, 1, 2}));
  // The tiles keep their places though far ones are off.
  EXPECT_FLOAT_EQ(Tile(5)->GetComponent<UiRect>()->Pos().x, 5 * 220);

  int done = 0;
  list_->SnapToMinBound(5, SnapList::SelectType::SnapImmediate,
                        {{screen_, [&done](SnapList*) { ++done; }}});
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(ContentX(), -1100);
  EXPECT_EQ(Active(), (std::vector<int>{5, 6, 7}));
  // The last tile cannot come to the centre: the content stays inside the view.
  list_->SnapCenter(9, SnapList::SelectType::SnapImmediate);
  EXPECT_FLOAT_EQ(ContentX(), -(2180 - 600));
  list_->SnapToMaxBound(3, SnapList::SelectType::SnapImmediate);
  EXPECT_FLOAT_EQ(ContentX(), -(3 * 220 + 200 - 600));
  // A timed move ends where an immediate one would, and calls back when it has.
  done = 0;
  list_->SnapToMinBound(2, SnapList::SelectType::RunAnimation,
                        {{screen_, [&done](SnapList*) { ++done; }}});
  EXPECT_EQ(done, 0);
  Frames(60);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(ContentX(), -440);
  EXPECT_TRUE(list_->ContentRoot()->GameObject()->GetComponent<UiLayout>()->Enabled() == false);

  int removed = 0;
  list_->ContentRemoved += {screen_, [&removed](SnapList*) { ++removed; }};
  list_->RemoveContent();
  Frames(1);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(list_->ContentRoot()->GameObject()->ChildCount(), 0);
  list_->Align(true);  // nothing to align: no event
  EXPECT_EQ(aligned, 1);
}

TEST_F(SnapListTest, TilesAreLinkedInListOrderForKeysAndPads) {
  list_->Align(false);
  auto* middle = Tile(1)->GetComponent<UiButton>();
  EXPECT_EQ(middle->nav_left.get(), Tile(0));
  EXPECT_EQ(middle->nav_right.get(), Tile(2));
  EXPECT_EQ(middle->nav_up.get(), nullptr);
  EXPECT_EQ(Tile(0)->GetComponent<UiButton>()->nav_left.get(), nullptr);
  // Up leaves the row for the button above it.
  UiSelectable* up = middle->FindNeighbour({0, 1}, {});
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->GameObject()->Name(), "Above");
}

TEST_F(SnapListTest, AChosenToggleStaysChosenWhileItsTileIsOff) {
  list_->Align(false);
  SceneObject* content = list_->ContentRoot()->GameObject();
  auto* group = content->AddComponent<UiToggleGroup>().get();
  std::vector<UiToggle*> toggles;
  for (int i : {0, 1}) {
    SceneObject* tile = Tile(i);
    tile->SetActive(false);
    auto* t = tile->AddComponent<UiToggle>().get();
    t->group = group;
    tile->AddComponent<ToggleSnapListWorkaround>();
    tile->SetActive(true);
    toggles.push_back(t);
  }
  toggles[1]->SetIsOn(true);
  EXPECT_EQ(group->Active(), toggles[1]);
  Tile(1)->SetActive(false);
  EXPECT_FALSE(toggles[1]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  Tile(1)->SetActive(true);
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_EQ(group->Active(), toggles[1]);
}

TEST_F(SnapListTest, APlainScrollRectangleLinksItsControlsAndBringsOneToAnEdge) {
  SceneObject* view = screen_->GameObject()->Find("View");
  view->GetComponent<SnapList>()->SetEnabled(false);
  auto* nav = view->AddComponent<ScrollRectGamepadNavigation>().get();
  nav->scroll = view->GetComponent<UiScrollRect>();
  list_->Align(false);  // places the tiles; the plain navigation links only when asked
  nav->UpdateNavigation();
  EXPECT_EQ(Tile(1)->GetComponent<UiButton>()->nav_right.get(), Tile(2));
  for (int i = 0; i < 10; ++i) Tile(i)->SetActive(true);
  Frames(1);
  SnapRectToBound(*nav->scroll, *Tile(4)->GetComponent<UiRect>(), {0, 0});
  EXPECT_FLOAT_EQ(ContentX(), -4 * 220);
  SnapRectToBound(*nav->scroll, *Tile(9)->GetComponent<UiRect>(), {1, 1});
  EXPECT_FLOAT_EQ(ContentX(), -(2180 - 600));
}

TEST_F(SnapListTest, ADragEndsOnATileBorder) {
  list_->Align(false);
  glm::vec2 at = CentreOf(screen_->GameObject()->Find("View"));
  const float px = -330 * Ui().Canvas()->Scale();
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  for (int f = 1; f <= 20; ++f) Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(px * f / 20, 0))});
  Frame({Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(px, 0))});
  ASSERT_TRUE(Until([&] {
    return !list_->SnapTarget() && list_->Scroll() &&
           std::abs(list_->Scroll()->Velocity().x) < 1e-3f;
  }));
  Frames(5);
  const float x = ContentX();
  // Moving toward the later tiles, a tile's padded end (half the gap after it) comes to rest
  // on the view's end (600 units along).
  const float k = (390 - x) / 220;
  EXPECT_NEAR(k, std::round(k), 1e-3) << x;
  EXPECT_LT(x, 0);
}

// The mouse wheel moves the content without a drag: the tiles it brings into the view come on.
TEST_F(SnapListTest, TilesTheMouseWheelBringsIntoViewComeOn) {
  list_->Align(false);
  ASSERT_EQ(Active(), (std::vector<int>{0, 1, 2}));
  // The list's own backdrop takes the wheel between tiles.
  SceneObject* view = screen_->GameObject()->Find("View");
  view->AddComponent<UiPlate>();
  const glm::vec2 at = CentreOf(view);
  const SDL_Event wheel = Wheel(-1);
  for (int i = 0; i < 20; ++i) Frame({Mouse(SDL_MOUSEMOTION, at), wheel});
  Frames(2);
  EXPECT_LT(ContentX(), -1000) << "the wheel goes on turning the list";
  for (int i = 0; i < 10; ++i) {
    const ui::Rect tile = Tile(i)->GetComponent<UiRect>()->WorldRect();
    const ui::Rect shown = view->GetComponent<UiRect>()->WorldRect();
    if (tile.x1 > shown.x0 && tile.x0 < shown.x1) {
      EXPECT_TRUE(Tile(i)->ActiveSelf()) << "tile " << i << " is in the view but off";
    }
  }
}

}  // namespace
