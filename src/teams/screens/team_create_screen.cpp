/*
 * Holds a draft team that the player shapes before anything is sent. OnAwake fills the draft with
 * starting values and wires the two text fields, and OnStart draws it. The arrow buttons move an
 * index through the loaded logos, and the requirements screen is handed the draft itself, so the
 * view is drawn again when that screen hides. The create button checks the name, then the
 * description, and only then writes both into the draft and sends the request. The two answer
 * callbacks decide whether the screen closes.
 */
#include "teams/screens/team_create_screen.h"

#include <regex>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_requirements_screen.h"
#include "teams/screens/team_views.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/Team.h"
#include "wire/TeamLeague.h"
#include "wire/TeamLeagueLevel.h"
#include "wire/TeamLogo.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamStyle.h"
#include "wire/TeamType.h"
#include "wire/Tier.h"
#include "wire/network_common_constants.h"
#include "wire/text_categories.h"

REFLECT(TeamCreateController, ToolkitScreenController, FIELD(teamNameInput),
        FIELD(teamDescriptionInput), FIELD(teamTypeLabel), FIELD(teamStyleLabel),
        FIELD(teamCarClassLevelApplier), FIELD(teamUserRankSprite), FIELD(teamCarPointsLabel),
        FIELD(teamMembersCountLabel), FIELD(teamLogoTexture), FIELD(prevTeamLogoButton),
        FIELD(nextTeamLogoButton), METHOD(OnPrevTeamLogoPressed), METHOD(OnNextTeamLogoPressed),
        METHOD(OnEditTeamRestrictionsPressed), METHOD(OnCreateTeamPressed));
// An explicit instantiation: the code of ScreenType for this screen is emitted here, where its
// reflection data is defined.
template const TypeInfo& ScreenType<TeamCreateController>();

namespace TeamCreateRules {

// Counts by code point, since one above 0xFFFF takes a surrogate pair in UTF-16. A letter followed
// by an emoji gives 1 + 2 = 3, although the UTF-8 string holds five bytes.
int32_t Utf16Length(const std::string& text) {
  int32_t units = 0;
  for (char32_t c : wire::text_categories::Decode(text)) units += c > 0xFFFF ? 2 : 1;
  return units;
}

// Only the six ASCII blanks count, and those inside the text stay. For " ab " the first kept index
// is 1 and the last is 2, so the length is 2 - 1 + 1 = 2. Text made of blanks alone becomes empty,
// which the name check then refuses.
std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  const size_t begin = text.find_first_not_of(blanks);
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

}  // namespace TeamCreateRules

void TeamCreateController::OnAwake() {
  PrepareTeam();
  if (UiInputField* name = teamNameInput.get()) {
    name->SetPlaceholder(Localize("labelTeamNamePlaceholder"));
    // The field gets the upper limit only. The lower limit and the count after trimming are left
    // to OnCreateTeamPressed.
    name->character_limit = wire::Team::MAX_NAME_LENGTH;
  }
  if (UiInputField* description = teamDescriptionInput.get()) {
    description->SetPlaceholder(Localize("labelTeamDescriptionPlaceholder"));
    description->character_limit = wire::Team::MAX_DESCRIPTION_LENGTH;
  }
  // Return in a field moves on, as a form does: name, description, then the create button.
  auto moveOn = [this](const char* path) {
    // The paths are looked up from this screen's own object, so they must match the names in its
    // scene tree.
    if (CanvasInputModule* input = uiManager->InputModule())
      input->SetSelected(GameObject()->Find(path));
  };
  if (UiInputField* name = teamNameInput.get())
    name->submitted += {this, [moveOn](std::string) { moveOn("Form/Input-TeamDescription"); }};
  if (UiInputField* description = teamDescriptionInput.get())
    description->submitted += {this, [moveOn](std::string) { moveOn("Button-Create"); }};
}

void TeamCreateController::OnStart() {
  RefreshView();
}

