/*
 * Answers questions about the league season for two tracks, drag and drift, chosen by `isDrift`. A
 * season enters through `SetSeason`, which sorts its stages, stores it in the profile, refreshes
 * the validity marks and drops cached leaderboards. The getters hold no copy: they read the
 * profile and the server clock on each call, so a stage can become active or end between two
 * calls. League rules come from the config instead. `SendSeasonStatus` asks the server for news,
 * and `OpenLeagueTournamentScreen` builds on it to open the screen or fall back to the lobby.
 */
#include "events/season_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "events/events_season_keeper.h"
#include "events/league/league_tournament_screen.h"
#include "net/client.h"
#include "net/requests/response_handler.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/notification_manager.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/ClientResource.h"
#include "wire/Config.h"
#include "wire/DriftSeasonStageInfo.h"
#include "wire/Season.h"
#include "wire/SeasonConfig.h"
#include "wire/SeasonGroup.h"
#include "wire/SeasonLeaderboardResponse.h"
#include "wire/SeasonLeague.h"
#include "wire/SeasonLeagueConfig.h"
#include "wire/SeasonRaceEndResponse.h"
#include "wire/SeasonStageInfo.h"
#include "wire/SeasonStageStats.h"
#include "wire/SeasonStats.h"
#include "wire/SeasonStatusRequest.h"
#include "wire/SeasonStatusResponse.h"
#include "wire/UnixTimeInterval.h"
#include "wire/Variant.h"

REFLECT(SeasonManager, Object);
SERVICE(SeasonManager)

REFLECT(EventsSeasonKeeper, SeasonKeeper);
SERVICE(EventsSeasonKeeper)

void EventsSeasonKeeper::SeasonArrived(const Ptr<wire::Season>& season) {
  // The keeper holds no state here; a season that arrives is handed on at once, null included.
  DependencyInjector::Resolve<SeasonManager>()->SetSeason(season);
}

namespace {

// The presence of the drift part is what tells the two tracks apart, since both share one list of
// stages.
bool IsDriftStage(const wire::SeasonStageInfo& stage) {
  return static_cast<bool>(stage.Drift());
}

// A stage without an interval reads as 0 for both start and end: it sorts to the front and is
// never the active or the next one.
int64_t Starts(const wire::SeasonStageInfo& stage) {
  return stage.ActiveInterval() ? stage.ActiveInterval()->Starts() : 0;
}

int64_t Ends(const wire::SeasonStageInfo& stage) {
  return stage.ActiveInterval() ? stage.ActiveInterval()->Ends() : 0;
}

}  // namespace

SeasonManager::SeasonManager() = default;
SeasonManager::~SeasonManager() = default;

int64_t SeasonManager::Now() const {
  return settings ? settings->CurrentServerTimestamp() : 0;
}

// A season without an id counts as no season. `ProfileSeason` gives the stored object without that
// test.
Ptr<wire::Season> SeasonManager::Season() const {
  if (!settings || !settings->Profile()) return nullptr;
  const auto& season = settings->Profile()->Season;
  return season && season->HasSeasonId() ? season : nullptr;
}

// Reads the stored season even when it has no id. A result of 0 tells the server that the client
// knows no version.
int64_t SeasonManager::SeasonLastModified() const {
  const auto& season = settings && settings->Profile() ? settings->Profile()->Season : nullptr;
  return season && season->HasLastModified() ? season->LastModified() : 0;
}

bool SeasonManager::HasSeason() const {
  return static_cast<bool>(Season());
}

bool SeasonManager::SeasonIsActive() const {
  auto season = Season();
  if (!season || !season->ActiveInterval()) return false;
  int64_t now = Now();
  // The start belongs to the season and the end does not: with 100 to 200 it is active at 100 and
  // at 199, and over at 200.
  return season->ActiveInterval()->Starts() <= now && now < season->ActiveInterval()->Ends();
}

Ptr<wire::SeasonGroup> SeasonManager::GetSeasonGroup(bool isDrift) const {
  auto season = Season();
  if (!season) return nullptr;
  return isDrift ? season->DriftGroup() : season->Group();
}

// A group on either track is enough.
bool SeasonManager::IsParticapatingInSeason() const {
  return GetSeasonGroup(false) || GetSeasonGroup(true);
}

