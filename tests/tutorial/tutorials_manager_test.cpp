// Tutorials over a real screen through real input: stages frame the screen's elements, only the
// framed controls take presses, a pause stage lets the player go and a second start continues,
// and the completion report holds the tutorial until the server's answer.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "tutorial/highlighters.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorial_view.h"
#include "tutorial_fixture.h"
#include "ui/widgets/button_highlighter.h"
#include "wire/CompleteTutorialRequest.h"
#include "wire/CompleteTutorialResponse.h"

namespace {

using TT = wire::TutorialType;

class ProbeScreen : public ScreenController {
  REFLECTED;
};
REFLECT(ProbeScreen, ScreenController);

class TutorialsManagerTest : public tutorial_testing::TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    // TUNING has no rule of its own and no finder: its elements come from the screen's list.
    Write("test/Screen-Probe.yaml", R"(components:
  UiRect: {anchor: stretch}
  UiPlate: {fill: backdrop}
  ProbeScreen: {}
  BunchOfTutorialElements:
    infos:
      - tutorialType: TUNING
        elements:
          - {tutorialElements: [Button-A], tutorialStages: [0, 2]}
          - {tutorialElements: [Button-B], tutorialStages: [1]}
      - tutorialType: INSTALL_BLUEPRINT
        elements:
          - {tutorialElements: [Button-C], tutorialStages: [0]}
          - {tutorialElements: [Card], tutorialStages: [1]}
          - {tutorialElements: [Turned], tutorialStages: [2]}
children:
  - {name: Button-A, use: ui/kit/button, anchor: top, pos: [-300, 300], text: A, components: {TutorialButton: {}}}
  - {name: Button-B, use: ui/kit/button, anchor: top, pos: [300, 300], text: B, components: {TutorialButton: {}}}
  - {name: Button-C, use: ui/kit/button, anchor: bottom, pos: [0, -60], text: C, components: {TutorialButton: {}}}
  - {name: Card, components: {UiRect: {anchor: top_left, pos: [110, 520], size: [180, 300]}, UiPlate: {fill: race, lean: 12}, UiButton: {}, TutorialButton: {}}}
  - {name: Turned, components: {UiRect: {anchor: top_left, pos: [1180, 520], size: [300, 200], scale: [0.5, 0.5], rotation: 90}, UiButton: {}, TutorialButton: {}}, children: [{name: Face, components: {UiRect: {anchor: stretch}, UiPlate: {fill: race, lean: 6}}}]}
)");
    WriteSettings("TUNING", R"(stages:
  - {stage: 0, hasMessage: true, messageLocalizationKey: buttonContinue, analyticsEvent: probe_a}
  - {stage: 1, stateType: Pause}
  - {stage: 2, hasMessage: true, continueButtonAvailable: true}
)");
    screen_ = Ui().Open<ProbeScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
    a_ = screen_->GameObject()->Find("Button-A");
    b_ = screen_->GameObject()->Find("Button-B");
    a_->GetComponent<UiButton>()->clicked += {screen_, [this] { ++aClicks_; }};
    b_->GetComponent<UiButton>()->clicked += {screen_, [this] { ++bClicks_; }};
  }

  TutorialView& View() { return *Manager().View(); }
  bool Framed(SceneObject* o) { return o->GetComponent<TutorialElement>()->IsActive(); }

  ProbeScreen* screen_ = nullptr;
  SceneObject *a_ = nullptr, *b_ = nullptr;
  int aClicks_ = 0, bClicks_ = 0;
};

