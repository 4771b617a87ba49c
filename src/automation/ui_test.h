// The base of every scenario: a component that the runner puts on a fresh scene object for
// each test. RunTest resets the world (stored options, services, offline mode, screens),
// runs the set-up steps, the test and the tear-down steps of the class, waits until the UI
// takes input and destroys its own object, which ends the test.
//
// A scenario reads like its description, one line for each press, wait and check:
//
//   Routine UITestLobby::OpenShop() {
//     co_await Press("Canvas/LobbyScreen/Button-Shop");
//     co_await WaitFor(New<ObjectAppeared>("Canvas/ShopScreen"));
//     Check(LabelText("Canvas/ShopScreen/Label-Title") == "Shop", "the shop's title");
//   }
//
// A wait that times out, a failed check and any error the game logs fail the test; the
// message names the scenario, the source line and what was waited for. Main thread only.
#pragma once

#include <initializer_list>
#include <source_location>
#include <string>
#include <vector>

#include "automation/wait_conditions.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_type.h"

struct TestFixture;
struct TestMethod;
class Profile;
enum class SceneName : int32_t;
namespace wire {
enum class TutorialType : int32_t;
enum class UnlockableContent : int32_t;
}  // namespace wire

// A scenario failure: a time-out or a failed check.
class ScenarioFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UITest : public Component {
  REFLECTED;

 public:
  static constexpr double WaitTimeout = 20.0;  // s of real time
  static constexpr int WaitIntervalFrames = 10;

  // Paths of widgets that scenarios of many screens press.
  static constexpr const char* TopPanelButtonBack = "TopPanel/Button-Back";
  // The continue buttons of the result screens and of the older rewards screen.
  static constexpr const char* ResultButtonContinue = "Label-BtnContinue";
  static constexpr const char* RewardsButtonContinue = "CommonButtons/Label-BtnContinue";
  static constexpr const char* TopPanelButtonCustom = "TopPanel/MainPanel/Panel-BG/Button-Custom";
  static constexpr const char* TopPanelButtonPremiumShop =
      "TopPanel/MainPanel/Panel-BG/Button-PremiumShop";
  static constexpr const char* TeamInfoGuestButtonJoin = "View-TeamInfo/Info/Guest/Buttons/Join";
  static constexpr const char* TeamInfoGuestButtonSendRequest =
      "View-TeamInfo/Info/Guest/Buttons/SendRequest";
  static constexpr const char* TeamInfoGuestButtonCooldown =
      "View-TeamInfo/Info/Guest/Buttons/Cooldown";
  static constexpr const char* TeamInfoGuestButtonRejectRequest =
      "View-TeamInfo/Info/Guest/Buttons/RejectRequest";
  static constexpr const char* TeamInfoMemberButtonLeaveTeam =
      "View-TeamInfo/Buttons/Buttons-Member/Button-LeaveTeam";
  static constexpr const char* CustomizationColorPickerBarHue = "ColorPicker(Clone)/Hue";
  static constexpr const char* CustomizationColorPickerBarSaturation =
      "ColorPicker(Clone)/Saturation";
  static constexpr const char* CustomizationColorPickerBarBrightness =
      "ColorPicker(Clone)/Brightness";
  static constexpr const char* CustomizationMainButtonStockPaint =
      "View-CustomizationMain/Buttons/Button-01-StockPaint";
  static constexpr const char* CustomizationMainButtonCustomPaint =
      "View-CustomizationMain/Buttons/Button-02-CustomPaint";
  static constexpr const char* CustomizationMainButtonDecals =
      "View-CustomizationMain/Buttons/Button-03-Decals";
  static constexpr const char* CustomizationMainButtonRims =
      "View-CustomizationMain/Buttons/Button-04-Rims";
  static constexpr const char* CustomizationCartButtonBuy =
      "View-CustomizationCart/UI/TotalInfo/Buttons/Button-Buy";
  static constexpr const char* CustomizationCartButtonDiscard =
      "View-CustomizationCart/UI/TotalInfo/Buttons/Button-Discard";
  static constexpr const char* OfferBlueprintButtonSkip = "View-OfferBlueprint/Button-Skip";
  static constexpr const char* OfferBlueprintButtonGetItNowFirst =
      "View-OfferBlueprint/ContainerBlueprintFirst/Button-GetItNow";
  static constexpr const char* OfferBlueprintButtonGetItNowSecond =
      "View-OfferBlueprint/ContainerBlueprintSecond/Button-GetItNow";
  static constexpr const char* NotEnoughPremiumButtonClose =
      "View-NotEnoughPremium/Buttons/Button-Close";
  static constexpr const char* NotEnoughPremiumButtonShop =
      "View-NotEnoughPremium/Buttons/Button-Shop";
  static constexpr const char* ResultsList = "Results/List";
  static constexpr const char* UpgradesButtonInstall =
      "View-UpgradesScreen/Info/Buttons/Button-Install";
  static constexpr const char* UpgradesButtonManage =
      "View-UpgradesScreen/Info/Buttons/Button-Manage";
  static constexpr const char* AlertOk = "Button-OK";

