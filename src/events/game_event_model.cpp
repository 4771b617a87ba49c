/*
 * Turns player-car events and server answers into the view data that tiles and briefings show.
 * Init either marks a model locked, when there is no event, or records the event's id and passes
 * the event to UpdateData. The base UpdateData fills common fields first, then the player and
 * opponent cards, then calls UpdateSpecificData, where each event type adds to or overrides what
 * was set before. The real-time bet, underground and short-term models also replace or wrap
 * UpdateData itself. Fake models, built from leaderboard statistics or from nothing, skip that
 * path and set their fields directly. Underground updates also write the chosen distance back to
 * the event.
 */
#include "events/game_event_model.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "career/race_awards_model.h"
#include "cars/car_asset_manager.h"
#include "cars/car_class_level_extensions.h"
#include "cars/car_info_view.h"
#include "core/log.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/resources.h"
#include "events/game_event_manager.h"
#include "events/restrictions/event_restrictions.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "teams/teams_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Car.h"
#include "wire/CarClassTier.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CountryGroup.h"
#include "wire/Coupon.h"
#include "wire/Distance.h"
#include "wire/Event.h"
#include "wire/EventRestrictions.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeaderboardEventLeague.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/LeagueLevelRating.h"
#include "wire/Opponent.h"
#include "wire/PlacePrize.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/Profile.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheCostAndAward.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RacePrepareResponse.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeLeague.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/ShortOpponentCar.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/ShortTermLeaderboardStats.h"
#include "wire/SimpleRealtimeStatusResponse.h"
#include "wire/Surface.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventInfo.h"
#include "wire/TeamEventRegisterResponse.h"
#include "wire/TeamEventRegistrationInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamEventStage.h"
#include "wire/TeamLogo.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/Variant.h"
#include "wire/WildCard.h"
#include "wire/record.h"
#include "wire/thrift_extensions.h"

// The second argument names the base type and the rest lists the reflected fields. Logo,
// Complexity and Awards are filled by MakeOpponent but are not in this list, so they are reached
// through the C++ members.
REFLECT(GameEventOpponentModel, Object, FIELD(BrandIcon), FIELD(PassedWin), FIELD(PassedLose),
        FIELD(Position), FIELD(Name), FIELD(TeamName), FIELD(ClanLogo), FIELD(CarName),
        FIELD(CarBrand), FIELD(RankIcon), FIELD(CountryIcon), FIELD(RatingLadderPosition),
        FIELD(RatingLadderTimeMs), FIELD(CarId), FIELD(PotentialRank));
REFLECT(TeamEventInfoModel, Object, FIELD(Name), FIELD(IsServerInProgress), FIELD(IsAssigned),
        FIELD(IsStarted), FIELD(RequireCarId), FIELD(NextDayStartTime), FIELD(CurrentDay),
        FIELD(TeamsCount), FIELD(ParticipantsCount), FIELD(MembersCount), FIELD(Assignable),
        FIELD(PointsCollected), FIELD(RestRacesInfo));
REFLECT(GameEventModel, Object, FIELD(EventName), FIELD(ErrorMessage), FIELD(IsRaceable),
        FIELD(IsFake), FIELD(EventId), FIELD(IsReady), FIELD(IsLocked), FIELD(IsCompleted),
        FIELD(DistanceString), FIELD(UndergroundPrize), FIELD(IsReactionRace),
        FIELD(StageTempString), FIELD(TotalStages), FIELD(CurrentRace), FIELD(IsHaveBet),
        FIELD(Bet), FIELD(IsStarted), FIELD(NumTriesLeft), FIELD(NumRacesLeft), FIELD(EntranceFee),
        FIELD(CarName), FIELD(CarClass));
REFLECT(GameEventWithRestrictionsModel, GameEventModel, FIELD(YourPosition), FIELD(OpponentCarId),
        FIELD(IsInTop), FIELD(OpponentIsPlayer), FIELD(YourBestTime), FIELD(NextOpponentRival));
REFLECT(GameShortTermEventModel, GameEventWithRestrictionsModel);
REFLECT(GameLeagueLeaderboardEventModel, GameEventWithRestrictionsModel, FIELD(LeagueGroupNumber),
        FIELD(LeagueName));
REFLECT(GameRealtimeBetEventModel, GameEventModel, FIELD(RacersOnline), FIELD(NextDistanceTime));
REFLECT(GameTeamEventModel, GameEventModel, FIELD(UpdatedFromRegisterResponse));
REFLECT(GameUCEventModel, GameEventModel);
REFLECT(GameCarIntroEventModel, GameEventModel);

namespace {

// The enum's own name serves as the localization key, so a new distance value needs a text under
// exactly that name.
std::string DistanceName(wire::Distance distance) {
  return Localize(std::string(wire::EnumName(distance)));
}

// Returns null at the first missing link: settings, profile, car list or an empty list. The count
// is tested before the current car is asked for, and callers treat null as "no car" and leave the
// car fields as they are or use a fallback.
Ptr<PlayerCar> CurrentCarOf(const Settings* settings) {
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars) return nullptr;
  auto& cars = *settings->Profile()->PlayerCars;
  return cars.Count() > 0 ? cars.CurrentCar() : nullptr;
}

// The profile's server time in Unix seconds, 0 without settings.
int64_t ServerNow(const Settings* settings) {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

// Lets callers build texts without checking the injected manager. A null error may be passed too,
// because the manager answers it with an empty text, and UpdateMainData relies on that for events
// without a restriction.
std::string RestrictionText(GameEventManager* manager, const Ptr<wire::RestrictionError>& error) {
  return manager ? manager->GetRestrictionErrorMessage(error) : std::string();
}

}  // namespace

