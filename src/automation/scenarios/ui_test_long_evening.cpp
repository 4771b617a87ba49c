/*
 * Plays rounds of two visits and prints one memory line after each, with a line for round 0 as the
 * baseline. Each visit starts from the lobby and must end there, because the next one presses the
 * lobby's buttons or loads its race from it. Report holds the measurement back until the memory
 * cleaner is idle, so that the lines of different rounds can be compared.
 */
#include "automation/scenarios/ui_test_long_evening.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "automation/monkey/ui_test_monkey.h"
#include "automation/test_registry.h"
#include "automation/tests_runner.h"
#include "automation/wait_conditions.h"
#include "car_scene/car_drift_race.h"
#include "core/injector.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/rims_screens.h"
#include "drift/drift_manager.h"
#include "drift/race/drift_race.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_tick_models.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_resources.h"
#include "lobby/lobby_screen.h"
#include "platform/system_memory.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/device_services.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftTickData.h"

REFLECT(UITestLongEvening, UITestWithRaces);
UI_TEST_FIXTURE(UITestLongEvening)
UI_SET_UP(UITestLongEvening, Init)
UI_TEST(UITestLongEvening, StylingAndDriftVisits)

Routine UITestLongEvening::Init() {
  // Kept in a field because the drift visit uses it both directly and inside its wait conditions.
  uiManager = DependencyInjector::Resolve<UIManager>();
  // A time scale left over from elsewhere would change the length of the race and the pauses, so
  // it is put back to normal speed.
  if (Runtime* runtime = Runtime::Current()) runtime->SetTimeScale(1);
  co_return;
}

Routine UITestLongEvening::StylingAndDriftVisits() {
  // The count is read first because the freeze limit follows from it: 2 rounds raise the limit to
  // at least 240 seconds, 10 rounds to 1200. A larger limit already set is kept.
  const int rounds =
      static_cast<int>(UITestMonkey::FromEnvironment("LONG_EVENING_ROUNDS", 2, 1000));
  // The runner's freeze watch counts seconds: a round takes well under two minutes.
  if (TestsRunner* runner = TestsRunner::Running())
    runner->TestFreezedTimeMs = std::max(runner->TestFreezedTimeMs, rounds * 120);
  co_await ReloadLobby({});
  co_await Report(0, "start");
  // Counting starts at 1, as round 0 is the baseline line and StylingVisit subtracts one to get
  // its rim.
  for (int round = 1; round <= rounds; ++round) {
    co_await StylingVisit(round);
    co_await Report(round, "styling");
    co_await DriftVisit();
    co_await Report(round, "drift");
  }
}

Routine UITestLongEvening::StylingVisit(int round) {
  co_await Press("NavigationButtons/Button-2");
  co_await Press("Tile-Customization");
  co_await WaitFor(New<SceneLoaded>("Customization"));
  co_await WaitScreenAppeared<VMCustomizationMain>();
  co_await Press("Button-04-Rims");
  co_await WaitScreenAppeared<RimPacksScreen>();
  co_await Press("Button-Pack2");
  co_await WaitScreenAppeared<VMRims>();
  // Another rim each round, as a player trying them would.
  char row[32];
  // Round 1 presses Element-0000, round 8 Element-0007, and round 9 starts over at 0000, so the
  // list needs at least eight rims. The path is 22 characters long and fits the buffer.
  std::snprintf(row, sizeof row, "Rims/List/Element-%04d", (round - 1) % 8);
  co_await Press(row);
  co_await Seconds{1};
  co_await ReloadLobby({});
}

Routine UITestLongEvening::DriftVisit() {
  // The callback picks the race out of the components it is given and shortens it to four seconds,
  // so the visit reaches its result screen without any driving.
  uiManager->LoadRace("RaceDockDay", DriftTestRace::StaticType(),
                      {{Keep{uiManager.get()}, [](Component* c) {
                          if (auto* race = dynamic_cast<DriftTestRace*>(c)) race->raceSeconds = 4;
                        }}});
  co_await WaitFor(New<ComponentAppeared<DriftTestRace>>());
  co_await WaitFor(New<Predicate>("the loading overlay is down", [this] {
    Loading* loading = uiManager->GetLoading();
    return !loading || !loading->Shown();
  }));
  co_await WaitFor(New<ScreenAppeared<DriftRaceResultScreenController>>());
  co_await Press("View-DriftRaceResultScreen/Footer/Continue");
  // The scene's name alone is not enough: the race component must be gone too, or the next line
  // could count a race still in memory.
  co_await WaitFor(New<Predicate>("the lobby is loaded", [this] {
    return uiManager->CurrentSceneName() == "Lobby" && !FindActiveComponent<DriftRace>();
  }));
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestLongEvening::Report(int round, const char* visit) {
  // Without a cleaner there is nothing to wait for and the condition holds at once.
  auto cleaner = DependencyInjector::Resolve<MemoryCleaner>();
  co_await WaitFor(New<Predicate>("the memory clean is over",
                                  [cleaner] { return !cleaner || !cleaner->IsCleaning(); }));
  UiResources* ui = UiResources::Current();
  char line[256];
  // Bytes are divided by 1048576, so 157286400 bytes print as 150.0MB. Without UI resources the
  // picture count is printed as 0.
  std::snprintf(line, sizeof line,
                "long-evening round=%d visit=%s rss=%.1fMB heap=%.1fMB heap-free=%.1fMB "
                "runtime-pictures=%zu",
                round, visit, platform::ResidentMemoryBytes() / 1048576.0,
                platform::HeapInUseBytes() / 1048576.0,
                platform::ReservedFreeMemoryBytes() / 1048576.0,
                ui ? ui->Pictures().RuntimePictureCount() : size_t{0});
  std::fprintf(stderr, "%s\n", line);
}
