/*
 * Answers the game's event requests on the device: preparing rivals, starting and ending races,
 * opening prize cards and reporting the real-time leagues. A race passes through prepare, start
 * and end, and each step leaves its answer on the event, where the next step reads it. Ending a
 * race pays the awards into the player's profile record, keeps the best time and moves the event
 * on by the rules of its type. Underground challenges also carry two pieces of state between start
 * and end, the races under way and the last attempts, so that an abandoned race still costs an
 * attempt. Changed profiles go back through the response handler, like a server's answer.
 */
#include "offline/races/offline_game_event_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "events/game_event_model.h"
#include "net/requests/response_handler.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_prize_parts.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "offline/races/offline_race_result.h"
#include "offline/races/offline_realtime_managers.h"
#include "offline/shop/offline_shop_builders.h"
#include "offline/teams/offline_team_builders.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "services/mode_remote_config.h"
#include "wire/CarBooster.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/ChallengeEventSyncRequest.h"
#include "wire/ChallengeEventSyncResponse.h"
#include "wire/ClanRaceStats.h"
#include "wire/Consumable.h"
#include "wire/Coupon.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/LeaderboardEntry.h"
#include "wire/Opponent.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCarModifications.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardOpenResponse.h"
#include "wire/PrizeCardType.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/RealtimeLeaguePlace.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/UpgradeBlueprintImproverType.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/codec.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

REFLECT(OfflineGameEventManager, GameEventManager);

// Gives null when settings, the profile or its car list is missing, or when the list is empty, so
// the methods that use it must allow for a player without a car.
Ptr<::PlayerCar> OfflineGameEventManager::Current() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile && profile->PlayerCars && profile->PlayerCars->Count() > 0
             ? profile->PlayerCars->CurrentCar()
             : nullptr;
}

void OfflineGameEventManager::LoadEvents(Callback<> onSuccess) {
  Ptr<::PlayerCar> car = Current();
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetVersion(1);
  // Only a car whose sync version is still 0 is sent the built list of events. For any other car
  // the answer carries version 1 and no list.
  if (car && car->ChallengeEventSyncVersion() == 0) {
    details->SetAllEvents(raceBuilders->CreateThriftEvents());
  }
  auto request = New<wire::ChallengeEventSyncRequest>();
  // The request is never sent anywhere; it goes to the handler beside the answer and names the car
  // the events belong to.
  if (car) request->SetPlayerCarId(car->Id());
  auto response = New<wire::ChallengeEventSyncResponse>();
  response->SetSyncDetails(details);
  responseHandler->Handle(request, response, {});
  onSuccess.Fire();
}

namespace {
// How long the holiday track rests between two races.
constexpr int64_t kHolidayRaceCooldownSeconds = 15 * 60;

// A holiday race counts once run; the next waits out the track's rest, and the last ends the
// event.
void AdvanceHoliday(GameEvent& event, int64_t now) {
  // The count stops at the number of races. In an event of 5, going from 3 to 4 starts a rest of
  // 900 seconds, while going from 4 to 5 completes the event and sets no rest.
  event.Thrift()->SetRace(std::min(event.Thrift()->Race() + 1, event.RaceCount()));
  if (event.Thrift()->Race() >= event.RaceCount()) {
    event.SetState(wire::EventState::COMPLETED);
    return;
  }
  event.SetRaceCooldownExpire(now + kHolidayRaceCooldownSeconds);
}

// A won car-introduction race moves the event on to its next rival; the last race of a stage
// opens the next stage, and the last of all ends the event. Every finished run ranks the player
// on the world board by his best time among the bots'. A lost race is raced again.
void AdvanceCarIntro(GameEvent& event, bool won, const wire::LeaderboardEntry* best) {
  Ptr<wire::CarIntroEventInfo> info = event.CarIntroInfo();
  if (!info) {
    info = New<wire::CarIntroEventInfo>();
    event.SetCarIntroInfo(info);
  }
  if (best && best->HasTimeInMillis() && best->TimeInMillis() > 0) {
    // Climbs from rank 1 past each bot with a faster time and stops at the first that is not, or
    // at 1000. If the bots at ranks 1 and 2 are faster and the one at rank 3 is slower or level,
    // the player gets rank 3.
    int32_t rank = 1;
    while (rank < 1000 && OfflineRaceResult::BotTimeMillis(rank) < best->TimeInMillis()) ++rank;
    info->SetRank(rank);
  }
  // Comes before the check for a win, so a lost first race also marks the event as started.
  if (event.State() == wire::EventState::ASSIGNED) event.SetState(wire::EventState::STARTED);
  if (!won) return;
  // Read before the race number moves on, because both the rival to mark as beaten and the stage
  // check below belong to the race just won.
  const int32_t race = event.Thrift()->Race();
  if (const auto& prepare = event.RacePrepareResponse())
    if (const auto& offered = prepare->ShortOpponentGames())
      if (const auto& games = offered->Games(); games && race >= 0 && race < games->Count())
        if (const auto& game = (*games)[static_cast<size_t>(race)])
          game->SetRaceCompletedWithWin(true);
  // The list holds the index of each stage's last race. With 2, 5 and 8, winning race 5 moves the
  // stage from 1 to 2, while winning race 8 leaves it at 2, since there is no fourth stage to
  // open.
  if (const auto& stages = event.Thrift()->EventStagesNumbers())
    if (stages->Contains(race) && info->CurrentEventStage() + 1 < stages->Count())
      info->SetCurrentEventStage(info->CurrentEventStage() + 1);
  event.Thrift()->SetRace(race + 1);
  if (race + 1 >= event.RaceCount()) event.SetState(wire::EventState::COMPLETED);
}

// Reads the player's best from the prepare answer itself, so that entry has to be set there before
// this is called. Events of other types are left without a rival entry.
void SetRivalAhead(const GameEvent& event, wire::RacePrepareResponse& prepare,
                   const Ptr<Profile>& profile) {
  // The leaderboard events race the standings the offline leaderboards give: the next rival is
  // the bot just ahead of the player's best, or the player's own best once it tops them all.
  int32_t size = 0;
  if (event.Type() == wire::EventType::LEAGUE_LEADERBOARD) size = 500;
  if (event.Type() == wire::EventType::SHORT_TERM_LEADERBOARD) size = 100;
  if (size == 0) return;
  const Ptr<wire::LeaderboardEntry>& best = prepare.PlayerLeaderboardEntry();
  Ptr<wire::LeaderboardEntry> rival = OfflineRaceResult::RivalAhead(best, size);
  // This compares pointers, not times. When the rival is the player's own entry, the profile id is
  // written into that same object, which the prepare answer and the kept best runs also hold.
  if (rival == best && profile) rival->SetUserId(profile->Id());
  prepare.SetOpponentLeaderboardEntry(rival);
}

}  // namespace

