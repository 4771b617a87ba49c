/*
 * Shows a team's chat as a scrolling list in which a pool of line objects covers just the part
 * near the view, and sends what the player types. Opening runs a chain: the team is refreshed,
 * then the chat, and the entries are laid into the list; without a team the screen closes. Update
 * refits the lines to the scroll position and asks for news when the chat says it is due. busy_
 * marks a request under way, while inputLock_ holds input during opening and sending. poolEntry_
 * gives the index in entries_ that each pool_ object shows, and heights_ keeps measured heights by
 * entry.
 */
#include "teams/screens/team_chat_screen.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/extensions/object_extensions.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/profile/team_chat.h"
#include "player/settings.h"
#include "social/short_profile_manager.h"
#include "social/tickers/tickers_manager.h"
#include "teams/screens/team_logo_views.h"
#include "teams/screens/team_views.h"
#include "teams/team_rank_data.h"
#include "teams/teams_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Team.h"

REFLECT(TeamChatMessage, Component, FIELD(leaderIconGO), FIELD(iconUser),
        FIELD(iconUserHiddenProfile), FIELD(iconSystem), FIELD(profileButtonGO),
        FIELD(senderNameText), FIELD(messageText), FIELD(dateTimeText), FIELD(backgroundImage),
        METHOD(OpenProfile));
REFLECT(TeamBasicInfo, Component, FIELD(nameText), FIELD(descriptionText), FIELD(ratingText),
        FIELD(rankImage), FIELD(logo));
REFLECT(TeamChatScreen, ScreenController, FIELD(chatContentTransform), FIELD(loadingGO),
        FIELD(infoGO), FIELD(emptyGO), FIELD(teamBasicInfo), FIELD(inputField),
        METHOD(SendChatMessage));

namespace {

// "dd.MM.yyyy", a line break, "HH:mm:ss", in local time.
std::string LineDate(int32_t unixSeconds) {
  const std::time_t t = unixSeconds;
  std::tm local{};
  localtime_r(&t, &local);
  // The text takes 19 characters, ten for the date, one for the line break and eight for the time,
  // since an int32_t stays within four-digit years. Second 0 in UTC gives 01.01.1970 and 00:00:00.
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y\n%H:%M:%S", &local);
  return text;
}

}  // namespace

// --- TeamChatMessage ---

void TeamChatMessage::Init(const Ptr<TeamChatEntry>& entry, bool me, bool leader, bool iAmLeader) {
  chatEntry_ = entry;
  // A null entry leaves the object looking as it did, and OpenProfile then does nothing. For a
  // real entry each part below is set whether it applies or not, because ShowWindow hands the same
  // object one entry after another.
  if (!entry) return;
  const bool system = entry->IsSystemMessage();
  TeamViews::SetActive(profileButtonGO.get(), !system);
  // A hidden profile still opens from the player's own lines and for the team's leader. On a
  // player's line the hidden icon below appears in exactly the opposite case.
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
    // Grey for the server's lines, one blue for every player's, the player's own too.
    plate->SetColor(system ? UiColor(0x80808040) : UiColor(0x054F7373));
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
  logo->ApplyOrDefault(team->Logo());
}

// --- TeamChatScreen ---

void TeamChatScreen::OnAwake() {
  // Input stays locked from here until the first chat answer, a team load that finds no team, or
  // the closing of the screen.
  inputLock_ = uiManager->LockInput();
  if (SceneObject* content = chatContentTransform.get(); content && content->ChildCount() > 0) {
    messageTemplate_ = content->Children().front();
    messageTemplate_->SetActive(false);
    // The first child serves as the pattern for every line. It has to leave the content before the
    // remaining children are destroyed, or it would go with them.
    messageTemplate_->SetParent(GameObject(), false);
    TransformExtensions::DestroyEachChild(content);
  }
  if (UiInputField* field = inputField.get()) {
    field->character_limit = TEAM_CHAT_MESSAGE_MAX_LENGTH;
    field->SetPlaceholder(Localize("labelTeamChatPlaceholder"));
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
  // Clearing the handle makes a second call harmless, and Update and SendChatMessage read null as
  // "not locked".
  if (inputLock_) inputLock_->Unlock();
  inputLock_ = nullptr;
}

void TeamChatScreen::LoadTeam() {
  const Ptr<::Profile>& profile = settings->Profile();
  // With nothing to ask, OnTeamLoaded is called directly and takes its closing branch.
  if (!profile || !profile->TeamChat) {
    OnTeamLoaded();
    return;
  }
  // Set before the request, so that a callback run inside the call still leaves the flag cleared.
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
    teamBasicInfo->Init(chat->Team());
    RefreshChat();
    return;
  }
  // The lock goes first on the way out. A screen that is not yet shown waits for OnShown before it
  // closes.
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
  TeamViews::SetActive(emptyGO.get(), lines.empty());
  SceneObject* content = chatContentTransform.get();
  if (!content || !messageTemplate_) return;
  // An unchanged chat returns here and keeps the reader's scroll position. The size check still
  // lets the first fill through when the chat already held its lines and reports no change.
  if (!changed && entries_.size() == lines.size()) return;
  leaderId_ = chat.TeamLeaderId();
  me_ = profile->Id();
  entries_ = lines;
  stickToEnd_ = true;
  // A forced pass fills each line object anew, because an index may now mean another entry, or the
  // same entry under another leader.
  ShowWindow(true);
  ScrollToEnd();
}

