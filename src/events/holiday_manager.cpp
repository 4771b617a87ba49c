/*
 * Decides from the server's configuration whether a holiday and its quest run, and holds the quest
 * state of the current profile. `Init` checks the pictures and loads the node table, then
 * `OnProfileLoaded` restores or draws the quest, and does so again on a profile switch. A node
 * goes through `CanShowNode`, `NodeWasShown` and `OnNodeClicked`; the last one found leads to
 * `SendRewardRequest`, whose failure ends in `ReopenFoundNode`. After a load `profileQuest_` is
 * never set without `profileProgress_`, which `OnNodeClicked` relies on.
 */
#include "events/holiday_manager.h"

#include <vector>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/resources.h"
#include "events/holiday_christmas_art_switch.h"
#include "net/client.h"
#include "platform/atomic_file.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "ui/sprites/sprite_manager.h"
#include "wire/Config.h"
#include "wire/HolidayQuestNodes.h"
#include "wire/HolidayQuests.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/WantSpecialEventAwardRequest.h"
#include "wire/WantSpecialEventAwardResponse.h"
#include "wire/codec.h"

REFLECT(HolidayManager, Object);
SERVICE(HolidayManager)

REFLECT(HolidayChristmasArtSwitch, ChristmasArtSwitch);
SERVICE(HolidayChristmasArtSwitch)

bool HolidayChristmasArtSwitch::ChristmasRuns() {
  // Asked of the manager on each call rather than stored, so the answer follows the server clock
  // as the holiday starts and ends.
  return DependencyInjector::Resolve<HolidayManager>()->IsActiveAndXmas();
}

// A missing and an unreadable table both give null and a warning, not an exception;
// `GenerateQuest` then draws nothing. A table that fails halfway through decoding is dropped
// whole.
Ptr<wire::HolidayQuestNodes> HolidayConfigLoader::LoadConfig() {
  auto bytes = Resources::LoadBytes(std::string("Holiday/") + CONFIG);
  if (!bytes) {
    Log::Warning("Holiday. Config is not found Holiday/CONFIG-NODES");
    return nullptr;
  }
  auto nodes = New<wire::HolidayQuestNodes>();
  try {
    wire::DecodeInto(*nodes, *bytes);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Holiday. Config is not readable: ") + e.what());
    return nullptr;
  }
  return nodes;
}

bool HolidayConfigLoader::SaveFile(const std::filesystem::path& path, const wire::Record& record) {
  auto bytes = wire::Encode(record, wire::Protocol::Compact);
  try {
    // The overload with an error code does not throw when the old file cannot be removed; the
    // write below decides the result.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    platform::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception& e) {
    Log::Warning("Holiday. Can't write " + path.string() + ": " + e.what());
    return false;
  }
  return true;
}

HolidayManager::HolidayManager() = default;
HolidayManager::~HolidayManager() = default;

// Null at any missing link: no settings, no configuration, or no holiday section in it. A non-null
// result therefore also proves that `settings` is there, which `IsHolidayActive` uses when it
// reads the clock.
Ptr<wire::SpecialAppearanceConfig> HolidayManager::Config() const {
  const auto& config = settings ? settings->Config() : nullptr;
  return config && config->GetThriftData() ? config->GetThriftData()->SpecialAppearanceConfig()
                                           : nullptr;
}

bool HolidayManager::IsHolidayActive() const {
  auto config = Config();
  if (!config) return false;
  int64_t now = settings->CurrentServerTimestamp();
  // Strict on both sides: with a start of 100 and an end of 200, the holiday runs from 101 to 199.
  return config->StartDate() < now && now < config->EndDate();
}

std::optional<wire::SpecialAppearance> HolidayManager::CurrentHoliday() const {
  if (!IsHolidayActive()) return std::nullopt;
  return Config()->SpecialAppearance();
}

// A holiday with a points limit of zero is active, so its skins and art show, but it has no quest.
bool HolidayManager::IsQuestConfigured() const {
  return IsHolidayActive() && Config()->PointsLimit() > 0;
}