void OfflineGameEventManager::InitPrepareResponse(const Ptr<GameEvent>& event) {
  // Rivals prepared a moment ago stay; ones gone stale are replaced, as the server's answer does.
  if (!event || (event->RacePrepareResponse() && event->IsRacePrepareResponseValid())) return;
  auto prepare = New<wire::RacePrepareResponse>();
  prepare->SetRaceCacheSigned(raceBuilders->CreateRaceCacheSigned(event->Type()));
  auto offered = New<wire::ShortOpponentGames>();
  offered->SetTimeCreated(settings->CurrentServerTimestamp());
  auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
  // An underground challenge offers a choice of four rivals for one stage. Other events get one
  // game per race, in race order, which is why a car introduction can find the beaten rival by its
  // race number.
  if (event->Type() == wire::EventType::UNDERGROUND_CHALLENGE) {
    games = CreateUndergroundRivals(*event);
  } else {
    for (int32_t i = 0; i < event->RaceCount(); ++i) {
      games->Add(
          raceBuilders->CreateShortOpponentGame(event->ManualOpponentCar, event->ManualDistance));
    }
  }
  offered->SetGames(games);
  prepare->SetShortOpponentGames(offered);
  // The best run is kept apart from the prepare answer, so it outlives a replaced one. It is
  // copied in before the next call, which picks the rival from it.
  if (auto best = bestRuns_.find(event->Id());
      best != bestRuns_.end() && best->second->HasTimeInMillis())
    prepare->SetPlayerLeaderboardEntry(best->second);
  SetRivalAhead(*event, *prepare, settings->Profile());
  // Answers from the earlier race are cleared before the new one is stored, so that the clearing
  // cannot touch the fresh rivals.
  event->ClearRaceResponces();
  event->SetRacePrepareResponse(prepare);
}

void OfflineGameEventManager::PrepareGameEvent(const Ptr<GameEventModel>& model,
                                               Callback<> callback) {
  // Real-time bets have no rivals to prepare; they need only the league status, so they take a
  // path of their own.
  if (model && model->EventType == wire::EventType::REALTIME_BET) {
    PrepareRealTime(model, callback);
    return;
  }
  // A team member whose car holds no team tournament asks for his team's registration state,
  // which the offline team service answers; the team events open once it is in.
  if (model && model->IsFake && model->EventType == wire::EventType::TEAM_TOURNAMENT) {
    GameEventManager::PrepareGameEvent(model, std::move(callback));
    return;
  }
  // The callback fires even when there is no car or it holds no such event; the model is then left
  // as it was.
  Ptr<::PlayerCar> car = Current();
  Ptr<GameEvent> event = car && model ? car->FindEventByType(model->EventType) : nullptr;
  if (event) {
    InitPrepareResponse(event);
    model->UpdateData(event);
  }
  callback.Fire();
}

void OfflineGameEventManager::PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                          Callback<std::exception_ptr>) {
  // Must come first. A run with no losses left goes back to assigned and loses its old rivals
  // here, so the lines below can take a new fee and offer rivals for stage 0 in the same call.
  if (event) EndSpentUndergroundRun(*event);
  // Paying clears the cost and moves the challenge to started, so calling this again does not
  // charge twice. If the cash falls short the event stays assigned, and the success callback still
  // fires.
  if (event && event->Type() == wire::EventType::UNDERGROUND_CHALLENGE &&
      event->State() == wire::EventState::ASSIGNED && event->RecalculatedParticipationCost)
    PayUndergroundEntry(*event);
  InitPrepareResponse(event);
  // As the server's answer does, the answer refreshes the event's model before the caller goes
  // on: a challenge just entered reads as started.
  if (event)
    if (auto model = EventsList()->GetGameEventData(event->Type(), true)) model->UpdateData(event);
  onSuccess.Fire();
}

