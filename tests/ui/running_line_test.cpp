// The marquee and the typewriter on a real canvas.
#include "ui/canvas/running_line.h"

#include <gtest/gtest.h>

#include "core/input/input_wrapper.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"

namespace {

class StripScreen : public ScreenController {
  REFLECTED;
};
REFLECT(StripScreen, ScreenController);

class RunningLineTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    DependencyInjector::ClearCache();
    UiScreensTest::SetUp();
  }
  // A strip of `items` items 100 wide, 20 apart, behind a mask `maskWidth` wide.
  RunningLine* Strip(int items, float maskWidth, const std::string& mode, float speed = -50) {
    // The template is read once per test; later calls reuse it.
    std::string children;
    for (int i = 0; i < items; ++i)
      children += "          - {name: Item-" + std::to_string(i) +
                  ", components: {UiRect: {size: [100, 60]}, UiPlate: {fill: panel}}}\n";
    Write("test/Screen-Strip.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  StripScreen: {}\n"
          "children:\n"
          "  - name: Mask\n"
          "    components:\n"
          "      UiRect: {anchor: center, size: [" +
              std::to_string(maskWidth) +
              ", 60], clip: true}\n"
              "      RunningLine: {targetPanel: Content, mask: ., cloningMode: " +
              mode + ", distancePerSecond: [" + std::to_string(speed) +
              ", 0]}\n"
              "    children:\n"
              "      - name: Content\n"
              "        components:\n"
              "          UiRect: {anchor: left, size: [10, 60]}\n"
              "          UiLayout: {kind: row, gap: 20, fit: width}\n"
              "        children:\n" +
              children);
    screen_ = Ui().Open<StripScreen>();
    EXPECT_TRUE(Until([&] { return screen_->Shown(); }));
    return screen_->GameObject()->Find("Mask")->GetComponent<RunningLine>();
  }
  SceneObject* Content() { return screen_->GameObject()->Find("Mask/Content"); }
  StripScreen* screen_ = nullptr;
};

TEST_F(RunningLineTest, ShortContentIsClonedToRunOrLeftAlone) {
  RunningLine* line = Strip(1, 300, "CloneToRun");
  line->Run();
  // ceil(300 / 120) + 1 = 4 copies: the item and three clones.
  EXPECT_EQ(Content()->ChildCount(), 4);
  EXPECT_TRUE(line->ContentIsWider());
  screen_->CloseScreenImmediate();
  Frames(2);

  // The same strip (the screen's template is read once per test) in the other mode.
  RunningLine* only = Strip(1, 300, "CloneToRun");
  only->cloningMode = CloningMode::OnlyWhenContentIsWider;
  only->Run();
  EXPECT_EQ(Content()->ChildCount(), 1);
  // Content narrower than its mask stands still.
  const float x = Content()->GetComponent<UiRect>()->Pos().x;
  Frames(30);
  EXPECT_FLOAT_EQ(Content()->GetComponent<UiRect>()->Pos().x, x);
}

TEST_F(RunningLineTest, TheLeadingItemMovesToTheEndWithoutAJump) {
  RunningLine* line = Strip(4, 300, "CloneToRun");
  line->Run();
  Frames(2);
  const int children = Content()->ChildCount();
  ASSERT_GE(children, 4);
  SceneObject* first = Content()->Children()[0].get();
  SceneObject* second = Content()->Children()[1].get();
  // Run until the first item has left the mask on the left.
  float before = 0;
  bool swapped = false;
  for (int f = 0; f < 600 && !swapped; ++f) {
    before = second->GetComponent<UiRect>()->WorldRect().x0;
    Frame();
    swapped = Content()->Children().back().get() == first;
  }
  ASSERT_TRUE(swapped);
  EXPECT_EQ(Content()->Children()[0].get(), second);
  // One frame's step at most: the neighbour did not jump by an item's width.
  EXPECT_NEAR(second->GetComponent<UiRect>()->WorldRect().x0, before, 5);
  // Holding the strip speeds it up.
  const float x = Content()->GetComponent<UiRect>()->Pos().x;
  Frame();
  const float slow = x - Content()->GetComponent<UiRect>()->Pos().x;
  glm::vec2 at = CentreOf(screen_->GameObject()->Find("Mask"));
  Frame({Mouse(SDL_MOUSEMOTION, at), Mouse(SDL_MOUSEBUTTONDOWN, at)});
  EXPECT_TRUE(line->OnHold());
  const float held0 = Content()->GetComponent<UiRect>()->Pos().x;
  Frame();
  EXPECT_GT(held0 - Content()->GetComponent<UiRect>()->Pos().x, slow * 5);
  Frame({Mouse(SDL_MOUSEBUTTONUP, at)});
  EXPECT_FALSE(line->OnHold());
}

TEST_F(RunningLineTest, TypewriterRevealsCharactersTagsAtOnceAndFinishesOnInput) {
  Write("test/Screen-Strip.yaml",
        "components:\n  UiRect: {anchor: stretch}\n  StripScreen: {}\n"
        "children:\n  - name: Label\n    components:\n"
        "      UiRect: {anchor: center, size: [800, 80]}\n      UiText: {type: body}\n"
        "      Typewriter: {charsPerSecond: 30}\n");
  screen_ = Ui().Open<StripScreen>();
  ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
  SceneObject* label = screen_->GameObject()->Find("Label");
  auto* writer = label->GetComponent<Typewriter>();
  auto* text = label->GetComponent<UiText>();

  writer->Init("typewriter test");
  writer->Play({});
  EXPECT_EQ(text->text, "t<color=#0000>ypewriter test</color>");
  Frames(3);  // 1/30 s a character at 60 frames a second
  EXPECT_EQ(text->text, "ty<color=#0000>pewriter test</color>");

  int done = 0;
  writer->Init("[b]b[/b]outside");  // old tags count as tags
  writer->Play({{screen_, [&done] { ++done; }}});
  EXPECT_EQ(text->text, "<b>b</b><color=#0000>outside</color>");
  Frames(3);
  EXPECT_EQ(text->text, "<b>b</b>o<color=#0000>utside</color>");
  // Any input finishes at once and calls back once.
  InputWrapper::SetAnyInput(true);
  Frame();
  InputWrapper::SetAnyInput(false);
  EXPECT_FALSE(writer->Playing());
  EXPECT_EQ(text->text, "<b>b</b>outside");
  EXPECT_EQ(done, 1);
  Frames(3);
  EXPECT_EQ(done, 1);
  // A full run ends by itself; a sentence end pauses four times as long.
  writer->Init("Go. On");
  writer->Play({{screen_, [&done] { ++done; }}});
  Frames(60);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(text->text, "Go. On");
}

}  // namespace
