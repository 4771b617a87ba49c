/*
 * Holds a team's chat on the client in three lists: lines already shown, unread lines, and notices
 * whose time has not come. Update sorts a server response into the last two, and GetMessages moves
 * unread lines into the shown list, in time order and trimmed to the limit. CheckFutureTickers
 * releases due notices and recounts the unread messages, so it runs before a count or an append. A
 * line is either a player's message or a ticker, whose text is built from its parameters when
 * asked for. Names corrected from the loaded team are reported by the next Update.
 */
#include "player/profile/team_chat.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/text/utf8_text.h"
#include "events/game_event_manager.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "teams/teams_manager.h"
#include "ui/text/localization.h"
#include "ui/text/localization_extensions.h"
#include "wire/Profile.h"
#include "wire/Team.h"
#include "wire/TeamBonus.h"
#include "wire/TeamChatData.h"
#include "wire/TeamChatEntryData.h"
#include "wire/TeamChatMessage.h"
#include "wire/TeamChatResponse.h"
#include "wire/TeamChatSession.h"
#include "wire/TeamConfig.h"
#include "wire/TeamEventFullInfo.h"
#include "wire/TeamEventMemberFullInfo.h"
#include "wire/TeamEventRestrictions.h"
#include "wire/TeamMember.h"
#include "wire/TeamPosition.h"
#include "wire/Ticker.h"
#include "wire/TickerType.h"
#include "wire/Variant.h"
#include "wire/codec.h"

// ---- one line ----

std::string TeamChat::CapLine(std::string line) {
  // The limit counts code points, so a cut never falls inside a multi-byte character. A line
  // within the limit comes back byte for byte.
  std::u32string cps = text::DecodeUtf8(line);
  if (cps.size() <= static_cast<size_t>(kMaxLineLength)) return line;
  cps.resize(static_cast<size_t>(kMaxLineLength));
  return text::EncodeUtf8(cps);
}

namespace {

// A line longer than any the chat accepts is cut where it arrives, so that it is neither shown
// nor saved whole.
Ptr<wire::TeamChatMessage> Capped(Ptr<wire::TeamChatMessage> message) {
  // Comparing bytes first is a cheap filter: text never has more characters than bytes, so a line
  // that passes needs no decoding. Ten two-byte letters take 20 bytes, and CapLine then finds only
  // 10 characters and leaves them alone. The cut is made on the message object itself, so other
  // holders of it see the shorter text.
  if (message && message->Message().size() > static_cast<size_t>(TeamChat::kMaxLineLength))
    message->SetMessage(TeamChat::CapLine(message->Message()));
  return message;
}

}  // namespace

TeamChatEntry::TeamChatEntry(Ptr<wire::TeamChatMessage> message)
    : Message(Capped(std::move(message))) {}
TeamChatEntry::TeamChatEntry(Ptr<wire::Ticker> ticker) : Ticker(std::move(ticker)) {}
TeamChatEntry::TeamChatEntry(const wire::TeamChatEntryData& data)
    : Ticker(data.Ticker()), Message(Capped(data.Message())) {}

// An entry that carries both a ticker and a message counts as a player's line, and so adds to the
// unread count.
bool TeamChatEntry::IsSystemMessage() const {
  return Ticker && !Message;
}

int64_t TeamChatEntry::UserId() const {
  return Message ? Message->UserId() : 0;
}

bool TeamChatEntry::HiddenProfile() const {
  return Message && Message->HiddenProfile();
}

// The ticker's time comes first here, although name and text prefer the message; an entry with
// neither has time 0.
int32_t TeamChatEntry::Timestamp() const {
  if (Ticker) return Ticker->TimeCreated();
  return Message ? Message->Timestamp() : 0;
}

std::string TeamChatEntry::Username() const {
  return Message ? Message->Username() : Localize("sysmsgNick");
}

std::string TeamChatEntry::MessageText() const {
  return Message ? Message->Message() : SystemText();
}