// A null season is accepted and clears the stored one. The validity marks then keep their old
// values, as there is no stage to take new ones from.
void SeasonManager::SetSeason(const Ptr<wire::Season>& season) {
  if (!settings || !settings->Profile()) return;
  // `StageIndex` takes the first match in list order, so the stages have to be sorted by start for
  // "next" to mean the nearest one.
  if (season && season->HasStages() && season->Stages()) {
    // Equal starts keep their order: the position breaks ties.
    std::vector<std::pair<size_t, Ptr<wire::SeasonStageInfo>>> ordered;
    // Each stage is paired with its original position, because `std::sort` alone does not keep
    // equal elements in order.
    for (const auto& stage : *season->Stages()) ordered.emplace_back(ordered.size(), stage);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
      int64_t sa = a.second ? Starts(*a.second) : 0, sb = b.second ? Starts(*b.second) : 0;
      return sa != sb ? sa < sb : a.first < b.first;
    });
    std::vector<Ptr<wire::SeasonStageInfo>> stages;
    for (auto& entry : ordered) stages.push_back(std::move(entry.second));
    season->SetStages(New<List<Ptr<wire::SeasonStageInfo>>>(std::move(stages)));
  }
  auto& profile = *settings->Profile();
  // Must be stored before the marks are refreshed, since `UpdateValidTimestamp` finds the stages
  // through the profile.
  profile.Season = season;
  UpdateValidTimestamp();
  ClearLeaderboardsCache();
  if (!season) return;
  // End results are copied only when the season carries them, so an update without them does not
  // wipe a reward stored earlier.
  if (season->SeasonEndStats()) profile.SeasonReward = season->SeasonEndStats();
  if (season->StageEndStats()) profile.SeasonDragStageReward = season->StageEndStats();
  if (season->DriftStageEndStats()) profile.SeasonDriftStageReward = season->DriftStageEndStats();
}

Ptr<wire::SeasonStageInfo> SeasonManager::GetQualificationStage(bool isDrift) const {
  auto season = Season();
  if (!season) return nullptr;
  return isDrift ? season->DriftQualification() : season->Qualification();
}

// Gives a position in the sorted stage list, or -1 when the season is not running or nothing fits.
// With drag stages of 0 to 100, 100 to 200 and 200 to 300, at time 150 the previous is 0, the
// active 1 and the next 2. Stages of the other track are skipped but still count in the positions.
int32_t SeasonManager::StageIndex(bool isDrift, Which which) const {
  auto season = Season();
  // The activity test comes first because it also proves that `season` is not null.
  if (!SeasonIsActive() || !season->Stages()) return -1;
  const auto& stages = *season->Stages();
  int64_t now = Now();
  auto ofTrack = [&](const Ptr<wire::SeasonStageInfo>& s) {
    return s && IsDriftStage(*s) == isDrift;
  };
  if (which == Which::Previous) {
    // Walks from the end, so the first finished stage it meets is the one that started last.
    for (int32_t i = stages.Count() - 1; i >= 0; --i) {
      const auto& s = stages[static_cast<size_t>(i)];
      if (ofTrack(s) && Ends(*s) < now) return i;
    }
    return -1;
  }
  for (int32_t i = 0; i < stages.Count(); ++i) {
    const auto& s = stages[static_cast<size_t>(i)];
    if (!ofTrack(s)) continue;
    if (which == Which::Active && Starts(*s) <= now && now < Ends(*s)) return i;
    if (which == Which::Next && now < Starts(*s)) return i;
  }
  return -1;
}

// Accepts the -1 of `StageIndex` and turns it into null, so the getters below need no test of
// their own.
Ptr<wire::SeasonStageInfo> SeasonManager::StageAt(int32_t index) const {
  auto season = Season();
  if (index < 0 || !season || !season->Stages() || index >= season->Stages()->Count())
    return nullptr;
  return (*season->Stages())[static_cast<size_t>(index)];
}

Ptr<wire::SeasonStageInfo> SeasonManager::GetActiveStage(bool isDrift) const {
  // A qualification takes precedence over the stage list, and its dates are not looked at here.
  if (auto qualification = GetQualificationStage(isDrift)) return qualification;
  return StageAt(GetActiveStageIndex(isDrift));
}

Ptr<wire::SeasonStageInfo> SeasonManager::GetNextStage(bool isDrift) const {
  return StageAt(GetNextStageIndex(isDrift));
}

