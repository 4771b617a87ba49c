/*
 * Shows one team as a card whose buttons depend on whether the player leads it, belongs to it or
 * is a guest. Init supplies a team that carries little more than its id; each showing then runs
 * LoadTeam, and the answer goes to RefreshTeam, which stores the team and its rank, picks the
 * mode, fills the card and places the keys. The mode, team and rank are shared state: FillView and
 * the button fillers read them, so they must be set first. Joining and leaving put the card in
 * Loading, and their outcome redraws it, loads it again or closes it.
 */
#include "teams/screens/team_info_screen.h"

#include <climits>

#include "cars/car_class_level_extensions.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "lobby/top_panel.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/settings.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/search_team_screen.h"
#include "teams/screens/team_boosters_screen.h"
#include "teams/screens/team_chat_screen.h"
#include "teams/screens/team_events_screen.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_member_list.h"
#include "teams/screens/team_popups.h"
#include "teams/screens/team_requests_screen.h"
#include "teams/screens/team_settings_screen.h"
#include "teams/screens/team_views.h"
#include "teams/team_rules.h"
#include "teams/teams_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/scene_extensions.h"
#include "ui/screens/alert.h"
#include "ui/screens/screen_below_in_sight.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "ui/ui_extensions.h"
#include "wire/CarClassTier.h"
#include "wire/Config.h"
#include "wire/EventType.h"
#include "wire/LeagueLevelRating.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/ResponseError.h"
#include "wire/Team.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamMember.h"
#include "wire/TeamMemberRestriction.h"
#include "wire/TeamType.h"
#include "wire/record.h"

REFLECT(TeamInfoController, ToolkitScreenController, FIELD(loadingRoot), FIELD(infoRoot),
        FIELD(membersRoot), FIELD(membersGroupObject), FIELD(membersContent), FIELD(membersScroll),
        FIELD(buttonsLeaderRoot), FIELD(buttonsMemberRoot), FIELD(buttonsGuestRoot),
        FIELD(eventsButton), FIELD(leaderEventsButton), FIELD(boostersButton),
        FIELD(requestsButton), FIELD(settingsButton), FIELD(requestsCounterRoot),
        FIELD(requestsCounterLabel), FIELD(teamNameLabel), FIELD(teamRatingLabel),
        FIELD(teamDescriptionLabel), FIELD(teamMembersLabel), FIELD(teamFoundedLabel),
        FIELD(teamBoosterPointsLabel), FIELD(teamTypeLabel), FIELD(teamRankSprite),
        FIELD(teamLogoApplier), FIELD(restrictionsCarClassLevel), FIELD(restrictionsUserRankRoot),
        FIELD(restrictionsCarPointsRoot), FIELD(boosterPointsRoot), FIELD(boostersHelpRoot),
        FIELD(boostersHelpLeaderRoot), FIELD(teamBoostersApplier),
        FIELD(restrictionsUserRankSprite), FIELD(restrictionsCarPointsLabel),
        FIELD(guestJoinButton), FIELD(guestCooldownButton), FIELD(guestSendRequestButton),
        FIELD(guestRejectRequestButton), FIELD(guestCooldownTimeLabel), METHOD(OnTeamChatPressed),
        METHOD(OnGuestJoinTeamPressed), METHOD(OnGuestSendRequestPressed),
        METHOD(OnGuestCooldownPressed), METHOD(OnGuestRejectRequestPressed),
        METHOD(OnMemberLeaveTeamPressed), METHOD(OnLeaderLeaveTeamPressed),
        METHOD(OnMemberEventsPressed), METHOD(OnLeaderEventsPressed),
        METHOD(OnMemberBoostersPressed), METHOD(OnLeaderSettingsPressed),
        METHOD(OnLeaderRequestsPressed), METHOD(OnLeaveTeamPressed));
// Explicit instantiation: the ScreenType code for this controller is generated in this source
// file, where the table above is defined.
template const TypeInfo& ScreenType<TeamInfoController>();

namespace {

// Key of the paid skip of the join's wait in the settings' price list. JoinPrice looks it up for
// both the popup and the join call.
constexpr int32_t RESET_TEAM_JOIN_COOLDOWN_PRICE_ID = 2209;

// A button the layout lacks is ignored. The enabled state is written for hidden buttons too, so
// hiding one with the default leaves it enabled rather than keeping an earlier disabled state.
void ShowButton(UiButton* button, bool shown, bool enabled = true) {
  if (!button) return;
  button->GameObject()->SetActive(shown);
  button->SetInteractable(enabled);
}

}  // namespace

