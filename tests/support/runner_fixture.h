// Runs registered scenarios through the automation runner over the game's UI resources, frame
// by frame on the virtual clock. The suite has one working and data folder (the preference
// store stays open on it between tests); the folders and the working directory the suite
// found are given back when it ends, so later tests do not save into a removed folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "automation/automation_runner.h"
#include "automation/tests_runner.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_resources.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"

namespace testing_support {

class RunnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/strevo-runner-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    previous_ = std::filesystem::current_path();
    try {
      previousFolders_ = platform::CurrentFolders();
    } catch (const std::logic_error&) {
      previousFolders_.reset();  // none were set yet
    }
    std::filesystem::current_path(folder_);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
  }
  static void TearDownTestSuite() {
    std::filesystem::current_path(previous_);
    if (previousFolders_) platform::SetCurrentFolders(*previousFolders_);
    previousFolders_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  void SetUp() override {
    runtime_.SetVirtualClock(true);
    // The theme, fonts and pictures the game's screens are drawn with.
    ui_ = UiResources::FromAssets();
  }
  void TearDown() override {
    DependencyInjector::ClearCache();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }

  // Runs the filter's scenarios to the end, frame by frame.
  Ref<TestsRunner> Run(const std::string& filter, int freezeLimit = 300) {
    auto runner = AutomationRunner::Start(filter, "ui", std::nullopt);
    runner->TestFreezedTimeMs = freezeLimit;
    for (int frame = 0; frame < 200000 && !runner->Finished(); ++frame) runtime_.Frame();
    EXPECT_TRUE(runner->Finished());
    return runner;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static inline std::filesystem::path folder_, previous_;
  static inline std::optional<platform::DataFolders> previousFolders_;
  Runtime runtime_;
  std::unique_ptr<UiResources> ui_;
};

}  // namespace testing_support