bool TeamChatEntry::Equals(const TeamChatEntry& other) const {
  if (this == &other) return true;
  auto same = [](const auto& a, const auto& b) { return !a ? !b : (b && a->Equals(*b)); };
  return same(Ticker, other.Ticker) && same(Message, other.Message);
}

size_t TeamChatEntry::GetHashCode() const {
  return (Ticker ? Ticker->Hash() : 0) ^ (Message ? Message->Hash() : 0);
}

// Lines of the same second are ordered by hash, which means nothing to a reader but gives the same
// answer whichever side is asked. A result of 0 therefore means equal time and equal hash.
int TeamChatEntry::CompareTo(const TeamChatEntry& other) const {
  if (Timestamp() != other.Timestamp()) return Timestamp() < other.Timestamp() ? -1 : 1;
  const size_t a = GetHashCode(), b = other.GetHashCode();
  return a == b ? 0 : (a < b ? -1 : 1);
}

namespace {

std::string Text(const Ptr<wire::Variant>& v) {
  return v ? v->Value_string() : std::string();
}

// A missing parameter reads as 0, where Text gives an empty string, so a notice with gaps still
// yields a sentence.
std::string Number(const Ptr<wire::Variant>& v) {
  return std::to_string(v ? v->Value_i32() : 0);
}

// The search resumes behind the inserted value; otherwise a value containing its own placeholder
// would be replaced for ever.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

std::string Fill(std::string_view key,
                 std::initializer_list<std::pair<std::string_view, std::string>> values) {
  // Values whose placeholder does not occur in the localized text are simply not used, so a
  // translation may leave some out.
  std::string text = Localize(std::string(key));
  for (const auto& [placeholder, value] : values) ReplaceAll(text, placeholder, value);
  return text;
}

// Missing, empty and undecodable parameters all give null, so callers must check the result. The
// protocol error is swallowed here because one bad notice must not stop the chat from being drawn.
template <class T>
Ptr<T> DecodeParameter(const Ptr<wire::Variant>& v) {
  if (!v || v->Value_binary().empty()) return nullptr;
  try {
    return wire::Decode<T>(std::span<const uint8_t>(v->Value_binary()));
  } catch (const wire::ProtocolError&) {
    return nullptr;
  }
}

std::string BoosterName(const Ptr<wire::Variant>& v) {
  auto bonus = DecodeParameter<wire::TeamBonus>(v);
  // A notice without its booster shows no booster name.
  return bonus && bonus->HasType() ? Localize(bonus->Type()) : std::string();
}

// The number follows the label directly, so any space between them has to be part of the localized
// text.
std::string DayName(const Ptr<wire::Variant>& v) {
  return Localize("labelStage") + Number(v);
}

}  // namespace