// Must run before the screen shows, as LoadTeam does nothing without a team. The team made here
// serves to carry the id to the server call, and the rank for a rating of 0 stands in until the
// real one arrives.
void TeamInfoController::Init(int64_t teamId) {
  viewMode_ = ViewMode::Loading;
  team_ = New<wire::Team>();
  team_->SetId(teamId);
  teamRank_ = TeamRankData::GetTeamRank(0, nullptr);
}

// The answer follows the team held at the moment, so it can change with a load; RefreshTeam
// updates the panel after it has replaced the team.
bool TeamInfoController::HasTopPanelCustomButton() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return team_ && profile && Team::CheckUserIsTeamMember(*team_, *profile);
}

int TeamInfoController::TopPanelCustomButtonNotificationCount() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return profile && profile->TeamChat ? profile->TeamChat->NewMessagesCount() : 0;
}

void TeamInfoController::OnStart() {
  for (SceneObject* root :
       {loadingRoot.get(), infoRoot.get(), membersRoot.get(), buttonsLeaderRoot.get(),
        buttonsMemberRoot.get(), buttonsGuestRoot.get()})
    TeamViews::SetActive(root, false);
  GoTo(ViewMode::Loading);
  // A disabled events button still tells why it is disabled.
  for (UiButton* button : {eventsButton.get(), leaderEventsButton.get()})
    if (button)
      UIExtensions::AlwaysListenClick(
          *button, {{this, [this, button] {
                       // The click arrives whether or not the button is enabled, so this test
                       // limits the ticker to a disabled one. While the registration state is
                       // still being asked for, the message is empty and a press shows nothing.
                       if (!button->Interactable() && !eventsLockMessage_.empty())
                         tickersManager->ShowMessage(eventsLockMessage_);
                     }}});
}

// Each showing asks the server again, so the card does not rely on the team it held before it was
// hidden.
void TeamInfoController::OnShow() {
  LoadTeam();
}

void TeamInfoController::OnHide() {
  // The buttons hide while the team loads again; the keys come back to the one they left by.
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  // Cleared first, so that a selection outside the card leaves no button from an earlier hiding
  // behind.
  keysLeftBy_ = nullptr;
  // Climbs from the selected control through its parents; meeting this screen's object proves that
  // the selection lies on the card. The walk has to come before the switch to Loading below, which
  // deactivates the groups the selected button may be in.
  for (SceneObject* o = input ? input->Selected() : nullptr; o; o = o->Parent())
    if (o == GameObject()) keysLeftBy_ = input->Selected();
  // Under a popup that keeps it in sight (the paid skip of the join's wait) the card stays as it
  // was behind the scrim; it loads again when it shows.
  if (screen_in_sight::Kept(this)) return;
  GoTo(ViewMode::Loading);
}

// The loading sign and the card's contents exclude each other, and at most one button group is on.
// It only records the mode and switches the roots; texts and single buttons are filled by
// FillView, which reads the mode and so must be called after this.
void TeamInfoController::GoTo(ViewMode mode) {
  viewMode_ = mode;
  const bool loading = mode == ViewMode::Loading;
  TeamViews::SetActive(loadingRoot.get(), loading);
  TeamViews::SetActive(infoRoot.get(), !loading);
  TeamViews::SetActive(membersRoot.get(), !loading);
  TeamViews::SetActive(buttonsGuestRoot.get(), mode == ViewMode::Guest);
  TeamViews::SetActive(buttonsMemberRoot.get(), mode == ViewMode::Member);
  TeamViews::SetActive(buttonsLeaderRoot.get(), mode == ViewMode::Leader);
}

// Needs nothing but the id from the held team, so it works both for the team made by Init and for
// one already loaded. The old team stays in place until RefreshTeam replaces it.
void TeamInfoController::LoadTeam() {
  if (!team_) return;
  GoTo(ViewMode::Loading);
  teamsManager->GetTeam(
      team_->Id(),
      {{this,
        [this](Ptr<wire::Team> team) {
          if (team) {
            RefreshTeam(team);
          } else {
            CloseScreen();
          }
        }}},
      {{this, [this](Failure failure) {
          // Returning false leaves the failure to the server link's usual handling; a team that no
          // longer exists is dealt with here by closing the card, and counts as handled.
          if (!ObjectExtensions::IsResponseErr(failure, wire::ResponseError::TEAM_NOT_FOUND))
            return false;
          CloseScreen();
          return true;
        }}});
}

