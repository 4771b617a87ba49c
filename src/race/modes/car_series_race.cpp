/*
 * Runs a race of the player's current car series, from finding the serie to returning to the
 * series screen. SceneInitialized picks the serie from the profile, InitRace requests the start
 * and SendEndRace reports the finish. OnEndSuccess stores the answer in the session, the serie and
 * the profile, and the later steps read it from there: ShowPrizes checks whether the serie is
 * complete, and LeaveRace checks whether a serie prize is waiting. The serie's race number thus
 * changes in the middle of this flow, when the end response arrives.
 */
#include "race/modes/car_series_race.h"

#include "career/car_series_screen.h"
#include "core/injector.h"
#include "lobby/lobby_requests_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/views/super_box_controller.h"
#include "services/analytics/funnel_analytics.h"
#include "tutorial/tutorials_manager.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization_extensions.h"
#include "wire/CarDetails.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesRace.h"
#include "wire/CarSeriesRaceEndResponse.h"
#include "wire/CarSeriesRaceStartResponse.h"
#include "wire/CarSeriesSeriePrizeData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/CarSeriesState.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PrizeAwardResult.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceResult.h"
#include "wire/ShortOpponentGame.h"

REFLECT(CarSeriesRace, TwoCarRace, FIELD(PreviousRaceNum));
// Explicit instantiation: gives other source files a definition of ScreenType for this class to
// link to.
template const TypeInfo& ScreenType<CarSeriesRace>();

// Two lookups with zero-based indices: set 1 and serie 0 mean the first serie of the second set.
// Missing data or an index out of range gives null, which the callers have to expect.
Ptr<wire::CarSeries> CarSeriesRace::CurrentSerie(const Ptr<wire::CarSeriesData>& data) {
  if (!data || !data->CarSeriesSets() || !data->CarSeriesSets()->Sets()) return nullptr;
  const auto& sets = *data->CarSeriesSets()->Sets();
  int32_t set = data->CurrentSet();
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  if (set < 0 || set >= sets.Count() || !sets[static_cast<size_t>(set)]->Series()) return nullptr;
  const auto& series = *sets[static_cast<size_t>(set)]->Series();
  int32_t index = data->CurrentSerie();
  if (index < 0 || index >= series.Count()) return nullptr;
  return series[static_cast<size_t>(index)];
}

// Null once the serie is finished: with 5 races the valid numbers are 0 to 4, and 5 lies past the
// end.
Ptr<wire::CarSeriesRace> CarSeriesRace::CurrentRace() const {
  if (!currentSerie || !currentSerie->Races()) return nullptr;
  int32_t index = currentSerie->CurrentRaceNr();
  if (index < 0 || index >= currentSerie->Races()->Count()) return nullptr;
  return (*currentSerie->Races())[static_cast<size_t>(index)];
}

namespace {
// Falls back to 0 without a profile or session, so the analytics calls still get an index.
int32_t SessionRaceIndex() {
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  return profile && profile->Session ? profile->Session->CurrentRaceIndex : 0;
}
}  // namespace

// The serie and event type are set before the base class runs, so any override it calls, such as
// GetDistance, already finds them.
void CarSeriesRace::SceneInitialized() {
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  carSeriesData = profile ? profile->CarSeriesData : nullptr;
  currentSerie = CurrentSerie(carSeriesData);
  RaceEventType = wire::EventType::CAR_SERIES;
  TwoCarRace::SceneInitialized();
}

wire::Distance CarSeriesRace::GetDistance() const {
  Ptr<wire::CarSeriesRace> race = CurrentRace();
  // HasDistance tells a distance that was sent from one left out; the base class decides in the
  // second case.
  if (race && race->Opponent() && race->Opponent()->HasDistance()) {
    return race->Opponent()->Distance();
  }
  return TwoCarRace::GetDistance();
}

// The serie's own data comes first, then the opponent game of the race, then an empty name.
std::string CarSeriesRace::GetOpponentName() const {
  Ptr<wire::CarSeriesRace> race = CurrentRace();
  if (race && race->Opponent() && race->Opponent()->Opponent()) {
    return race->Opponent()->Opponent()->Name();
  }
  return OpponentGame && OpponentGame->Opponent() ? OpponentGame->Opponent()->Name() : "";
}

