// Binding a social id that another profile owns: the alert offers that profile or keeps this
// one, and any other failure is the caller's to hear.
#include <gtest/gtest.h>

#include <string>

#include "../shop/recording_client.h"
#include "../ui/ui_test_fixture.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/player_manager.h"
#include "net/sign_in_helpers.h"
#include "net/test_device.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/alert.h"
#include "ui/text/localization_extensions.h"
#include "wire/Operation.h"
#include "wire/ResponseError.h"
#include "wire/UpdateProfileRequest.h"

namespace {

// Succeeds at once and leaves its failure callback unused, so a failure the test counts comes from
// the binding and not from the sign-in.
class SignedInFacebook : public FacebookClient {
 public:
  void Login(SocialLoggedIn onSuccess, Callback<>) override { onSuccess.Fire("token", "fb-9"); }
};

// Counts the switches to the linked profile instead of logging in.
class CountingLogin : public LoginManager {
 public:
  // Neither callback is fired: the switch ends at this count, and nothing is logged in.
  int facebookLogins = 0;
  void LoginFacebook(Callback<bool>, Callback<>) override { ++facebookLogins; }
};

class SocialIdChoiceTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    platform::SetCurrentFolders({folder_.path, folder_.path / "cache"});
  }
  net_testing::TempDir folder_;
};

}  // namespace

TEST_F(SocialIdChoiceTest, TakenFacebookIdOffersTheLinkedProfileOrKeepsThisOne) {
  Ui();
  auto client = shop_testing::RecordingClient::Install();
  auto login = New<CountingLogin>();
  DependencyInjector::ReplaceComponent<LoginManager>(login);
  DependencyInjector::ReplaceComponent<FacebookClient>(New<SignedInFacebook>());
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, std::string()));
  auto players = DependencyInjector::Resolve<PlayerManager>();
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(alert);

  // Adds up over the three attempts: 0 after the switch, 1 after keeping this profile, 2 after the
  // other failure.
  int kept = 0;
  bool bound = false;
  // Signs in and sends the profile update, then leaves it unanswered for the test to fail with the
  // error it wants.
  auto connect = [&] {
    players->ConnectFacebook({{Keep{players}, [&](std::string) { bound = true; }}},
                             {{Keep{players}, [&] { ++kept; }}});
    ASSERT_EQ(
        client->Last<wire::UpdateProfileRequest>(wire::Operation::UPDATE_PROFILE)->FacebookId(),
        "fb-9");
  };

  connect();
  client->Fail(wire::ResponseError::UPDATE_PROFILE_FACEBOOK_ID_IN_USE);
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  EXPECT_EQ(alert->message->Text(),
            Localize("labelSocialIdInUseChoice", "Facebook", Localize("labelEditSwitchProfile")));
  alert->Positive();
  ASSERT_TRUE(Until([&] { return login->facebookLogins == 1; }));
  // Taking the linked profile is no failure, so the caller's callback stays silent.
  EXPECT_EQ(kept, 0);

  // The old alert must be gone first, or the wait for the next one would be met by this one.
  Until([&] { return !alert->Shown(); });
  connect();
  client->Fail(wire::ResponseError::UPDATE_PROFILE_FACEBOOK_ID_IN_USE);
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  alert->Negative();
  ASSERT_TRUE(Until([&] { return kept == 1; }));

  // Another failure offers nothing: the caller hears of it at once.
  Until([&] { return !alert->Shown(); });
  connect();
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  // Checked before a frame runs: this failure reaches the caller inside the Fail call.
  EXPECT_EQ(kept, 2);
  // Gives a late switch or callback time to show itself; the single login is still the one from
  // the first attempt.
  Frames(5);
  EXPECT_EQ(login->facebookLogins, 1);
  EXPECT_FALSE(bound);
  EXPECT_TRUE(settings->Profile()->FacebookId().empty());
}
