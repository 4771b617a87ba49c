/*
 * Drives the online races' select screen and its league tables through the lobby, and compares
 * what they show with leagues seeded beforehand. Init builds the leagues and keeps them as
 * members, so a scenario can change one and seed the status answer anew. The drag card gets its
 * leagues from that answer, the drift card from the profile's own record. Scenarios reach the
 * screen through OpenBriefing or PressEventTile, which return once the drag card has finished
 * updating; Drag and Drift then look the cards up afresh at each call.
 */
#include "automation/scenarios/ui_test_rtm_league.h"

#include <cctype>
#include <set>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/session.h"
#include "player/settings.h"
#include "realtime/modes/rtm_event_element.h"
#include "realtime/modes/rtm_leaderboard_screen.h"
#include "realtime/modes/rtm_select_screen.h"
#include "social/short_profile_screen.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_popups.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/widgets/timer.h"
#include "wire/Distance.h"
#include "wire/DriftRealtime.h"
#include "wire/EventType.h"
#include "wire/Profile.h"
#include "wire/RealtimeLeague.h"
#include "wire/TeamPosition.h"
#include "wire/UnixTimeInterval.h"
#include "wire/UnlockableContent.h"
#include "wire/Variant.h"

REFLECT(UITestRTMLeague, UITest);
UI_TEST_FIXTURE(UITestRTMLeague)
UI_TEST(UITestRTMLeague, BriefingAndTileCheck)
UI_TEST(UITestRTMLeague, LeaguesUnavaliable)
UI_TEST(UITestRTMLeague, ActiveToCompletedToUpcomingLeague)
UI_TEST(UITestRTMLeague, CheckTeamRTMTab)
UI_TEST(UITestRTMLeague, CheckPersonalToTeamBriefing)
UI_TEST(UITestRTMLeague, PlayerPositionAndShortProfile)
UI_SET_UP(UITestRTMLeague, Init)

namespace {

// A server's league name: an empty first column, then the name in each of thirteen languages.
std::string NameList(const std::string& name) {
  // The same name goes into every column, so the cards show it whatever language the game runs in.
  std::string list;
  for (int i = 0; i < 13; ++i) list += "," + name;
  return list;
}

void SetName(const Ptr<wire::RealtimeLeague>& league, const std::string& name) {
  auto variant = New<wire::Variant>();
  variant->SetValue_string(NameList(name));
  league->SetLocalizedName(variant);
}

// A label that does not exist reads as empty text, so a check against a real text fails with its
// message instead of dereferencing null.
std::string Shown(const Ref<UiText>& label) {
  UiText* text = label.get();
  return text ? text->Text() : std::string();
}

// Goes from the record's bits to a set and back, so other unlocked content keeps its state.
// Locking what is already locked changes nothing.
void SetTeamUnlocked(wire::Profile& record, bool unlocked) {
  std::set<int32_t> content = Locks(record.UnlockedContent()).UnlockedContent();
  const auto team = static_cast<int32_t>(wire::UnlockableContent::TEAM);
  if (unlocked)
    content.insert(team);
  else
    content.erase(team);
  record.SetUnlockedContent(Locks::ToBits(content));
}

// tolower is undefined for negative values other than EOF, and char may be signed, hence the step
// through unsigned char.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsShown(const Ref<SceneObject>& object) {
  return object && object->ActiveInHierarchy();
}

// The text of the ticker on screen, or of the next one waiting.
bool Ticked(const std::string& key) {
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  if (!tickers) return false;
  if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == Localize(key))
    return true;
  // The whole queue is searched, so a message still behind others is found before its turn on
  // screen.
  for (const auto& t : tickers->Queue())
    if (t.Message == Localize(key)) return true;
  return false;
}

}  // namespace

Routine UITestRTMLeague::Init() {
  offlineGameEventManager =
      Cast<OfflineGameEventManager>(DependencyInjector::Resolve<GameEventManager>());
  settings = DependencyInjector::Resolve<Settings>();
  const Ptr<::Profile>& profile = settings->Profile();
  if (!offlineGameEventManager || !profile) Fail("the offline world has no game events");
  GiveRealtimeRacer(*profile);
  CreateDefaultLeagues();
  CreateDriftRealtimeLeagues();
  co_await NextFrame{};
}

