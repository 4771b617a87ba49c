/*
 * Runs the weekly league's screens against a game-event service that the scenarios steer through
 * its public fields. Init puts that service in the injector in place of the usual one; a scenario
 * sets the fields, and LoadEvents turns them into events on the current car or final results on
 * the profile, then tells the dispatcher. GenerateOfflineData works once: a load that finds it set
 * clears it, and later loads only announce what the car already has. The fields must therefore be
 * set before the load, and the lobby is loaded after it so that it meets the new data.
 */
#include "automation/scenarios/ui_test_weekly_events.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_world.h"
#include "offline/races/offline_race_builders.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/scene_name.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/ticker.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/LeaderboardEntry.h"
#include "wire/LeaderboardEventGroup.h"
#include "wire/LeagueLeaderboardStats.h"
#include "wire/PlacePrize.h"
#include "wire/Prize.h"
#include "wire/RacePrepareResponse.h"
#include "wire/Variant.h"

// These screens serve only as template arguments of the waits, so their names are enough here.
class EventBriefingLeagueLeaderboardController;
class LobbyScreen;
class WeeklyEventsLeaderboardController;
class WeeklyEventsPrizesController;

REFLECT(UITestWeeklyEvents, UITest);
UI_TEST_FIXTURE(UITestWeeklyEvents)
UI_SET_UP(UITestWeeklyEvents, Init)
UI_TEST(UITestWeeklyEvents, CheckLeagueLeaderboardBriefing)
UI_TEST(UITestWeeklyEvents, CheckLeagueLeaderboardFinalPrizesPopup)
UI_TEST(UITestWeeklyEvents, CheckLeagueLeaderboardScreen)
UI_TEST(UITestWeeklyEvents, CheckLeagueLeaderboardHintPrizesPopup)

namespace {

using League = wire::LeaderboardEventLeague;

// Picks the league event out of the others, and its enum name is also part of the event tile's
// path in OpenBriefing.
constexpr wire::EventType kLeague = wire::EventType::LEAGUE_LEADERBOARD;
constexpr const char* kLeagueName = "View-EventBriefingLeagueLeaderboard/Content/Event/League";
constexpr const char* kGroupNumber = "View-EventBriefingLeagueLeaderboard/Content/Event/Group";
constexpr const char* kStandingsButton =
    "View-EventBriefingLeagueLeaderboard/Content/Normal/Place/Button-Standings";
constexpr const char* kPrizesButton = "View-WeeklyEventsLeaderboard/Button-Prizes";
constexpr const char* kHeader = "View-WeeklyEventsPrizes/Panel/Header";
constexpr const char* kFinalTop = "View-WeeklyEventsPrizes/Panel/Claim/Badge/Place";
constexpr const char* kPromotion = "View-WeeklyEventsPrizes/Panel/Claim/NextLeague";
// Pressed in both forms of the popup: it claims the final prizes and it closes the hint.
constexpr const char* kClaim = "View-WeeklyEventsPrizes/Panel/Button-Claim";
constexpr const char* kHintLeague = "View-WeeklyEventsPrizes/Panel/Hint/League";
constexpr const char* kHintTop = "View-WeeklyEventsPrizes/Panel/Hint/Places/Label";
constexpr const char* kRules = "View-WeeklyEventsPrizes/Panel/Hint/Rules";
constexpr const char* kSwitchLeft = "View-WeeklyEventsPrizes/Panel/Hint/Button-Left";
constexpr const char* kSwitchRight = "View-WeeklyEventsPrizes/Panel/Hint/Button-Right";
constexpr const char* kRanges = "View-WeeklyEventsPrizes/Panel/Hint/Ranges";
// A server localization line: an empty first column, then the name in each language's column.
constexpr const char* kEventName =
    ",testsWELocalizedName,testsWELocalizedName,testsWELocalizedName,testsWELocalizedName,"
    "testsWELocalizedName,testsWELocalizedName";

// Markers count from 0 and are padded to four digits: k = 2 gives "Range-0002", which belongs to
// the third range.
std::string RangeMarker(int k) {
  return Format("{0}/Range-{1:D4}/Marker", kRanges, k);
}

}  // namespace

// --- the event service ---

