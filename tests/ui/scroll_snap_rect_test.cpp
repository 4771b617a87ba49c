// The paged scroll on a real canvas, driven by mouse drags through the event system.
#include "ui/canvas/scroll_snap_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_styled.h"
#include "ui/animation/ui_motions.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

class PagesScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PagesScreen, ScreenController);

class ScrollSnapRectTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
    std::string pages, buttons;
    for (int i = 0; i < 3; ++i) {
      pages += "          - {name: Page-" + std::to_string(i) +
               ", components: {UiRect: {size: [375, 300]}, UiPlate: {fill: panel}}}\n";
      buttons += "      - {name: Dot-" + std::to_string(i) +
                 ", use: ui/kit/button, style: button_small, children: [{name: Highlight, "
                 "active: false, components: {UiRect: {anchor: stretch, ignore_layout: true}, "
                 "UiPlate: {fill: volt}}}]}\n";
    }
    Write("test/Screen-Pages.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  PagesScreen: {}\n"
          "children:\n"
          "  - name: View\n"
          "    components:\n"
          "      UiRect: {anchor: center, size: [375, 300], clip: true}\n"
          "      UiScrollRect: {content: Content, horizontal: true, vertical: false}\n"
          "      ScrollSnapRect:\n"
          "        startingPage: 7\n"
          "        pageSelectionButtons: [../Dots/Dot-0, ../Dots/Dot-1, ../Dots/Dot-2]\n"
          "        previousPageButton: ../Previous\n"
          "        nextPageButton: ../Next\n"
          "    children:\n"
          "      - name: Content\n"
          "        components:\n"
          "          UiRect: {anchor: top_left, size: [375, 300]}\n"
          "        children:\n" +
              pages +
              "  - name: Dots\n"
              "    components:\n"
              "      UiRect: {anchor: bottom, pos: [0, -40], size: [600, 96]}\n"
              "      UiLayout: {kind: row, gap: 12, align: center}\n"
              "    children:\n" +
              buttons +
              "  - {name: Previous, components: {UiRect: {anchor: left, size: [96, 96]}}}\n"
              "  - {name: Next, components: {UiRect: {anchor: right, size: [96, 96]}}}\n");
    screen_ = Ui().Open<PagesScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
    snap_ = screen_->GameObject()->Find("View")->GetComponent<ScrollSnapRect>();
    Frames(2);
  }
  SceneObject* Page(int i) {
    return screen_->GameObject()->Find("View/Content/Page-" + std::to_string(i));
  }
  float ContentX() {
    return screen_->GameObject()->Find("View/Content")->GetComponent<UiRect>()->Pos().x;
  }
  // A drag across the view by `units` (negative: to the left) over `frames` frames.
  void Drag(float units, int frames) {
    glm::vec2 at = CentreOf(screen_->GameObject()->Find("View"));
    const float px = units * Ui().Canvas()->Scale();
    Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
    for (int f = 1; f <= frames; ++f)
      Frame({Mouse(SDL_MOUSEMOTION, at + glm::vec2(px * f / frames, 0))});
    Frame({Mouse(SDL_MOUSEBUTTONUP, at + glm::vec2(px, 0))});
  }
  void Settle() { Frames(90); }

  PagesScreen* screen_ = nullptr;
  ScrollSnapRect* snap_ = nullptr;
};