GameEventOpponentModel::GameEventOpponentModel() = default;
GameEventOpponentModel::~GameEventOpponentModel() = default;
TeamEventInfoModel::TeamEventInfoModel() = default;
TeamEventInfoModel::~TeamEventInfoModel() = default;
GameShortTermEventModel::GameShortTermEventModel() = default;
GameShortTermEventModel::~GameShortTermEventModel() = default;
GameLeagueLeaderboardEventModel::GameLeagueLeaderboardEventModel() = default;
GameLeagueLeaderboardEventModel::~GameLeagueLeaderboardEventModel() = default;
GameRealtimeBetEventModel::GameRealtimeBetEventModel() = default;
GameRealtimeBetEventModel::~GameRealtimeBetEventModel() = default;
GameUCEventModel::GameUCEventModel() = default;
GameUCEventModel::~GameUCEventModel() = default;
GameCarIntroEventModel::GameCarIntroEventModel() = default;
GameCarIntroEventModel::~GameCarIntroEventModel() = default;
GameTeamEventModel::~GameTeamEventModel() = default;

// --- base -----------------------------------------------------------------------------------

GameEventModel::GameEventModel() : Distance(wire::Distance::DISTANCE_0) {
  DependencyInjector::InjectObject(*this);
}

GameEventModel::~GameEventModel() = default;

void GameEventModel::Init(wire::EventType type, const Ptr<GameEvent>& event) {
  if (event) {
    // The id has to be set before UpdateData, because the base version refuses an event whose id
    // differs from the model's. A new model would otherwise reject its own first event.
    EventId = event->Id();
    UpdateData(event);
    return;
  }
  SetLockedState(type, Localize(std::string(wire::EnumName(type))));
}

// Sets only the name, the lock and the type. Everything else keeps its initial value, including
// EventId, so a locked model is not tied to an event.
void GameEventModel::SetLockedState(wire::EventType type, std::string name) {
  EventName = std::move(name);
  IsLocked = true;
  EventType = type;
}

void GameEventModel::UpdateData(const Ptr<GameEvent>& event) {
  if (!event) return;
  // A model stays bound to one event for its life. An event with another id is logged and ignored,
  // leaving the old data untouched, so one tile cannot end up showing a mixture of two events.
  if (EventId != event->Id()) {
    Log::Info("Tried update model with Id [" + std::to_string(EventId) + "] with GameEvent [" +
              std::to_string(event->Id()) + "]{" + event->ToString() + "}");
    return;
  }
  // The order matters. UpdatePlayers reads the EventType that UpdateMainData sets, and
  // UpdateSpecificData comes last so that a subclass can override common values such as Distance,
  // IsRaceable and IsCompleted.
  UpdateMainData(event);
  UpdatePlayers(event);
  UpdateSpecificData(event);
}

void GameEventModel::UpdateSpecificData(const Ptr<GameEvent>&) {}

void GameEventModel::UpdateMainData(const Ptr<GameEvent>& event) {
  const auto& record = event->Thrift();
  // Clears a lock left by SetLockedState, so a model that receives a real event stops being
  // locked.
  IsLocked = false;
  EventType = record->Type();
  EventName = event->Name;
  IsRaceable =
      record->State() == wire::EventState::ASSIGNED || record->State() == wire::EventState::STARTED;
  IsCompleted = record->State() == wire::EventState::COMPLETED;
  Distance = event->Distance();
  DistanceString = DistanceName(Distance);
  IsReactionRace = event->WithTrafficLight();
  StageTempString = Format("{0} {1}", Localize("labelStage"), event->RaceCountString());
  TotalStages = record->RaceCount();
  CurrentRace = event->Race();
  Bet = event->RaceBet();
  IsHaveBet = Bet > 0;
  // Adds up the funds of the race prizes and skips null entries. Prizes of 500, 700 and 800 give
  // "2000", and a missing list gives "0".
  int64_t prize = 0;
  if (const auto& prizes = record->RacePrizes())
    for (const auto& p : *prizes)
      if (p) prize += p->Funds();
  UndergroundPrize = std::to_string(prize);
  ErrorMessage = RestrictionText(gameEventManager.get(), event->FirstRestrictionError());
  // A prepare answer that is still valid has the last word over the synced record. If it carries a
  // restriction error, that text replaces the record's; if it carries none, the message is cleared
  // even when the record still reports a failed check. Without a valid answer the record's text
  // stays.
  if (event->IsRacePrepareResponseValid()) {
    const auto& prepare = event->RacePrepareResponse();
    ErrorMessage =
        prepare && prepare->EventRestrictionCheckError()
            ? RestrictionText(gameEventManager.get(), prepare->EventRestrictionCheckError())
            : std::string();
  }
  RaceCooldownExpire = event->RaceCooldownExpire();
  NextActivationTime = event->NextActivationTime();
}