// The single way a team gets onto the card. Team and rank are stored before the mode is chosen and
// the view filled, since both steps below read them. It may be given the team already held, which
// redraws the card and works out the mode again.
void TeamInfoController::RefreshTeam(const Ptr<wire::Team>& team) {
  team_ = team;
  teamRank_ = TeamRankData::GetTeamRank(team->Rating(), settings.get());
  const Ptr<::Profile>& profile = settings->Profile();
  // Leader is tested before member, so a player who passes both tests gets the leader's buttons.
  if (profile && Team::CheckUserIsTeamLeader(*team, *profile)) {
    shortProfileManager->ClearCache();
    GoTo(ViewMode::Leader);
  } else if (profile && Team::CheckUserIsTeamMember(*team, *profile)) {
    GoTo(ViewMode::Member);
  } else {
    GoTo(ViewMode::Guest);
  }
  // The keys are placed after the filling, because the choice depends on which buttons FillView
  // has shown and enabled.
  FillView();
  StartKeysAtFirstAction();
  if (profile && Team::CheckUserIsTeamMember(*team, *profile))
    profile->UpdateLobbyTeamTileMark(team->JoinPetitionsCount());
  UpdateTopPanel();
}

// The keys start where a player acts: JOIN (or the request, the cooldown, the withdrawal) for a
// guest, the first of the member's or the leader's buttons otherwise, and not the top bar.
void TeamInfoController::StartKeysAtFirstAction() {
  // In Loading there is no group, so no button is chosen and the selection is left as it is.
  SceneObject* root = viewMode_ == ViewMode::Guest    ? buttonsGuestRoot.get()
                      : viewMode_ == ViewMode::Member ? buttonsMemberRoot.get()
                      : viewMode_ == ViewMode::Leader ? buttonsLeaderRoot.get()
                                                      : nullptr;
  SceneObject* choice = nullptr;
  // Takes the first button in search order that is both enabled and visible. A JOIN disabled
  // because the team is full is passed over, and the choice stays null if nothing else qualifies.
  for (UiButton* b : root ? root->GetComponentsInChildren<UiButton>() : std::vector<UiButton*>{})
    if (b->Interactable() && b->GameObject()->ActiveInHierarchy()) {
      choice = b->GameObject();
      break;
    }
  // Set even when the keys are not in use, and set to null when there is no choice, so that no
  // button of the previous mode remains here.
  SelectedItem = choice;
  // Keys that brought the player here (or pressed JOIN, now gone) go on from the choice at
  // once, or back to the button they left the card by; keys already on one of the card's
  // controls stay there.
  SceneObject* back = keysLeftBy_.get();
  // Used up by one refresh: the next one starts from the first action unless the card has been
  // hidden with the keys on it again.
  keysLeftBy_ = nullptr;
  auto* backButton = back ? back->GetComponent<UiButton>() : nullptr;
  // The button left by wins only if it can still be pressed. If the player's role changed
  // meanwhile, its group is inactive and the first action is kept.
  if (backButton && backButton->Interactable() && back->ActiveInHierarchy()) choice = back;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!choice || !input || !input->KeysInUse()) return;
  SceneObject* now = input->Selected();
  // An inactive selection counts as none. After JOIN succeeds, the pressed button's group is off,
  // the walk is skipped and the keys move to the member's first button; a still visible control of
  // the card ends the method here.
  for (SceneObject* o = now && now->ActiveInHierarchy() ? now : nullptr; o; o = o->Parent())
    if (o == GameObject()) return;
  input->SetSelected(choice);
}

void TeamInfoController::UpdateTopPanel() {
  if (TopPanel* panel = uiManager->GetTopPanel()) panel->UpdatePanel(this);
}

