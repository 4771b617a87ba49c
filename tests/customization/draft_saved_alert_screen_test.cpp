// The draft alert through real clicks: each button closes it and raises its own event; the
// picture goes to the build folder for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "customization/screens/draft_saved_alert_screen.h"
#include "engine/runtime/scene_object.h"
#include "platform/data_folders.h"
#include "ui/screens/ui_manager.h"
#include "ui/ui_test_fixture.h"

namespace {

class DraftSavedAlertTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("customization");
    Ui();
  }
  STV::DraftSavedAlertScreen* Open() {
    Ui().Open<STV::DraftSavedAlertScreen>();
    Until([this] { return Ui().GetScreen<STV::DraftSavedAlertScreen>() != nullptr; });
    Frames(30);
    return Ui().GetScreen<STV::DraftSavedAlertScreen>();
  }
};

TEST_F(DraftSavedAlertTest, EachAnswerClosesTheAlertAndSaysWhichItWas) {
  STV::DraftSavedAlertScreen* alert = Open();
  ASSERT_TRUE(alert);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/draft_saved_alert.png");
  int closed = 0, cart = 0;
  alert->OnClosedEvent += {alert, [&] { ++closed; }};
  alert->OnCartRequested += {alert, [&] { ++cart; }};
  Click(alert->openCartButton.get());
  EXPECT_EQ(cart, 1);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(Until([this] { return Ui().GetScreen<STV::DraftSavedAlertScreen>() == nullptr; }));
  alert = Open();
  ASSERT_TRUE(alert);
  int left = 0;
  alert->OnClosedEvent += {alert, [&] { ++left; }};
  Click(alert->exitButton.get());
  EXPECT_EQ(left, 1);
}

// Reached by keys (Escape on the styling with unpaid items), the alert has its cart answer
// under the keys at once: Return opens the cart without a step to find a button first.
TEST_F(DraftSavedAlertTest, KeysFindTheCartAnswerAtOnce) {
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  STV::DraftSavedAlertScreen* alert = Open();
  ASSERT_TRUE(alert);
  int closed = 0, cart = 0;
  alert->OnClosedEvent += {alert, [&] { ++closed; }};
  alert->OnCartRequested += {alert, [&] { ++cart; }};
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(cart, 1);
  EXPECT_EQ(closed, 0);
}

}  // namespace
