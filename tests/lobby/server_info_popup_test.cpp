// The server's information popup: which documents are shown, how a localized text is read,
// and the pages the screen builds from a document.
#include "lobby/server_info_popup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../ui/ui_test_fixture.h"
#include "core/settings/options.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "platform/data_folders.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/canvas/scroll_snap_rect.h"

namespace {

// One item before the languages, then one per language.
std::string Localized(const std::string& english, int languages = -1) {
  // A negative count means one item for every language, the length Parse accepts; a smaller number
  // makes a list that is too short.
  if (languages < 0) languages = InfoPopupText::LanguageCount();
  std::string text = "\"key\"";
  // Only language 0 gets the given words, so a test can tell which position was read. With three
  // languages, Hi becomes "key","Hi","other","other".
  for (int i = 0; i < languages; ++i) text += ",\"" + (i == 0 ? english : "other") + "\"";
  return text;
}

// The pages go in as raw XML, so a caller can pass broken or odd markup on purpose.
std::string Document(const std::string& pages) {
  return "<InfoPopupConfiguration><Pages>" + pages + "</Pages></InfoPopupConfiguration>";
}

TEST(InfoPopupText, ReadsTheCurrentLanguageAndRefusesAShortList) {
  std::string out;
  // Nothing at all and a lone # are different answers: the first hides the label, the second keeps
  // it with no words. The page test below sees the same difference in the built labels.
  EXPECT_EQ(InfoPopupText::Parse("", 0, out), InfoPopupText::Kind::Hidden);
  EXPECT_EQ(InfoPopupText::Parse("#", 0, out), InfoPopupText::Kind::Empty);
  EXPECT_EQ(out, "");
  // The inner quotes aren't escaped in the list. Parse still takes this as one item and drops them
  // from the result.
  EXPECT_EQ(InfoPopupText::Parse(Localized("Big \"race\" day"), 0, out), InfoPopupText::Kind::Text);
  EXPECT_EQ(out, "Big race day");
  // Index 1 gives the second language, so the leading key isn't counted as a language.
  EXPECT_EQ(InfoPopupText::Parse(Localized("x"), 1, out), InfoPopupText::Kind::Text);
  EXPECT_EQ(out, "other");
  // One language missing refuses the text even though the requested one, 0, is there. A short list
  // is an error for every player, not just for those whose language is absent.
  EXPECT_EQ(InfoPopupText::Parse(Localized("x", InfoPopupText::LanguageCount() - 1), 0, out),
            InfoPopupText::Kind::Malformed);
  EXPECT_EQ(InfoPopupText::Parse("plain text", 0, out), InfoPopupText::Kind::Malformed);
}

TEST(InfoPopupConfiguration, OnlyReadableDocumentsWithWholeTextsAreShown) {
  std::string error;
  // The first page sets a picture, texts, the cross and a button. The second is an empty element,
  // which shows what a page gets when it says nothing.
  auto good = InfoPopupConfiguration::Parse(
      Document("<Page><Background>popups/night.png</Background><LeftTitle>" + Localized("Hi") +
               "</LeftTitle><RightFullLabels><RightFullLabel>" + Localized("One") +
               "</RightFullLabel></RightFullLabels><IsCloseButtonEnabled>False"
               "</IsCloseButtonEnabled><Button><CarIds><CarId>4</CarId></CarIds>"
               "<ButtonType>CAR_DEALER</ButtonType></Button></Page><Page/>"),
      &error);
  ASSERT_TRUE(good) << error;
  // An assertion rather than an expectation, because both pages are indexed below.
  ASSERT_EQ(good->Pages.size(), 2u);
  const auto& first = good->Pages[0];
  EXPECT_EQ(first.Background, "popups/night.png");
  EXPECT_EQ(first.RightFullLabels.size(), 1u);
  // The Specified flag tells a written False from a default. The empty second page has its cross
  // enabled without asking for it.
  EXPECT_TRUE(first.IsCloseButtonEnabledSpecified);
  EXPECT_FALSE(first.IsCloseButtonEnabled);
  ASSERT_TRUE(first.Button);
  EXPECT_EQ(first.Button->CarIds, std::vector<int>{4});
  EXPECT_EQ(first.Button->ButtonType, "CAR_DEALER");
  EXPECT_TRUE(good->Pages[1].IsCloseButtonEnabled);

  // Each entry has its own reason to fail: cut-off markup, no markup, a wrong root, too few
  // languages, a bare text in a nested list, a word that is no boolean, and a car number in
  // letters.
  const std::string refused[] = {
      "<InfoPopupConfiguration><Pages><Page>",
      "not xml at all",
      "<Other/>",
      Document("<Page><CenterTitle>" + Localized("Short", 3) + "</CenterTitle></Page>"),
      Document("<Page><LeftBottomLabels><LeftBottomLabel>bare</LeftBottomLabel>"
               "</LeftBottomLabels></Page>"),
      Document("<Page><IsCloseButtonEnabled>Maybe</IsCloseButtonEnabled></Page>"),
      Document("<Page><Button><CarIds><CarId>four</CarId></CarIds></Button></Page>"),
  };
  for (const std::string& xml : refused) {
    EXPECT_FALSE(InfoPopupConfiguration::Parse(xml, &error)) << xml;
    EXPECT_FALSE(error.empty());
  }
  // A picture path that would leave the game's pictures is dropped, the rest is shown.
  for (const char* path : {"../../etc/passwd", "/etc/passwd", "a/../../b.png", "a\\b.png"}) {
    // The third path goes down one folder and up two, so it ends outside although it starts
    // inside. The last holds a single backslash once C++ has read the literal.
    auto doc = InfoPopupConfiguration::Parse(
        Document(std::string("<Page><Character>") + path + "</Character></Page>"), &error);
    ASSERT_TRUE(doc) << path;
    EXPECT_EQ(doc->Pages[0].Character, "") << path;
  }
}

class ServerInfoPopupScreenTest : public ui::testing::UiScreensTest {
 protected:
  // The root is set after the base set-up so that this one holds, and the cache is cleared so that
  // nothing loaded under another root is served.
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
  }
};

