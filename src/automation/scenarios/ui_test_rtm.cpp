#include "automation/scenarios/ui_test_rtm.h"

#include "automation/test_registry.h"
#include "career/career_race_loader.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "realtime/race_real_time.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/RaceTrack.h"

REFLECT(UITestRTM, UITestWithRaces);
UI_TEST_FIXTURE(UITestRTM)
UI_TEST(UITestRTM, RaceWithBotOpponentCanBeCompleted)
UI_TEST(UITestRTM, RaceWithDisconnectedOpponentCanBeCompleted)
UI_TEST(UITestRTM, SearchFindsARecordedRivalAndTheRaceReplaysIt)
UI_SET_UP(UITestRTM, Init)

Routine UITestRTM::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  co_await NextFrame{};
}

Routine UITestRTM::RaceWithBotOpponentCanBeCompleted() {
  DependencyInjector::Resolve<DragRealtimeGameManager>()->BotRace = true;
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(wire::RaceTrack::AmsterdamNight),
                      RaceRealTime::StaticType(), {});
  co_await RaceToResult();
}

Routine UITestRTM::RaceWithDisconnectedOpponentCanBeCompleted() {
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(wire::RaceTrack::AmsterdamNight),
                      RaceRealTime::StaticType(), {});
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await RaceToResult();
}

Routine UITestRTM::SearchFindsARecordedRivalAndTheRaceReplaysIt() {
  if (auto* search = uiManager->Open<SearchOpponentScreen>()) search->Init(false);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<Predicate>("Rival found", [] {
    auto* search = DependencyInjector::Resolve<UIManager>()->GetScreen<SearchOpponentScreen>();
    return search && search->OpponentFound();
  }));
  co_await RaceToResult();
  auto* race = FindActiveComponent<RaceRealTime>();
  if (!race || !race->BotRace()) Fail("the race is not against the recorded rival");
}

Routine UITestRTM::RaceToResult() {
  co_await WaitFor(New<ComponentAppeared<RaceRealTime>>());
  Ptr<UIManager> ui = uiManager;
  co_await WaitFor(New<Predicate>("Input enabled", [ui] { return ui->IsInputEnabled(); }));
  InputWrapper::SetAnyInput(true);
  co_await RunRaceOnPerfects();
  // The real-time race's result is the newer result screen; the older one stands for modes
  // that still use it.
  co_await WaitFor(New<Predicate>("Race result shown", [ui] {
    auto* fresh = ui->GetScreen<RaceResultScreen>();
    auto* older = ui->GetScreen<RaceResultScreenController>();
    return (fresh && fresh->Shown()) || (older && older->Shown());
  }));
}