Ptr<wire::LeaderboardEventGroup>
UITestWeeklyEvents::WeeklyEventsOfflineGameEventManager::CreateLEG() {
  // A new group on each call, read from the fields at that moment. The running event and the final
  // results both get theirs here, so they agree as long as the fields are not changed in between.
  auto group = New<wire::LeaderboardEventGroup>();
  group->SetLeague(NextEventLeague);
  group->SetCountryGroup(NextCountryGroup);
  group->SetGroupNumber(NextGroupNumber);
  return group;
}

Ptr<wire::LeagueLeaderboardStats>
UITestWeeklyEvents::WeeklyEventsOfflineGameEventManager::CreateLeagueLeaderboardStats(
    int32_t rank, const Ptr<List<Ptr<wire::PlacePrize>>>& placePrizes,
    std::optional<wire::LeaderboardEventLeague> nextLeague) {
  auto stats = New<wire::LeagueLeaderboardStats>();
  // Each set of results takes a fresh id from the offline world, so two loads never share one.
  stats->SetEventId(DependencyInjector::Resolve<OfflineWorld>()->NextId());
  stats->SetRank(rank);
  stats->SetPlacePrizes(placePrizes);
  // A rank beyond the place prizes won nothing: its prize is there but empty.
  const bool placed = placePrizes && rank >= 1 && rank <= placePrizes->Count();
  // Ranks count from 1 and the list from 0: rank 2 takes element 1. With three prizes, rank 4 gets
  // the empty prize, as do rank 0 and a missing list; the prize is never null because of the rank.
  stats->SetSpecialPrize(placed ? (*placePrizes)[static_cast<size_t>(rank - 1)]->Prize()
                                : New<wire::Prize>());
  auto name = New<wire::Variant>();
  name->SetValue_string(kEventName);
  stats->SetEventLocalizedName(name);
  stats->SetLeaderboardEventGroup(CreateLEG());
  // Left unset when there is no promotion, which is what HasNextEventLeague tells apart in the
  // final prizes scenario.
  if (nextLeague) stats->SetNextEventLeague(*nextLeague);
  return stats;
}

void UITestWeeklyEvents::WeeklyEventsOfflineGameEventManager::LoadEvents(Callback<> callback) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  Ptr<::PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // The car carries the event list, so there is nothing to load into without one. The throw comes
  // before any sync is fired, and the callback is not called.
  if (!car) throw std::runtime_error("the events load without a current car");
  if (GenerateOfflineData) {
    // Cleared before the work starts, so a further load, even one set off by a listener of the
    // syncs below, takes the other branch instead of building everything again.
    GenerateOfflineData = false;
    // The builders' own league events are dropped, so the list holds at most the one made below
    // with the chosen group, and none when the scenario turned it off.
    std::vector<Ptr<GameEvent>> events;
    for (const Ptr<GameEvent>& event :
         DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateEvents())
      if (event->Type() != kLeague) events.push_back(event);
    if (GenerateLeagueLeaderboardEvent) {
      auto league = New<GameEvent>(
          DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateThriftEvent(kLeague));
      league->SetLeagueLeaderboardGroup(CreateLEG());
      events.push_back(league);
    }
    car->SetEvents(events);
    // The list was replaced, so its version moves on before the sync is fired.
    car->SetChallengeEventSyncVersion(car->ChallengeEventSyncVersion() + 1);
    // The events are announced first and without details. When final results are wanted, a second
    // sync follows with them, so listeners hear two in one load.
    dispatcher->FireOnGameEventsSync(car, nullptr);
    if (GenerateLeagueLeaderboardStats) {
      // Prizes given by the scenario are kept. Those made here stay in the field, so later results
      // pay by the same list until it is changed.
      if (!NextLeagueLeaderboardStatsPlacePrizes)
        NextLeagueLeaderboardStatsPlacePrizes =
            DependencyInjector::Resolve<OfflineRaceBuilders>()->CreatePlacePrizes();
      Ptr<wire::LeagueLeaderboardStats> stats = CreateLeagueLeaderboardStats(
          NextLeagueLeaderboardStatsRank, NextLeagueLeaderboardStatsPlacePrizes,
          NextLeagueLeaderboardStatsLeagueUpdate);
      // Stored on the profile before the sync goes out, so a listener that looks there finds the
      // same object as in the details.
      profile->LeagueLeaderboardStats = stats;
      auto details = New<wire::ChallengeEventSyncDetails>();
      details->SetLeagueLeaderboardStats(stats);
      dispatcher->FireOnGameEventsSync(car, details);
    }
  } else {
    // A car with no events has its version set back to 0; otherwise the version stays and the
    // present list is merely announced again.
    if (car->Events().empty()) car->SetChallengeEventSyncVersion(0);
    dispatcher->FireOnGameEventsSync(car, nullptr);
  }
  // Reached from both branches and only after the syncs, so whoever waits on it sees the finished
  // state.
  callback.Fire();
}