// By keys alone: from the cross at the top down to the page's button at the bottom and back,
// and Return on the button does what it says (here: close).
TEST_F(ServerInfoPopupScreenTest, KeysGoBetweenThePagesCrossAndItsButton) {
  auto* screen = Ui().Open<ServerInfoPopupScreen>();
  // Opening gives a screen without content; Init parses the document and builds the pages, so the
  // page objects can only be looked up after it.
  ASSERT_TRUE(screen->Init(Document("<Page><CenterTitle>" + Localized("Open") +
                                    "</CenterTitle><Button><ButtonType>CLOSE</ButtonType>"
                                    "</Button></Page>")));
  // Being shown isn't enough here: the key presses below also need input to be enabled.
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  SceneObject* page = screen->GameObject()->Find("Pages/Content/Page-1");
  ASSERT_NE(page, nullptr);
  SceneObject* cross = page->Find("Button-Close");
  SceneObject* action = page->Find("Button-Action");
  ASSERT_TRUE(cross->ActiveInHierarchy() && action->ActiveInHierarchy());
  auto* input = Ui().InputModule();
  // The keys rest on the cross, as they do when the popup opens over the lobby.
  input->SetSelected(cross);
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(input->Selected(), action);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(input->Selected(), cross);
  // Left leads from the cross to the button as well. This is an assertion because Return presses
  // whatever is selected, and the end of the test relies on that being the button.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_EQ(input->Selected(), action);
  Frames(15);  // a press right after a release is taken for a bounce
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  // GetScreen gives null once the popup has gone; from then on screen, page and the two buttons
  // must not be touched.
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<ServerInfoPopupScreen>(); }));
}

