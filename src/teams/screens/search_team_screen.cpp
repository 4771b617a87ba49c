#include "teams/screens/search_team_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_filter_screen.h"
#include "teams/screens/team_create_screen.h"
#include "teams/screens/team_info_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/layout/universal_list.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClassLevel.h"
#include "wire/ShortTeam.h"
#include "wire/Team.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"

REFLECT(ShortTeamsItemSubcontroller, Component, FIELD(ratingLabel), FIELD(logoApplier),
        FIELD(nameLabel), FIELD(membersCountLabel), FIELD(rankSprite), FIELD(carClassLevelApplier),
        FIELD(userRankRoot), FIELD(userRankSprite), FIELD(carPointsRoot), FIELD(carPointsLabel));
REFLECT(SearchTeamController, ToolkitScreenController, FIELD(loadingRoot), FIELD(createTeamRoot),
        FIELD(createTeamButton), FIELD(leaveTeamRoot), FIELD(leaveTeamButton),
        FIELD(searchTeamsButton), FIELD(searchTeamsNameInput), FIELD(teamsRoot), FIELD(teamsList),
        FIELD(emptyRoot), METHOD(OnSearchTeamsPressed), METHOD(OnSearchTeamsFilterPressed),
        METHOD(OnCreateTeamPressed), METHOD(OnLeaveTeamPressed));
template const TypeInfo& ScreenType<SearchTeamController>();

using TeamCreateRules::Trim;

// --- SearchTeamsFilter ---

SearchTeamsFilter::SearchTeamsFilter() : team_(New<wire::Team>()) {
  team_->SetMemberRestriction(New<wire::TeamMemberRestriction>());
  Clear();
}

bool SearchTeamsFilter::IsEmpty() const {
  const wire::TeamMemberRestriction& r = *team_->MemberRestriction();
  return !team_->HasType() && !team_->HasStyle() && !r.HasMinLevel() && !r.HasUserRank() &&
         !r.HasMinCarPotentialRank();
}

void SearchTeamsFilter::Clear() {
  team_->SetType(wire::TeamType::OPEN);
  team_->UnsetField("type");
  team_->SetStyle(wire::TeamStyle::FUN);
  team_->UnsetField("style");
  wire::TeamMemberRestriction& r = *team_->MemberRestriction();
  r.SetMinLevel(wire::CarClassLevel::D);
  r.UnsetField("minLevel");
  r.SetUserRank(0);
  r.SetHasUserRank(false);
  r.SetMinCarPotentialRank(0);
  r.UnsetField("minCarPotentialRank");
}

// --- ShortTeamsItemSubcontroller ---

void ShortTeamsItemSubcontroller::Init(const Ptr<wire::ShortTeam>& shortTeam, Settings* settings) {
  team_ = shortTeam;
  if (!shortTeam) return;
  TeamViews::SetText(ratingLabel.get(), std::to_string(shortTeam->Rating()));
  logoApplier->ApplyOrDefault(shortTeam->Logo());
  TeamViews::SetPlainText(nameLabel.get(), shortTeam->Name(), wire::Team::MAX_NAME_LENGTH);
  TeamViews::SetText(membersCountLabel.get(), std::to_string(shortTeam->MembersQty()));
  const TeamRankData rank =
      TeamRankData::GetTeamRank(shortTeam->HasRating() ? shortTeam->Rating() : INT32_MIN, settings);
  TeamViews::ShowMainSprite(rankSprite.get(), rank.SpriteIcon);
  const Ptr<wire::TeamMemberRestriction>& r = shortTeam->MemberRestriction();
  TeamViews::ShowClassLevel(carClassLevelApplier.get(), r ? r->MinLevel() : wire::CarClassLevel::D);
  const bool rankShown = r && r->HasMinPlayerLeague();
  TeamViews::SetActive(userRankRoot.get(), rankShown);
  if (rankShown)
    TeamViews::ShowMainSprite(userRankSprite.get(),
                              wire::ShortTeam::GetUserRankIconName(shortTeam));
  const bool pointsShown = r && r->HasMinCarPotentialRank();
  TeamViews::SetActive(carPointsRoot.get(), pointsShown);
  if (pointsShown)
    TeamViews::SetText(carPointsLabel.get(), std::to_string(r->MinCarPotentialRank()));
}

// --- SearchTeamController ---

void SearchTeamController::OnAwake() {
  searchTeamsFilter_ = New<SearchTeamsFilter>();
  if (UiInputField* field = searchTeamsNameInput.get()) {
    field->SetPlaceholder(Localize("labelTeamSearchPlaceholder"));
    field->character_limit = wire::Team::MAX_NAME_LENGTH;
    field->submitted += {this, [this](std::string) {
                           if (leavingField_) return;
                           // The keys leave first, so that an answer that comes at once
                           // already finds them waiting for the first team.
                           LeaveNameField();
                           OnSearchTeamsPressed();
                         }};
  }
}