// Draws from the team, rank and mode already stored and asks the server for nothing, so it can
// also restore the card after a failed join.
void TeamInfoController::FillView() {
  const wire::Team& team = *team_;
  const Ptr<::Profile>& profile = settings->Profile();
  const bool leader = profile && Team::CheckUserIsTeamLeader(team, *profile);
  const Ptr<wire::Config>& config =
      settings->Config() ? settings->Config()->GetThriftData() : nullptr;
  // One more than the configured count: a count of 2 passes 3, and without a config 1 is passed.
  const int32_t threshold = (config ? config->TeamTournamentWinsCountThreshold() : 0) + 1;
  TeamMemberList::Build(membersGroupObject.get(), membersContent.get(), membersScroll.get(),
                        team.GetMembersGroups(), leader, threshold,
                        {{this, &TeamInfoController::OnMembersItemPressed}});

  // The name and description are written by the team's people, so they go through the plain text
  // path with a length limit, unlike the game's own texts.
  TeamViews::SetPlainText(teamNameLabel.get(), team.Name(), wire::Team::MAX_NAME_LENGTH);
  TeamViews::ShowMainSprite(teamRankSprite.get(), teamRank_.SpriteIcon);
  TeamViews::SetText(teamRatingLabel.get(), teamRank_.RankString);
  TeamViews::SetPlainText(teamDescriptionLabel.get(), team.Description(),
                          wire::Team::MAX_DESCRIPTION_LENGTH);
  teamLogoApplier->ApplyOrDefault(team.Logo());
  // The limit comes from the rank, not from the team: 12 members in a rank that admits 30 read
  // "12/30".
  TeamViews::SetText(teamMembersLabel.get(),
                     Format("{0}/{1}", team.GetMembersCount(), teamRank_.MaxMembers));
  TeamViews::SetText(teamFoundedLabel.get(),
                     LocalizationExtensions::LocalizeDateShort(team.CreateTime()));
  // The key ends with the enum's name, so each team type needs a text under its own key; renaming
  // an enum value breaks the lookup.
  TeamViews::SetText(teamTypeLabel.get(),
                     Localize("labelTeamType_" + std::string(wire::EnumName(team.Type()))));
  // A team may have no restriction at all: the class then shows as D, and the rank and points rows
  // are hidden.
  const Ptr<wire::TeamMemberRestriction>& r = team.MemberRestriction();
  TeamViews::ShowClassLevel(restrictionsCarClassLevel.get(),
                            r ? r->MinLevel() : wire::CarClassLevel::D);
  const bool rank = r && r->HasUserRank();
  TeamViews::SetActive(restrictionsUserRankRoot.get(), rank);
  if (rank)
    TeamViews::ShowMainSprite(restrictionsUserRankSprite.get(),
                              wire::LeagueLevelRating::GetUserRankIconName(
                                  r->MinPlayerLeague(), r->MinPlayerLeagueLevel()));
  const bool points = r && r->HasMinCarPotentialRank();
  TeamViews::SetActive(restrictionsCarPointsRoot.get(), points);
  if (points)
    TeamViews::SetText(restrictionsCarPointsLabel.get(), std::to_string(r->MinCarPotentialRank()));
  // Membership is taken from the mode, while leadership is read from the team. A caller therefore
  // has to call GoTo for the right mode first, as RefreshTeam and OnJoinFailure do.
  const bool member = viewMode_ == ViewMode::Member || viewMode_ == ViewMode::Leader;
  if (TeamBoostersApplier* strip = teamBoostersApplier.get())
    strip->Apply(team.GetBoosters(), member && leader, teamRank_.PassiveBonusInPercent);
  TeamViews::SetActive(boosterPointsRoot.get(), member);
  TeamViews::SetActive(boostersHelpRoot.get(), member && !leader);
  TeamViews::SetActive(boostersHelpLeaderRoot.get(), member && leader);
  if (member) {
    TeamViews::SetText(teamBoosterPointsLabel.get(),
                       TeamViews::BoosterPointsText(team.BonusPoints()));
    FillMemberButtons();
  } else {
    FillGuestButtons();
  }
}

// Hides all four buttons and then shows at most one. The order of the tests decides: a pending
// request offers its withdrawal even during a cooldown, and the cooldown comes before joining.
void TeamInfoController::FillGuestButtons() {
  for (UiButton* b : {guestJoinButton.get(), guestCooldownButton.get(),
                      guestSendRequestButton.get(), guestRejectRequestButton.get()})
    ShowButton(b, false);
  // Zero stops Update from writing the countdown; only the cooldown case below sets it again.
  cooldownEnd_ = 0;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !Team::CheckUserIsGuest(*team_, *profile)) return;
  if (Team::CheckUserIsTeamCandidate(*team_, *profile)) {
    ShowButton(guestRejectRequestButton.get(), true);
  } else if (profile->CheckTeamCooldown() > 0) {
    ShowButton(guestCooldownButton.get(), true);
    const Ptr<wire::TeamConfig> config =
        settings->Config() ? settings->Config()->TeamConfig() : nullptr;
    // The end is the last team action plus the configured seconds: an action at 1000 with a
    // cooldown of 3600 ends at 4600, which Update counts down against the server's time.
    cooldownEnd_ = profile->LastTeamAction() + (config ? config->TeamJoinCooldownInSeconds() : 0);
  } else if (Team::CheckUserIsFreeGuest(*team_, *profile) ||
             Team::CheckUserIsOtherTeamCandidate(*team_, *profile)) {
    // A full team still shows its button, but disabled: with 30 of 30 members the test is false. A
    // team type other than the two below shows no button.
    const bool room = team_->GetMembersCount() < teamRank_.MaxMembers;
    switch (team_->Type()) {
      case wire::TeamType::OPEN:
        ShowButton(guestJoinButton.get(), true, room);
        break;
      case wire::TeamType::CLOSED:
        ShowButton(guestSendRequestButton.get(), true, room);
        break;
      default:
        break;
    }
  }
}