// Builds the four rivals of the current stage. Cars, names, countries and boosters are picked by
// arithmetic on the stage and the position in the list, so the same stage with the same cars gives
// the same picks again.
Ptr<List<Ptr<wire::ShortOpponentGame>>> OfflineGameEventManager::CreateUndergroundRivals(
    const GameEvent& event) {
  static constexpr const char* kRivals[] = {"Nightline", "Ghost Shift", "Rook Vance",
                                            "Kilo Mara", "Vex Duran",   "Lowrider Sol"};
  static constexpr wire::CarBooster kBoosters[] = {
      wire::CarBooster::GRIP_BOOST, wire::CarBooster::NITRO_BOOST, wire::CarBooster::POWER_BOOST};
  // The stock cars have to be set up before the catalogue is read below.
  garageBuilders->InitStockCars();
  std::vector<Ptr<Cars::Car>> cars;
  Ptr<::PlayerCar> player = Current();
  Ptr<Cars::Car> own = player ? player->StockCar() : nullptr;
  // Rivals drive active cars of the player's own class, or of any class when he has no car. If his
  // class has none, the whole active list is used.
  if (settings && settings->Cars()) {
    for (const Ptr<Cars::Car>& car : settings->Cars()->Active())
      if (car && (!own || car->Class() == own->Class())) cars.push_back(car);
    if (cars.empty()) cars = settings->Cars()->Active();
  }
  auto games = New<List<Ptr<wire::ShortOpponentGame>>>();
  // The clamp to 0 matters because the value becomes unsigned: a negative race number would turn
  // into a huge index.
  const auto stage = static_cast<size_t>(std::max(0, event.Thrift()->Race()));
  for (size_t i = 0; i < 4; ++i) {
    // Steps through the list three cars at a time and wraps round. At stage 2 with 10 cars the
    // rivals get cars 2, 5, 8 and 1.
    Ptr<Cars::Car> stock = cars.empty() ? nullptr : cars[(stage + i * 3) % cars.size()];
    auto game = raceBuilders->CreateShortOpponentGame(
        stock ? raceBuilders->CreateOpponentCar(stock) : nullptr, event.ManualDistance);
    // Four neighbouring entries out of six, so no name appears twice in one offer. The next stage
    // shifts the window by one.
    game->Opponent()->SetName(kRivals[(stage + i) % std::size(kRivals)]);
    game->Opponent()->SetCountryId(static_cast<int32_t>(1 + (stage + i) % 5));
    game->SetUnderground(true);
    // Every other rival carries a booster or two, more as the stages go on.
    if (i % 2 == 1 || stage >= 2) {
      // A rival carries one booster when stage plus position is even and two when it is odd. At
      // stage 0 only positions 1 and 3 get here, with two each: nitro and power for the first,
      // grip and nitro for the second. From stage 2 on, all four carry some.
      auto boosters = New<Set<wire::CarBooster>>();
      for (size_t b = 0; b <= (stage + i) % 2; ++b)
        boosters->Add(kBoosters[(stage + i + b) % std::size(kBoosters)]);
      game->OpponentCar()->SetCarBoosters(boosters);
    }
    games->Add(game);
  }
  return games;
}

// Takes the entry fee and opens a fresh run. The caller must have checked that the recalculated
// cost is set, as it is read without a check.
void OfflineGameEventManager::PayUndergroundEntry(GameEvent& event) {
  const auto& profile = settings->Profile();
  Ptr<wire::Profile> record = profile ? profile->Thrift() : nullptr;
  const int32_t fee = event.RecalculatedParticipationCost->Amount();
  // Too little cash, or no profile record, leaves the funds and the event unchanged.
  if (!record || record->Funds() < fee) return;
  record->SetFunds(record->Funds() - fee);
  // The cash is already taken from the record; the answer carries that record to the response
  // handler, as a race result does.
  auto answer = New<wire::RaceEndResponse>();
  answer->SetProfile(record);
  responseHandler->Handle(nullptr, answer, {});
  event.SetState(wire::EventState::STARTED);
  event.Thrift()->SetRace(0);
  event.SetLoss(0);
  // The fee is spent, and with no cost left here PrepareRace will not charge this run again.
  event.RecalculatedParticipationCost = nullptr;
}

// Books the loss before the race is run, so that one left unfinished still uses up an attempt.
// AdvanceUnderground gives it back on a win.
void OfflineGameEventManager::CountUndergroundStart(GameEvent& event) {
  if (event.Type() != wire::EventType::UNDERGROUND_CHALLENGE ||
      event.State() != wire::EventState::STARTED)
    return;
  event.SetLoss(event.Loss() + 1);
  // Remembers that the loss is already booked; without this mark a lost race would be counted
  // twice.
  undergroundRacesUnderWay_.insert(event.Id());
  // With 3 losses allowed, the first two starts stop here. The third brings the count to 3, so the
  // race number and losses are put aside and the event is reset as if the run were over.
  // ResumeLastAttempt restores them if the race does end.
  if (event.Loss() < event.LossCount()) return;
  // Unless this race is won, the run is over: the room is not offered again after a race that
  // never ends, and the challenge waits for a new fee.
  lastAttempts_[event.Id()] = {event.Thrift()->Race(), event.Loss()};
  event.SetState(wire::EventState::ASSIGNED);
  event.Thrift()->SetRace(0);
  event.SetLoss(0);
}

// Undoes the early reset of CountUndergroundStart once the last race has ended after all. EndRace
// must call it before it looks at the event's state or race number, since until then the event
// reads as assigned at race 0.
void OfflineGameEventManager::ResumeLastAttempt(GameEvent& event) {
  const auto run = lastAttempts_.find(event.Id());
  if (run == lastAttempts_.end()) return;
  event.SetState(wire::EventState::STARTED);
  event.Thrift()->SetRace(run->second.race);
  event.SetLoss(run->second.loss);
  // The saved run serves once. If it stayed, the next StartRace would take it for an unfinished
  // last attempt and refuse.
  lastAttempts_.erase(run);
}

// Closes a started underground run whose losses have reached the limit and returns true only then.
// The event goes back to assigned and its race answers are dropped, so new rivals have to be
// prepared.
bool OfflineGameEventManager::EndSpentUndergroundRun(GameEvent& event) {
  // Both marks are forgotten whatever the result, even for an event of another type. A caller that
  // needs to know about a saved last attempt has to look before calling.
  undergroundRacesUnderWay_.erase(event.Id());
  lastAttempts_.erase(event.Id());
  if (event.Type() != wire::EventType::UNDERGROUND_CHALLENGE ||
      event.State() != wire::EventState::STARTED || event.Loss() < event.LossCount())
    return false;
  // The run is over; the challenge may be entered again for a new fee.
  event.SetState(wire::EventState::ASSIGNED);
  event.Thrift()->SetRace(0);
  event.SetLoss(0);
  event.ClearRaceResponces();
  return true;
}