void UITestWeeklyEvents::WeeklyEventsOfflineGameEventManager::InitPrepareResponse(
    const Ptr<GameEvent>& event) {
  // The base class runs first, and the rank is then added to whatever response the event holds; an
  // event without a response is left as it is.
  OfflineGameEventManager::InitPrepareResponse(event);
  // A rank of 0, the initial value, means that the player gets no entry; events of other types
  // keep the base's result.
  if (!event || event->Type() != kLeague || NextPrepareRank < 1) return;
  if (const Ptr<wire::RacePrepareResponse>& prepare = event->RacePrepareResponse()) {
    auto entry = New<wire::LeaderboardEntry>();
    entry->SetRank(NextPrepareRank);
    prepare->SetPlayerLeaderboardEntry(entry);
  }
}

// --- the scenarios ---

Routine UITestWeeklyEvents::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  Check(settings->Profile() && settings->Profile()->CrossSessionData, "the offline player");
  // Marked as already shown, so that the presentation popup does not stand between the lobby and
  // the presses of a scenario.
  settings->Profile()->CrossSessionData->SetLeagueLeaderboardPresentationPopupShown(true);
  // A new service brings its initial fields: a bronze event of region A and group 1, with no final
  // results. The hint popup scenario sets none of these and checks for exactly that group.
  gameEventManager = New<WeeklyEventsOfflineGameEventManager>();
  // Registered under the base type, so code that resolves GameEventManager from now on gets this
  // one, while the field keeps the full type for steering it.
  DependencyInjector::ReplaceComponent<GameEventManager>(gameEventManager);
  co_return;
}

// Waits for the text instead of comparing once, so a label that is filled late still passes. The
// strings belong to the coroutine and can be moved into the wait.
Routine UITestWeeklyEvents::CheckLabel(std::string path, std::string text) {
  co_await WaitFor(New<LabelTextAppeared>(std::move(path), std::move(text)));
}

Routine UITestWeeklyEvents::ReloadEvents() {
  // Has to be set before the reload: an earlier load has cleared it, and the service would only
  // announce the old list again.
  gameEventManager->GenerateOfflineData = true;
  gameEventManager->ForceReloadEventsForCurrentCar({});
  co_await LoadScene(SceneName::Lobby);
}

Routine UITestWeeklyEvents::OpenBriefing() {
  co_await WaitScreenAppeared<LobbyScreen>();
  // The weekly league lives on More events.
  co_await Press("NavigationButtons/Button-5");
  co_await Press("EventTile-" + std::string(wire::EnumName(kLeague)));
  co_await WaitScreenAppeared<EventBriefingLeagueLeaderboardController>();
}

