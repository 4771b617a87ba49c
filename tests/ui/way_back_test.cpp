// Every screen and popup a player can open is left again three ways: by Escape, by the pad's B
// and by a click on its back control (the top bar's back button, or the screen's own close or
// continue button where the bar is hidden). Each is opened over the offline lobby's home page
// through the screen manager, as the game opens it; after the way back the screen below (or the
// screen that back leads to) is on top, shown, takes input, and the next arrow puts the ring on
// one of its controls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "firstrun/informing_screen.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_screen.h"
#include "lobby/top_panel.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/button_highlighter.h"

namespace {

enum class Way { Escape, PadB, Click };

const char* NameOf(Way way) {
  switch (way) {
    case Way::Escape:
      return "Escape";
    case Way::PadB:
      return "the pad's B";
    case Way::Click:
      return "a click";
  }
  return "";
}

// How a screen answers back, where it differs from closing onto the lobby by the top bar's back
// button.
struct Exception {
  // The screen's own back control, below the screen, for a click; empty: the top bar's back
  // button, or where the bar is hidden the screen's own Button-Close (or Close).
  std::string click;
  // The screen that back leads to, where it is not the one below.
  std::string leadsTo;
  // Back keeps the screen: it must be answered by one of its own buttons (its class says so).
  bool mustAnswer = false;
  // Not opened here: what it needs to stand, and where its way back is held instead.
  std::string notHere;
  // What the game gives the screen right after opening it.
  std::function<void(ScreenController&)> setUp;
};

// How often the message's continue action ran: once for each way it was left by.
int g_informed = 0;

const std::map<std::string, Exception>& Exceptions() {
  static const std::map<std::string, Exception> table = {
      // Popups without the top bar: their own button closes them.
      {"GameEventsPopupScreen", {.click = "ActionButton"}},
      {"ControlsEditorScreen", {.click = "Done"}},
      {"DriftPauseScreen", {.click = "Resume"}},
      {"DriftRaceResultScreenController", {.click = "Continue"}},
      {"DriftTutorialPopupScreen", {.click = "btn-restart"}},
      {"CarIntroTopRewardController", {.click = "Content"}},
      {"CarIntroductionPopupController", {.click = "Button-Close"}},
      {"EventCarIntroResultScreen", {.click = "Button-Continue"}},
      {"ClanRaceStandingsController", {.click = "Button-OK"}},
      {"EventClubInfoPopupScreen", {.click = "Positive"}},
      {"CareerMessageScreen", {.click = "Button-OK"}},
      {"XmasEventIntroScreen", {.click = "Button-Ok"}},
      {"WeeklyEventsPrizesController", {.click = "Button-Claim"}},
      {"AfterRaceTipsScreen", {.click = "Button-Primary"}},
      {"DeleteDataConfirmScreen", {.click = "Button-Keep"}},
      {"CustomIDFAPopupScreen", {.click = "Button-Ok"}},
      {"IosPopupGCController", {.click = "Button-Stay"}},
      {"VMTeamDayRaceResult", {.click = "Button-Continue"}},
      {"VMTeamRaceResult", {.click = "Button-Home"}},
      {"RateUsPopupScreen", {.click = "Button-Later"}},
      // Its message and continue action come from its caller, as the first race's do.
      {"InformingScreen",
       {.click = "Button-Continue",
        .setUp =
            [](ScreenController& screen) {
              static_cast<InformingScreen&>(screen).Init("FIRST RACE", "TutorialLoadingBody_2",
                                                         Callback<>{[] { ++g_informed; }});
            }}},
      // Back leads to the screen the one opened belongs to.
      {"CarShopFiltersScreen", {.leadsTo = "CarShopScreen"}},
      {"VMFilterScreen", {.leadsTo = "CarShopScreen"}},
      {"UpgradesScreenController", {.leadsTo = "UpgradeCategoriesScreen"}},
      {"TuningScreen", {.leadsTo = "UpgradeCategoriesScreen"}},
      {"SuspensionTuningScreen", {.leadsTo = "UpgradeCategoriesScreen"}},
      {"EventUndergroundCarScreen", {.leadsTo = "EventUndergroundScreen"}},
      {"EventUndergroundOpponentsScreen", {.leadsTo = "EventUndergroundScreen"}},
      {"VMUndergroundConfirmationPopup",
       {.leadsTo = "EventBriefingUndergroundChallengeController"}},
      {"VMUndergroundReadyRoom", {.leadsTo = "EventBriefingUndergroundChallengeController"}},
      {"VMUndergroundBoosters", {.leadsTo = "VMUndergroundReadyRoom"}},
      {"SignInScreen", {.leadsTo = "WelcomeScreen"}},
      {"TeamCreateController", {.leadsTo = "SearchTeamController"}},
      // Back does nothing: each is left by its own buttons.
      {"FirstCarScreen", {.mustAnswer = true}},
      {"TutorialMessageScreen", {.mustAnswer = true}},
      {"JoinClanMessageScreen", {.mustAnswer = true}},
      {"RandomRumbleResultScreen", {.mustAnswer = true}},
      {"BoxRewardController", {.mustAnswer = true}},
      {"ChestOpenScreen", {.mustAnswer = true}},
      {"RuletController", {.mustAnswer = true}},
      {"PrivacyPolicyScreen", {.mustAnswer = true}},
      // Back first asks whether to leave the offer.
      {"StarterPackScreen", {.mustAnswer = true}},
      // Screens that stand only with their feature's state or scene.
      {"CarShowRoomScreen", {.notHere = "the showroom scene (ScreenLookTest, showroom tests)"}},
      {"CustomizationMainScreen", {.notHere = "the styling scene (customization_screens_test)"}},
      {"VMCustomizationMain", {.notHere = "the styling scene (customization_screens_test)"}},
      {"VMCustomPaint", {.notHere = "the styling scene (customization_screens_test)"}},
      {"VMCustomParts", {.notHere = "the styling scene (customization_screens_test)"}},
      {"VMDecalsEditor", {.notHere = "the styling scene (customization_screens_test)"}},
      {"VMRims", {.notHere = "the styling scene (customization_screens_test)"}},
      {"VMStockPaint", {.notHere = "the styling scene (customization_screens_test)"}},
      {"WinRaceScreenController", {.notHere = "a finished race (race_screens_test)"}},
      {"AwesomeRaceController", {.notHere = "a finished race (race_screens_test)"}},
      {"EventBriefingShortTermLeaderboardController", {.notHere = "its event's briefing"}},
      {"EventBriefingLeagueLeaderboardController", {.notHere = "its event's briefing"}},
      {"OfferBlueprintController", {.notHere = "an offer good"}},
      {"OfferBlueprintScreen", {.notHere = "an offer good"}},
      {"CustomizableOfferPopupController", {.notHere = "an offer good"}},
      {"VipInfoScreen", {.notHere = "the VIP levels (vip tests)"}},
      {"VipStatusPopupScreen", {.notHere = "the VIP levels (vip tests)"}},
      {"TeamChatScreen", {.notHere = "a team"}},
      {"TeamEventsController", {.notHere = "a team"}},
      {"ServerInfoPopupScreen", {.notHere = "its server document"}},
  };
  return table;
}

class WayBackTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    g_informed = 0;
    OfflineLobbyTest::SetUp();
    pad_ = std::make_unique<ui::testing::VirtualPad>(*input_, runtime_);
  }
  void TearDown() override {
    pad_ = nullptr;
    GamepadInput::ResetForTests();
    OfflineLobbyTest::TearDown();
  }

  // Every screen class that has a template of its own.
  static std::vector<const TypeInfo*> Screens() {
    std::vector<const TypeInfo*> screens;
    std::set<std::string> seen;
    for (const TypeInfo* t : TypeInfo::All()) {
      if (!t->IsA(ScreenController::StaticType()) || !t->CanCreate()) continue;
      if (t == &LobbyScreen::StaticType() || !seen.insert(std::string(t->Name())).second) continue;
      std::string name;
      try {
        name = UIManager::ResolvePrefabName(*t);
      } catch (const std::exception&) {
        continue;
      }
      if (HasTemplate(name)) screens.push_back(t);
    }
    return screens;
  }
  static bool HasTemplate(const std::string& name) {
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(ui::testing::SourceDir() + "/assets")) {
      if (e.path().filename() == name + ".yaml") return true;
    }
    return false;
  }

  static bool Under(SceneObject* o, SceneObject* root) {
    for (; o; o = o->Parent())
      if (o == root) return true;
    return false;
  }
  ScreenController* Top() { return Ui().ActiveScreen(); }
  bool Takes(ScreenController* s) {
    return s && Top() == s && s->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown() &&
           !Ui().GetAlert()->Shown();
  }
  bool LobbyHomeTakesInput() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    return Takes(lobby) && lobby->CurrentLobbyPageType() == LobbyPageType::Home;
  }

  // Whatever a case left above the lobby goes, so that the next case starts on the home page.
  void BackToTheLobby() {
    if (Ui().GetAlert()->Shown()) Ui().GetAlert()->CloseImmediate();
    for (int i = 0; i < 8; ++i) {
      ScreenController* top = Top();
      if (!top || top == Ui().GetScreen<LobbyScreen>()) break;
      top->CloseScreenImmediate();
      Frames(2);
    }
    Ui().ClearInputLocks();
    if (auto* lobby = Ui().GetScreen<LobbyScreen>();
        lobby && lobby->CurrentLobbyPageType() != LobbyPageType::Home)
      lobby->GoToRacePage();
    Until([&] { return LobbyHomeTakesInput(); });
  }

  // The control a click goes back by: the screen's own, or the top bar's back button.
  SceneObject* BackControl(ScreenController* screen, const Exception* e) {
    if (e && !e->click.empty()) return screen->GameObject()->FindDeep(e->click);
    TopPanel* bar = Ui().GetTopPanel();
    if (bar && bar->backButton && bar->backButton->GameObject()->ActiveInHierarchy())
      return bar->backButton->GameObject();
    // A popup that hides the bar closes by its own close button.
    for (const char* close : {"Button-Close", "Close"}) {
      SceneObject* own = screen->GameObject()->FindDeep(close);
      if (own && own->ActiveInHierarchy()) return own;
    }
    return nullptr;
  }

  void GoBack(Way way, SceneObject* control) {
    switch (way) {
      case Way::Escape:
        Escape();
        break;
      case Way::PadB:
        pad_->Press(SDL_CONTROLLER_BUTTON_B);
        break;
      case Way::Click:
        Click(control);
        break;
    }
  }
  void NextArrow(Way way) {
    if (way == Way::PadB) {
      pad_->Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    } else {
      Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    }
    Frames(2);
  }

  // Opens every screen in turn and leaves it by `way`; returns the number of screens left.
  int Walk(Way way) {
    int walked = 0;
    for (const TypeInfo* type : Screens()) {
      const std::string name(type->Name());
      const auto found = Exceptions().find(name);
      const Exception* e = found == Exceptions().end() ? nullptr : &found->second;
      if (e && !e->notHere.empty()) continue;
      SCOPED_TRACE(name + " by " + NameOf(way));
      ScreenController* screen = Ui().Open(*type);
      EXPECT_NE(screen, nullptr);
      if (screen && e && e->setUp) e->setUp(*screen);
      const bool stands = Until([&] { return Takes(Ui().GetScreen(*type)); });
      Frames(20);
      screen = Ui().GetScreen(*type);
      if (!stands || !Takes(screen)) {
        ADD_FAILURE() << name << " never stood on top of the lobby to be left";
        BackToTheLobby();
        continue;
      }
      SceneObject* control = nullptr;
      if (way == Way::Click) {
        control = BackControl(screen, e);
        if (e && e->mustAnswer) {
          BackToTheLobby();
          ++walked;
          continue;
        }
        if (!control || !Ui().InputModule()->IsRaycastable(control)) {
          ADD_FAILURE() << name << " has no back control a click reaches"
                        << (control ? " (" + control->Name() + " is covered)" : "");
          BackToTheLobby();
          continue;
        }
      }
      GoBack(way, control);
      if (e && e->mustAnswer) {
        Frames(30);
        EXPECT_TRUE(Ui().DoesScreenExist(*type)) << name << " went on back; it must be answered";
        BackToTheLobby();
        ++walked;
        continue;
      }
      ScreenController* below = Ui().GetScreen<LobbyScreen>();
      if (e && !e->leadsTo.empty()) {
        const TypeInfo* to = TypeInfo::Find(e->leadsTo);
        if (!to) {
          ADD_FAILURE() << "no screen " << e->leadsTo;
          continue;
        }
        EXPECT_TRUE(Until([&] { return Takes(Ui().GetScreen(*to)); }))
            << name << " did not lead to " << e->leadsTo;
        below = Ui().GetScreen(*to);
      } else {
        EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist(*type) && LobbyHomeTakesInput(); }))
            << name << " stays; on top: " << (Top() ? Top()->Type().Name() : "nothing");
      }
      if (Takes(below) && !Ui().DoesScreenExist(*type)) {
        // The screen below takes the next key: the ring comes up on one of its controls (or on
        // the top bar, which stands over every screen).
        Frames(10);
        NextArrow(way);
        SceneObject* chosen = Ui().InputModule()->Selected();
        ButtonHighlighter* ring = Ui().InputModule()->buttonHighlighter.get();
        TopPanel* bar = Ui().GetTopPanel();
        const bool onBelow = chosen && (Under(chosen, below->GameObject()) ||
                                        (bar && Under(chosen, bar->GameObject())));
        EXPECT_TRUE(onBelow) << "the next arrow after " << name << " chose "
                             << (chosen ? chosen->Name() : "nothing");
        EXPECT_TRUE(ring && ring->GameObject()->ActiveInHierarchy()) << "no ring after " << name;
      }
      BackToTheLobby();
      ++walked;
    }
    return walked;
  }

  std::unique_ptr<ui::testing::VirtualPad> pad_;
};

// Far fewer screens than the game has would mean the walk lost its list.
constexpr int kAtLeast = 140;

TEST_F(WayBackTest, EveryScreenIsLeftByEscape) {
  EXPECT_GE(Walk(Way::Escape), kAtLeast);
  EXPECT_EQ(g_informed, 1) << "the message's continue action";
}

TEST_F(WayBackTest, EveryScreenIsLeftByThePadsB) {
  EXPECT_GE(Walk(Way::PadB), kAtLeast);
  EXPECT_EQ(g_informed, 1) << "the message's continue action";
}

TEST_F(WayBackTest, EveryScreenIsLeftByAClickOnItsBackControl) {
  EXPECT_GE(Walk(Way::Click), kAtLeast);
  EXPECT_EQ(g_informed, 1) << "the message's continue action";
}

}  // namespace
