// The development build's start-of-run pickers: the game server, and a few remote
// configuration values overridden for the run. Both are off (`DevServerPicker::ShouldShow` is
// false), so a run goes straight on with the stored server and no overrides; what they would
// decide is kept here, apart from drawing, so it holds whenever they are offered.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/delegate.h"

class StarterCarRemoteConfigManager;
class StartFundsRemoteConfigManager;
class ModeUnlockRemoteConfigManager;
class RacePrizeMultiplierRemoteConfigManager;

// This run's overrides; in memory only, empty at start.
namespace DevRemoteConfigOverrides {
struct Values {
  std::optional<int32_t> StarterCarId;
  std::optional<int32_t> StartFunds;
  std::optional<int32_t> StartGold;
  std::optional<int32_t> RacePrizeMultiplierPercent;
  std::set<std::string> UnlockKeys;
  bool Any() const;
};
Values& Current();
void Clear();
// Called once remote or default values reached the four managers; the overrides are read
// where those values are used, so nothing changes here.
void ApplyTo(StarterCarRemoteConfigManager* starterCar, StartFundsRemoteConfigManager* funds,
             ModeUnlockRemoteConfigManager* unlocks,
             RacePrizeMultiplierRemoteConfigManager* prizes);
}  // namespace DevRemoteConfigOverrides

class DevServerPicker {
 public:
  static constexpr double AutoContinueSeconds = 20;

  static bool IsEnabled() { return false; }
  static bool ShouldShow() { return false; }
  static bool ShownThisRun() { return shownThisRun_; }
  static void ResetStatics() { shownThisRun_ = false; }

  // serverChanged, pickedByUser.
  using Done = std::function<void(bool, bool)>;
  // Draws the picker over everything on a "DevServerPicker" object that outlives scene loads,
  // until a confirm succeeds (`dev_picker_views.h`).
  static void Show(Done onDone);
  // The table's tags then "CUSTOM", the stored tag selected (the first when unknown), the
  // stored custom host, and the automatic confirm `AutoContinueSeconds` after `now`.
  DevServerPicker(double now, Done onDone);

  const std::vector<std::string>& Tags() const { return tags_; }
  size_t Selected() const { return selected_; }
  void Select(size_t index);
  std::string& CustomHost() { return customHost_; }
  const std::string& Error() const { return error_; }
  void Interact() { interacted_ = true; }
  bool Finished() const { return finished_; }

  // "Connect", or "Connect (Ns)" while nobody has touched the picker.
  std::string ConnectLabel(double now) const;
  // The selected tag's "host:port", or the hint for a custom one.
  std::string HostLine() const;
  // Confirms by itself once the time has come and nobody touched it.
  void Update(double now);
  // Stores the choice and calls back; a custom host that is no "host:port" keeps the picker
  // open with its error and stops the countdown.
  void Confirm();

  static constexpr const char* kExampleHost = "0.tcp.eu.example.net:12345";

 private:
  static inline bool shownThisRun_ = false;
  std::vector<std::string> tags_;
  size_t selected_ = 0;
  std::string customHost_;
  std::string error_;
  bool interacted_ = false;
  bool finished_ = false;
  double autoContinueAt_ = 0;
  Done onDone_;
};

class DevRemoteConfigOverridesPicker {
 public:
  // Draws the overrides on a "DevRemoteConfigOverridesPicker" object that outlives scene loads,
  // until continue.
  static void Show(std::function<void()> onDone);
  static const std::vector<std::pair<int32_t, std::string>>& Cars();
  static const std::vector<int32_t>& FundsValues();
  static const std::vector<int32_t>& GoldValues();
  static const std::vector<int32_t>& MultiplierPercents();
  static const std::vector<std::pair<std::string, std::string>>& Modes();

  // "[X]  label" or "[   ]  label".
  static std::string CheckboxText(bool on, const std::string& label);
  // A single choice: picking the value that is set clears it, another sets it.
  static void Choose(std::optional<int32_t>& slot, int32_t value);
  static bool AllModesChecked();
  // Removes every mode when all are checked, else adds them all.
  static void ToggleAllModes();
  static void ToggleMode(const std::string& key);
  static void ClearAll() { DevRemoteConfigOverrides::Clear(); }
  // The continue line of the log.
  static std::string Summary();
};
