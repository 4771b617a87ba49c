/*
 * Takes real-time drag races and one live drift race to their results and checks the screens
 * around them: the opponent search, the shift details, the rewards and the league tables. The
 * scenarios that drive a drag race share RaceToResult, so they differ in how they bring the race
 * up and in what they check at its end. Two of them choose the recorded rival by setting BotRace
 * on the game manager before the race loads. Many waits are predicates that look their screen up
 * anew on each poll, because a screen may be missing or half built at first.
 */
#include "automation/scenarios/ui_test_rtm.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "automation/test_registry.h"
#include "car_scene/car_drift_race.h"
#include "career/career_race_loader.h"
#include "core/injector.h"
#include "core/input/input_wrapper.h"
#include "core/time/time_manager.h"
#include "drift/drift_manager.h"
#include "drift/drift_realtime_managers.h"
#include "drift/race/drift_race_timer.h"
#include "drift/race/drift_realtime_race.h"
#include "drift/screens/drift_race_result_screen_controller.h"
#include "drift/tracking/drift_race_tracker.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "offline/races/offline_realtime_managers.h"
#include "player/profile.h"
#include "player/settings.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_statistics.h"
#include "race/results/temporary_race_result_screen_controller.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "realtime/modes/rtm_select_screen.h"
#include "realtime/network_connector.h"
#include "realtime/race_real_time.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/Profile.h"
#include "wire/RaceTrack.h"
#include "wire/RealtimeLeague.h"

REFLECT(UITestRTM, UITestWithRaces);
UI_TEST_FIXTURE(UITestRTM)
UI_TEST(UITestRTM, RaceWithBotOpponentCanBeCompleted)
UI_TEST(UITestRTM, RaceWithDisconnectedOpponentCanBeCompleted)
UI_TEST(UITestRTM, SearchFindsARecordedRivalAndTheRaceReplaysIt)
UI_TEST(UITestRTM, DriftCardLeadsToALiveDriftRace)
UI_TEST(UITestRTM, DragCardOpensTheLeagueTables)
UI_TEST(UITestRTM, MoreInfoShowsEveryShiftWithItsTime)
UI_SET_UP(UITestRTM, Init)

Routine UITestRTM::Init() {
  uiManager = DependencyInjector::Resolve<UIManager>();
  co_await NextFrame{};
}

Routine UITestRTM::RaceWithBotOpponentCanBeCompleted() {
  // Set on the injected manager before the scene loads, so that the race finds the choice made
  // when it starts.
  DependencyInjector::Resolve<DragRealtimeGameManager>()->BotRace = true;
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(wire::RaceTrack::AmsterdamNight),
                      RaceRealTime::StaticType(), {});
  co_await RaceToResult();
  // The recorded rival drove the race; nobody was waited for over a link.
  Ref<RaceRealTime> race = FindActiveComponent<RaceRealTime>();
  // The race component is still in the scene behind the result screen, so its flags can be read
  // after the finish.
  Check(race && race->BotRace(), "the race replays the recorded rival");
  Check(!race->opponentDisconnected, "a recorded rival is never taken for a lost opponent");
}

Routine UITestRTM::RaceWithDisconnectedOpponentCanBeCompleted() {
  // BotRace is not touched here: the scenario needs it to be off, which the check on the race
  // confirms at the end.
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(wire::RaceTrack::AmsterdamNight),
                      RaceRealTime::StaticType(), {});
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await RaceToResult();
  // No peer link was ever open: the live opponent counts as gone, and the player finished alone.
  Ref<RaceRealTime> race = FindActiveComponent<RaceRealTime>();
  Check(race && !race->BotRace(), "the race waits for a live opponent");
  Check(race->opponentDisconnected, "the opponent without a link is marked disconnected");
}

Routine UITestRTM::SearchFindsARecordedRivalAndTheRaceReplaysIt() {
  // The offline match stakes its opening stake in cash when the race starts (a preset bet, 60
  // cash and 60 gold by default, where one stands).
  if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile()) {
    // Taking the maximum only tops the player up. With the limit of 60 gold, a balance of 20
    // becomes 60 while 100 stays 100.
    profile->SetFunds(std::max(profile->Funds(), OfflineDragRealtimeGameManager::EXCHANGE_STAKE));
    profile->SetPremiumFunds(std::max(profile->PremiumFunds(), 60));
  }
  if (auto* search = uiManager->Open<SearchOpponentScreen>()) search->Init(false);
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  // The screen is resolved inside the lambda on each poll, so no pointer is held to a screen that
  // may have closed meanwhile.
  co_await WaitFor(New<Predicate>("Rival found", [] {
    auto* search = DependencyInjector::Resolve<UIManager>()->GetScreen<SearchOpponentScreen>();
    return search && search->OpponentFound();
  }));
  co_await RaceToResult();
  auto* race = FindActiveComponent<RaceRealTime>();
  if (!race || !race->BotRace()) Fail("the race is not against the recorded rival");
}

