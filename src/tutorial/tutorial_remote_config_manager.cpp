/*
 * Holds two parallel lists, type name to key and key to switch, which the constructor fills from
 * one table and whose entries stay fixed afterwards. PrepareDefaults, ApplyRemoteVariants and
 * SetTutorialEnabled then change nothing but the boolean switches. Readers come in by type name,
 * go through KeyOf to the key and through SwitchOf to the switch. TutorialStagesSettings::Load
 * uses the resulting variant to choose an asset, and RemoteConfigTutorialAttributes hands the same
 * switches to analytics.
 */
#include "tutorial/tutorial_remote_config_manager.h"

#include <nlohmann/json.hpp>

#include "core/injector.h"
#include "services/analytics/data_science_analytics.h"
#include "services/remote_config_manager.h"
#include "tutorial/remote_config_tutorial_attributes.h"
#include "tutorial/tutorial_stages_settings.h"

REFLECT(TutorialRemoteConfigManager, Object);
SERVICE(TutorialRemoteConfigManager)

REFLECT(RemoteConfigTutorialAttributes, TutorialAttributesSource);
SERVICE(RemoteConfigTutorialAttributes)

std::vector<std::pair<std::string, std::string>>
RemoteConfigTutorialAttributes::TutorialAttributes() {
  return DependencyInjector::Resolve<TutorialRemoteConfigManager>()->GetAnalyticsAttributes();
}

using TT = wire::TutorialType;

TutorialRemoteConfigManager::TutorialRemoteConfigManager() {
  const std::pair<TT, const char*> table[] = {
      {TT::UPGRADE_CAR, UpgradeCarVariantKey},
      {TT::UPGRADE_NITRO, UpgradeNitroVariantKey},
      {TT::FIRST_SWITCH_CAR, FirstSwitchCarVariantKey},
      {TT::FIRST_CAREER_RACE, FirstCareerRaceVariantKey},
      {TT::RTB_EVENT, RtbEventVariantKey},
      {TT::FIRST_RACE_PASS_PRIZE, FirstRacePassPrizeVariantKey},
      {TT::RACER, RacerVariantKey},
      {TT::UNDERGROUND_TOURNAMENT, UndergroundTournamentVariantKey},
      {TT::CAR_SERIES, CarSeriesVariantKey},
  };
  for (const auto& [type, key] : table) {
    // Names come from TutorialTypeName, so lookups must spell a type the same way: "UPGRADE_NITRO"
    // leads to "tutorial_variant_upgrade_nitro". Types left out of the table, such as TUNING, have
    // no switch.
    tutorialVariantKeys_.emplace_back(TutorialTypeName(type), key);
    tutorialEnabled_.emplace_back(key, DefaultTutorialEnabled);
  }
}

void TutorialRemoteConfigManager::PrepareDefaults() {
  nlohmann::json defaults = nlohmann::json::object();
  // Registers the constant and not the current switch, so an earlier SetTutorialEnabled does not
  // leak into the defaults.
  for (const auto& [key, on] : tutorialEnabled_) defaults[key] = DefaultTutorialEnabled;
  if (remoteConfig) remoteConfig->AddDefaultValues(defaults);
  ApplyDefaultVariants();
}

void TutorialRemoteConfigManager::ApplyDefaultVariants() {
  for (auto& [key, on] : tutorialEnabled_) on = DefaultTutorialEnabled;
}

// Overwrites every switch, including values set earlier through SetTutorialEnabled.
void TutorialRemoteConfigManager::ApplyRemoteVariants() {
  for (auto& [key, on] : tutorialEnabled_)
    on = remoteConfig
             ? IRemoteConfigProviderExtensions::GetBool(*remoteConfig, key, DefaultTutorialEnabled)
             : DefaultTutorialEnabled;
}

void TutorialRemoteConfigManager::SetTutorialEnabled(const std::string& key, bool enabled) {
  // Takes the remote key, not the type name; an unknown key changes nothing.
  if (bool* on = SwitchOf(key)) *on = enabled;
}

bool TutorialRemoteConfigManager::IsManagedTutorial(const std::string& typeName) const {
  return KeyOf(typeName) != nullptr;
}

bool TutorialRemoteConfigManager::IsTutorialEnabled(const std::string& typeName) const {
  const std::string* key = KeyOf(typeName);
  if (!key) return true;
  const bool* on = SwitchOf(*key);
  return !on || *on;
}

bool TutorialRemoteConfigManager::IsTutorialEnabled(wire::TutorialType type) const {
  return IsTutorialEnabled(TutorialTypeName(type));
}

std::string TutorialRemoteConfigManager::GetTutorialVariant(const std::string& typeName) const {
  // Must come first: IsTutorialEnabled answers true for a type without a switch, which would turn
  // the empty variant into "on".
  if (!IsManagedTutorial(typeName)) return {};
  return IsTutorialEnabled(typeName) ? VariantOn : VariantOff;
}

std::vector<std::pair<std::string, std::string>>
TutorialRemoteConfigManager::GetAnalyticsAttributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, on] : tutorialEnabled_) out.emplace_back(key, on ? "true" : "false");
  return out;
}

// The pointer refers into tutorialVariantKeys_ and stays good because that list does not grow
// after construction.
const std::string* TutorialRemoteConfigManager::KeyOf(const std::string& typeName) const {
  for (const auto& [name, key] : tutorialVariantKeys_)
    if (name == typeName) return &key;
  return nullptr;
}

bool* TutorialRemoteConfigManager::SwitchOf(const std::string& key) {
  for (auto& [k, on] : tutorialEnabled_)
    if (k == key) return &on;
  return nullptr;
}

const bool* TutorialRemoteConfigManager::SwitchOf(const std::string& key) const {
  for (const auto& [k, on] : tutorialEnabled_)
    if (k == key) return &on;
  return nullptr;
}
