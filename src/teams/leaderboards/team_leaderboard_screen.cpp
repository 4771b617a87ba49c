/*
 * Turns the typed name and the filter's choices into one request to the team service and builds
 * the ranking rows from the answer. The filter is made once when the screen awakes and shared by
 * pointer with the filter screen, so Search reads the current choices at each run. Showing the
 * screen, submitting the name and pressing search all end in Search. A successful answer goes
 * through ShowTeams to FillList, and the loading view covers the teams from the request until an
 * answer or failure comes.
 */
#include "teams/leaderboards/team_leaderboard_screen.h"

#include <regex>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/leaderboards/team_leaderboard_filters_screen.h"
#include "teams/screens/team_create_screen.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamLeaderboardEntry.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLeagueRank.h"
#include "wire/network_common_constants.h"
#include "wire/schema.h"

REFLECT(TeamLeaderboardItemSubcontroller, ShortTeamsItemSubcontroller, FIELD(teamPositionLabel));
REFLECT(TeamLeaderboardController, ToolkitScreenController, FIELD(loadingRoot),
        FIELD(filterTeamNameInput), FIELD(teamsRoot), FIELD(playerTeamItemRoot),
        FIELD(playerTeamItemSubcontroller), FIELD(teamsWithPlayerTeamRoot),
        FIELD(teamsWithPlayerTeamList), FIELD(teamsWithoutPlayerTeamRoot),
        FIELD(teamsWithoutPlayerTeamList), METHOD(OnOpenTeamLeaderboarFilterPressed),
        METHOD(OnSearchTeamsLeaderboardPressed), METHOD(OnPlayerTeamItemPressed));

using TeamCreateRules::Trim;

// --- TeamLeaderboardFilter ---

TeamLeaderboardFilter::TeamLeaderboardFilter()
    : carClassLevels_(New<List<wire::CarClassLevel>>()),
      teamLeagueRanks_(New<List<Ptr<wire::TeamLeagueRank>>>()) {
  for (int32_t level = 0; level < kCarClassLevelsCount; ++level)
    selectedCarClassLevels_.push_back(level);
  // Both counts come from the enums' own descriptions, and the rank indices below are computed
  // from them, so adding a level to the enum would shift the index of every league after the
  // first.
  teamLeaguesCount_ = static_cast<int32_t>(wire::Describe(wire::TeamLeague{}).count);
  teamLeagueLevelsCount_ = static_cast<int32_t>(wire::Describe(wire::TeamLeagueLevel{}).count);
  // Black has one level only, and it ends the table.
  for (int32_t league = 1; league <= teamLeaguesCount_; ++league) {
    if (static_cast<wire::TeamLeague>(league) == wire::TeamLeague::BLACK) {
      // With black as the fifth league and three levels a league, this is (5 - 1) * 3 = 12.
      selectedTeamLeagueRanks_.push_back((league - 1) * teamLeagueLevelsCount_);
      break;
    }
    for (int32_t level = 1; level <= teamLeagueLevelsCount_; ++level)
      selectedTeamLeagueRanks_.push_back((league - 1) * teamLeagueLevelsCount_ + level - 1);
  }
}

// Empty means that neither group has a choice; one chosen level or rank is enough to light the
// filter button in the top bar.
bool TeamLeaderboardFilter::IsEmpty() const {
  return selectedCarClassLevels_.empty() && selectedTeamLeagueRanks_.empty();
}

// Clears the choices alone. The request lists keep their last contents until their getters refill
// them.
void TeamLeaderboardFilter::Clear() {
  selectedCarClassLevels_.clear();
  selectedTeamLeagueRanks_.clear();
}

// League and level values both start at 1. The second league at level 3 gives base 3 and index 3 +
// 3 - 1 = 5; for black the level is ignored.
int32_t TeamLeaderboardFilter::RankIndex(wire::TeamLeague league, wire::TeamLeagueLevel level) {
  const auto levels = static_cast<int32_t>(wire::Describe(wire::TeamLeagueLevel{}).count);
  const int32_t base = (static_cast<int32_t>(league) - 1) * levels;
  return league == wire::TeamLeague::BLACK ? base : base + static_cast<int32_t>(level) - 1;
}

// The inverse of RankIndex: 5 gives league 5 / 3 + 1 = 2 and level 5 % 3 + 1 = 3. Index 12 gives
// league 5 with level 1, so black goes out with level 1.
Ptr<wire::TeamLeagueRank> TeamLeaderboardFilter::RankOfIndex(int32_t index) {
  const auto levels = static_cast<int32_t>(wire::Describe(wire::TeamLeagueLevel{}).count);
  auto rank = New<wire::TeamLeagueRank>();
  rank->SetLeague(static_cast<wire::TeamLeague>(index / levels + 1));
  rank->SetLevel(static_cast<wire::TeamLeagueLevel>(index % levels + 1));
  return rank;
}