// What a parameter slot means depends on the ticker type: the player's name is in slot 2 for joins
// and departures but in slot 4 when an event ends, and the booster is in slot 3 when activated but
// in slot 0 when it ends. Check the slots for each type before sharing code between cases.
std::string TeamChatEntry::SystemText() const {
  if (!Ticker) return {};
  const wire::Ticker& t = *Ticker;
  // This is a lambda so that only the event cases decode slot 0; in other notices that slot holds
  // something else or nothing of use, and decoding it would log a false warning.
  auto eventName = [&t] {
    auto restrictions = DecodeParameter<wire::TeamEventRestrictions>(t[0]);
    if (!restrictions) Log::Warning("TeamChat: restrictions is NULL for ticker:\n" + t.ToString());
    auto events = DependencyInjector::Resolve<GameEventManager>();
    return events->GetTeamEventName(restrictions) + " (" + events->GetCarClasses(restrictions) +
           ")";
  };
  auto playerStatus = [&t](std::string_view key) {
    return Fill(key, {{"%playername%", Text(t[2])},
                      {"%eventday%", Number(t[4])},
                      {"%numpts%", Number(t[7])},
                      {"%wincount%", Number(t[5])},
                      {"%maxcount%", Number(t[6])}});
  };
  using T = wire::TickerType;
  switch (t.Type()) {
    case T::TEAM_NOTIFICATION_PLAYER_JOIN:
      return Fill("sysmsgPlayerJoined", {{"%playername%", Text(t[2])}});
    case T::TEAM_NOTIFICATION_PLAYER_LEFT:
      return Fill("sysmsgPlayerLeft", {{"%playername%", Text(t[2])}});
    case T::TEAM_NOTIFICATION_PLAYER_EXPELLED:
      return Fill("sysmsgPlayerKicked", {{"%playername%", Text(t[2])}});
    case T::TEAM_NOTIFICATION_NEW_LEADER:
      return Fill("sysmsgPlayerNewLeader", {{"%playername%", Text(t[2])}});
    case T::TEAM_NOTIFICATION_BONUS_ACTIVATED:
      return Fill("sysmsgBoosterActivated",
                  {{"%playername%", Text(t[2])}, {"%boostername%", BoosterName(t[3])}});
    case T::TEAM_NOTIFICATION_BONUS_ENDED:
      return Fill("sysmsgBoosterEnded", {{"%boostername%", BoosterName(t[0])}});
    case T::TEAM_NOTIFICATION_EVENT_STARTED:
      return Fill("sysmsgTeamEventStarted",
                  {{"%eventname%", eventName()}, {"%numplayers%", Number(t[1])}});
    case T::TEAM_NOTIFICATION_EVENT_STAGE_ENDED:
      // Slot 2 counts the players who started. With 3 there and 10 in slot 3 the text names both
      // numbers; with 0 it takes the wording that has only the event and the day.
      if (t[2]->Value_i32() != 0)
        return Fill("sysmsgTeamEventDayEnded", {{"%eventname%", eventName()},
                                                {"%eventday%", DayName(t[1])},
                                                {"%numstarted%", Number(t[2])},
                                                {"%numplayers%", Number(t[3])}});
      return Fill("sysmsgTeamEventDayEndedZero",
                  {{"%eventname%", eventName()}, {"%eventday%", DayName(t[1])}});
    case T::TEAM_NOTIFICATION_EVENT_ENDED:
      // A team rank of 0 means there is no placing to report, so the rank, the player and the
      // points are all left out of the text.
      if (t[1]->Value_i32() != 0)
        return Fill("sysmsgTeamEventEnded", {{"%eventname%", eventName()},
                                             {"%teamrank%", Number(t[1])},
                                             {"%playername%", Text(t[4])},
                                             {"%numpts%", Number(t[5])}});
      return Fill("sysmsgTeamEventEndedZero", {{"%eventname%", eventName()}});
    case T::TEAM_NOTIFICATION_EVENT_PLAYER_STATUS:
      // The lost case is tested first, so equal win counts matter only for a stage that was won.
      // With 5 wins of 5, slot 9 chooses between the text for the whole event and the one for the
      // stage; with 4 of 5 it is the ordinary win.
      if (!t[8]->Value_bool()) return playerStatus("sysmsgPlayerLostEventStage");
      if (t[5]->Value_i32() == t[6]->Value_i32())
        return playerStatus(t[9]->Value_bool() ? "sysmsgPlayerIdealEvent"
                                               : "sysmsgPlayerIdealEventStage");
      return playerStatus("sysmsgPlayerWonEventStage");
    // A type this client does not know gives an empty text and a log entry; the entry itself stays
    // in the chat.
    default:
      Log::Info("Unknown team chat notification: " + t.ToString());
      return {};
  }
}

// ---- the chat ----

TeamChat::TeamChat(Settings* settings) : settings_(settings) {}