// A profile or award map that is not there counts as not received.
bool HolidayManager::IsAwardReceived(wire::SpecialAppearance holiday) const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  const auto& awards =
      profile && profile->Thrift() ? profile->Thrift()->SpecialEventsAwards() : nullptr;
  return awards && awards->Contains(holiday);
}

// Does not look at the dates, so callers pair it with `IsQuestConfigured`. `resourcesAvailable_`
// is settled in `Init` and stays false when no quest was configured then.
bool HolidayManager::IsQuestAvailableForProfile() const {
  auto config = Config();
  return resourcesAvailable_ && config && !IsAwardReceived(config->SpecialAppearance());
}

int32_t HolidayManager::TotalNodes() const {
  return profileQuest_ && profileQuest_->Nodes() ? profileQuest_->Nodes()->Count() : 0;
}

int32_t HolidayManager::FinishedNodes() const {
  return profileProgress_ && profileProgress_->Nodes() ? profileProgress_->Nodes()->Count() : 0;
}

// Comparing counts is enough because `OnNodeClicked` adds only names that belong to the quest, and
// a set holds each once. An empty quest counts as done, 0 of 0, which is why `OnProfileLoaded`
// also checks for found nodes.
bool HolidayManager::IsQuestDone() const {
  return profileQuest_ && profileProgress_ && FinishedNodes() == TotalNodes();
}

// Christmas values are listed one by one; a new one in the enum has to be added here before its
// art switches on.
bool HolidayManager::IsActiveAndXmas() const {
  auto holiday = CurrentHoliday();
  return holiday && (*holiday == wire::SpecialAppearance::CHRISTMAS_2021 ||
                     *holiday == wire::SpecialAppearance::XMAS ||
                     *holiday == wire::SpecialAppearance::XMAS_2020);
}

bool HolidayManager::HolidayResourcesAvailable(wire::SpecialAppearance holiday) {
  // Both pictures are looked up before the result is formed, so the log tells which of the two is
  // missing.
  auto sprites = DependencyInjector::Resolve<SpriteManager>();
  bool character = sprites->GetHolidayCharacter(holiday) != nullptr;
  bool collectible = sprites->GetHolidayCollectible(holiday) != nullptr;
  Log::InfoFormat("Resources for {0} report. Character available: {1}, collectible available: {2}.",
                  std::string(wire::EnumName(holiday)), character, collectible);
  return character && collectible;
}

// The order matters: `OnProfileLoaded` reads both `resourcesAvailable_` and `allNodes_`, so they
// are set before it is called for a profile that is already there. Run earlier, it would refuse
// the quest or have no table to draw from.
void HolidayManager::Init() {
  if (initialized_) return;
  initialized_ = true;
  eventDispatcher->OnProfileSwitched += {this, &HolidayManager::OnProfileLoaded};
  if (IsQuestConfigured()) {
    auto holiday = *CurrentHoliday();
    resourcesAvailable_ = HolidayResourcesAvailable(holiday);
  }
  allNodes_ = HolidayConfigLoader::LoadConfig();
  if (settings->Profile()) OnProfileLoaded(settings->Profile());
}

void HolidayManager::Dispose() {
  if (initialized_ && eventDispatcher)
    eventDispatcher->OnProfileSwitched -= {this, &HolidayManager::OnProfileLoaded};
}

// Although const, it fills in the profile's missing record and maps, so a caller that gets a
// non-null result can use both maps unchecked. Null means there is no profile.
Ptr<wire::HolidayQuests> HolidayManager::ProfileQuests() const {
  const auto& profile = settings->Profile();
  if (!profile) return nullptr;
  if (!profile->HolidayQuests) profile->HolidayQuests = New<wire::HolidayQuests>();
  const auto& quests = profile->HolidayQuests;
  if (!quests->Quest())
    quests->SetQuest(New<Map<wire::SpecialAppearance, Ptr<wire::HolidayQuestNodes>>>());
  if (!quests->Progress())
    quests->SetProgress(New<Map<wire::SpecialAppearance, Ptr<wire::HolidayQuestNodes>>>());
  return quests;
}

