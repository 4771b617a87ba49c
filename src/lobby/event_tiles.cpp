/*
 * Fills the lobby's event tiles and opens the screen behind each one. A tile component sits beside
 * a LobbyTile on the same scene object: Init sets the look and the loading state, then UpdateTile
 * reads the profile, the current car or a manager and ends in InitActive or InitLocked. InitActive
 * calls the kind's own SetInfoLines, then shows tickets or calls InitTimer, and binds the press.
 * Kinds built on EventModelTile also fetch an event model and may wait for its preparation before
 * UpdateTileWithModel picks the state. Countdowns close the loop: when one ends it reloads the
 * events or asks for the season status, which leads back to UpdateTile.
 */
#include "lobby/event_tiles.h"

#include "teams/teams_manager.h"
#include "wire/Team.h"
#include "wire/TeamLogo.h"

#include <algorithm>

#include "career/race_awards_model.h"
#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "drift/drift_realtime_managers.h"
#include "engine/runtime/format.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/holiday_manager.h"
#include "events/rumble_event_manager.h"
#include "events/season_manager.h"
#include "events/tickets/event_tickets_manager.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "lobby/lobby_pages.h"
#include "lobby/lobby_tile.h"
#include "lobby/popups/popups_manager.h"
#include "platform/services/activity.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/funnel_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/game_events_popup.h"
#include "ui/screens/screen_type.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/CarClass.h"
#include "wire/CarIntroEventInfo.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSetUITheme.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/ClientResource.h"
#include "wire/Config.h"
#include "wire/DriftRealtime.h"
#include "wire/NotificationConfig.h"
#include "wire/Prize.h"
#include "wire/PrizeConsumable.h"
#include "wire/Profile.h"
#include "wire/RatingLadder.h"
#include "wire/SeasonStageInfo.h"
#include "wire/ServerNotification.h"
#include "wire/ServerNotificationType.h"
#include "wire/ShortOpponentGame.h"
#include "wire/SpecialAppearance.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"

class EventWeeklyTournamentScreen;
// Its type comes from its own source, so that this one needs none of its header.
extern template const TypeInfo& ScreenType<EventWeeklyTournamentScreen>();

REFLECT(EventTile, Component, FIELD(EventType), FIELD(CurrentIndex));
REFLECT(EventModelTile, EventTile);
// PlayNewIfFirstRace is registered as a method because the career tile schedules it through Invoke
// by that string; the name here, the function and the string must change together.
REFLECT(EventTileCareer, EventTile, METHOD(PlayNewIfFirstRace));
// The code below only reads partnerPageUrl, and an empty value is allowed: the overdrive popup
// then unlocks without opening a page.
REFLECT(EventTileCarSeries, EventTile, FIELD(partnerPageUrl));
REFLECT(EventTileRatingLadder, EventTile);
REFLECT(EventTileRumble, EventTile);
REFLECT(EventTileCarIntroduction, EventTile);
REFLECT(EventTileTraining, EventModelTile);
REFLECT(EventTileHoliday, EventTile);
REFLECT(EventTileSpecialRaceSet, EventModelTile);
REFLECT(EventTileDriversBattle, EventModelTile);
REFLECT(EventTileClanTournament, EventModelTile);
REFLECT(EventTileUndergroundChallenge, EventModelTile);
REFLECT(EventTileRealtimeBet, EventModelTile);
REFLECT(EventTileTeamTournament, EventModelTile);
REFLECT(EventTileLeaderboard, EventModelTile);
REFLECT(EventTileShortTermLeaderboard, EventTileLeaderboard);
REFLECT(EventTileLeagueLeaderboard, EventTileLeaderboard);
REFLECT(EventTileLeagueTournament, EventTileLeaderboard);
REFLECT(EventTileDriftSeason, EventTileLeagueTournament);

