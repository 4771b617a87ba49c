// The push token against a recording client and a push service of the test's own.
#include "social/firebase_manager.h"

#include <gtest/gtest.h>

#include "platform/services/push_messaging.h"
#include "shop/service_fixture.h"
#include "wire/SendTokenRequest.h"

namespace {

// Each request is answered inside the call itself, so a test can look at the task's state at once
// without running frames. The fields below steer the answers: deletable decides whether the old
// token goes, and an empty next means that no new one comes.
class FakePush : public platform::PushMessaging {
 public:
  bool Available() override { return true; }
  void SetAutoInitEnabled(bool enabled) override { autoInit = enabled; }
  void DeleteToken(std::function<void(bool)> done) override { done(deletable); }
  void RequestToken(std::function<void(std::optional<std::string>)> done) override { done(next); }
  bool autoInit = false;
  bool deletable = true;
  std::optional<std::string> next = "fresh-token";
};

class FirebaseManagerTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    auto fake = std::make_unique<FakePush>();
    // Ownership passes to the installed slot on the next line, so the raw pointer is taken first.
    // The fake must be installed before the manager is resolved, because the manager turns on
    // auto-init and hooks up tokenReceived on the service it finds.
    push = fake.get();
    previous = platform::Installed<platform::PushMessaging>::Install(std::move(fake));
    manager = DependencyInjector::Resolve<FirebaseManager>();
  }
  void TearDown() override {
    // The manager is let go before the fake is replaced by the service that was there before.
    manager = nullptr;
    ServiceTest::TearDown();
    platform::Installed<platform::PushMessaging>::Install(std::move(previous));
  }
  std::vector<std::string> SentTokens() const {
    std::vector<std::string> out;
    for (const auto& s : client_->sent) {
      if (s.operation == wire::Operation::SEND_TOKEN) {
        out.push_back(Cast<wire::SendTokenRequest>(s.request)->Token());
        // Checked here so that each test that reads the tokens also proves that sending them never
        // locks the UI.
        EXPECT_FALSE(s.withUiLock);
      }
    }
    return out;
  }

  FakePush* push = nullptr;
  std::unique_ptr<platform::PushMessaging> previous;
  Ptr<FirebaseManager> manager;
};

TEST_F(FirebaseManagerTest, ATokenWaitsForTheLoginAndGoesOncePerLogin) {
  EXPECT_TRUE(push->autoInit);
  push->tokenReceived("early-token");
  EXPECT_TRUE(SentTokens().empty());  // nobody is logged in yet
  manager->IsUserExist = true;
  // The second call adds nothing, since the first has set the sent mark.
  manager->SendToken();
  manager->SendToken();
  EXPECT_EQ(SentTokens(), std::vector<std::string>{"early-token"});
  // The next login clears the mark; a fresh token is sent as well.
  manager->IsTokenSent = false;
  manager->SendToken();
  ASSERT_TRUE(manager->CreateNewToken()->IsDone());
  EXPECT_EQ(SentTokens(), (std::vector<std::string>{"early-token", "early-token", "fresh-token"}));
}

TEST_F(FirebaseManagerTest, NoTokenNoSendAndAServiceFailureFailsTheTask) {
  manager->IsUserExist = true;
  manager->SendToken();
  EXPECT_TRUE(SentTokens().empty());
  push->deletable = false;
  auto task = manager->CreateNewToken();
  EXPECT_EQ(task->GetState(), Task<bool>::State::Faulted);
  // Deleting works again, so this second failure comes from the missing new token alone.
  push->deletable = true;
  push->next.reset();
  EXPECT_EQ(manager->CreateNewToken()->GetState(), Task<bool>::State::Faulted);
  EXPECT_TRUE(SentTokens().empty());
}

}  // namespace
