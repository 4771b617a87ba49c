// The alert box, the loading overlay and the ticker driven through input: which action the
// buttons and Escape run, errors over confirmations, presses during the fades, alerts shown
// from an alert's button, the hide queue of the overlay, and banners closed by a touch.
#include <SDL.h>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/input/input_wrapper.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_theme.h"
#include "ui/canvas/canvas_group.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/ticker.h"

namespace {

// A bare screen for the arrows to move on.
class PlainArrowsScreen : public ScreenController {
  REFLECTED;
};
REFLECT(PlainArrowsScreen, ScreenController);

class AlertTest : public ui::testing::UiScreensTest {
 protected:
  Alert& A() { return *Ui().GetAlert(); }
  SceneObject* Ok() { return A().GameObject()->Find("Background/Buttons/Button-OK"); }
  SceneObject* Cancel() { return A().GameObject()->Find("Background/Buttons/Button-Cancel"); }
  std::string Message() {
    return A().GameObject()->Find("Background/Label-Message")->GetComponent<UiText>()->Text();
  }
  // Waits until the alert is up and no fade runs.
  void Settle() {
    Until([&] { return !A().Fading(); });
  }
  Callback<> Count(int& n) {
    return {{&A(), [&n] { ++n; }}};
  }
};

TEST_F(AlertTest, EscapeAnswersNoToAConfirmationAndOkToAMessage) {
  int yes = 0, no = 0, closed = 0;
  A().Confirm("labelSessionTakenOver", "buttonYes", Count(yes), "buttonNo", Count(no));
  A().OnClosed += {&A(), [&] { ++closed; }};
  EXPECT_EQ(Message(), "Your account was opened on another device.");
  Settle();
  Escape();
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Ui().IsInputEnabled());

  A().Message("no such key", "buttonOk", false);
  A().OnClosed += {&A(), [&] { ++closed; }};
  EXPECT_EQ(Message(), "no such key");
  EXPECT_FALSE(Cancel()->ActiveSelf());
  Settle();
  // Escape while a lock is held does nothing.
  Ptr<InputLock> lock = Ui().LockInput();
  Escape();
  Frames(20);
  EXPECT_TRUE(A().Shown());
  lock->Unlock();
  Escape();
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(closed, 2);
}

TEST_F(AlertTest, ButtonsTakeMouseAndTouchAndAPressDuringTheFadeInKeepsItsAction) {
  int yes = 0, no = 0;
  A().Confirm("TECHNICAL_ERROR", "buttonRetry", Count(yes), "buttonCancel", Count(no));
  // Pressed at once, while the box still fades in.
  A().Positive();
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(yes, 1);

  A().Confirm("TECHNICAL_ERROR", "buttonRetry", Count(yes), "buttonCancel", Count(no));
  Settle();
  Touch(Cancel());
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(no, 1);

  A().Message("TECHNICAL_ERROR");
  A().OnClosed += {&A(), [&] { ++yes; }};
  Settle();
  Click(Ok());
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(yes, 2);
}

TEST_F(AlertTest, AnErrorOverAConfirmationDropsItsActionAndClearsTheLocks) {
  int confirmed = 0, closedOld = 0, closedError = 0;
  A().Confirm("labelSessionTakenOver", "buttonYes", Count(confirmed), "buttonNo", {});
  A().OnClosed += {&A(), [&] { ++closedOld; }};
  Settle();
  Ptr<InputLock> stuck = Ui().LockInput();
  A().Error("CONNECTION_ERROR");
  A().OnClosed += {&A(), [&] { ++closedError; }};
  EXPECT_FALSE(A().CloseOnLoad);
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(stuck->IsValid());
  EXPECT_FALSE(Cancel()->ActiveSelf());
  Settle();
  Click(Ok());
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(closedOld, 0);
  EXPECT_EQ(closedError, 1);
}

