/*
 * Writes small YAML assets under a temporary resource root and checks which one each settings
 * loader picks, and when it comes back empty. The fixture swaps the shared resource root for its
 * own folder and clears the resource cache before and after a test, so an asset read in one test
 * cannot answer in another. Two small reflected types take the place of real settings, and their
 * type names form part of the asset paths.
 */
#include "core/data/gameplay_settings_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/reflection.h"

namespace {

class TutorialStagesProbe : public Object {
  REFLECTED;

 public:
  int stages = 0;
};

class OtherProbe : public Object {
  REFLECTED;
};

}  // namespace

REFLECT(TutorialStagesProbe, Object, FIELD(stages));
REFLECT(OtherProbe, Object);

namespace {

class GameplaySettingsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two runs on one machine out of each other's folder; anything left under
    // the same id is removed before use.
    root_ =
        std::filesystem::temp_directory_path() / ("strevo_settings_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    previous_ = Resources::Root();
    Resources::SetRoot(root_);
    Resources::ClearCache();
  }
  void TearDown() override {
    Resources::SetRoot(previous_);
    Resources::ClearCache();
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  std::filesystem::path root_, previous_;
};

TEST_F(GameplaySettingsLoaderTest, PathsByTypeNameAndTheTutorialVariantFallsBackToThePlainOne) {
  // Each file holds a different number, so the value loaded tells which path was read.
  Write("GameplaySettings/TutorialStagesProbe/TutorialStagesProbe.yaml", "stages: 1\n");
  Write("GameplaySettings/Custom/TutorialStagesProbe.yaml", "stages: 2\n");
  Write("GameplaySettings/RacePass/Localization/TutorialStagesProbe.yaml", "stages: 3\n");
  Write("GameplaySettings/Tutorial/RACER-Settings.yaml", "stages: 4\n");
  Write("GameplaySettings/Tutorial/on/RACER-Settings.yaml", "stages: 5\n");
  Write("GameplaySettings/Tutorial/TUNING-Settings.yaml", "stages: 6\n");
  using namespace GameplaySettingsLoader;
  EXPECT_EQ(LoadSettings<TutorialStagesProbe>()->stages, 1);
  EXPECT_EQ(LoadSettingsCustomPath<TutorialStagesProbe>("Custom")->stages, 2);
  EXPECT_EQ(LoadRacePassLocalization<TutorialStagesProbe>()->stages, 3);
  EXPECT_EQ(LoadTutorialStageSettings<TutorialStagesProbe>("RACER", "")->stages, 4);
  EXPECT_EQ(LoadTutorialStageSettings<TutorialStagesProbe>("RACER", "on")->stages, 5);
  // No asset for the variant: the plain settings.
  EXPECT_EQ(LoadTutorialStageSettings<TutorialStagesProbe>("TUNING", "off")->stages, 6);
  // Neither the variant nor a plain file exists for this name, so the fallback ends in an empty
  // pointer.
  EXPECT_FALSE(LoadTutorialStageSettings<TutorialStagesProbe>("RTB_EVENT", "on"));
  EXPECT_FALSE(LoadSettings<OtherProbe>());
}

TEST_F(GameplaySettingsLoaderTest, AnAssetOfAnotherTypeCountsAsNone) {
  // The path is right for OtherProbe, but the type line makes the asset a TutorialStagesProbe.
  Write("GameplaySettings/OtherProbe/OtherProbe.yaml", "type: TutorialStagesProbe\nstages: 1\n");
  EXPECT_FALSE(GameplaySettingsLoader::LoadSettings<OtherProbe>());
}

}  // namespace