void GameEventModel::UpdatePlayers(const Ptr<GameEvent>& event) {
  // The cards are built anew at every update, so a view must not hold on to a card from before it.
  // Without a profile the player card still exists, with its name and pictures left empty.
  Player = New<GameEventOpponentModel>();
  if (settings && settings->Profile()) {
    const auto& profile = settings->Profile()->Thrift();
    if (profile) {
      Player->Name = profile->Username();
      Player->ClanLogo = "logo" + std::to_string(profile->Clan());
      Player->CountryIcon = "country_" + std::to_string(profile->CountryId());
    }
    if (auto car = CurrentCarOf(settings.get())) {
      if (auto rating = settings->Profile()->GetRating(car->Id()))
        Player->RankIcon = rating->IconName();
      Player->CarName = car->ModelName();
      Player->CarId = car->CarId();
    }
  }
  Player->Awards = New<RaceAwardsModel>();
  // -1 means that there is no ladder position or time; opponent cards start with the same value.
  Player->RatingLadderPosition = Player->RatingLadderTimeMs = -1;

  Opponents = New<List<Ptr<GameEventOpponentModel>>>();
  int32_t count = event->OpponentsCount();
  // Adds one card per index, even where no opponent game exists, so that an index into Opponents
  // equals the race index. The selection below depends on this.
  for (int32_t i = 0; i < count; ++i) Opponents->Add(MakeOpponent(event, i));

  // For the other types the opponent is fixed by the zero-based race number: race 2 of 5 selects
  // the third card, whose Position is 3. A race outside the list selects null. Team and
  // underground events skip this step, so an update leaves their SelectedOpponent unchanged.
  if (EventType != wire::EventType::TEAM_TOURNAMENT &&
      EventType != wire::EventType::UNDERGROUND_CHALLENGE) {
    int32_t race = event->Race();
    SelectedOpponent =
        race >= 0 && race < Opponents->Count() ? (*Opponents)[static_cast<size_t>(race)] : nullptr;
  }
}

// Builds the awards for a card, or returns null unless the event is assigned or started and a
// valid prepare answer holds a race cache with an entry for the current race. Two indices are in
// play: with race 1 and index 3, funds, team points, blueprint and wild card come from race 1,
// while consumables and coupons come from card 3.
Ptr<RaceAwardsModel> GameEventModel::OpponentAwards(const GameEvent& event, int32_t index) {
  const auto state = event.State();
  if (state != wire::EventState::ASSIGNED && state != wire::EventState::STARTED) return nullptr;
  if (!event.IsRacePrepareResponseValid()) return nullptr;
  const auto& prepare = event.RacePrepareResponse();
  const auto& signedCache = prepare ? prepare->RaceCacheSigned() : nullptr;
  Ptr<wire::RaceCache> cache = signedCache ? signedCache->RaceCacheObject() : nullptr;
  const auto& list = cache ? cache->RaceAwards() : nullptr;
  // Every card shows what the coming race pays; only the kits and coupons are the card's own.
  const int32_t race = event.Race();
  if (!list || race < 0 || race >= list->Count()) return nullptr;
  const auto& entry = (*list)[static_cast<size_t>(race)];
  if (!entry) return nullptr;
  auto awards = New<RaceAwardsModel>();
  awards->RacePrize = entry->FundsAward();
  const auto& blueprints = event.BlueprintAwardsForRaces();
  // A blueprint counts if either source has it: the event's list of awarded races or the race
  // entry itself. A wild card is looked up only in the event's list.
  awards->HaveBlueprintPrize = (blueprints && blueprints->Contains(race)) || entry->Blueprint();
  const auto& wildCards = event.WildCardAwardsForRaces();
  awards->HaveWildcardPrize = wildCards && wildCards->Contains(race);
  awards->TeamPointsPrize = entry->TeamPoints();
  awards->HaveTeamPointsPrize = awards->TeamPointsPrize > 0;
  awards->RewardConsumables = RaceAwardsModel::ConsumablesOf(event.GetConsumablesPrize(index));
  const auto coupons = event.GetCouponsPrize(index);
  // Coupons are keyed by the enum's integer value, hence the cast. No coupon list, or none of this
  // kind, gives 0.
  const auto customization = static_cast<int32_t>(wire::Coupon::CUSTOMIZATION);
  awards->CustomizationCouponsPrize =
      coupons && coupons->Contains(customization) ? coupons->Get(customization) : 0;
  return awards;
}

Ptr<GameEventOpponentModel> GameEventModel::MakeOpponent(const Ptr<GameEvent>& event,
                                                         int32_t index) {
  auto card = New<GameEventOpponentModel>();
  auto game = event->GetShortOpponentGame(index);
  card->Position = index + 1;
  card->RatingLadderPosition = card->RatingLadderTimeMs = -1;
  // A missing game still yields a card with its position, here without name, car or awards.
  // Returning null instead would leave holes in Opponents, which is read by race index.
  if (!game) return card;
  // Both flags stay false until the game has been used, so together they tell three cases apart:
  // not raced, won and lost.
  card->PassedWin = game->Used() && game->Win();
  card->PassedLose = game->Used() && !game->Win();
  if (const auto& opponent = game->Opponent()) {
    card->Name = opponent->Name();
    card->TeamName = opponent->TeamName();
    card->Logo = opponent->TeamLogo();
    card->ClanLogo = "logo" + std::to_string(opponent->Clan());
    card->CountryIcon = "country_" + std::to_string(opponent->CountryId());
    const auto& rating = opponent->LeagueLevelRating();
    // An opponent without a rating gets the icon of the initial rating. The player's card differs:
    // without a rating for the current car its icon stays empty.
    card->RankIcon = (rating ? rating : wire::LeagueLevelRating::Initial())->IconName();
  }
  card->Complexity = game->OpponentComplexity();
  if (const auto& car = game->OpponentCar()) {
    card->CarId = car->CarId();
    card->PotentialRank = car->PotentialRank();
    // The opponent's record has just the car id, so the name comes from the catalogue. An id that
    // the catalogue does not know leaves the name empty.
    auto stock = settings && settings->Cars() ? settings->Cars()->Item(car->CarId()) : nullptr;
    card->CarName = stock ? stock->ModelName() : std::string();
  }
  card->Awards = OpponentAwards(*event, index);
  return card;
}

