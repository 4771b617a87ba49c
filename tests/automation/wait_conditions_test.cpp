/*
 * Checks the wait conditions and lookups that scenarios are built on, without a runner. Each test
 * builds a small object tree under one root, asks a condition directly with Satisfied, and changes
 * the tree between questions to see the answer follow. No frames are played, so a condition has to
 * read the tree as it stands at the moment of the call. Message texts are compared in full,
 * because they are what a failed scenario shows.
 */
#include "automation/wait_conditions.h"

#include <gtest/gtest.h>

#include "automation/ui_test.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/toolkit/tk_toggle.h"
#include "engine/ui/ui_text.h"

namespace {

// The runtime is declared before the root, so C++ builds it first and destroys it last: the root's
// Ptr is released while the runtime still exists. Paths in the tests start at the root's name,
// "Canvas".
class WaitConditionsTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = SceneObject::Create("Canvas"); }
  Runtime runtime_;
  Ptr<SceneObject> root_;
};

TEST_F(WaitConditionsTest, ALabelMatchesWithoutItsMarkersAndOtherwiseSaysWhatItShows) {
  // The message follows how far the lookup got: no object, then an object without text, and
  // further down a text that differs.
  EXPECT_EQ(LabelTextAppeared("Canvas/Title", "Go").GetErrorMessage(),
            "Label object Canvas/Title does not exist");
  auto title = SceneObject::Create("Title", root_.get());
  EXPECT_EQ(LabelTextAppeared("Canvas/Title", "Go").GetErrorMessage(),
            "Label object Canvas/Title has no Text attached");
  // The bracketed marker is dropped for the comparison, so "G[00]o" equals "Go". The mismatch
  // message below still prints the raw text with its marker.
  title->AddComponent<TkLabel>()->text = "G[00]o";
  EXPECT_TRUE(LabelTextAppeared("Canvas/Title", "Go").Satisfied());
  EXPECT_EQ(LabelTextAppeared("Canvas/Title", "Stop").ToString(),
            "Label Canvas/Title\n text expected: Stop,\n actual: G[00]o");
  // The condition accepts the canvas text component as well as the toolkit's label, but only on an
  // active object.
  auto canvasText = SceneObject::Create("Caption", root_.get());
  canvasText->AddComponent<UiText>()->text = "Race";
  EXPECT_TRUE(LabelTextAppeared("Canvas/Caption", "Race").Satisfied());
  canvasText->SetActive(false);
  EXPECT_FALSE(LabelTextAppeared("Canvas/Caption", "Race").Satisfied());
}

TEST_F(WaitConditionsTest, LabelTextReadsAnActiveLabelOrSaysItIsNotFound) {
  // Passes only when reading throws a ScenarioFailure with exactly this text. It is used for three
  // different causes: no object, the wrong kind of text, and an inactive label.
  auto expectNotFound = [] {
    try {
      UITest::LabelText("Canvas/Title");
      ADD_FAILURE() << "a missing label was read";
    } catch (const ScenarioFailure& e) {
      EXPECT_STREQ(e.what(), "Label Canvas/Title not found");
    }
  };
  expectNotFound();
  auto title = SceneObject::Create("Title", root_.get());
  title->AddComponent<UiText>()->text = "Go";  // not the toolkit's label
  expectNotFound();
  // The object now carries both kinds of text. "Go!" can come only from the toolkit's label, with
  // both markers taken out; the other component says "Go".
  title->AddComponent<TkLabel>()->text = "G[00]o[00]!";
  EXPECT_EQ(UITest::LabelText("Canvas/Title"), "Go!");
  title->SetActive(false);
  expectNotFound();
}

TEST_F(WaitConditionsTest, FindUIElementTakesAnActiveComponentByNameOrSaysWhatItLookedFor) {
  auto deep = SceneObject::Create("Panel", root_.get());
  auto title = SceneObject::Create("Title", deep.get());
  EXPECT_EQ(UITest::FindUIElementOrNull<TkLabel>("Title"), nullptr);
  try {
    UITest::FindUIElement<TkLabel>("Title");
    ADD_FAILURE() << "a missing label was found";
  } catch (const ScenarioFailure& e) {
    // The expected text is built from the type's own full name, so the test does not depend on how
    // that name is spelled.
    EXPECT_EQ(std::string(e.what()),
              std::string(TkLabel::StaticType().FullName()) + " not found: Title");
  }
  TkLabel* label = title->AddComponent<TkLabel>().get();
  EXPECT_EQ(UITest::FindUIElement<TkLabel>("Title"), label) << "a name at any depth";
  EXPECT_EQ(UITest::FindUIElementOrNull<TkLabel>("Panel/Title"), nullptr) << "a name, no path";
  title->SetActive(false);
  EXPECT_EQ(UITest::FindUIElementOrNull<TkLabel>("Title"), nullptr) << "inactive is not found";
}