// Null entries in the saved lists are skipped. The session and its signature are not part of the
// saved data, so they stay empty until a response brings them.
TeamChat::TeamChat(Settings* settings, const Ptr<wire::TeamChatData>& data) : settings_(settings) {
  if (data) {
    LatestMessageId = data->LatestMessageId();
    LatestNotificationId = data->LatestNotificationId();
    if (data->Messages())
      for (const auto& saved : *data->Messages())
        if (saved) messages_.push_back(New<TeamChatEntry>(*saved));
    if (data->NewMessages())
      for (const auto& saved : *data->NewMessages())
        if (saved) newMessages_.push_back(New<TeamChatEntry>(*saved));
    if (data->FutureTickers())
      for (const auto& ticker : *data->FutureTickers())
        if (ticker) futureTickers_.push_back(ticker);
    teamId_ = data->TeamId();
  }
  // Notices may have fallen due since the data was saved, and the unread count is not saved at
  // all; this call settles both.
  CheckFutureTickers();
}

TeamChat::~TeamChat() = default;

// Shown and unread lines are saved as separate lists, so that lines the player has not seen still
// count as unread after a restart.
Ptr<wire::TeamChatData> TeamChat::GetThriftData() const {
  auto data = New<wire::TeamChatData>();
  data->SetLatestMessageId(LatestMessageId);
  data->SetLatestNotificationId(LatestNotificationId);
  auto save = [](const std::vector<Ptr<TeamChatEntry>>& entries) {
    auto list = New<List<Ptr<wire::TeamChatEntryData>>>();
    for (const auto& entry : entries) {
      auto saved = New<wire::TeamChatEntryData>();
      if (entry->Message) saved->SetMessage(entry->Message);
      if (entry->Ticker) saved->SetTicker(entry->Ticker);
      list->Add(saved);
    }
    return list;
  };
  data->SetMessages(save(messages_));
  data->SetNewMessages(save(newMessages_));
  data->SetTeamId(teamId_);
  data->SetFutureTickers(New<List<Ptr<wire::Ticker>>>(futureTickers_));
  return data;
}

// A notice is due once its time is reached: at server time 100 one dated 100 moves to the unread
// lines and one dated 101 waits. Without settings the time is 0, so notices with a later date all
// wait.
void TeamChat::CheckFutureTickers() {
  const int64_t now = settings_ ? settings_->CurrentServerTimestamp() : 0;
  std::vector<Ptr<wire::Ticker>> waiting;
  for (auto& ticker : futureTickers_) {
    if (ticker->TimeCreated() <= now)
      newMessages_.push_back(New<TeamChatEntry>(ticker));
    else
      waiting.push_back(std::move(ticker));
  }
  // The count is taken afresh over the whole list rather than adjusted, which lets Update and the
  // constructor add unread lines without keeping it themselves. System lines are left out.
  futureTickers_ = std::move(waiting);
  newMessagesCountWithoutTickers_ =
      static_cast<int32_t>(std::count_if(newMessages_.begin(), newMessages_.end(),
                                         [](const auto& e) { return !e->IsSystemMessage(); }));
}

// Two unread messages and one unread notice give 2. The call is not const because it may first
// move due notices to the unread lines.
int32_t TeamChat::NewMessagesCount() {
  CheckFutureTickers();
  return newMessagesCountWithoutTickers_;
}

// A cached team that is not the chat's team is dropped on access. While the chat's team id is
// still 0 there is nothing to compare with, and the cached team is kept.
Ptr<wire::Team> TeamChat::Team() {
  if (teamId_ > 0 && team_ && team_->Id() != teamId_) team_ = nullptr;
  return team_;
}

// The latest ids go too, since they belong to the old team's chat and would be wrong for the next.
// With the update time at 0, a refresh is due as soon as the game has run longer than the
// interval.
void TeamChat::Clear() {
  Session.clear();
  SessionSignature.clear();
  futureTickers_.clear();
  messages_.clear();
  newMessages_.clear();
  newMessagesCountWithoutTickers_ = 0;
  LatestMessageId = 0;
  LatestNotificationId = 0;
  team_ = nullptr;
  teamId_ = 0;
  lastUpdateUtcTimestamp_ = 0;
  messagesChanged_ = false;
}

// Unlike Clear, this keeps the lines, the team and the latest ids.
void TeamChat::ClearSession() {
  Session.clear();
  SessionSignature.clear();
}

