// The achievements page against the test game server: the player's achievements as the server
// keeps them fill its rows, its total progress and its levels, and an achievement that the
// server reports newly completed is announced once, by a banner that says what it was for.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <string>
#include <vector>

#include "../../net/online_screens_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "social/profile/profile_achievement_views.h"
#include "social/profile/profile_achievements_controller.h"
#include "social/profile/profile_screen.h"
#include "ui/layout/universal_list.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"

namespace {

class ProfileAchievementsOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // The achievements page opened from the profile by its button.
  ProfileAchievementsController* OpenPage() {
    Ui().Open<ProfileScreen>();
    ProfileScreen* profile = nullptr;
    Await([&] {
      profile = Ui().GetScreen<ProfileScreen>();
      return profile && profile->Shown() && Ui().IsInputEnabled();
    });
    if (!profile) return nullptr;
    Press(profile->GameObject()->Find("Extras/Button-Achievements"));
    ProfileAchievementsController* page = nullptr;
    Await([&] {
      page = Ui().GetScreen<ProfileAchievementsController>();
      return page && page->Shown() && Ui().IsInputEnabled() && !page->Elements().empty();
    });
    return page;
  }
  // The row whose name begins with `name`, or null.
  static ProfileAchievementSubcontroller* Row(ProfileAchievementsController* page,
                                              const std::string& name) {
    for (ProfileAchievementSubcontroller* row : page->Elements())
      if (row->nameLabel && row->nameLabel->Text().rfind(name, 0) == 0) return row;
    return nullptr;
  }
  static std::string Text(const Ref<UiText>& label) { return label ? label->Text() : "(none)"; }
  // Every banner's message, in the order they showed.
  void RecordBanners() {
    Ticker* banner = Ui().GetTicker();
    ASSERT_NE(banner, nullptr);
    banner->OnShown +=
        {banner, [this, banner](Ticker*) {
           banners.push_back(
               banner->GameObject()->Find("BG-Ticker/Text")->GetComponent<UiText>()->Text());
         }};
  }
  int Shown(const std::string& text) const {
    return static_cast<int>(std::count(banners.begin(), banners.end(), text));
  }
  static std::string Told(const std::string& prefix) {
    return Localize(prefix + "-name") + "\n" + Localize(prefix + "-descafter");
  }

  std::vector<std::string> banners;
};

TEST_F(ProfileAchievementsOnlineTest, TheServersAchievementsFillThePageAndANewOneIsToldOnce) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  RecordBanners();
  ASSERT_TRUE(TakeFirstCar());
  // The first car completes the first-car achievement and its maker's (a Lumo).
  EXPECT_TRUE(Await([&] { return Shown(Told("CAR_FIRST_IN_GARAGE")) == 1; }))
      << "no banner for the first car's achievement";
  ASSERT_TRUE(SyncNow());
  LobbyOnTop();

  ProfileAchievementsController* page = OpenPage();
  ASSERT_NE(page, nullptr) << "the page lists nothing";
  // Of the last level's 20 points the player holds the first car's 1 and the Lumo's 1.
  EXPECT_EQ(Text(page->totalProgressLabel), "10%");
  EXPECT_EQ(page->levelsList->Count(), 4);
  // The second level unlocks a car of the server's catalogue, and its row names it.
  Frames(2);
  auto levels = page->levelsList->GameObject()
                    ->GetComponentsInChildren<ProfileAchievementLevelSubcontroller>();
  ASSERT_GE(levels.size(), 2u);
  EXPECT_EQ(Text(levels[1]->descriptionLabel), "Ostwerk M Coupe");
  ProfileAchievementSubcontroller* garage = Row(page, Localize("CAR_FIRST_IN_GARAGE-name"));
  ASSERT_NE(garage, nullptr);
  EXPECT_TRUE(garage->completeMark->ActiveSelf());
  EXPECT_EQ(Text(garage->progressLabel), "1");
  // The makers' group opens on the first one not yet owned, the Sentai.
  ProfileAchievementSubcontroller* makers = Row(page, Localize("CAR_FIRST_OF_BRAND-8-name"));
  ASSERT_NE(makers, nullptr) << "no row opens on the Sentai";
  EXPECT_EQ(Text(makers->nameLabel), Localize("CAR_FIRST_OF_BRAND-8-name") + "  2/4");
  EXPECT_TRUE(makers->lockIcon->ActiveSelf());
  EXPECT_EQ(Text(makers->descriptionLabel), Localize("CAR_FIRST_OF_BRAND-8-desc"));
  ProfileAchievementSubcontroller* counts = Row(page, Localize("CAR_IN_GARAGE_3-name"));
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(Text(counts->nameLabel), Localize("CAR_IN_GARAGE_3-name") + "  1/2");
  EXPECT_EQ(Text(counts->progressLabel), "1") << "one car of three";
  Escape();
  Await([&] { return !Ui().GetScreen<ProfileAchievementsController>(); });
  Escape();
  LobbyOnTop();

  // The player's Sentai bought elsewhere: the next sync tells of it once, and the page moves on.
  ASSERT_TRUE(server_->Control(
      fmt::format("achievement {} CAR_FIRST_OF_BRAND 8 1", Saves()->Profile()->Id()))["ok"]);
  ASSERT_TRUE(SyncNow());
  EXPECT_TRUE(Await([&] { return Shown(Told("CAR_FIRST_OF_BRAND-8")) == 1; }))
      << "no banner for the Sentai";
  ASSERT_TRUE(SyncNow());
  Frames(60);
  EXPECT_EQ(Shown(Told("CAR_FIRST_OF_BRAND-8")), 1) << "told twice";
  EXPECT_EQ(Shown(Told("CAR_FIRST_IN_GARAGE")), 1) << "told twice";
  page = OpenPage();
  ASSERT_NE(page, nullptr);
  makers = Row(page, Localize("CAR_FIRST_OF_BRAND-12-name"));
  ASSERT_NE(makers, nullptr) << "the makers' group does not open on the Dressler";
  EXPECT_EQ(Text(page->totalProgressLabel), "20%");
}

}  // namespace