void TeamChatScreen::ScrollToEnd() {
  SceneObject* content = chatContentTransform.get();
  SceneObject* viewport = content ? content->Parent() : nullptr;
  if (auto* scroll = viewport ? viewport->GetComponent<UiScrollRect>() : nullptr) {
    if (UiRect* rect = content->GetComponent<UiRect>()) rect->MarkLayoutDirty();
    // Leftover scroll movement would carry the list away from the end position set next.
    scroll->StopMovement();
    scroll->SetNormalizedPosition({0, 1});
  }
}

SceneObject* TeamChatScreen::Spacer(Ref<SceneObject>& spacer, const char* name) {
  if (!spacer) {
    Ptr<SceneObject> made = SceneObject::Create(name, chatContentTransform.get());
    made->SetLayer(GameObject()->Layer());
    made->AddComponent<UiRect>();
    spacer = made;
  }
  return spacer.get();
}

// Lays out the lines near the view and replaces the rest with two spacers of equal height, so the
// scroll range stays that of the full list. It measures the lines of the last layout, computes
// where each entry starts, picks the window, assigns pool objects and orders the children.
void TeamChatScreen::ShowWindow(bool force) {
  SceneObject* content = chatContentTransform.get();
  SceneObject* viewport = content ? content->Parent() : nullptr;
  UiRect* contentRect = content ? content->GetComponent<UiRect>() : nullptr;
  UiRect* viewRect = viewport ? viewport->GetComponent<UiRect>() : nullptr;
  if (!contentRect || !viewRect || !messageTemplate_) return;
  const UiLayout* layout = content->GetComponent<UiLayout>();
  const float gap = layout ? layout->gap : 0;
  // What the last layout pass found: the heights of the lines in view.
  bool measured = false;
  for (size_t k = 0; k < pool_.size(); ++k) {
    const int i = poolEntry_[k];
    SceneObject* line = pool_[k].get();
    // Idle objects hold -1, and an index may lie beyond a list that has just been replaced by a
    // shorter one.
    if (i < 0 || i >= static_cast<int>(entries_.size()) || !line || !line->ActiveSelf()) continue;
    const float h = line->GetComponent<UiRect>()->LocalRect().Height();
    if (h <= 0) continue;
    float& known = heights_[entries_[static_cast<size_t>(i)].get()];
    // Differences up to half a unit count as unchanged, so rounding in the layout does not keep
    // the list from settling at its end.
    if (std::abs(known - h) > 0.5f) {
      known = h;
      measured = true;
    }
  }
  // An entry not yet measured counts with the estimate, so the positions after it shift once its
  // real height is known.
  auto height = [&](size_t i) {
    auto it = heights_.find(entries_[i].get());
    return it != heights_.end() && it->second > 0 ? it->second : kLineEstimate;
  };
  // The lines whose rows reach into the view or half a view beyond it.
  const float viewHeight = std::max(viewRect->LocalRect().Height(), kLineEstimate);
  float top = layout ? layout->padding.y : 0;
  std::vector<float> tops(entries_.size());
  // With no padding, a gap of 10 and heights of 50, the tops are 0, 60 and 120. The loop leaves
  // one gap too many after the last entry, which is taken off again below.
  for (size_t i = 0; i < entries_.size(); ++i) {
    tops[i] = top;
    top += height(i) + gap;
  }
  const float end = top - gap + (layout ? layout->padding.w : 0);
  // A list that keeps to its end shows its last lines, wherever the last layout left it.
  const float scrolled = stickToEnd_ ? std::max(0.0f, end - viewHeight)
                                     : viewRect->WorldRect().y0 - contentRect->WorldRect().y0;
  // With a view of 600 scrolled to 1000, entries between 700 and 1900 are kept.
  const float from = scrolled - viewHeight / 2, to = scrolled + viewHeight * 1.5f;
  int first = -1, last = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (tops[i] + height(i) >= from && tops[i] <= to) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  }
  // A scroll position beyond all the entries still yields one line, the last.
  if (first < 0 && !entries_.empty()) first = last = static_cast<int>(entries_.size()) - 1;
  const size_t shown = first < 0 ? 0 : static_cast<size_t>(last - first + 1);
  // Objects that already show a line of the window keep it; the others take the rest.
  std::vector<int> wanted(shown);
  for (size_t n = 0; n < shown; ++n) wanted[n] = first + static_cast<int>(n);
  std::vector<int> objectOf(shown, -1);
  // When the window moves from entries 3 to 8 to entries 4 to 9, five objects stay as they are and
  // the one that showed 3 is filled with 9. A forced pass matches none, so all are refilled.
  for (size_t k = 0; k < pool_.size(); ++k) {
    const int i = poolEntry_[k];
    if (!force && i >= first && i <= last && pool_[k])
      objectOf[static_cast<size_t>(i - first)] = static_cast<int>(k);
  }
  std::vector<bool> taken(pool_.size(), false);
  for (int k : objectOf)
    if (k >= 0) taken[static_cast<size_t>(k)] = true;
  size_t free = 0;
  for (size_t n = 0; n < shown; ++n) {
    if (objectOf[n] >= 0) continue;
    while (free < pool_.size() && (taken[free] || !pool_[free])) ++free;
    // The pool grows only when no idle object is left; the new copy gets the index that free
    // already holds.
    if (free == pool_.size()) {
      Ptr<SceneObject> copy = Instantiate(*messageTemplate_, content);
      copy->SetName("Line");
      pool_.push_back(copy);
      poolEntry_.push_back(-1);
      taken.push_back(false);
    }
    objectOf[n] = static_cast<int>(free);
    taken[free] = true;
    poolEntry_[free] = -1;  // filled below
  }
  // Children in order: the upper spacer, the lines, the lower spacer, then the idle objects.
  SceneObject* upper = Spacer(spacerTop_, "Spacer-Top");
  SceneObject* lower = Spacer(spacerBottom_, "Spacer-Bottom");
  // The layout puts its own gap after the spacer, so one gap is left out. With heights of 50, a
  // gap of 10 and first at 2, the spacer is 110 high and the line starts at 120, as computed.
  const float above = first > 0 ? tops[static_cast<size_t>(first)] - tops[0] - gap : 0;
  const float below = shown && last + 1 < static_cast<int>(entries_.size())
                          ? top - gap - tops[static_cast<size_t>(last + 1)]
                          : 0;
  upper->SetActive(above > 0);
  lower->SetActive(below > 0);
  upper->GetComponent<UiRect>()->SetSize({0, std::max(above, 0.0f)});
  lower->GetComponent<UiRect>()->SetSize({0, std::max(below, 0.0f)});
  int sibling = 0;
  upper->SetSiblingIndex(sibling++);
  for (size_t n = 0; n < shown; ++n) {
    const size_t k = static_cast<size_t>(objectOf[n]);
    SceneObject* line = pool_[k].get();
    const int i = wanted[n];
    line->SetActive(true);
    line->SetSiblingIndex(sibling++);
    // Init runs just for objects whose entry changed, so a still list costs no refilling each
    // frame.
    if (poolEntry_[k] != i) {
      poolEntry_[k] = i;
      const Ptr<TeamChatEntry>& entry = entries_[static_cast<size_t>(i)];
      if (auto* message = line->GetComponent<TeamChatMessage>())
        message->Init(entry, me_ == entry->UserId(), leaderId_ == entry->UserId(),
                      leaderId_ == me_);
    }
  }
  lower->SetSiblingIndex(sibling++);
  for (size_t k = 0; k < pool_.size(); ++k) {
    if (taken[k] || !pool_[k]) continue;
    // Forgetting the index keeps an idle object from being matched to its old entry in a later
    // pass.
    poolEntry_[k] = -1;
    pool_[k]->SetActive(false);
  }
  // A fresh list keeps to its end until the lines in view are measured and the last layout
  // left its bottom at the view's.
  if (stickToEnd_) {
    const ui::Rect view = viewRect->WorldRect();
    bool known = view.Height() > 0;
    for (size_t n = 0; known && n < shown; ++n)
      known = heights_.count(entries_[static_cast<size_t>(wanted[n])].get()) > 0;
    const bool atEnd = contentRect->WorldRect().y1 <= view.y1 + 1;
    // A forced pass never ends the sticking, since its lines have not been through a layout yet.
    // New heights also prolong it, because they move the end.
    if (!force && !measured && known && atEnd) stickToEnd_ = false;
    ScrollToEnd();
  }
}

// Returns the filled lines from top to bottom, relying on the sibling order ShowWindow sets.
// Entries outside the window are absent.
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
  // Runs even while a request is pending, because scrolling and fresh layout results both change
  // which lines are needed.
  if (infoGO && infoGO->ActiveSelf()) ShowWindow(false);
  if (!uiManager->IsInputEnabled() || busy_ || inputLock_) return;
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile || !profile->IsInTeam()) {
    if (Shown()) OnBackPressed();
    return;
  }
  Ptr<TeamChat> chat = profile->TeamChat;
  if (!chat || !chat->ShouldRefresh()) return;
  // Without a loaded team the chain starts again from the team. These background requests take no
  // input lock, just busy_.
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
  // The button and the field's submit both lead here, so this stops a second send while the first
  // is under way.
  if (inputLock_ || busy_) return;
  inputLock_ = uiManager->LockInput();
  busy_ = true;
  // The text stays in the field until the answer arrives; OnChatRefreshed then clears busy_ and
  // releases the lock.
  profile->TeamChat->TrySendMessage(field->Text(), *teamsManager, {{this, [this](bool changed) {
                                                                      inputField->SetText("");
                                                                      OnChatRefreshed(changed);
                                                                    }}});
}