TEST_F(AlertTest, AnAlertShownFromAButtonShowsAndWorks) {
  int second = 0;
  A().Message("TECHNICAL_ERROR");
  A().OnClosed += {&A(), [&] {
                     A().Message("CONNECTION_ERROR");
                     A().OnClosed += {&A(), [&] { ++second; }};
                   }};
  Settle();
  Click(Ok());
  ASSERT_TRUE(
      Until([&] { return A().Shown() && Message().find("connection") != std::string::npos; }));
  Settle();
  EXPECT_FLOAT_EQ(A().GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_TRUE(A().CloseOnLoad);
  Click(Ok());
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(second, 1);
}

TEST_F(AlertTest, CloseImmediateDuringTheClosingFadeReleasesItsLock) {
  int closed = 0;
  A().Message("TECHNICAL_ERROR");
  A().OnClosed += {&A(), [&] { ++closed; }};
  Settle();
  A().Positive();
  Frame();
  EXPECT_FALSE(Ui().IsInputEnabled());
  A().CloseImmediate();
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(A().Shown());
  EXPECT_FALSE(A().Fading());
  Frames(30);
  EXPECT_EQ(closed, 0);
  // And the box works again.
  A().Message("TECHNICAL_ERROR");
  Settle();
  Escape();
  EXPECT_TRUE(Until([&] { return !A().Shown(); }));
}

TEST_F(AlertTest, AMessageOverTheLoadingOverlayWaitsForItToHide) {
  Loading* l = Ui().GetLoading();
  l->ShowDefault();
  Frames(30);
  ASSERT_TRUE(l->Shown());
  A().Message("TECHNICAL_ERROR");
  Frame();
  EXPECT_FLOAT_EQ(A().GetComponent<CanvasGroup>()->Alpha(), 0);
  ASSERT_TRUE(Until([&] { return !l->Shown(); }));
  Settle();
  EXPECT_FLOAT_EQ(A().GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(AlertTest, HidesQueueTheirCallbacksAfterTheEachHideHandlers) {
  Loading* l = Ui().GetLoading();
  std::vector<std::string> order;
  l->OnEachHide += {l, [&] { order.push_back("each"); }};
  // Nothing shown: the callback runs at once.
  l->Hide({{l, [&] { order.push_back("none"); }}});
  EXPECT_EQ(order, (std::vector<std::string>{"none"}));
  order.clear();
  l->ShowDefault({{l, [&] { order.push_back("shown"); }}});
  // A hide during the show ends the show at once.
  l->Hide({{l, [&] { order.push_back("first"); }}});
  l->Hide({{l, [&] { order.push_back("second"); }}});
  EXPECT_EQ(order, (std::vector<std::string>{"shown"}));
  ASSERT_TRUE(Until([&] { return !l->Shown(); }));
  EXPECT_EQ(order, (std::vector<std::string>{"shown", "each", "first", "second"}));
  // A custom screen is kept by a second "if needed" show.
  SceneObject* tips = l->ShowCustom("ui/loading/Loading-Tips");
  ASSERT_NE(tips, nullptr);
  int shown = 0;
  l->ShowCustomIfNeeded("ui/loading/Loading-Tips", {{l, [&] { ++shown; }}});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(l->CustomScreen(), tips);
  l->Hide();
  ASSERT_TRUE(Until([&] { return !l->Shown(); }));
  EXPECT_EQ(l->CustomScreen(), nullptr);
}

// A ticker switched off while it slides in, with the UI around it, or closed at once while it
// is hidden, still shows the next banner.
TEST_F(AlertTest, ATickerCutOffMidSlideTakesTheNextBanner) {
  Ticker* t = Ui().GetTicker();
  SceneObject* o = t->GameObject();
  t->Show(TickerConfigBuilder().AddMessage("first").Config());
  ASSERT_EQ(t->GetState(), Ticker::State::Opening);
  SceneObject* parent = o->Parent();
  ASSERT_NE(parent, nullptr);
  parent->SetActive(false);
  parent->SetActive(true);
  t->Show(TickerConfigBuilder().AddMessage("second").Config());
  EXPECT_EQ(o->Find("BG-Ticker/Text")->GetComponent<UiText>()->Text(), "second");
  EXPECT_TRUE(Until([&] { return t->GetState() == Ticker::State::OpenIdle; }));
  t->CloseImmidiate();
  EXPECT_EQ(t->GetState(), Ticker::State::Closed);
  t->CloseImmidiate();
  EXPECT_EQ(t->GetState(), Ticker::State::Closed) << "closing a hidden ticker leaves it closed";
  t->Show(TickerConfigBuilder().AddMessage("third").Config());
  EXPECT_EQ(o->Find("BG-Ticker/Text")->GetComponent<UiText>()->Text(), "third");
  t->CloseImmidiate();
}

// The banner slides out from under the top bar and back under it: no frame of it is drawn over
// the bar, where it would hide the bar's buttons.
TEST_F(AlertTest, TheTickerBannerIsNeverDrawnOverTheTopBar) {
  Ticker* t = Ui().GetTicker();
  SceneObject* bar = Ui().Root()->Find("Canvas/TopPanel");
  ASSERT_NE(bar, nullptr);
  // The bar hangs from the top edge: its height is its lower edge.
  const float barBottom = bar->GetComponent<UiRect>()->Size().y;
  ASSERT_GT(barBottom, 0);
  UiRect* banner = t->banner.get();
  ASSERT_NE(banner, nullptr);
  auto drawnTop = [&]() -> std::optional<float> {
    const ui::Rect drawn = banner->WorldRect().Intersect(banner->ClipRect());
    if (drawn.Empty()) return std::nullopt;
    return drawn.y0;
  };
  t->Show(TickerConfigBuilder().AddMessage("Stage 3 unlocked").Config());
  bool seen = false;
  for (int i = 0; i < 600 && t->GetState() != Ticker::State::Closed; ++i) {
    Frame();
    Ui().Canvas()->Rebuild();
    if (std::optional<float> top = drawnTop()) {
      seen = true;
      EXPECT_GE(*top, barBottom - 0.5f) << "frame " << i;
    }
    if (t->GetState() == Ticker::State::OpenIdle) t->Close();
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(t->GetState(), Ticker::State::Closed);
}

TEST_F(AlertTest, TheTickerSlidesInStaysAndATouchClosesIt) {
  Ticker* t = Ui().GetTicker();
  int closed = 0;
  t->OnClosed += {t, [&](Ticker*) { ++closed; }};
  t->Show(TickerConfigBuilder().AddMessage("Stage 3 unlocked").AddCounter(0).Config());
  SceneObject* o = t->GameObject();
  EXPECT_EQ(o->Find("BG-Ticker/Text")->GetComponent<UiText>()->Text(), "Stage 3 unlocked");
  EXPECT_FALSE(o->Find("BG-Ticker/Counter")->ActiveSelf());
  EXPECT_FALSE(o->Find("BG-Ticker/Header")->ActiveSelf());
  // A touch while sliding in changes nothing; a second Show is ignored.
  Frame({Finger(SDL_FINGERDOWN, {640, 100})});
  Frame({Finger(SDL_FINGERUP, {640, 100})});
  t->Show(TickerConfigBuilder().AddMessage("other").Config());
  ASSERT_TRUE(Until([&] { return t->GetState() == Ticker::State::OpenIdle; }));
  EXPECT_EQ(o->Find("BG-Ticker/Text")->GetComponent<UiText>()->Text(), "Stage 3 unlocked");
  Frame({Finger(SDL_FINGERDOWN, {640, 400})});
  EXPECT_EQ(t->GetState(), Ticker::State::Closing);
  ASSERT_TRUE(Until([&] { return t->GetState() == Ticker::State::Closed; }));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(o->ActiveSelf());
  // Left alone it closes by itself.
  t->Show(
      TickerConfigBuilder().AddMessage("Crate ready").AddHeader("Crates").AddCounter(2).Config());
  EXPECT_EQ(o->Find("BG-Ticker/Counter/Label")->GetComponent<UiText>()->Text(), "2");
  EXPECT_TRUE(Until([&] { return t->GetState() == Ticker::State::Closed; }));
  EXPECT_EQ(closed, 2);
}

// Left alone, the ticker slides in, stays and slides out for the look's ticker times.
TEST_F(AlertTest, TheTickerSlidesAndStaysForTheLooksTimes) {
  auto ms = [](const char* part) {
    return UiTheme::Current()->Duration(std::string("ticker.") + part, -1);
  };
  ASSERT_GT(ms("in"), 0);
  Ticker* t = Ui().GetTicker();
  t->Show(TickerConfigBuilder().AddMessage("Stage 3 unlocked").Config());
  std::map<Ticker::State, int> frames;
  for (int i = 0; i < 600 && t->GetState() != Ticker::State::Closed; ++i) {
    ++frames[t->GetState()];
    Frame();
  }
  ASSERT_EQ(t->GetState(), Ticker::State::Closed);
  const float frame = 1000.0f / 60;
  EXPECT_NEAR(frames[Ticker::State::Opening] * frame, ms("in"), 2 * frame);
  EXPECT_NEAR(frames[Ticker::State::OpenIdle] * frame, ms("hold"), 2 * frame);
  EXPECT_NEAR(frames[Ticker::State::Closing] * frame, ms("out"), 2 * frame);
}

// Any input closes a ticker that stays: a key, a left click, and input that the game marks in
// place of a player's (as automation does to skip what waits for input).
TEST_F(AlertTest, AKeyAClickOrInputMarkedByTheGameClosesAStayingTicker) {
  Ticker* t = Ui().GetTicker();
  const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
      {"a key", [&] { Frame({Key(SDL_SCANCODE_W, SDLK_w, true)}); }},
      {"a left click", [&] { Frame({Mouse(SDL_MOUSEBUTTONDOWN, {640, 400})}); }},
      {"input marked by the game",
       [&] {
         InputWrapper::SetAnyInput(true);
         Frame();
       }},
  };
  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    t->Show(TickerConfigBuilder().AddMessage("Stage 3 unlocked").Config());
    ASSERT_TRUE(Until([&] { return t->GetState() == Ticker::State::OpenIdle; }));
    input();
    EXPECT_EQ(t->GetState(), Ticker::State::Closing);
    t->CloseImmidiate();
    Frames(2);
  }
}

}  // namespace

namespace {

TEST_F(AlertTest, KeysAloneAnswerAQuestionOverTheControlChosenBelow) {
  SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
  Ptr<SceneObject> below = SceneObject::Create("Button-Below", layer);
  auto* rect = below->AddComponent<UiRect>().get();
  rect->SetSize({1280, 720});
  rect->blocks_pointer = true;
  auto button = below->AddComponent<UiButton>();
  int pressedBelow = 0;
  button->clicked += {button.get(), [&] { ++pressedBelow; }};
  Frame();
  Ui().InputModule()->SetSelected(below.get());
  int yes = 0, no = 0;
  A().Confirm("labelSessionTakenOver", "buttonYes", Count(yes), "buttonNo", Count(no));
  Settle();
  // The first Return shows the answer Escape would give, the next one presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_EQ(chosen, Cancel());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  chosen = Ui().InputModule()->Selected();
  ASSERT_TRUE(chosen == Ok() || chosen == Cancel());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(yes + no, 1);
  EXPECT_EQ(pressedBelow, 0);
}

}  // namespace

namespace {

// Opened while the player is on the keys, a box takes them at once: a question on the answer
// Escape gives, a message on its button, and one asked to start on yes on yes.
TEST_F(AlertTest, ABoxOpenedByKeysStartsTheKeysOnItsChoice) {
  SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
  Ptr<SceneObject> below = SceneObject::Create("Button-Below", layer);
  below->AddComponent<UiRect>()->SetSize({1280, 720});
  below->AddComponent<UiButton>();
  Frame();
  struct Case {
    const char* form;
    bool confirm, onPositive;
    SceneObject* expected;
  };
  for (const Case& c :
       {Case{"question", true, false, Cancel()}, Case{"message", false, false, Ok()},
        Case{"question starting on yes", true, true, Ok()}}) {
    Ui().InputModule()->SetSelected(below.get());
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);  // the player is on the keys
    ASSERT_TRUE(Ui().InputModule()->KeysInUse());
    int yes = 0, no = 0;
    Alert* box = c.confirm ? A().Confirm("labelSessionTakenOver", "buttonYes", Count(yes),
                                         "buttonNo", Count(no))
                           : A().Message("labelSessionTakenOver");
    if (c.onPositive) box->KeysStartOnPositive();
    Settle();
    EXPECT_EQ(Ui().InputModule()->Selected(), c.expected) << c.form;
    Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    ASSERT_TRUE(Until([&] { return !A().Shown(); })) << c.form;
    Frames(2);
  }
}

// Arrows move between the alert's two buttons even where a control of the screen below lies
// between them, nearer than the other button but out of reach under the box.
TEST_F(AlertTest, ArrowsPassOverAControlHiddenBetweenTheButtons) {
  SceneObject* layer = Ui().Root()->Find("Canvas/Content/Screens");
  Ptr<SceneObject> hidden = SceneObject::Create("Button-Hidden", layer);
  auto* rect = hidden->AddComponent<UiRect>().get();
  rect->SetSize({120, 120});
  auto button = hidden->AddComponent<UiButton>();
  int pressedBelow = 0;
  button->clicked += {button.get(), [&] { ++pressedBelow; }};
  Frame();
  int yes = 0, no = 0;
  A().Confirm("labelSessionTakenOver", "buttonYes", Count(yes), "buttonNo", Count(no));
  Settle();
  // Level with the buttons, halfway between them.
  const ui::Rect ok = Ok()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect cancel = Cancel()->GetComponent<UiRect>()->WorldRect();
  const glm::vec2 between{(ok.Center().x + cancel.Center().x) / 2, ok.Center().y};
  const glm::vec2 centre = layer->GetComponent<UiRect>()->WorldRect().Center();
  rect->SetPos(between - centre);
  Frame();
  ASSERT_LT(glm::distance(rect->WorldRect().Center(), between), 2.0f);
  Ui().InputModule()->SetSelected(Ok());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Ui().InputModule()->Selected(), Cancel());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(), Ok());
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(pressedBelow, 0);
}

}  // namespace