Routine UITestWeeklyEvents::CheckLeagueLeaderboardBriefing() {
  settings->Profile()->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(kLeague));
  struct Pass {
    int32_t group;
    League league;
    wire::CountryGroup country;
  };
  // Each league and each region occurs once in the three passes, so a text tied to the wrong one
  // of the two is noticed.
  const Pass passes[] = {{1, League::BRONZE, wire::CountryGroup::A},
                         {42, League::SILVER, wire::CountryGroup::C},
                         {33, League::GOLD, wire::CountryGroup::B}};
  for (size_t i = 0; i < std::size(passes); ++i) {
    const Pass& pass = passes[i];
    gameEventManager->NextGroupNumber = pass.group;
    gameEventManager->NextEventLeague = pass.league;
    gameEventManager->NextCountryGroup = pass.country;
    const char* region = pass.country == wire::CountryGroup::A   ? "labelStWeeklyReg1"
                         : pass.country == wire::CountryGroup::B ? "labelStWeeklyReg2"
                                                                 : "labelStWeeklyReg3";
    const char* league = pass.league == League::BRONZE   ? "labelStWeeklyBronze"
                         : pass.league == League::SILVER ? "labelStWeeklySilver"
                                                         : "labelStWeeklyGold";
    // The second pass, for example, expects the texts of region 3, silver and the word for league,
    // joined by single spaces.
    const std::string leagueText =
        Localize(region) + " " + Localize(league) + " " + Localize("labelStWeeklyLeague");
    // Gold shows a label without a number, so the 33 of the last pass must not appear. The others
    // put the number straight after the label, with no space added: the second pass ends in 42.
    const std::string groupText = pass.league == League::GOLD
                                      ? Localize("labelStWeeklyGroupGold")
                                      : Localize("labelStWeeklyGroup") + std::to_string(pass.group);
    co_await ReloadEvents();
    co_await OpenBriefing();
    co_await CheckLabel(kLeagueName, leagueText);
    co_await CheckLabel(kGroupNumber, groupText);
    // Between passes the lobby must be back before the events are made anew; the last pass ends on
    // the briefing.
    if (i + 1 < std::size(passes)) {
      co_await PressBack();
      co_await WaitScreenAppeared<LobbyScreen>();
    }
  }
}

Routine UITestWeeklyEvents::CheckLeagueLeaderboardFinalPrizesPopup() {
  const Ptr<::Profile>& profile = settings->Profile();
  profile->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(kLeague));
  // Only the results of an ended event are wanted, so no running league event is made beside them.
  gameEventManager->GenerateLeagueLeaderboardEvent = false;
  gameEventManager->GenerateLeagueLeaderboardStats = true;
  Ptr<List<Ptr<wire::PlacePrize>>> prizes =
      DependencyInjector::Resolve<OfflineRaceBuilders>()->CreatePlacePrizes();
  // The service gets the same list that bounds the loop below, so the number of paid ranks and the
  // number of turns fit together.
  gameEventManager->NextLeagueLeaderboardStatsPlacePrizes = prizes;
  auto line = New<wire::Variant>();
  line->SetValue_string(kEventName);
  // The line is parsed as the game does it, which yields the name in the current language for the
  // expected texts.
  const std::string name = LocalizationExtensions::ParseServerLocalization(line);
  // Twice as many ranks as prizes, so the first half wins and the second does not: three prizes
  // would give popups for 1 to 3 and tickers for 4 to 6.
  for (int32_t rank = 1; rank <= 2 * prizes->Count(); ++rank) {
    // Cleared on every turn, so that none starts with the id of results shown in an earlier one.
    profile->CrossSessionData->SetLeagueFinalStatsShownEventId(0);
    gameEventManager->NextEventLeague = League::BRONZE;
    gameEventManager->NextLeagueLeaderboardStatsRank = rank;
    // Only the winner moves up. The other ranks write an empty value, as the field would otherwise
    // keep the promotion of the first turn.
    gameEventManager->NextLeagueLeaderboardStatsLeagueUpdate =
        rank == 1 ? std::optional(League::SILVER) : std::nullopt;
    co_await ReloadEvents();
    // The way to go is read from the results on the profile, not worked out from the rank.
    if (profile->LeagueLeaderboardStats && profile->LeagueLeaderboardStats->WonSomething()) {
      co_await WaitScreenAppeared<WeeklyEventsPrizesController>();
      co_await CheckLabel(kHeader, Format(Localize("labelWEFinishedTitle"), name));
      co_await CheckLabel(kFinalTop, std::to_string(rank));
      if (profile->LeagueLeaderboardStats->HasNextEventLeague())
        co_await WaitFor(New<ObjectAppeared>(kPromotion));
      else
        co_await WaitFor(New<ObjectDisappeared>(kPromotion));
      co_await Press(kClaim);
      co_await WaitScreenAppeared<LobbyScreen>();
    } else {
      co_await WaitFor(New<ComponentAppeared<Ticker>>());
      co_await CheckLabel("Ticker/BG-Ticker/Text",
                          Format(Localize("labelStWeeklyFinishedTik"), name));
      // Ranks without a prize all have the same ticker text, so it must be gone before the next
      // turn, which could otherwise take the old ticker for its own.
      co_await WaitFor(New<ObjectDisappeared>("Ticker/BG-Ticker/Text"));
      co_await WaitScreenAppeared<LobbyScreen>();
    }
  }
}

