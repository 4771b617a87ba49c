// A session taken over on another device forces the garage with the welcome screen and tells
// the player once it is there; failures that arrive meanwhile are dropped, and closing the
// alert lets the next takeover be told again.
#include <gtest/gtest.h>

#include <filesystem>

#include "firstrun/welcome_screen.h"
#include "net/error_handler.h"
#include "net/transport/transport_exception.h"
#include "platform/data_folders.h"
#include "ui/screens/alert.h"
#include "ui_test_fixture.h"

namespace {

class SessionTakeoverTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/firstrun/Screen-Welcome.yaml",
                               root_ / "test/Screen-Welcome.yaml");
    handler_ = DependencyInjector::Resolve<ErrorHandler>();
  }
  static Failure Takeover() {
    return std::make_exception_ptr(
        TransportException(TransportException::Kind::Unknown, "session taken",
                           TransportException::Session::InvalidatedByConcurrentAccess));
  }
  static Failure Other() { return std::make_exception_ptr(std::runtime_error("boom")); }
  Ptr<ErrorHandler> handler_;
};

TEST_F(SessionTakeoverTest, TheGarageComesFirstThenTheAlertAndClosingItArmsTheNextTakeover) {
  Ui().LoadScene(SceneName::Lobby);
  ASSERT_TRUE(Until([&] { return !Ui().HasSceneLoadingOperation(); }));
  handler_->Handle(Takeover(), {});
  EXPECT_TRUE(Ui().ForcedSceneLoadPending());
  // What fails while the forced load runs is not shown over it.
  handler_->Handle(Other(), {});
  EXPECT_NE(handler_->LastPresentation().key, "technicalErrorClient");
  EXPECT_NE(handler_->LastPresentation().key, "clientSessionInvalidated");
  bool welcomed = false;
  Ui().OnScreenOpening += {handler_.get(), [&](ScreenController* s) {
                             welcomed = welcomed || dynamic_cast<WelcomeScreen*>(s);
                           }};
  ASSERT_TRUE(
      Until([&] { return handler_->LastPresentation().key == "clientSessionInvalidated"; }));
  EXPECT_TRUE(welcomed);
  EXPECT_EQ(Ui().CurrentSceneName(), "Garage");
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  // A second takeover while the first is being told is swallowed.
  handler_->Handle(Takeover(), {});
  EXPECT_FALSE(Ui().ForcedSceneLoadPending());
  alert->Positive();
  ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  handler_->Handle(Takeover(), {});
  EXPECT_TRUE(Ui().ForcedSceneLoadPending());
}

}  // namespace
