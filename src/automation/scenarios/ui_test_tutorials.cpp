#include "automation/scenarios/ui_test_tutorials.h"

#include <set>

#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "career/car_series_screen.h"
#include "career/career_screen.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "events/underground/event_underground_car_screen.h"
#include "lobby/lobby_screen.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/modes/race_career.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/search_opponent_screen.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "tutorial/tutorial_element.h"
#include "tutorial/tutorial_view.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "wire/Career.h"
#include "wire/Profile.h"

REFLECT(UITestTutorials, UITestCareer);
UI_TEST_FIXTURE(UITestTutorials)
UI_SET_UP(UITestTutorials, Init)
UI_TEST(UITestTutorials, FirstCareerRace)
UI_TEST(UITestTutorials, ControlsOutsideTheFrameAreLocked)
UI_TEST(UITestTutorials, FirstSwitchCar)
UI_TEST(UITestTutorials, FirstRacePassPrize)
UI_TEST(UITestTutorials, CarSeries)
UI_TEST(UITestTutorials, RealtimeBet)
UI_TEST(UITestTutorials, Underground)

namespace {

using TT = wire::TutorialType;

Ptr<TutorialsManager> Tutorials() {
  return DependencyInjector::Resolve<TutorialsManager>();
}

// The active tutorial element on the object of that name below the UI root, or on one of its
// parts; null while none is framed.
TutorialElement* FramedElement(const std::string& path) {
  auto ui = DependencyInjector::Resolve<UIManager>();
  std::string name = path.substr(path.rfind('/') + 1);
  SceneObject* found = ui->Root() ? ui->Root()->FindDeep(name) : nullptr;
  if (!found || !found->ActiveInHierarchy()) return nullptr;
  auto elements = found->GetComponentsInChildren<TutorialElement>();
  if (auto* own = found->GetComponent<TutorialElement>()) elements.insert(elements.begin(), own);
  for (TutorialElement* e : elements)
    if (e->IsActive()) return e;
  return nullptr;
}

// The element the running tutorial lets the player press, wherever it is; null while none.
TutorialElement* AnyFramedElement() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui->Root()) return nullptr;
  for (TutorialElement* e : ui->Root()->GetComponentsInChildren<TutorialElement>())
    if (e->IsActive() && e->GameObject()->ActiveInHierarchy()) return e;
  return nullptr;
}

// The tutorial's message while one shows; null otherwise.
TutorialMessagePopup* ShownMessage() {
  auto ui = DependencyInjector::Resolve<UIManager>();
  if (!ui->Root()) return nullptr;
  for (TutorialMessagePopup* m : ui->Root()->GetComponentsInChildren<TutorialMessagePopup>())
    if (m->GameObject()->ActiveInHierarchy()) return m;
  return nullptr;
}

std::string InLobby(const std::string& path) {
  auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>();
  return lobby ? lobby->GameObject()->Path() + "/" + path : path;
}

constexpr const char* CareerTile =
    "Pages/Page-Home/Hub/Tiles/VerticalSublayout-Career/EventTile-CAREER";

}  // namespace

Routine UITestTutorials::InputGivenBack() {
  co_await WaitFor(InputEnabled());
}

Routine UITestTutorials::PressElement(TutorialElement* element, std::string what) {
  Check(element && element->GetComponent<UiSelectable>(), what);
  Ref<SceneObject> target = element->GameObject();
  co_await TapFramed(target, false);
}

void UITestTutorials::RegisterAsNewPlayer() {
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  Check(profile != nullptr, "an offline profile");
  profile->Thrift()->SetRegistrationClientVersion(STREVO_VERSION);
}

Routine UITestTutorials::WaitFramed(std::string path) {
  co_await WaitFor(
      New<Predicate>("Framed(" + path + ")", [path] { return FramedElement(path) != nullptr; }));
}

Routine UITestTutorials::PressFramed(std::string path, std::string label) {
  co_await WaitFramed(path);
  // The frames settle where the control is; the picture shows what the player sees.
  co_await Seconds{0.3f};
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf(label);
  auto ui = DependencyInjector::Resolve<UIManager>();
  Check(!ui->IsInputEnabled(), "the tutorial holds the UI's input while a stage is shown");
  co_await PressElement(FramedElement(path), "a framed control at " + path);
}

void UITestTutorials::Unlock(wire::UnlockableContent content) {
  Ptr<Profile> profile = DependencyInjector::Resolve<Settings>()->Profile();
  std::set<int32_t> open = Locks(profile->Thrift()->UnlockedContent()).UnlockedContent();
  open.insert(static_cast<int32_t>(content));
  profile->Thrift()->SetUnlockedContent(Locks::ToBits(open));
}