// Moves the run on after a race: win or lose, then completion, then the loss limit. Called only
// while the event is started, which for a last attempt means after it has been resumed.
void OfflineGameEventManager::AdvanceUnderground(GameEvent& event, wire::RaceEndResponse& end) {
  const bool countedAtStart = undergroundRacesUnderWay_.erase(event.Id()) > 0;
  if (end.Win()) {
    event.Thrift()->SetRace(event.Thrift()->Race() + 1);
    // Gives back the loss booked at the start. With 3 allowed, a win on the last attempt takes the
    // count from 3 to 2, and the run goes on.
    if (countedAtStart) event.SetLoss(std::max(0, event.Loss() - 1));
  } else if (!countedAtStart) {
    // The loss is added here only if the start did not book it already.
    event.SetLoss(event.Loss() + 1);
  }
  if (event.Thrift()->Race() >= event.RaceCount()) {
    event.SetState(wire::EventState::COMPLETED);
    auto prize = New<wire::Prize>();
    // Winning the final stage pays three times the entry fee: a fee of 500 gives 1500. An event
    // without a cost pays 0.
    prize->SetFunds(event.ParticipationCost() ? event.ParticipationCost()->Amount() * 3 : 0);
    if (end.Awards()) end.Awards()->SetUndergroundChallengePrize(prize);
    // This comes on top of the stage's own cash, which EndRace has already added to the same
    // record.
    if (const auto& record = end.Profile()) record->SetFunds(record->Funds() + prize->Funds());
    return;
  }
  // A run that has just ended has had its answers cleared, so there is no offer left to refill.
  if (EndSpentUndergroundRun(event)) return;
  // The server offers new rivals after each race: the screens show whom it replaced.
  if (const auto& prepare = event.RacePrepareResponse())
    if (const auto& offered = prepare->ShortOpponentGames())
      offered->SetGames(CreateUndergroundRivals(event));
}

void OfflineGameEventManager::RaceThePickedRival(const GameEvent& event, wire::OpponentGame& game) {
  const auto& prepare = event.RacePrepareResponse();
  const auto& offered = prepare ? prepare->ShortOpponentGames() : nullptr;
  const auto& games = offered ? offered->Games() : nullptr;
  // With no offer, or a choice outside the list, the generated opponent is kept as it is.
  if (!games || event.OpponentIndex < 0 || event.OpponentIndex >= games->Count()) return;
  const Ptr<wire::ShortOpponentGame>& picked = (*games)[static_cast<size_t>(event.OpponentIndex)];
  if (!picked) return;
  // The race is against the rival the player picked: his name, flag, car and boosters.
  if (const auto& rival = picked->Opponent()) {
    game.Opponent()->SetName(rival->Name());
    if (rival->HasCountryId()) game.Opponent()->SetCountryId(rival->CountryId());
  }
  // Without a car id the generated car stays, boosters included. With one, the boosters are
  // replaced only if the picked rival has a set of his own.
  if (const auto& car = picked->OpponentCar(); car && car->HasCarId()) {
    game.OpponentCar()->SetCarId(car->CarId());
    if (car->HasCarBoosters()) game.OpponentCar()->SetCarBoosters(car->CarBoosters());
  }
  game.SetUnderground(true);
}

namespace {

// The gold the car boosters a start buys cost, their price-list entries added up.
int32_t BoostersToBuyPrice(GameEvent& event, const Settings& settings) {
  int32_t price = 0;
  if (const auto& bought = event.PurchaseCarBoosters())
    for (wire::CarBooster kind : *bought) {
      // An id of 0 means the price list has no entry for this booster. Such a booster, or one
      // whose price cannot be found, adds nothing to the sum.
      int32_t id = wire::network_commonConstants::CAR_BOOSTER_PRICELIST()->Get(kind, 0);
      if (auto entry = id ? settings.GetPrice(id) : nullptr) price += entry->PremiumAmount();
    }
  return price;
}

}  // namespace

// Every refusal comes before gold is taken or an answer is stored. After that the steps build on
// each other: rivals, opponent, picked rival, and last the booked attempt.
void OfflineGameEventManager::StartRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                        Callback<> onFailure) {
  if (!event) {
    // As the server would: a start without an event is refused.
    onFailure.Fire();
    return;
  }
  // Read before the next line, because EndSpentUndergroundRun erases the saved attempt.
  const bool lastAttemptSpent = lastAttempts_.count(event->Id()) > 0;
  if (EndSpentUndergroundRun(*event) || lastAttemptSpent) {
    // The last attempt went on a race that never ended: there is no run left to race in.
    onFailure.Fire();
    return;
  }
  // The boosters the start buys are charged as the server charges them; a start the gold does
  // not cover is refused with nothing charged.
  const auto& profile = settings ? settings->Profile() : nullptr;
  const int32_t boosters = event->Type() == wire::EventType::UNDERGROUND_CHALLENGE && settings
                               ? BoostersToBuyPrice(*event, *settings)
                               : 0;
  // A start that buys nothing passes even without a profile. Otherwise the gold must cover the
  // full sum; having exactly enough is accepted.
  if (boosters > 0 && (!profile || profile->PremiumFunds() < boosters)) {
    onFailure.Fire();
    return;
  }
  if (boosters > 0) profile->Thrift()->SetPremiumFunds(profile->PremiumFunds() - boosters);
  // Makes sure there is an offer to take the picked rival from. One that is still valid is kept,
  // so the choice the player made on it still points at the same rival.
  InitPrepareResponse(event);
  auto start = New<wire::RaceStartResponse>();
  start->SetRepairCost(0);
  start->SetMaintenanceCost(0);
  start->SetRaceCacheSigned(raceBuilders->CreateRaceCacheSigned(std::nullopt));
  start->SetOpponentGame(raceBuilders->CreateOpponentGame(event->ManualOpponentCar, event));
  if (event->Type() == wire::EventType::UNDERGROUND_CHALLENGE)
    RaceThePickedRival(*event, *start->OpponentGame());
  event->SetRaceStartResponse(start);
  // Has to come after the opponent is built. On the last attempt it resets the event to race 0,
  // and the opponent would then be made for the wrong stage.
  CountUndergroundStart(*event);
  onSuccess.Fire();
}