// Sets the widest requirements first and then narrows them from the current car, so a player
// without a profile or a car still gets a complete draft.
void TeamCreateController::PrepareTeam() {
  team_ = New<wire::Team>();
  team_->SetName("");
  team_->SetDescription("");
  team_->SetType(wire::TeamType::OPEN);
  team_->SetStyle(wire::TeamStyle::FUN);
  auto restriction = New<wire::TeamMemberRestriction>();
  restriction->SetMinLevel(wire::CarClassLevel::D);
  restriction->SetMinCarPotentialRank(0);
  // The initial rating serves twice: as the requirement when there is no current car, and below
  // for a car that has no rating yet.
  Ptr<wire::LeagueLevelRating> initial = wire::LeagueLevelRating::Initial();
  restriction->SetMinPlayerLeague(initial->PlayerLeague());
  restriction->SetMinPlayerLeagueLevel(initial->PlayerLeagueLevel());
  team_->SetMemberRestriction(restriction);

  // The founder's own level is where the requirements start.
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car =
      profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : Ptr<PlayerCar>();
  if (car) {
    // Without a potential rank the minimum stays at the 0 set above; the league part is still
    // taken from the car.
    if (car->Thrift() && car->Thrift()->HasPotentialRank())
      restriction->SetMinCarPotentialRank(car->CarRank());
    Ptr<wire::LeagueLevelRating> rating = profile->GetRating(car->Id());
    if (!rating) rating = initial;
    restriction->SetMinPlayerLeague(rating->PlayerLeague());
    restriction->SetMinPlayerLeagueLevel(rating->PlayerLeagueLevel());
  }

  // The index belongs to this list, so both are set together. If the list comes back empty, index
  // 0 is already out of range, which is why the code that reads a logo tests the range first.
  teamLogoIndex_ = 0;
  teamLogoTextures_ = teamLogoLib->LoadAll(settings.get());
}

// Draws the whole form from the draft and the profile. It runs at the start and again whenever the
// requirements screen hides.
void TeamCreateController::RefreshView() {
  TeamRequirementViews{teamTypeLabel.get(), teamStyleLabel.get(), teamCarClassLevelApplier.get(),
                       teamUserRankSprite.get(), teamCarPointsLabel.get()}
      .Show(team_);
  const Ptr<::Profile>& profile = settings->Profile();
  const Ptr<wire::CarClassTier>& highest =
      profile ? profile->HighestUnlockedCarClass() : Ptr<wire::CarClassTier>();
  // The member count shown is that of the new team's league: silver, level one, if the highest
  // unlocked class is above the street tier, otherwise bronze, level one. A missing profile or
  // class counts as bronze.
  const bool aboveStreet = highest && highest->Tier() > wire::Tier::STREET;
  const Ptr<::Config>& config = settings->Config();
  const int32_t members = config ? config->GetTeamMaxMembers(aboveStreet ? wire::TeamLeague::SILVER
                                                                         : wire::TeamLeague::BRONZE,
                                                             wire::TeamLeagueLevel::ONE)
                                 : 0;
  TeamViews::SetText(teamMembersCountLabel.get(), std::to_string(members));
  RefreshViewTeamLogo();
}

void TeamCreateController::RefreshViewTeamLogo() {
  const int32_t count = static_cast<int32_t>(teamLogoTextures_.size());
  if (UiPicture* picture = teamLogoTexture.get()) {
    // Without any offerable logo the default one shows, and the team is founded with it.
    const bool any = teamLogoIndex_ >= 0 && teamLogoIndex_ < count;
    picture->SetPicture(any ? teamLogoTextures_[teamLogoIndex_].image.name
                            : std::string(TeamLogoLibrary::SMALL_LOGO_DIR) + "/" +
                                  TeamLogoLibrary::DEFAULT_LOGO_NAME);
  }
  // With three logos, index 0 switches the previous button off and the next one on; at index 2 the
  // test is 3 < 3, so next goes off. With no logos both are off.
  prevTeamLogoButton->SetInteractable(teamLogoIndex_ > 0);
  nextTeamLogoButton->SetInteractable(teamLogoIndex_ + 1 < count);
}