Routine UITestTutorials::PressFramedAtStage(int32_t stage, std::string label) {
  co_await WaitFor(New<Predicate>("Framed at stage " + std::to_string(stage), [stage] {
    auto t = Tutorials();
    return t->IsTutorialActive() && t->CurrentStage() == stage && AnyFramedElement();
  }));
  co_await Seconds{0.3f};
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf(label);
  co_await PressElement(AnyFramedElement(), "a framed control for " + label);
}

Routine UITestTutorials::FirstCareerRace() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  auto tutorials = Tutorials();
  Check(!tutorials->IsTutorialCompleted(TT::FIRST_CAREER_RACE), "a new player's career tutorial");
  // The lobby starts it at stage 0, which shows the career tile first.
  Check(tutorials->StartTutorial(TT::FIRST_CAREER_RACE, 0), "the career tutorial starts");
  co_await PressFramed(InLobby(CareerTile), "career-tile");
  Check(tutorials->CurrentStage() == 2, "the stage tile comes next");
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await PressFramed(StageTile(0), "stage-tile");
  co_await PressFramed(RaceTile(0, 0), "race-tile");
  // After the race tile the tutorial ends by itself: the race reports its completion once the
  // stage changes.
  co_await WaitFor(
      New<Predicate>("TutorialEnded", [] { return !Tutorials()->IsTutorialActive(); }));
  Check(!tutorials->IsTutorialCompleted(TT::FIRST_CAREER_RACE), "not reported by the tutorial");
}

Routine UITestTutorials::ControlsOutsideTheFrameAreLocked() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  auto tutorials = Tutorials();
  Check(tutorials->StartTutorial(TT::FIRST_CAREER_RACE, 0), "the career tutorial starts");
  co_await WaitFramed(InLobby(CareerTile));
  auto ui = DependencyInjector::Resolve<UIManager>();
  Check(!ui->IsInputEnabled(), "input is locked but for the framed tile");
  TutorialView* view = tutorials->View();
  Check(view && view->HoldsInputLock(), "the overlay holds the lock");
  // Leaving the scene mid-stage takes the overlay and its lock away.
  ui->LoadScene(SceneName::Lobby);
  Ref<TutorialView> held = view;
  co_await WaitFor(New<Predicate>("OverlayLockReleased", [held] {
    return held && !held->HoldsInputLock() && !held->blockPanel->ActiveSelf();
  }));
  co_await InputGivenBack();
}

// At the first race of the second stage the change-of-car tutorial leads from the lobby's
// career tile to that stage and frames its first race.
Routine UITestTutorials::FirstSwitchCar() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  DependencyInjector::Resolve<Settings>()->Profile()->Career->SetCurrentStageNr(1);
  auto tutorials = Tutorials();
  Check(tutorials->StartTutorial(TT::FIRST_SWITCH_CAR, 0), "the change-of-car tutorial starts");
  co_await PressFramed(InLobby(CareerTile), "career-tile");
  co_await WaitFor(New<ScreenAppeared<CareerScreen>>());
  co_await PressFramed(StageTile(1), "second-stage-tile");
  co_await WaitFramed(RaceTile(1, 0));
  Check(tutorials->IsTutorialActiveByType(TT::FIRST_SWITCH_CAR) && tutorials->CurrentStage() == 2,
        "the second stage's first race is framed");
  // The rest is the car select's; the tutorial ends here and gives the UI back.
  tutorials->EndTutorial();
  co_await InputGivenBack();
}

// A player with a race pass prize to claim is led from the store button to the race pass tile;
// the race pass screen goes on with the first prize, and its claim ends the tutorial.
Routine UITestTutorials::FirstRacePassPrize() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  auto tutorials = Tutorials();
  Check(tutorials->StartTutorial(TT::FIRST_RACE_PASS_PRIZE, 1), "the race pass tutorial starts");
  co_await PressFramed(InLobby("Navigation/NavigationButtons/Button-1"), "store-button");
  co_await PressFramed(InLobby("Pages/Page-Store/Grid/Tile-RacePass"), "race-pass-tile");
  co_await WaitFor(New<ScreenAppeared<RacePass::RacePassScreen>>());
  co_await WaitFor(New<Predicate>("PrizeFramed", [] {
    auto t = Tutorials();
    return t->IsTutorialActiveByType(TT::FIRST_RACE_PASS_PRIZE) && !t->IsPaused() &&
           t->CurrentStage() == 3 && t->View() && t->View()->blockPanel->ActiveSelf();
  }));
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("race-pass-prize");
  tutorials->EndTutorial();
  co_await InputGivenBack();
}

