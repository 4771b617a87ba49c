// Holiday periods announced by the server's configuration, and the holiday's hidden-object
// quest: a set of hiding places drawn from the game's node table, found one by one in the
// screens, and the award asked of the server once all are found. The drawn quest and the
// progress are kept per holiday in the profile's local holiday record; the award is granted
// once per holiday. When the award request fails, the last present found hides again, so that
// finding it asks once more. A service; main thread only.
#pragma once

#include <filesystem>

#include <cstdint>
#include <optional>
#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class ApplicationEventDispatcher;
class Client;
class Profile;
class Settings;
namespace wire {
class Record;
}  // namespace wire

namespace HolidayConfigLoader {
inline constexpr const char* CONFIG = "CONFIG-NODES";
// The node table "Holiday/CONFIG-NODES" (compact protocol), or null when it is missing.
Ptr<wire::HolidayQuestNodes> LoadConfig();
// Writes a record in the compact protocol into a new file at the path, replacing one that is
// there: how a node table is made. False when the file cannot be written.
bool SaveFile(const std::filesystem::path& path, const wire::Record& record);
}  // namespace HolidayConfigLoader

class HolidayManager : public Object {
  REFLECTED;

 public:
  HolidayManager();
  ~HolidayManager() override;

  // Between the configuration's start and end, both excluded, by the server clock.
  bool IsHolidayActive() const;
  std::optional<wire::SpecialAppearance> CurrentHoliday() const;
  bool IsQuestConfigured() const;
  bool IsAwardReceived(wire::SpecialAppearance holiday) const;
  bool IsQuestAvailableForProfile() const;
  int32_t TotalNodes() const;
  int32_t FinishedNodes() const;
  bool IsQuestDone() const;
  bool IsActiveAndXmas() const;

  // Once per run.
  void Init();
  void OnProfileLoaded(const Ptr<::Profile>& profile);
  // A node is shown at most once per run, while it is in the quest and not yet found.
  bool CanShowNode(const std::string& name) const;
  void NodeWasShown(const std::string& name);
  // Adds a found node; the last one asks for the award, which the reward callback receives.
  // A failed award request puts that node back into hiding and calls the failure callback.
  void OnNodeClicked(const std::string& name, Callback<int32_t, int32_t> progress,
                     Callback<Ptr<wire::Price>> reward, Callback<> failure);

  // The quest drawn for the current holiday: min(pointsLimit, table size) distinct nodes.
  virtual Ptr<wire::HolidayQuestNodes> GenerateQuest();
  virtual void SendRewardRequest(Callback<> onSuccess, Callback<Failure> onFailure);
  // Takes a found node out of the progress and out of the run's shown nodes (nothing when it
  // was not found): the quest is no longer done, and the node may show again.
  void ReopenFoundNode(const std::string& name);

  Inject<::Settings> settings{this};
  Inject<::Client> client{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};

 protected:
  void Dispose();
  // Whether the holiday's character and collectible pictures exist.
  virtual bool HolidayResourcesAvailable(wire::SpecialAppearance holiday);

  Ptr<wire::HolidayQuestNodes> allNodes_;

 private:
  Ptr<wire::SpecialAppearanceConfig> Config() const;
  Ptr<wire::HolidayQuests> ProfileQuests() const;

  bool initialized_ = false;
  bool resourcesAvailable_ = false;
  Ptr<wire::HolidayQuestNodes> profileQuest_;
  Ptr<wire::HolidayQuestNodes> profileProgress_;
};
