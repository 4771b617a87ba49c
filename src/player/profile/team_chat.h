#pragma once
// The player's team chat as the client holds it: the lines already shown, the lines received
// and not yet shown, and team notifications whose time is still ahead of the server clock.
// It lives in the active profile and is saved with the profile's local record (without the
// session, which never outlives the running game). The team service's chat wrappers fill
// their requests from it; responses are applied here.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "wire/network_team_constants.h"
#include "wire/record.h"
#include "wire/wire_fwd.h"

class Profile;
class Settings;
class TeamsManager;

// One line: a player's message, or a system line built from a team notification.
class TeamChatEntry : public Object {
 public:
  explicit TeamChatEntry(Ptr<wire::TeamChatMessage> message);
  explicit TeamChatEntry(Ptr<wire::Ticker> ticker);
  explicit TeamChatEntry(const wire::TeamChatEntryData& data);

  Ptr<wire::Ticker> Ticker;
  Ptr<wire::TeamChatMessage> Message;

  int64_t UserId() const;
  bool IsSystemMessage() const;
  bool HiddenProfile() const;
  int32_t Timestamp() const;
  // The sender, or the localized system nick.
  std::string Username() const;
  // The message, or the system text of the notification.
  std::string MessageText() const;

  // Same ticker and same message (absent equals absent).
  bool Equals(const TeamChatEntry& other) const;
  size_t GetHashCode() const;
  // By time, then by hash.
  int CompareTo(const TeamChatEntry& other) const;

 private:
  std::string SystemText() const;
};

class TeamChat : public Object {
 public:
  static constexpr int32_t kDefaultMessagesLimit = 128;
  // The longest line, in characters, that is sent, taken from the server or kept in the save.
  static constexpr int32_t kMaxLineLength =
      wire::network_teamConstants::TEAM_CHAT_MESSAGE_MAX_LENGTH;
  // `line` cut to kMaxLineLength characters.
  static std::string CapLine(std::string line);

  explicit TeamChat(Settings* settings);
  // Restored from the local record; a record without a list restores an empty one.
  TeamChat(Settings* settings, const Ptr<wire::TeamChatData>& data);
  ~TeamChat() override;

  Ptr<wire::TeamChatData> GetThriftData() const;

  wire::Bytes Session;
  wire::Bytes SessionSignature;
  int32_t LatestMessageId = 0;
  int32_t LatestNotificationId = 0;

  // Releases notifications that are due, then counts the unshown player lines.
  int32_t NewMessagesCount();
  // The held team; none once the session names another team.
  Ptr<wire::Team> Team();
  int64_t TeamLeaderId() const;
  int64_t TeamId() const { return teamId_; }
  // Shown lines; with true the unshown lines join them first (sorted, cut to the limit).
  const std::vector<Ptr<TeamChatEntry>>& GetMessages(bool appendNewMessages);
  const std::vector<Ptr<TeamChatEntry>>& NewMessages() const { return newMessages_; }
  const std::vector<Ptr<wire::Ticker>>& FutureTickers() const { return futureTickers_; }

  void Clear();
  void ClearSession();
  int32_t GetChatMessagesLimit() const;
  // Refresh interval checks: on the chat screen, and elsewhere (lobby, team info).
  bool ShouldRefresh() const;
  bool ShouldRefreshNotOnChatScreen() const;

  // Applies a response; answers whether held lines were corrected since the last one.
  bool Update(const Ptr<wire::TeamChatResponse>& response);
  void TryRefreshTeam(const ::Profile& profile, TeamsManager& teamsManager, Callback<> onRefresh);
  void TryRefreshChat(TeamsManager& teamsManager, Callback<bool> onRefresh);
  void TrySendMessage(const std::string& messageText, TeamsManager& teamsManager,
                      Callback<bool> onRefresh);

  // Moves every notification whose time has come to the unshown lines, then recounts.
  void CheckFutureTickers();

 private:
  void AppendNewMessages();
  // Whether the first lines of the shown, unshown and waiting lists already hold this line.
  bool HoldsMessage(const wire::TeamChatMessage& message, size_t shown, size_t unshown) const;
  bool HoldsTicker(const wire::Ticker& ticker, size_t shown, size_t unshown, size_t future) const;
  void RefreshMessages();
  bool IntervalPassed(int32_t interval) const;
  static int32_t SecondsSinceStart();

  Settings* settings_;
  Ptr<wire::Team> team_;
  int64_t teamId_ = 0;
  int32_t lastUpdateUtcTimestamp_ = 0;
  int32_t newMessagesCountWithoutTickers_ = 0;
  bool messagesChanged_ = false;
  std::vector<Ptr<wire::Ticker>> futureTickers_;
  std::vector<Ptr<TeamChatEntry>> messages_;
  std::vector<Ptr<TeamChatEntry>> newMessages_;
};
