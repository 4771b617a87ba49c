#pragma once

// One remote switch per tutorial type that picks the "on" or the "off" copy of the type's
// settings. The start-up registers the keys' defaults before the remote configuration is
// fetched and applies the remote values, or the defaults when it did not arrive in time. The
// switches then hold for the life of the app and go along with every analytics event.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "wire/TutorialType.h"

class RemoteConfigManager;

class TutorialRemoteConfigManager : public Object {
  REFLECTED;

 public:
  static constexpr const char* VariantOn = "on";
  static constexpr const char* VariantOff = "off";
  static constexpr bool DefaultTutorialEnabled = true;
  static constexpr const char* UpgradeCarVariantKey = "tutorial_variant_upgrade_car";
  static constexpr const char* UpgradeNitroVariantKey = "tutorial_variant_upgrade_nitro";
  static constexpr const char* FirstSwitchCarVariantKey = "tutorial_variant_first_switch_car";
  static constexpr const char* FirstCareerRaceVariantKey = "tutorial_variant_first_career_race";
  static constexpr const char* RtbEventVariantKey = "tutorial_variant_rtb_event";
  static constexpr const char* FirstRacePassPrizeVariantKey =
      "tutorial_variant_first_race_pass_prize";
  static constexpr const char* RacerVariantKey = "tutorial_variant_racer";
  static constexpr const char* UndergroundTournamentVariantKey =
      "tutorial_variant_underground_tournament";
  static constexpr const char* CarSeriesVariantKey = "tutorial_variant_car_series";

  Inject<RemoteConfigManager> remoteConfig{this};

  TutorialRemoteConfigManager();

  // Registers every key with the default true, then switches everything on.
  void PrepareDefaults();
  void ApplyDefaultVariants();
  // Each switch takes the remote boolean of its key; missing or not a boolean counts as on.
  void ApplyRemoteVariants();
  void SetTutorialEnabled(const std::string& key, bool enabled);

  bool IsManagedTutorial(const std::string& typeName) const;
  // True for a type without a switch.
  bool IsTutorialEnabled(const std::string& typeName) const;
  bool IsTutorialEnabled(wire::TutorialType type) const;
  // "on" or "off" for a managed type, empty otherwise.
  std::string GetTutorialVariant(const std::string& typeName) const;
  // Each key → "true" or "false", in the table's order.
  std::vector<std::pair<std::string, std::string>> GetAnalyticsAttributes() const;

 private:
  // Type name → key, and key → switch, both in the table's order.
  std::vector<std::pair<std::string, std::string>> tutorialVariantKeys_;
  std::vector<std::pair<std::string, bool>> tutorialEnabled_;

  const std::string* KeyOf(const std::string& typeName) const;
  bool* SwitchOf(const std::string& key);
  const bool* SwitchOf(const std::string& key) const;
};