Ptr<wire::SeasonStageInfo> SeasonManager::GetPrevStage(bool isDrift) const {
  return StageAt(GetPrevStageIndex(isDrift));
}

// Unlike `GetActiveStage` this asks whether the track has a stage at all, be it past, running or
// to come, as long as the season itself is running.
bool SeasonManager::HasAnyStage(bool isDrift) const {
  if (!SeasonIsActive()) return false;
  if (GetQualificationStage(isDrift)) return true;
  const auto& stages = Season()->Stages();
  return stages && std::any_of(stages->begin(), stages->end(),
                               [&](const auto& s) { return s && IsDriftStage(*s) == isDrift; });
}

// Empty both during a qualification and when the player has no group or the group names no league.
std::optional<wire::SeasonLeague> SeasonManager::GetLeague(bool isDrift) const {
  if (GetQualificationStage(isDrift)) return std::nullopt;
  auto group = GetSeasonGroup(isDrift);
  if (!group || !group->HasLeague()) return std::nullopt;
  return group->League();
}

std::string SeasonManager::GetLeagueName(std::optional<wire::SeasonLeague> league) {
  // No league is named as the qualification. Otherwise the league's number completes the text key,
  // so league 3 uses "labelLeagueName3".
  if (!league) return Localize("labelStageQ");
  return Localize("labelLeagueName" + std::to_string(static_cast<int32_t>(*league)));
}

// Gives -1 when no end is known, and an end below 1 is passed through unchanged. Otherwise it is
// the plain difference: an end of 1000 at time 400 gives 600, and a season already over gives zero
// or less.
int64_t SeasonManager::GetSeasonTimeLeftInSeconds(const Ptr<wire::Season>& season) const {
  if (!season || !season->ActiveInterval() || !season->ActiveInterval()->HasEnds()) return -1;
  int64_t ends = season->ActiveInterval()->Ends();
  if (ends < 1) return ends;
  return ends - Now();
}

// The marks live in the cross-session data, one for each track. 0 stands for no mark, which makes
// `IsSeasonValid` false.
int32_t SeasonManager::ValidTimestamp(bool isDrift) const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return 0;
  auto& marks = *profile->CrossSessionData;
  return isDrift ? marks.DriftSeasonValidTimestamp() : marks.DragSeasonValidTimestamp();
}

bool SeasonManager::IsSeasonValid(bool isDrift) const {
  return Now() < ValidTimestamp(isDrift);
}

// Stores for each track the time up to which its stages are known. Where there is no active or
// next stage the old mark stays, so calling it again does no harm.
void SeasonManager::UpdateValidTimestamp() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (!profile || !profile->CrossSessionData) return;
  auto& marks = *profile->CrossSessionData;
  for (bool isDrift : {false, true}) {
    auto store = [&](int64_t ends) {
      if (isDrift)
        marks.SetDriftSeasonValidTimestamp(static_cast<int32_t>(ends));
      else
        marks.SetDragSeasonValidTimestamp(static_cast<int32_t>(ends));
    };
    if (auto active = GetActiveStage(isDrift); active && active->ActiveInterval())
      store(active->ActiveInterval()->Ends());
    // Runs after the active stage on purpose: the later store wins, so an active stage that ends
    // at 200 followed by one that ends at 300 leaves 300. The track then stays valid across the
    // change of stage.
    if (auto next = GetNextStage(isDrift); next && next->ActiveInterval())
      store(next->ActiveInterval()->Ends());
  }
}

Ptr<wire::SeasonLeagueConfig> SeasonManager::GetLeagueOrQualificationConfig(
    bool isDrift, std::optional<wire::SeasonLeague> league) const {
  if (!settings || !settings->Config() || !settings->Config()->GetThriftData()) return nullptr;
  const auto& wrapper = *settings->Config();
  const auto config = isDrift ? wrapper.DriftSeasonConfig() : wrapper.DragSeasonConfig();
  if (!config) return nullptr;
  // An empty league asks for the qualification's rules, matching what `GetLeague` returns during
  // one.
  if (!league) return config->Qualification();
  return config->LeagueConfig() ? config->LeagueConfig()->Get(*league) : nullptr;
}

namespace {

constexpr int32_t kFirstLeague = 1;  // BRONZE
constexpr int32_t kLastLeague = 5;   // DIAMOND

}  // namespace