// --- restrictions ---------------------------------------------------------------------------

GameEventWithRestrictionsModel::~GameEventWithRestrictionsModel() = default;

// Runs after the common fields are set and replaces some of them. Distance is taken from the
// server record, with DISTANCE_1 when the record has none, and IsRaceable is narrowed by the
// restriction checks.
void GameEventWithRestrictionsModel::UpdateSpecificData(const Ptr<GameEvent>& event) {
  const auto& record = event->Thrift();
  Distance = record->HasDistance() ? record->Distance() : wire::Distance::DISTANCE_1;
  EventRestrictions = New<::EventRestrictions>();
  bool restricted = false;
  if (record->Restrictions() && settings) {
    // The failed-check codes are fetched once and used twice: to fill the pass flags and texts,
    // and to decide whether the event is restricted. A record without restrictions, or a model
    // without settings, counts as unrestricted.
    auto codes = event->RestrictionErrorCodes();
    EventRestrictions->FillRestrictions(codes, record->Restrictions(), *settings);
    restricted = !codes.empty();
  }
  bool valid = event->IsRacePrepareResponseValid();
  const auto& prepare = event->RacePrepareResponse();
  int64_t profileId = settings && settings->Profile() ? settings->Profile()->Id() : 0;
  // The leaderboard entry from a valid prepare answer is preferred, since it has the rival's user,
  // car and time. Times arrive in milliseconds and are kept in seconds, so 12345 becomes 12.345.
  // Without such an entry the car comes from the event's opponent for the current race, or is 0,
  // and the time is 0.
  if (valid && prepare && prepare->OpponentLeaderboardEntry()) {
    const auto& entry = prepare->OpponentLeaderboardEntry();
    OpponentIsPlayer = entry->UserId() == profileId;
    OpponentCarId = entry->CarId();
    NextOpponentRival = static_cast<float>(entry->TimeInMillis()) / 1000.0f;
  } else {
    OpponentIsPlayer = false;
    auto car = event->GetOpponentCar(event->Race());
    OpponentCarId = car ? car->CarId() : 0;
    NextOpponentRival = 0;
  }
  if (valid && prepare && prepare->PlayerLeaderboardEntry()) {
    YourPosition = prepare->PlayerLeaderboardEntry()->Rank();
    YourBestTime = static_cast<float>(prepare->PlayerLeaderboardEntry()->TimeInMillis()) / 1000.0f;
  } else {
    YourPosition = 0;
    YourBestTime = 0;
  }
  // Both conditions must hold: no failed restriction, and a state of assigned or started. An
  // assigned event with one failed code is therefore not raceable, although UpdateMainData had
  // just marked it so.
  IsRaceable = !restricted && (record->State() == wire::EventState::ASSIGNED ||
                               record->State() == wire::EventState::STARTED);
  PlacePrizes = record->PlacePrizes();
  Surface = event->Surface();
}

// --- short-term leaderboard -----------------------------------------------------------------

void GameShortTermEventModel::UpdateData(const Ptr<GameEvent>& event) {
  GameEventModel::UpdateData(event);
  // An activation time that has already passed in server time closes the event: the countdown is
  // dropped and the event shows as completed and not raceable. This must follow the base update,
  // which sets all three fields again from the event.
  if (NextActivationTime && *NextActivationTime < ServerNow(settings.get())) {
    NextActivationTime.reset();
    IsCompleted = true;
    IsRaceable = false;
  }
}

// Fills a model that has no GameEvent behind it, so the id, rank and prizes come from the
// statistics. Without statistics it is still a completed, non-raceable tile with a generic name
// and empty restrictions, and EventId is left as it was.
void GameShortTermEventModel::SetFakeData(const Ptr<wire::ShortTermLeaderboardStats>& stats) {
  EventName = stats && stats->EventLocalizedName()
                  ? LocalizationExtensions::ParseServerLocalization(stats->EventLocalizedName())
                  : Localize("SHORT_TERM_LEADERBOARD");
  IsRaceable = false;
  IsFake = true;
  IsCompleted = true;
  EventType = wire::EventType::SHORT_TERM_LEADERBOARD;
  EventRestrictions = New<::EventRestrictions>();
  if (!stats) return;
  EventId = stats->EventId();
  YourPosition = stats->Rank();
  IsInTop = stats->IsInTop();
  PlacePrizes = stats->PlacePrizes();
}

// --- league leaderboard ---------------------------------------------------------------------