TEST_F(ScrollSnapRectTest, PagesAreLaidOutAndTheStartingPageIsClamped) {
  ASSERT_EQ(snap_->PagesCount(), 3);
  EXPECT_EQ(snap_->startingPage, 2);
  EXPECT_EQ(snap_->CurrentPage(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(snap_->PagePosition(i).x, 375.0f * i);
  EXPECT_FLOAT_EQ(screen_->GameObject()->Find("View/Content")->GetComponent<UiRect>()->Size().x,
                  1125);
  EXPECT_FLOAT_EQ(ContentX(), -750);
  // At rest only the current page is active, and its button is the highlighted one.
  EXPECT_FALSE(Page(0)->ActiveSelf());
  EXPECT_FALSE(Page(1)->ActiveSelf());
  EXPECT_TRUE(Page(2)->ActiveSelf());
  auto lit = [&](int i) {
    return screen_->GameObject()
        ->Find("Dots/Dot-" + std::to_string(i) + "/Highlight")
        ->ActiveSelf();
  };
  EXPECT_TRUE(lit(2));
  EXPECT_FALSE(lit(0));

  // A page button glides there and snaps once; the ends hide their arrows.
  int snaps = 0;
  snap_->OnSnap += {screen_, [&snaps] { ++snaps; }};
  Click(screen_->GameObject()->Find("Dots/Dot-0"));
  Settle();
  EXPECT_EQ(snap_->CurrentPage(), 0);
  EXPECT_FLOAT_EQ(ContentX(), 0);
  EXPECT_EQ(snaps, 1);
  EXPECT_FALSE(screen_->GameObject()->Find("Previous")->ActiveSelf());
  EXPECT_TRUE(screen_->GameObject()->Find("Next")->ActiveSelf());
  EXPECT_TRUE(lit(0));
  EXPECT_FALSE(lit(2));
  snap_->GoToPage(-5);  // clamped
  Settle();
  EXPECT_EQ(snap_->CurrentPage(), 0);
}

TEST_F(ScrollSnapRectTest, QuickShortSwipesTurnOnePageOthersSettleOnTheNearest) {
  snap_->GoToPage(0);
  Settle();
  struct Case {
    float units;
    int frames;
    int expected;
  } cases[] = {
      // The event system starts a drag past a few pixels, so a swipe moves the content a
      // little less than the pointer.
      {-250, 3, 1},   // quick, past the threshold, shorter than a page: the next page
      {-100, 3, 1},   // quick but too short: the nearest page
      {-150, 40, 1},  // too slow: the nearest page
      {250, 3, 0},    // quick the other way: the previous page
      {-250, 3, 1},  {-250, 3, 2}, {-250, 3, 2},  // past the last page: it stays
  };
  for (const Case& c : cases) {
    Drag(c.units, c.frames);
    Settle();
    EXPECT_EQ(snap_->CurrentPage(), c.expected) << c.units << " in " << c.frames;
    EXPECT_FLOAT_EQ(ContentX(), -375.0f * c.expected);
  }
  // A slow drag most of the way to the next page settles there as the nearest.
  snap_->GoToPage(0);
  Settle();
  Drag(-300, 40);
  Settle();
  EXPECT_EQ(snap_->CurrentPage(), 1);
}

TEST_F(ScrollSnapRectTest, EnableOnlyOnePageLeavesThatPageAlone) {
  snap_->EnableOnlyOnePage(1);
  Frames(2);
  EXPECT_EQ(snap_->PagesCount(), 1);
  EXPECT_EQ(snap_->CurrentPage(), 0);
  EXPECT_FALSE(Page(0)->ActiveSelf());
  EXPECT_TRUE(Page(1)->ActiveSelf());
  EXPECT_FALSE(screen_->GameObject()->Find("Dots/Dot-0")->ActiveSelf());
  EXPECT_TRUE(screen_->GameObject()->Find("Dots/Dot-1")->ActiveSelf());
  // Its button no longer answers clicks.
  Click(screen_->GameObject()->Find("Dots/Dot-1"));
  Settle();
  EXPECT_EQ(snap_->CurrentPage(), 0);
  EXPECT_FLOAT_EQ(ContentX(), -375);
}

}  // namespace

namespace {

class AutoSnapScrollTest : public ScrollSnapRectTest {
 protected:
  // The pages the view shows as it turns them by itself, starting from page 0.
  std::vector<int> Turns(bool pingPong, bool forward, int count) {
    snap_->GoToPage(0);
    Settle();
    auto* turner = snap_->GameObject()->AddComponent<AutoSnapScroll>().get();
    turner->delay = 0.5f;
    turner->pingPong = pingPong;
    turner->forwardDirection = forward;
    std::vector<int> pages{snap_->CurrentPage()};
    for (int frame = 0; frame < 60 * 30 && static_cast<int>(pages.size()) < count; ++frame) {
      Frame();
      if (snap_->CurrentPage() != pages.back()) pages.push_back(snap_->CurrentPage());
    }
    Destroy(turner);
    return pages;
  }
};

TEST_F(AutoSnapScrollTest, PagesTurnForwardBackOrToAndFro) {
  EXPECT_EQ(Turns(true, true, 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
  EXPECT_EQ(Turns(false, true, 5), (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(Turns(false, false, 4), (std::vector<int>{0, 2, 1, 0}));
}

}  // namespace