// The lowest league that has a config on this track. Leagues without one are passed over, as the
// neighbour searches below do too.
std::optional<wire::SeasonLeague> SeasonManager::GetFirstLeague(bool isDrift) const {
  for (int32_t l = kFirstLeague; l <= kLastLeague; ++l)
    if (GetLeagueOrQualificationConfig(isDrift, static_cast<wire::SeasonLeague>(l)))
      return static_cast<wire::SeasonLeague>(l);
  return std::nullopt;
}

// With configs for leagues 1, 2 and 4, the one before 4 is 2. The lowest configured league has
// none before it, and a value outside the known range gives an empty result instead of a search.
std::optional<wire::SeasonLeague> SeasonManager::GetPreviousLeague(
    bool isDrift, wire::SeasonLeague league) const {
  int32_t from = static_cast<int32_t>(league);
  if (from < kFirstLeague || from > kLastLeague) return std::nullopt;
  for (int32_t l = from - 1; l >= kFirstLeague; --l)
    if (GetLeagueOrQualificationConfig(isDrift, static_cast<wire::SeasonLeague>(l)))
      return static_cast<wire::SeasonLeague>(l);
  return std::nullopt;
}

// The mirror of the search above: with configs for 1, 2 and 4, the league after 2 is 4 and nothing
// follows 4.
std::optional<wire::SeasonLeague> SeasonManager::GetNextLeague(bool isDrift,
                                                               wire::SeasonLeague league) const {
  int32_t from = static_cast<int32_t>(league);
  if (from < kFirstLeague || from > kLastLeague) return std::nullopt;
  for (int32_t l = from + 1; l <= kLastLeague; ++l)
    if (GetLeagueOrQualificationConfig(isDrift, static_cast<wire::SeasonLeague>(l)))
      return static_cast<wire::SeasonLeague>(l);
  return std::nullopt;
}

// Where the part of the group that drops a league begins. A group of 50 with a tail of 20 percent
// gives 50 * 80 / 100 = 40; counted from zero, places 40 to 49 are the tail. Rounding up keeps the
// tail from growing past its percent: 33 players give 26.4, so 27. Empty when nobody drops.
std::optional<int32_t> SeasonManager::GetLeagueDownRank(bool isDrift,
                                                        wire::SeasonLeague league) const {
  auto config = GetLeagueOrQualificationConfig(isDrift, league);
  if (!config || config->TailPercent() <= 0) return std::nullopt;
  double rank =
      std::ceil(static_cast<double>(config->GroupSize() * (100 - config->TailPercent())) / 100.0);
  return std::max<int32_t>(0, static_cast<int32_t>(rank));
}

// The last position that moves up, counted from zero: the top 10 percent of 50 are 5 players, so
// the result is 4. Rounding down means a small group can have no such place: 5 percent of 10 is
// 0.5, which becomes 0 and then -1. An empty result means the config moves nobody up.
std::optional<int32_t> SeasonManager::GetLeagueOrQualificationUpRank(
    bool isDrift, std::optional<wire::SeasonLeague> league) const {
  auto config = GetLeagueOrQualificationConfig(isDrift, league);
  if (!config || config->TopPercent() <= 0) return std::nullopt;
  return static_cast<int32_t>(
             std::floor(static_cast<double>(config->TopPercent() * config->GroupSize()) / 100.0)) -
         1;
}

// ---- groups, names and remembered leaderboards ----

Ptr<wire::Season> SeasonManager::ProfileSeason() const {
  // May return a season without an id, which `Season` would hide.
  return settings && settings->Profile() ? settings->Profile()->Season : nullptr;
}

std::optional<int32_t> SeasonManager::GetPreviousSeasonId() const {
  // Taken from the stored season directly, so the previous id can be read even between seasons,
  // when the current one has no id.
  auto season = ProfileSeason();
  if (!season || !season->HasPreviousSeasonId()) return std::nullopt;
  return season->PreviousSeasonId();
}