int32_t TeamChat::GetChatMessagesLimit() const {
  auto config = settings_ && settings_->Config() ? settings_->Config()->TeamConfig() : nullptr;
  return config && config->HasChatMessageLimit() ? config->ChatMessageLimit()
                                                 : kDefaultMessagesLimit;
}

// These are whole seconds on the engine's clock, and lastUpdateUtcTimestamp_ holds this value
// rather than a calendar time, so it must not be compared with server timestamps or saved.
int32_t TeamChat::SecondsSinceStart() {
  return static_cast<int32_t>(std::floor(Time::unscaledTime()));
}

// The interval must be exceeded, not just reached: with a last update at 100 and an interval of
// 10, second 110 is too early and 111 passes. Even an interval of 0 waits for the next whole
// second.
bool TeamChat::IntervalPassed(int32_t interval) const {
  return SecondsSinceStart() - lastUpdateUtcTimestamp_ > interval;
}

bool TeamChat::ShouldRefresh() const {
  auto config = settings_ && settings_->Config() ? settings_->Config()->TeamConfig() : nullptr;
  // Without a team configuration there is no interval: refresh whenever asked.
  return IntervalPassed(config ? config->ChatRefreshIntervalInSeconds() : 0);
}

bool TeamChat::ShouldRefreshNotOnChatScreen() const {
  auto config = settings_ && settings_->Config() ? settings_->Config()->TeamConfig() : nullptr;
  return IntervalPassed(config ? config->ChatRefreshIntervalInSecondsWhileOnMap() : 0);
}

// Without appending, unread lines stay unread and out of the result. The reference is to the live
// list, which a later append or Clear changes.
const std::vector<Ptr<TeamChatEntry>>& TeamChat::GetMessages(bool appendNewMessages) {
  if (appendNewMessages) AppendNewMessages();
  return messages_;
}

void TeamChat::AppendNewMessages() {
  CheckFutureTickers();
  messages_.insert(messages_.end(), newMessages_.begin(), newMessages_.end());
  newMessages_.clear();
  newMessagesCountWithoutTickers_ = 0;
  // Sorting has to come before the trim, which cuts from the front and must find the oldest lines
  // there. With a limit of 50, 48 shown lines and 5 unread ones make 53, and the three oldest go.
  // A limit of 0 or less empties the list.
  std::sort(messages_.begin(), messages_.end(),
            [](const auto& a, const auto& b) { return a->Timestamp() < b->Timestamp(); });
  const size_t limit = static_cast<size_t>(std::max(0, GetChatMessagesLimit()));
  if (messages_.size() > limit)
    messages_.erase(messages_.begin(),
                    messages_.begin() + static_cast<std::ptrdiff_t>(messages_.size() - limit));
}