// Hands out the member list itself, refilled in place: whoever keeps the pointer sees its contents
// change at the next call.
const Ptr<List<wire::CarClassLevel>>& TeamLeaderboardFilter::GetCarClassLevels() {
  carClassLevels_->clear();
  for (int32_t level : selectedCarClassLevels_)
    carClassLevels_->Add(static_cast<wire::CarClassLevel>(level));
  return carClassLevels_;
}

const Ptr<List<Ptr<wire::TeamLeagueRank>>>& TeamLeaderboardFilter::GetTeamLeagueRanks() {
  teamLeagueRanks_->clear();
  for (int32_t index : selectedTeamLeagueRanks_) teamLeagueRanks_->Add(RankOfIndex(index));
  return teamLeagueRanks_;
}

// --- TeamLeaderboardItemSubcontroller ---

void TeamLeaderboardItemSubcontroller::Init(const Ptr<wire::TeamLeaderboardEntry>& entry,
                                            Settings* settings) {
  // Stored before the null check, so TeamLeaderboardItem() turns null with a null entry while the
  // labels keep their former text.
  entry_ = entry;
  if (!entry) return;
  ShortTeamsItemSubcontroller::Init(entry->Team(), settings);
  TeamViews::SetText(teamPositionLabel.get(), std::to_string(entry->Position()));
}

// --- TeamLeaderboardController ---

void TeamLeaderboardController::OnAwake() {
  filter_ = New<TeamLeaderboardFilter>();
  // The constructor chooses everything, which IsEmpty would report as an active filter, so the
  // choices are dropped before the first search.
  filter_->Clear();
  TeamViews::SetActive(playerTeamItemRoot.get(), false);
  if (UiInputField* field = filterTeamNameInput.get()) {
    field->SetPlaceholder(Localize("labelTeamSearchPlaceholder"));
    field->character_limit = wire::Team::MAX_NAME_LENGTH;
    // The submitted text is ignored because Search reads the field itself; both ways of starting a
    // search thus see the same name.
    field->submitted += {this, [this](std::string) { OnSearchTeamsLeaderboardPressed(); }};
  }
}

void TeamLeaderboardController::OnShow() {
  // The filter may have changed while its screen was open, so the top bar is brought up to date
  // along with the search.
  UpdateTopPanel();
  Search();
}

// Leaves the loading view in place, so the next showing does not begin with the rows of the
// previous search.
void TeamLeaderboardController::OnHide() {
  ShowLoading(true);
}

bool TeamLeaderboardController::TopPanelCustomButtonHightlighted() const {
  return filter_ && !filter_->IsEmpty();
}

void TeamLeaderboardController::UpdateTopPanel() {
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->UpdatePanel(this);
}

void TeamLeaderboardController::ShowLoading(bool loading) {
  TeamViews::SetActive(loadingRoot.get(), loading);
  TeamViews::SetActive(teamsRoot.get(), !loading);
}

void TeamLeaderboardController::Search() {
  // Trimmed first, so a name of blanks counts as no name: it skips the pattern check and searches
  // by the filter alone.
  const std::string name = Trim(filterTeamNameInput ? filterTeamNameInput->Text() : "");
  // Compiled once, at the first search. The whole name has to match, not just a part of it.
  static const std::regex pattern{std::string(wire::network_commonConstants::PATTERN_PLAYER_NAME)};
  if (!name.empty() && !std::regex_match(name, pattern)) {
    // OnHide left the loading view on and no request follows here, so without this call a screen
    // shown again with a bad name would stay on loading.
    ShowLoading(false);
    tickersManager->ShowMessage("labelTeamSearchName");
    return;
  }
  // One search per request: a click on SEARCH while the name is edited ends the edit (which
  // submits) and then clicks; the search already asked for is the one the player wants.
  std::string query = name;
  // Name "abc" with levels 0 and 2 and rank 5 gives "abc\n0\n2\n\n5". The empty line parts levels
  // from ranks; without it level 5 and rank 5 would look the same.
  for (int32_t level : filter_->SelectedCarClassLevels()) query += "\n" + std::to_string(level);
  query += "\n";
  for (int32_t rank : filter_->SelectedTeamLeagueRanks()) query += "\n" + std::to_string(rank);
  // Compared only while a search is running, so repeating the same search after its answer does
  // ask the server again.
  if (searching_ && query == searchingFor_) return;
  searchingFor_ = query;
  ShowLoading(true);
  // Set before the call: if the answer came back within it, setting the flag afterwards would
  // leave it on for good.
  searching_ = true;
  teamsManager->TeamsLeadboardFiltered(name, filter_->GetTeamLeagueRanks(),
                                       filter_->GetCarClassLevels(),
                                       {{this, &TeamLeaderboardController::OnSearchSuccess}},
                                       {{this, &TeamLeaderboardController::OnSearchFailure}});
}