void GameLeagueLeaderboardEventModel::ApplyGroup() {
  League = EventGroup->League();
  CountryGroup = EventGroup->CountryGroup();
  // A missing, zero or negative group number gives no text. Gold has a text of its own without a
  // number, while bronze or silver in group 12 shows the group label with "12" joined directly to
  // it.
  if (!EventGroup->HasGroupNumber() || EventGroup->GroupNumber() <= 0) {
    LeagueGroupNumber.clear();
  } else if (League == wire::LeaderboardEventLeague::GOLD) {
    LeagueGroupNumber = Localize("labelStWeeklyGroupGold");
  } else {
    LeagueGroupNumber = Localize("labelStWeeklyGroup") + std::to_string(EventGroup->GroupNumber());
  }
  // The texts of the region and the league; any other value has none.
  static constexpr std::pair<wire::CountryGroup, const char*> kRegions[] = {
      {wire::CountryGroup::A, "labelStWeeklyReg1"},
      {wire::CountryGroup::B, "labelStWeeklyReg2"},
      {wire::CountryGroup::C, "labelStWeeklyReg3"},
      {wire::CountryGroup::D, "labelStWeeklyReg4"}};
  static constexpr std::pair<wire::LeaderboardEventLeague, const char*> kLeagues[] = {
      {wire::LeaderboardEventLeague::BRONZE, "labelStWeeklyBronze"},
      {wire::LeaderboardEventLeague::SILVER, "labelStWeeklySilver"},
      {wire::LeaderboardEventLeague::GOLD, "labelStWeeklyGold"}};
  // Searches either table by value and localizes the key found. An unknown value gives an empty
  // string, and the spaces around it in LeagueName remain.
  auto textOf = [](const auto& rows, auto value) {
    for (const auto& [row, key] : rows)
      if (row == value) return Localize(key);
    return std::string();
  };
  LeagueName = textOf(kRegions, CountryGroup) + " " + textOf(kLeagues, League) + " " +
               Localize("labelStWeeklyLeague");
  std::string logo = LeagueLogoPicture(League);
  LeagueLogoTexture = logo.empty() ? nullptr : Texture2D::Load("ui/" + logo + ".svg");
}

std::string GameLeagueLeaderboardEventModel::LeagueLogoPicture(
    wire::LeaderboardEventLeague league) {
  std::string name(wire::EnumName(league));
  if (name.empty()) return {};
  // The picture name needs lower case, so an enum name SILVER ends in "weekly_silver". The cast to
  // unsigned char is needed because tolower has undefined behaviour for negative char values.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "sprites/GameEvents/weekly_" + name;
}

void GameLeagueLeaderboardEventModel::UpdateSpecificData(const Ptr<GameEvent>& event) {
  EventGroup = event->LeagueLeaderboardGroup();
  // An event without a group is shown as bronze, region A, group 1. The default is stored on the
  // model and not on the event, so the next update looks at the event's own group again.
  if (!EventGroup) {
    EventGroup = New<wire::LeaderboardEventGroup>();
    EventGroup->SetLeague(wire::LeaderboardEventLeague::BRONZE);
    EventGroup->SetCountryGroup(wire::CountryGroup::A);
    EventGroup->SetGroupNumber(1);
  }
  ApplyGroup();
  GameEventWithRestrictionsModel::UpdateSpecificData(event);
}

void GameLeagueLeaderboardEventModel::SetFakeData(const Ptr<wire::LeagueLeaderboardStats>& stats) {
  // The stats' server-localized event name; without stats, the event type's own name.
  EventName = stats && stats->EventLocalizedName()
                  ? LocalizationExtensions::ParseServerLocalization(stats->EventLocalizedName())
                  : Localize("LEAGUE_LEADERBOARD");
  ErrorMessage.clear();
  // The flags are set one by one because no event passes through UpdateMainData here. A fake model
  // is finished by definition: it can be looked at, but not raced.
  IsFake = true;
  IsCompleted = true;
  IsReady = IsLocked = IsReactionRace = IsHaveBet = IsStarted = IsRaceable = false;
  EventType = wire::EventType::LEAGUE_LEADERBOARD;
  DistanceString = DistanceName(Distance);
  Distance = wire::Distance::DISTANCE_0;
  EventRestrictions = New<::EventRestrictions>();
  // Without statistics the method stops before a group exists, so the league texts and logo keep
  // their earlier values. ApplyGroup is reached only once EventGroup is set.
  if (!stats) return;
  EventId = stats->EventId();
  EventGroup = stats->LeaderboardEventGroup();
  if (!EventGroup) {
    EventGroup = New<wire::LeaderboardEventGroup>();
    EventGroup->SetLeague(wire::LeaderboardEventLeague::BRONZE);
    EventGroup->SetCountryGroup(wire::CountryGroup::A);
    EventGroup->SetGroupNumber(1);
  }
  ApplyGroup();
  YourPosition = stats->Rank();
  IsInTop = stats->IsInTop();
  PlacePrizes = stats->PlacePrizes();
}

// --- real-time bet --------------------------------------------------------------------------

void GameRealtimeBetEventModel::UpdateData(const Ptr<GameEvent>& event) {
  if (!event) return;
  IsLocked = false;
  IsRaceable = true;
  EventName = event->Name;
  EventType = event->Type();
  AwardsData = New<RaceAwardsModel>();
  AwardsData->RewardConsumables = RaceAwardsModel::ConsumablesOf(event->GetConsumablesPrize(0));
  // The status answer is kept on the event, so a model rebuilt after a sync can show the last
  // known leagues without another request. Until an answer arrives, those fields keep their
  // initial values.
  if (event->RealtimeStatusResponse) UpdateFromRegisterResponse(event->RealtimeStatusResponse);
}