void TeamCreateController::OnPrevTeamLogoPressed() {
  // Repeats the button's own condition, so the index cannot fall below zero however the handler is
  // called.
  if (teamLogoIndex_ > 0) --teamLogoIndex_;
  RefreshViewTeamLogo();
}

void TeamCreateController::OnNextTeamLogoPressed() {
  if (teamLogoIndex_ + 1 < static_cast<int32_t>(teamLogoTextures_.size())) ++teamLogoIndex_;
  RefreshViewTeamLogo();
}

void TeamCreateController::OnEditTeamRestrictionsPressed() {
  auto* requirements = uiManager->Open<TeamRequirementsController>();
  if (!requirements) return;
  // The draft is passed, not a copy of its fields, so RefreshView finds the changed requirements
  // in the same object.
  requirements->Init(team_);
  requirements->OnHidden += {this, &TeamCreateController::RefreshView};
}

void TeamCreateController::OnCreateTeamPressed() {
  using namespace TeamCreateRules;
  const std::string name = Trim(teamNameInput ? teamNameInput->Text() : "");
  const int32_t length = Utf16Length(name);
  // The length is taken after trimming, so blanks at the ends cannot lift a short name over the
  // minimum.
  if (name.empty() || length < wire::Team::MIN_NAME_LENGTH ||
      length > wire::Team::MAX_NAME_LENGTH) {
    tickersManager->ShowMessage("labelTeamCreateLimit");
    return;
  }
  // Being static, the pattern is compiled at the first press that gets this far and reused
  // afterwards. regex_match needs the entire name to fit, so one foreign character anywhere
  // refuses it.
  static const std::regex pattern{std::string(wire::network_commonConstants::PATTERN_PLAYER_NAME)};
  if (!std::regex_match(name, pattern)) {
    if (Alert* alert = uiManager->GetAlert())
      alert->Message("labelLoginInvalidCharacters", "buttonLabelOk");
    return;
  }
  const std::optional<std::string> typed =
      TeamViews::TypedDescription(teamDescriptionInput.get(), *tickersManager);
  // An empty optional means the description was refused, and the attempt ends with the draft
  // untouched.
  if (!typed) return;
  const std::string& description = *typed;
  team_->SetName(name);
  team_->SetDescription(description);
  const int32_t count = static_cast<int32_t>(teamLogoTextures_.size());
  // Uses the same range test as RefreshViewTeamLogo, so the team is founded with the logo on
  // display.
  Ptr<wire::TeamLogo> logo = teamLogoIndex_ >= 0 && teamLogoIndex_ < count
                                 ? teamLogoTextures_[teamLogoIndex_].ToTeamLogo()
                                 : TeamLogoLibrary::GetDefaultTeamLogo();
  teamsManager->CreateTeam(settings->Profile().get(), name, description, team_->Type(),
                           team_->Style(), team_->MemberRestriction(), logo,
                           {{this, &TeamCreateController::OnTeamCreated}},
                           {{this, &TeamCreateController::OnCreateTeamFailed}});
}

void TeamCreateController::OnCreateTeamFailed(Failure) {
  // The error handling tells the player what became of the request. A founding whose answer
  // was lost but which the server applied leaves the player leading the new team: the form
  // would only found a second one, so it goes as after an answer.
  const Ptr<::Profile>& profile = settings->Profile();
  // If the player still has no team, the form stays open with the typed text for another try.
  if (profile && profile->HasTeam()) CloseScreen();
}

void TeamCreateController::OnTeamCreated(Ptr<wire::Team> team) {
  // An answer without a team still counts as success; the draft then stays in place.
  if (team) team_ = team;
  tickersManager->ShowTeamsMessage("labelTeamCreated");
  CloseScreen();
}

// The search is opened from the callback given to CloseScreen. The closings after a founding pass
// no such callback, so they do not lead back to the search.
void TeamCreateController::OnBackPressed() {
  CloseScreen(
      {{this, [] { DependencyInjector::Resolve<UIManager>()->Open<SearchTeamController>(); }}});
}