void CarSeriesRace::InitRace() {
  TwoCarRace::InitRace();
  // The answer arrives later through OnStartSucces; the other callback takes the player back to
  // the lobby.
  requestsManager->StartRaceCarSeries({{this, &CarSeriesRace::OnStartSucces}},
                                      {{this, &CarSeriesRace::LoadLobby}});
}

void CarSeriesRace::OnStartSucces(const Ptr<wire::CarSeriesRaceStartResponse>& response) {
  RaceModeHelpers::ApplyStart(*this, response);
}

void CarSeriesRace::StartRace() {
  TwoCarRace::StartRace();
  CarSeriesFunnelAnalytics::SendRaceStarted(SessionRaceIndex());
}

void CarSeriesRace::WaitAndReportRaceEnd(float time) {
  // An interrupted race ends where it was interrupted.
  StartRoutine(WaitAndReportRaceEndRoutine(time, false));
}

void CarSeriesRace::SendEndRace() {
  // Stops here when BeginEndRequest refuses, so neither the analytics event nor the request goes
  // out.
  if (!BeginEndRequest()) return;
  CarSeriesFunnelAnalytics::SendRaceFinished(SessionRaceIndex());
  // Remembered before the request, because OnEndSuccess compares it with the number in the
  // response and then overwrites the serie's own.
  PreviousRaceNum = currentSerie ? currentSerie->CurrentRaceNr() : 0;
  LobbyRequestsManager* requests = requestsManager.get();
  // Set before EndRaceCarSeries is called, so that the request can use it.
  requests->OfflineModTimeForTests = OpponentTimeForOfflineEnd();
  requests->EndRaceCarSeries(Token, RaceDetails, CheatWin(), {{this, &CarSeriesRace::OnEndSuccess}},
                             {{this, &CarSeriesRace::LoadLobby}});
}

void CarSeriesRace::OnEndSuccess(const Ptr<wire::CarSeriesRaceEndResponse>& response) {
  // An answer that comes after the player has reached the lobby, or after an interruption, changes
  // nothing here.
  if (RaceModeHelpers::LobbyOpen() || IsRaceInterrupted || IsDestroyed() || !response) return;
  Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
  if (Session* session = profile ? profile->Session.get() : nullptr; session && carSeriesData) {
    session->CurrentCarSeriesSetIndex = carSeriesData->CurrentSet();
    session->CurrentCarSeriesStageIndex = carSeriesData->CurrentSerie();
    // A changed number marks the race as completed: 2 before and 3 in the response gives true, 2
    // and 2 gives false.
    session->CarSeriesRaceCompleted = PreviousRaceNum != response->CurrentCarSeriesRaceNr();
  }
  // From here on CurrentRace() answers for the new number, and the completion tests below and in
  // ShowPrizes depend on it.
  if (currentSerie) currentSerie->SetCurrentRaceNr(response->CurrentCarSeriesRaceNr());
  const Ptr<wire::RaceResult>& result = response->RaceResult();
  const Ptr<wire::RaceAwardResult>& awards = result ? result->AwardResult() : nullptr;
  if (profile && awards && awards->LastRaceAdditionalAwardResult()) {
    // The prize data may not exist yet; both the award and the finished name create it on demand,
    // so either can come without the other.
    if (!profile->CarSeriesSeriePrizeData) {
      profile->CarSeriesSeriePrizeData = New<wire::CarSeriesSeriePrizeData>();
    }
    profile->CarSeriesSeriePrizeData->SetSeriePrizeAwardResult(
        awards->LastRaceAdditionalAwardResult());
  }
  std::string finishedName;
  // With 5 races, a new number of 5 means the last one is done, while 4 means one is still to be
  // driven.
  if (currentSerie && currentSerie->Races() &&
      currentSerie->CurrentRaceNr() >= currentSerie->Races()->Count()) {
    finishedName = LocalizationExtensions::ParseServerLocalization(currentSerie->LocalizedName());
  }
  // A series without a name of its own keeps the prize's default header.
  if (profile && !finishedName.empty()) {
    if (!profile->CarSeriesSeriePrizeData) {
      profile->CarSeriesSeriePrizeData = New<wire::CarSeriesSeriePrizeData>();
    }
    profile->CarSeriesSeriePrizeData->SetLastFinishedCarSerieName(finishedName);
  }
  // The series tutorial ends only with a win; after a loss it stays active.
  if (result && result->Win()) {
    auto tutorials = DependencyInjector::Resolve<TutorialsManager>();
    if (tutorials->IsTutorialActiveByType(wire::TutorialType::CAR_SERIES)) tutorials->EndTutorial();
  }
  TrackRaceEarnings(response->Profile(), fundsBefore_, premiumFundsBefore_);
  // Comes last so that whatever it sets off finds the serie number and the prize data already
  // updated.
  OnRaceEndSuccess(response->PlayerCarModifications(), false, result);
}