// Car series just opened: the lobby's car series tile, the first series (its list snaps to it)
// and that series' next race, whose press ends the lesson's stages.
Routine UITestTutorials::CarSeries() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  Unlock(wire::UnlockableContent::EVENT_GROUP_CAR_SERIES);
  auto tutorials = Tutorials();
  Check(tutorials->StartTutorial(TT::CAR_SERIES, 0), "the car series tutorial starts");
  co_await PressFramedAtStage(0, "car-series-tile");
  co_await WaitFor(New<ScreenAppeared<CarSeriesScreen>>());
  co_await PressFramedAtStage(1, "first-series");
  co_await PressFramedAtStage(2, "series-race");
  co_await WaitFor(New<Predicate>("the last stage is done", [] {
    auto t = Tutorials();
    return !t->IsTutorialActive() || t->CurrentStage() == 3;
  }));
  tutorials->EndTutorialIfNeed();
  co_await InputGivenBack();
}

// Real-time bets just opened: the hub's events button, the seasons page's real-time tile and the
// drag card's race button, up to the opponent search, where the player's turn goes on with it.
Routine UITestTutorials::RealtimeBet() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  Unlock(wire::UnlockableContent::EVENT_GROUP_REALTIME);
  DependencyInjector::Resolve<Settings>()->Profile()->Thrift()->SetFunds(1'000'000);
  auto tutorials = Tutorials();
  Check(tutorials->StartTutorial(TT::RTB_EVENT, 0), "the real-time bet tutorial starts");
  co_await PressFramedAtStage(0, "events-button");
  co_await PressFramedAtStage(1, "realtime-tile");
  co_await WaitFor(New<ScreenAppeared<RTMSelectScreen>>());
  co_await PressFramedAtStage(2, "drag-race");
  co_await WaitFor(New<ScreenAppeared<SearchOpponentScreen>>());
  // The player's turns: the raise with cash, then the call of the bot's raise, which starts the
  // race. The offline exchange is in cash: a new player without gold pays it and keeps his gold.
  Check(DependencyInjector::Resolve<Settings>()->Profile()->PremiumFunds() == 0,
        "a new player has no gold");
  co_await PressFramedAtStage(3, "raise-cash");
  co_await PressFramedAtStage(4, "call-and-race");
  co_await WaitFor(New<Predicate>("the call starts the race for the stake in cash", [] {
    const auto profile = DependencyInjector::Resolve<Settings>()->Profile();
    // The opening stake, the player's raise and his call of the bot's raise.
    constexpr int paid = OfflineDragRealtimeGameManager::EXCHANGE_STAKE +
                         2 * OfflineDragRealtimeGameManager::EXCHANGE_STEP;
    return profile->Funds() == 1'000'000 - paid && profile->PremiumFunds() == 0;
  }));
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<NotEnoughPremiumScreen>(),
        "the call asks for no gold");
  co_await InputGivenBack();
}

// The underground tournament is never offered by the lobby; begun by force at the hub, it goes
// through the career page's underground tile and the briefing's explanations to the rivals.
Routine UITestTutorials::Underground() {
  co_await LoadLobbyHome();
  RegisterAsNewPlayer();
  Unlock(wire::UnlockableContent::EVENT_GROUP_UNDERGROUND_REACTION);
  auto tutorials = Tutorials();
  Check(!tutorials->StartTutorial(TT::UNDERGROUND_TOURNAMENT, 1), "never started by the rules");
  Check(tutorials->ForceStartTutorial(TT::UNDERGROUND_TOURNAMENT, 1), "a forced start");
  co_await PressFramedAtStage(1, "event-page-button");
  co_await PressFramedAtStage(2, "underground-tile");
  for (int32_t stage = 3; stage <= 7; ++stage)
    co_await PressFramedAtStage(stage, "underground-stage-" + std::to_string(stage));
  co_await WaitFor(New<Predicate>("the rivals are framed", [] {
    auto t = Tutorials();
    return t->IsTutorialActiveByType(TT::UNDERGROUND_TOURNAMENT) && t->CurrentStage() >= 8 &&
           AnyFramedElement();
  }));
  if (TestsRunner* runner = TestsRunner::Running()) runner->SavePictureOf("underground-next");
  // The car's message leaves the footer free: after its continue the player pays and enters.
  co_await WaitFor(New<Predicate>("the car's message", [] {
    auto t = Tutorials();
    return t->CurrentStage() != 8 || ShownMessage();
  }));
  if (TutorialMessagePopup* message = ShownMessage()) {
    auto* car = DependencyInjector::Resolve<UIManager>()->GetScreen<EventUndergroundCarScreen>();
    Check(car, "the car screen under the car's message");
    DependencyInjector::Resolve<UIManager>()->Canvas()->Rebuild();
    const ui::Rect box = message->GetComponent<UiRect>()->WorldRect();
    for (const auto& button : car->GameObject()->Find("Footer")->Children()) {
      if (!button->ActiveInHierarchy()) continue;
      Check(box.Intersect(button->GetComponent<UiRect>()->WorldRect()).Empty(),
            "the car's message leaves " + button->Name() + " free");
    }
  }
  tutorials->EndTutorial();
  co_await InputGivenBack();
}