// Return in the name field ends the editing and searches: the keys go to the search button,
// and on to the first team found once the answer is in. Leaving a field still being edited
// submits it, which must not search a second time.
void SearchTeamController::LeaveNameField() {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  UiInputField* field = searchTeamsNameInput.get();
  if (!input || !field || input->Selected() != field->GameObject()) return;
  leavingField_ = true;
  input->SetSelected(searchTeamsButton.get());
  leavingField_ = false;
  keysToResults_ = true;
}

void SearchTeamController::OnStart() {
  UpdateAreas();
  ShowLoading(true);
  teamsList->OnItemClick += {this, &SearchTeamController::OnTeamsListItemPressed};
}

void SearchTeamController::OnShow() {
  UpdateAreas();
  UpdateTopPanel();
  SearchTeams();
}

void SearchTeamController::OnHide() {
  ShowLoading(true);
}

// An answer already in when the screen shows (offline, at once) finds the keys only here.
void SearchTeamController::GamepadNavigationShown() {
  ToolkitScreenController::GamepadNavigationShown();
  if (!searching_) GiveTheKeysBackToTheTeamsRow();
}

bool SearchTeamController::TopPanelCustomButtonHightlighted() const {
  return searchTeamsFilter_ && !searchTeamsFilter_->IsEmpty();
}

void SearchTeamController::UpdateAreas() {
  const Ptr<::Profile>& profile = settings->Profile();
  TeamViews::SetActive(createTeamRoot.get(), profile && !profile->HasTeam());
  TeamViews::SetActive(leaveTeamRoot.get(), profile && profile->IsTeamCandidate());
}

void SearchTeamController::UpdateTopPanel() {
  TopPanel* panel = uiManager->GetTopPanel();
  if (!panel) return;
  panel->UpdatePanel(this);
  // The filter sits in the top bar, up and to the right of the search row and of the side's
  // buttons: by the angle alone Up from the field or from the side's button finds nothing.
  SceneObject* filter = panel->customButton ? panel->customButton->GameObject() : nullptr;
  for (SceneObject* o : {searchTeamsNameInput ? searchTeamsNameInput->GameObject() : nullptr,
                         searchTeamsButton.get(), createTeamButton.get(), leaveTeamButton.get()})
    if (auto* s = o ? o->GetComponent<UiSelectable>() : nullptr) s->nav_up = filter;
}

void SearchTeamController::ShowLoading(bool loading) {
  TeamViews::SetActive(loadingRoot.get(), loading);
  TeamViews::SetActive(teamsRoot.get(), !loading);
}

void SearchTeamController::SearchTeams() {
  const std::string name = Trim(searchTeamsNameInput ? searchTeamsNameInput->Text() : "");
  // One search per request: a click on SEARCH while the name is edited ends the edit (which
  // submits) and then clicks; the search already asked for is the one the player wants.
  const std::string query = name + "\n" + searchTeamsFilter_->Team()->ToString();
  if (searching_ && query == searchingFor_) return;
  searchingFor_ = query;
  ShowLoading(true);
  TeamViews::SetActive(emptyRoot.get(), false);
  searching_ = true;
  TeamsManager::TeamsCallback success{{this, &SearchTeamController::OnSearchTeamsSuccess}};
  Callback<Failure> failure{{this, &SearchTeamController::OnSearchTeamsFailure}};
  if (!name.empty()) {
    teamsManager->SearchTeamsByName(name, success, failure);
  } else if (searchTeamsFilter_->IsEmpty()) {
    teamsManager->SearchTeamsDefault(success, failure);
  } else {
    const wire::Team& filter = *searchTeamsFilter_->Team();
    std::optional<wire::TeamType> type;
    std::optional<wire::TeamStyle> style;
    if (filter.HasType()) type = filter.Type();
    if (filter.HasStyle()) style = filter.Style();
    teamsManager->SearchTeamsFiltered(type, style, filter.MemberRestriction(), success, failure);
  }
}

void SearchTeamController::OnSearchTeamsSuccess(Ptr<List<Ptr<wire::ShortTeam>>> teams) {
  searching_ = false;
  ShowLoading(false);
  UniversalList& list = *teamsList;
  list.Clear();
  if (teams && !teams->empty()) {
    for (const Ptr<wire::ShortTeam>& team : *teams) {
      if (!team) continue;
      UListItem* item = list.AddElement(false, team);
      if (SceneObject* row = item->GameObject())
        row->GetComponent<ShortTeamsItemSubcontroller>()->Init(team, settings.get());
    }
    list.ForceAlign();
  }
  if (keysToResults_) {
    keysToResults_ = false;
    StartRoutine(KeysToTheFirstTeam());
  }
  if (GetState() == State::SHOWN) GiveTheKeysBackToTheTeamsRow();
  // The ticker goes by; the sentence stays in the empty list until the next search.
  const bool none = !teams || teams->empty();
  foundNone_ = none;
  TeamViews::SetActive(emptyRoot.get(), none);
  if (none) tickersManager->ShowMessage("labelTeamSearchName");
}

void SearchTeamController::OnSearchTeamsFailure(Failure) {
  // The error handling shows the alert; the list of the last search comes back meanwhile.
  searching_ = false;
  keysToResults_ = false;
  ShowLoading(false);
  TeamViews::SetActive(emptyRoot.get(), foundNone_);
  if (GetState() == State::SHOWN) GiveTheKeysBackToTheTeamsRow();
}

