// The account-deletion confirmation and the small consent screens: what is sent, what is kept
// on this device afterwards, and which callback each answer runs.
#include <gtest/gtest.h>

#include "../shop/recording_client.h"
#include "../ui/sentence_case.h"
#include "../ui/ui_test_fixture.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "firstrun/login_manager.h"
#include "firstrun/privacy_policy_screen.h"
#include "firstrun/privacy_screens.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/DeleteUserRequest.h"
#include "wire/DeleteUserResponse.h"

namespace {

// Stands in for the real login and only counts the requests to log in the active profile, so a
// test can tell both that a login was asked for and that none was.
class CountingLoginManager : public LoginManager {
 public:
  int activeLogins = 0;
  void LoginActiveProfile() override { ++activeLogins; }
};

// Every test gets a client that records requests and is answered by hand with Answer or Fail, so a
// test decides when a deletion succeeds or is refused and can look at the state in between.
class PrivacyScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Resources::SetRoot(ui::testing::SourceDir() + "/assets");
    Resources::ClearCache();
    client = shop_testing::RecordingClient::Install();
    login = New<CountingLoginManager>();
    DependencyInjector::ReplaceComponent<LoginManager>(login);
    settings = DependencyInjector::Resolve<Settings>();
  }
  void TearDown() override {
    // Pending work of the settings loader gets up to five seconds to finish before the base
    // fixture is taken down, since the tests here change the stored profiles.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  template <class T>
  T* OpenShown() {
    // EXPECT is used because ASSERT cannot stand in a function that returns a value: a screen that
    // never gets ready is reported, yet the pointer still goes back to the caller. The wait covers
    // the input as well, so that a click right after it is not lost.
    T* screen = Ui().Open<T>();
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
  // The profile added last becomes the current one, and that is the one the deletion screen acts
  // on. After adding 3 and then 9, profile 9 is deleted and 3 remains.
  Ptr<Profile> AddProfile(int64_t id, const std::string& name) {
    auto profile = New<Profile>(settings.get(), id, "hash");
    profile->SetUsername(name);
    settings->AddProfile(profile);
    settings->SetProfile(profile);
    return profile;
  }
  // Sets the field's text directly, without key events or focus, and does not submit it.
  void Type(DeleteDataConfirmScreen* screen, const std::string& text) {
    screen->confirmInput->GetComponent<UiInputField>()->SetText(text);
  }

  Ptr<shop_testing::RecordingClient> client;
  Ptr<CountingLoginManager> login;
  Ptr<Settings> settings;
};

TEST_F(PrivacyScreensTest, OnlyTheExactWordOfTheCurrentLanguageSendsTheDeletion) {
  AddProfile(7, "Racer7");
  auto* screen = OpenShown<DeleteDataConfirmScreen>();
  SceneObject* hint = screen->incorrectInputHint.get();
  EXPECT_FALSE(hint->ActiveSelf());
  EXPECT_NE(screen->confirmText->Text().find(Localize("labelPrivacyCapture")), std::string::npos);
  // Without a subscription there is no warning.
  EXPECT_FALSE(screen->subscriptionWarning->GameObject()->ActiveSelf());

  const std::string word = Localize("labelPrivacyCapture");
  std::string lower = word;
  // The cast to unsigned char is needed because a localized word may hold UTF-8 bytes above 127,
  // which can be negative as plain char, and std::tolower is undefined for those.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The comparison must neither ignore case nor trim: nothing typed, the word in lower case, the
  // word with one trailing space and another language's word are all refused.
  for (const std::string& wrong :
       {std::string(), lower, word + " ", std::string("L\xC3\x96SCHEN")}) {
    Type(screen, wrong);
    Click(screen->acceptButton.get());
    Frames(2);
    EXPECT_TRUE(hint->ActiveSelf()) << wrong;
    // The hint is a sentence, set as one.
    EXPECT_EQ(ui::testing::SentencesInCapitals(*screen->GameObject()), std::vector<std::string>());
    // The input stays as typed.
    EXPECT_EQ(screen->confirmInput->GetComponent<UiInputField>()->Text(), wrong);
  }
  EXPECT_EQ(client->Count(wire::Operation::USER_DELETE), 0u);

  Type(screen, word);
  Click(screen->acceptButton.get());
  Frames(2);
  EXPECT_FALSE(hint->ActiveSelf());
  ASSERT_EQ(client->Count(wire::Operation::USER_DELETE), 1u);
  EXPECT_TRUE(client->sent.back().withUiLock);
  // A second press while the answer is out sends nothing more.
  screen->Accept();
  // Calling Accept directly goes past the button and any input lock, so it is the screen itself
  // that must hold back the second request.
  EXPECT_EQ(client->Count(wire::Operation::USER_DELETE), 1u);

  // A refused deletion keeps the profile, and the screen may try again.
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(settings->ProfilesCount(), 1);
  EXPECT_EQ(settings->Profile()->Id(), 7);
  screen->Accept();
  // The count runs over the whole test: one request from the first press and one from this retry.
  // The word is still in the field, so it need not be typed again.
  EXPECT_EQ(client->Count(wire::Operation::USER_DELETE), 2u);
}

TEST_F(PrivacyScreensTest, DeletingOneOfTwoProfilesSwitchesToTheOtherAfterTheAlert) {
  AddProfile(3, "Other");
  AddProfile(9, "Deleted");
  auto* screen = OpenShown<DeleteDataConfirmScreen>();
  Type(screen, Localize("labelPrivacyCapture"));
  screen->Accept();
  client->Answer(New<wire::DeleteUserResponse>());
  // The profile is gone and the other one is current as soon as the answer arrives, before the
  // alert is dismissed.
  EXPECT_EQ(settings->ProfilesCount(), 1);
  EXPECT_EQ(settings->GetProfile(9), nullptr);
  ASSERT_NE(settings->Profile(), nullptr);
  EXPECT_EQ(settings->Profile()->Id(), 3);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  EXPECT_EQ(alert->message->Text(), Format(Localize("labelDataDeleted"), "Deleted", "Other"));
  // Switching the current profile does not log it in yet; that waits until the player confirms the
  // alert below.
  EXPECT_EQ(login->activeLogins, 0);
  Frames(30);
  alert->Positive();
  EXPECT_TRUE(Until([&] { return login->activeLogins == 1; }));
}

TEST_F(PrivacyScreensTest, DeletingTheOnlyProfileLeavesNoneStored) {
  AddProfile(4, "Only");
  auto* screen = OpenShown<DeleteDataConfirmScreen>();
  Type(screen, Localize("labelPrivacyCapture"));
  screen->Accept();
  client->Answer(New<wire::DeleteUserResponse>());
  EXPECT_EQ(settings->ProfilesCount(), 0);
  EXPECT_EQ(settings->Profile(), nullptr);
  // Sixty frames give a delayed login the time to show up before the count is checked; with no
  // profile left there is nothing to log in.
  Frames(60);
  EXPECT_EQ(login->activeLogins, 0);
}

TEST_F(PrivacyScreensTest, PlayerChoiceRunsTheAnsweredCallbackAndBackRunsNone) {
  // Both counters run on through the three openings of the screen and are not reset, so each later
  // check includes the earlier answers.
  int stays = 0, logins = 0;
  auto owner = New<Object>();
  auto* screen = OpenShown<IosPopupGCController>();
  // The login callback comes first and the stay callback second. Both have the same type, so
  // swapping them would still compile and run the wrong answer.
  screen->Init("Ann", "C", "Bob", {{Keep{owner}, [&] { ++logins; }}},
               {{Keep{owner}, [&] { ++stays; }}});
  EXPECT_EQ(screen->stayLabel->Text(), Format(Localize("buttonPlayAs1"), "Ann"));
  EXPECT_EQ(screen->loginLabel->Text(), Format(Localize("buttonLoad1"), "Bob"));
  EXPECT_EQ(screen->descriptionLabel->Text(),
            Format(Localize("labelGCChangeOrLoad"), "Ann", "C", "Bob"));
  Click(screen->loginButton.get());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<IosPopupGCController>(); }));
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(stays, 0);

  // The earlier screen no longer exists, so the pointer has to be taken anew from each opening.
  screen = OpenShown<IosPopupGCController>();
  screen->Init("Ann", "C", "Bob", {{Keep{owner}, [&] { ++logins; }}},
               {{Keep{owner}, [&] { ++stays; }}});
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<IosPopupGCController>(); }));
  // The sum is still the 1 from the login answered above, so going back added nothing to either
  // counter.
  EXPECT_EQ(logins + stays, 1);

  screen = OpenShown<IosPopupGCController>();
  screen->Init("Ann", "C", "Bob", {{Keep{owner}, [&] { ++logins; }}},
               {{Keep{owner}, [&] { ++stays; }}});
  Click(screen->stayButton.get());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<IosPopupGCController>(); }));
  EXPECT_EQ(stays, 1);
}

