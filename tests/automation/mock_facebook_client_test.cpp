#include "automation/mocks/mock_facebook_client.h"

#include <gtest/gtest.h>

#include "core/injector.h"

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

}  // namespace