  // The runner's entry: one test of the class, from the reset to the end.
  Routine RunTest(const TestFixture* fixture, const TestMethod* method);
  const TestMethod* CurrentTest() const { return currentTest_; }
  // "Object (Fixture)", as the runner's lines name the scenario.
  std::string DisplayText() const;

  // Waits until the condition holds, testing it every WaitIntervalFrames frames; after
  // WaitTimeout seconds of real time fails with "Operation timed out: " and the condition.
  Routine WaitFor(Ptr<WaitCondition> condition,
                  std::source_location where = std::source_location::current());
  // Waits for the object at the path, for it to take a press, and presses it.
  Routine Press(std::string path, std::source_location where = std::source_location::current());
  // Waits until a player could press the object (ButtonAccessible: a control, input on, a press
  // at its middle reaches it), presses it and waits a frame.
  Routine Press(SceneObject* object, std::source_location where = std::source_location::current());
  // The press itself, with no wait: a toolkit navigation item is highlighted and selected, a
  // toolkit button trigger selected; a canvas control gets a pointer down and, at the end of
  // the frame, the pointer up and click; an event trigger then gets a pointer down and up.
  Routine PressInternalSendMessages(SceneObject* object);
  // A tap on a tutorial's framed element: the pointer goes down on its control and comes up at
  // the end of the frame, and a frame passes. With `picture` and --screenshots, a picture of
  // the stage as the player sees it is saved first.
  Routine TapFramed(Ref<SceneObject> target, bool picture);
  // Presses the top bar's back button.
  Routine PressBack(std::source_location where = std::source_location::current());

  // Loads the scene through the screen manager and waits until it is the active scene and the
  // loading overlay is down; LoadSceneWithScreen also waits for its starting screen T.
  Routine LoadScene(SceneName scene, std::source_location where = std::source_location::current());
  template <class T>
  Routine LoadSceneWithScreen(SceneName scene,
                              std::source_location where = std::source_location::current()) {
    co_await LoadScene(scene, &ScreenType<T>(), where);
    co_await WaitScreenAppeared<T>(where);
  }

  // Replaces the active scene with an empty one, "Empty", and waits until the old one is gone;
  // an audio listener is added when none is left anywhere.
  Routine LoadEmptyScene();
  // The lobby scene again with its screen shown, then a press on each path in turn (a page's
  // navigation button, a tile of that page).
  Routine ReloadLobby(std::vector<std::string> presses,
                      std::source_location where = std::source_location::current());
  // The lobby scene again, turned by the hub's online events button to the page of the online
  // races' tile.
  Routine LoadLobbyOnlineEvents(std::source_location where = std::source_location::current());
  // The player of the real-time races' scenarios: 6,000 of cash and of gold, the offline
  // world's events on the current car, and the real-time bet as the event last played.
  static void GiveRealtimeRacer(::Profile& profile);
  // The profile of the player the scenarios play.
  static Ptr<::Profile> ActiveProfile();
  // Adds the contents to the profile's unlocked content and takes the others out of it.
  static void SetUnlockedContent(::Profile& profile,
                                 std::initializer_list<wire::UnlockableContent> add,
                                 std::initializer_list<wire::UnlockableContent> remove);
  // The same on the active profile.
  static void SetUnlockedContent(std::initializer_list<wire::UnlockableContent> add,
                                 std::initializer_list<wire::UnlockableContent> remove);
  // Marks the tutorials played on the profile (its saved list and its validator) and registers
  // the player with this client, so that the lobby's next tutorial is the one after them.
  static void PassTutorials(::Profile& profile, std::initializer_list<wire::TutorialType> types);
  // The path of the lobby tile of that name, wherever its page has put it (the tiles are built
  // in columns by their pages); the name itself while no lobby is open or no tile has it.
  static std::string LobbyTilePath(const std::string& tile);