Routine UITestRTM::MoreInfoShowsEveryShiftWithItsTime() {
  DependencyInjector::Resolve<DragRealtimeGameManager>()->BotRace = true;
  uiManager->LoadRace(CareerRaceLoader::SceneOfTrack(wire::RaceTrack::AmsterdamNight),
                      RaceRealTime::StaticType(), {});
  co_await RaceToResult();
  Ptr<UIManager> ui = uiManager;
  // Walks from the result screen to the player's card and gives null while any link is missing, so
  // it can be polled before the screen is filled. The lambda holds its own copy of the manager's
  // pointer.
  auto card = [ui]() -> RaceResultPlayerInfo* {
    auto* result = ui->GetScreen<RaceResultScreen>();
    RaceResultPlayersView* cards = result ? result->raceResultPlayersView.get() : nullptr;
    return cards ? cards->playerResultInfo.get() : nullptr;
  };
  // The won race raises the rank: it counts up on the card, and has arrived before more info.
  auto counting = std::make_shared<bool>(false);
  // The rank must be seen counting and then seen at rest. Testing for rest alone would pass before
  // the count had begun: polls that read still, counting, counting, still end the wait at the
  // fourth. The flag lives behind a shared pointer so that the lambda can write it and copies of
  // the lambda see the same value.
  co_await WaitFor(New<Predicate>("the player's rank has counted", [card, counting] {
    RaceResultPlayerInfo* me = card();
    if (me && me->RankCounting()) *counting = true;
    return *counting && me && !me->RankCounting();
  }));
  co_await Press("MoreInfo");
  co_await WaitScreenAppeared<TemporaryRaceResultScreenController>();
  auto* more = uiManager->GetScreen<TemporaryRaceResultScreenController>();
  // A missing screen and a missing bar both leave this null, so the one test below covers the two
  // cases.
  RaceResultShiftStats* shifts = more ? more->shiftStats.get() : nullptr;
  if (!shifts) Fail("more info has no bar of shifts");
  int marks = 0;
  float lastEnd = 0;
  for (const Ref<RaceStatsShiftInfo>& mark : shifts->playerShiftGears) {
    // Slots without data are passed over and not counted, so the comparison below is between marks
    // that are really shown.
    if (!mark || !mark->HasData()) continue;
    ++marks;
    UiRect* line = mark->infoLineRect.get();
    if (!line || !mark->timeLabel || mark->timeLabel->Text().empty())
      Fail("mark " + std::to_string(mark->Number()) + " shows no time on its line");
    // Each mark further on hangs its time lower than the one before.
    const float end = line->WorldRect().y1;
    // A larger y1 is lower on the screen. Ends at 40, 55 and 70 pass, while 40, 55 and 55 fail at
    // the third mark. The first mark has nothing before it to be compared with.
    if (marks > 1 && end <= lastEnd)
      Fail("mark " + std::to_string(mark->Number()) + " hangs its time no lower than the last");
    lastEnd = end;
  }
  // With a single mark the order would never have been compared, so the scenario asks for at least
  // two.
  if (marks < 2) Fail("the bar shows fewer than two marks");
  // The path starts from the details screen itself, so the press cannot land on a Close button of
  // the result screen behind it.
  co_await Press(more->GameObject()->Path() + "/Panel/Close");
  co_await WaitFor(New<Predicate>(
      "more info closed", [ui] { return !ui->GetScreen<TemporaryRaceResultScreenController>(); }));
}

// The caller must already have set a race in motion, by a direct load or through the search. On
// return the result screen is up, and the callers go on from there to inspect the race.
Routine UITestRTM::RaceToResult() {
  co_await WaitFor(New<ComponentAppeared<RaceRealTime>>());
  Ptr<UIManager> ui = uiManager;
  // The race component can be there while input is still locked, so its appearance alone is no
  // sign that driving may begin.
  co_await WaitFor(New<Predicate>("Input enabled", [ui] { return ui->IsInputEnabled(); }));
  InputWrapper::SetAnyInput(true);
  co_await RunRaceOnPerfects();
  // A real-time drag race ends on the newer result screen, as every drag mode but the team,
  // rumble and drift ones does.
  co_await WaitScreenAppeared<RaceResultScreen>();
}

