#pragma once
// Gives each test a fresh preference store in a temporary folder, and the options set up again
// from it.

#include <gtest/gtest.h>

#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override {
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
  }
  // A new store over the same file, as at the next start.
  void Reopen() {
    Options::ResetForTests();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(temp_ / "preferences.json"));
  }
  platform::PreferenceStore& Store() { return PlayerPrefs::Store(); }

  testing_support::TempFolder temp_;
};
