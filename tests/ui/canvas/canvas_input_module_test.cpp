// The canvas UI's input module through real events: the tutorial's restricted navigation, which
// cycles through its targets whatever else holds the input, and the pointer rules (one touch at
// a time, a touch before the mouse, presses right after a release taken for a double tap).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_focus_look.h"
#include "ui/screens/screen_controller.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/gamepad_controls.h"

namespace {

class ThreeButtonsScreen : public ScreenController {
  REFLECTED;
};
REFLECT(ThreeButtonsScreen, ScreenController);

class CoverScreen : public ScreenController {
  REFLECTED;
};
REFLECT(CoverScreen, ScreenController);

class CanvasInputModuleTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Write("test/Screen-ThreeButtons.yaml",
          "components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n"
          "  ThreeButtonsScreen: {}\nchildren:\n"
          "  - {name: A, use: ui/kit/button, anchor: center, pos: [-400, 0], text: A}\n"
          "  - {name: B, use: ui/kit/button, anchor: center, pos: [0, 0], text: B}\n"
          "  - {name: C, use: ui/kit/button, anchor: center, pos: [400, 0], text: C}\n");
    screen_ = Ui().Open<ThreeButtonsScreen>();
    ASSERT_TRUE(Until([&] { return screen_->Shown(); }));
    for (const char* name : {"A", "B", "C"}) {
      SceneObject* o = screen_->GameObject()->Find(name);
      buttons_.push_back(o);
      o->GetComponent<UiButton>()->clicked += {screen_, [this, name] { clicks_ += name; }};
    }
    Frames(20);  // past the double-tap window of the open
  }
  CanvasInputModule& Module() { return *Ui().InputModule(); }
  void Arrow(SDL_Scancode code, SDL_Keycode sym) { Tap(code, sym); }
  void Right() { Arrow(SDL_SCANCODE_RIGHT, SDLK_RIGHT); }
  void Left() { Arrow(SDL_SCANCODE_LEFT, SDLK_LEFT); }
  void Up() { Arrow(SDL_SCANCODE_UP, SDLK_UP); }
  void Return() { Tap(SDL_SCANCODE_RETURN, SDLK_RETURN); }
  SceneObject* Focused() { return Module().RestrictedFocused(); }

  ThreeButtonsScreen* screen_ = nullptr;
  std::vector<SceneObject*> buttons_;
  std::string clicks_;
};

TEST_F(CanvasInputModuleTest, RestrictedNavigationWrapsBothWaysAndLetsTheHighlightFollow) {
  // Held by the tutorial's own lock: the targets still take the keys.
  Ptr<InputLock> lock = Ui().LockInput();
  Module().SetRestrictedNavigationTargets({buttons_[0], nullptr, buttons_[1], buttons_[2]});
  EXPECT_EQ(Focused(), nullptr) << "without a pad nothing is focused at once";
  // The first push only focuses the first target.
  Right();
  EXPECT_EQ(Focused(), buttons_[0]);
  Right();
  Right();
  EXPECT_EQ(Focused(), buttons_[2]);
  Right();
  EXPECT_EQ(Focused(), buttons_[0]) << "right from the last wraps to the first";
  Up();
  EXPECT_EQ(Focused(), buttons_[2]) << "up from the first wraps to the last";
  Left();
  EXPECT_EQ(Focused(), buttons_[1]);
  ButtonHighlighter* frame = Module().buttonHighlighter.get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->CurrentItem(), buttons_[1]);
  EXPECT_EQ(clicks_, "");
  Return();
  EXPECT_EQ(clicks_, "B");
  // A diagonal push goes by the vertical rule: down is forward.
  Frame({Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true), Key(SDL_SCANCODE_UP, SDLK_UP, true)});
  Frame({Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false), Key(SDL_SCANCODE_UP, SDLK_UP, false)});
  EXPECT_EQ(Focused(), buttons_[0]);
  // An inactive target is passed over, a destroyed one drops out.
  buttons_[1]->SetActive(false);
  Right();
  EXPECT_EQ(Focused(), buttons_[2]);
  Destroy(buttons_[0]);
  Frame();
  Right();
  EXPECT_EQ(Focused(), buttons_[2]) << "one target left: the push has nowhere to go";
  Module().ClearRestrictedNavigationTargets();
  EXPECT_EQ(Focused(), nullptr);
  EXPECT_EQ(Module().Selected(), nullptr);
  lock->Unlock();
}

TEST_F(CanvasInputModuleTest, ReturnAloneFocusesTheFirstTargetAndPressesItAtOnce) {
  Module().SetRestrictedNavigationTargets({buttons_[1], buttons_[2]});
  Return();
  EXPECT_EQ(Focused(), buttons_[1]);
  EXPECT_EQ(clicks_, "B");
}