// The result says whether RefreshMessages corrected names or hidden flags on held lines since the
// last call, not whether new lines came. A null response changes nothing.
bool TeamChat::Update(const Ptr<wire::TeamChatResponse>& response) {
  if (!response) return false;
  Ptr<wire::TeamChatSession> session;
  try {
    session = wire::Decode<wire::TeamChatSession>(std::span<const uint8_t>(response->Session()));
  } catch (const wire::ProtocolError& error) {
    Log::Warning(std::string("TeamChat: the session does not decode: ") + error.what());
  }
  // A response without a readable session names no team: the held team stays.
  const int64_t sessionTeamId = session ? session->TeamId() : teamId_;
  // Clearing must come before the assignments below, since it also wipes the session and the
  // latest ids. Going from team 7 to team 9 drops all of team 7's lines; with no team held yet, id
  // 0, nothing is cleared.
  if (teamId_ > 0 && teamId_ != sessionTeamId) Clear();
  teamId_ = sessionTeamId;
  Session = response->Session();
  SessionSignature = response->SessionSignature();
  LatestMessageId = response->LatestMessageId();
  LatestNotificationId = response->LatestNotificationId();
  // Two refreshes in flight at once both ask from the same last id, so the later answer
  // repeats lines the earlier one brought. A line already held is not taken again; repeats
  // within one answer are distinct posts and all stay.
  const size_t heldMessages = messages_.size(), heldNew = newMessages_.size(),
               heldFuture = futureTickers_.size();
  // The counts taken above limit the search to lines held before this response. With 4 unread
  // lines held, the first line accepted lands at index 4 and is never compared with the next one.
  if (response->Messages())
    for (const auto& message : *response->Messages())
      if (message && !HoldsMessage(*message, heldMessages, heldNew))
        newMessages_.push_back(New<TeamChatEntry>(message));
  const int64_t now = settings_ ? settings_->CurrentServerTimestamp() : 0;
  if (response->Notifications())
    for (const auto& ticker : *response->Notifications()) {
      if (!ticker || HoldsTicker(*ticker, heldMessages, heldNew, heldFuture)) continue;
      if (now < ticker->TimeCreated())
        futureTickers_.push_back(ticker);
      else
        newMessages_.push_back(New<TeamChatEntry>(ticker));
    }
  CheckFutureTickers();
  const bool changed = messagesChanged_;
  // Resetting the flag makes each correction be reported once.
  messagesChanged_ = false;
  return changed;
}

namespace {

// A message has no id of its own: its sender, time and text name it. The name and the hidden
// flag are left out, since the member list corrects them on held lines.
bool SameMessage(const wire::TeamChatMessage& a, const wire::TeamChatMessage& b) {
  return a.Timestamp() == b.Timestamp() && a.UserId() == b.UserId() && a.Message() == b.Message();
}

// A notification is named by its id; one without an id only by all of its content.
bool SameTicker(const wire::Ticker& a, const wire::Ticker& b) {
  if (!a.Id().empty() || !b.Id().empty()) return a.Id() == b.Id();
  return a.Equals(b);
}

}  // namespace

bool TeamChat::HoldsMessage(const wire::TeamChatMessage& message, size_t shown,
                            size_t unshown) const {
  auto held = [&](const std::vector<Ptr<TeamChatEntry>>& entries, size_t count) {
    for (size_t i = 0; i < count; ++i)
      if (entries[i]->Message && SameMessage(*entries[i]->Message, message)) return true;
    return false;
  };
  return held(messages_, shown) || held(newMessages_, unshown);
}

// The three counts are prefix lengths of the lists, valid only while the lists do nothing but
// grow. CheckFutureTickers takes notices out of futureTickers_, so it may not run between counting
// and these checks. The waiting list is searched as well, or a notice not yet due would be queued
// again by a repeated answer.
bool TeamChat::HoldsTicker(const wire::Ticker& ticker, size_t shown, size_t unshown,
                           size_t future) const {
  auto held = [&](const std::vector<Ptr<TeamChatEntry>>& entries, size_t count) {
    for (size_t i = 0; i < count; ++i)
      if (entries[i]->IsSystemMessage() && SameTicker(*entries[i]->Ticker, ticker)) return true;
    return false;
  };
  for (size_t i = 0; i < future; ++i)
    if (futureTickers_[i] && SameTicker(*futureTickers_[i], ticker)) return true;
  return held(messages_, shown) || held(newMessages_, unshown);
}

// The answer comes from the last team loaded by TryRefreshTeam; 0 stands both for no team loaded
// and for no leader found in it.
int64_t TeamChat::TeamLeaderId() const {
  if (!team_ || !team_->EventMembers()) return 0;
  for (const auto& group : *team_->EventMembers()) {
    if (!group || !group->Members()) continue;
    for (const auto& info : *group->Members())
      if (info && info->Member() && info->Member()->TeamPosition() == wire::TeamPosition::LEADER)
        return info->Member()->UserId();
  }
  return 0;
}