namespace {

// An arrow moves only to a control that lies that way, within 45 degrees: up from the top row
// and left from under the first of it stay where they are instead of crossing the screen.
TEST_F(AlertTest, ArrowsMoveOnlyTowardsWhatLiesThatWay) {
  // The arrows move among the controls of the screen open (with none, they move nothing).
  Write("test/Screen-PlainArrows.yaml",
        "components:\n  UiRect: {anchor: stretch}\n  PlainArrowsScreen: {topPanelType: None}\n");
  auto* screen = Ui().Open<PlainArrowsScreen>();
  SceneObject* bar = Ui().Root()->Find("Canvas/TopPanel");
  ASSERT_TRUE(screen && Until([&] { return screen->Shown() && !bar->ActiveInHierarchy(); }));
  SceneObject* layer = screen->GameObject();
  auto make = [&](const char* name, glm::vec2 pos) {
    SceneObject* o = SceneObject::Create(name, layer).get();
    auto* rect = o->AddComponent<UiRect>().get();
    rect->SetSize({160, 60});
    rect->SetPos(pos);
    rect->blocks_pointer = true;
    o->AddComponent<UiButton>();
    return o;
  };
  // Two at the top, far apart, and one under the first, a little to its right.
  SceneObject* back = make("Button-Back", {-560, -320});
  SceneObject* plus = make("Button-Plus", {560, -322});
  SceneObject* info = make("Button-Info", {-500, 300});
  Frame();
  CanvasInputModule* input = Ui().InputModule();
  struct Step {
    SceneObject* from;
    SDL_Scancode scan;
    SDL_Keycode key;
    SceneObject* to;
  };
  for (const Step& s :
       {Step{back, SDL_SCANCODE_UP, SDLK_UP, back},
        Step{back, SDL_SCANCODE_RIGHT, SDLK_RIGHT, plus},
        Step{plus, SDL_SCANCODE_DOWN, SDLK_DOWN, plus},
        Step{info, SDL_SCANCODE_LEFT, SDLK_LEFT, info}, Step{info, SDL_SCANCODE_UP, SDLK_UP, back},
        Step{back, SDL_SCANCODE_DOWN, SDLK_DOWN, info}}) {
    input->SetSelected(s.from);
    Tap(s.scan, s.key);
    EXPECT_EQ(input->Selected(), s.to) << s.from->Name() << " " << SDL_GetKeyName(s.key);
  }
  // The frame round the chosen control lets keys move on from it and a click through to it.
  input->SetSelected(info);
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(input->Selected(), plus);
  EXPECT_TRUE(input->buttonHighlighter->GameObject()->ActiveInHierarchy());
  int clicked = 0;
  plus->GetComponent<UiButton>()->clicked += {plus, [&] { ++clicked; }};
  Click(plus);
  EXPECT_EQ(clicked, 1);
}

}  // namespace
