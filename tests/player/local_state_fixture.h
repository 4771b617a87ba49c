// A test of the services over the client's state, without screens: a runtime on the virtual
// clock from the tests' fixed day, a data folder of its own, the injector emptied and the
// settings root; all of it put away afterwards (the settings writer drained before the folder
// goes).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"

namespace player_testing {

class LocalStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_.SetVirtualClock(true, 1'800'000'000'000);
    char pattern[] = "/tmp/strevo-state-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(folder_ / "cache");
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    settings_ = DependencyInjector::Resolve<Settings>();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // A new profile with the id `id`, made the active one.
  Ptr<Profile> UseProfile(int64_t id) {
    auto profile = New<Profile>(settings_.get(), id, "hash");
    settings_->SetProfile(profile);
    return profile;
  }

  Runtime runtime_;
  std::filesystem::path folder_;
  Ptr<Settings> settings_;
};

}  // namespace player_testing