Routine UITestRTM::DriftCardLeadsToALiveDriftRace() {
  // A new offline player has no cash: the drift card must start the race all the same.
  if (const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile())
    profile->Thrift()->SetFunds(0);
  // A short match, so that the scenario sees its end.
  auto realtime = DependencyInjector::Resolve<DriftRealtimeGameManager>();
  // The match length is a field of the offline manager, hence the cast; with any other manager the
  // match would keep its usual length. It is set before the card is pressed, so that the coming
  // race can use it.
  if (auto* offline = dynamic_cast<OfflineDriftRealtimeGameManager*>(realtime.get()))
    offline->raceSeconds = 8;
  uiManager->Open<RTMSelectScreen>();
  co_await WaitScreenAppeared<RTMSelectScreen>();
  // The press further down goes by path, so the card must have finished updating and its main
  // button must be active in the scene first.
  co_await WaitFor(New<Predicate>("the drift card is ready", [this] {
    auto* screen = uiManager->GetScreen<RTMSelectScreen>();
    RTMDriftEventElement* drift = screen ? screen->driftEvent.get() : nullptr;
    return drift && !drift->IsUpdateInProgress() && drift->mainButtonGo &&
           drift->mainButtonGo->ActiveInHierarchy();
  }));
  co_await Press("DriftRacing/Button");
  // Nothing is pressed on the search screen: the scenario expects it to find the rival and go on
  // to the race by itself.
  co_await WaitScreenAppeared<SearchOpponentScreen>();
  co_await WaitFor(New<ComponentAppeared<DriftRealtimeRace>>());
  // Seeing the race in its driving state shows that it got under way, which the component's
  // appearance alone would not.
  co_await WaitFor(New<Predicate>("the live drift race is driving", [] {
    DriftRealtimeRace* race = FindActiveComponent<DriftRealtimeRace>();
    return race && race->IsRaceDriving();
  }));
  // The scenario gives no driving input; it waits for the match time to run out and the result to
  // follow.
  co_await WaitScreenAppeared<DriftRaceResultScreenController>();
  DriftRealtimeRace* race = FindActiveComponent<DriftRealtimeRace>();
  Check(race && race->OpponentStatistics(), "the result shows the rival beside the player");
  co_await Press("View-DriftRaceResultScreen/Footer/Continue");
  // The race's rewards come next: nothing was staked, so a new search is open to no cash.
  co_await WaitScreenAppeared<RaceRewardsScreenController>();
  // Being visible is not enough: the button must also be interactable. Each step from the screen
  // to the button may be null while the rewards are being built, and that counts as not ready.
  co_await WaitFor(New<Predicate>("the rewards offer a new search", [this] {
    auto* rewards = uiManager->GetScreen<RaceRewardsScreenController>();
    SceneObject* search = rewards ? rewards->rtmNewSearchBtn.get() : nullptr;
    UiButton* button = search ? search->GetComponent<UiButton>() : nullptr;
    return search && search->ActiveInHierarchy() && button && button->Interactable();
  }));
  co_await Press("View-RaceRewardsScreen/Footer/CommonButtons/Label-BtnContinue");
  // Both conditions are asked for, so a lobby that is current while a drift race is still active
  // does not pass.
  co_await WaitFor(New<Predicate>("the lobby is loaded", [this] {
    return uiManager->CurrentSceneName() == "Lobby" && !FindActiveComponent<DriftRace>();
  }));
}

Routine UITestRTM::DragCardOpensTheLeagueTables() {
  uiManager->Open<RTMSelectScreen>();
  co_await WaitScreenAppeared<RTMSelectScreen>();
  // Waits for the personal league data besides the end of the update, since the tables opened from
  // this card are checked on their Personal page.
  co_await WaitFor(New<Predicate>("the drag card is ready", [this] {
    auto* screen = uiManager->GetScreen<RTMSelectScreen>();
    RTMDragEventElement* drag = screen ? screen->DragEvent() : nullptr;
    return drag && !drag->IsUpdateInProgress() && drag->activePersonalLeagueData;
  }));
  // The fee on the race button is drawn with the cash picture, not as a tilde before it.
  {
    RTMDragEventElement* drag = uiManager->GetScreen<RTMSelectScreen>()->DragEvent();
    UiText* price = drag->buttonRacePrice.get();
    // Searching backwards from position 0 makes this a test for a leading tilde. Text() gives the
    // raw string, marker included, so only the mesh can tell whether the marker became a picture.
    Check(price != nullptr && price->Text().rfind("~", 0) == 0, "the race button shows its fee");
    // The text has to be laid out before its mesh is read, or the list of pictures might not
    // reflect this label.
    price->Measure(1000);
    const std::vector<std::string>& pictures = price->Mesh().picture_names;
    Check(std::find(pictures.begin(), pictures.end(), "cash") != pictures.end(),
          "the race button's fee is drawn with the cash picture");
  }
  co_await Press("DragRacing/Footer/Leaderboard");
  co_await WaitScreenAppeared<RTMLeaderboardScreen>();
  co_await WaitFor(New<ObjectAppeared>("Screen-RTMLeaderboard/Pages/Personal/Content"));
  // Each back press closes one screen, the tables and then the cards. The waits in between keep
  // the second press from reaching the tables while they are still closing.
  co_await PressBack();
  co_await WaitScreenDisappeared<RTMLeaderboardScreen>();
  co_await WaitScreenAppeared<RTMSelectScreen>();
  co_await PressBack();
  co_await WaitScreenDisappeared<RTMSelectScreen>();
}