// Settles a finished race. The order matters: the awards are fixed while the event still shows the
// race just run, then the profile is paid, then the event moves on, and only then does the profile
// go to the response handler with its final sums. The failure callback is never used.
void OfflineGameEventManager::EndRace(const Ptr<GameEvent>& event,
                                      const Ptr<wire::RaceDetails>& details, Callback<> onSuccess,
                                      Callback<>, bool, bool) {
  const auto& profile = settings->Profile();
  auto end = New<wire::RaceEndResponse>();
  Ptr<wire::Profile> record = profile ? profile->Thrift() : nullptr;
  std::optional<wire::EventType> type;
  if (event) type = event->Type();
  // With no server to replay the opponent, the race has told its time: a clean run that got
  // there first wins, and only a win is paid.
  const bool won = OfflineRaceResult::Won(details, OfflineModTimeForTests);
  // The awards may be null, so the steps below that read them check first.
  auto awards = OfflineRaceResult::PaidFor(raceBuilders->CreateRaceAwards(Current(), type), won);
  end->SetAwards(awards);
  if (record) {
    // Puts what was won into the player's record. The cash is added separately, further down, once
    // its amount is settled.
    if (awards) OfflineRaceResult::StoreCollected(*record, *awards, *world);
    end->SetProfile(record);
  }
  end->SetVerifiedRaceTime(details ? details->RaceTime() : 0);
  end->SetWin(won);
  // From here on a resumed last attempt reads as started at its own stage again, which the
  // underground steps below depend on.
  if (event) ResumeLastAttempt(*event);
  // A won underground stage pays the cash its stage prize promises, not an ordinary race's.
  if (event && awards && end->Win() && event->Type() == wire::EventType::UNDERGROUND_CHALLENGE &&
      event->State() == wire::EventState::STARTED) {
    // The race number is still that of the stage just won, since AdvanceUnderground runs later.
    // Winning stage 2 pays the third entry; a stage without an entry keeps the ordinary award.
    const auto prizes = event->StagePrizes();
    const int32_t stage = event->Thrift()->Race();
    if (prizes && stage >= 0 && stage < prizes->Count())
      if (const auto& prize = (*prizes)[static_cast<size_t>(stage)]) {
        awards->SetOriginalFunds(prize->Funds());
        awards->SetTotalFunds(prize->Funds());
      }
  }
  // A member of a team is paid its level's bonus on a won race set race, as online.
  if (event && awards && end->Win() && event->Type() == wire::EventType::SPECIAL_RACE_SET)
    OfflineRaceResult::PayTeamBonus(*awards, profile.get(), settings.get());
  // What the result screen's double-reward video pays again.
  world->lastRacePrize = awards ? std::max(0, awards->OriginalFunds()) : 0;
  // The car's modifications join the answer only when KeepCarRecord returns some.
  if (auto kept = OfflineRaceResult::KeepCarRecord(Current().get(), details))
    end->SetPlayerCarModifications(kept);
  if (Ptr<::PlayerCar> car = Current())
    OfflineRaceResult::CountRace(record.get(), car->Id(), details, end->Win());
  // No server credits the prize the result screen lists, nor ranks the run: the answer does.
  if (record && awards && awards->TotalFunds() > 0)
    record->SetFunds(std::max(0, record->Funds()) + awards->TotalFunds());
  if (event) {
    // Best times are kept per event id. The entry is created even if the run gave no time, so
    // readers must ask whether a time is set, not just whether an entry exists.
    Ptr<wire::LeaderboardEntry>& best = bestRuns_[event->Id()];
    if (!best) best = New<wire::LeaderboardEntry>();
    OfflineRaceResult::KeepBestTime(*best, details, 1);
    // The rival is chosen again at once, so a better time brings up the next one ahead without
    // waiting for a new prepare.
    if (best->HasTimeInMillis() && event->RacePrepareResponse()) {
      event->RacePrepareResponse()->SetPlayerLeaderboardEntry(best);
      SetRivalAhead(*event, *event->RacePrepareResponse(), settings->Profile());
    }
  }
  // The type and state checks keep this to underground runs that are open. It may add the final
  // prize to the record, so it has to stay before the profile is handed on below.
  if (event && event->Type() == wire::EventType::UNDERGROUND_CHALLENGE &&
      event->State() == wire::EventState::STARTED)
    AdvanceUnderground(*event, *end);
  if (event && event->Type() == wire::EventType::HOLIDAY)
    AdvanceHoliday(*event, settings->CurrentServerTimestamp());
  // A car introduction once raced runs until its time is up, so the player goes back to it.
  if (event && event->Type() == wire::EventType::CAR_INTRODUCTION)
    AdvanceCarIntro(*event, end->Win(), bestRuns_[event->Id()].get());
  // Without an event the answer has nowhere to be kept; the profile still takes it.
  if (event) event->SetRaceEndResponse(end);
  // As the server's answer does, the answer refreshes the event's model: the car introduction's
  // season screen, opened again after the race, shows the next rival and the races left.
  if (event && event->Type() == wire::EventType::CAR_INTRODUCTION)
    if (auto model = EventsList()->GetGameEventData(event->Type(), true)) model->UpdateData(event);
  // A separate answer carries only the profile. It comes last so that the handler gets the cash of
  // the race and the underground prize together.
  if (record) {
    auto answer = New<wire::RaceEndResponse>();
    answer->SetProfile(record);
    responseHandler->Handle(nullptr, answer, {});
  }
  onSuccess.Fire();
}