// The events buttons are filled for members and leaders alike; the rest concerns join requests,
// which only the leader's mode shows.
void TeamInfoController::FillMemberButtons() {
  FillEventsButtons();
  if (viewMode_ != ViewMode::Leader) return;
  const int32_t requests = team_->JoinPetitionsCount();
  requestsButton->SetInteractable(requests > 0);
  TeamViews::SetActive(requestsCounterRoot.get(), requests > 0);
  TeamViews::SetText(requestsCounterLabel.get(), std::to_string(requests));
}

// A lock comes with a reason in lockKey, or with an empty one. An empty reason first leads to a
// request for the event's state, and the request's callback runs this method again to settle the
// buttons.
void TeamInfoController::FillEventsButtons() {
  std::string lockKey;
  const bool locked = gameEventManager->CheckTeamEventsLocked(lockKey);
  if (locked && lockKey.empty()) {
    // The tournament's registration state is known only once asked for; the tournament
    // briefing asks when it opens, and the card asks too rather than wait for it.
    auto team = Cast<GameTeamEventModel>(
        gameEventManager->EventsList()->GetGameEventData(wire::EventType::TEAM_TOURNAMENT));
    if (team && team->IsFake && !askedTeamEvents_) {
      // Set before the request, so the second pass cannot ask again, even if the callback runs at
      // once; if the reason is still empty then, it falls through to the general text.
      askedTeamEvents_ = true;
      eventsLockMessage_.clear();
      for (UiButton* b : {eventsButton.get(), leaderEventsButton.get()})
        if (b) b->SetInteractable(false);
      gameEventManager->PrepareGameEvent(team, {{this, [this] {
                                                   // Only the buttons are filled again, not the whole
                                                   // card, so the keys and the member list are left
                                                   // alone.
                                                   if (team_) FillEventsButtons();
                                                 }}});
      return;
    }
    lockKey = "labelTeamEventNotAssignable";
  }
  eventsLockMessage_ = locked ? lockKey : "";
  for (UiButton* b : {eventsButton.get(), leaderEventsButton.get()})
    if (b) b->SetInteractable(!locked);
}

// Runs the cooldown's clock and keeps the team chat fresh while the card is shown, so that the top
// panel can show the number of new messages.
void TeamInfoController::Update() {
  if (!Shown() || !team_) return;
  if (guestCooldownTimeLabel && cooldownEnd_ > 0) {
    guestCooldownTimeLabel->SetText(DateUtils::GetTimeLeft(
        cooldownEnd_, static_cast<int32_t>(settings->CurrentServerTimestamp()),
        DateUtils::TimeFormat::HMS));
  }
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->TeamChat || chatRefreshing_ ||
      !Team::CheckUserIsTeamMember(*team_, *profile))
    return;
  if (!profile->TeamChat->ShouldRefreshNotOnChatScreen()) return;
  // Raised before the call: were the callback to run at once and the flag be set afterwards, it
  // would stay up and no later refresh would start. The callback lowers it whatever the result,
  // and updates the panel.
  chatRefreshing_ = true;
  profile->TeamChat->TryRefreshChat(*teamsManager, {{this, [this](bool) {
                                                       chatRefreshing_ = false;
                                                       UpdateTopPanel();
                                                     }}});
}

// --- joining ---

Ptr<wire::Price> TeamInfoController::JoinPrice() const {
  // May be null. OnGuestCooldownPressed then offers no paid skip, while JoinTeam passes the value
  // on as it is.
  return settings->GetPrice(RESET_TEAM_JOIN_COOLDOWN_PRICE_ID);
}