// One finger at a time, a touch before the mouse, and no second press of a control within 0.2 s
// of its release.
TEST_F(CanvasInputModuleTest, PointerRulesForFingersMouseAndDoubleTaps) {
  auto finger = [](Uint32 type, glm::vec2 at, SDL_FingerID id) {
    SDL_Event e = Finger(type, at);
    e.tfinger.fingerId = id;
    return e;
  };
  const glm::vec2 a = CentreOf(buttons_[0]), b = CentreOf(buttons_[1]), c = CentreOf(buttons_[2]);
  Frame({finger(SDL_FINGERDOWN, a, 1), finger(SDL_FINGERDOWN, b, 2)});
  Frame({finger(SDL_FINGERUP, a, 1), finger(SDL_FINGERUP, b, 2)});
  EXPECT_EQ(clicks_, "A") << "the second finger makes no events";
  Frames(20);
  Frame({finger(SDL_FINGERDOWN, b, 1), Mouse(SDL_MOUSEMOTION, c), Mouse(SDL_MOUSEBUTTONDOWN, c)});
  Frame({finger(SDL_FINGERUP, b, 1), Mouse(SDL_MOUSEBUTTONUP, c)});
  EXPECT_EQ(clicks_, "AB") << "a touch in the frame leaves the mouse out";
  // The same control pressed 0.1 s and released 0.15 s after its release: a double tap, both
  // dropped.
  Frames(5);
  Frame({Mouse(SDL_MOUSEMOTION, b), Mouse(SDL_MOUSEBUTTONDOWN, b)});
  Frames(2);
  Frame({Mouse(SDL_MOUSEBUTTONUP, b)});
  EXPECT_EQ(clicks_, "AB");
  Frames(20);
  Click(buttons_[2]);
  EXPECT_EQ(clicks_, "ABC");
  // With multitouch every finger counts and nothing is dropped after a release.
  Module().multitouch = true;
  Frame({finger(SDL_FINGERDOWN, a, 1), finger(SDL_FINGERDOWN, c, 2)});
  Frame({finger(SDL_FINGERUP, a, 1), finger(SDL_FINGERUP, c, 2)});
  EXPECT_EQ(clicks_, "ABCAC");
}

// The focus look that a mouse press took off comes back when the module goes, so that an event
// system made after it, with no module to tell it the player's device, shows its choice's ring.
TEST_F(CanvasInputModuleTest, AModuleLeavesTheFocusLookOnWhenItGoes) {
  Click(buttons_[1]);
  ASSERT_FALSE(UiFocusLook::Shown()) << "a mouse press takes the look off";
  Destroy(&Module());
  Frame();
  EXPECT_TRUE(UiFocusLook::Shown());
}

// A tab, then at once an entry of the list it switched to: the second press is the player's
// next choice, not a double tap, and goes through in the very next frames, by mouse and by
// finger; a second press of the entry itself that quickly is still taken for a double tap.
// At a low frame rate a player's quick presses land in one frame, each with its release: every
// one of them acts, in the order they came.
TEST_F(CanvasInputModuleTest, QuickPressesWithinOneFrameEachAct) {
  Ptr<InputLock> lock = Ui().LockInput();
  Module().SetRestrictedNavigationTargets({buttons_[0], buttons_[1], buttons_[2]});
  Frame({Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true), Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false),
         Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true), Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false),
         Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true), Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false),
         Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true),
         Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false)});
  Frames(3);
  EXPECT_EQ(Focused(), buttons_[2]) << "the first push focuses, the next two move";
  EXPECT_EQ(clicks_, "C");
  lock->Unlock();
}

TEST_F(CanvasInputModuleTest, APressRightAfterATabSwitchReachesTheNewList) {
  SceneObject* tab = buttons_[0];
  SceneObject* entry = buttons_[1];
  entry->SetActive(false);
  tab->GetComponent<UiButton>()->clicked += {screen_, [entry] { entry->SetActive(true); }};
  for (int gap : {0, 1, 2, 5}) {
    clicks_.clear();
    entry->SetActive(false);
    Frames(20);
    Click(tab);
    Frames(gap);
    Click(entry);
    EXPECT_EQ(clicks_, "AB") << gap << " frames after the tab";
  }
  Click(entry);
  EXPECT_EQ(clicks_, "AB") << "the entry twice within 0.2 s";
  clicks_.clear();
  entry->SetActive(false);
  Frames(20);
  Touch(tab);
  Touch(entry);
  EXPECT_EQ(clicks_, "AB") << "by finger";
}

// Return presses the chosen control, but not one that the pad's second stick moves.
TEST_F(CanvasInputModuleTest, ReturnPressesTheChoiceButNotAStickSlider) {
  Module().SetSelected(buttons_[0]);
  Return();
  EXPECT_EQ(clicks_, "A");
  buttons_[1]->AddComponent<GamepadSlider>();
  Module().SetSelected(buttons_[1]);
  Return();
  EXPECT_EQ(clicks_, "A");
}

// A tutorial's target pressed by the keys opens a screen; when that screen is left, the keys come
// back to the target that led there, not to the screen's first control.
TEST_F(CanvasInputModuleTest, BackFromAScreenATutorialTargetOpenedTheKeysStandOnThatTarget) {
  Write("test/Screen-Cover.yaml",
        "components:\n  UiRect: {anchor: stretch}\n  UiPlate: {fill: backdrop}\n"
        "  CoverScreen: {}\nchildren:\n"
        "  - {name: Ok, use: ui/kit/button, anchor: center, text: OK}\n");
  CoverScreen* cover = nullptr;
  // As the tutorial does: the press lifts the restriction, and the control opens its screen.
  buttons_[2]->GetComponent<UiButton>()->clicked += {screen_, [this, &cover] {
                                                       Module().ClearRestrictedNavigationTargets();
                                                       cover = Ui().Open<CoverScreen>();
                                                     }};
  Right();  // the keys are in use, on the screen's first control
  ASSERT_EQ(Module().Selected(), buttons_[0]);
  Module().SetRestrictedNavigationTargets({buttons_[2]});
  ASSERT_EQ(Focused(), buttons_[2]);
  Return();
  EXPECT_EQ(clicks_, "C");
  ASSERT_NE(cover, nullptr);
  ASSERT_TRUE(Until([&] { return cover->Shown(); }));
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return screen_->Shown() && Ui().ActiveScreen() == screen_; }));
  Frames(5);
  EXPECT_EQ(Module().Selected(), buttons_[2]) << "the keys came back elsewhere than on C";
  EXPECT_EQ(screen_->SelectedItem.get(), buttons_[2]);
}

}  // namespace
