/*
 * Checks that the mock answers a login with its fixed token and user inside the Login call, and
 * that the token travels through LoginManager into the login request. The mock and a recording
 * Client are put into the injector before anything is resolved, so LoginManager finds them in
 * place of real ones. No frames are run, so each step has to finish in the same call.
 */
#include "automation/mocks/mock_facebook_client.h"

#include <gtest/gtest.h>

#include "../ui/ui_test_fixture.h"
#include "core/injector.h"
#include "firstrun/login_manager.h"
#include "net/client.h"
#include "net/test_device.h"
#include "platform/data_folders.h"
#include "wire/LoginRequest.h"

namespace {

TEST(MockFacebookClientTest, LoginSucceedsInTheSameCall) {
  DependencyInjector::ClearCache();
  DependencyInjector::ReplaceComponent<FacebookClient>(New<Mocks::MockFacebookClient>());
  auto client = DependencyInjector::Resolve<FacebookClient>();
  auto* mock = dynamic_cast<Mocks::MockFacebookClient*>(client.get());
  ASSERT_TRUE(mock);
  EXPECT_FALSE(mock->LoginCalled());
  std::string token, user;
  client->Login({{Keep{client}, [&](std::string t, std::string u) {
                    token = t;
                    user = u;
                  }}});
  EXPECT_TRUE(mock->LoginCalled());
  EXPECT_EQ(token.size(), 1u);
  EXPECT_EQ(user, "1");
  DependencyInjector::ClearCache();
}

// Keeps the login request and answers nothing.
class LoginRecorder : public Client {
 public:
  Ptr<wire::LoginRequest> sent;
  void Login(Ptr<wire::LoginRequest> request, LoginSuccess, LoginFailure,
             PrivacyPolicyError) override {
    sent = std::move(request);
  }
};

// Points the data and cache folders at a temporary directory, so a login does not use the
// machine's own.
class MockFacebookLoginTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    platform::SetCurrentFolders({folder_.path, folder_.path / "cache"});
  }
  net_testing::TempDir folder_;
};

TEST_F(MockFacebookLoginTest, ASocialLoginThroughTheLoginManagerSendsTheMocksToken) {
  auto recorder = New<LoginRecorder>();
  DependencyInjector::ReplaceComponent<Client>(recorder);
  DependencyInjector::ReplaceComponent<FacebookClient>(New<Mocks::MockFacebookClient>());
  bool failed = false;
  auto login = DependencyInjector::Resolve<LoginManager>();
  login->LoginFacebook({}, {{Keep{login}, [&] { failed = true; }}});
  ASSERT_NE(recorder->sent, nullptr) << "the login went out in the same call";
  EXPECT_EQ(recorder->sent->FacebookAccessToken(), Mocks::MockFacebookClient::kAccessToken);
  // The recorder never answers, so this shows that no failure was reported on the way to sending,
  // not that the login succeeded.
  EXPECT_FALSE(failed);
}

}  // namespace