// This league reaches its card through the profile and not through SetRealtimeBetResponse, so
// reseeding the status answer leaves it in place. LeaguesUnavaliable therefore has to clear the
// record as well.
void UITestRTMLeague::CreateDriftRealtimeLeagues() {
  auto drift = New<wire::DriftRealtime>();
  Ptr<wire::RealtimeLeague> league = offlineGameEventManager->CreateActiveLeague(600, 3);
  SetName(league, "testActiveDriftLeagueName");
  drift->SetActiveLeague(league);
  settings->Profile()->DriftRealtime = drift;
}

// Null while the select screen is not there, so waits test the result at each look instead of
// keeping a pointer.
RTMDriftEventElement* UITestRTMLeague::Drift() const {
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<RTMSelectScreen>();
  return screen ? screen->driftEvent.get() : nullptr;
}

// The card is given by its object name: "DragRacing" leads to "DragRacing/Footer/Leaderboard".
Routine UITestRTMLeague::OpenLeaderboard(const char* card) {
  co_await Press(std::string(card) + "/Footer/Leaderboard");
  co_await WaitScreenAppeared<RTMLeaderboardScreen>();
}

// Begins with OpenBriefing each time, so CheckTeamRTMTab can call it once for each team state. The
// tab is only pressed here; the caller waits for whatever the press brings up.
Routine UITestRTMLeague::PressTeamRating() {
  co_await OpenBriefing();
  co_await OpenLeaderboard("DragRacing");
  auto* board = DependencyInjector::Resolve<UIManager>()->GetScreen<RTMLeaderboardScreen>();
  if (!board || !board->teamLeagueBtn) Fail("the league tables have no team tab");
  co_await Press(board->teamLeagueBtn->GameObject());
}

// The completed and the upcoming league are only built and named here;
// ActiveToCompletedToUpcomingLeague seeds them later, one after the other.
void UITestRTMLeague::CreateDefaultLeagues() {
  OfflineGameEventManager& events = *offlineGameEventManager;
  activeLeague = events.CreateActiveLeague(600, 3);
  SetName(activeLeague, "testActiveLeagueName");
  completedLeague = events.CreateCompletedLeague(3);
  SetName(completedLeague, "testCompletedLeagueName");
  upcomingLeague = events.CreateUpcomingLeague(600);
  SetName(upcomingLeague, "testUpcomingLeagueName");
  activeTeamLeague = events.CreateActiveLeague(600, 3);
  SetName(activeTeamLeague, "testActiveTeamLeagueName");
  // The first three places take the player's active, completed and upcoming league, and the fourth
  // the team's active one. The last two stay null throughout these scenarios. A null place means
  // that no such league runs.
  events.SetRealtimeBetResponse(activeLeague, nullptr, nullptr, activeTeamLeague, nullptr, nullptr);
}

RTMDragEventElement* UITestRTMLeague::Drag() const {
  auto* screen = DependencyInjector::Resolve<UIManager>()->GetScreen<RTMSelectScreen>();
  return screen ? screen->DragEvent() : nullptr;
}

// The screen can be up while the card is still taking in the status answer, and CheckLeagueName
// reads the card once without waiting. The wait covers the drag card alone, not the drift card.
Routine UITestRTMLeague::PressEventTile() {
  co_await Press(LobbyTilePath("EventTile-REALTIME_BET"));
  co_await WaitScreenAppeared<RTMSelectScreen>();
  co_await WaitFor(New<Predicate>("the drag card is ready", [this] {
    RTMDragEventElement* drag = Drag();
    return drag && !drag->IsUpdateInProgress();
  }));
}

Routine UITestRTMLeague::OpenBriefing() {
  co_await LoadLobbyOnlineEvents();
  co_await PressEventTile();
}

// The team id and the member flag are the same for every position, so a candidate and a member
// differ only in the position itself.
void UITestRTMLeague::SetProfileTeam(wire::TeamPosition position) {
  const Ptr<::Profile>& profile = settings->Profile();
  profile->SetTeamId(1);
  if (profile->Session) profile->Session->SetTeamName(TEAM_NAME);
  profile->SetTeamPosition(position);
  profile->SetIsClanMember(true);
}

