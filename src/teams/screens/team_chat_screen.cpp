#include "teams/screens/team_chat_screen.h"

#include <ctime>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile/team_chat.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/text/localization.h"
#include "wire/Team.h"

REFLECT(TeamChatMessage, Component, FIELD(leaderIconGO), FIELD(iconUser),
        FIELD(iconUserHiddenProfile), FIELD(iconSystem), FIELD(profileButtonGO),
        FIELD(senderNameText), FIELD(messageText), FIELD(dateTimeText), FIELD(backgroundImage),
        METHOD(OpenProfile));
REFLECT(TeamBasicInfo, Component, FIELD(nameText), FIELD(descriptionText), FIELD(ratingText),
        FIELD(rankImage), FIELD(logo));
REFLECT(TeamChatScreen, ScreenController, FIELD(chatContentTransform), FIELD(loadingGO),
        FIELD(infoGO), FIELD(teamBasicInfo), FIELD(inputField), METHOD(SendChatMessage));

namespace {

// "dd.MM.yyyy", a line break, "HH:mm:ss", in local time.
std::string LineDate(int32_t unixSeconds) {
  const std::time_t t = unixSeconds;
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y\n%H:%M:%S", &local);
  return text;
}

}  // namespace

// --- TeamChatMessage ---

void TeamChatMessage::Init(const Ptr<TeamChatEntry>& entry, bool me, bool leader, bool iAmLeader) {
  chatEntry_ = entry;
  if (!entry) return;
  const bool system = entry->IsSystemMessage();
  TeamViews::SetActive(profileButtonGO.get(), !system);
  profileAvailable_ = !entry->HiddenProfile() || me || iAmLeader;
  TeamViews::SetActive(leaderIconGO.get(), leader);
  // What another player typed or the server sent is shown as plain text.
  TeamViews::SetPlainText(senderNameText.get(), entry->Username(), 40);
  TeamViews::SetPlainText(messageText.get(), entry->MessageText(),
                          TeamChatScreen::TEAM_CHAT_MESSAGE_MAX_LENGTH);
  TeamViews::SetText(dateTimeText.get(), LineDate(entry->Timestamp()));
  TeamViews::SetActive(iconUser.get(), !system);
  TeamViews::SetActive(iconUserHiddenProfile.get(),
                       !system && entry->HiddenProfile() && !me && !iAmLeader);
  TeamViews::SetActive(iconSystem.get(), system);
  if (UiPlate* plate = backgroundImage.get()) {
    // Grey for the server's lines, blue for the players'; the player's own a little brighter.
    plate->SetColor(system ? UiColor(0x80808040) : me ? UiColor(0x1E6F9AA0) : UiColor(0x054F7373));
  }
}

void TeamChatMessage::OpenProfile() {
  if (!chatEntry_ || chatEntry_->IsSystemMessage()) return;
  if (!profileAvailable_) {
    tickersManager->ShowMessage("labelTickerProfileHidden");
    return;
  }
  shortProfileManager->ShowProfileScreen(
      chatEntry_->UserId(),
      {{this, [this] { tickersManager->ShowMessage("labelTickerProfileHidden"); }}});
}

// --- TeamBasicInfo ---

void TeamBasicInfo::Init(const Ptr<wire::Team>& team) {
  if (!team) return;
  TeamViews::SetPlainText(nameText.get(), team->Name(), wire::Team::MAX_NAME_LENGTH);
  TeamViews::SetPlainText(descriptionText.get(), team->Description(),
                          wire::Team::MAX_DESCRIPTION_LENGTH);
  const TeamRankData rank =
      TeamRankData::GetTeamRank(team->Rating(), DependencyInjector::Resolve<Settings>().get());
  TeamViews::ShowMainSprite(rankImage.get(), rank.SpriteIcon);
  TeamViews::SetText(ratingText.get(), rank.RankString);
  if (TeamLogoApplier* applier = logo.get()) applier->ApplyOrDefault(team->Logo());
}

// --- TeamChatScreen ---

void TeamChatScreen::OnAwake() {
  inputLock_ = uiManager->LockInput();
  if (SceneObject* content = chatContentTransform.get(); content && content->ChildCount() > 0) {
    messageTemplate_ = content->Children().front();
    messageTemplate_->SetActive(false);
    messageTemplate_->SetParent(GameObject(), false);
    for (Ptr<SceneObject> child : std::vector<Ptr<SceneObject>>(content->Children()))
      Destroy(child.get());
  }
  if (UiInputField* field = inputField.get()) {
    field->character_limit = TEAM_CHAT_MESSAGE_MAX_LENGTH;
    field->placeholder = Localize("labelTeamChatPlaceholder");
    field->submitted += {this, [this](std::string) { SendChatMessage(); }};
  }
  TeamViews::SetActive(loadingGO.get(), true);
  TeamViews::SetActive(infoGO.get(), false);
}