// The search on show rebuilds the list, so the row the keys left by is gone by the time the
// screen shows again, and the keys fell back onto the name field. Unless the player has moved
// them meanwhile, they go to the new row of that team once the list has switched it on (the
// frame after it is built).
void SearchTeamController::GiveTheKeysBackToTheTeamsRow() {
  const int64_t id = keysBackToTeam_;
  keysBackToTeam_ = 0;
  if (id) StartRoutine(KeysToTheTeamsRow(id));
}

Routine SearchTeamController::KeysToTheTeamsRow(int64_t id) {
  for (int frame = 0; frame < kFramesForTheRow; ++frame) {
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    if (!input || !input->KeysInUse() || searching_) co_return;
    SceneObject* now = input->Selected();
    SceneObject* field = searchTeamsNameInput ? searchTeamsNameInput->GameObject() : nullptr;
    if (now && now->ActiveInHierarchy() && (now != field || searchTeamsNameInput->Editing()))
      co_return;
    for (ShortTeamsItemSubcontroller* row : Rows()) {
      if (!row || !row->ShortTeam() || row->ShortTeam()->Id() != id) continue;
      if (!row->GameObject()->ActiveInHierarchy()) break;
      input->SetSelected(row->GameObject());
      co_return;
    }
    co_await NextFrame{};
  }
}

// The list switches its new rows on in its next frame, and a row chosen before that is dropped
// as inactive, which left the keys nowhere when the answer came between two frames. The keys
// wait on the search button until the first row is on, unless the player moves them meanwhile.
Routine SearchTeamController::KeysToTheFirstTeam() {
  for (int frame = 0; frame < kFramesForTheRow; ++frame) {
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    if (!input || input->Selected() != searchTeamsButton.get()) co_return;
    const auto rows = Rows();
    SceneObject* first = rows.empty() ? nullptr : rows.front()->GameObject();
    if (!first) co_return;
    if (first->ActiveInHierarchy()) {
      input->SetSelected(first);
      co_return;
    }
    co_await NextFrame{};
  }
}

std::vector<ShortTeamsItemSubcontroller*> SearchTeamController::Rows() const {
  std::vector<ShortTeamsItemSubcontroller*> rows;
  UniversalList* list = teamsList.get();
  for (int i = 0; list && i < list->Count(); ++i) {
    if (SceneObject* row = list->Item(i)->GameObject())
      rows.push_back(row->GetComponent<ShortTeamsItemSubcontroller>());
  }
  return rows;
}

void SearchTeamController::OnSearchTeamsPressed() {
  // A click leaves no ring on the button: the ring shows only where the keys are.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (input && !input->KeysInUse() && input->Selected() == searchTeamsButton.get())
    input->SetSelected(nullptr);
  searchTeamsFilter_->Clear();
  UpdateTopPanel();
  SearchTeams();
}

void SearchTeamController::OnSearchTeamsFilterPressed() {
  auto* filter = uiManager->Open<SearchTeamFilterController>();
  if (!filter) return;
  filter->Init(searchTeamsFilter_);
  filter->OnClosed += {this, [this] {
                         if (!searchTeamsFilter_->IsEmpty() && searchTeamsNameInput)
                           searchTeamsNameInput->SetText("");
                       }};
}

void SearchTeamController::OnCreateTeamPressed() {
  CloseScreen(
      {{this, [] { DependencyInjector::Resolve<UIManager>()->Open<TeamCreateController>(); }}});
}

void SearchTeamController::OnLeaveTeamPressed() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->IsTeamCandidate()) return;
  Alert* alert = uiManager->GetAlert();
  if (!alert) return;
  alert->Confirm("labelTeamCancelRequest", "labelCancelRequest",
                 {{this,
                   [this] {
                     const Ptr<::Profile>& p = settings->Profile();
                     if (!p) return;
                     teamsManager->TeamLeave(p.get(), p->TeamId(), {{this, [this] {
                                                                       const Ptr<::Profile>& now =
                                                                           settings->Profile();
                                                                       if (now && now->HasTeam())
                                                                         CloseScreen();
                                                                       else
                                                                         UpdateAreas();
                                                                     }}});
                   }}},
                 "buttonLabelCancel", {{this, [this] {
                                          const Ptr<::Profile>& p = settings->Profile();
                                          if (p && p->HasTeam()) CloseScreen();
                                        }}});
}

void SearchTeamController::OnTeamsListItemPressed(UListItem* teamItem) {
  auto* team = teamItem ? dynamic_cast<wire::ShortTeam*>(teamItem->CustomData.get()) : nullptr;
  if (!team) return;
  CanvasInputModule* input = uiManager->InputModule();
  keysBackToTeam_ = input && input->KeysInUse() ? team->Id() : 0;
  auto* info = uiManager->Open<TeamInfoController>();
  if (!info) return;
  info->OnClosed += {this, [this] {
                       const Ptr<::Profile>& p = settings->Profile();
                       if (p && p->HasTeam()) CloseScreen();
                     }};
  info->Init(team->Id());
}
