#pragma once
// The team chat of the player's team: a header with the team's name, description, rank, rating
// and logo, the chat lines (one TeamChatMessage each, oldest first) and a field with a send
// button. It loads the team through the chat model, refreshes at the chat's interval while input
// is free, and posts the player's text. Lines from other players and from the server are shown
// as plain text: their markup is drawn as typed.
//
// The screen holds an input lock from its creation until the first refresh has answered (or the
// screen closes for want of a team); sending holds one until the post answers. Both are the
// screen's own and go with it. It leaves once the player is no longer in a team.
//
// However long the chat, only the lines in view (and half a view on either side) have objects:
// a few line objects are reused as the list scrolls, and two spacers stand for the lines above
// and below. A line's height is known once it has been laid out; until then it counts as one
// line of text. After a refresh the list keeps to its end until the heights of the lines in
// view are known. Main thread only.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/injector.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"
#include "wire/network_team_constants.h"
#include "wire/wire_fwd.h"

class InputLock;
class ShortProfileManager;
class TeamChatEntry;
class TeamLogoApplier;
class TeamsManager;
class TickersManager;
class UiInputField;
class UiPicture;
class UiPlate;
class UiText;

// One chat line.
class TeamChatMessage : public Component {
  REFLECTED;

 public:
  Inject<::TickersManager> tickersManager{this};
  Inject<::ShortProfileManager> shortProfileManager{this};

  Ref<SceneObject> leaderIconGO, iconUser, iconUserHiddenProfile, iconSystem, profileButtonGO;
  Ref<UiText> senderNameText, messageText, dateTimeText;
  Ref<UiPlate> backgroundImage;

  void Init(const Ptr<TeamChatEntry>& entry, bool me, bool leader, bool iAmLeader);
  void OpenProfile();
  const Ptr<TeamChatEntry>& Entry() const { return chatEntry_; }

 private:
  Ptr<TeamChatEntry> chatEntry_;
  bool profileAvailable_ = false;
};

// The team header.
class TeamBasicInfo : public Component {
  REFLECTED;

 public:
  Ref<UiText> nameText, descriptionText, ratingText;
  Ref<UiPicture> rankImage;
  Ref<TeamLogoApplier> logo;

  void Init(const Ptr<wire::Team>& team);
};

class TeamChatScreen : public ScreenController {
  REFLECTED;

 public:
  // The longest line the field takes, in characters: the limit the server shares with us.
  static constexpr int32_t TEAM_CHAT_MESSAGE_MAX_LENGTH =
      wire::network_teamConstants::TEAM_CHAT_MESSAGE_MAX_LENGTH;

  Inject<::TeamsManager> teamsManager{this};

  Ref<SceneObject> chatContentTransform, loadingGO, infoGO;
  // The sentence that stands in the empty chat.
  Ref<SceneObject> emptyGO;
  Ref<TeamBasicInfo> teamBasicInfo;
  Ref<UiInputField> inputField;

  void SendChatMessage();
  // The height a line counts with until it has been laid out, in layout units.
  static constexpr float kLineEstimate = 88;

  // The line objects switched on (the lines in view and near it), in order.
  std::vector<TeamChatMessage*> Lines() const;
  // How many lines the chat shows in all, and how many line objects the screen has made.
  size_t LineCount() const { return entries_.size(); }
  size_t LineObjects() const { return pool_.size(); }
  bool HoldsInputLock() const { return inputLock_ != nullptr; }

  void Update() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnClose() override;

 private:
  void LoadTeam();
  void OnTeamLoaded();
  void RefreshChat();
  void OnChatRefreshed(bool changed);
  void ReleaseLock();
  void ScrollToEnd();
  // Measures the lines in view, then gives the line objects to the lines that are in view now
  // and sizes the spacers; `force` fills every object again.
  void ShowWindow(bool force);
  SceneObject* Spacer(Ref<SceneObject>& spacer, const char* name);

  Ptr<SceneObject> messageTemplate_;
  std::vector<Ptr<TeamChatEntry>> entries_;
  std::unordered_map<const TeamChatEntry*, float> heights_;  // lines laid out so far
  std::vector<Ref<SceneObject>> pool_;
  std::vector<int> poolEntry_;  // the line each object shows; -1 for none
  Ref<SceneObject> spacerTop_, spacerBottom_;
  int64_t me_ = 0, leaderId_ = 0;
  bool stickToEnd_ = false;
  HeldInputLock inputLock_;
  bool busy_ = false;
};