TEST_F(WaitConditionsTest, VisibilityAndTogglesWaitForTheirState) {
  // A missing object counts as not visible: waiting for false is met at once, waiting for true is
  // not.
  EXPECT_TRUE(ObjectVisible("Canvas/Popup", false).Satisfied());
  EXPECT_FALSE(ObjectVisible("Canvas/Popup", true).Satisfied());
  EXPECT_EQ(ObjectVisible("Canvas/Popup", true).ToString(),
            "ObjectVisible(Canvas/Popup), visible True");
  auto popup = SceneObject::Create("Popup", root_.get());
  EXPECT_TRUE(ObjectVisible("Canvas/Popup", true).Satisfied());

  EXPECT_FALSE(Toggled("Sound").Satisfied());
  EXPECT_FALSE(Untoggled("Sound").Satisfied()) << "a missing toggle satisfies neither";
  auto sound = SceneObject::Create("Sound", root_.get());
  auto* toggle = sound->AddComponent<TkToggle>().get();
  // A new toggle starts switched off, so it satisfies Untoggled before anything is set.
  EXPECT_TRUE(Untoggled("Sound").Satisfied());
  toggle->value = true;
  EXPECT_TRUE(Toggled("Sound").Satisfied());
  EXPECT_FALSE(Untoggled("Sound").Satisfied());
}

// Two bars share a name and three buttons share another, so each lookup has to choose by path and
// by active state and cannot lean on unique names.
TEST_F(WaitConditionsTest, APathStartsAtAnyDepthAndFindsOnlyActiveObjects) {
  auto screen = SceneObject::Create("Screen", root_.get());
  auto hiddenBar = SceneObject::Create("Buttons", screen.get());
  auto hiddenOk = SceneObject::Create("Button-OK", hiddenBar.get());
  hiddenBar->SetActive(false);
  auto shownBar = SceneObject::Create("Buttons", screen.get());
  auto shownOk = SceneObject::Create("Button-OK", shownBar.get());
  // The hidden bar was created first. Its button was never switched off itself; it is out of reach
  // because its parent is inactive.
  EXPECT_EQ(FindActiveObject("Buttons/Button-OK"), shownOk.get())
      << "the inactive bar of the same name is passed over";
  EXPECT_EQ(FindActiveObject("Canvas/Screen/Buttons/Button-OK"), shownOk.get());
  EXPECT_EQ(FindActiveObject("Button-OK"), shownOk.get());
  auto deeper = SceneObject::Create("Deeper", root_.get());
  auto deepOk = SceneObject::Create("Button-OK", deeper.get());
  EXPECT_EQ(FindActiveObject("Deeper/Button-OK"), deepOk.get());
  shownBar->SetActive(false);
  EXPECT_EQ(FindActiveObject("Buttons/Button-OK"), nullptr);
  // With both bars inactive, the bare name falls through to the button under "Deeper", the one
  // still active.
  EXPECT_EQ(FindActiveObject("Button-OK"), deepOk.get());
  EXPECT_EQ(FindActiveObject("Screen/Button-OK"), nullptr) << "names follow one another";
}

TEST_F(WaitConditionsTest, AnObjectThatIsNoControlCannotBePressed) {
  // Without an object there is no name to print, which leaves the two spaces in the message.
  EXPECT_EQ(ButtonAccessible(nullptr).ToString(), "Button  not found");
  auto plain = SceneObject::Create("Decoration", root_.get());
  EXPECT_EQ(ButtonAccessible(plain.get()).ToString(), "Decoration has no Gamepad navigation");
}

TEST_F(WaitConditionsTest, AWaitMadeWithAnObjectFollowsThatObjectOnly) {
  auto popup = SceneObject::Create("Popup", root_.get());
  // The three waits are made once and asked again after each change, so their answers cannot be
  // fixed when they are built.
  ObjectAppeared appeared(popup.get());
  ObjectDisappeared disappeared(popup.get());
  ObjectVisible hidden(popup.get(), false);
  EXPECT_TRUE(appeared.Satisfied());
  EXPECT_FALSE(disappeared.Satisfied());
  EXPECT_EQ(appeared.ToString(), "ObjectAppeared()") << "an object-made wait has no path";
  popup->SetActive(false);
  EXPECT_FALSE(appeared.Satisfied());
  EXPECT_TRUE(disappeared.Satisfied());
  EXPECT_TRUE(hidden.Satisfied());
  popup->SetActive(true);
  // The twin has the same name and parent as the popup. After the popup is destroyed, a wait made
  // with the path finds the twin, while those made with the object stay with the one that is gone.
  auto twin = SceneObject::Create("Popup", root_.get());
  Destroy(popup.get());
  EXPECT_FALSE(appeared.Satisfied()) << "another object of the name does not stand in";
  EXPECT_TRUE(disappeared.Satisfied());
  EXPECT_TRUE(ObjectAppeared("Canvas/Popup").Satisfied());
}

TEST_F(WaitConditionsTest, AComponentWaitEndsWhenNoActiveOneIsLeft) {
  // One condition is asked three times: before a toggle exists, while one is active, and after its
  // object is switched off. The component still exists at the end, so being inactive is enough.
  ComponentDisappeared<TkToggle> gone;
  EXPECT_TRUE(gone.Satisfied()) << "never there";
  auto sound = SceneObject::Create("Sound", root_.get());
  sound->AddComponent<TkToggle>();
  EXPECT_FALSE(gone.Satisfied());
  EXPECT_TRUE(ComponentAppeared<TkToggle>().Satisfied());
  EXPECT_EQ(gone.ToString(), "ObjectDisappeared<TkToggle>");
  sound->SetActive(false);
  EXPECT_TRUE(gone.Satisfied());
}

}  // namespace