TEST_F(ServerInfoPopupScreenTest, BuildsOnePagePerPageAndButtonsToSwitchThem) {
  auto* screen = Ui().Open<ServerInfoPopupScreen>();
  // The first page has a worded left title, a # in the centre, no right title and no cross; the
  // second has only a left title. The checks below read one case from each.
  ASSERT_TRUE(screen->Init(
      Document("<Page><LeftTitle>" + Localized("Welcome") +
               "</LeftTitle><CenterTitle>#</CenterTitle>"
               "<IsCloseButtonEnabled>False</IsCloseButtonEnabled></Page><Page><LeftTitle>" +
               Localized("Second") + "</LeftTitle></Page>")));
  ASSERT_TRUE(Until([&] { return screen->Shown(); }));
  ASSERT_EQ(screen->PageCount(), 2);
  SceneObject* first = screen->GameObject()->Find("Pages/Content/Page-1");
  SceneObject* second = screen->GameObject()->Find("Pages/Content/Page-2");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_FALSE(second->ActiveSelf());
  EXPECT_EQ(first->Find("Left/Label-Title")->GetComponent<UiText>()->Text(), "Welcome");
  // The # keeps the centre label active without words, while the right title, absent from the
  // document, has its label switched off.
  EXPECT_TRUE(first->Find("Center/Label-Title")->ActiveSelf());
  EXPECT_FALSE(first->Find("Right/Label-Title")->ActiveSelf());
  EXPECT_FALSE(first->Find("Button-Close")->ActiveSelf());
  EXPECT_TRUE(second->Find("Button-Close")->ActiveSelf());
  SceneObject* dot1 = screen->GameObject()->Find("PageButtons/Button-Page-1/Highlight");
  SceneObject* dot2 = screen->GameObject()->Find("PageButtons/Button-Page-2/Highlight");
  EXPECT_TRUE(dot1->ActiveSelf());
  // The page button glides the paged scroll there; only the page in view stays active.
  auto* scroll = screen->GameObject()->Find("Pages")->GetComponent<ScrollSnapRect>();
  int snaps = 0;
  // Counts finished glides, so the test can wait for the scroll to settle instead of guessing a
  // number of frames.
  scroll->OnSnap += {screen, [&] { ++snaps; }};
  Click(screen->GameObject()->Find("PageButtons/Button-Page-2"));
  // ShownPage counts from 0, so 1 is Page-2. It already names the target here, before the snap has
  // been waited for.
  EXPECT_EQ(screen->ShownPage(), 1);
  ASSERT_TRUE(Until([&] { return snaps == 1; }));
  // One more frame after the snap before reading which page and which dot are active.
  Frames(1);
  EXPECT_TRUE(second->ActiveSelf());
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_TRUE(dot2->ActiveSelf());
  EXPECT_FALSE(dot1->ActiveSelf());

  // One page: no buttons and no scrolling, the page shown in place.
  auto* single = Ui().Open<ServerInfoPopupScreen>(nullptr, true);
  ASSERT_TRUE(
      single->Init(Document("<Page><LeftTitle>" + Localized("Alone") + "</LeftTitle></Page>")));
  ASSERT_TRUE(Until([&] { return single->Shown(); }));
  EXPECT_FALSE(single->GameObject()->Find("Pages")->GetComponent<ScrollSnapRect>()->Enabled());
  EXPECT_FALSE(single->GameObject()->Find("PageButtons")->ActiveSelf());
  EXPECT_TRUE(single->GameObject()->Find("Pages/Content/Page-1")->ActiveSelf());
  EXPECT_EQ(single->ShownPage(), 0);

  // A document with a malformed text builds nothing.
  auto* other = Ui().Open<ServerInfoPopupScreen>(nullptr, true);
  // The bare word is malformed, as in the Parse test, and a single bad text refuses the whole
  // document. Init reports it by returning false, and the page count stays at 0.
  EXPECT_FALSE(other->Init(Document("<Page><LeftTitle>oops</LeftTitle></Page>")));
  EXPECT_EQ(other->PageCount(), 0);
}

}  // namespace