// Tells the player why joining is not possible before the server is asked, and stops at the first
// reason found. OnJoinFailure runs it again on a freshly loaded team just to show the reason.
bool TeamInfoController::CheckJoinTeam() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) return false;
  Alert* alert = uiManager->GetAlert();
  // Returns false so that a test can show its reason and refuse in one statement. Without an alert
  // the join is still refused, only silently.
  auto fail = [this, alert](const char* key) {
    if (alert) KeysToAlert(alert->Message(key, "buttonLabelOk"));
    return false;
  };
  if (profile->HasTeam()) return fail("labelTeamJoinAlreadyInTeam");
  if (team_->GetMembersCount() >= teamRank_.MaxMembers) {
    tickersManager->ShowMessage("labelTeamJoinReqsTeamFull");
    return false;
  }
  const Ptr<wire::TeamMemberRestriction>& r = team_->MemberRestriction();
  // Without a restriction the minimum is 0. Levels are compared by their enum values, so the order
  // of that enum matters here.
  const int32_t minLevel = r ? static_cast<int32_t>(r->MinLevel()) : 0;
  const Ptr<wire::CarClassTier>& highest = profile->HighestUnlockedCarClass();
  const wire::CarClassLevel highestLevel =
      highest ? CarClassLevelExtensions::GetCarClassLevel(highest->Tier(), highest->CarClass())
              : wire::CarClassLevel::D;
  if (static_cast<int32_t>(highestLevel) < minLevel) return fail("labelTeamJoinReqsLowLicense");
  // Folds league and level into one number, so that the league counts first: league 3, level 2
  // gives 32 and beats league 2, level 9 with 29. This ordering needs levels below 10.
  const int32_t minRank = r ? static_cast<int32_t>(r->MinPlayerLeague()) * 10 +
                                  static_cast<int32_t>(r->MinPlayerLeagueLevel())
                            : 0;
  bool ratingMet = false;
  if (profile->PlayerCars) {
    // One and the same car has to meet the class, the rating and the points. With a minimum rank
    // of 30 and 500 points, a car at 32 with 400 points and another at 21 with 600 do not add up
    // to a pass.
    for (const Ptr<PlayerCar>& car : profile->PlayerCars->Items()) {
      if (!car) continue;
      const auto level = CarClassLevelExtensions::GetCarClassLevel(car->Tier(), car->Class());
      if (static_cast<int32_t>(level) < minLevel) continue;
      Ptr<wire::LeagueLevelRating> rating = profile->GetRating(car->Id());
      const int32_t carRank = rating ? static_cast<int32_t>(rating->PlayerLeague()) * 10 +
                                           static_cast<int32_t>(rating->PlayerLeagueLevel())
                                     : 0;
      if (carRank < minRank) continue;
      // Notes that some car got as far as the points test, which selects the message at the end.
      ratingMet = true;
      if (car->CarRank() >= (r ? r->MinCarPotentialRank() : 0)) return true;
    }
  }
  // In the example of 32 with 400 points the message is about points. With no cars, or none of the
  // required class, it is the rating message.
  return fail(ratingMet ? "labelTeamJoinReqsCarPotentialRank" : "labelTeamJoinReqsLowRating");
}

// Shared by JOIN, the request and the paid skip. The price goes along in all three cases.
void TeamInfoController::JoinTeam() {
  if (!CheckJoinTeam()) return;
  GoTo(ViewMode::Loading);
  teamsManager->TeamJoin(settings->Profile().get(), team_->Id(), JoinPrice(),
                         {{this,
                           [this](Ptr<wire::Team> team) {
                             // An empty answer redraws the team already held. The refresh comes
                             // before the candidate test, which reads the stored team.
                             RefreshTeam(team ? team : team_);
                             const Ptr<::Profile>& p = settings->Profile();
                             if (p && Team::CheckUserIsTeamCandidate(*team_, *p))
                               tickersManager->ShowTeamsMessage("labelTeamRequested");
                           }}},
                         {{this, &TeamInfoController::OnJoinFailure}});
}