// Works on the profile in `settings` and ignores the argument.
void HolidayManager::OnProfileLoaded(const Ptr<::Profile>&) {
  // Cleared before the early returns, so that a profile without a quest does not go on with the
  // previous profile's nodes.
  profileQuest_ = nullptr;
  profileProgress_ = nullptr;
  if (!IsQuestConfigured() || !CurrentHoliday()) {
    Log::Info("Holiday is not active, no quest generated.");
    return;
  }
  auto holiday = *CurrentHoliday();
  if (!IsQuestAvailableForProfile()) {
    Log::InfoFormat("Quest {0} can't be run, resources availble {1}.",
                    std::string(wire::EnumName(holiday)), resourcesAvailable_);
    return;
  }
  auto quests = ProfileQuests();
  if (!quests) return;
  profileQuest_ = quests->Quest()->Get(holiday, nullptr);
  profileProgress_ = quests->Progress()->Get(holiday, nullptr);
  // Drawn only when the profile has no quest for this holiday, so the hiding places stay the same
  // from load to load. A failed draw stores nothing, and the next load tries again.
  if (!profileQuest_) {
    profileQuest_ = GenerateQuest();
    if (profileQuest_) quests->Quest()->Set(holiday, profileQuest_);
  }
  if (!profileProgress_ && profileQuest_) {
    profileProgress_ = New<wire::HolidayQuestNodes>();
    profileProgress_->SetNodes(New<Set<std::string>>());
    // Stored while still empty: `OnNodeClicked` later adds names through `profileProgress_`, and
    // no other step here puts the progress into the map.
    quests->Progress()->Set(holiday, profileProgress_);
  }
  // A quest found to its end whose award never came (the request failed): its last present
  // hides again, so that finding it asks for the award once more.
  if (IsQuestDone() && FinishedNodes() > 0)
    ReopenFoundNode(profileProgress_->Nodes()->Items().back());
  Log::InfoFormat("{0} Quest {1}, progress {2}", std::string(wire::EnumName(holiday)),
                  profileQuest_ ? profileQuest_->ToString() : std::string("none"),
                  profileProgress_ ? profileProgress_->ToString() : std::string("none"));
}

Ptr<wire::HolidayQuestNodes> HolidayManager::GenerateQuest() {
  if (!IsQuestConfigured()) return nullptr;
  if (!allNodes_ || !allNodes_->Nodes()) {
    Log::Warning("Holidays. Client configuration thrift is not loaded, can't generate a quest.");
    return nullptr;
  }
  int32_t limit = Config()->PointsLimit();
  Log::InfoFormat("Generate quest: nodes {0}, possilble places {1}", limit,
                  allNodes_->Nodes()->Count());
  // A copy, since drawn names are erased from it and the table must stay complete for the next
  // draw.
  std::vector<std::string> names(allNodes_->Nodes()->Items().begin(),
                                 allNodes_->Nodes()->Items().end());
  Random random(Random::Shared().NextU64());
  auto quest = New<wire::HolidayQuestNodes>();
  quest->SetNodes(New<Set<std::string>>());
  // Taken before the loop because `names` shrinks with each draw. With a limit of 8 and 5 names,
  // all 5 are drawn; compared with the shrinking size, the loop would stop after 3.
  size_t total = names.size();
  for (int32_t i = 0; i < limit && static_cast<size_t>(i) < total; ++i) {
    auto index = static_cast<size_t>(random.Range(0, static_cast<int>(names.size())));
    quest->Nodes()->Add(names[index]);
    // Erasing the drawn name keeps the picks distinct, so with a limit of 3 and 5 names the draws
    // are made from 5, 4 and 3 names.
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
  }
  return quest;
}