void GameRealtimeBetEventModel::UpdateFromRegisterResponse(
    const Ptr<wire::SimpleRealtimeStatusResponse>& response) {
  if (!response) return;
  Distances = response->Distances();
  Distance = response->Distance();
  RacersOnline = response->PlayersOnline();
  NextDistanceTime = response->NextDistanceTime();
  // This method can also be called on its own, before UpdateData has created the awards. When they
  // already exist they are reused, so the consumables set there survive and just the race prize
  // changes.
  if (!AwardsData) AwardsData = New<RaceAwardsModel>();
  AwardsData->RacePrize = response->FundsAward();
  BetEntryFee = response->BetEntryFee();
  ActiveLeague = response->ActiveLeague();
  CompletedLeague = response->CompletedLeague();
  UpcomingLeague = response->UpcomingLeague();
  ActiveTeamLeague = response->ActiveTeamLeague();
  CompletedTeamLeague = response->CompletedTeamLeague();
  UpcomingTeamLeague = response->UpcomingTeamLeague();
}

// --- team tournament ------------------------------------------------------------------------

GameTeamEventModel::GameTeamEventModel() : TeamEvent(New<TeamEventInfoModel>()) {}

void GameTeamEventModel::SetFakeData() {
  IsRaceable = true;
  IsFake = true;
  ErrorMessage = "Empty Team Event";
  EventType = wire::EventType::TEAM_TOURNAMENT;
  EventName = Localize("TEAM_TOURNAMENT");
  TeamEvent = New<TeamEventInfoModel>();
}

// Collects everything in a new info object and assigns it to TeamEvent at the end. A pointer taken
// earlier therefore keeps showing the old data.
void GameTeamEventModel::UpdateSpecificData(const Ptr<GameEvent>& event) {
  auto info = New<TeamEventInfoModel>();
  auto day = event->TeamEventCurrentDay();
  int32_t dayNumber = static_cast<int32_t>(day);
  std::string dayText =
      dayNumber == 0 ? std::string() : Localize("TeamEvent_" + std::string(wire::EnumName(day)));
  std::string name =
      gameEventManager ? gameEventManager->GetTeamEventName(event->TeamEventRestrictions()) : "";
  info->Name = name + "\n" + dayText;
  info->IsAssigned = info->IsStarted = true;
  info->RequireClasses = event->TeamEventRequireClasses();
  info->RequireCarId = event->TeamEventRequireCarId();
  const auto& teamInfo = event->Thrift()->TeamEventInfo();
  info->NextDayStartTime = teamInfo ? teamInfo->NextDayStartTime() : 0;
  // The day is at least 1, so the value 0, which has no day text, still shows as day 1.
  info->CurrentDay = dayNumber > 1 ? dayNumber : 1;
  info->TeamsCount = event->TeamEventTeamsRegistered();
  info->ParticipantsCount = event->TeamEventUsersRegistered();
  info->MembersCount = event->TeamEventMembersRegistered();
  info->PointsCollected = event->CollectedTeamPoints();
  info->IsServerInProgress = event->TeamTournamentInIntermediateState;
  if (info->IsServerInProgress) {
    IsRaceable = false;
    // While the server is between states, the countdown is moved to a moment after now. With a
    // next start of 1000 and a server time of 1200, the base is 1200 and the refresh timer is
    // added to it; a start that lies ahead is used as the base instead.
    info->NextDayStartTime = std::max(info->NextDayStartTime, ServerNow(settings.get())) +
                             TEAM_TOURNAMENT_IN_INTERMEDIATE_STATE_REFRESH_TIMER;
  }
  info->RestRacesInfo = RestrictionText(gameEventManager.get(), event->FirstRestrictionError());
  // A failed restriction takes precedence, and the general state message is asked for only when
  // there is no such text.
  if (info->RestRacesInfo.empty() && settings)
    info->RestRacesInfo = TeamsManager::GetTeamEventStateMessage(*settings, *event);
  if (settings) {
    // The state is reduced to one flag, whether the current stage is complete, and handed to the
    // notifications together with the new info. Updating this model thus has an effect outside it,
    // at each update that has settings.
    const GameEventState state = TeamsManager::GetTeamEventState(*settings, *event);
    const bool stageCompleted = state == GameEventState::EVENT_IN_PROGRESS_DAY_COMPLETE ||
                                state == GameEventState::DAY_1_COMPLETE ||
                                state == GameEventState::DAY_2_COMPLETE ||
                                state == GameEventState::LAST_DAY_FINISHED;
    DependencyInjector::Resolve<NotificationManager>()->TeamEvent_InProgress(*info, stageCompleted);
  }
  TeamEvent = info;
}

