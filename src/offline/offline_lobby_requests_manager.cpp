#include "offline/offline_lobby_requests_manager.h"

#include <algorithm>

#include "core/log.h"
#include "drift/drift_manager.h"
#include "events/season_manager.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/races/offline_race_result.h"
#include "offline/shop/offline_prize_payment.h"
#include "offline/shop/offline_race_pass.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "wire/Car.h"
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
#include "wire/Career.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/CareerState.h"
#include "wire/DriftRaceCarPoint.h"
#include "wire/DriftRaceDetails.h"
#include "wire/DriftRacePointId.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LobbySyncResponse.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceResult.h"
#include "wire/RaceTrack.h"
#include "wire/RatingLadder.h"
#include "wire/RatingLadderOpponent.h"
#include "wire/RatingLadderRaceEndResponse.h"
#include "wire/RatingLadderStartResponse.h"
#include "wire/RatingLadderState.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonRaceStartResponse.h"
#include "wire/SeasonRaceState.h"
#include "wire/SeasonStageInfo.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/thrift_extensions.h"

REFLECT(OfflineLobbyRequestsManager, LobbyRequestsManager);

namespace {

Ptr<::Profile> ActiveProfile(Settings* settings) {
  return settings ? settings->Profile() : nullptr;
}

Ptr<::PlayerCar> CurrentCar(Settings* settings) {
  Ptr<::Profile> profile = ActiveProfile(settings);
  return profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
}

// The profile record as an end answer carries it: the same object, its inventory emptied.
// The player's own record, storage and all: no server keeps the items offline, so an answer
// without them would empty the storage for good.
Ptr<wire::Profile> ProfileForAnswer(Settings* settings) {
  Ptr<::Profile> profile = ActiveProfile(settings);
  if (!profile || !profile->Thrift()) return nullptr;
  return profile->Thrift();
}

// No server credits the race's funds offline, so the answer does: the profile record gets the
// total that the result screen shows.
// A win moves the career on by one race, and past the tenth into the next stage: the next
// stage's record becomes the current one, and the finished stage's award joins this race's
// funds, as the server pays it (the race screen shows it apart from the race's own funds).
void AdvanceCareer(wire::Career& career, const Ptr<wire::RaceResult>& result) {
  career.SetCurrentRaceNr(career.CurrentRaceNr() + 1);
  if (career.CurrentRaceNr() <= 9) return;
  const Ptr<wire::CareerStageInfo> finished = career.CurrentStage();
  career.SetCurrentRaceNr(0);
  career.SetCurrentStageNr(career.CurrentStageNr() + 1);
  if (const auto& ahead = career.UncompletedStages(); ahead && ahead->Count() > 0) {
    career.SetCurrentStage((*ahead)[0]);
    ahead->RemoveAt(0);
  }
  const int32_t stageFunds =
      finished && finished->StageAward() ? std::max(0, finished->StageAward()->Funds()) : 0;
  const Ptr<wire::RaceAwards>& awards = result ? result->Awards() : nullptr;
  if (awards && stageFunds > 0) {
    awards->SetTotalFunds(awards->TotalFunds() + stageFunds);
    awards->SetOriginalFunds(awards->OriginalFunds() + stageFunds);
  }
}

void CreditRaceFunds(const Ptr<wire::Profile>& record, const Ptr<wire::RaceResult>& result) {
  const Ptr<wire::RaceAwards>& awards = result ? result->Awards() : nullptr;
  if (!record || !awards || awards->TotalFunds() <= 0) return;
  record->SetFunds(std::max(0, record->Funds()) + awards->TotalFunds());
}

// The parts the race collected, which its result screen lists, join the storage as well; the
// world keeps the race's prize for the double-reward video.
void StoreRaceParts(const Ptr<wire::Profile>& record, const Ptr<wire::RaceResult>& result,
                    OfflineWorld* world) {
  const Ptr<wire::RaceAwards>& awards = result ? result->Awards() : nullptr;
  if (world) world->lastRacePrize = awards ? std::max(0, awards->OriginalFunds()) : 0;
  if (record && awards && world) OfflineRaceResult::StoreCollected(*record, *awards, *world);
}

// The drift points of the offline drift group's leader, the first of its standings, which a
// drift season run must beat to be won.
constexpr int32_t kDriftGroupLeaderPoints = 0;

// The series being raced: series `currentSerie` of set `currentSet`, or null.
Ptr<wire::CarSeries> CurrentSeries(const ::Profile* profile) {
  const Ptr<wire::CarSeriesData>& data = profile ? profile->CarSeriesData : nullptr;
  if (!data || !data->CarSeriesSets() || !data->CarSeriesSets()->Sets()) return nullptr;
  const auto& sets = *data->CarSeriesSets()->Sets();
  const int32_t set = data->CurrentSet();
  if (set < 0 || set >= sets.Count() || !sets[static_cast<size_t>(set)]->Series()) return nullptr;
  const auto& series = *sets[static_cast<size_t>(set)]->Series();
  const int32_t index = data->CurrentSerie();
  return index >= 0 && index < series.Count() ? series[static_cast<size_t>(index)] : nullptr;
}

// The distance of the series race due, as its tile shows it; an eighth of a mile without one.
wire::Distance DueSeriesRaceDistance(const ::Profile* profile) {
  const Ptr<wire::CarSeries> serie = CurrentSeries(profile);
  const auto& races = serie ? serie->Races() : nullptr;
  const int32_t nr = serie ? serie->CurrentRaceNr() : -1;
  if (!races || nr < 0 || nr >= races->Count()) return wire::Distance::DISTANCE_1_8;
  const Ptr<wire::CarSeriesRace>& race = (*races)[static_cast<size_t>(nr)];
  const auto& opponent = race ? race->Opponent() : nullptr;
  return opponent && opponent->HasDistance() ? opponent->Distance() : wire::Distance::DISTANCE_1_8;
}

// The car on the due race's card: race `currentRaceNr` of the current stage, or null.
Ptr<wire::ShortOpponentCar> DueCareerRivalCar(const wire::Career* career) {
  const auto& stage = career ? career->CurrentStage() : nullptr;
  const auto& races = stage ? stage->Races() : nullptr;
  const int32_t nr = career ? career->CurrentRaceNr() : -1;
  if (!races || nr < 0 || nr >= races->Count()) return nullptr;
  const Ptr<wire::CareerRaceInfo>& race = (*races)[static_cast<size_t>(nr)];
  const auto& game = race ? race->Opponent() : nullptr;
  return game ? game->OpponentCar() : nullptr;
}

}  // namespace

