// The career as the player sees it: the current stage and race counted from 1, the character
// messages before, at the start of and after a career race (with the rent-car offers around
// them), and the car that races in a career race. The career itself is the server's record in
// the profile; this service only reads it. Progress of the messages is kept in the player's
// cross-session values. A service; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class CarRentManager;
class CrossSessionData;
class EventRestrictions;
class PlayerCar;
class Settings;
class UIManager;

class CareerManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* kBefore = "before";
  static constexpr const char* kStart = "start";
  static constexpr const char* kEnd = "end";

  CareerManager();
  ~CareerManager() override;

  Ptr<wire::Career> Career() const;
  int32_t CurrentStage() const;  // from 1
  int32_t CurrentRace() const;   // from 1

  void ProcessBeforeRace(Callback<> onClose);
  void ProcessRaceStart(Callback<> onClose);
  void ProcessRaceEnd(bool won, Callback<> onClose);
  // Shows the message of that stage, race and trigger when it is due; else calls back at once.
  void ProcessGameEvent(int32_t stage, int32_t race, const std::string& trigger,
                        Callback<> onClose);
  bool CheckIfCareerMessageShouldBeShown(const std::string& prefix);
  void ShowCareerPopup(const std::string& messageId, const std::string& trigger,
                       Callback<> onClose);
  // The team invitation after the team race statistics were loaded; `onClose` runs when it
  // closes. The lobby's forced invitation has the id ForcedClanJoinMessageId().
  void ShowJoinClanPopup(const std::string& messageId, const std::string& trigger,
                         Callback<> onClose, const Ptr<wire::ClanRaceStats>& stats);
  static std::string ForcedClanJoinMessageId();
  // The car of a career race: the current car unless a rent car was chosen.
  Ptr<PlayerCar> GetCurrentCar() const;

  // Stage x 1000 + race x 10, plus 1 for the end trigger; stage and race from 1.
  static int32_t MessageId(int32_t stage, int32_t race, const std::string& trigger);
  static std::string MessagePrefix(int32_t stage, int32_t race, const std::string& trigger);

  int32_t LastSeenCareerMessageId() const;
  void SetLastSeenCareerMessageId(int32_t value);

  Inject<::Settings> settings{this};
  Inject<UIManager> uiManager{this};
  Inject<::CarRentManager> carRentManager{this};

 private:
  // The player's cross-session values; null without a profile.
  CrossSessionData* Marks() const;
  void ShowBeforeMessage(Callback<> onClose);
  void ShowEndMessage(bool won, Callback<> onClose);
};

namespace CareerStageExtenstion {
// The class-and-tier pairs a career stage (from 0) unlocks: those of class level index + 1,
// without the fun class; none past the eighth stage.
Ptr<List<Ptr<wire::CarClassTier>>> LicenseReward(int32_t stageIndex);
}  // namespace CareerStageExtenstion

// The profile's current car-series set and its stages.
class CarSeriesManager : public Object {
  REFLECTED;

 public:
  CarSeriesManager();
  ~CarSeriesManager() override;

  Ptr<wire::CarSeriesSet> CurrentSet() const;
  // Null when the index is outside the current set.
  Ptr<wire::CarSeries> GetStageByIndex(int32_t index) const;
  // A restriction view of the stage; null without a stage or restrictions.
  Ptr<EventRestrictions> GetStageRestriction(int32_t stageIndex) const;
  Ptr<EventRestrictions> GetStageRestriction(const Ptr<wire::CarSeries>& stage) const;

  Inject<::Settings> settings{this};
};