// Applies a registration answer to the existing info object in place, unlike UpdateSpecificData.
// Counters, requirements and flags are cleared first, so nothing from an earlier registration
// remains when the answer has no registered entry.
void GameTeamEventModel::UpdateFromRegisterResponse(
    const Ptr<wire::TeamEventRegisterResponse>& response) {
  if (!response) return;
  if (!TeamEvent) TeamEvent = New<TeamEventInfoModel>();
  auto& info = *TeamEvent;
  if (response->RestrictionError())
    ErrorMessage = RestrictionText(gameEventManager.get(), response->RestrictionError());
  info.Name.clear();
  info.IsAssigned = false;
  info.NextDayStartTime = response->StartTime();
  info.CurrentDay =
      response->HasTeamEventStage() ? static_cast<int32_t>(response->TeamEventStage()) : 1;
  info.TeamsCount = info.ParticipantsCount = info.MembersCount = info.PointsCollected = 0;
  info.RequireCarId = 0;
  info.RequireClasses = nullptr;
  info.RestRacesInfo.clear();
  info.IsServerInProgress = false;
  info.Assignable = false;
  info.IsStarted = response->HasTeamEventStage();
  if (const auto& entries = response->TeamEventsRegistrationInfo()) {
    // A list in the answer makes the event assignable, even when no entry is registered. The loop
    // then takes the first registered entry and stops, so later ones have no influence.
    info.Assignable = true;
    for (const auto& entry : *entries) {
      if (!entry || !entry->Registered()) continue;
      info.Name = gameEventManager ? gameEventManager->GetTeamEventName(entry->Restrictions()) : "";
      info.IsAssigned = true;
      info.TeamsCount = entry->Teams();
      info.ParticipantsCount = entry->Users();
      info.MembersCount = entry->TeamMembers();
      Distance = entry->Distance();
      if (const auto& restrictions = entry->Restrictions()) {
        // A required car model excludes the class list: tiers are read only if no model is given.
        // Each tier is cloned into a new list instead of adding the answer's own objects to it.
        if (restrictions->HasCarModel()) {
          info.RequireCarId = restrictions->CarModel();
        } else if (const auto& tiers = restrictions->CarClassTiers()) {
          info.RequireClasses = New<List<Ptr<wire::CarClassTier>>>();
          for (const auto& tier : *tiers) info.RequireClasses->Add(wire::Clone(tier));
        }
      }
      break;
    }
  }
  const int64_t now = ServerNow(settings.get());
  // The intermediate state is tested first and so overrides the registration countdown. The later
  // of start time and now is the base, which keeps a start time already past from producing a
  // countdown that has run out.
  if (response->TeamTournamentInIntermediateState()) {
    info.IsServerInProgress = true;
    info.NextDayStartTime =
        std::max(info.NextDayStartTime, now) + TEAM_TOURNAMENT_IN_INTERMEDIATE_STATE_REFRESH_TIMER;
  } else if (response->HasTeamEventStage() &&
             response->TeamEventStage() == wire::TeamEventStage::DAY_1 && info.Assignable) {
    // Registration stays open for a while after the first day started: count down to its end.
    const auto& team = settings && settings->Config() ? settings->Config()->TeamConfig() : nullptr;
    const int64_t additional = team ? team->TeamEventAdditionalRegistrationEndTimeInSeconds() : 0;
    // With a start time of 10000, a server time of 9000 and 300 additional seconds, 1000 seconds
    // remain, so the countdown ends at 9700. If 300 seconds or fewer remain, the start time set
    // above stays. Without a team config the additional time is 0.
    if (response->StartTime() - now > additional)
      info.NextDayStartTime = response->StartTime() - additional;
  }
  DependencyInjector::Resolve<NotificationManager>()->TeamEvent_Registration(response);
  UpdatedFromRegisterResponse = true;
}

// --- underground challenge ------------------------------------------------------------------

void GameUCEventModel::UpdateData(const Ptr<GameEvent>& event) {
  if (!event) return;
  AwardsData = New<RaceAwardsModel>();
  // The awards are set before the lock check because a locked challenge returns early and still
  // needs them. They belong to the current race, not to the first one.
  AwardsData->RewardConsumables =
      RaceAwardsModel::ConsumablesOf(event->GetConsumablesPrize(event->Race()));
  if (CheckUndergroundLocked(event)) return;
  GameEventModel::UpdateData(event);
}

// Returns true when the current car's record is too slow for the chosen distance, after filling
// the few fields that a locked tile shows. It returns false for any other restriction and when the
// distance has no limit. Even then it may already have changed IsReady and the event's
// ManualDistance.
bool GameUCEventModel::CheckUndergroundLocked(const Ptr<GameEvent>& event) {
  auto error = event->FirstRestrictionError();
  if (!error || error->ErrorCode() != wire::RestrictionErrorCode::INVALID_RECORD_RACE_TIME)
    return false;
  bool started = event->State() == wire::EventState::STARTED;
  IsReady = started;
  const auto& distances = error->RestrictedDistances();
  auto chosen = event->ManualDistance;
  // Only the two underground distances count as a choice; an unset value fails both comparisons. A
  // started challenge then takes the first restricted distance, and anything else takes
  // DISTANCE_1_4. After this block ManualDistance has a value, which the dereferences below need.
  if (chosen != wire::Distance::DISTANCE_1_4 && chosen != wire::Distance::DISTANCE_1_2) {
    if (started && distances && distances->Count() > 0)
      event->ManualDistance = (*distances)[0];
    else
      event->ManualDistance = wire::Distance::DISTANCE_1_4;
  }
  if (!distances) return false;
  auto at = std::find(distances->begin(), distances->end(), *event->ManualDistance);
  if (at == distances->end()) return false;
  // The current car's record at the chosen distance, in seconds; none is the slowest.
  float best = std::numeric_limits<float>::max();
  if (auto car = CurrentCarOf(settings.get()); car && car->Thrift() && car->Thrift()->Records()) {
    if (auto record = car->Thrift()->Records()->Get(*event->ManualDistance))
      best = static_cast<float>(record->BestTime()) / 1000.0f;
  }
  // Distances and limits are parallel lists, so the position in one selects from the other. With
  // limits 14000 and 22000 and the second distance chosen, the limit is 22.0 seconds: a best time
  // of 23.5 locks the challenge, while exactly 22.0 does not. A car without a record is locked by
  // any such limit.
  size_t position = static_cast<size_t>(at - distances->begin());
  const auto& limits = error->Restrictions();
  if (!limits || position >= limits->size()) return false;
  float limit = static_cast<float>((*limits)[position]) / 1000.0f;
  if (!(best > limit)) return false;
  // These fields are set here because the caller skips the base update for a locked challenge. The
  // player and opponent cards are therefore not rebuilt in this case.
  IsRaceable = false;
  EventType = wire::EventType::UNDERGROUND_CHALLENGE;
  EventName = Localize("UNDERGROUND_CHALLENGE");
  Distance = *event->ManualDistance;
  DistanceString = DistanceName(Distance);
  const auto& cost = event->ParticipationCost();
  EntranceFee = Format("{0:#,#}", cost ? cost->Amount() : 0);
  return true;
}

