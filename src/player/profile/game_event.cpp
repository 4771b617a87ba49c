/*
 * Wraps one event record and answers what its next race looks like: index, opponent, distance,
 * track, bet, prizes and counts. Beside the record it keeps the prepare, start and end responses,
 * and storing a start response discards the end response and sometimes the prepare response. Many
 * getters go through ValidGames, which yields the offered opponents only while the prepare
 * response is valid; afterwards they fall back to the record's own fields, so a result can change
 * by the passing of time alone. The race index from Race() ties these getters together.
 */
#include "player/profile/game_event.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>

#include "core/log.h"
#include "core/time/device_clock.h"
#include "net/requests/requests_responses_formatter.h"
#include "player/config.h"
#include "player/settings.h"
#include "wire/CarClassTier.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/Config.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/OpponentCar.h"
#include "wire/OpponentGame.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RaceStartResponse.h"
#include "wire/RaceTrack.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/schema.h"

namespace {

constexpr const char* kValidnessPrefix = "GameEvent.GetPrepareValidnessLogString :: ";

// Cuts the milliseconds to whole seconds and prints them in the device's time zone, for the log
// text only.
std::string LocalDateTimeText(int64_t unixMs) {
  std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

// Records have no public way to drop a field; the flag table of the record's description does.
void ClearPresence(wire::Record& record, std::string_view field) {
  const wire::RecordInfo& info = record.Info();
  const wire::FieldDesc* desc = info.Find(field);
  // An unknown field name leaves the record untouched, without an error, so the name passed in
  // must match the record's description exactly.
  if (!desc) return;
  // The offset counts bytes from the start of the record object, hence the step through char*; the
  // flags there form one bool array indexed by the field's position. The field's value stays in
  // place, only its presence goes.
  auto* flags = reinterpret_cast<bool*>(reinterpret_cast<char*>(&record) + info.isset_offset);
  flags[desc->index] = false;
}

}  // namespace

GameEvent::GameEvent(Ptr<wire::Event> event) : event_(std::move(event)) {
  // Together with Update, which ignores null, this keeps event_ set for the object's whole life;
  // the methods below use it without a check.
  if (!event_) throw NullReferenceError("GameEvent needs an event record");
}

GameEvent::~GameEvent() = default;

void GameEvent::Update(Ptr<wire::Event> event) {
  if (event) event_ = std::move(event);
}

std::string GameEvent::ToString() const {
  return event_->ToString();
}

// The plain accessors from here on read and write the record itself. A value set through them
// therefore lasts only until Update puts another record in its place.
int32_t GameEvent::Id() const {
  return event_->Id();
}
wire::EventType GameEvent::EventTypeValue() const {
  return event_->Type();
}
wire::EventState GameEvent::State() const {
  return event_->State();
}
void GameEvent::SetState(wire::EventState value) {
  event_->SetState(value);
}
int32_t GameEvent::RaceCount() const {
  return event_->RaceCount();
}
void GameEvent::SetRaceCount(int32_t value) {
  event_->SetRaceCount(value);
}
void GameEvent::SetRace(int32_t value) {
  event_->SetRace(value);
}
int32_t GameEvent::Loss() const {
  return event_->Loss();
}
void GameEvent::SetLoss(int32_t value) {
  event_->SetLoss(value);
}
int32_t GameEvent::LossCount() const {
  return event_->LossCount();
}
void GameEvent::SetLossCount(int32_t value) {
  event_->SetLossCount(value);
}
bool GameEvent::UseOpponentCar() const {
  return event_->UseOpponentCar();
}
Ptr<wire::Price> GameEvent::ParticipationCost() const {
  return event_->ParticipationCost();
}
void GameEvent::SetParticipationCost(Ptr<wire::Price> value) {
  event_->SetParticipationCost(std::move(value));
}
Ptr<List<Ptr<wire::Prize>>> GameEvent::StagePrizes() const {
  return event_->RacePrizes();
}
Ptr<List<Ptr<wire::PlacePrize>>> GameEvent::PlacePrizes() const {
  return event_->PlacePrizes();
}
void GameEvent::SetPlacePrizes(Ptr<List<Ptr<wire::PlacePrize>>> value) {
  event_->SetPlacePrizes(std::move(value));
}
Ptr<List<int32_t>> GameEvent::EventStagesNumbers() const {
  return event_->EventStagesNumbers();
}
void GameEvent::SetEventStagesNumbers(Ptr<List<int32_t>> value) {
  event_->SetEventStagesNumbers(std::move(value));
}
Ptr<Map<int32_t, Ptr<wire::UpgradeBlueprint>>> GameEvent::BlueprintAwardsForRaces() const {
  return event_->RaceUpgradeBlueprintAwards();
}
Ptr<Map<int32_t, Ptr<wire::WildCard>>> GameEvent::WildCardAwardsForRaces() const {
  return event_->RaceWildcardAwards();
}
Ptr<Map<int32_t, Ptr<Map<int32_t, int32_t>>>> GameEvent::CouponAwardsForRaces() const {
  return event_->CouponAwards();
}
void GameEvent::SetCouponAwardsForRaces(Ptr<Map<int32_t, Ptr<Map<int32_t, int32_t>>>> value) {
  event_->SetCouponAwards(std::move(value));
}
Ptr<wire::CarIntroEventInfo> GameEvent::CarIntroInfo() const {
  return event_->CarIntroInfo();
}
void GameEvent::SetCarIntroInfo(Ptr<wire::CarIntroEventInfo> value) {
  event_->SetCarIntroInfo(std::move(value));
}
Ptr<wire::LeaderboardEventGroup> GameEvent::LeagueLeaderboardGroup() const {
  return event_->LeaderboardEventGroup();
}
void GameEvent::SetLeagueLeaderboardGroup(Ptr<wire::LeaderboardEventGroup> value) {
  event_->SetLeaderboardEventGroup(std::move(value));
}
Ptr<wire::Variant> GameEvent::LocalizedName() const {
  return event_->LocalizedName();
}
void GameEvent::SetLocalizedName(Ptr<wire::Variant> value) {
  event_->SetLocalizedName(std::move(value));
}
Ptr<wire::EventRestrictions> GameEvent::Restrictions() const {
  return event_->Restrictions();
}
wire::Distance GameEvent::ThriftDistance() const {
  // The record's distance alone, without the manual, realtime and opponent sources that Distance()
  // asks first.
  return event_->HasDistance() ? event_->Distance() : wire::Distance::DISTANCE_1;
}

const Ptr<Set<wire::CarBooster>>& GameEvent::UseCarBoosters() {
  // Made on first use and kept, so what a caller adds to the returned set is still there at the
  // next call.
  if (!useBoosters_) useBoosters_ = New<Set<wire::CarBooster>>();
  return useBoosters_;
}

const Ptr<Set<wire::CarBooster>>& GameEvent::PurchaseCarBoosters() {
  if (!purchaseBoosters_) purchaseBoosters_ = New<Set<wire::CarBooster>>();
  return purchaseBoosters_;
}

// --- caches -------------------------------------------------------------------------------

void GameEvent::UpdateRaceprepareResponseTime() {
  prepareTimeMs_ = DeviceUtcMs();
}

void GameEvent::SetRacePrepareResponse(Ptr<wire::RacePrepareResponse> value) {
  prepare_ = std::move(value);
  // Stamped before Race() is used below: Race() sees the offered opponents only through the
  // freshness check, and with an older stamp it could overlook the response just stored.
  UpdateRaceprepareResponseTime();
  if (!prepare_) return;
  Log::Info("Set prepare:\n" + LoggingExtensions::Dump(this));
  if (const auto games = prepare_->ShortOpponentGamesList(); games && games->Count() > 0) {
    int32_t race = Race();
    // Race() can return the record's own number, which may lie outside the offered list, so the
    // index is checked again and a null entry leaves the complexity as it was.
    if (race >= 0 && race < games->Count() && (*games)[static_cast<size_t>(race)])
      OpponentComplexity = (*games)[static_cast<size_t>(race)]->OpponentComplexity();
  }
  if (Type() == wire::EventType::SHORT_TERM_LEADERBOARD ||
      Type() == wire::EventType::LEAGUE_LEADERBOARD) {
    const auto& entry = prepare_->PlayerLeaderboardEntry();
    // A response without the player's entry resets the rank, so that the rank of an earlier
    // response is not shown on.
    WeeklyLeaderboardRank = entry ? entry->Rank() : kNoRank;
  }
}

void GameEvent::SetRaceStartResponse(Ptr<wire::RaceStartResponse> value) {
  start_ = std::move(value);
  // The end response belongs to an earlier race; it goes even when the new start response is null.
  end_ = nullptr;
  if (!start_) return;
  // Once the opponents are reset, the prepared games no longer describe the event. Without the
  // prepare response the getters use the start response and the record until another one is set.
  if (start_->ResetOpponents()) prepare_ = nullptr;
  Log::Info("Set start:\n" + LoggingExtensions::Dump(this));
}

void GameEvent::SetRaceEndResponse(Ptr<wire::RaceEndResponse> value) {
  end_ = std::move(value);
  if (end_) Log::Info("Set end:\n" + LoggingExtensions::Dump(this));
}

void GameEvent::ClearRaceResponces() {
  prepare_ = nullptr;
  start_ = nullptr;
  end_ = nullptr;
}

// --- validity -----------------------------------------------------------------------------

bool GameEvent::PrepareFresh() const {
  if (!prepareTimeMs_) return false;
  double minutes = static_cast<double>(DeviceUtcMs() - *prepareTimeMs_) / 60000.0;
  // Age is measured in fractions of a minute, and an age of exactly kPrepareValidMinutes still
  // counts as fresh.
  return !(minutes > kPrepareValidMinutes);
}

bool GameEvent::IsRacePrepareResponseValid() const {
  // Realtime bets are judged by their status response alone, so true here does not mean that
  // prepare_ is set.
  if (Type() == wire::EventType::REALTIME_BET) return static_cast<bool>(RealtimeStatusResponse);
  if (!prepare_ || !prepareTimeMs_) return false;
  if (!PrepareFresh()) return false;
  // A restriction error is a complete answer by itself: the response is valid although it may
  // offer no games.
  if (prepare_->EventRestrictionCheckError()) return true;
  const auto& offered = prepare_->ShortOpponentGames();
  return offered && offered->HasTimeCreated() && offered->HasGames() && offered->Games() &&
         offered->Games()->Count() > 0;
}

// Follows the checks of IsRacePrepareResponseValid for the prepare response and names the one that
// failed. A change to the conditions there has to be repeated here, or the log will contradict the
// decision.
std::string GameEvent::GetPrepareValidnessLogString() const {
  std::string text = kValidnessPrefix;
  if (!prepare_) return text + "racePrepareResponse is NULL";
  if (prepareTimeMs_ && PrepareFresh()) {
    if (prepare_->EventRestrictionCheckError()) return text + "VALID";
    const auto& offered = prepare_->ShortOpponentGames();
    if (!offered) return text + "RacePrepareResponse have no ShortOpponentGames";
    if (!offered->HasTimeCreated())
      text += "RacePrepareResponse have no ShortOpponentGames.TimeCreated";
    if (!offered->HasGames()) text += "RacePrepareResponse have no ShortOpponentGames.Games";
    const auto& games = offered->Games();
    // With games present the text ends here; it is the bare prefix unless the creation time was
    // missing.
    if (games && games->Count() > 0) return text;
    text += "RacePrepareResponse have invalid ShortOpponentGames.Games: [";
    text += std::to_string(games ? games->Count() : 0);
    text += "] ";
    if (games) {
      std::string items = "[";
      for (int32_t i = 0; i < games->Count(); ++i) {
        if (i) items += ", ";
        items += (*games)[static_cast<size_t>(i)] ? (*games)[static_cast<size_t>(i)]->ToString()
                                                  : "null";
      }
      text += items + "]";
    }
    return text;
  }
  // Reached when the response has no time stamp or is too old. The log then shows the stamp and
  // the age in whole minutes, rounded down: 150000 ms give 2.
  text += "racePrepareTime is invalid. ";
  if (prepareTimeMs_) text += LocalDateTimeText(*prepareTimeMs_);
  text += " // ";
  if (prepareTimeMs_) {
    text += std::to_string(static_cast<int64_t>(
        std::floor(static_cast<double>(DeviceUtcMs() - *prepareTimeMs_) / 60000.0)));
  } else {
    text += "--";
  }
  return text;
}

// --- derived values -----------------------------------------------------------------------

Ptr<List<Ptr<wire::ShortOpponentGame>>> GameEvent::ValidGames() const {
  // Both tests are needed, as a realtime bet can be valid without a prepare response. The result
  // may still be null when a restriction error made the response valid, so callers test it.
  if (!IsRacePrepareResponseValid() || !prepare_) return nullptr;
  return prepare_->ShortOpponentGamesList();
}

bool GameEvent::IsRaceable() const {
  return State() == wire::EventState::ASSIGNED || State() == wire::EventState::STARTED;
}

int32_t GameEvent::AttemptsLeft() const {
  // LossCount is the number of losses allowed and Loss the number taken: 3 allowed and 1 taken
  // leave 2.
  return event_->LossCount() - event_->Loss();
}

bool GameEvent::ParticipationCostPaid() const {
  const auto& cost = event_->ParticipationCost();
  // An event with a price counts as paid once it has left the ASSIGNED state; one without a price,
  // or with an amount of 0, counts as paid from the start.
  if (cost && cost->Amount() != 0) return State() != wire::EventState::ASSIGNED;
  return true;
}

// Starts from the record's race number and moves on only if that opponent has been used. The
// search begins at 0, so an earlier unused game wins over a later one: with race 1 stored and
// games 0 and 1 used, the result is 2. If all are used, the stored number stands.
int32_t GameEvent::Race() const {
  int32_t race = event_->Race();
  if (!IsRacePrepareResponseValid()) return race;
  auto current = GetShortOpponentGame(race);
  if (!current || !current->Used()) return race;
  for (int32_t i = 0; i < OpponentsCount(); ++i) {
    auto game = GetShortOpponentGame(i);
    if (game && !game->Used()) return i;
  }
  return race;
}

int32_t GameEvent::OpponentsCount() const {
  auto games = ValidGames();
  return games ? games->Count() : 0;
}

Ptr<wire::ShortOpponentGame> GameEvent::GetShortOpponentGame(int32_t index) const {
  auto games = ValidGames();
  // Callers may pass any index, also a race number beyond the offered list; null stands for no
  // such game, and a null entry in the list looks the same.
  if (!games || index < 0 || index >= games->Count()) return nullptr;
  return (*games)[static_cast<size_t>(index)];
}

Ptr<wire::ShortOpponentGame> GameEvent::GetShortOpponentGame() const {
  // Race() skips used games, so this is the opponent to race next, not always the one at the
  // record's race number.
  return GetShortOpponentGame(Race());
}

Ptr<wire::ShortOpponentCar> GameEvent::GetOpponentCar(int32_t index) const {
  auto game = GetShortOpponentGame(index);
  return game ? game->OpponentCar() : nullptr;
}

Ptr<wire::ShortOpponentCar> GameEvent::GetOpponentCar() const {
  return GetOpponentCar(Race());
}

// The first source that has a distance wins, from the most specific to the most general: manual
// choice, realtime status, the started game, the offered opponent, then the record. DISTANCE_1 is
// the last resort, so callers always get a value.
wire::Distance GameEvent::Distance() const {
  if (ManualDistance) return *ManualDistance;
  if (RealtimeStatusResponse && RealtimeStatusResponse->HasDistance())
    return RealtimeStatusResponse->Distance();
  if (start_ && start_->OpponentGame() && start_->OpponentGame()->RaceDetails() &&
      start_->OpponentGame()->RaceDetails()->HasDistance())
    return start_->OpponentGame()->RaceDetails()->Distance();
  if (auto game = GetShortOpponentGame(); game && game->HasDistance()) return game->Distance();
  if (event_->HasDistance()) return event_->Distance();
  return wire::Distance::DISTANCE_1;
}

// Has fewer sources than Distance(): only the manual choice and the record, and an empty result
// when neither has a surface.
std::optional<wire::Surface> GameEvent::Surface() const {
  if (ManualSurface) return ManualSurface;
  if (event_->HasSurface()) return event_->Surface();
  return std::nullopt;
}

bool GameEvent::WithTrafficLight() const {
  if (start_ && start_->OpponentGame()) return start_->OpponentGame()->WithTrafficLight();
  // The started game decides once there is one. Before that, an underground challenge reads its
  // first offered game whatever the race number is; other events read the current one.
  auto game = GetShortOpponentGame(Type() == wire::EventType::UNDERGROUND_CHALLENGE ? 0 : Race());
  return game ? game->WithTrafficLight() : false;
}

// Picks its target in the same order as WithTrafficLight, so that a value written here is the one
// read back. Without a started or offered game the value is dropped.
void GameEvent::SetWithTrafficLight(bool value) {
  if (start_ && start_->OpponentGame()) {
    start_->OpponentGame()->SetWithTrafficLight(value);
    return;
  }
  auto game = GetShortOpponentGame(Type() == wire::EventType::UNDERGROUND_CHALLENGE ? 0 : Race());
  if (game) game->SetWithTrafficLight(value);
}

wire::RaceTrack GameEvent::RaceTrack() const {
  const auto& tracks = event_->RaceTracks();
  int32_t race = Race();
  if (tracks && race >= 0 && race < tracks->Count())
    return static_cast<wire::RaceTrack>((*tracks)[static_cast<size_t>(race)]);
  // Stands in when the record has no tracks or the race lies outside their list.
  return wire::RaceTrack::AmsterdamDay;
}

void GameEvent::SetRaceTrack(wire::RaceTrack value) {
  const auto& tracks = event_->RaceTracks();
  int32_t race = Race();
  if (tracks) {
    if (race >= 0 && race < tracks->Count())
      (*tracks)[static_cast<size_t>(race)] = static_cast<int32_t>(value);
    // An existing list keeps its length: a race outside it changes nothing.
    return;
  }
  auto list = New<List<int32_t>>();
  list->Add(static_cast<int32_t>(value));
  event_->SetRaceTracks(list);
}

int32_t GameEvent::RaceBet() const {
  int32_t bet = event_->RaceCost();
  const auto& costs = event_->RaceCosts();
  int32_t race = Race();
  // The price of the single race comes on top of the event's common price: 100 plus 50 for this
  // race makes 150. A race outside the list costs the common price.
  if (costs && race >= 0 && race < costs->Count()) bet += (*costs)[static_cast<size_t>(race)];
  return bet;
}

std::string GameEvent::RaceCountString() const {
  // Race() counts from 0 and the text from 1: the first of 5 races reads "1/5".
  return std::to_string(Race() + 1) + "/" + std::to_string(event_->RaceCount());
}

Ptr<wire::RestrictionError> GameEvent::FirstRestrictionError() const {
  const auto& errors = event_->RestrictionErrors();
  return errors && errors->Count() > 0 ? (*errors)[static_cast<size_t>(0)] : nullptr;
}

void GameEvent::SetFirstRestrictionError(Ptr<wire::RestrictionError> value) {
  // The new list holds this error alone; errors stored before are gone from the record.
  auto list = New<List<Ptr<wire::RestrictionError>>>();
  list->Add(std::move(value));
  event_->SetRestrictionErrors(list);
}

std::vector<wire::RestrictionErrorCode> GameEvent::RestrictionErrorCodes() const {
  std::vector<wire::RestrictionErrorCode> codes;
  if (const auto& errors = event_->RestrictionErrors()) {
    for (const auto& error : *errors)
      if (error) codes.push_back(error->ErrorCode());
  }
  return codes;
}

std::optional<int32_t> GameEvent::GetCarIntroCarId() const {
  auto error = FirstRestrictionError();
  if (!error) return std::nullopt;
  auto code = error->ErrorCode();
  // The restriction ids are taken for a car only under these three codes; any other code gives no
  // car, even if it carries ids.
  if (code != wire::RestrictionErrorCode::INVALID_CAR_CLASS_TIER &&
      code != wire::RestrictionErrorCode::INVALID_CAR_MARK &&
      code != wire::RestrictionErrorCode::INVALID_CAR_MODEL)
    return std::nullopt;
  const auto& ids = error->Restrictions();
  if (!ids || ids->Count() == 0) return std::nullopt;
  return (*ids)[static_cast<size_t>(0)];
}

std::optional<int64_t> GameEvent::RaceCooldownExpire() const {
  if (!event_->HasRaceCooldownExpireTimestsamp()) return std::nullopt;
  return event_->RaceCooldownExpireTimestsamp();
}

void GameEvent::SetRaceCooldownExpire(int64_t unixSeconds) {
  // The record stores 32 bits, so the time has to fit into int32_t.
  event_->SetRaceCooldownExpireTimestsamp(static_cast<int32_t>(unixSeconds));
}

std::optional<int64_t> GameEvent::NextActivationTime() const {
  if (!event_->HasResyncEventTimestamp()) return std::nullopt;
  return event_->ResyncEventTimestamp();
}

void GameEvent::SetNextActivationTime(std::optional<int64_t> unixSeconds) {
  if (unixSeconds) {
    event_->SetResyncEventTimestamp(static_cast<int32_t>(*unixSeconds));
  } else {
    // NextActivationTime goes by the field's presence, not its value; storing 0 instead would read
    // back as an activation time of 0.
    ClearPresence(*event_, "resyncEventTimestamp");
  }
}

// --- counts -------------------------------------------------------------------------------

int32_t GameEvent::WinsCount() const {
  // The offered games know each race's outcome, so they are counted while valid; otherwise the
  // record's total is used.
  if (auto games = ValidGames()) {
    return static_cast<int32_t>(std::count_if(
        games->begin(), games->end(), [](const auto& g) { return g && g->Used() && g->Win(); }));
  }
  return event_->RaceWinsCount();
}

int32_t GameEvent::CompleteRacesCount() const {
  if (auto games = ValidGames()) {
    return static_cast<int32_t>(
        std::count_if(games->begin(), games->end(), [](const auto& g) { return g && g->Used(); }));
  }
  return event_->RaceWinsCount();
}

int32_t GameEvent::RestRacesCount() const {
  if (auto games = ValidGames()) {
    return static_cast<int32_t>(
        std::count_if(games->begin(), games->end(), [](const auto& g) { return g && !g->Used(); }));
  }
  // Tested before the subtraction, because a completed event has no race left even when some were
  // lost: 3 wins of 5 would otherwise give 2.
  if (State() == wire::EventState::COMPLETED) return 0;
  return event_->RaceCount() - event_->RaceWinsCount();
}

int32_t GameEvent::LosesCount() const {
  // When the event is over, every race that was not won is a loss: 5 races with 3 wins give 2.
  // This comes before the offered games, which therefore have no say in a completed event.
  if (State() == wire::EventState::COMPLETED) return event_->RaceCount() - event_->RaceWinsCount();
  if (auto games = ValidGames()) {
    return static_cast<int32_t>(std::count_if(
        games->begin(), games->end(), [](const auto& g) { return g && g->Used() && !g->Win(); }));
  }
  // While the event runs, the race number stands for the races already run: at race 3 with 1 win
  // there are 2 losses.
  return event_->Race() - event_->RaceWinsCount();
}

int32_t GameEvent::GetRestWinsCount(const Settings& settings) const {
  int32_t threshold = 0;
  if (settings.Config() && settings.Config()->GetThriftData())
    threshold = settings.Config()->GetThriftData()->TeamTournamentWinsCountThreshold();
  // The + 1 sets the goal one win above the threshold: with a threshold of 3 and 1 win, 3 more are
  // needed, and from 4 wins on the result is 0. Without a configuration the threshold is 0.
  return std::max(0, threshold - WinsCount() + 1);
}

// Copies the race's coupons into a new map, empty when there are none, so callers can change the
// result without touching the record.
Ptr<Map<int32_t, int32_t>> GameEvent::GetCouponsPrize(int32_t race) const {
  auto prize = New<Map<int32_t, int32_t>>();
  const auto& awards = event_->CouponAwards();
  if (awards && awards->Contains(race)) {
    if (const auto& entry = awards->Get(race))
      for (const auto& [id, amount] : *entry) prize->Set(id, amount);
  }
  return prize;
}

Ptr<Map<int32_t, int32_t>> GameEvent::GetConsumablesPrize(int32_t race) const {
  auto prize = New<Map<int32_t, int32_t>>();
  const auto& awards = event_->RaceConsumableAwards();
  if (awards && awards->Contains(race)) {
    if (const auto& entry = awards->Get(race))
      for (const auto& [id, amount] : *entry) prize->Set(id, amount);
  }
  // The event's own award is paid with the last race, which is index 4 of 5, and is added to that
  // race's award: 2 of an item for the race and 3 for the event make 5.
  if (race >= event_->RaceCount() - 1 && event_->HasConsumableAward() &&
      event_->ConsumableAward()) {
    for (const auto& [id, amount] : *event_->ConsumableAward())
      prize->Set(id, (prize->Contains(id) ? prize->Get(id) : 0) + amount);
  }
  return prize;
}

// --- team views ---------------------------------------------------------------------------

wire::TeamEventStage GameEvent::TeamEventCurrentDay() const {
  const auto& info = event_->TeamEventInfo();
  // Without team data the stage is the enum's zero value.
  return info ? info->TeamEventStage() : wire::TeamEventStage{};
}

Ptr<wire::TeamEventRestrictions> GameEvent::TeamEventRestrictions() const {
  const auto& info = event_->TeamEventInfo();
  return info ? info->Restrictions() : nullptr;
}

Ptr<List<Ptr<wire::CarClassTier>>> GameEvent::TeamEventRequireClasses() const {
  auto restrictions = TeamEventRestrictions();
  // Null means that no class list is set, which callers can tell from an empty list. Otherwise the
  // tiers go into a new list, so adding to it leaves the record as it is.
  if (!restrictions || !restrictions->CarClassTiers()) return nullptr;
  auto list = New<List<Ptr<wire::CarClassTier>>>();
  for (const auto& tier : *restrictions->CarClassTiers()) list->Add(tier);
  return list;
}

int32_t GameEvent::TeamEventRequireCarId() const {
  auto restrictions = TeamEventRestrictions();
  // 0 stands for no restrictions on record; the team counts below use 0 in the same way when there
  // is no team data.
  return restrictions ? restrictions->CarModel() : 0;
}

int32_t GameEvent::TeamEventTeamsRegistered() const {
  const auto& info = event_->TeamEventInfo();
  return info ? info->Teams() : 0;
}

int32_t GameEvent::TeamEventUsersRegistered() const {
  const auto& info = event_->TeamEventInfo();
  return info ? info->Users() : 0;
}

int32_t GameEvent::TeamEventMembersRegistered() const {
  const auto& info = event_->TeamEventInfo();
  return info ? info->TeamMembers() : 0;
}

int32_t GameEvent::CollectedTeamPoints() const {
  const auto& info = event_->TeamEventInfo();
  return info ? info->TeamPoints() : 0;
}

Ptr<wire::TeamEventInfo> GameEvent::TeamEventInfo() {
  // Unlike the getters above, this one stores an empty info in the record when there is none, so
  // callers can write through the result. From then on those getters read that object instead of
  // taking their fallback.
  if (!event_->TeamEventInfo()) event_->SetTeamEventInfo(New<wire::TeamEventInfo>());
  return event_->TeamEventInfo();
}