void TeamChatScreen::OnStart() {
  LoadTeam();
}

void TeamChatScreen::OnClose() {
  ReleaseLock();
}

void TeamChatScreen::ReleaseLock() {
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void TeamChatScreen::LoadTeam() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->TeamChat) {
    OnTeamLoaded();
    return;
  }
  busy_ = true;
  profile->TeamChat->TryRefreshTeam(*profile, *teamsManager,
                                    {{this, &TeamChatScreen::OnTeamLoaded}});
}

void TeamChatScreen::OnTeamLoaded() {
  busy_ = false;
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<TeamChat> chat = profile ? profile->TeamChat : nullptr;
  if (profile && profile->IsInTeam() && chat && chat->Team()) {
    TeamViews::SetActive(loadingGO.get(), false);
    TeamViews::SetActive(infoGO.get(), true);
    if (TeamBasicInfo* header = teamBasicInfo.get()) header->Init(chat->Team());
    RefreshChat();
    return;
  }
  ReleaseLock();
  if (Shown()) {
    CloseScreen();
  } else {
    OnShown += {this, [this] { CloseScreen(); }};
  }
}

void TeamChatScreen::RefreshChat() {
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->TeamChat) return;
  busy_ = true;
  profile->TeamChat->TryRefreshChat(*teamsManager, {{this, &TeamChatScreen::OnChatRefreshed}});
}

void TeamChatScreen::OnChatRefreshed(bool changed) {
  busy_ = false;
  ReleaseLock();
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->IsInTeam() || !profile->TeamChat) return;
  TeamChat& chat = *profile->TeamChat;
  const std::vector<Ptr<TeamChatEntry>>& lines = chat.GetMessages(true);
  SceneObject* content = chatContentTransform.get();
  if (!content || !messageTemplate_) return;
  if (!changed && content->ChildCount() == static_cast<int>(lines.size())) return;
  const int64_t leaderId = chat.TeamLeaderId();
  const int64_t me = profile->Id();
  for (size_t i = 0; i < lines.size(); ++i) {
    SceneObject* line =
        i < static_cast<size_t>(content->ChildCount()) ? content->Child(i) : nullptr;
    if (!line) {
      Ptr<SceneObject> copy = Instantiate(*messageTemplate_, content);
      copy->SetName("Line");
      line = copy.get();
    }
    line->SetActive(true);
    if (auto* message = line->GetComponent<TeamChatMessage>())
      message->Init(lines[i], me == lines[i]->UserId(), leaderId == lines[i]->UserId(),
                    leaderId == me);
  }
  for (int i = static_cast<int>(lines.size()); i < content->ChildCount(); ++i)
    content->Child(i)->SetActive(false);
  ScrollToEnd();
}

void TeamChatScreen::ScrollToEnd() {
  SceneObject* content = chatContentTransform.get();
  SceneObject* viewport = content ? content->Parent() : nullptr;
  if (auto* scroll = viewport ? viewport->GetComponent<UiScrollRect>() : nullptr) {
    if (UiRect* rect = content->GetComponent<UiRect>()) rect->MarkLayoutDirty();
    scroll->StopMovement();
    scroll->SetNormalizedPosition({0, 1});
  }
}

std::vector<TeamChatMessage*> TeamChatScreen::Lines() const {
  std::vector<TeamChatMessage*> out;
  if (SceneObject* content = chatContentTransform.get()) {
    for (const Ptr<SceneObject>& child : content->Children()) {
      if (child->ActiveSelf() && !child->IsDestroyed())
        if (auto* m = child->GetComponent<TeamChatMessage>()) out.push_back(m);
    }
  }
  return out;
}

void TeamChatScreen::Update() {
  if (!uiManager->IsInputEnabled() || busy_ || inputLock_) return;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->IsInTeam()) {
    if (Shown()) OnBackPressed();
    return;
  }
  Ptr<TeamChat> chat = profile->TeamChat;
  if (!chat || !chat->ShouldRefresh()) return;
  if (chat->Team()) {
    RefreshChat();
  } else {
    LoadTeam();
  }
}

void TeamChatScreen::SendChatMessage() {
  UiInputField* field = inputField.get();
  const Ptr<::Profile>& profile = settings->Profile();
  if (!field || field->Text().empty() || !profile || !profile->IsInTeam() || !profile->TeamChat)
    return;
  if (inputLock_ || busy_) return;
  inputLock_ = uiManager->LockInput();
  busy_ = true;
  profile->TeamChat->TrySendMessage(field->Text(), *teamsManager,
                                    {{this, [this](bool changed) {
                                        if (UiInputField* f = inputField.get()) f->SetText("");
                                        OnChatRefreshed(changed);
                                      }}});
}