TEST_F(TutorialsManagerTest, StagesAdvanceOnTheFramedControlPauseAndContinueToTheReport) {
  TutorialsManager& m = Manager();
  ASSERT_TRUE(m.View());
  int ended = 0;
  ASSERT_TRUE(m.StartTutorial(TT::TUNING, 0, {{screen_, [&] { ++ended; }}}));
  EXPECT_FALSE(Ui().IsInputEnabled());
  ASSERT_TRUE(Until([&] { return Framed(a_); }));
  EXPECT_TRUE(View().blockPanel->ActiveSelf());
  EXPECT_TRUE(View().messagePopup->GameObject()->ActiveSelf());
  ASSERT_FALSE(View().tutorialElementsSelector->highlighters->Items().empty());

  // A control that is not framed is locked with the rest of the UI.
  Click(b_);
  EXPECT_EQ(bClicks_, 0);
  EXPECT_EQ(m.CurrentStage(), 0);

  Click(a_);
  EXPECT_EQ(aClicks_, 1);  // the control does what it does, and the tutorial moves on
  EXPECT_FALSE(Framed(a_));
  ASSERT_TRUE(Until([&] { return Framed(b_); }));
  EXPECT_EQ(m.CurrentStage(), 1);
  // The second stage reuses the first frame.
  EXPECT_EQ(View().tutorialElementsSelector->highlighters->Items().size(), 1u);

  // A pause stage advances, lets the player go and keeps the tutorial current.
  Click(b_);
  EXPECT_EQ(bClicks_, 1);
  EXPECT_TRUE(m.IsTutorialActiveByType(TT::TUNING));
  EXPECT_TRUE(m.IsPaused());
  EXPECT_EQ(m.CurrentStage(), 2);
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(m.StartTutorial(TT::INSTALL_BLUEPRINT));  // one tutorial at a time
  WriteSettings("INSTALL_BLUEPRINT", "stages: []\n");
  EXPECT_FALSE(m.StartTutorial(TT::INSTALL_BLUEPRINT));

  // Starting the paused type again continues it where it was, with its first after-action.
  int second = 0;
  ASSERT_TRUE(m.StartTutorial(TT::TUNING, 0, {{screen_, [&] { ++second; }}}));
  EXPECT_FALSE(m.IsPaused());
  EXPECT_EQ(m.CurrentStage(), 2);
  ASSERT_TRUE(Until([&] { return View().blockPanel->ActiveSelf(); }));
  // With a continue button, only that button reacts; the framed control is locked.
  SceneObject* cont = View().messagePopup->TutorialContinueButton()->GameObject();
  ASSERT_TRUE(cont->ActiveInHierarchy());
  // The message's lines end short of the button instead of running under it.
  Frames(2);
  UiRect* message = View().messagePopup->label->GameObject()->GetComponent<UiRect>();
  EXPECT_TRUE(message->WorldRect().Intersect(cont->GetComponent<UiRect>()->WorldRect()).Empty());
  Click(a_);
  EXPECT_EQ(aClicks_, 1);
  EXPECT_EQ(m.CurrentStage(), 2);
  Click(cont);

  // The stage after the last has neither record nor elements: the completion is reported, and
  // the tutorial stays current, overlay gone, until the answer.
  ASSERT_TRUE(Until([&] { return !client_->sent.empty(); }));
  auto request = client_->Last<wire::CompleteTutorialRequest>(wire::Operation::TUTORIAL_COMPLETE);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Type(), TT::TUNING);
  EXPECT_TRUE(client_->sent.back().withUiLock);
  EXPECT_TRUE(m.IsTutorialActive());
  EXPECT_FALSE(View().blockPanel->ActiveSelf());
  EXPECT_FALSE(View().HoldsInputLock());
  EXPECT_EQ(ended, 0);

  auto response = New<wire::CompleteTutorialResponse>();
  auto record = New<wire::Profile>();
  record->SetCompletedTutorials(wire::Bytes{std::vector<uint8_t>{0x00, 0x01}});  // bit 8
  response->SetProfile(record);
  client_->Answer(response);
  EXPECT_FALSE(m.IsTutorialActive());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(m.IsTutorialCompleted(TT::TUNING));
  EXPECT_FALSE(m.StartTutorial(TT::TUNING));
  Frame();
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// A message placed over the framed control (here the bottom of the screen, where the lobby's
// page buttons are) moves to the other side of the middle, and the control takes the press.
// By keys, the ring goes from framed control to framed control, and a pause stage leaves it on
// the control just pressed, so that Return presses it again and the arrows move on from it.
TEST_F(TutorialsManagerTest, ByKeysThePauseStageLeavesTheRingOnTheControlJustPressed) {
  TutorialsManager& m = Manager();
  ASSERT_TRUE(m.StartTutorial(TT::TUNING));
  ASSERT_TRUE(Until([&] { return Framed(a_); }));
  CanvasInputModule* input = Ui().InputModule();
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_EQ(input->Selected(), a_);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(aClicks_, 1);
  ASSERT_TRUE(Until([&] { return Framed(b_); }));
  EXPECT_EQ(input->Selected(), b_);

  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(bClicks_, 1);
  ASSERT_TRUE(m.IsPaused());
  Frames(2);
  EXPECT_EQ(input->Selected(), b_) << "the ring stands nowhere after the pause";
  if (ButtonHighlighter* frame = input->buttonHighlighter.get())
    EXPECT_EQ(frame->CurrentItem(), b_);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(bClicks_, 2);
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(input->Selected(), a_);
}