// Sorts a failed join three ways: an answer that got lost, a restriction the server found
// violated, and anything else. The result tells whether the failure was handled here; only the
// restriction case returns true.
bool TeamInfoController::OnJoinFailure(Failure failure) {
  if (FailureAs<AnswerLost>(failure)) {
    // The join may have gone through: the sync that judged it holds the server's word on the
    // player's team, so the card is drawn again from it and the team as it is now.
    LoadTeam();
    return false;
  }
  if (!ObjectExtensions::IsResponseErr(failure,
                                       wire::ResponseError::TEAM_MEMBER_RESTRICTION_VIOLATED)) {
    // The team itself has not changed, so the guest card is drawn again from what is held, without
    // another request. The mode comes first because FillView reads it.
    GoTo(ViewMode::Guest);
    FillView();
    return false;
  }
  // The server refused what CheckJoinTeam let pass, so the held restrictions may be out of date.
  // The team is loaded again, and the check is repeated against the new copy.
  teamsManager->GetTeam(
      team_->Id(),
      {{this,
        [this](Ptr<wire::Team> team) {
          if (!team) {
            CloseScreen();
            return;
          }
          RefreshTeam(team);
          // Called for the message it shows; its result is not needed.
          CheckJoinTeam();
        }}},
      {{this, [this](Failure) {
          // If the reload fails as well, the card gives way to the team search. The callback
          // resolves the UI manager anew instead of using this controller's members, as it belongs
          // to the closing of the screen.
          CloseScreen({{this, [] {
                          DependencyInjector::Resolve<UIManager>()->Open<SearchTeamController>();
                        }}});
          return true;
        }}});
  return true;
}

void TeamInfoController::OnGuestJoinTeamPressed() {
  JoinTeam();
}

// The same call as JOIN. Whether it made the player a member or a candidate is read from the team
// afterwards, in JoinTeam's success handler.
void TeamInfoController::OnGuestSendRequestPressed() {
  JoinTeam();
}

void TeamInfoController::OnGuestCooldownPressed() {
  const Ptr<::Profile>& profile = settings->Profile();
  const int32_t end = profile ? profile->TeamCooldownTimestamp() : 0;
  // Zero means that there is no cooldown to wait for, or no profile, so the join goes ahead
  // without the popup.
  if (end == 0) {
    JoinTeam();
    return;
  }
  Ptr<wire::Price> price = JoinPrice();
  if (!price) {
    // Without a price on the list there is nothing to pay: the cooldown must run out.
    tickersManager->ShowMessage("labelSendPaidRequest1");
    return;
  }
  auto* popup = uiManager->Open<ConfirmTimePayPopupController>();
  if (!popup) return;
  // Of the two callbacks, the first shows the card again and the second joins. The join still
  // passes through CheckJoinTeam, so it can be refused after the popup.
  popup->Init(end, "labelSendPaidRequest1", "labelSendPaidRequest2", "labelSendPaidRequestButton",
              price, {{this, [this] { ShowScreen(); }}}, {{this, [this] { JoinTeam(); }}});
}

// Withdrawing a request runs the same handler as leaving the team; only the question asked
// differs.
void TeamInfoController::OnGuestRejectRequestPressed() {
  if (Alert* alert = uiManager->GetAlert())
    KeysToAlert(alert->Confirm("labelTeamCancelRequest", "labelCancelRequest",
                               {{this, &TeamInfoController::OnLeaveTeamPressed}},
                               "buttonLabelCancel", {}));
}

void TeamInfoController::OnMemberLeaveTeamPressed() {
  if (Alert* alert = uiManager->GetAlert())
    KeysToAlert(alert->Confirm("labelTeamLeave", "labelYes",
                               {{this, &TeamInfoController::OnLeaveTeamPressed}}, "labelNo", {}));
}

// Moves the keys onto the alert's default choice and brings them back when it closes. Does nothing
// when the player is not using keys.
void TeamInfoController::KeysToAlert(Alert* alert) {
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  if (!alert || !input || !input->KeysInUse()) return;
  // Taken before the selection moves to the alert, or the alert's own button would be noted as the
  // opener.
  Ref<SceneObject> opener{input->Selected()};
  if (SceneObject* choice = alert->DefaultChoice()) input->SetSelected(choice);
  alert->OnClosed += {this, [this, opener] {
                        CanvasInputModule* in = uiManager ? uiManager->InputModule() : nullptr;
                        SceneObject* back = opener.get();
                        // If the answer has put the card into Loading by then, the opener is no
                        // longer active and the selection is not forced onto it; RefreshTeam
                        // places the keys later.
                        if (in && in->KeysInUse() && back && back->ActiveInHierarchy())
                          in->SetSelected(back);
                      }};
}