void GameUCEventModel::UpdateSpecificData(const Ptr<GameEvent>& event) {
  auto state = event->State();
  IsStarted = state == wire::EventState::STARTED;
  // Won prize cards still to open keep the challenge finished whatever its state.
  const auto& profile = settings ? settings->Profile() : nullptr;
  IsCompleted =
      state == wire::EventState::COMPLETED || (profile && profile->UCPrizeCards()->Count() > 0);
  const auto& cost = event->ParticipationCost();
  EntranceFee = Format("{0:#,#}", cost ? cost->Amount() : 0);
  // Shows the losses still allowed: a limit of 3 with 1 loss gives "x2". The race number below is
  // zero-based, so race 0 of 10 is shown as "1/10".
  NumTriesLeft = Format("x{0}", event->LossCount() - event->Loss());
  NumRacesLeft = Format("{0}/{1}", event->Race() + 1, event->RaceCount());
  if (auto car = CurrentCarOf(settings.get())) {
    CarName = car->VisualName();
    CarImage = DependencyInjector::Resolve<CarAssetManager>()->GetCarThumbnail(car);
    // A car whose maker is known by neither name nor id has no logo to look for.
    auto stock = car->StockCar();
    const std::string brand = stock ? CarInfoView::BrandText(*stock) : std::string();
    auto sprites = brand.empty() ? nullptr : DependencyInjector::Resolve<SpriteManager>();
    BrandImage = sprites ? sprites->GetBrandSprite(brand) : nullptr;
  }
  // Keeps a distance that was already picked. Otherwise a started challenge follows its first
  // opponent game, and one not started takes DISTANCE_1_4. The result is stored on the event, and
  // both distance fields are set again because UpdateMainData filled them before this choice was
  // made.
  auto chosen = event->ManualDistance;
  if (chosen == wire::Distance::DISTANCE_1_4 || chosen == wire::Distance::DISTANCE_1_2) return;
  wire::Distance distance = wire::Distance::DISTANCE_1_4;
  auto first = event->GetShortOpponentGame(0);
  if (IsStarted && first) distance = first->Distance();
  event->ManualDistance = distance;
  Distance = distance;
  DistanceString = DistanceName(distance);
}

// --- car introduction -----------------------------------------------------------------------

void GameCarIntroEventModel::UpdateSpecificData(const Ptr<GameEvent>& event) {
  Ptr<Cars::Car> car;
  // The car introduced by the event comes first. If the event names none or the catalogue lacks
  // it, the stock version of the current car is used. Should both fail, name, pictures, class and
  // required models stay as they were.
  if (auto id = event->GetCarIntroCarId(); id && settings && settings->Cars())
    car = settings->Cars()->Item(*id);
  if (!car)
    if (auto current = CurrentCarOf(settings.get())) car = current->StockCar();
  CarIntroInfo = event->CarIntroInfo();
  if (car) {
    CarName = car->ModelName();
    CarModelsRequired = {car->Id()};
    // The event's own pictures of the car, found where every sprite lives; a car without its
    // own picture shows the generic one, with a warning that names what was looked for.
    auto assets = DependencyInjector::Resolve<UIAssetManager>();
    auto picture = [&](const std::string& prefix) -> Ptr<UiSprite> {
      const std::string own = prefix + "-" + car->AdditionalAssetName();
      if (Ptr<UiSprite> sprite = assets->LoadSprite(own, true)) return sprite;
      Log::Warning("Can't find texture " + own);
      return assets->LoadSprite(prefix);
    };
    CarSprite = picture(CarPicturePrefix);
    CarBigSprite = picture(CarBigPicturePrefix);
    CarClass = CarClassLevelExtensions::GetIconName(car->Tier(), car->Class());
  }
  const auto& record = event->Thrift();
  if (record->State() != wire::EventState::COMPLETED) {
    int32_t stage = CarIntroInfo ? CarIntroInfo->CurrentEventStage() : 0;
    const auto& stages = record->EventStagesNumbers();
    // Guards the stage lookup: a missing list or an index outside it gives 0.
    auto at = [&](int32_t i) {
      return stages && i >= 0 && i < stages->Count() ? (*stages)[static_cast<size_t>(i)] : 0;
    };
    int32_t race = event->Race();
    // The stage numbers are the zero-based last races of each stage, counted across the whole
    // event. With 2, 5 and 9, race 0 in stage 0 shows "1/3". In stage 1 the previous end is
    // subtracted from both numbers, so race 3 shows "1/3" and race 5 shows "3/3". A completed
    // event skips this and keeps its earlier text.
    if (stage == 0) {
      NumRacesLeft = Format("{0}/{1}", race + 1, at(0) + 1);
    } else {
      NumRacesLeft = Format("{0}/{1}", race - at(stage - 1), at(stage) - at(stage - 1));
    }
  }
  EventStageNumbers = record->EventStagesNumbers();
  BlueprintAwardsForRaces = record->RaceUpgradeBlueprintAwards();
  WildCardAwardsForRaces = record->RaceWildcardAwards();
  CouponAwardsForRaces = record->CouponAwards();
  PlacePrizes = record->PlacePrizes();
}