Routine UITestWeeklyEvents::OpenStandings() {
  settings->Profile()->CrossSessionData->SetLastPlayedEventType(static_cast<int32_t>(kLeague));
  gameEventManager->GenerateLeagueLeaderboardEvent = true;
  gameEventManager->GenerateLeagueLeaderboardStats = false;
  // Gives the player an entry in the prepared response through InitPrepareResponse, which adds
  // none while the rank is 0.
  gameEventManager->NextPrepareRank = 1;
  // Unlike ReloadEvents this does not set GenerateOfflineData; it counts on the value that the new
  // service from Init starts with.
  gameEventManager->LoadEventsForCurrentCar({});
  co_await LoadScene(SceneName::Lobby);
  co_await OpenBriefing();
  co_await Press(kStandingsButton);
  co_await WaitScreenAppeared<WeeklyEventsLeaderboardController>();
}

// Checks the way back as well: from the standings to the briefing, and from there to the lobby.
Routine UITestWeeklyEvents::CheckLeagueLeaderboardScreen() {
  co_await OpenStandings();
  co_await PressBack();
  co_await WaitScreenAppeared<EventBriefingLeagueLeaderboardController>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}

// The index counts from 0. With shown 1 of 3, the markers 0 and 2 must be gone and 1 must be up;
// each is awaited in turn.
Routine UITestWeeklyEvents::CheckRangeMarkers(int shown, int count) {
  for (int k = 0; k < count; ++k) {
    if (k == shown)
      co_await WaitFor(New<ObjectAppeared>(RangeMarker(k)));
    else
      co_await WaitFor(New<ObjectDisappeared>(RangeMarker(k)));
  }
}

Routine UITestWeeklyEvents::CheckLeagueLeaderboardHintPrizesPopup() {
  co_await OpenStandings();
  co_await Press(kPrizesButton);
  co_await WaitScreenAppeared<WeeklyEventsPrizesController>();
  const Ptr<GameEventsList>& list = gameEventManager->EventsList();
  auto model =
      Cast<GameLeagueLeaderboardEventModel>(list ? list->GetGameEventData(kLeague) : nullptr);
  // The steps below are written for exactly three ranges, so another number of prizes should be
  // reported here and not as a missing marker later.
  Check(model && model->PlacePrizes && model->PlacePrizes->Count() == 3,
        "the league event's model with its three place prizes");
  // The seeded event: group 1 of region A's bronze league, paying places 1, 2 and 3.
  co_await CheckLabel(kHintLeague, Localize("labelStWeeklyReg1") + " " +
                                       Localize("labelStWeeklyBronze") + " " +
                                       Localize("labelStWeeklyLeague") + " [FFB717]" +
                                       Localize("labelStWeeklyGroup") + "1[-]");
  // The label names the place, counted from 1, while the markers count from 0: place 1 goes with
  // marker 0.
  co_await CheckLabel(kHintTop, "1");
  co_await CheckLabel(kRules, Localize("labelStWeeklyRules2"));
  // First range: only the way on to the next.
  co_await CheckRangeMarkers(0, 3);
  co_await WaitFor(New<ObjectDisappeared>(kSwitchLeft));
  co_await WaitFor(New<ObjectAppeared>(kSwitchRight));
  co_await Press(kSwitchRight);
  // Second range: both ways.
  co_await CheckLabel(kHintTop, "2");
  co_await WaitFor(New<ObjectAppeared>(kSwitchLeft));
  co_await WaitFor(New<ObjectAppeared>(kSwitchRight));
  co_await CheckRangeMarkers(1, 3);
  co_await Press(kSwitchRight);
  // Last range: only the way back.
  co_await CheckLabel(kHintTop, "3");
  co_await WaitFor(New<ObjectAppeared>(kSwitchLeft));
  co_await WaitFor(New<ObjectDisappeared>(kSwitchRight));
  co_await CheckRangeMarkers(2, 3);
  // The popup has no top bar: its own button closes it.
  co_await Press(kClaim);
  // The popup lies over the standings, so closing it leads there, and two steps back then reach
  // the lobby.
  co_await WaitScreenAppeared<WeeklyEventsLeaderboardController>();
  co_await PressBack();
  co_await WaitScreenAppeared<EventBriefingLeagueLeaderboardController>();
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
}