// Picks the member with the smallest user id other than the player: with ids 40 (the player), 75
// and 52 it is 52. Empty when there is nobody else.
std::string TeamInfoController::NextLeaderName() const {
  const Ptr<::Profile>& profile = settings->Profile();
  const int64_t me = profile ? profile->Id() : 0;
  // A plain pointer into the members' list, valid while the groups are held; the name is copied
  // out on return.
  const wire::TeamMember* next = nullptr;
  // The groups are a list made for this call: it is held while it is walked.
  const Ptr<List<Ptr<wire::TeamEventFullInfo>>> groups = team_->GetMembersGroups();
  for (const Ptr<wire::TeamEventFullInfo>& group : *groups) {
    for (const Ptr<wire::TeamEventMemberFullInfo>& info : *group->Members()) {
      const Ptr<wire::TeamMember>& member = info ? info->Member() : nullptr;
      if (!member || member->UserId() == me) continue;
      if (!next || member->UserId() < next->UserId()) next = member.get();
    }
  }
  return next ? next->Username() : std::string();
}

void TeamInfoController::OnLeaderLeaveTeamPressed() {
  std::string message;
  // A leader who is the last member is told that the team will be disbanded, so no successor is
  // looked up.
  if (team_->GetMembersCount() == 1) {
    message = Localize("labelTeamDisbanded");
  } else {
    message = Localize("labelPromoteNewLeader");
    const std::string name = TeamViews::PlainText(NextLeaderName(), wire::Team::MAX_NAME_LENGTH);
    // Replaces every marker, 11 characters each. The search goes on after the inserted name, so a
    // name that itself contains the marker is not expanded again and cannot make the loop endless.
    for (size_t at = message.find("%racer_name"); at != std::string::npos;
         at = message.find("%racer_name", at + name.size()))
      message.replace(at, 11, name);
  }
  if (Alert* alert = uiManager->GetAlert())
    KeysToAlert(alert->Confirm(message, "buttonLeaveTeam",
                               {{this, &TeamInfoController::OnLeaveTeamPressed}},
                               "buttonLabelCancel", {}, false));
}

// The common end of the member's leave, the leader's leave and the guest's withdrawal, each after
// its confirmation. Success closes the card, as the player no longer has a tie to this team.
void TeamInfoController::OnLeaveTeamPressed() {
  GoTo(ViewMode::Loading);
  // A refused leave (or withdrawal) brings the card back as it was, with its buttons.
  teamsManager->TeamLeave(settings->Profile().get(), team_->Id(),
                          {{this, [this] { CloseScreen(); }}},
                          {{this, [this](Failure) { RefreshTeam(team_); }}});
}

// --- other screens ---

void TeamInfoController::OnTeamChatPressed() {
  auto* chat = uiManager->Open<TeamChatScreen>();
  if (!chat) return;
  // The player may have stopped being a member while the chat was open; the card then closes too
  // instead of showing member buttons.
  chat->OnClosed += {this, [this] {
                       const Ptr<::Profile>& p = settings->Profile();
                       if (!p || !Team::CheckUserIsTeamMember(*team_, *p)) CloseScreen();
                     }};
}

void TeamInfoController::OnMemberEventsPressed() {
  uiManager->Open<TeamEventsController>();
}

void TeamInfoController::OnMemberBoostersPressed() {
  if (auto* screen = uiManager->Open<TeamBoostersController>()) screen->Init(team_);
}

void TeamInfoController::OnLeaderSettingsPressed() {
  if (auto* screen = uiManager->Open<TeamSettingsController>()) screen->Init(team_);
}

void TeamInfoController::OnLeaderRequestsPressed() {
  if (auto* screen = uiManager->Open<TeamRequestsController>()) screen->Init(team_);
}

// The mark is put on the member object the card holds, so a later press on the same row can be
// answered without opening the profile. It lasts until a newly loaded team replaces that object.
void TeamInfoController::MarkHidden(const Ptr<wire::TeamEventMemberFullInfo>& member) {
  if (member && member->Member()) member->Member()->SetHiddenProfile(true);
  tickersManager->ShowMessage("labelTickerProfileHidden");
}

void TeamInfoController::OnMembersItemPressed(Ptr<wire::TeamEventMemberFullInfo> info) {
  if (!info || !info->Member()) return;
  const Ptr<::Profile>& profile = settings->Profile();
  const wire::TeamMember& member = *info->Member();
  const bool me = profile && member.UserId() == profile->Id();
  const bool leader = profile && Team::CheckUserIsTeamLeader(*team_, *profile);
  // A hidden profile stays open to its owner and to the team's leader; for others the press ends
  // with the ticker.
  if (member.HiddenProfile() && !me && !leader) {
    MarkHidden(info);
    return;
  }
  // The callback holds the row's info itself, so the member can still be marked if the card has
  // loaded another copy of the team meanwhile.
  shortProfileManager->ShowProfileScreen(member.UserId(),
                                         {{this, [this, info] { MarkHidden(info); }}});
}
