/*
 * Checks the stored options: defaults of a fresh store, a language that follows the device, single
 * keys and their events, clearing, the install id and the choice of server host. The fixtures
 * build on each other: the locale goes into the environment, the base class opens the store and
 * sets the options up from it, and the host tests add a deployment. Reopening the store over the
 * same file stands for the next start of the game, so a test can change the locale in between and
 * see which stored choices survive.
 */
#include "core/settings/options.h"

#include <cstdlib>

#include "core/device/server_utils.h"
#include "core/prefs_fixture.h"
#include "platform/deployment.h"

class OptionsTest : public PrefsTest {
 protected:
  void SetUp() override {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // Must follow the locale: the options are set up in here, and a fresh store takes its language
    // and units from the device.
    PrefsTest::SetUp();
  }
  void TearDown() override {
    ::unsetenv("LC_ALL");
    PrefsTest::TearDown();
  }
  void StartWithDeviceLocale(const char* locale) {
    ::setenv("LC_ALL", locale, 1);
    Reopen();
  }
};

TEST_F(OptionsTest, FreshStoreGetsEveryDefault) {
  EXPECT_TRUE(Options::IsSoundEnabled());
  EXPECT_FALSE(Options::IsHapticsEnabled());
  EXPECT_TRUE(Options::IsMetric());
  EXPECT_EQ(Options::GetLanguage(), Language::German);
  EXPECT_EQ(Store().GetInt("crewNotificationSettings"), 0xFFFF);
  // Kept beside the chosen language, so that a later start can tell whether the device's language
  // has changed.
  EXPECT_EQ(Store().GetString("lastSystemLocale"), "German");
  for (int speciality = 0; speciality < 4; ++speciality) {
    EXPECT_TRUE(Options::GetWarnCrewNotification(speciality));
  }
  Options::DisableAllNotifications();
  for (int speciality = 0; speciality < 4; ++speciality) {
    EXPECT_FALSE(Options::GetWarnCrewNotification(speciality));
  }
  EXPECT_FALSE(Options::WarnRCEventNotification());
}

TEST_F(OptionsTest, LanguageFollowsTheDeviceOnlyWhenItChanges) {
  StartWithDeviceLocale("pt_PT.UTF-8");
  EXPECT_EQ(Options::GetLanguage(), Language::BrazilianPortuguese);
  EXPECT_EQ(Store().GetString("lastSystemLocale"), "BrazilianPortuguese");
  Options::SetLanguage(Language::Russian);
  // The device's language is the same as at the last start, so the one set by hand stays.
  StartWithDeviceLocale("pt_PT.UTF-8");
  EXPECT_EQ(Options::GetLanguage(), Language::Russian);
  StartWithDeviceLocale("hi_IN.UTF-8");  // maps to English
  EXPECT_EQ(Options::GetLanguage(), Language::English);
  Options::SetLanguage(Language::Persian);
  // What is compared is the language a locale maps to, not the locale: hi_IN and sv_SE both give
  // English, so nothing has changed.
  StartWithDeviceLocale("sv_SE.UTF-8");  // English again: the choice stands
  EXPECT_EQ(Options::GetLanguage(), Language::Persian);
  StartWithDeviceLocale("zh_TW.UTF-8");
  EXPECT_EQ(Options::GetLanguage(), Language::Chinese);
  // Units follow the device only on the first start.
  StartWithDeviceLocale("en_US.UTF-8");
  EXPECT_TRUE(Options::IsMetric());
  // Without the key the next start picks the units as a first start does. The deletion is saved
  // because that start reads the file again.
  Store().DeleteKey("metric");
  Store().Save();
  StartWithDeviceLocale("en_US.UTF-8");
  EXPECT_FALSE(Options::IsMetric());
}

TEST_F(OptionsTest, UnknownStoredLanguageFallsBackToTheDevices) {
  Store().SetString("language", "Klingon");
  EXPECT_EQ(Options::GetLanguage(), Language::German);
  EXPECT_EQ(Options::Locale(), wire::Locale::de_DE);
  Options::SetLanguage(Language::Persian);
  EXPECT_EQ(Options::Locale(), wire::Locale::fa_IR);
}

TEST_F(OptionsTest, DirectKeysAndTheirEvents) {
  EXPECT_TRUE(Options::DevSkipFirstRaceTutorial());
  Options::SetDevSkipFirstRaceTutorial(false);
  EXPECT_FALSE(Options::DevSkipFirstRaceTutorial());
  // A stored 2 reads as false, so this flag is not a plain test for non-zero.
  Store().SetInt("dev-new-account-every-launch", 2);
  EXPECT_FALSE(Options::DevNewAccountEveryLaunch());

  // The answer has three states: none yet, true and false. This line asks whether there is one,
  // the next check compares its value, and setting nullopt removes the key.
  EXPECT_FALSE(Options::GameCenterResponse());
  Options::SetGameCenterResponse(true);
  EXPECT_EQ(Options::GameCenterResponse(), true);
  Options::SetGameCenterResponse(std::nullopt);
  EXPECT_FALSE(Store().HasKey("gc_response"));

  // Static, so that the handlers need no capture; zeroed by hand because a repeated run in the
  // same process would keep the old count.
  static int raised;
  raised = 0;
  Options::HostTagChanged() += [] { ++raised; };
  Options::ReplayKitChanged() += [] { ++raised; };
  Options::SetHostTag("QA");
  Options::SetHostTag("QA");
  Options::SetIsReplayKitEnable(false);
  // Two for the host tag and one for the replay switch: setting the same tag again still raises
  // the event.
  EXPECT_EQ(raised, 3);
  // The events outlive the test, so its handlers are taken off again.
  Options::HostTagChanged().Clear();
  Options::ReplayKitChanged().Clear();
}