  // The text of the toolkit label on the active object at the path, "[00]" markers removed;
  // a ScenarioFailure "Label PATH not found" when there is no such object or label.
  static std::string LabelText(const std::string& path);
  // What a player reads on the canvas label at the path: rich-text tags ("<sprite name=gold>")
  // and toolkit colour codes ("[FF0000]", "[-]") left out, surrounding blanks trimmed; empty
  // when there is no such active label.
  static std::string ShownText(const std::string& path);
  // The whole shown text read as a decimal whole number; a ScenarioFailure naming the path and
  // the text when the label is missing or shows anything else ("Free", "1 000", "12x").
  static int32_t PriceAt(const std::string& path);
  // Waits until the top panel's funds (or, with `premium`, premium funds) label shows exactly
  // `figure` beside its currency mark.
  Routine AssertBalance(bool premium, std::string figure,
                        std::source_location where = std::source_location::current());
  static constexpr const char* TopPanelFunds = "TopPanel/MainPanel/Panel-BG/Wallet/Cash/Text-Funds";
  static constexpr const char* TopPanelPremiumFunds =
      "TopPanel/MainPanel/Panel-BG/Wallet/Gold/Text-PremiumFunds";

  // The first active component of class T whose object has exactly that name, or null.
  template <class T>
  static T* FindUIElementOrNull(const std::string& name);
  // The same, or a ScenarioFailure "<class's full name> not found: <name>".
  template <class T>
  static T* FindUIElement(const std::string& name) {
    T* found = FindUIElementOrNull<T>(name);
    if (!found)
      throw ScenarioFailure(std::string(T::StaticType().FullName()) + " not found: " + name);
    return found;
  }

  // Waits until the label at the path shows exactly the text; the time-out names the path, the
  // expected text and what the label shows.
  Routine AssertLabel(std::string path, std::string text,
                      std::source_location where = std::source_location::current());

  // Fails the test unless `ok`, naming `what` and the line.
  void Check(bool ok, const std::string& what,
             std::source_location where = std::source_location::current());
  // Fails the test at once with the message and the line.
  [[noreturn]] void Fail(const std::string& message,
                         std::source_location where = std::source_location::current());

  // Waits for the prize box's opener and taps its chest whenever it waits for a tap, until the
  // opener has shown its last reward (at most ten taps); a lucky card left to pick is picked
  // (the middle one), and a roulette it spins is collected once it has stopped.
  Routine TapBoxOpenerUntilClosed(std::source_location where = std::source_location::current());

  // Waits until a screen of class T is open and shown, or until none is open.
  template <class T>
  Routine WaitScreenAppeared(std::source_location where = std::source_location::current()) {
    co_await WaitFor(New<ScreenAppeared<T>>(), where);
  }
  template <class T>
  Routine WaitScreenDisappeared(std::source_location where = std::source_location::current()) {
    co_await WaitFor(New<ScreenDisappeared<T>>(), where);
  }
  // The first object of that name below the UI root ("UI"), direct children before deeper
  // ones; null when there is none.
  static SceneObject* FindUIElement(const std::string& name);
  // Waits for the input field at the path and gives it the text as the player's typing
  // would end: its change event fires, then its submit event with the text. SetInputValue does
  // the same, or sets the value of an older toolkit's input found there. A path without an
  // input field fails the test.
  Routine SetInputFieldText(std::string path, std::string text,
                            std::source_location where = std::source_location::current());
  Routine SetInputValue(std::string path, std::string text,
                        std::source_location where = std::source_location::current());

 protected:
  // The world every test starts from; scenarios may add to it in their set-up steps.
  virtual void ResetWorld();

 protected:
  std::string Where(const std::source_location& where) const;

 private:
  Routine Run(uint32_t mark);
  Routine LoadScene(SceneName scene, const TypeInfo* startingScreen, std::source_location where);

  const TestFixture* fixture_ = nullptr;
  const TestMethod* currentTest_ = nullptr;
};

template <class T>
T* UITest::FindUIElementOrNull(const std::string& name) {
  for (SceneObject* root : ActiveRoots()) {
    for (T* found : root->template GetComponentsInChildren<T>()) {
      if (found->GameObject()->Name() == name) return found;
    }
  }
  return nullptr;
}