void TeamLeaderboardController::OnSearchSuccess(Ptr<wire::TeamLeaderboardEntry> playerTeam,
                                                Ptr<List<Ptr<wire::TeamLeaderboardEntry>>> teams) {
  searching_ = false;
  // An empty answer keeps the rows of the last search.
  if (teams && !teams->empty())
    ShowTeams(playerTeam, *teams);
  else
    tickersManager->ShowMessage("labelTeamSearchName");
  // Comes after the rows are built, so the list is filled while its root is still hidden.
  ShowLoading(false);
}

void TeamLeaderboardController::OnSearchFailure(Failure) {
  // The error handling shows the alert.
  searching_ = false;
  ShowLoading(false);
}

void TeamLeaderboardController::ShowTeams(const Ptr<wire::TeamLeaderboardEntry>& playerTeam,
                                          const List<Ptr<wire::TeamLeaderboardEntry>>& teams) {
  // An entry without a team counts as no player team, which picks the other list layout and leaves
  // nothing for a press on the player's row to open.
  const bool withPlayer = playerTeam && playerTeam->Team();
  playerTeam_ = withPlayer ? playerTeam : nullptr;
  TeamViews::SetActive(playerTeamItemRoot.get(), withPlayer);
  if (withPlayer)
    if (TeamLeaderboardItemSubcontroller* row = playerTeamItemSubcontroller.get())
      row->Init(playerTeam, settings.get());
  TeamViews::SetActive(teamsWithPlayerTeamRoot.get(), withPlayer);
  TeamViews::SetActive(teamsWithoutPlayerTeamRoot.get(), !withPlayer);
  // Just the list about to be shown is refilled; the other may hold rows of an earlier search,
  // which is why Rows() picks by the active root.
  FillList(withPlayer ? teamsWithPlayerTeamList.get() : teamsWithoutPlayerTeamList.get(), teams);
}

void TeamLeaderboardController::FillList(SceneObject* list,
                                         const List<Ptr<wire::TeamLeaderboardEntry>>& teams) {
  if (!list) return;
  TransformExtensions::DestroyEachChild(list);
  Ptr<Template> row = Resources::LoadTemplate(ROW_TEMPLATE);
  if (!row) return;
  int index = 0;
  for (const Ptr<wire::TeamLeaderboardEntry>& entry : teams) {
    if (!entry || !entry->Team()) continue;
    Ptr<SceneObject> object = row->Instantiate(list);
    // The index advances for built rows alone, so a skipped entry leaves no hole: A, null, B
    // become Element-0000 and Element-0001.
    object->SetName(Format("Element-{0:D4}", index++));
    if (auto* item = object->GetComponent<TeamLeaderboardItemSubcontroller>())
      item->Init(entry, settings.get());
    // The handler holds its own pointer to the entry, so the row can still open its team after the
    // answer's list is gone.
    UIExtensions::ListenClick(*object, {this, [this, entry] { OpenTeam(entry); }});
  }
}

std::vector<TeamLeaderboardItemSubcontroller*> TeamLeaderboardController::Rows() const {
  std::vector<TeamLeaderboardItemSubcontroller*> rows;
  SceneObject* list = teamsWithPlayerTeamRoot && teamsWithPlayerTeamRoot->ActiveSelf()
                          ? teamsWithPlayerTeamList.get()
                          : teamsWithoutPlayerTeamList.get();
  if (list) {
    for (const Ptr<SceneObject>& child : list->Children()) {
      // FillList destroys the old rows before adding new ones; any still among the children are
      // passed over here.
      if (!child->IsDestroyed())
        if (auto* row = child->GetComponent<TeamLeaderboardItemSubcontroller>())
          rows.push_back(row);
    }
  }
  return rows;
}

void TeamLeaderboardController::OnSearchTeamsLeaderboardPressed() {
  Search();
}

void TeamLeaderboardController::OnOpenTeamLeaderboarFilterPressed() {
  if (auto* screen = uiManager->Open<TeamLeaderboardFiltersController>()) screen->Init(filter_);
}

void TeamLeaderboardController::OnPlayerTeamItemPressed() {
  OpenTeam(playerTeam_);
}

void TeamLeaderboardController::OpenTeam(const Ptr<wire::TeamLeaderboardEntry>& entry) {
  // Also covers a press on the player's row while playerTeam_ is null.
  if (!entry || !entry->Team()) return;
  if (auto* info = uiManager->Open<TeamInfoController>()) info->Init(entry->Team()->Id());
}