// Reads the card once, so it has to follow PressEventTile or OpenBriefing. A missing card gives an
// empty name and fails.
void UITestRTMLeague::CheckLeagueName(const std::string& expected) {
  RTMDragEventElement* drag = Drag();
  const std::string shown = drag ? Shown(drag->leagueName) : std::string();
  Check(shown == expected, "the drag card names \"" + expected + "\", not \"" + shown + "\"");
}

Routine UITestRTMLeague::ActiveToCompletedToUpcomingLeague() {
  auto interval = New<wire::UnixTimeInterval>();
  // The active league ends ten seconds from the server's present time, so that it runs out during
  // the scenario. The first name check has to fall within those seconds.
  interval->SetEnds(static_cast<int32_t>(settings->CurrentServerTimestamp() + 10));
  activeLeague->SetActiveInterval(interval);
  offlineGameEventManager->SetRealtimeBetResponse(activeLeague, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr);
  co_await OpenBriefing();
  CheckLeagueName("testActiveLeagueName");
  co_await Seconds{3};
  // When the league's time is up the card asks again; a completed league leaves for the lobby.
  offlineGameEventManager->SetRealtimeBetResponse(nullptr, completedLeague, nullptr, nullptr,
                                                  nullptr, nullptr);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await WaitScreenDisappeared<RTMSelectScreen>();
  // The upcoming league is seeded only once the select screen is gone, so the next opening is what
  // brings it in.
  offlineGameEventManager->SetRealtimeBetResponse(nullptr, nullptr, upcomingLeague, nullptr,
                                                  nullptr, nullptr);
  co_await PressEventTile();
  CheckLeagueName("testUpcomingLeagueName");
  RTMDragEventElement* drag = Drag();
  Check(drag->leagueUpcomingText && drag->leagueUpcomingText->ActiveInHierarchy(),
        "the card says the league is still to come");
  co_await PressBack();
  co_await WaitScreenDisappeared<RTMSelectScreen>();
}

Routine UITestRTMLeague::CheckPersonalToTeamBriefing() {
  // The two scores differ, so a block that showed the other league's points would fail its check.
  activeLeague->SetScore(1133);
  activeTeamLeague->SetScore(1000);
  offlineGameEventManager->SetRealtimeBetResponse(activeLeague, nullptr, nullptr, activeTeamLeague,
                                                  nullptr, nullptr);
  // The lobby names the player's team from the teams service, so the team is joined after it.
  co_await LoadLobbyOnlineEvents();
  SetProfileTeam(wire::TeamPosition::MEMBER);
  co_await PressEventTile();
  // PressEventTile does not wait for the two blocks. After this wait the checks below use their
  // pointers without testing them again.
  co_await WaitFor(New<Predicate>("both league blocks are shown", [this] {
    RTMDragEventElement* drag = Drag();
    return drag && drag->personalRatingStats && drag->teamRatingStats &&
           drag->personalRatingStats->GameObject()->ActiveInHierarchy() &&
           drag->teamRatingStats->GameObject()->ActiveInHierarchy();
  }));
  RTMDragEventElement* drag = Drag();
  const std::string username = settings->Profile()->Thrift()->Username();
  Check(Shown(drag->personalRatingStats->infoTitle) == username,
        "the personal block names the player");
  Check(Shown(drag->personalRatingStats->playerPoints) == "1133",
        "the personal block shows 1133 points, not " +
            Shown(drag->personalRatingStats->playerPoints));
  Check(Shown(drag->teamRatingStats->infoTitle) == TEAM_NAME,
        "the team block names the team, not \"" + Shown(drag->teamRatingStats->infoTitle) + "\"");
  Check(Shown(drag->teamRatingStats->playerPoints) == "1000",
        "the team block shows 1000 points, not " + Shown(drag->teamRatingStats->playerPoints));
}

