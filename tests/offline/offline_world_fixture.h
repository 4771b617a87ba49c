// A test in a fresh offline world: its own data folder, the injector emptied, offline mode
// entered, and everything put away again afterwards (the settings writer drained before the
// folder goes).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "core/injector.h"
#include "offline/offline_mode_manager.h"
#include "platform/data_folders.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/CustomizationVariant.h"
#include "wire/Profile.h"

namespace offline_testing {

class OfflineWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/strevo-offline-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(folder_ / "cache");
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    DependencyInjector::Resolve<OfflineModeManager>()->EnableOfflineMode(std::nullopt, Variant());
    settings_ = DependencyInjector::Resolve<Settings>();
    car_ = settings_->Profile()->PlayerCars->CurrentCar();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Upgrades::UpgradeResult::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  virtual wire::CustomizationVariant Variant() const { return wire::CustomizationVariant::S; }
  const Ptr<wire::Profile>& Record() { return settings_->Profile()->Thrift(); }

  std::filesystem::path folder_;
  Ptr<Settings> settings_;
  Ptr<PlayerCar> car_;
};

}  // namespace offline_testing