void TeamChat::RefreshMessages() {
  messagesChanged_ = false;
  if (!team_ || !team_->EventMembers()) return;
  // Indexing the members by id first spares a walk through all groups for each line. If an id
  // occurs in several groups, the last one wins.
  std::unordered_map<int64_t, Ptr<wire::TeamMember>> members;
  for (const auto& group : *team_->EventMembers()) {
    if (!group || !group->Members()) continue;
    for (const auto& info : *group->Members())
      if (info && info->Member()) members[info->Member()->UserId()] = info->Member();
  }
  auto correct = [&](const std::vector<Ptr<TeamChatEntry>>& entries) {
    for (const auto& entry : entries) {
      const auto& message = entry->Message;
      if (!message || message->UserId() <= 0) continue;
      auto found = members.find(message->UserId());
      // An author who is no longer in the team keeps the name and hidden flag the line was posted
      // with.
      if (found == members.end()) continue;
      const wire::TeamMember& member = *found->second;
      // An empty name in the member list is no correction, so the name on the line stays.
      if (!member.Username().empty() && member.Username() != message->Username()) {
        message->SetUsername(member.Username());
        messagesChanged_ = true;
      }
      if (member.HiddenProfile() != message->HiddenProfile()) {
        message->SetHiddenProfile(member.HiddenProfile());
        messagesChanged_ = true;
      }
    }
  };
  correct(messages_);
  correct(newMessages_);
}

// The callback fires on each path: at once for a player without a team, and after the answer
// otherwise. A failure leaves the previously loaded team and the lines as they were.
void TeamChat::TryRefreshTeam(const ::Profile& profile, TeamsManager& teamsManager,
                              Callback<> onRefresh) {
  if (!profile.Thrift() || !IsInTeam(*profile.Thrift())) {
    onRefresh.Fire();
    return;
  }
  teamsManager.GetTeam(profile.TeamId(),
                       {{this,
                         [this, onRefresh](Ptr<wire::Team> team) {
                           team_ = team;
                           // The correction runs before the callback so that a listener redrawing
                           // the chat already sees the new names.
                           RefreshMessages();
                           onRefresh.Fire();
                         }}},
                       TeamsManager::FailureHandler{{this, [onRefresh](Failure) {
                                                       onRefresh.Fire();
                                                       return false;
                                                     }}});
}

void TeamChat::TryRefreshChat(TeamsManager& teamsManager, Callback<bool> onRefresh) {
  const auto& profile = settings_ ? settings_->Profile() : nullptr;
  if (!profile || !profile->Thrift() || !IsInTeam(*profile->Thrift())) {
    onRefresh.Fire(false);
    return;
  }
  // The time is noted when the request is sent, not when it is answered, so polling does not pile
  // up requests during a slow one, and a failed one is retried only after a full interval.
  lastUpdateUtcTimestamp_ = SecondsSinceStart();
  teamsManager.TeamChatGet(this,
                           {{this,
                             [this, onRefresh](Ptr<wire::TeamChatResponse> response) {
                               // This must be read before Update, which overwrites
                               // LatestMessageId; afterwards the comparison would always find the
                               // ids equal. Going from 40 to 42 reports true, while an answer
                               // still at 40 reports true only if held lines were corrected.
                               const int32_t before = LatestMessageId;
                               const bool corrected = Update(response);
                               onRefresh.Fire(corrected || (response->HasLatestMessageId() &&
                                                            response->LatestMessageId() != before));
                             }}},
                           {{this, [onRefresh](Failure) { onRefresh.Fire(true); }}});
}

// The sent line is not added here; it shows up once a response brings it back through Update. The
// callback gets true after success and failure alike, so it says that the chat should be redrawn,
// not that the message went out.
void TeamChat::TrySendMessage(const std::string& messageText, TeamsManager& teamsManager,
                              Callback<bool> onRefresh) {
  teamsManager.TeamChatSend(CapLine(messageText), this,
                            {{this,
                              [this, onRefresh](Ptr<wire::TeamChatResponse> response) {
                                Update(response);
                                onRefresh.Fire(true);
                              }}},
                            {{this, [onRefresh](Failure) { onRefresh.Fire(true); }}});
}