void CarSeriesRace::ShowPrizes(Callback<> onShown) {
  FullPlayerStatistics* stats = PlayerStatistics.get();
  std::vector<RaceRewardEntry> rewards;
  if (stats) rewards = stats->GetAllRewards();
  // Taken before the list is moved away below, as a moved-from vector no longer tells whether
  // there were rewards.
  const bool popups = !rewards.empty();
  SuperBoxController::PrepareRaceRewardsToShow(
      std::move(rewards), {{this, [this, popups, onShown] {
                              // Worked out when the callback runs, not when it is made, so it sees
                              // the serie's number at that moment. A missing serie counts as not
                              // complete.
                              bool complete =
                                  currentSerie && currentSerie->Races() &&
                                  currentSerie->CurrentRaceNr() >= currentSerie->Races()->Count();
                              // A completed series opens no box here.
                              OpenPrizeBoxThen(popups, onShown, !complete);
                            }}});
}

// The result screen is passed on as the continuation, so it waits until the prizes have been
// shown.
void CarSeriesRace::OpenResultView() {
  ShowPrizes({{this, [this]() { ShowResultScreen(RaceEventType, false, true); }}});
}

// Leaves at most once: leaving_ is set before the routine starts, so a repeated call returns at
// the first test. With physics off, only an interrupted race may leave.
void CarSeriesRace::ProcessAfterRace() {
  if (leaving_ || IsDestroyed() || !IsActiveAndEnabled()) return;
  if (!PhysicsEnabled && !IsRaceInterrupted) return;
  leaving_ = true;
  StartRoutine(LeaveRace());
}

Routine CarSeriesRace::LeaveRace() {
  return LeaveRaceFor({{this, [](UIManager& manager) {
                          UIManager* ui = &manager;
                          // Captures the UI manager instead of the race, because this may run
                          // after the prize view and its inner callbacks run once the lobby scene
                          // replaces the race.
                          auto openScreen = [ui]() {
                            ui->LoadScene<CarSeriesScreen>(
                                SceneName::Lobby,
                                {{ui, [ui](CarSeriesScreen* screen) {
                                    if (!screen) return;
                                    screen->InitAfterRace({{ui, [ui] { OnCarSeriesClose(*ui); }}});
                                  }}});
                          };
                          Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile();
                          // Tests the award itself, since the prize data may exist with only a
                          // finished serie's name in it.
                          bool prize = profile && profile->CarSeriesSeriePrizeData &&
                                       profile->CarSeriesSeriePrizeData->SeriePrizeAwardResult();
                          PrizeBoxManager* boxes =
                              DependencyInjector::Resolve<PrizeBoxManager>().get();
                          if (prize && boxes) {
                            // The series screen opens as the continuation of the reward; without a
                            // prize or a box manager it opens at once.
                            boxes->ShowCarSeriesReward({{ui, openScreen}});
                          } else {
                            openScreen();
                          }
                        }}});
}

// Gets the manager as an argument because the callbacks leading here do not hold the race.
void CarSeriesRace::OnCarSeriesClose(UIManager& ui) {
  // Loading a scene shows the loading tips first.
  ui.LoadScene(SceneName::Lobby);
}