TEST_F(OptionsTest, ClearKeepsOnlyTheHostTagAndDefaults) {
  Options::SetHostTag("DEV");
  Options::SetIsHapticsEnabled(true);
  // A key that is not one of the options goes too: Clear empties the whole store.
  Store().SetString("someone-elses", "x");
  Options::Clear();
  EXPECT_EQ(Options::HostTag(), "DEV");
  EXPECT_FALSE(Store().HasKey("someone-elses"));
  EXPECT_FALSE(Options::IsHapticsEnabled());
}

TEST_F(OptionsTest, InstallIdIsMadeOnceAndKept) {
  std::string id = CommonTools::Id();
  ASSERT_EQ(id.size(), 256u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(CommonTools::Id(), id);
  EXPECT_EQ(CommonTools::DeviceId(), id.substr(0, 20));
  // Now the id has to come from the file, not from memory.
  Reopen();
  EXPECT_EQ(Options::Id(), id);
}

class ServerHostTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // LIVE and QA name no port, so their hosts below end in 443 and 9443; DEV brings its own,
    // 7000.
    platform::SetCurrentDeployment(platform::Deployment::Parse(
        "servers: {LIVE: live.example, QA: test.example, DEV: 'test.example:7000'}", "test"));
  }
  void TearDown() override {
    platform::SetCurrentDeployment(std::nullopt);
    OptionsTest::TearDown();
  }
};

TEST_F(ServerHostTest, ChoosesByBuildAndStoredTag) {
  Options::SetHostTag("QA");
  // With false the stored tag does not count: QA is overwritten with LIVE.
  ServerUtils::InitServerHost(false);
  EXPECT_EQ(Options::HostTag(), "LIVE");
  EXPECT_EQ(Options::Host(), "live.example:443");

  // With true the stored tag decides, and an empty one becomes QA.
  Options::SetHostTag("");
  ServerUtils::InitServerHost(true);
  EXPECT_EQ(Options::HostTag(), "QA");
  EXPECT_EQ(Options::Host(), "test.example:9443");

  Options::SetHostTag("DEV");
  ServerUtils::InitServerHost(true);
  EXPECT_EQ(Options::Host(), "test.example:7000");

  // Port zero, no port, no host and nothing at all: a custom address that does not parse falls
  // back to QA, and the stored tag changes with it.
  for (const char* custom : {"my.host:0", "my.host", ":9443", ""}) {
    Options::SetHostTag("CUSTOM");
    Options::SetCustomHost(custom);
    ServerUtils::InitServerHost(true);
    EXPECT_EQ(Options::HostTag(), "QA") << custom;
  }
  Options::SetHostTag("CUSTOM");
  Options::SetCustomHost("10.0.0.5:9000");
  ServerUtils::InitServerHost(true);
  EXPECT_EQ(Options::HostTag(), "CUSTOM");
  EXPECT_EQ(Options::Host(), "10.0.0.5:9000");
  // The check accepts blanks around a typed address; the client gets it without them.
  Options::SetCustomHost("  10.0.0.5:9000 ");
  ServerUtils::InitServerHost(true);
  EXPECT_EQ(Options::HostTag(), "CUSTOM");
  EXPECT_EQ(Options::Host(), "10.0.0.5:9000");

  // Without a deployment the host becomes empty; the custom address of the step before does not
  // linger.
  platform::SetCurrentDeployment(std::nullopt);
  Options::SetHostTag("QA");
  ServerUtils::InitServerHost(true);
  EXPECT_EQ(Options::Host(), "");
}

TEST(ServerUtils, TryParseHost) {
  auto parsed = ServerUtils::TryParseHost("  game.example:9443 ");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->host, "game.example");
  EXPECT_EQ(parsed->port, 9443);
  // A numeric IPv6 host in brackets, as the deployment's table is written for one.
  parsed = ServerUtils::TryParseHost("[::1]:9443");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->host, "::1");
  EXPECT_EQ(parsed->port, 9443);
  // 65536 is one above the highest port. Blanks may surround the whole text but not stand before
  // the port, and an IPv6 host needs its brackets, since its own colons would hide where the port
  // begins.
  for (const char* bad : {"h:65536", "h:0", "h:", "   ", "h:1:2", "h:-1", "h: 1", "::1:9443",
                          "[::1]", "[]:9443", "[::1]x:9443", "[[::1]]:9443", "h]:9443"}) {
    EXPECT_FALSE(ServerUtils::TryParseHost(bad)) << bad;
  }
}