bool HolidayManager::CanShowNode(const std::string& name) const {
  if (!IsQuestConfigured() || !IsQuestAvailableForProfile() || !profileQuest_) return false;
  const auto& profile = settings->Profile();
  // The session's record is checked apart from the progress: a node that was shown but not tapped
  // is not found, yet must not come back in this run.
  if (profile && profile->Session && profile->Session->HolidayNodesShown->Contains(name))
    return false;
  bool inQuest = profileQuest_->Nodes() && profileQuest_->Nodes()->Contains(name);
  bool found =
      profileProgress_ && profileProgress_->Nodes() && profileProgress_->Nodes()->Contains(name);
  return inQuest && !found;
}

void HolidayManager::NodeWasShown(const std::string& name) {
  const auto& profile = settings->Profile();
  if (profile && profile->Session) profile->Session->HolidayNodesShown->Add(name);
}

// For a quest of 2, the first node found fires `progress` with 1 and 2; the second fires no
// progress but sends the award request, after which `reward` or `failure` follows. A name outside
// the quest, or a tap after the holiday's end, returns without firing a callback.
void HolidayManager::OnNodeClicked(const std::string& name, Callback<int32_t, int32_t> progress,
                                   Callback<Ptr<wire::Price>> reward, Callback<> failure) {
  auto holiday = CurrentHoliday();
  if (!holiday || !profileQuest_ || !profileQuest_->Nodes() ||
      !profileQuest_->Nodes()->Contains(name))
    return;
  if (!profileProgress_->Nodes()) profileProgress_->SetNodes(New<Set<std::string>>());
  if (!IsQuestDone() && !profileProgress_->Nodes()->Contains(name))
    profileProgress_->Nodes()->Add(name);
  // Checked again after the add, since that add may have completed the quest.
  if (IsQuestDone()) {
    SendRewardRequest(
        {{Keep{this},
          [this, reward] {
            // The award comes from the profile's award map, not from the response, and is null
            // when the map has no entry for the holiday or the configuration is gone. `reward`
            // receivers must accept null.
            const auto& profile = settings->Profile();
            const auto& awards = profile ? profile->Thrift()->SpecialEventsAwards() : nullptr;
            auto config = Config();
            reward.Fire(awards && config ? awards->Get(config->SpecialAppearance(), nullptr)
                                         : nullptr);
          }}},
        {{Keep{this}, [this, name, failure](Failure) {
            // The award was not paid: the present goes back into hiding, so that finding it
            // again asks once more instead of leaving the quest done and unrewarded.
            ReopenFoundNode(name);
            // The request layer reports the failure to the player; the caller takes the
            // present off the screen, or it would stay there, tapped and dead.
            failure.Fire();
          }}});
    return;
  }
  progress.Fire(FinishedNodes(), TotalNodes());
}

void HolidayManager::ReopenFoundNode(const std::string& name) {
  // `Remove` also serves as the test: for a name that was not in the progress the session's record
  // stays untouched.
  if (!profileProgress_ || !profileProgress_->Nodes() || !profileProgress_->Nodes()->Remove(name))
    return;
  Log::InfoFormat("Holiday. The award was not received; {0} is hidden again.", name);
  const auto& profile = settings->Profile();
  // Without this the node would be missing from the progress but still marked as shown, and
  // `CanShowNode` would refuse it until the next run.
  if (profile && profile->Session) profile->Session->HolidayNodesShown->Remove(name);
}

void HolidayManager::SendRewardRequest(Callback<> onSuccess, Callback<Failure> onFailure) {
  auto config = Config();
  // Neither callback fires here. `OnNodeClicked` gets this far only with an active holiday, which
  // implies a configuration.
  if (!config) return;
  auto request = New<wire::WantSpecialEventAwardRequest>();
  request->SetSpecialEvent(config->SpecialAppearance());
  client->Send<wire::WantSpecialEventAwardResponse>(
      wire::Operation::SPECIAL_EVENT_WANT_AWARD, request,
      {{Keep{this},
        [onSuccess](const Ptr<wire::WantSpecialEventAwardResponse>&) { onSuccess.Fire(); }}},
      std::move(onFailure));
}