Routine UITestRTMLeague::BriefingAndTileCheck() {
  co_await LoadLobbyOnlineEvents();
  LobbyTile* tile = nullptr;
  // The tile is searched for afresh at each look, and the pointer is reset first so that one from
  // an earlier look is not returned. The name has to be filled too, since the checks below read it
  // once.
  co_await WaitFor(New<Predicate>("the online races' tile has its name", [&tile] {
    tile = nullptr;
    if (auto* lobby = DependencyInjector::Resolve<UIManager>()->GetScreen<LobbyScreen>())
      for (LobbyTile* t : lobby->GameObject()->GetComponentsInChildren<LobbyTile>(true))
        if (t->GameObject()->Name() == "EventTile-REALTIME_BET") tile = t;
    return tile && tile->GameObject()->ActiveInHierarchy() && tile->tileNameLabel &&
           !tile->tileNameLabel->Text().empty();
  }));
  // The players online of the status answer; the drift record the set-up gave counts none.
  TileInfoLine* online = tile->GetInfoLine(0);
  // The count is set in bold: the player reads the text without its markup.
  const std::string players = online && online->firstLabel
                                  ? ShownText(online->firstLabel->GameObject()->Path())
                                  : std::string();
  Check(players == RESPONSE_PLAYERS_ONLINE,
        "the tile counts 101 players online, not \"" + players + "\"");
  Check(Shown(tile->tileNameLabel) == Localize("REALTIME_BET"),
        "the tile is named \"" + Localize("REALTIME_BET") + "\", not \"" +
            Shown(tile->tileNameLabel) + "\"");
  co_await PressEventTile();
  // PressEventTile has waited for the drag card only, so the drift card gets its own wait before
  // its name is read.
  co_await WaitFor(New<Predicate>("both cards count their leagues down", [this] {
    RTMDragEventElement* drag = Drag();
    RTMDriftEventElement* drift = Drift();
    return drag && drift && IsShown(drag->leagueTimerGo) && IsShown(drift->leagueTimerGo) &&
           !drift->IsUpdateInProgress();
  }));
  const std::string driftName = Shown(Drift()->leagueName);
  Check(driftName == "testActiveDriftLeagueName",
        "the drift card names \"testActiveDriftLeagueName\", not \"" + driftName + "\"");
  CheckLeagueName("testActiveLeagueName");
  // Each new distance of the status answer is shown when the screen opens again.
  co_await CheckDistance("1_8", wire::Distance::DISTANCE_1_8);
  co_await CheckDistance("1_4", wire::Distance::DISTANCE_1_4);
  co_await CheckDistance("1_2", wire::Distance::DISTANCE_1_2);
  co_await CheckDistance("1", wire::Distance::DISTANCE_1);
}

Routine UITestRTMLeague::CheckDistance(std::string distanceText, wire::Distance distance) {
  co_await PressBack();
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await WaitScreenDisappeared<RTMSelectScreen>();
  // Seeded while the lobby is in front, so the next opening asks for it. All six leagues are null,
  // which leaves the distance to show.
  offlineGameEventManager->SetRealtimeBetResponse(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr, distance);
  co_await PressEventTile();
  const std::string expected = LocalizationExtensions::Localize(distance);
  co_await WaitFor(New<Predicate>(
      "the drag card shows the distance " + expected + " (" + distanceText + ")", [this, expected] {
        RTMDragEventElement* drag = Drag();
        return drag && IsShown(drag->distancetimerGo) && Shown(drag->distanceText) == expected;
      }));
}