void OfflineLobbyRequestsManager::LobbySync(Callback<Ptr<wire::LobbySyncResponse>> onSuccess,
                                            Callback<>) {
  Ptr<::Profile> profile = ActiveProfile(settings.get());
  const Ptr<wire::CarSeriesData>& data = profile ? profile->CarSeriesData : nullptr;
  bool hasSets = data && data->CarSeriesSets() && data->CarSeriesSets()->Sets();
  if (profile && !hasSets) {
    if (Ptr<::PlayerCar> car = CurrentCar(settings.get())) {
      profile->CarSeriesData = raceBuilders->CreateCarSeries(car);
    }
  }
  RankCareerRivals();
  onSuccess.Fire(nullptr);
}

void OfflineLobbyRequestsManager::RankCareerRivals() {
  // Each card's rank is that of the car its rival races.
  Ptr<::Profile> profile = ActiveProfile(settings.get());
  if (profile && profile->Career && settings && settings->Cars())
    OfflineRaceResult::RankCareerRivals(*profile->Career, *settings->Cars());
}

bool OfflineLobbyRequestsManager::WinsPreset() const {
  return world && world->careerAndSeriesRacesWonWhateverTheTimes;
}

Ptr<wire::RaceResult> OfflineLobbyRequestsManager::CreateRaceResult(
    const Ptr<wire::RaceDetails>& details, wire::EventType type, bool wonAnyway) {
  auto result = New<wire::RaceResult>();
  const bool won = wonAnyway || OfflineRaceResult::Won(details, OfflineModTimeForTests);
  result->SetAwards(OfflineRaceResult::PaidFor(
      raceBuilders->CreateRaceAwards(CurrentCar(settings.get()), type), won));
  result->SetVerifiedRaceTime(details ? details->RaceTime() : 0);
  result->SetWin(won);
  return result;
}