// Takes over the groups a race end brings. A response may carry one track's group alone, and the
// other track then keeps its own.
void SeasonManager::SyncSeasonGroups(const Ptr<wire::SeasonRaceEndResponse>& response) {
  auto season = Season();
  if (!season) {
    // A race end is expected to happen within a season, hence the assertion and not a silent
    // return.
    Log::Assert(false, "SyncSeasonGroups: there is no season");
    return;
  }
  if (!response) return;
  if (response->SeasonGroup()) season->SetGroup(response->SeasonGroup());
  if (response->DriftSeasonGroup()) season->SetDriftGroup(response->DriftSeasonGroup());
}

bool SeasonManager::HasLeaderboardOfActiveStage(bool isDrift) const {
  auto group = GetSeasonGroup(isDrift);
  // Group numbers below 1 count as not being placed in a group yet.
  return group && group->GroupNumber() >= 1 && GetActiveStage(isDrift);
}

std::string SeasonManager::GetSeasonNameNumber(const Ptr<wire::Season>& season) {
  if (!season || !season->HasSeasonNumber()) return {};
  return Localize("labelSeasonNumber", season->SeasonNumber());
}

// The season is named after the month in which it ends. Number, month and year are filled
// independently, so a season without a usable end still gets its number.
void SeasonManager::GetSeasonNames(const Ptr<wire::Season>& season, std::string& number,
                                   std::string& month, std::string& year) {
  number = GetSeasonNameNumber(season);
  // Cleared before the early return, so the caller's strings do not keep the names of another
  // season.
  month.clear();
  year.clear();
  if (!season || !season->ActiveInterval() || !season->ActiveInterval()->HasEnds() ||
      season->ActiveInterval()->Ends() <= 0)
    return;
  // The end is read as UTC seconds and cut down to whole days, so the month does not depend on the
  // player's time zone. An end of 2678400, which is 31 days after the epoch, gives month 2.
  const auto ends =
      std::chrono::sys_seconds{std::chrono::seconds{season->ActiveInterval()->Ends()}};
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(ends)};
  month = LocalizationExtensions::ToLocalizedMonth(static_cast<int32_t>(unsigned(date.month())));
  year = std::to_string(static_cast<int32_t>(date.year()));
}

// The end itself, where `GetSeasonTimeLeftInSeconds` gives the distance to it; -1 means it is not
// known.
int64_t SeasonManager::GetSeasonActiveIntervalEnds(const Ptr<wire::Season>& season) {
  if (!season || !season->ActiveInterval() || !season->ActiveInterval()->HasEnds()) return -1;
  return season->ActiveInterval()->Ends();
}

// Tries the server's own text first and falls back to a title built into the client. An empty
// result is possible, and callers have to expect it.
std::string SeasonManager::GetStageName(const Ptr<wire::SeasonStageInfo>& stage) {
  if (!stage) return {};
  if (stage->LocalizedName()) {
    std::string name = LocalizationExtensions::ParseServerLocalization(stage->LocalizedName());
    // The text may come out empty once parsed, and then the built-in title is used after all.
    if (!name.empty()) return name;
  }
  // A stage that names no title gets the first season title.
  const auto title = stage->HasTitleResourceId()
                         ? static_cast<wire::ClientResource>(stage->TitleResourceId())
                         : wire::ClientResource::SEASON_TITLE_1;
  // A title the client has no name for leaves the stage unnamed, for its screen to title.
  const std::string_view key = wire::EnumName(title);
  return key.empty() ? std::string() : Localize(std::string(key));
}

// Packs the ids under a header that says which stage they belong to: season 7, stage 3 and users
// 11 and 12 give {7, 3, 11, 12}. The result is only returned, so keeping it is up to the caller.
std::vector<int64_t> SeasonManager::SaveStageLastLeaderboardUserId(
    const std::vector<int64_t>& userIds, bool isDrift) {
  auto season = Season();
  if (!season) {
    Log::Assert(false, "SaveStageLastLeaderboardUserId: there is no season");
    return {};
  }
  auto stage = GetActiveStage(isDrift);
  // An empty list is not packed, so a header without users is never produced.
  if (!stage || !stage->HasId() || userIds.empty()) return {};
  std::vector<int64_t> data{season->SeasonId(), stage->Id()};
  data.insert(data.end(), userIds.begin(), userIds.end());
  return data;
}