// Exchanges a prize card for a blueprint. The result is a partial profile holding the remaining
// cards and one extended item list; the held profile's own lists are not edited here. Without a
// profile the answer carries an empty one, and the success callback still fires.
void OfflineGameEventManager::OpenPrizeCard(int32_t cardId,
                                            Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                                            Callback<>) {
  const auto& profile = settings->Profile();
  auto delta = New<wire::Profile>();
  auto response = New<wire::PrizeCardOpenResponse>();
  if (profile && profile->Thrift()) {
    const Ptr<wire::Profile>& held = profile->Thrift();
    // The partial profile is numbered one above the one held, marking it as the later of the two.
    delta->SetVersion(held->Version() + 1);
    auto cards = New<List<Ptr<wire::PrizeCard>>>();
    Ptr<wire::PrizeCard> opened;
    // Splits the held cards into the one being opened and those that remain. An id that matches
    // none leaves all the cards in place and is treated as a blue card below.
    if (held->PrizeCards()) {
      for (const auto& card : *held->PrizeCards()) {
        if (card && card->Id() != cardId) cards->Add(card);
        if (card && card->Id() == cardId) opened = card;
      }
    }
    delta->SetPrizeCards(cards);
    // The card turns into a blueprint of its colour for the car it was won with (the current
    // car when it names none). Items already waiting for a storage slot mean the storage is
    // full, so the blueprint waits with them; otherwise it goes into the storage.
    const wire::PrizeCardType type = opened ? opened->Type() : wire::PrizeCardType::BLUE_CARD;
    // A better colour gives a better blueprint: black 3 points, yellow 2, blue 1, and any other
    // type 0.
    const int32_t plusPoints = type == wire::PrizeCardType::BLACK_CARD    ? 3
                               : type == wire::PrizeCardType::YELLOW_CARD ? 2
                               : type == wire::PrizeCardType::BLUE_CARD   ? 1
                                                                          : 0;
    // An id of 0 stands for no car, both on the card and after the search, so it stays 0 when the
    // player has no current car either.
    int32_t carId = opened && opened->CarId() ? opened->CarId() : 0;
    if (!carId && profile->PlayerCars)
      if (Ptr<PlayerCar> car = profile->PlayerCars->CurrentCar()) carId = car->CarId();
    // The category follows from the card's id, so the same card always gives the same one. With 5
    // categories, ids 7 and -7 both pick entry 2; the sign is removed because a negative number
    // cannot serve as an index.
    const auto& categories = wire::Describe(wire::UpgradeCategory{});
    const wire::UpgradeCategory category = static_cast<wire::UpgradeCategory>(
        categories.entries[static_cast<uint32_t>(cardId < 0 ? -cardId : cardId) % categories.count]
            .value);
    Ptr<wire::InventoryItem> item =
        shopBuilders->CreateBlueprint(carId, category, wire::UpgradeUnit::UNIT_1, plusPoints);
    const bool storageFull =
        held->PendingInventoryItems() && held->PendingInventoryItems()->Count() > 0;
    // The list sent is the complete new content: the old items copied, then the blueprint. Only
    // the list that grew is set on the partial profile.
    auto items = New<List<Ptr<wire::InventoryItem>>>();
    if (const auto& before = storageFull ? held->PendingInventoryItems() : held->InventoryItems())
      for (const auto& i : *before) items->Add(i);
    items->Add(item);
    if (storageFull)
      delta->SetPendingInventoryItems(items);
    else
      delta->SetInventoryItems(items);
    // Tells the caller which item in the list is the new one.
    response->SetInventoryItemId(item->Id());
  }
  response->SetProfile(delta);
  responseHandler->Handle(nullptr, response, {});
  onSuccess.Fire(response);
}

void OfflineGameEventManager::GetClanStats(std::optional<int32_t>,
                                           Callback<Ptr<wire::ClanRaceStats>> onSuccess,
                                           Callback<>) {
  onSuccess.Fire(teamBuilders->CreateClanRaceStats());
}

// --- real-time leagues ---

const std::string OfflineGameEventManager::NAME_DIVISION = [] {
  // Each of the 13 copies begins with a comma, so splitting the text at commas gives an empty
  // first field followed by 13 equal names.
  std::string name;
  for (int i = 0; i < 13; ++i) name += ",testDivisionName";
  return name;
}();

// Keeps one league status for all calls and hands it to the event. It is made on first use, unless
// SetRealtimeBetResponse has already put one in place, and afterwards only its expired times are
// moved on.
void OfflineGameEventManager::PrepareRealTime(const Ptr<GameEventModel>& model,
                                              Callback<> callback) {
  // A player the automation has not placed starts outside every division, as a server has
  // him before his first live race: the league holds no score of his.
  if (!response_) {
    SetRealtimeBetResponse(CreateActiveLeague(SecondsToLeagueHourEnd(), std::nullopt), nullptr,
                           nullptr, nullptr, nullptr, nullptr);
    // Set after the call above, which turns the flag off. It marks the league as this class's own,
    // and only such a league has its end moved on the hour; one supplied from outside keeps the
    // end it came with.
    hourlyLeague_ = true;
  }
  // The distance and the world's own league change on the hour, as a server's do: once the hour
  // has passed the answer counts to the next one, or the cards' timers would stay at 0.
  const int64_t now = settings->CurrentServerTimestamp();
  // At a time of 7300 the hour has 3500 seconds left, so the next change falls at 10800.
  const auto nextHour = static_cast<int32_t>(now + SecondsToLeagueHourEnd());
  if (response_->NextDistanceTime() <= now) response_->SetNextDistanceTime(nextHour);
  if (const Ptr<wire::RealtimeLeague>& league = response_->ActiveLeague();
      hourlyLeague_ && league && league->ActiveInterval() &&
      league->ActiveInterval()->Ends() <= now)
    league->ActiveInterval()->SetEnds(nextHour);
  Ptr<::PlayerCar> car = Current();
  Ptr<GameEvent> event = car && model ? car->FindEventByType(model->EventType) : nullptr;
  if (event) {
    // The event shares the status object, so the new times above show there too. After
    // SetRealtimeBetResponse makes another, the event keeps the old one until this line runs
    // again.
    event->RealtimeStatusResponse = response_;
    model->UpdateData(event);
  }
  callback.Fire();
}