TEST_F(TutorialsManagerTest, AMessageNeverHidesTheFramedControl) {
  WriteSettings("INSTALL_BLUEPRINT", R"(stages:
  - {stage: 0, hasMessage: true, messageLocalizationKey: buttonContinue, messageSize: [0, 390, 1100, 0]}
)");
  SceneObject* c = screen_->GameObject()->Find("Button-C");
  int cClicks = 0;
  c->GetComponent<UiButton>()->clicked += {screen_, [&] { ++cClicks; }};
  ASSERT_TRUE(Manager().StartTutorial(TT::INSTALL_BLUEPRINT, 0));
  ASSERT_TRUE(Until([&] { return Framed(c); }));
  UiRect* popup = View().messagePopup->popup.get();
  UiRect* control = c->GetComponent<UiRect>();
  ASSERT_TRUE(Until([&] { return popup->pos.y < 0; }));
  Frame();
  EXPECT_TRUE(popup->WorldRect().Intersect(control->WorldRect()).Empty());
  // A control that comes to rest elsewhere after the message is up (a gliding strip) is
  // followed: the message goes back where the stage puts it once that place is clear.
  control->SetPos({0, -(screen_->GameObject()->GetComponent<UiRect>()->LocalRect().Height() - 60)});
  ASSERT_TRUE(Until([&] { return popup->pos.y == 390; }));
  Frame();
  EXPECT_TRUE(popup->WorldRect().Intersect(control->WorldRect()).Empty());
  control->SetPos({0, -60});
  ASSERT_TRUE(Until([&] { return popup->pos.y < 0; }));
  Frame();
  EXPECT_TRUE(popup->WorldRect().Intersect(control->WorldRect()).Empty());
  Click(c);
  EXPECT_EQ(cClicks, 1);
  EXPECT_EQ(Manager().CurrentStage(), 1);
}

// A message that gives way to the framed control by going to the top of the screen stays clear
// of the top bar, where the player's car and funds are: it stands just under the bar while the
// bar shows, and against the screen's top edge once the bar has gone.
TEST_F(TutorialsManagerTest, AMessageAtTheTopLeavesTheTopBarInSight) {
  WriteSettings("INSTALL_BLUEPRINT", R"(stages:
  - {stage: 0, hasMessage: true, messageLocalizationKey: buttonContinue, messageSize: [0, 420, 1100, 0]}
)");
  UiRect* bar = Ui().GetTopPanel<UiRect>();
  ASSERT_NE(bar, nullptr);
  bar->GameObject()->SetActive(true);
  ASSERT_TRUE(Manager().StartTutorial(TT::INSTALL_BLUEPRINT, 0));
  ASSERT_TRUE(Until([&] { return Framed(screen_->GameObject()->Find("Button-C")); }));
  UiRect* popup = View().messagePopup->popup.get();
  // Button-C is at the bottom, under the place the stage asks for: the message goes up.
  ASSERT_TRUE(Until([&] { return popup->pos.y < 0; }));
  Frames(3);
  const float barBottom = bar->WorldRect().y1;
  ASSERT_GT(barBottom, 0);
  EXPECT_GE(popup->WorldRect().y0, barBottom)
      << "the message's top " << popup->WorldRect().y0 << ", the bar's bottom " << barBottom;
  EXPECT_LT(popup->WorldRect().y0, barBottom + 40) << "not far below it";
  bar->GameObject()->SetActive(false);
  EXPECT_TRUE(Until([&] { return popup->WorldRect().y0 < barBottom; })) << popup->WorldRect().y0;
}