// The counterpart of the method above. The header has to match the current season and active
// stage, so {7, 3, 11, 12} gives {11, 12} during stage 3 of season 7 and nothing once the next
// stage runs. Two entries or fewer hold no user.
std::vector<int64_t> SeasonManager::LoadLastStageLeaderboardUserId(const std::vector<int64_t>& data,
                                                                   bool isDrift) {
  auto season = Season();
  auto stage = GetActiveStage(isDrift);
  if (data.size() <= 2 || !season || !stage || data[0] != season->SeasonId() ||
      data[1] != stage->Id())
    return {};
  return {data.begin() + 2, data.end()};
}

// ---- the server ----

void SeasonManager::PostConstruct() {
  // Subscribed with this object as the owner, which is how `Dispose` finds and removes the
  // handler.
  if (applicationEventDispatcher)
    applicationEventDispatcher->OnProfileSwitched += {this, &SeasonManager::OnProfileSwitched};
}

void SeasonManager::Dispose() {
  if (applicationEventDispatcher) applicationEventDispatcher->OnProfileSwitched.RemoveOwner(this);
}

void SeasonManager::OnProfileSwitched(const Ptr<::Profile>&) {
  // The cached boards were loaded for the profile that has just been left.
  ClearLeaderboardsCache();
}

void SeasonManager::ClearLeaderboardsCache() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // Empties the container but keeps it, so whoever holds the session's pointer sees the cleared
  // cache.
  if (profile && profile->Session && profile->Session->SeasonLeaderboards)
    profile->Session->SeasonLeaderboards->clear();
}

// Asks for changes since the known version of the season. The handlers do not read a season out of
// the answer themselves; they refresh what depends on the stored one. One of the two callbacks
// follows, after the loading logo is gone.
void SeasonManager::SendSeasonStatus(Callback<> onSuccess, Callback<> onFailure) {
  auto request = New<wire::SeasonStatusRequest>();
  request->SetSeasonLastModified(SeasonLastModified());
  // Each outcome below has to hide the logo again, or it would stay over the screen.
  if (uiManager) uiManager->ShowSvLoadingLogo();
  client->Send<wire::SeasonStatusResponse>(
      wire::Operation::SEASON_STATUS, request,
      {{this,
        [this, onSuccess](Ptr<wire::SeasonStatusResponse>) {
          DependencyInjector::Resolve<NotificationManager>()->SyncSeasonTicketsNotifications();
          // Refreshed before the callback, because `OpenLeagueTournamentScreen` checks
          // `IsSeasonValid` there.
          UpdateValidTimestamp();
          if (uiManager) uiManager->HideSvLoadingLogo();
          onSuccess.Fire();
        }}},
      Callback<Failure>{{this, [this, onFailure](Failure) {
                           // The stored season is still there after a failure, and time may have
                           // moved it on to another stage, so the marks are brought up to date
                           // here too.
                           UpdateValidTimestamp();
                           if (uiManager) uiManager->HideSvLoadingLogo();
                           onFailure.Fire();
                         }}});
}

// Always asks the server first and decides afterwards, since the stored season may be out of date.
// The same lobby fallback serves a failed request and a season that cannot be shown.
void SeasonManager::OpenLeagueTournamentScreen(bool isDrift) {
  // Outside the lobby (leaving a league race) the player must land somewhere even when the
  // status request fails.
  Callback<> toLobby{{this, [this] {
                        // In the lobby the fallback does nothing, so the player stays on the
                        // screen the press came from.
                        if (uiManager && uiManager->IsInitialized() &&
                            uiManager->CurrentSceneName() != "Lobby")
                          uiManager->LoadScene(SceneName::Lobby);
                      }}};
  SendSeasonStatus(
      {{this,
        [this, isDrift, toLobby]() mutable {
          // Without a season there is nothing to show: the lobby.
          if (HasSeason() && IsSeasonValid(isDrift) && uiManager && uiManager->IsInitialized()) {
            // When the screen does not open, the code goes on to the message and the lobby, as it
            // does without a season.
            if (auto* screen = uiManager->Open<LeagueTournamentScreen>()) {
              // The track has to be set right after opening, as the screen is not told of it in
              // any other way here.
              screen->Init(isDrift);
              return;
            }
          }
          // The press (or the race end) that asked still hears why nothing opens: there is no
          // season to show for now. A failed request is told by the client's error handler.
          if (auto tickers = DependencyInjector::Resolve<TickersManager>())
            tickers->ShowMessage("labelSeasonOver");
          toLobby.Fire();
        }}},
      toLobby);
}