// Replaces the whole status. Leagues passed as null are left unset, and without a distance the
// eighth of a mile is used.
void OfflineGameEventManager::SetRealtimeBetResponse(const Ptr<wire::RealtimeLeague>& active,
                                                     const Ptr<wire::RealtimeLeague>& completed,
                                                     const Ptr<wire::RealtimeLeague>& upcoming,
                                                     const Ptr<wire::RealtimeLeague>& activeTeam,
                                                     const Ptr<wire::RealtimeLeague>& completedTeam,
                                                     const Ptr<wire::RealtimeLeague>& upcomingTeam,
                                                     std::optional<wire::Distance> distance) {
  auto response = New<wire::SimpleRealtimeStatusResponse>();
  // The base award of 100 goes through the offline prize multiplier for real-time bets before it
  // is shown.
  response->SetFundsAward(
      DependencyInjector::Resolve<RacePrizeMultiplierRemoteConfigManager>()->ApplyOffline(
          wire::EventType::REALTIME_BET, 100));
  response->SetPlayersOnline(101);
  response->SetDistance(distance.value_or(wire::Distance::DISTANCE_1_8));
  response->SetNextDistanceTime(
      static_cast<int32_t>(settings->CurrentServerTimestamp() + SecondsToLeagueHourEnd()));
  auto fee = New<wire::RealtimeBet>();
  fee->SetCash(OfflineDragRealtimeGameManager::ENTRY_FEE);
  response->SetBetEntryFee(fee);
  if (active) response->SetActiveLeague(active);
  if (completed) response->SetCompletedLeague(completed);
  if (upcoming) response->SetUpcomingLeague(upcoming);
  if (activeTeam) response->SetActiveTeamLeague(activeTeam);
  if (completedTeam) response->SetCompletedTeamLeague(completedTeam);
  if (upcomingTeam) response->SetUpcomingTeamLeague(upcomingTeam);
  response_ = response;
  hourlyLeague_ = false;
}

// Gives 1 to 3600 and never 0: exactly on the hour a full hour is left, so an end time made from
// it always lies ahead.
int32_t OfflineGameEventManager::SecondsToLeagueHourEnd() const {
  constexpr int64_t kHour = 3600;
  const int64_t now = settings->CurrentServerTimestamp();
  // Adding an hour and taking the remainder again keeps the value positive even for a negative
  // time. At 7300 the remainder is 100, which leaves 3500.
  return static_cast<int32_t>(kHour - ((now % kHour) + kHour) % kHour);
}

// Puts the player in a division and gives him a score to match. The place is an index from 0, and
// one outside the list is moved to the nearest end.
void OfflineGameEventManager::SetPlayerPlace(wire::RealtimeLeague& league, int32_t place) {
  const auto& places = league.Places();
  const int32_t count = places ? places->Count() : 0;
  place = std::clamp(place, 0, std::max(count - 1, 0));
  // The second division's lower bound serves as the step between places; a list with fewer than
  // two has a step of 0.
  const int32_t band = count > 1 ? (*places)[1]->Score() : 0;
  league.SetPlace(place);
  // With a step of 300, place 2 gets 600 plus a random part drawn from the range 0 to 299. The
  // inner limit of 1 keeps the range from turning negative when the step is 0.
  league.SetScore(rnd_.Range(0, std::max(band - 1, 1)) + band * place);
}

// A running league has an end time and its divisions. Without a player place neither place nor
// score is set, which is how a player before his first live race is shown.
Ptr<wire::RealtimeLeague> OfflineGameEventManager::CreateActiveLeague(
    int32_t secondsToEnd, std::optional<int32_t> playerPlace) {
  auto league = New<wire::RealtimeLeague>();
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetEnds(static_cast<int32_t>(settings->CurrentServerTimestamp() + secondsToEnd));
  league->SetActiveInterval(interval);
  league->SetPlaces(CreatePlacesForIconsCheck());
  if (playerPlace) SetPlayerPlace(*league, *playerPlace);
  return league;
}

// A league still to come has only a start time: no end, no divisions and no place.
Ptr<wire::RealtimeLeague> OfflineGameEventManager::CreateUpcomingLeague(int32_t secondsToStart) {
  auto league = New<wire::RealtimeLeague>();
  auto interval = New<wire::UnixTimeInterval>();
  interval->SetStarts(static_cast<int32_t>(settings->CurrentServerTimestamp() + secondsToStart));
  league->SetActiveInterval(interval);
  return league;
}

// A finished league has divisions and a place but no interval. Unlike an active one it always
// places the player, at random if no place is given.
Ptr<wire::RealtimeLeague> OfflineGameEventManager::CreateCompletedLeague(
    std::optional<int32_t> playerPlace) {
  auto league = New<wire::RealtimeLeague>();
  league->SetPlaces(CreatePlacesForIconsCheck());
  if (playerPlace) {
    SetPlayerPlace(*league, *playerPlace);
  } else {
    // The range begins at 1, so a random place is never the lowest division; no score is set in
    // this case.
    league->SetPlace(rnd_.Range(1, league->Places()->Count() - 1));
  }
  return league;
}