namespace {

constexpr const char* kDistanceBackground = "DistanceBackground";
constexpr auto kTwoNumbers = DateUtils::TimeFormat::TwoNumbersNoSecondsIfMinuts;

// Gives null as soon as the settings or the profile is missing, so callers test one pointer before
// they read or write the opened briefings and the overdrive flags.
Ptr<CrossSessionData> Cross(Settings* settings) {
  if (!settings || !settings->Profile()) return nullptr;
  return settings->Profile()->CrossSessionData;
}

// The current car, or null without a profile or cars.
Ptr<PlayerCar> CurrentCarOf(Settings* settings) {
  if (!settings || !settings->Profile() || !settings->Profile()->PlayerCars) return nullptr;
  return settings->Profile()->PlayerCars->CurrentCar();
}

bool Contains(const std::vector<int32_t>& values, int32_t v) {
  return std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

// --- EventTile ---

const TypeInfo* EventTile::ClassFor(wire::EventType type) {
  using E = wire::EventType;
  // Picks the component class for an event type. Types without a case give null, so the caller
  // must be ready for no tile; no case leads to EventTileTraining or EventTileHoliday. A new tile
  // kind needs its case here as well as its REFLECT line above.
  switch (type) {
    case E::CAREER:
      return &EventTileCareer::StaticType();
    case E::RATING_LADDER:
      return &EventTileRatingLadder::StaticType();
    case E::CLAN_TOURNAMENT:
      return &EventTileClanTournament::StaticType();
    case E::TEAM_TOURNAMENT:
      return &EventTileTeamTournament::StaticType();
    case E::UNDERGROUND_CHALLENGE:
      return &EventTileUndergroundChallenge::StaticType();
    case E::CAR_INTRODUCTION:
      return &EventTileCarIntroduction::StaticType();
    case E::SPECIAL_RACE_SET:
      return &EventTileSpecialRaceSet::StaticType();
    case E::DRIVERS_BATTLE:
      return &EventTileDriversBattle::StaticType();
    case E::SHORT_TERM_LEADERBOARD:
      return &EventTileShortTermLeaderboard::StaticType();
    case E::LEAGUE_LEADERBOARD:
      return &EventTileLeagueLeaderboard::StaticType();
    // Both real-time kinds share one tile, which is why its online count adds the drift players to
    // the bet racers.
    case E::REALTIME_BET:
    case E::DRIFT_REALTIME:
      return &EventTileRealtimeBet::StaticType();
    case E::CAR_SERIES:
      return &EventTileCarSeries::StaticType();
    case E::RUMBLE:
      return &EventTileRumble::StaticType();
    case E::SEASON:
      return &EventTileLeagueTournament::StaticType();
    case E::DRIFT_SEASON:
      return &EventTileDriftSeason::StaticType();
    default:
      return nullptr;
  }
}

// Looked up on each call rather than kept, so the result follows the scene object. It is null when
// no LobbyTile sits beside this component; InitActive, InitLocked and InitLoading check for that,
// and the SetInfoLines overrides rely on InitActive having done so.
LobbyTile* EventTile::Tile() const {
  return GameObject()->GetComponent<LobbyTile>();
}

// Called by Init and again by each UpdateTile before it reads a service, so an update does not
// depend on Init having run first.
void EventTile::InjectServices() {
  DependencyInjector::InjectObject(*this);
}

// The services come first because SetBackgroundAndName already loads sprites through one of them.
// The loading state comes last and stays until an update ends in InitActive or InitLocked.
void EventTile::Init(float fontSize) {
  InjectServices();
  fontSize_ = fontSize;
  SetBackgroundAndName(fontSize);
  // Until its first update makes it active or locked the tile has nothing a press could open,
  // and the model kinds wait for the server first: it shows that it is loading, not ready.
  InitLoading();
}

// Without a profile everything counts as locked. The lock list is built from the profile on each
// call, so content unlocked a moment ago is seen by the next update or press.
bool EventTile::IsUnlocked(wire::UnlockableContent content) const {
  if (!Settings || !Settings->Profile()) return false;
  return Locks(Settings->Profile()->Thrift()->UnlockedContent()).IsUnlocked(content);
}

// The server's clock in seconds, the unit of the end times it is compared with. Without settings
// it gives 0, and any positive end time then counts as still to come.
int64_t EventTile::ServerNow() const {
  return Settings ? Settings->CurrentServerTimestamp() : 0;
}

// Sprites for the info lines come from the "Main" atlas; without the asset manager the result is
// null and the line is built with no sprite.
Ptr<UiSprite> EventTile::MainSprite(const char* name) const {
  return UiAssetManager ? UiAssetManager->LoadSpriteFromAtlas(name, "Main") : nullptr;
}

// In this base version the event held by the current car alone decides the state, so a change of
// car can lock or unlock the tile. GameEvent is set before InitActive because the SetInfoLines and
// InitTimer overrides read it.
void EventTile::UpdateTile() {
  InjectServices();
  Ptr<PlayerCar> car = CurrentCarOf(Settings.get());
  GameEvent = car ? car->FindEventByType(EventType) : nullptr;
  if (GameEvent) {
    InitActive();
  } else {
    InitLocked();
  }
}

// Turns the tile on: lock state, info lines, tickets or timer, press, and the new mark. It runs on
// each successful update, not just the first, so its steps must stand being repeated on a tile
// that is already active.
void EventTile::InitActive() {
  LobbyTile* tile = Tile();
  if (!tile) return;
  if (tile->IsLocked()) tile->UnlockAndAnimate();
  // While an unlock is still running the locked flag is left alone, so a second update in that
  // time does not cut into it.
  if (!tile->IsUnlocking()) tile->SetIsLocked(false);
  tile->SetIsLoading(false);
  SetInfoLines();
  if (eventTicketsManager && eventTicketsManager->IsTicketsEnabledForEvent(EventType)) {
    // Free tickets that are already due (a restore time past, or no ticket record yet, whose
    // next time is only the bare period) are granted now rather than counted down to.
    if (!eventTicketsManager->CheckIfEnoughTickets(EventType) &&
        eventTicketsManager->GetTimestampOfNextFreeTickets(EventType) <= ServerNow()) {
      eventTicketsManager->AddFreeTickets(EventType);
    }
    // Read again after the grant above, which may have moved the next free time; the value used in
    // the check before it could be out of date.
    const int64_t nextFree = eventTicketsManager->GetTimestampOfNextFreeTickets(EventType);
    if (eventTicketsManager->CheckIfEnoughTickets(EventType)) {
      SetupTickets(0);
    } else {
      const bool drift = EventType == wire::EventType::DRIFT_SEASON ||
                         EventType == wire::EventType::DRIFT_REALTIME;
      SetupTicketsTimer(0, nextFree, drift,
                        {{this, [this] {
                            // Tickets may have arrived some other way during the countdown, so
                            // they are granted only if still missing. UpdateTile then runs
                            // InitActive again, which turns the countdown back into a count once
                            // there are enough.
                            if (!eventTicketsManager->CheckIfEnoughTickets(EventType)) {
                              eventTicketsManager->AddFreeTickets(EventType);
                            }
                            UpdateTile();
                          }}});
    }
  } else {
    // InitTimer runs only for events without tickets; a kind that overrides it shows its own
    // countdown there.
    InitTimer();
  }
  // The handler is assigned anew on each update, so it replaces the former one. The press runs the
  // kind's own OnEnabledTileClick first and then records the event type as opened, which is what
  // ends the new mark.
  tile->OnEnabledTileClick = {{this, [this] {
                                 OnEnabledTileClick();
                                 if (Ptr<CrossSessionData> c = Cross(Settings.get())) {
                                   c->AddEventTypeIntToOpenedEventBriefings(
                                       static_cast<int32_t>(EventType));
                                 }
                               }}};
  Ptr<CrossSessionData> cross = Cross(Settings.get());
  // New means that this event type is not yet among the opened briefings. Without a profile the
  // tile is not marked. The mark is worked out only here, so after a press it changes at the next
  // update.
  tile->SetIsNew(cross &&
                 !Contains(cross->OpenedEventBriefings(), static_cast<int32_t>(EventType)));
}

// Turns the tile off. Loading is cleared too, since a reload may have left it on. The enabled
// press is not touched, and EventTileCareer::InitLocked builds on that when it takes the lock
// back.
void EventTile::InitLocked() {
  LobbyTile* tile = Tile();
  if (!tile) return;
  tile->SetIsLocked(true);
  tile->SetIsLoading(false);
  SetLockedInfoLines();
  // A locked tile counts down to nothing.
  if (EventTileTimer* timer = tile->GetEventTileTimer()) timer->Hide();
  tile->OnDisabledTileClick = {{this, &EventTile::OnDisabledTileClick}};
}

// The timers stop before the lines are cleared, so that no countdown goes on in a line that is
// gone. Kinds with something to say while locked override this and call it first, as the holiday
// tile does.
void EventTile::SetLockedInfoLines() {
  LobbyTile* tile = Tile();
  tile->StopTimers();
  tile->SetInfoLine(0, nullptr);
  tile->SetInfoLine(1, nullptr);
}

// A state between the two others: neither locked nor ready, with no lines and no running timers.
// Whoever enters it must see to a later update, since InitActive and InitLocked are what end the
// loading.
void EventTile::InitLoading() {
  LobbyTile* tile = Tile();
  if (!tile) return;
  tile->SetIsLocked(false);
  tile->SetIsLoading(true);
  tile->StopTimers();
  tile->SetInfoLine(0, nullptr);
  tile->SetInfoLine(1, nullptr);
}

// Loads the current car's events again and redraws the tile from them. A call made while a reload
// runs is dropped together with its onReloaded, so callers must not count on that callback firing.
void EventTile::ReloadEvents(Callback<> onReloaded) {
  if (eventsReloading_) return;
  InitLoading();
  eventsReloading_ = true;
  GameEventManager->LoadEventsForCurrentCar({{this, [this, onReloaded]() mutable {
                                                // The order matters: the tile is redrawn first, so
                                                // onReloaded sees the new state. The flag falls only
                                                // after that, so a ReloadEvents made from within
                                                // UpdateTile or onReloaded is dropped, while a
                                                // listener of EventReloaded can start a new one.
                                                UpdateTile();
                                                onReloaded.Fire();
                                                eventsReloading_ = false;
                                                EventReloaded.Fire();
                                              }}});
}

// Tells the player why the tile does not open. If the content is still locked, the message names
// what unlocks it. If it is unlocked, the car is the cause: a FUN car gets
// "labelContentIsNotAvailable", except on the car introduction tile, and the other cases get
// "labelEventNA".
void EventTile::OnDisabledTileClick() {
  if (!TickersManager || !Settings) return;
  wire::UnlockableContent content = CareerTickerUnlockableContent();
  if (IsUnlocked(content)) {
    Ptr<PlayerCar> car = CurrentCarOf(Settings.get());
    bool fun = car && car->Class() == wire::CarClass::FUN;
    TickersManager->ShowMessage(fun && EventType != wire::EventType::CAR_INTRODUCTION
                                    ? "labelContentIsNotAvailable"
                                    : "labelEventNA");
  } else {
    TickersManager->ShowLocalizedMessage(LocalizationExtensions::LocalizeUnlockMessage(
        *Settings, "labelUnlockNotifEventLobby", content));
  }
}

// Builds the sprite path from the enum's name. CLAN_TOURNAMENT on a small tile gives
// "EventTiles/CLANTOURNAMENT", on a big one "EventTiles/CLANTOURNAMENT_Big". The suffix is added
// after the underscores are removed, or it would lose its own.
std::string EventTile::GetBackgroundSpriteName(wire::EventType type) const {
  std::string name(wire::EnumName(type));
  name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
  LobbyTile* tile = Tile();
  if (tile && LobbyTile::IsBig(tile->TileType())) name += "_Big";
  return "EventTiles/" + name;
}

// Tries the path for the tile's size, then the same path without "_Big", then the training
// picture. For a big rumble tile that is "EventTiles/RUMBLE_Big", "EventTiles/RUMBLE",
// "EventTiles/Training".
Ptr<UiSprite> EventTile::GetBackgroundSprite(wire::EventType type) {
  std::string name = GetBackgroundSpriteName(type);
  Ptr<UiSprite> sprite = UiAssetManager->LoadSprite(name, true);
  const std::string big = "_Big";
  // The length is tested first because the size is unsigned: on a name shorter than the suffix the
  // subtraction would wrap round.
  if (!sprite && name.size() > big.size() &&
      name.compare(name.size() - big.size(), big.size(), big) == 0) {
    sprite = UiAssetManager->LoadSprite(name.substr(0, name.size() - big.size()), true);
  }
  if (!sprite) sprite = UiAssetManager->LoadSprite("EventTiles/Training");
  return sprite;
}

// A tile whose template brings its own name and picture is left as it is. Kinds that must show
// something of their own override this and decide for themselves how far to follow the template.
void EventTile::SetBackgroundAndName(float fontSize) {
  LobbyTile* tile = Tile();
  if (!tile || tile->IgnoreHardCodedDefinitions()) return;
  tile->SetTileName(Localize(std::string(wire::EnumName(EventType))), fontSize);
  tile->SetBackground(GetBackgroundSprite(EventType));
}

void EventTile::SetFirstInfoLine(const std::string& text, float leftPadding, Ptr<UiSprite> icon) {
  Tile()->SetInfoLine(0, TileInfoLineDTO()
                             .SetBackground(MainSprite(kDistanceBackground))
                             .SetIcon(std::move(icon))
                             .SetFirstText(text)
                             .SetPreferredWidth(DistanceBackgroundWidth)
                             .SetPreferredHeight(DistanceBackgroundHeight)
                             .SetBackgroundLayoutPadding(
                                 LobbyPageHelper::GetDistanceBackgroundPadding(leftPadding)));
}

// Puts a countdown on a line: the line is written first, then the timer is attached to it. The end
// time is not tested here; a caller that wants no line for a time already past checks that itself,
// as EventTileHoliday::InitTimer does.
void EventTile::SetupTimer(int line, int64_t end, const std::string& finishedText,
                           Callback<> onFinished) {
  LobbyTile* tile = Tile();
  // An icon alone does not show a line, so the line starts with a space the timer replaces.
  tile->SetInfoLine(line, TileInfoLineDTO()
                              .SetBackground(MainSprite(InfoBackground))
                              .SetIcon(MainSprite("Timer"))
                              .SetFirstText(" ")
                              .SetPreferredWidthActive(false));
  if (Timer* timer = tile->AttachTimerToInfoLine(line)) {
    timer->Init(static_cast<int32_t>(end), std::move(onFinished), finishedText, finishedText,
                kTwoNumbers);
  }
}

// Shows the tickets held against the free limit, the first in bold: 3 of 5 gives "<b>3</b>/5".
void EventTile::SetupTickets(int line) {
  LobbyTile* tile = Tile();
  tile->SetInfoLine(line,
                    TileInfoLineDTO()
                        .SetBackground(MainSprite(InfoBackground))
                        .SetIcon(MainSprite(CupIcon))
                        .SetFirstText(Format("<b>{0}</b>/{1}",
                                             eventTicketsManager->GetAvaliableTickets(EventType),
                                             eventTicketsManager->GetFreeTicketsLimit(EventType)))
                        .SetBackPreserveAspect(false)
                        .SetPreferredWidthActive(false));
  // The same line may have carried the ticket countdown before the tickets came, so its timer is
  // switched off or it would write over the count.
  tile->SetEnabledTimerInInfoLine(line, false);
}

// The countdown form of the ticket line, used while the player has too few tickets. onFinished is
// expected to redraw the tile.
void EventTile::SetupTicketsTimer(int line, int64_t end, bool drift, Callback<> onFinished) {
  LobbyTile* tile = Tile();
  tile->SetInfoLine(line, TileInfoLineDTO()
                              .SetBackground(MainSprite(InfoBackground))
                              .SetIcon(SpriteManager->GetTicketIcon(drift))
                              .SetFirstText(" ")
                              .SetPreferredWidthActive(false));
  // Nothing to count down to when even a granted restore left the player without a ticket.
  if (end <= ServerNow()) return;
  // Both finished texts are empty because the callback replaces the line through UpdateTile when
  // the time is up.
  if (Timer* timer = tile->AttachTimerToInfoLine(line))
    timer->Init(static_cast<int32_t>(end), std::move(onFinished), "", "", kTwoNumbers);
}

// Shows one picture for a list of prizes: the group picture for exactly eight entries, otherwise
// the icon of the first entry that qualifies. With firstPositive, amounts 0 and 3 give the second
// entry's icon; without it, the first one's. If none qualifies the tile is not touched.
void EventTile::ShowConsumableOf(const Ptr<List<Ptr<wire::PrizeConsumable>>>& consumables,
                                 bool firstPositive) {
  if (!consumables || consumables->Count() == 0 || !SpriteManager) return;
  LobbyTile* tile = Tile();
  // The entries are counted before their amounts are looked at, so eight of them give the group
  // picture even when some amounts are zero.
  if (consumables->Count() == 8) {
    tile->ShowConsumable(SpriteManager->GetConsumableGroupBig());
    return;
  }
  for (const Ptr<wire::PrizeConsumable>& c : *consumables) {
    if (!c || (firstPositive && c->Amount() <= 0)) continue;
    tile->ShowConsumable(SpriteManager->GetConsumableIcon(c->Consumable()));
    return;
  }
}

// The same rule for a race's awards, which come as a map from kind to amount. When several kinds
// qualify, the map's own order decides which icon is shown. Keep both versions in step.
void EventTile::ShowConsumableOf(const Ptr<RaceAwardsModel>& awards, bool firstPositive) {
  const Ptr<Map<wire::Consumable, int32_t>> kinds = awards ? awards->RewardConsumables : nullptr;
  if (!kinds || kinds->Count() == 0 || !SpriteManager) return;
  LobbyTile* tile = Tile();
  if (kinds->Count() == 8) {
    tile->ShowConsumable(SpriteManager->GetConsumableGroupBig());
    return;
  }
  for (const auto& [kind, amount] : *kinds) {
    if (firstPositive && amount <= 0) continue;
    tile->ShowConsumable(SpriteManager->GetConsumableIcon(kind));
    return;
  }
}

// Takes the prizes of the opponent selected in the model and shows nothing without one. Amounts
// are not tested here, so a zero amount can still give its icon.
void EventTile::ShowSelectedOpponentsConsumable(const ::GameEventModel* model) {
  if (model && model->SelectedOpponent) ShowConsumableOf(model->SelectedOpponent->Awards, false);
}

// Screens are opened by class name, so the tiles need no header of the screen. A wrong string
// would compile all the same; renaming a screen class means searching for its name here.
void EventTile::OpenScreen(const char* className) {
  LobbyTile::OpenScreenByName(className);
}

// --- EventModelTile ---

void EventModelTile::UpdateTile() {
  // Without a scene object there is no tile to draw on. UpdateTileWithModel makes the same check
  // again, since it may run much later as the answer to a preparation.
  if (!GameObject()) return;
  InjectServices();
  Ptr<PlayerCar> car = CurrentCarOf(Settings.get());
  GameEvent = car ? car->FindEventByType(EventType) : nullptr;
  // The model is fetched on each update, so a reload that brings new events is picked up here.
  // Both GameEvent and the model must be set before ShouldPrepareEventModel, whose overrides read
  // them.
  GameEventModel = GameEventManager->EventsList()->GetGameEventData(EventType, true);
  // A fake model stands for a tournament the car holds no event of yet: its preparation asks
  // for the team's registration state, which gives the day the tile names.
  if (ShouldPrepareEventModel()) {
    // The answer goes to UpdateTileWithModel and not to UpdateTile, so an answer that still leaves
    // the event unprepared cannot start another preparation by itself.
    GameEventManager->PrepareGameEvent(GameEventModel,
                                       {{this, &EventModelTile::UpdateTileWithModel}});
  } else {
    UpdateTileWithModel();
  }
}

// Here the model decides the state, not the car's event. The SetInfoLines of a kind that comes
// this way may therefore use GameEventModel freely but must check GameEvent, which can be null on
// an active tile.
void EventModelTile::UpdateTileWithModel() {
  if (!GameObject()) return;
  if (!GameEventModel || GameEventModel->IsLocked) {
    InitLocked();
  } else {
    InitActive();
  }
}

// True only when there is an event and its race preparation is no longer valid. Without an event
// it is false, so kinds that rely on it alone do not ask the server for nothing.
bool EventModelTile::PrepareNotValid() const {
  return GameEvent && !GameEvent->IsRacePrepareResponseValid();
}

// --- career ---

namespace {
// A generic icon of the theme's icon font.
constexpr const char* kRoadIcon = "road-variant";
}  // namespace

// The career does not depend on the car's events. Stage numbers start at zero, so with 10 stages
// the numbers 0 to 9 keep the tile active, and 10 means that all are done and gives the finished
// look of InitLocked.
void EventTileCareer::UpdateTile() {
  InjectServices();
  Ptr<wire::Career> career =
      Settings && Settings->Profile() ? Settings->Profile()->Career : nullptr;
  if (career && career->HasStagesCount() && career->CurrentStageNr() < career->StagesCount()) {
    InitActive();
    // The player races the career in the current car: it stands on the tile.
    LobbyPageHelper::ShowCurrentCar(Tile(), false);
  } else {
    InitLocked();
  }
}

void EventTileCareer::SetInfoLines() {
  Ptr<wire::Career> career = Settings->Profile()->Career;
  LobbyTile* tile = Tile();
  Ptr<wire::CareerStageInfo> stage = career->CurrentStage();
  Ptr<wire::CareerRaceInfo> race;
  if (stage && stage->Races() && career->CurrentRaceNr() >= 0 &&
      career->CurrentRaceNr() < stage->Races()->Count()) {
    race = stage->Races()->operator[](career->CurrentRaceNr());
  }
  if (race && race->Opponent()) {
    // The race's length with its unit and the road's icon, so that "1/4" reads as a quarter
    // mile and not as a count of races.
    SetFirstInfoLine(LobbyPageHelper::GetDistanceWithUnit(race->Opponent()->Distance()), 15,
                     New<UiSprite>(std::string(), kRoadIcon));
  } else {
    tile->SetInfoLine(0, nullptr);
  }
  // Stage and race are counted from zero in the profile and from one on the tile: stage 3 and race
  // 2 read as "4-3" after the label.
  tile->SetInfoLine(
      1, TileInfoLineDTO()
             .SetBackground(MainSprite(InfoBackground))
             .SetIcon(MainSprite("Flag"))
             .SetFirstText(Format("{0} {1}-{2}", Localize("labelStage"),
                                  career->CurrentStageNr() + 1, career->CurrentRaceNr() + 1))
             .SetPreferredWidthActive(false));
  // SetInfoLines runs on each update. The flag lets one chain of Invoke calls start; without it
  // each update during the first race would add another chain and the animation would play more
  // and more often.
  if (career->CurrentStageNr() == 0 && career->CurrentRaceNr() == 0 && !newScheduled_) {
    newScheduled_ = true;
    Invoke("PlayNewIfFirstRace", 4);
  }
}

void EventTileCareer::PlayNewIfFirstRace() {
  // Every 4 seconds while the first race of the career is due.
  Ptr<wire::Career> career =
      Settings && Settings->Profile() ? Settings->Profile()->Career : nullptr;
  // The chain ends once the first race is behind the player or the career is gone. The flag is
  // cleared so that SetInfoLines can start a new chain if the career stands at its first race
  // again.
  if (!career || career->CurrentStageNr() != 0 || career->CurrentRaceNr() != 0) {
    newScheduled_ = false;
    return;
  }
  // A hidden tile skips the animation but not the next Invoke, so the animation comes back by
  // itself when the tile is shown again.
  if (GameObject()->ActiveInHierarchy()) {
    if (LobbyTile* tile = Tile()) tile->PlayNewAnimation({});
  }
  Invoke("PlayNewIfFirstRace", 4);
}

void EventTileCareer::InitLocked() {
  // The base runs first to stop the timers and clear the lines; the lock it sets is then taken
  // back. In the other order the finished career would end up locked.
  EventTile::InitLocked();
  // A finished career: not locked, but its finished look, and nothing new to press.
  LobbyTile* tile = Tile();
  tile->SetIsLocked(false);
  tile->SetTileName(Localize("labelCareerTileFinished"), 38);
  std::string name = "EventTiles/CareerFinished";
  if (LobbyTile::IsBig(tile->TileType())) name += "_Big";
  // A big tile without a big picture of its own falls back to the common one, which is loaded by
  // its fixed name.
  Ptr<UiSprite> sprite = UiAssetManager->LoadSprite(name, true);
  if (!sprite) sprite = UiAssetManager->LoadSprite("EventTiles/CareerFinished");
  tile->SetBackground(sprite);
  tile->SetTileMark(false, "", false);
  // Its stages stay there to look at: a career finished before the lobby opened has no press
  // of its active look to keep, and one that said nothing would lead nowhere.
  if (!tile->OnEnabledTileClick)
    tile->OnEnabledTileClick = {{this, [this] { OpenScreen("CareerScreen"); }}};
}

void EventTileCareer::OnEnabledTileClick() {
  RaceFunnelAnalytics::SendSelectingCareer(OnboardingFunnelAnalytics::CurrentStage(),
                                           OnboardingFunnelAnalytics::CurrentRace());
  OpenScreen("CareerScreen");
}

// --- car series ---

namespace {

// Finds the set a tile stands for. Each step from the profile to the list may be missing, and the
// index is checked at both ends: with three sets, 0 to 2 give a set, and -1 or 3 give null.
Ptr<wire::CarSeriesSet> SetAt(Settings* settings, int32_t index) {
  if (!settings || !settings->Profile()) return nullptr;
  Ptr<wire::CarSeriesData> data = settings->Profile()->CarSeriesData;
  if (!data || !data->CarSeriesSets() || !data->CarSeriesSets()->Sets()) return nullptr;
  const auto& sets = data->CarSeriesSets()->Sets();
  if (index < 0 || index >= sets->Count()) return nullptr;
  return sets->operator[](index);
}

}  // namespace

// The tile is active as soon as the list of sets exists, even if CurrentIndex has no set in it.
// The lines, the name and the press therefore each deal with a null set themselves.
void EventTileCarSeries::UpdateTile() {
  InjectServices();
  Ptr<wire::CarSeriesData> data =
      Settings && Settings->Profile() ? Settings->Profile()->CarSeriesData : nullptr;
  if (data && data->CarSeriesSets() && data->CarSeriesSets()->Sets()) {
    InitActive();
  } else {
    InitLocked();
  }
}

void EventTileCarSeries::SetInfoLines() {
  Tile()->SetInfoLine(0, nullptr);
  Ptr<wire::CarSeriesSet> set = SetAt(Settings.get(), CurrentIndex);
  int32_t series = set && set->Series() ? set->Series()->Count() : 0;
  if (series > 0) {
    // The set's own progress: the series the player is on, after those finished. The profile's
    // current series is only the one last opened, in whichever set.
    int32_t finished = 0;
    for (const Ptr<wire::CarSeries>& serie : *set->Series()) {
      const int32_t races = serie && serie->Races() ? serie->Races()->Count() : 0;
      // A series counts as finished when its race number has reached its number of races. One
      // without races does not count, or it would pass as finished with 0 of 0.
      if (serie && races > 0 && serie->CurrentRaceNr() >= races) ++finished;
    }
    // With 5 series and 2 finished the line reads "3/5". The cap matters once all are done: 5
    // finished gives "5/5" and not "6/5".
    Tile()->SetInfoLine(1,
                        TileInfoLineDTO()
                            .SetBackground(MainSprite(InfoBackground))
                            .SetIcon(MainSprite("Flag"))
                            .SetFirstText(Format("{0}/{1}", std::min(finished + 1, series), series))
                            .SetPreferredWidthActive(false));
  } else {
    Tile()->SetInfoLine(1, nullptr);
  }
}

// Unlike the base, it sets the name even when the template ignores the hard-coded definitions,
// since the name belongs to the set; only the picture respects that setting.
void EventTileCarSeries::SetBackgroundAndName(float fontSize) {
  LobbyTile* tile = Tile();
  if (!tile) return;
  Ptr<wire::CarSeriesSet> set = SetAt(Settings.get(), CurrentIndex);
  std::string name = set && set->LocalizedName()
                         ? LocalizationExtensions::ParseServerLocalization(set->LocalizedName())
                         : std::string();
  if (name.empty()) name = Localize("labelCarSeries");
  tile->SetTileName(name, fontSize);
  if (tile->IgnoreHardCodedDefinitions()) return;
  std::string resource = set && set->HasResourceId()
                             ? std::string(wire::EnumName(set->ResourceId()))
                             : std::string("TILE_ICON_1");
  // A set without a resource id uses TILE_ICON_1, which on a tile of type Big gives
  // "EventTiles/CarSeries/TILE_ICON_1_Big". If no sprite has that path, the tile keeps the picture
  // it already has.
  std::string path = "EventTiles/CarSeries/" + resource;
  if (tile->TileType() == LobbyTileType::Big) path += "_Big";
  if (Ptr<UiSprite> sprite = UiAssetManager->LoadSprite(path, true)) tile->SetBackground(sprite);
}

void EventTileCarSeries::OnEnabledTileClick() {
  Ptr<wire::CarSeriesSet> set = SetAt(Settings.get(), CurrentIndex);
  if (!set) return;
  Ptr<wire::CarSeriesData> data = Settings->Profile()->CarSeriesData;
  // Stored before the overdrive check, so the set is the current one whether the press leads to
  // the popup or to the screen.
  data->SetCurrentSet(CurrentIndex);
  Ptr<CrossSessionData> cross = Cross(Settings.get());
  // An overdrive set stays behind a popup until its flag is set in the cross-session data. The
  // popup's button only sets the flag and opens the page; the series screen opens at the next
  // press, which passes this check.
  if (set->UiTheme() == wire::CarSeriesSetUITheme::OVERDRIVE && cross &&
      !cross->OverdriveUnlocked()) {
    auto* popup = UiManager->Open<GameEventsPopupScreen>();
    if (!popup) return;
    EventsPopupConfig config;
    config.Title = Localize("labelOverdriveUnlockHeader");
    config.PlainText = Localize("labelOverdriveUnlockMessage");
    config.ActionButtonText = Localize("labelOverdriveUnlockButton");
    config.CancelButtonText = Localize("closeBtn");
    config.Background = "EventTiles/CarSeries/Tile_Icon_2_Big";
    popup->Init(config,
                {{this, [this] {
                    if (Ptr<CrossSessionData> c = Cross(Settings.get())) {
                      // Set before the page is opened, because opening it can send the game to the
                      // background: OnApplicationPause reads this flag when the player comes back.
                      c->SetOverdriveUnlocked(true);
                    }
                    if (!partnerPageUrl.empty())
                      platform::Installed<platform::Activity>::Get().OpenUrl(partnerPageUrl);
                  }}});
    return;
  }
  CarSeriesFunnelAnalytics::SendCarSeriesTilePressed();
  OpenScreen("CarSeriesScreen");
}

// Acts only on the return to the game. The message is shown once the overdrive is unlocked, and
// the second flag keeps later returns from repeating it.
void EventTileCarSeries::OnApplicationPause(bool paused) {
  if (paused) return;
  Ptr<CrossSessionData> cross = Cross(Settings.get());
  if (!cross || !cross->OverdriveUnlocked() || cross->OverdriveUnlockedTickerShown()) return;
  if (TickersManager) TickersManager->ShowMessage("labelOverdriveUnlockedTiker");
  cross->SetOverdriveUnlockedTickerShown(true);
}

// --- rating ladder ---

void EventTileRatingLadder::UpdateTile() {
  InjectServices();
  Ptr<wire::RatingLadder> ladder =
      Settings && Settings->Profile() ? Settings->Profile()->RatingLadder : nullptr;
  // The ladder belongs to the profile, not to a car, so no event of the current car is looked up.
  // A ladder without an opponents list counts as locked.
  if (ladder && ladder->Opponents()) {
    InitActive();
  } else {
    InitLocked();
  }
}

void EventTileRatingLadder::SetInfoLines() {
  LobbyTile* tile = Tile();
  tile->SetInfoLine(0, nullptr);
  tile->SetInfoLine(1, nullptr);
  Ptr<wire::RatingLadder> ladder = Settings->Profile()->RatingLadder;
  // The ladder was checked by UpdateTile before InitActive led here. Only prizes with a positive
  // amount are considered for the icon, unless there are eight of them.
  if (ladder->Award()) ShowConsumableOf(ladder->Award()->Consumables(), true);
}

void EventTileRatingLadder::OnEnabledTileClick() {
  OpenScreen("EventRatingLadderScreen");
}

// --- rumble ---

void EventTileRumble::UpdateTile() {
  InjectServices();
  // The rumble has no event on the car: its manager alone says whether the tile is active, and a
  // missing manager means locked.
  if (rumbleManager && rumbleManager->IsActive()) {
    InitActive();
  } else {
    InitLocked();
  }
}

void EventTileRumble::SetInfoLines() {
  Tile()->SetInfoLine(0, nullptr);
  Tile()->SetInfoLine(1, nullptr);
}

void EventTileRumble::SetBackgroundAndName(float fontSize) {
  // Always, whatever the template says.
  LobbyTile* tile = Tile();
  if (!tile) return;
  tile->SetBackground(GetBackgroundSprite(EventType));
  tile->SetTileName(Localize(std::string(wire::EnumName(EventType))), fontSize);
}

void EventTileRumble::OnEnabledTileClick() {
  OpenScreen("RandomRumbleScreen");
}

// --- car introduction ---

void EventTileCarIntroduction::UpdateTile() {
  // The base update comes first because it finds GameEvent, from which the name and the picture
  // are taken. They are set again on each update, as both can change with the event or the car.
  EventTile::UpdateTile();
  SetBackgroundAndName(38);
}

void EventTileCarIntroduction::SetInfoLines() {
  int32_t rank = GameEvent && GameEvent->CarIntroInfo() ? GameEvent->CarIntroInfo()->Rank() : 0;
  // A rank below 1 means that there is no result yet and gives the text for no records; from 1 on
  // the number itself is shown. A missing event or missing info counts as rank 0.
  Tile()->SetInfoLine(0,
                      TileInfoLineDTO()
                          .SetBackground(MainSprite(InfoBackground))
                          .SetIcon(MainSprite("Ranking"))
                          .SetFirstText(rank < 1 ? Localize("labelNoRecords") : Format("{0}", rank))
                          .SetPreferredWidthActive(false)
                          .SetFirstLabelFontSize(36));
}

void EventTileCarIntroduction::InitTimer() {
  EventTileTimer* timer = Tile()->GetEventTileTimer();
  if (!timer || !GameEvent) return;
  int64_t end = GameEvent->NextActivationTime().value_or(ServerNow());
  timer->InitTimer(static_cast<int32_t>(end), {{this, [this] { ReloadEvents(); }}}, "", "",
                   kTwoNumbers);
}

// Shows the car's picture over a plain background when there is a thumbnail, and a default picture
// otherwise. Init calls it before an event is known, so a null GameEvent is normal here and gives
// the name of the event type.
void EventTileCarIntroduction::SetBackgroundAndName(float fontSize) {
  LobbyTile* tile = Tile();
  if (!tile) return;
  std::string name = GameEvent && !GameEvent->Name.empty()
                         ? GameEvent->Name
                         : Localize(std::string(wire::EnumName(EventType)));
  tile->SetTileName(name, fontSize);
  // The car's picture hangs under the background that fits the tile's size; if a big tile has no
  // big background, the small one serves.
  UiPicture* background = LobbyTile::IsBig(tile->TileType()) ? tile->backgroundImageBig.get()
                                                             : tile->backgroundImageSmall.get();
  if (!background) background = tile->backgroundImageSmall.get();
  Ptr<Texture2D> thumbnail = GameEvent ? CarThumbnail() : nullptr;
  // A picture object is created only when there is a thumbnail to put in it. Without one, an
  // object from an earlier update is still looked for, so that it can be hidden below.
  UiPicture* carImage = background ? FindCarImage(background, thumbnail != nullptr) : nullptr;
  if (thumbnail && carImage) {
    tile->SetBackground(UiAssetManager->LoadSprite(std::string("EventTiles/") + BackgroundName));
    carImage->GameObject()->SetActive(true);
    CarAssetManager::ShowThumbnail(carImage, thumbnail);
    return;
  }
  // The default picture: the big one where the tile's own background would be a big one.
  const bool bigName = GetBackgroundSpriteName(EventType).find("_Big") != std::string::npos;
  Ptr<UiSprite> sprite =
      bigName ? UiAssetManager->LoadSprite("EventTiles/CarIntroduction_big", true) : nullptr;
  if (!sprite) sprite = UiAssetManager->LoadSprite("EventTiles/CarIntroduction");
  tile->SetBackground(sprite);
  // Hides the car left from an earlier update, which would otherwise stand over the default
  // picture.
  if (carImage) carImage->GameObject()->SetActive(false);
}

UiPicture* EventTileCarIntroduction::CarImage() const {
  return carImage_.get();
}

// Prefers the car that the event introduces. If that one is not known, the current car serves,
// provided the event list holds a car introduction. The caller must have checked GameEvent, which
// is used here untested.
Ptr<Texture2D> EventTileCarIntroduction::CarThumbnail() const {
  auto assets = DependencyInjector::Resolve<CarAssetManager>();
  if (!assets) return nullptr;
  std::optional<int32_t> carId = GameEvent->GetCarIntroCarId();
  Ptr<Cars::Car> car =
      carId && Settings && Settings->Cars() ? Settings->Cars()->Item(*carId) : nullptr;
  if (car) return assets->GetCarThumbnail(car);
  const Ptr<GameEventsList>* list = GameEventManager ? &GameEventManager->EventsList() : nullptr;
  if (list && *list && (*list)->GetGameEventData(wire::EventType::CAR_INTRODUCTION)) {
    if (Ptr<PlayerCar> current = CurrentCarOf(Settings.get()))
      return assets->GetCarThumbnail(current);
  }
  return nullptr;
}

// Looks in three places in turn: the picture kept from before, a child named "CarImage" under the
// background, and last, if allowed, a new child. Once found it is kept, so repeated updates do not
// pile up pictures.
UiPicture* EventTileCarIntroduction::FindCarImage(UiPicture* background, bool create) {
  if (UiPicture* found = carImage_.get()) return found;
  SceneObject* holder = background->GameObject();
  if (SceneObject* existing = holder->Find("CarImage")) {
    carImage_ = existing->GetComponent<UiPicture>();
    if (carImage_) return carImage_.get();
  }
  if (!create) return nullptr;
  Ptr<SceneObject> o = New<SceneObject>("CarImage");
  o->SetParent(holder);
  // Stretched over its parent, so the car's picture follows the size of the background it lies on.
  o->AddComponent<UiRect>()->SetAnchor(Anchor::stretch);
  carImage_ = o->AddComponent<UiPicture>().get();
  return carImage_.get();
}

void EventTileCarIntroduction::OnEnabledTileClick() {
  OpenScreen("EventCarIntroSeasonScreen");
}

// --- training and holiday ---

void EventTileTraining::SetInfoLines() {
  Tile()->SetInfoLine(0, nullptr);
  Tile()->SetInfoLine(1, nullptr);
}

void EventTileTraining::OnEnabledTileClick() {
  OpenScreen("EventBriefingTrainingController");
}

void EventTileHoliday::UpdateTile() {
  InjectServices();
  Ptr<PlayerCar> car = CurrentCarOf(Settings.get());
  GameEvent = car ? car->FindEventByType(EventType) : nullptr;
  // The event counts as over when the race number equals the number of races. With 5 races,
  // numbers 0 to 4 keep the tile active and read "1/5" to "5/5"; 5 locks it.
  if (GameEvent && GameEvent->Race() != GameEvent->RaceCount()) {
    InitActive();
  } else {
    InitLocked();
  }
}

void EventTileHoliday::SetInfoLines() {
  Tile()->SetInfoLine(
      0, TileInfoLineDTO()
             .SetBackground(MainSprite(InfoBackground))
             .SetIcon(MainSprite("Flag"))
             .SetFirstText(Format("{0}/{1}", GameEvent->Race() + 1, GameEvent->RaceCount()))
             .SetPreferredWidthActive(false));
}

void EventTileHoliday::SetLockedInfoLines() {
  EventTile::SetLockedInfoLines();
  // The text for a finished event is meant for players who have the holiday events unlocked; for
  // the others the locked tile stays blank, and a press tells them what unlocks it.
  if (IsUnlocked(wire::UnlockableContent::EVENT_GROUP_HOLIDAY))
    Tile()->SetInfoLine(0, TileInfoLineDTO().SetFirstText(Localize("labelWECompFinished")));
}

void EventTileHoliday::InitTimer() {
  if (!GameEvent) return;
  int64_t cooldown = GameEvent->RaceCooldownExpire().value_or(0);
  if (cooldown > ServerNow()) {
    // The next race waits its cooldown; then the timer looks again.
    SetupTimer(1, cooldown, "", {{this, [this] { InitTimer(); }}});
    return;
  }
  // Nothing to count down to: a chip with an empty countdown would show its icon alone.
  int64_t next = GameEvent->NextActivationTime().value_or(0);
  // The timer is switched off as well as the line cleared, since this may follow a countdown that
  // ran on the same line.
  if (next <= ServerNow()) {
    Tile()->SetEnabledTimerInInfoLine(1, false);
    Tile()->SetInfoLine(1, nullptr);
    return;
  }
  // While the events reload after the countdown, the chip says the next race is coming, as
  // the other event tiles' countdowns do.
  SetupTimer(1, next, Localize("labelWEsoon"), {{this, [this] { ReloadEvents(); }}});
}

void EventTileHoliday::OnEnabledTileClick() {
  OpenScreen("EventBriefingHolidayController");
}

// --- special race set, drivers battle, clan tournament, underground ---

void EventTileSpecialRaceSet::SetInfoLines() {
  // The race number counts from zero, so race 0 of 3 reads "1/3". The model is not null here:
  // UpdateTileWithModel locks the tile without one.
  SetFirstInfoLine(Format("{0}/{1}", GameEventModel->CurrentRace + 1, GameEventModel->TotalStages));
  Tile()->SetInfoLine(1, nullptr);
  ShowSelectedOpponentsConsumable(GameEventModel.get());
}

void EventTileSpecialRaceSet::OnEnabledTileClick() {
  OpenScreen("EventDuziRaceSeriesScreen");
}

void EventTileDriversBattle::SetInfoLines() {
  LobbyTile* tile = Tile();
  if (GameEvent && GameEvent->IsRaceable()) {
    tile->StopTimers();
    SetFirstInfoLine(
        Format("{0}/{1}", GameEventModel->CurrentRace + 1, GameEventModel->TotalStages));
    ShowSelectedOpponentsConsumable(GameEventModel.get());
    return;
  }
  tile->SetInfoLine(1, nullptr);
  int64_t next = GameEventModel->NextActivationTime.value_or(ServerNow());
  SetupTimer(0, next, "", {{this, [this] { ReloadEvents(); }}});
}

void EventTileDriversBattle::OnEnabledTileClick() {
  OpenScreen("EventDriversBattleScreen");
}

bool EventTileClanTournament::ShouldPrepareEventModel() const {
  // A fake model is not prepared here, unlike in the team tournament; a real one is prepared when
  // its event's last preparation is no longer valid.
  return GameEventModel && !GameEventModel->IsFake && PrepareNotValid();
}

void EventTileClanTournament::SetInfoLines() {
  LobbyTile* tile = Tile();
  if (GameEvent && GameEvent->IsRaceable()) {
    tile->StopTimers();
    SetFirstInfoLine(Format("{0}/{1}", GameEvent->Race() + 1, GameEvent->RaceCount()));
    ShowSelectedOpponentsConsumable(GameEventModel.get());
    return;
  }
  tile->SetInfoLine(0, nullptr);
  tile->SetInfoLine(1, nullptr);
  int64_t next = GameEventModel->NextActivationTime.value_or(-1);
  SetupTimer(0, next, Localize("labelWEsoon"), {{this, [this] { ReloadEvents(); }}});
}

void EventTileClanTournament::OnEnabledTileClick() {
  OpenScreen("EventClubTournamentScreen");
}

bool EventTileUndergroundChallenge::ShouldPrepareEventModel() const {
  // A completed challenge is not prepared again, since its tile shows only the finished text and
  // the prize.
  return GameEventModel && !GameEventModel->IsCompleted && PrepareNotValid();
}

void EventTileUndergroundChallenge::SetInfoLines() {
  LobbyTile* tile = Tile();
  // Three states: completed gives a text, started gives the distance with the races and tries
  // left, and anything else clears both lines. A started challenge without an event on the car
  // falls into the last, as the distance is read from that event.
  if (GameEventModel->IsCompleted) {
    tile->SetInfoLine(0, TileInfoLineDTO().SetFirstText(Localize("labelUnChallRaceFinish")));
    tile->SetInfoLine(1, nullptr);
  } else if (GameEventModel->IsStarted && GameEvent) {
    tile->SetInfoLine(0, TileInfoLineDTO()
                             .SetBackground(MainSprite(kDistanceBackground))
                             .SetFirstText(LobbyPageHelper::GetDistance(GameEvent->Distance()))
                             .SetSecondText(GameEventModel->NumRacesLeft)
                             .SetBackgroundLayoutPadding({20, 10, 10, 10}));
    tile->SetInfoLine(1, TileInfoLineDTO()
                             .SetBackground(MainSprite(InfoBackground))
                             .SetIcon(MainSprite("UC-Ticket"))
                             .SetFirstText(GameEventModel->NumTriesLeft)
                             .SetPreferredWidthActive(false));
  } else {
    tile->SetInfoLine(0, nullptr);
    tile->SetInfoLine(1, nullptr);
  }
  // Runs after all three states, so the prize shows on each of them. A model of another type gives
  // null in the cast and no prize.
  if (auto* model = dynamic_cast<GameUCEventModel*>(GameEventModel.get()))
    ShowConsumableOf(model->AwardsData, false);
}

void EventTileUndergroundChallenge::OnEnabledTileClick() {
  // The server's setting may choose the list-style family, entered through its own briefing.
  OpenScreen(UndergroundListStyle::Chosen() ? "EventBriefingUndergroundChallengeController"
                                            : "EventUndergroundScreen");
}

// --- real-time bet ---

bool EventTileRealtimeBet::ShouldPrepareEventModel() const {
  // A preparation is needed while no distances are loaded, or once the time of the next distance
  // has come. A time of 0 means that none is set and does not count as due.
  auto* model = dynamic_cast<GameRealtimeBetEventModel*>(GameEventModel.get());
  if (!model) return false;
  return !model->Distances ||
         (model->NextDistanceTime > 0 && ServerNow() >= model->NextDistanceTime);
}

void EventTileRealtimeBet::SetInfoLines() {
  auto* model = dynamic_cast<GameRealtimeBetEventModel*>(GameEventModel.get());
  int32_t online = model ? model->RacersOnline : 0;
  // The tile stands for both real-time modes, so their players are added: 120 bet racers and 30
  // drift players read as 150. A missing model or drift event adds nothing.
  if (Ptr<wire::DriftRealtime> drift =
          DependencyInjector::Resolve<DriftRealtimeGameManager>()->DriftRealtimeEvent())
    online += drift->PlayersOnline();
  Tile()->SetInfoLine(0, TileInfoLineDTO()
                             .SetBackground(MainSprite(InfoBackground))
                             .SetIcon(MainSprite(ProfileIcon))
                             .SetFirstText(Format("<b>{0}</b>", online))
                             .SetBackPreserveAspect(false)
                             .SetPreferredWidthActive(false));
  Tile()->SetInfoLine(1, nullptr);
  if (model) ShowConsumableOf(model->AwardsData, true);
}

void EventTileRealtimeBet::Update() {
  auto* model = dynamic_cast<GameRealtimeBetEventModel*>(GameEventModel.get());
  // Runs each frame, so the cheap reasons to stop come first: no model, no time set, or a reload
  // already on its way.
  if (!model || model->NextDistanceTime <= 0 || EventsReloading()) return;
  const int64_t now = ServerNow();
  if (now < model->NextDistanceTime || now < retryAt_) return;
  // A server whose clock is behind this one answers with a next distance that is already due
  // here: it is asked again after a pause, not every frame until its clock has caught up.
  retryAt_ = now + kDueDistanceRetrySeconds;
  // Cleared before the reload, so that the same due time does not trigger again in later frames; a
  // new time comes with the events' data.
  model->NextDistanceTime = 0;
  ReloadEvents();
}

void EventTileRealtimeBet::OnEnabledTileClick() {
  OpenScreen("RTMSelectScreen");
}

// --- team tournament ---

void EventTileTeamTournament::ShowTeamLogo() {
  LobbyTile* tile = Tile();
  if (!InTeam()) {
    tile->ShowTeamLogo(nullptr);
    return;
  }
  auto teams = DependencyInjector::Resolve<TeamsManager>();
  const int64_t team = Settings->Profile()->TeamId();
  // Three ways to a logo: no team clears it, a logo already loaded is shown at once, and otherwise
  // the team is asked for and the logo is shown when the answer comes.
  if (teams->HaveLoadedTeamLogo(team)) {
    tile->ShowTeamLogo(teams->GetTeamLogo(team));
    return;
  }
  // One load per tile; the answer fills the logo cache that later refreshes read.
  if (teamLogoRequested_) return;
  // Set before the request goes out, so an update that comes while the answer is pending does not
  // send a second one.
  teamLogoRequested_ = true;
  teams->GetTeam(team, {{this, [this](Ptr<wire::Team> answer) {
                           // The tile is looked up again because the answer comes later. An answer
                           // without a team shows no logo.
                           if (LobbyTile* t = Tile())
                             t->ShowTeamLogo(answer ? answer->Logo() : nullptr);
                         }}});
}

bool EventTileTeamTournament::InTeam() const {
  return Settings && Settings->Profile() && Settings->Profile()->HasTeam();
}

bool EventTileTeamTournament::ShouldPrepareEventModel() const {
  auto* model = dynamic_cast<GameTeamEventModel*>(GameEventModel.get());
  // The order of the tests matters. While the server is between two days nothing is prepared, and
  // Update polls instead. A fake model is prepared until the registration answer has come. A real
  // one follows its event's preparation.
  if (!InTeam() || !model) return false;
  if (model->TeamEvent && model->TeamEvent->IsServerInProgress) return false;
  if (model->IsFake) return !model->UpdatedFromRegisterResponse;
  return PrepareNotValid();
}

void EventTileTeamTournament::UpdateTile() {
  InjectServices();
  Ptr<PlayerCar> car = CurrentCarOf(Settings.get());
  GameEvent = car ? car->FindEventByType(EventType) : nullptr;
  GameEventModel = GameEventManager->EventsList()->GetGameEventData(EventType, true);
  // Differs from the base in that a player without a team gets a locked tile whatever the model
  // says, and in that the loading look is shown while the preparation runs.
  if (!InTeam() || !GameEventModel || GameEventModel->IsLocked) {
    // A team the player has left no longer stands on the tile.
    if (!InTeam()) Tile()->HideTeamLogo();
    InitLocked();
    return;
  }
  // A fake model stands for a tournament the car holds no event of yet: its preparation asks
  // for the team's registration state, which gives the day the tile names.
  if (ShouldPrepareEventModel()) {
    InitLoading();
    GameEventManager->PrepareGameEvent(GameEventModel,
                                       {{this, &EventModelTile::UpdateTileWithModel}});
  } else {
    UpdateTileWithModel();
  }
}

void EventTileTeamTournament::SetInfoLines() {
  // Starts the wait between two polls afresh on each redraw, so Update counts the full
  // REFRESH_TIME from the latest state.
  intermediateStateRefreshTimer_ = 0;
  LobbyTile* tile = Tile();
  tile->SetInfoLine(1, nullptr);
  auto* model = dynamic_cast<GameTeamEventModel*>(GameEventModel.get());
  Ptr<TeamEventInfoModel> info = model ? model->TeamEvent : nullptr;
  bool intermediate = info && info->IsServerInProgress;
  bool dayPast = !info || info->NextDayStartTime <= ServerNow();
  EventTileTimer* timer = tile->GetEventTileTimer();
  // Also decides whether Update may reload. Between two days it may. During a started event it may
  // only if the next day is still ahead: at 1500 with the day starting at 2000 yes, at 2100 no, or
  // a day already past would cause one reload after another.
  if (intermediate) {
    if (timer) timer->SetTitleOnTimer(Localize("labelSuspIsComing"));
    allowReloadEvents_ = true;
  } else if (info && info->IsStarted) {
    if (timer) timer->SetTitleOnTimer(Localize("labelBrTeamEventRegistration"));
    allowReloadEvents_ = !dayPast;
  }
  // The day is padded to two digits, so day 3 reads "03"; without any info it reads "00".
  tile->SetInfoLine(0, TileInfoLineDTO()
                           .SetBackground(MainSprite(InfoBackground))
                           .SetIcon(MainSprite(CalendarIcon))
                           .SetFirstText(Format("{0:00}", info ? info->CurrentDay : 0))
                           .SetPreferredWidthActive(false));
  ShowTeamLogo();
  // Counts down only to a day start that lies ahead. The test of dayPast also guarantees that info
  // is not null here.
  if (!intermediate && !dayPast && timer) {
    timer->InitTimer(static_cast<int32_t>(info->NextDayStartTime),
                     {{this, [this] { ReloadEvents(); }}}, "", "", DateUtils::TimeFormat::HM);
  }
}

void EventTileTeamTournament::Update() {
  // Polls while the server is between two days, and otherwise reloads once when the next day has
  // begun. It waits for SetInfoLines to allow it.
  if (!allowReloadEvents_ || !GameEventModel || !GameEvent) return;
  auto* model = dynamic_cast<GameTeamEventModel*>(GameEventModel.get());
  Ptr<TeamEventInfoModel> info = model ? model->TeamEvent : nullptr;
  if (info && info->IsServerInProgress) {
    intermediateStateRefreshTimer_ += Time::deltaTime();
    if (intermediateStateRefreshTimer_ < REFRESH_TIME) return;
  } else {
    // Ready means that the model's own kind of answer is in: the registration answer for a fake
    // model, a valid race preparation for a real one. Before that the day start is not acted on.
    bool ready = model && ((model->IsFake && model->UpdatedFromRegisterResponse) ||
                           (!model->IsFake && GameEvent->IsRacePrepareResponseValid()));
    if (!ready || !info || ServerNow() < info->NextDayStartTime) return;
  }
  // Cleared before the reload, so one permission gives one reload; the redraw that follows grants
  // the next where it fits.
  allowReloadEvents_ = false;
  ReloadEvents();
}

void EventTileTeamTournament::OnEnabledTileClick() {
  OpenScreen("EventBriefingTeamTournamentController");
}

void EventTileTeamTournament::OnDisabledTileClick() {
  // Only a player who has teams unlocked is offered one; the others get the base class's message,
  // as does a team member whose tile is locked for another reason.
  if (!InTeam() && IsUnlocked(wire::UnlockableContent::TEAM)) {
    // The player is offered to find a team.
    OpenScreen("JoinTeamPopupController");
    return;
  }
  EventTile::OnDisabledTileClick();
}

// --- leaderboards ---

bool EventTileLeaderboard::ShouldPrepareEventModel() const {
  return GameEventModel && !GameEventModel->IsFake && PrepareNotValid();
}

// Finds the nearest future start among the server notifications of this tile's kind. With the
// clock at 100 and starts at 90, 300 and 200 the result is 200. Zero means that none was found,
// which is also why best starts there.
int64_t EventTileLeaderboard::NextEventTimestamp() const {
  int64_t now = ServerNow(), best = 0;
  const Ptr<::Config>& config = Settings ? Settings->Config() : nullptr;
  Ptr<List<Ptr<wire::ServerNotification>>> notes = config ? config->ServerNotification() : nullptr;
  if (!notes) return 0;
  for (const Ptr<wire::ServerNotification>& n : *notes) {
    if (!n || n->Type() != NotificationType() || !n->HasStartTime()) continue;
    int64_t start = n->StartTime();
    if (start > now && (best == 0 || start < best)) best = start;
  }
  return best;
}

void EventTileLeaderboard::SetInfoLines() {
  LobbyTile* tile = Tile();
  // A name that is one of the game's text keys (the offline world names events by their type)
  // shows that text.
  const std::string& name = GameEventModel->EventName;
  tile->SetTileName(Localization::Exists(name) ? Localize(name) : name, 38);
  auto* model = dynamic_cast<GameEventWithRestrictionsModel*>(GameEventModel.get());
  // Position 0, which also stands for a model without a position, is shown as the text for not
  // available.
  int32_t position = model ? model->YourPosition : 0;
  tile->SetInfoLine(0,
                    TileInfoLineDTO()
                        .SetBackground(MainSprite(InfoBackground))
                        .SetIcon(MainSprite("Ranking"))
                        .SetFirstText(position == 0 ? Localize("labelNA") : Format("{0}", position))
                        .SetPreferredWidthActive(false));
  // A completed event counts down to the start of the next one, taken from the notifications; a
  // running one counts to its own next activation.
  int64_t end = GameEventModel->IsCompleted ? NextEventTimestamp()
                                            : GameEventModel->NextActivationTime.value_or(0);
  SetupTimer(1, end, Localize("labelWEsoon"),
             {{this, [this] {
                 ReloadEvents();
                 DependencyInjector::Resolve<PopupsManager>()->ShowLeagueLeaderboardFinalStats({});
               }}});
}

// On a holiday the tile tries that holiday's picture in the tile's size. If it is missing, the
// normal chain of the base class takes over, down to the training picture.
Ptr<UiSprite> EventTileShortTermLeaderboard::GetBackgroundSprite(wire::EventType type) {
  auto holidays = DependencyInjector::Resolve<HolidayManager>();
  if (std::optional<wire::SpecialAppearance> holiday = holidays->CurrentHoliday()) {
    std::string path = "EventTiles/" + std::string(wire::EnumName(*holiday));
    LobbyTile* tile = Tile();
    if (tile && LobbyTile::IsBig(tile->TileType())) path += "_Big";
    if (Ptr<UiSprite> sprite = UiAssetManager->LoadSprite(path, true)) return sprite;
  }
  return EventTileLeaderboard::GetBackgroundSprite(type);
}

// Each leaderboard kind names its notification here; NextEventTimestamp uses it to pick the starts
// that concern this tile.
wire::ServerNotificationType EventTileShortTermLeaderboard::NotificationType() const {
  return wire::ServerNotificationType::SHORT_TERM_LEADERBOARD_READY;
}

void EventTileShortTermLeaderboard::OnEnabledTileClick() {
  DependencyInjector::Resolve<UIManager>()->Open(ScreenType<EventWeeklyTournamentScreen>());
}

wire::ServerNotificationType EventTileLeagueLeaderboard::NotificationType() const {
  return wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY;
}

void EventTileLeagueLeaderboard::OnEnabledTileClick() {
  OpenScreen("EventBriefingLeagueLeaderboardController");
}

// --- league tournament and drift season ---

wire::ServerNotificationType EventTileLeagueTournament::NotificationType() const {
  return wire::ServerNotificationType::LEAGUE_LEADERBOARD_READY;
}

// Leaves the event models aside, though the class derives from the leaderboard: the season manager
// decides, with IsDrift choosing which season is asked for. SetInfoLines is overridden to match
// and must not use GameEventModel.
void EventTileLeagueTournament::UpdateTile() {
  InjectServices();
  // Cleared first, so a tile that ends up locked stops watching the stage; SetInfoLines sets it
  // again when there is an end to watch for.
  checkStageState_ = false;
  if (IsUnlocked(CareerTickerUnlockableContent()) && seasonManager &&
      seasonManager->HasAnyStage(IsDrift())) {
    InitActive();
  } else {
    InitLocked();
  }
}

void EventTileLeagueTournament::SetInfoLines() {
  LobbyTile* tile = Tile();
  if (!seasonManager->HasSeason()) {
    tile->SetInfoLine(0, nullptr);
    tile->SetInfoLine(1, nullptr);
    return;
  }
  std::optional<wire::SeasonLeague> league = seasonManager->GetLeague(IsDrift());
  tile->SetInfoLine(1, TileInfoLineDTO()
                           .SetBackground(MainSprite(InfoBackground))
                           .SetIcon(SpriteManager->GetSeasonLeagueOrQualificationIcon(league))
                           .SetFirstText(SeasonManager::GetLeagueName(league))
                           .SetBackPreserveAspect(false)
                           .SetPreferredWidthActive(false));
  Ptr<wire::SeasonStageInfo> stage = seasonManager->GetActiveStage(IsDrift());
  int64_t end = stage && stage->ActiveInterval() ? stage->ActiveInterval()->Ends() : 0;
  // With tickets, InitActive puts the ticket line on the tile and the stage gets no visible
  // countdown. Its end is remembered instead, and Update asks for the season status when it comes.
  // An end already past is not watched, so it causes no repeated requests.
  if (eventTicketsManager && eventTicketsManager->IsTicketsEnabledForEvent(EventType)) {
    if (end > ServerNow()) {
      checkStageState_ = true;
      stageEndTimestamp_ = end;
    }
    return;
  }
  // From here on the visible timer reports the end of the stage, and Update stays idle; otherwise
  // both would ask for the same status.
  visualTimerInited_ = true;
  SetupTimer(1, end, "", {{this, &EventTileLeagueTournament::RequestSeasonStatus}});
}

void EventTileLeagueTournament::RequestSeasonStatus() {
  InitLoading();
  // A failed request leaves the tile as its season stands, not loading for good.
  Callback<> update{{this, [this] { UpdateTile(); }}};
  seasonManager->SendSeasonStatus(update, update);
}

void EventTileLeagueTournament::Update() {
  if (visualTimerInited_ || !checkStageState_) return;
  int64_t now = ServerNow();
  // The clock counts whole seconds, so the end is compared once a second and not in each frame.
  if (now == checkedSecond_) return;
  checkedSecond_ = now;
  if (now >= stageEndTimestamp_) {
    // Cleared before the request, so the seconds until the answer do not send more. The update
    // that follows sets it again if the new stage ends later.
    checkStageState_ = false;
    RequestSeasonStatus();
  }
}

void EventTileLeagueTournament::OnEnabledTileClick() {
  seasonManager->OpenLeagueTournamentScreen(IsDrift());
}

void EventTileDriftSeason::OnEnabledTileClick() {
  Ptr<CrossSessionData> cross = Cross(Settings.get());
  if (cross && cross->ShowTutorialDriftSeason()) {
    // The drift season's presentation first, then the drift league screen.
    DependencyInjector::Resolve<PopupsManager>()->ShowDriftSeasonPopup(
        {{this, [this] { EventTileLeagueTournament::OnEnabledTileClick(); }}});
    return;
  }
  EventTileLeagueTournament::OnEnabledTileClick();
}