void OfflineLobbyRequestsManager::StartRaceCareer(
    int32_t, Callback<Ptr<wire::CareerRaceStartResponse>> onSuccess, Callback<>) {
  auto game = raceBuilders->CreateOpponentGame(nullptr, nullptr);
  // The rival races the car its race card shows, prepared the better the further the stage has
  // gone: its recorded run then takes a time of its own in each race. A race without a card
  // keeps the rival the world built.
  const Ptr<::Profile> profile = ActiveProfile(settings.get());
  const Ptr<wire::Career>& career = profile ? profile->Career : nullptr;
  const int32_t race = career ? career->CurrentRaceNr() : 0;
  auto car = New<wire::OpponentCar>();
  car->SetCarId(game->OpponentCar() ? game->OpponentCar()->CarId() : 0);
  if (const auto& card = DueCareerRivalCar(career.get()); card && card->HasCarId())
    car->SetCarId(card->CarId());
  const Ptr<Cars::Car> stock =
      settings && settings->Cars() ? settings->Cars()->Item(car->CarId()) : nullptr;
  if (auto details = OfflineRaceResult::CareerRivalDetails(
          stock && stock->Thrift() ? stock->Thrift()->Details().get() : nullptr, race)) {
    car->SetDetails(details);
    // The rank the after-race advice weighs against the player's car, as a server gives it.
    car->SetPotentialRank(OfflineRaceResult::CareerRivalRank(*stock, *details));
  }
  game->SetOpponentCar(car);
  game->RaceDetails()->SetRaceTime(0);
  auto state = New<wire::CareerState>();
  state->SetOpponentGame(game);
  auto response = New<wire::CareerRaceStartResponse>();
  response->SetState(state);
  response->SetRepairCost(0);
  response->SetMaintenanceCost(0);
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::EndRaceCareer(
    const std::string&, const Ptr<wire::RaceDetails>& raceDetails, bool, bool, int32_t,
    Callback<Ptr<wire::CareerRaceEndResponse>> onSuccess, Callback<>) {
  Ptr<::Profile> profile = ActiveProfile(settings.get());
  auto response = New<wire::CareerRaceEndResponse>();
  Ptr<wire::Career> career = profile ? profile->Career : nullptr;
  if (career) response->SetCareer(career);
  Ptr<wire::Profile> record = ProfileForAnswer(settings.get());
  if (record) response->SetProfile(record);
  // The faster run wins, as the server would judge it (a scenario may preset every win).
  Ptr<wire::RaceResult> result =
      CreateRaceResult(raceDetails, wire::EventType::CAREER, WinsPreset());
  const bool won = result->Win();
  response->SetRaceResult(result);
  if (career && won) AdvanceCareer(*career, result);
  RankCareerRivals();
  CreditRaceFunds(record, result);
  StoreRaceParts(record, result, world.get());
  Ptr<::PlayerCar> car = CurrentCar(settings.get());
  if (auto kept = OfflineRaceResult::KeepCarRecord(car.get(), raceDetails))
    response->SetPlayerCarModifications(kept);
  if (car) OfflineRaceResult::CountRace(record.get(), car->Id(), raceDetails, won);
  if (settings) OfflineRacePass::CountRace(*settings, wire::EventType::CAREER, raceDetails, won);
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::StartRaceRatingLadder(
    Callback<Ptr<wire::RatingLadderStartResponse>> onSuccess, Callback<>) {
  auto state = New<wire::RatingLadderState>();
  state->SetOpponentGame(raceBuilders->CreateOpponentGame(nullptr, nullptr));
  auto response = New<wire::RatingLadderStartResponse>();
  response->SetState(state);
  response->SetRepairCost(0);
  response->SetMaintenanceCost(0);
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::EndRaceRatingLadder(
    const std::string&, const Ptr<wire::RaceDetails>& raceDetails, bool,
    Callback<Ptr<wire::RatingLadderRaceEndResponse>> onSuccess, Callback<>) {
  auto response = New<wire::RatingLadderRaceEndResponse>();
  Ptr<wire::Profile> record = ProfileForAnswer(settings.get());
  if (record) response->SetProfile(record);
  response->SetRaceResult(CreateRaceResult(raceDetails, wire::EventType::RATING_LADDER));
  CreditRaceFunds(record, response->RaceResult());
  StoreRaceParts(record, response->RaceResult(), world.get());
  if (auto kept = OfflineRaceResult::KeepCarRecord(CurrentCar(settings.get()).get(), raceDetails))
    response->SetPlayerCarModifications(kept);
  // The ladder keeps the player's best time at the distance just raced, as its board would.
  Ptr<::Profile> profile = ActiveProfile(settings.get());
  const Ptr<wire::RatingLadder>& ladder = profile ? profile->RatingLadder : nullptr;
  const wire::Distance distance = LastRatingLadderDistance();
  if (ladder && ladder->Opponents() && ladder->Opponents()->Contains(distance)) {
    const Ptr<wire::RatingLadderOpponent>& entry = ladder->Opponents()->Get(distance);
    if (entry && !entry->PlayerLeaderboardEntry())
      entry->SetPlayerLeaderboardEntry(New<wire::LeaderboardEntry>());
    if (entry) {
      OfflineRaceResult::KeepBestTime(*entry->PlayerLeaderboardEntry(), raceDetails, 0);
      if (!entry->OpponentLeaderboardEntry())
        entry->SetOpponentLeaderboardEntry(New<wire::LeaderboardEntry>());
      OfflineRaceResult::RankLadderPair(*entry->PlayerLeaderboardEntry(),
                                        *entry->OpponentLeaderboardEntry(), OfflineModTimeForTests);
    }
    response->SetRatingLadder(ladder);
  }
  if (Ptr<::PlayerCar> car = CurrentCar(settings.get()))
    OfflineRaceResult::CountRace(record.get(), car->Id(), raceDetails,
                                 response->RaceResult()->Win());
  if (settings)
    OfflineRacePass::CountRace(*settings, wire::EventType::RATING_LADDER, raceDetails,
                               response->RaceResult()->Win());
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::StartRaceCarSeries(
    Callback<Ptr<wire::CarSeriesRaceStartResponse>> onSuccess, Callback<>) {
  auto game = raceBuilders->CreateOpponentGame(nullptr, nullptr);
  // The opponent's run is at the due race's own distance: the race is reported at it, and the
  // car's best of that distance is what its record badge is measured against.
  game->RaceDetails()->SetDistance(DueSeriesRaceDistance(ActiveProfile(settings.get()).get()));
  // The opponent races the player's own model.
  auto car = New<wire::OpponentCar>();
  if (Ptr<::PlayerCar> current = CurrentCar(settings.get())) car->SetCarId(current->CarId());
  game->SetOpponentCar(car);
  auto state = New<wire::CarSeriesState>();
  state->SetOpponentGame(game);
  auto response = New<wire::CarSeriesRaceStartResponse>();
  response->SetState(state);
  response->SetRepairCost(0);
  response->SetMaintenanceCost(0);
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::EndRaceCarSeries(
    const std::string&, const Ptr<wire::RaceDetails>& raceDetails, bool,
    Callback<Ptr<wire::CarSeriesRaceEndResponse>> onSuccess, Callback<>) {
  Ptr<::Profile> profile = ActiveProfile(settings.get());
  Ptr<wire::CarSeries> serie = CurrentSeries(profile.get());
  auto response = New<wire::CarSeriesRaceEndResponse>();
  if (auto record = ProfileForAnswer(settings.get())) response->SetProfile(record);
  // Like a career race, a car-series race is won by the faster run.
  Ptr<wire::RaceResult> result =
      CreateRaceResult(raceDetails, wire::EventType::CAR_SERIES, WinsPreset());
  result->SetAwardResult(New<wire::RaceAwardResult>());
  const bool won = result->Win();
  response->SetRaceResult(result);
  if (world) world->lastRacePrize = 0;
  Ptr<::PlayerCar> car = CurrentCar(settings.get());
  if (auto kept = OfflineRaceResult::KeepCarRecord(car.get(), raceDetails))
    response->SetPlayerCarModifications(kept);
  if (car) OfflineRaceResult::CountRace(response->Profile().get(), car->Id(), raceDetails, won);
  if (settings)
    OfflineRacePass::CountRace(*settings, wire::EventType::CAR_SERIES, raceDetails, won);
  if (serie && !won) {
    // A lost race leaves the series where it was and pays nothing of the race's prize.
    response->SetCurrentCarSeriesRaceNr(serie->CurrentRaceNr());
    onSuccess.Fire(response);
    return;
  }
  if (!serie) {
    // The race still ends: the player gets the result, only no series moves on.
    Log::Warning("no current car series to end a race of");
    onSuccess.Fire(response);
    return;
  }
  // The race list promised the race's own prize: its cash and blueprints are collected and
  // credited, as no server does it offline.
  const int32_t raceNr = serie->CurrentRaceNr();
  const auto& raceList = serie->Races();
  const Ptr<wire::CarSeriesRace> race = raceList && raceNr >= 0 && raceNr < raceList->Count()
                                            ? (*raceList)[static_cast<size_t>(raceNr)]
                                            : nullptr;
  const Ptr<wire::Prize> promised = race ? race->Award() : nullptr;
  const auto& blueprints = promised ? promised->Blueprints() : nullptr;
  if (promised && (promised->Funds() > 0 || (blueprints && !blueprints->empty()))) {
    auto collected = New<wire::Prize>();
    if (promised->Funds() > 0) collected->SetFunds(promised->Funds());
    auto award = New<wire::PrizeAwardResult>();
    award->SetFullPrize(promised);
    const Ptr<wire::Profile>& record = response->Profile();
    if (record) record->SetFunds(std::max(0, record->Funds()) + collected->Funds());
    // The tile's blueprints go into the storage, each under an id of its own.
    if (record && blueprints && !blueprints->empty()) {
      collected->SetBlueprints(blueprints);
      auto items = New<List<Ptr<wire::InventoryItem>>>();
      if (const auto& held = record->InventoryItems())
        for (const auto& item : *held) items->Add(item);
      for (const auto& blueprint : *blueprints) {
        if (!blueprint) continue;
        auto item = New<wire::InventoryItem>();
        item->SetId(world->NextId());
        item->SetUpgradeBlueprint(wire::Clone(blueprint));
        items->Add(item);
      }
      record->SetInventoryItems(items);
    }
    award->SetCollectedPrize(collected);
    result->AwardResult()->SetRaceAwardIncludingBonusResult(award);
    if (world) world->lastRacePrize = collected->Funds();
  }
  int32_t next = serie->CurrentRaceNr() + 1;
  response->SetCurrentCarSeriesRaceNr(next);
  int32_t races = serie->Races() ? serie->Races()->Count() : 0;
  if (next >= races && profile) {
    auto award = New<wire::PrizeAwardResult>();
    if (serie->Award()) award->SetFullPrize(serie->Award());
    auto collected = New<wire::Prize>();
    collected->SetFunds(100);
    award->SetCollectedPrize(collected);
    auto prize = New<wire::CarSeriesSeriePrizeData>();
    prize->SetSeriePrizeAwardResult(award);
    profile->CarSeriesSeriePrizeData = prize;
    // The popup shows the series' full prize, so that is what goes into the account; the
    // wallet and the storage hear of it before the popup opens.
    if (serie->Award() && profile->Thrift()) {
      OfflinePrizePayment::Pay(*profile, *serie->Award());
      OfflinePrizePayment::Announce(*profile);
    }
  }
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::StartRaceLeagueTournament(
    bool, Callback<Ptr<wire::SeasonRaceStartResponse>> onSuccess, Callback<>) {
  // Drag and drift starts get the same answer: a drift race takes its start point from it, a
  // drag race its opponent.
  auto game = raceBuilders->CreateOpponentGame(nullptr, nullptr);
  // The opponent's run is at the stage's distance, a quarter mile when the stage names none.
  auto stage = DependencyInjector::Resolve<SeasonManager>()->GetActiveStage(false);
  game->RaceDetails()->SetDistance(stage && stage->HasDistance() ? stage->Distance()
                                                                 : wire::Distance::DISTANCE_1_4);
  auto state = New<wire::SeasonRaceState>();
  state->SetOpponentGame(game);
  state->SetDriftStartPoint(DependencyInjector::Resolve<DriftManager>()->GetCarStartPoint(
      wire::RaceTrack::AmsterdamDay, wire::DriftRacePointId::POINT_1));
  if (Ptr<::PlayerCar> current = CurrentCar(settings.get())) {
    state->SetPlayerCarDetails(current->Details());
  }
  auto response = New<wire::SeasonRaceStartResponse>();
  response->SetState(state);
  response->SetRepairCost(0);
  response->SetMaintenanceCost(0);
  onSuccess.Fire(response);
}

void OfflineLobbyRequestsManager::EndRaceLeagueTournament(
    const std::string&, const Ptr<wire::RaceDetails>& raceDetails,
    const Ptr<wire::DriftRaceDetails>& driftRaceDetails, bool,
    Callback<Ptr<wire::SeasonRaceEndResponse>> onSuccess, Callback<>) {
  auto response = New<wire::SeasonRaceEndResponse>();
  if (auto record = ProfileForAnswer(settings.get())) response->SetProfile(record);
  response->SetRaceResult(CreateRaceResult(raceDetails, wire::EventType::SEASON));
  // A drift run is taken as the client scored it: there is no server to replay it. It has no
  // rival on the track; as the server does, it is won when it scored more than its group's
  // leader, who offline stands at no points, so every run that scored is a win. Its stage prize
  // is paid whatever the result says.
  if (driftRaceDetails) {
    response->RaceResult()->SetVerifiedDriftPoints(driftRaceDetails->TotalScore());
    response->RaceResult()->SetWin(driftRaceDetails->TotalScore() > kDriftGroupLeaderPoints);
    response->RaceResult()->SetAwards(
        raceBuilders->CreateRaceAwards(CurrentCar(settings.get()), wire::EventType::SEASON));
    // A won run pays a member of a team its level's bonus on the run's funds, as online.
    if (response->RaceResult()->Win())
      OfflineRaceResult::PayTeamBonus(*response->RaceResult()->Awards(),
                                      ActiveProfile(settings.get()).get(), settings.get());
  }
  CreditRaceFunds(response->Profile(), response->RaceResult());
  StoreRaceParts(response->Profile(), response->RaceResult(), world.get());
  if (Ptr<::PlayerCar> car = CurrentCar(settings.get()))
    OfflineRaceResult::CountRace(response->Profile().get(), car->Id(), raceDetails,
                                 response->RaceResult()->Win());
  if (settings)
    OfflineRacePass::CountRace(*settings, wire::EventType::SEASON, raceDetails,
                               response->RaceResult()->Win());
  onSuccess.Fire(response);
}