// A frame is laid over the control as the control itself lies: a leaning card's frame and the
// hole's sides lean with it, so its corners are not dimmed and the space beside its leaning
// edges is; a turned, shrunken card's frame turns and shrinks with it, and leans with the face
// drawn inside it.
TEST_F(TutorialsManagerTest, TheFrameFollowsTheLeanTurnAndScaleOfTheCardItFrames) {
  WriteSettings("INSTALL_BLUEPRINT", R"(stages:
  - {stage: 1}
  - {stage: 2}
)");
  SceneObject* card = screen_->GameObject()->Find("Card");
  SceneObject* turned = screen_->GameObject()->Find("Turned");
  ASSERT_TRUE(Manager().ForceStartTutorial(TT::INSTALL_BLUEPRINT, 1));
  ASSERT_TRUE(Until([&] { return Framed(card); }));
  Frame();
  const auto& frames = View().tutorialElementsSelector->highlighters->Items();
  ASSERT_FALSE(frames.empty());
  Highlighter& h = *frames[0];
  const ui::Rect cardBox = card->GetComponent<UiRect>()->WorldRect();
  const ui::Rect frameBox = h.frameRoot->WorldRect();
  EXPECT_NEAR(frameBox.Center().x, cardBox.Center().x, 0.5f);
  EXPECT_NEAR(frameBox.Center().y, cardBox.Center().y, 0.5f);
  EXPECT_NEAR(frameBox.Width(), cardBox.Width(), 0.5f);
  EXPECT_NEAR(frameBox.Height(), cardBox.Height(), 0.5f);
  EXPECT_FLOAT_EQ(h.frame->GameObject()->GetComponent<UiPlate>()->lean, 12);
  EXPECT_NEAR(h.mask->WorldRect().Width(), cardBox.Width(), 0.5f);
  // Whether the darkening covers a point of the screen, just inside the top or bottom edge.
  auto dimmed = [&](glm::vec2 at) {
    for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
      SceneObject* o = h.dim->Find(side);
      const UiRect* r = o ? o->GetComponent<UiRect>() : nullptr;
      const UiPlate* p = o ? o->GetComponent<UiPlate>() : nullptr;
      if (r && p && p->Hit(*r, r->ToCanvas().Inverse().Apply(at))) return true;
    }
    return false;
  };
  const float overhang = std::tan(12 * 3.14159265f / 180) * cardBox.Height() / 2;
  const float top = cardBox.y0 + 2, bottom = cardBox.y1 - 2;
  // The card's top reaches right of its rectangle and its bottom left of it.
  EXPECT_FALSE(dimmed({cardBox.x1 + overhang / 2, top}));
  EXPECT_FALSE(dimmed({cardBox.x0 - overhang / 2, bottom}));
  // Beside its leaning edges the screen stays dark: the top left and bottom right corners of
  // its rectangle lie outside the card.
  EXPECT_TRUE(dimmed({cardBox.x0 + overhang / 2, top}));
  EXPECT_TRUE(dimmed({cardBox.x1 - overhang / 2, bottom}));
  EXPECT_FALSE(dimmed(cardBox.Center()));

  Click(card);
  ASSERT_TRUE(Until([&] { return Framed(turned); }));
  Frame();
  UiRect* t = turned->GetComponent<UiRect>();
  EXPECT_NEAR(h.mask->rotation, 90, 0.01f);
  // Its own width, shrunk.
  EXPECT_NEAR(h.mask->Size().x, 150, 0.5f);
  EXPECT_NEAR(h.mask->Size().y, 100, 0.5f);
  EXPECT_NEAR(h.mask->WorldRect().Center().x, t->WorldRect().Center().x, 0.5f);
  EXPECT_NEAR(h.mask->WorldRect().Center().y, t->WorldRect().Center().y, 0.5f);
  EXPECT_FLOAT_EQ(h.frame->GameObject()->GetComponent<UiPlate>()->lean, 6);
}

TEST_F(TutorialsManagerTest, ForceStartAndUnloadingTheSceneLeaveNoLockBehind) {
  TutorialsManager& m = Manager();
  // Never available by its rules; only a forced start runs it.
  WriteSettings("UNDERGROUND_TOURNAMENT", "stages:\n  - {stage: 0}\n");
  EXPECT_FALSE(m.StartTutorial(TT::UNDERGROUND_TOURNAMENT));
  ASSERT_TRUE(m.StartTutorial(TT::TUNING));
  ASSERT_TRUE(Until([&] { return Framed(a_); }));
  EXPECT_TRUE(m.ForceStartTutorial(TT::UNDERGROUND_TOURNAMENT, 0));
  EXPECT_TRUE(m.IsTutorialActiveByType(TT::UNDERGROUND_TOURNAMENT));
  EXPECT_FALSE(Framed(a_));
  EXPECT_TRUE(View().HoldsInputLock());

  // The underground stage finds nothing here: with a record but no control, the tutorial
  // stops rather than leave the player locked out, and reports nothing.
  ASSERT_TRUE(Until([&] { return !m.IsTutorialActive(); }));
  EXPECT_TRUE(client_->sent.empty());
  EXPECT_TRUE(Ui().IsInputEnabled());

  ASSERT_TRUE(m.StartTutorial(TT::TUNING));
  ASSERT_TRUE(Until([&] { return Framed(a_); }));
  runtime_.scene_unloading.Fire(nullptr);
  EXPECT_FALSE(Framed(a_));
  EXPECT_FALSE(View().blockPanel->ActiveSelf());
  EXPECT_FALSE(View().HoldsInputLock());
  EXPECT_TRUE(Ui().IsInputEnabled());
  // The tutorial waits, paused at its stage, until its type is started again.
  EXPECT_TRUE(m.IsTutorialActiveByType(TT::TUNING));
  EXPECT_TRUE(m.IsPaused());
  ASSERT_TRUE(m.StartTutorial(TT::TUNING));
  EXPECT_EQ(m.CurrentStage(), 0);
  ASSERT_TRUE(Until([&] { return Framed(a_); }));
}