Routine UITestRTMLeague::LeaguesUnavaliable() {
  // Each card has its own source, so both are emptied before the screen opens: the status answer
  // for the drag card, the profile's record for the drift card.
  offlineGameEventManager->SetRealtimeBetResponse(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  nullptr);
  settings->Profile()->DriftRealtime = nullptr;
  co_await OpenBriefing();
  co_await WaitFor(New<Predicate>("both cards say no league runs", [this] {
    RTMDragEventElement* drag = Drag();
    RTMDriftEventElement* drift = Drift();
    return drag && drift && !drift->IsUpdateInProgress() && IsShown(drift->altInfoGo) &&
           IsShown(drag->altInfoGo) && IsShown(drag->mainButtonGo);
  }));
  // The cards differ here: the drag card keeps its main button and the drift card hides it. A null
  // card keeps the wait going, a null button counts as hidden.
  co_await WaitFor(New<Predicate>("the drift card offers no race", [this] {
    RTMDriftEventElement* drift = Drift();
    return drift && !IsShown(drift->mainButtonGo);
  }));
  RTMDragEventElement* drag = Drag();
  // The timer shows this text in lower case, so the localized label is lowered before comparing.
  const std::string coming = Lower(Localize("labelSuspIsComing"));
  UiText* timer =
      drag->leagueTimer ? drag->leagueTimer->GameObject()->GetComponent<UiText>() : nullptr;
  const std::string shownTimer = timer ? timer->Text() : std::string();
  Check(shownTimer == coming,
        "the drag timer reads \"" + coming + "\", not \"" + shownTimer + "\"");
  Check(Shown(drag->bodyText) == Localize("labelDriftRTMNotActive"),
        "the drag card says no league is active, not \"" + Shown(drag->bodyText) + "\"");
  // Without a league the drag tables do not open; the drift card lies under its cover, which
  // takes the presses.
  Check(IsShown(Drift()->driftUnavaliableGO), "the drift card is covered as unavailable");
  co_await Press("DragRacing/Footer/Leaderboard");
  // A table screen would need a moment to open. Without the pause, the check for its absence could
  // pass before it had the chance.
  co_await Seconds{2};
  co_await WaitScreenAppeared<RTMSelectScreen>();
  Check(!DependencyInjector::Resolve<UIManager>()->GetScreen<RTMLeaderboardScreen>(),
        "no league tables opened");
}

Routine UITestRTMLeague::CheckTeamRTMTab() {
  wire::Profile& record = *settings->Profile()->Thrift();
  // Locked teams and the player without a team have to come first, because SetProfileTeam gives
  // the profile a team that nothing in this scenario takes away again.
  SetTeamUnlocked(record, false);
  co_await PressTeamRating();
  co_await WaitFor(New<Predicate>("the ticker says teams are locked",
                                  [] { return Ticked("labelUnlockTeamRTM"); }));

  SetTeamUnlocked(record, true);
  co_await PressTeamRating();
  co_await WaitScreenAppeared<JoinTeamPopupController>();
  co_await Press("View-JoinTeamPopup/Dialog/Positive");
  co_await WaitScreenAppeared<SearchTeamController>();

  // A candidate has a team id already, so the tab answers with a ticker instead of the join popup.
  SetProfileTeam(wire::TeamPosition::CANDIDATE);
  co_await PressTeamRating();
  co_await WaitFor(New<Predicate>("the ticker says the team has yet to approve",
                                  [] { return Ticked("labelWaitForTeamApprove"); }));

  SetProfileTeam(wire::TeamPosition::MEMBER);
  co_await PressTeamRating();
  co_await Seconds{1};
}

Routine UITestRTMLeague::PlayerPositionAndShortProfile() {
  co_await OpenBriefing();
  co_await OpenLeaderboard("DragRacing");
  auto* board = DependencyInjector::Resolve<UIManager>()->GetScreen<RTMLeaderboardScreen>();
  RTMLeaderboardRootElement* personal = board ? board->personalLeaderboard.get() : nullptr;
  if (!personal) Fail("the league tables have no personal table");
  // The table can be open before the player's own line exists, so currentPlayer is read again at
  // each look and once more after the wait.
  co_await WaitFor(New<Predicate>("the player's line is in the table", [personal] {
    RTMPlayerElement* line = personal->currentPlayer.get();
    return line && line->GameObject()->ActiveInHierarchy();
  }));
  RTMPlayerElement* line = personal->currentPlayer.get();
  const std::string username = settings->Profile()->Thrift()->Username();
  Check(Shown(line->playerName) == username,
        "the player's line names \"" + username + "\", not \"" + Shown(line->playerName) + "\"");
  // Read from the league that Init seeded. The row is compared with plain digits, so 1133 is
  // expected without a group separator.
  const std::string score = std::to_string(activeLeague->Score());
  Check(Shown(line->score) == score,
        "the player's line shows " + score + " points, not \"" + Shown(line->score) + "\"");
  co_await Press(line->GameObject());
  co_await WaitScreenAppeared<ShortProfileScreen>();
  auto* profile = DependencyInjector::Resolve<UIManager>()->GetScreen<ShortProfileScreen>();
  if (!profile || !profile->closeButtonRoot) Fail("the short profile has no close button");
  co_await Press(profile->closeButtonRoot.get());
  co_await WaitScreenDisappeared<ShortProfileScreen>();
}
