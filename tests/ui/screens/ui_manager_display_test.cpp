// What the screen manager does for the display: the UI's reference width for the display's
// shape, and the texts of a right-to-left language (their direction, and the Persian font).
#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_text.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"

namespace {

class RtlProbeScreen : public ScreenController {
  REFLECTED;
};
REFLECT(RtlProbeScreen, ScreenController);

class UIManagerDisplayTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Options::SetLanguage(Language::English);
    Write("test/Screen-RtlProbe.yaml",
          "components:\n"
          "  UiRect: {anchor: stretch}\n"
          "  RtlProbeScreen: {}\n"
          "children:\n"
          "  - name: Heading\n"
          "    components:\n"
          "      UiRect: {anchor: top_left, size: [600, 80]}\n"
          "      UiText: {type: heading, text: \"VIP 3\"}\n"
          "  - name: Hidden\n"
          "    active: false\n"
          "    components:\n"
          "      UiRect: {anchor: top_left, size: [600, 80]}\n"
          "      UiText: {type: body, size: 30, text: \"VIP\"}\n");
  }
  void TearDown() override {
    Options::SetLanguage(Language::English);
    UiScreensTest::TearDown();
  }
  void ChangeLanguage(Language language) {
    Options::SetLanguage(language);
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnLanguageChange();
  }
  std::vector<UiText*> RootTexts() { return Ui().Root()->GetComponentsInChildren<UiText>(true); }
};

TEST_F(UIManagerDisplayTest, TheReferenceWidthFollowsTheDisplaysShape) {
  UiCanvas* canvas = Ui().Canvas();
  // The canvas is the reference (2340 or 1920 by 1080) scaled to fit the display; the room
  // left over goes to the other axis.
  struct Case {
    glm::ivec2 pixels;
    glm::vec2 canvas;
  } cases[] = {
      {{2340, 1080}, {2340, 1080}}, {{1920, 1080}, {1920, 1080}},
      {{1944, 1080}, {1944, 1080}},  // exactly 1.8: the 1920 reference
      {{1950, 1080}, {2340, 1296}},  // just wider: the 2340 one
      {{1280, 720}, {1920, 1080}},  {{1024, 768}, {1920, 1440}},
  };
  for (const Case& c : cases) {
    canvas->SetScreen(c.pixels);
    Frame();
    EXPECT_NEAR(canvas->CanvasSize().x, c.canvas.x, 0.01f) << c.pixels.x << "x" << c.pixels.y;
    EXPECT_NEAR(canvas->CanvasSize().y, c.canvas.y, 0.01f) << c.pixels.x << "x" << c.pixels.y;
  }

  // Chosen again only when the shape changes: a width set by hand stays for a display of the
  // same shape, and goes with the next shape.
  canvas->SetScreen({2340, 1080});
  Frame();
  canvas->SetReferenceWidth(3000);
  canvas->SetScreen({4680, 2160});
  Frame();
  EXPECT_NEAR(canvas->CanvasSize().x, 3000, 0.01f);
  canvas->SetScreen({1600, 900});
  Frame();
  EXPECT_NEAR(canvas->CanvasSize().x, 1920, 0.01f);
}

TEST_F(UIManagerDisplayTest, TextsTurnToTheLanguagesDirectionWhenItChanges) {
  const std::vector<UiText*> texts = RootTexts();
  ASSERT_GT(texts.size(), 3u);
  for (UiText* t : texts) EXPECT_FALSE(t->right_to_left);

  ChangeLanguage(Language::Arabic);
  for (UiText* t : texts) {
    EXPECT_TRUE(t->right_to_left);
    EXPECT_TRUE(t->font.empty());  // the font changes only with the start in Persian
  }
  // Arabic to Persian keeps the direction: nothing is gone through again.
  texts[0]->right_to_left = false;
  ChangeLanguage(Language::Persian);
  EXPECT_FALSE(texts[0]->right_to_left);
  EXPECT_TRUE(texts[1]->right_to_left);

  ChangeLanguage(Language::English);
  for (UiText* t : texts) EXPECT_FALSE(t->right_to_left);
}

TEST_F(UIManagerDisplayTest, InPersianTheUIAndEachNewScreenDrawInThePersianFont) {
  Options::SetLanguage(Language::Persian);
  ASSERT_NE(Ui().PersianFont(), nullptr);
  for (UiText* t : RootTexts()) {
    EXPECT_TRUE(t->right_to_left);
    EXPECT_EQ(t->font, UIManager::kPersianFont);
    EXPECT_TRUE(t->upright);
  }
  auto* screen = Ui().Open<RtlProbeScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  UiText* heading = screen->GameObject()->Find("Heading")->GetComponent<UiText>();
  UiText* hidden = screen->GameObject()->Find("Hidden")->GetComponent<UiText>();
  for (UiText* t : {heading, hidden}) {
    EXPECT_TRUE(t->right_to_left);
    EXPECT_EQ(t->font, UIManager::kPersianFont);
  }
  // Three points smaller than the type's size or its own, once.
  EXPECT_EQ(heading->size, 35);
  EXPECT_EQ(hidden->size, 27);
  Ui().FixPersianTexts(screen->GameObject(), true, true);
  EXPECT_EQ(heading->size, 35);

  // Drawn: the label's glyphs come from the Persian font's face, not the type's.
  UiCanvas* canvas = Ui().Canvas();
  canvas->Rebuild();
  ASSERT_FALSE(heading->Mesh().glyphs.empty());
  const text::TextMesh persian = heading->Mesh();
  heading->font.clear();
  heading->MarkLayoutDirty();
  canvas->Rebuild();
  ASSERT_EQ(heading->Mesh().glyphs.size(), persian.glyphs.size());
  EXPECT_NE(heading->Mesh().glyphs[0].uv0, persian.glyphs[0].uv0);
}

TEST_F(UIManagerDisplayTest, InArabicTextsReadFromTheRightInTheirOwnFont) {
  Options::SetLanguage(Language::Arabic);
  auto* screen = Ui().Open<RtlProbeScreen>();
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  UiText* heading = screen->GameObject()->Find("Heading")->GetComponent<UiText>();
  EXPECT_TRUE(heading->right_to_left);
  EXPECT_TRUE(heading->font.empty());
  EXPECT_EQ(heading->size, 0);
}

}  // namespace