TEST_F(PrivacyScreensTest, CustomerInterviewIsForAFewCountriesAndCallsBackWhenClosed) {
  auto profile = New<Profile>(settings.get(), 1, "hash");
  // The cases sit on the edges of the accepted ids: 235 to 237 pass while 234 does not, and 40
  // passes while 41 does not. The id 0 is refused too.
  for (auto [country, shown] : std::vector<std::pair<int32_t, bool>>{{40, true},
                                                                     {235, true},
                                                                     {236, true},
                                                                     {237, true},
                                                                     {0, false},
                                                                     {41, false},
                                                                     {234, false}}) {
    profile->SetCountryId(country);
    EXPECT_EQ(CustomerInterviewScreen::ShouldShow(*profile), shown) << country;
  }
  int closed = 0;
  auto owner = New<Object>();
  auto* screen = OpenShown<CustomerInterviewScreen>();
  screen->OnCloseCallback = {{Keep{owner}, [&] { ++closed; }}};
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<CustomerInterviewScreen>(); }));
  EXPECT_EQ(closed, 1);
}

// Each screen as the player sees it, for a look against the rest of the game.
TEST_F(PrivacyScreensTest, ScreensRender) {
  AddProfile(7, "Racer7");
  // Lets five frames pass so the latest change is laid out, then writes the picture to the build
  // folder. The pictures are not compared with anything.
  auto save = [&](const char* name) {
    Frames(5);
    ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/firstrun_" + name + ".png");
  };
  auto* deletion = OpenShown<DeleteDataConfirmScreen>();
  // This lower-case word is not accepted as the confirmation, so Accept sends nothing and the
  // picture includes the hint about the wrong input.
  Type(deletion, "delete");
  deletion->Accept();
  save("delete_data");
  deletion->CloseScreenImmediate();
  OpenShown<CustomIDFAPopupScreen>()->Init("settings");
  save("tracking");
  Ui().ActiveScreen()->CloseScreenImmediate();
  // Null callbacks are enough here because neither answer is pressed before the screen is closed.
  OpenShown<IosPopupGCController>()->Init("Racer7", "C", "NightRider", nullptr, nullptr);
  save("player_choice");
  Ui().ActiveScreen()->CloseScreenImmediate();
  OpenShown<CustomerInterviewScreen>();
  save("interview");
}

}  // namespace

TEST_F(PrivacyScreensTest, APublisherPageThatCannotBeOpenedSaysWhy) {
  // No address at all, and one that the device will not open (only web and mail links are).
  Ticker* ticker = Ui().GetTicker();
  ASSERT_NE(ticker, nullptr);
  const std::string url = "ftp://pages.example/terms";
  // An empty header means that the banner must hide its header label, not show it blank. Without
  // an address only the message appears; for the ftp address the header gives the reason and the
  // message repeats the address.
  struct Case {
    std::string address, header, message;
  };
  for (const Case& c : {Case{"", "", Localize("labelLinkUnavailable")},
                        Case{url, Localize("labelLinkNoBrowser"), url}}) {
    // A banner that is still sliding takes no new message.
    ASSERT_TRUE(Until([&] { return !ticker->Animating(); }));
    OpenPublisherPage(c.address);
    // No frame runs between the call and these checks, so the banner's texts must be set within
    // the call itself.
    EXPECT_EQ(ticker->messageLabel->Text(), c.message);
    EXPECT_EQ(ticker->headerLabel->GameObject()->ActiveSelf(), !c.header.empty());
    if (!c.header.empty()) EXPECT_EQ(ticker->headerLabel->Text(), c.header);
  }
}