// A stage whose control is not there stops its tutorial with the input free, and the tutorial
// does not start again at the next showing of the screen, where it would only stop again.
TEST_F(TutorialsManagerTest, ATutorialStoppedForAMissingControlDoesNotStartAgain) {
  TutorialsManager& m = Manager();
  b_->SetActive(false);
  ASSERT_TRUE(m.StartTutorial(TT::TUNING, 1));
  ASSERT_TRUE(Until([&] { return !m.IsTutorialActive(); }));
  EXPECT_TRUE(Ui().IsInputEnabled());
  EXPECT_FALSE(View().HoldsInputLock());
  EXPECT_TRUE(client_->sent.empty());
  b_->SetActive(true);
  EXPECT_FALSE(m.CanStartTutorial(TT::TUNING));
  EXPECT_FALSE(m.StartTutorial(TT::TUNING, 0));
  EXPECT_FALSE(m.IsTutorialActive());
  EXPECT_FALSE(Framed(a_));
  // Another type still starts.
  WriteSettings("INSTALL_BLUEPRINT", "stages:\n  - {stage: 0}\n");
  EXPECT_TRUE(m.StartTutorial(TT::INSTALL_BLUEPRINT, 0));
}

// A refused completion report is told to the player by the server link, and the finished
// tutorial lets go: the lobby would otherwise hold every other tutorial and its own popups back
// for the rest of the game. It does not start again in this game, where it would only repeat.
TEST_F(TutorialsManagerTest, ARefusedCompletionReportLetsTheFinishedTutorialGo) {
  TutorialsManager& m = Manager();
  int ended = 0;
  ASSERT_TRUE(m.StartTutorial(TT::TUNING, 2, {{screen_, [&] { ++ended; }}}));
  ASSERT_TRUE(Until([&] { return View().blockPanel->ActiveSelf(); }));
  Click(View().messagePopup->TutorialContinueButton()->GameObject());
  ASSERT_TRUE(Until([&] { return !client_->sent.empty(); }));
  EXPECT_TRUE(m.IsTutorialActive());
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(client_->errorHandlerCalls, 1);  // the alert is the server link's
  EXPECT_EQ(client_->locksHeld, 0);
  EXPECT_FALSE(m.IsTutorialActive());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(m.IsTutorialCompleted(TT::TUNING));
  EXPECT_FALSE(m.StartTutorial(TT::TUNING));
  EXPECT_FALSE(Framed(a_));
  Frame();
  EXPECT_TRUE(Ui().IsInputEnabled());
  // Another tutorial starts.
  WriteSettings("INSTALL_BLUEPRINT", "stages:\n  - {stage: 0}\n");
  ASSERT_TRUE(m.StartTutorial(TT::INSTALL_BLUEPRINT));
  ASSERT_TRUE(Until([&] { return Framed(screen_->GameObject()->Find("Button-C")); }));
}

TEST_F(TutorialsManagerTest, ADisabledOrMissingOrTooNewTypeNeverStarts) {
  TutorialsManager& m = Manager();
  EXPECT_FALSE(m.StartTutorial(TT::INSTALL_BLUEPRINT));  // no settings at all
  WriteSettings("INSTALL_BLUEPRINT", "isEnable: false\nstages: []\n");
  EXPECT_FALSE(m.CanStartTutorial(TT::INSTALL_BLUEPRINT));
  EXPECT_FALSE(m.StartTutorial(TT::INSTALL_BLUEPRINT));
  // Registered with 2.4.0: a type for 2.5.0 and up counts as completed and never starts.
  WriteSettings("INSTALL_BLUEPRINT", "minMajorVersion: 2\nminMinorVersion: 5\nstages: []\n");
  Resources::ClearCache();
  EXPECT_TRUE(m.IsTutorialCompleted(TT::INSTALL_BLUEPRINT));
  EXPECT_FALSE(m.StartTutorial(TT::INSTALL_BLUEPRINT));
  WriteSettings("INSTALL_BLUEPRINT", "minMajorVersion: 2\nminMinorVersion: 4\nstages: []\n");
  Resources::ClearCache();
  EXPECT_FALSE(m.IsTutorialCompleted(TT::INSTALL_BLUEPRINT));
  EXPECT_TRUE(m.CanStartTutorial(TT::INSTALL_BLUEPRINT));
  EXPECT_FALSE(Ui().InputLockCount());
}

}  // namespace
