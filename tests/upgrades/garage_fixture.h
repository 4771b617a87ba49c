/*
 * Builds a fresh game state before each test and dismantles it afterwards. SetUp moves the
 * platform folders to a new directory, empties the process-wide caches, registers the client and
 * only then resolves the settings, which receive the catalogue car, the profile and the owned car
 * in turn.
 */
#pragma once

// A player with one car of the test catalogue, its settings in a temporary folder, and a
// recording client in place of the server link.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "model/upgrade_fixtures.h"
#include "platform/data_folders.h"
#include "player/catalogue/upgrades.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "recording_client.h"
#include "wire/PlayerCar.h"
#include "wire/Profile.h"

namespace testing_garage {

class GarageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    // A writable array, because mkdtemp overwrites the trailing X characters in place with the
    // unique folder name.
    char pattern[] = "/tmp/strevo-garage-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    Upgrades::UpgradeResult::ClearCache();
    client_ = New<RecordingClient>();
    DependencyInjector::ReplaceComponent<Client>(client_);
    settings_ = DependencyInjector::Resolve<Settings>();
    stock_ = testing_upgrades::TestCar(7);
    settings_->Cars()->AddCar(stock_);
    profile_ = New<Profile>(settings_.get(), 3, "hash");
    settings_->SetProfile(profile_);
    profile_->Thrift()->SetFunds(10000);
    profile_->Thrift()->SetPremiumFunds(100);
    auto record = New<wire::PlayerCar>();
    record->SetId(41);
    // The owned car refers to its model by id, so stock_ has to be in the catalogue first.
    record->SetCarId(stock_->Id());
    record->SetVersion(1);
    profile_->PlayerCars->Add(record);
    car_ = profile_->PlayerCars->CurrentCar();
  }
  void TearDown() override {
    if (client_) client_->sent.clear();  // the recorded callbacks may hold the client
    DependencyInjector::ClearCache();
    Upgrades::UpgradeResult::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Declared first and so destroyed last, after the pointers below are released.
  Runtime runtime_;
  std::filesystem::path folder_;
  Ptr<RecordingClient> client_;
  Ptr<Settings> settings_;
  Ptr<Cars::Car> stock_;
  Ptr<Profile> profile_;
  Ptr<PlayerCar> car_;
};

}  // namespace testing_garage