Ptr<List<Ptr<wire::RealtimeLeaguePlace>>> OfflineGameEventManager::CreatePlacesForIconsCheck() {
  using K = PrizeType;
  auto places = New<List<Ptr<wire::RealtimeLeaguePlace>>>();
  // Divisions run from the lowest score up. SetPlayerPlace depends on this order, as it takes the
  // second entry's 300 as its step. Each division shows a different kind of prize.
  places->Add(CreateRealTimeLeaguePlace(0, CreatePrize({K::PrizeBoxes})));
  places->Add(CreateRealTimeLeaguePlace(300, CreatePrize({K::WildCards})));
  places->Add(CreateRealTimeLeaguePlace(400, CreatePrize({K::RedrawCards})));
  places->Add(CreateRealTimeLeaguePlace(600, CreatePrize({K::Funds})));
  places->Add(CreateRealTimeLeaguePlace(1000, CreatePrize({K::UpgradeCards, K::CarBoosterPower})));
  places->Add(CreateRealTimeLeaguePlace(1200, CreatePrize({K::Blueprints})));
  return places;
}

Ptr<wire::RealtimeLeaguePlace> OfflineGameEventManager::CreateRealTimeLeaguePlace(
    int32_t lowerScore, const Ptr<wire::Prize>& prize) {
  auto place = New<wire::RealtimeLeaguePlace>();
  place->SetMembers(rnd_.Range(1, 50));
  place->SetScore(lowerScore);
  place->SetPrize(prize);
  auto name = New<wire::Variant>();
  name->SetValue_string(NAME_DIVISION);
  place->SetLocalizedName(name);
  // The colour comes from the shared generator, while the member count above uses this object's
  // own, so drawing colours does not shift that sequence.
  place->SetColor(Random::Shared().Range(0, std::numeric_limits<int32_t>::max()));
  return place;
}

// Fills a prize with sample content for each kind asked for; the order of the kinds in the list
// does not matter. Blueprints and their improvers are made for the current car and are left out
// when there is none.
Ptr<wire::Prize> OfflineGameEventManager::CreatePrize(const std::vector<PrizeType>& kinds) {
  auto prize = New<wire::Prize>();
  auto has = [&](PrizeType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  Ptr<::PlayerCar> car = Current();
  // Each call sets the whole consumables field. If several consumable kinds are asked for
  // together, the one tested last below is the one that stays.
  auto consumables = [&](std::initializer_list<std::pair<wire::Consumable, int32_t>> entries) {
    prize->SetConsumables(OfflinePrizeParts::Consumables(entries));
  };
  auto improvers = [&](std::initializer_list<wire::UpgradeBlueprintImproverType> types) {
    if (!car) return;
    auto list = New<List<Ptr<wire::UpgradeBlueprintImprover>>>();
    for (auto type : types) list->Add(OfflineShopBuilders::CreateBlueprintImprover(*car, type));
    prize->SetBlueprintImprovers(list);
  };
  auto boosters = [&](std::initializer_list<wire::CarBooster> types) {
    prize->SetCarBoosters(OfflinePrizeParts::CarBoosters(types));
  };
  using C = wire::Consumable;
  using I = wire::UpgradeBlueprintImproverType;
  if (has(PrizeType::Funds)) prize->SetFunds(1200);
  if (has(PrizeType::Blueprints) && car) {
    auto list = New<List<Ptr<wire::UpgradeBlueprint>>>();
    // Makes three blueprints, numbered 0 to 2, for the current car.
    for (int32_t n = 0; n < 3; ++n) list->Add(shopBuilders->CreateBlueprint(*car, n));
    prize->SetBlueprints(list);
  }
  if (has(PrizeType::RedrawCards)) improvers({I::MODIFY_1, I::MODIFY_2, I::MODIFY_3});
  if (has(PrizeType::UpgradeCards)) improvers({I::UPGRADE_1, I::UPGRADE_2});
  if (has(PrizeType::Consumables)) consumables({{C::ENGINE_UPGRADE_KIT, 2}, {C::NITROUS_KIT, 4}});
  if (has(PrizeType::ConsumablesEngine)) consumables({{C::ENGINE_UPGRADE_KIT, 3}});
  if (has(PrizeType::ConsumablesNitrous)) consumables({{C::NITROUS_KIT, 5}});
  if (has(PrizeType::ConsumablesTire)) consumables({{C::TIRE_PREP, 6}});
  if (has(PrizeType::ConsumablesTransmission)) consumables({{C::TRANSMISSION_UPGRADE_KIT, 6}});
  if (has(PrizeType::WildCards))
    prize->SetWildCards(OfflinePrizeParts::WildCards({wire::WildCardType::BLUEPRINT_BLUE,
                                                      wire::WildCardType::BLUEPRINT_YELLOW,
                                                      wire::WildCardType::BLUEPRINT_BLACK}));
  if (has(PrizeType::PrizeCars)) prize->SetPrizeCars(OfflinePrizeParts::PrizeCars(-4, 333));
  // A random car sets a flag and also supplies a list of cars, which takes the place of the one
  // set just above if both kinds are asked for.
  if (has(PrizeType::RandomCar)) {
    prize->SetRandomCar(true);
    prize->SetPrizeCars(OfflinePrizeParts::PrizeCars(4));
  }
  if (has(PrizeType::PrizeBoxes))
    prize->SetPrizeBoxes(OfflinePrizeParts::PrizeBoxes(
        {wire::PrizeBoxType::BASIC, wire::PrizeBoxType::ELITE, wire::PrizeBoxType::PRO}));
  if (has(PrizeType::CarBoosters))
    boosters({wire::CarBooster::GRIP_BOOST, wire::CarBooster::NITRO_BOOST,
              wire::CarBooster::PERFECT_RT_BOOST});
  if (has(PrizeType::CarBoosterPower)) boosters({wire::CarBooster::POWER_BOOST});
  if (has(PrizeType::PremiumFunds)) prize->SetPremiumFunds(10);
  if (has(PrizeType::Coupons))
    prize->SetCoupons(OfflinePrizeParts::Coupons({{wire::Coupon::CUSTOMIZATION, 10}}));
  return prize;
}
