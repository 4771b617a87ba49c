// The message that the saves could not be read, answered through real input: a start that
// closes over it tells the player again at the next start, and only the OK press ends that,
// after which the new player's first screen follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../ui/ui_test_fixture.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "platform/data_folders.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"

namespace {

namespace fs = std::filesystem;

class UnreadableSavesAlertTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
  }
  void TearDown() override {
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }

  // A start of the game: the saves are read, and the login of the active profile begins.
  void Start() {
    if (ui_) ui_->ClearOnlyForTests();
    ui_ = nullptr;
    runtime_.Frame();
    DependencyInjector::ClearCache();
    DependencyInjector::ReplaceComponent<Settings>(Settings::Load());
    Ui();
    DependencyInjector::Resolve<LoginManager>()->LoginActiveProfile();
  }
  Alert& A() { return *Ui().GetAlert(); }
  std::string Message() {
    return A().GameObject()->Find("Background/Label-Message")->GetComponent<UiText>()->Text();
  }
  bool AlertUp() { return A().Shown() && !A().Fading(); }
  fs::path Data() { return root_ / "data"; }
};

TEST_F(UnreadableSavesAlertTest, TheMessageComesBackUntilOkIsPressedThenTheNewPlayerStarts) {
  std::ofstream(Data() / "settings.thrift", std::ios::binary) << std::string(64, '\x7f');
  std::ofstream(Data() / "backupProfiles", std::ios::binary) << "not a record";
  const std::string told = Localize("errorSavesUnreadable");

  // The first start finds the damage and tells; the game is closed before the answer.
  Start();
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  EXPECT_EQ(Message(), told);
  EXPECT_TRUE(fs::exists(Settings::Loader().RecoveryNoticeFile()));
  EXPECT_FALSE(Ui().GetScreen<PrivacyPolicyScreen>());

  // The next start finds nothing damaged (the files lie aside), yet tells again.
  Start();
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  EXPECT_EQ(Message(), told);
  EXPECT_FALSE(Ui().GetScreen<PrivacyPolicyScreen>());

  // Answered with the mouse: the new player's flow begins.
  Click(A().GameObject()->Find("Background/Buttons/Button-OK"));
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_FALSE(fs::exists(Settings::Loader().RecoveryNoticeFile()));
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<PrivacyPolicyScreen>() != nullptr; }));

  // Told once answered: a later start goes straight to the new player's flow.
  Start();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<PrivacyPolicyScreen>() != nullptr; }));
  EXPECT_FALSE(A().Shown());
}

// Escape answers a message as its OK button does.
TEST_F(UnreadableSavesAlertTest, EscapeAnswersTheMessageFromTheKeyboard) {
  std::ofstream(Data() / "settings.thrift", std::ios::binary) << std::string(64, '\x7f');
  Start();
  ASSERT_TRUE(Until([&] { return AlertUp(); }));
  Escape();
  ASSERT_TRUE(Until([&] { return !A().Shown(); }));
  EXPECT_FALSE(fs::exists(Settings::Loader().RecoveryNoticeFile()));
  Start();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<PrivacyPolicyScreen>() != nullptr; }));
  EXPECT_FALSE(A().Shown());
}

}  // namespace
