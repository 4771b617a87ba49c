#pragma once

// A UI root with its tutorial overlay, a player whose registration version and career can be
// set, a recording client in place of the server link, and tutorial settings written into the
// test's assets folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/settings/player_prefs.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "tutorial/tutorials_manager.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/recording_client.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/Profile.h"

namespace tutorial_testing {

class TutorialTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(root_ / "data/preferences.json"));
    std::filesystem::create_directories(root_ / "GameplaySettings/Tutorial/off");
    std::filesystem::create_directories(root_ / "GameplaySettings/Tutorial/on");
    client_ = New<testing_garage::RecordingClient>();
    DependencyInjector::ReplaceComponent<Client>(client_);
    settings_ = DependencyInjector::Resolve<Settings>();
    profile_ = New<Profile>(settings_.get(), 3, "hash");
    profile_->Thrift()->SetRegistrationClientVersion("2.4.0");
    settings_->SetProfile(profile_);
    SetCareer(0, 0, 10);
  }
  void TearDown() override {
    if (client_) client_->sent.clear();
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
    PlayerPrefs::Use(nullptr);
  }

  // The settings of a type, in the plain folder or a variant's ("on", "off").
  void WriteSettings(const std::string& type, const std::string& body,
                     const std::string& variant = {}) {
    std::string folder = variant.empty() ? "" : variant + "/";
    Write("GameplaySettings/Tutorial/" + folder + type + "-Settings.yaml",
          "type: TutorialStagesSettings\n" + body);
  }

  // Career stage and race, counted from 0, and the races of the current stage.
  void SetCareer(int32_t stage, int32_t race, int32_t races) {
    auto career = New<wire::Career>();
    career->SetCurrentStageNr(stage);
    career->SetCurrentRaceNr(race);
    auto info = New<wire::CareerStageInfo>();
    auto list = New<List<Ptr<wire::CareerRaceInfo>>>();
    for (int i = 0; i < races; ++i) list->Add(New<wire::CareerRaceInfo>());
    info->SetRaces(list);
    career->SetCurrentStage(info);
    profile_->Career = career;
  }

  void SetCompleted(std::initializer_list<wire::TutorialType> types) {
    wire::Bytes bits;
    for (auto type : types) {
      size_t bit = static_cast<size_t>(type);
      if (bits.size() <= bit / 8) bits.resize(bit / 8 + 1, 0);
      bits[bit / 8] = static_cast<uint8_t>(bits[bit / 8] | (1u << (bit % 8)));
    }
    auto update = New<wire::Profile>();
    update->SetCompletedTutorials(bits);
    profile_->Update(update);
  }

  TutorialsManager& Manager() {
    Ui();
    return *DependencyInjector::Resolve<TutorialsManager>();
  }

  Ptr<testing_garage::RecordingClient> client_;
  Ptr<Settings> settings_;
  Ptr<Profile> profile_;
};

}  // namespace tutorial_testing
