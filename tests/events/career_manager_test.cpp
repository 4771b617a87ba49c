/*
 * Tests which career messages are due, what licence each career stage rewards, and how car series
 * stages and their restrictions are looked up. The fixture attaches a fresh profile to the
 * settings before it resolves a manager. Tests then steer the managers by writing to that shared
 * profile and check what they return. The session counts stages and races from zero, message ids
 * from one.
 */
#include "events/career_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "cars/car_class_level_extensions.h"
#include "core/injector.h"
#include "events/restrictions/event_restrictions.h"
#include "platform/data_folders.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/text/localization.h"
#include "wire/CarClass.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTier.h"
#include "wire/CarSeries.h"
#include "wire/CarSeriesData.h"
#include "wire/CarSeriesSet.h"
#include "wire/CarSeriesSets.h"
#include "wire/Career.h"
#include "wire/EventRestrictions.h"

namespace {

// A profile in a data folder of its own; message texts come from a server table.
class CareerManagerTest : public ::testing::Test {
 protected:
  // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array. The
  // folders are set before anything is resolved, so that nothing built here starts from an earlier
  // test's folder.
  void SetUp() override {
    char pattern[] = "/tmp/strevo-career-XXXXXX";
    folder_ = mkdtemp(pattern);
    platform::SetCurrentFolders({folder_, folder_ / "cache"});
    DependencyInjector::ClearCache();
    settings_ = DependencyInjector::Resolve<Settings>();
    profile_ = New<Profile>(settings_.get(), 7, "hash");
    settings_->SetProfile(profile_);
    career_ = DependencyInjector::Resolve<CareerManager>();
    Localization::SetServerTexts(
        [](::Language, std::string_view key) -> std::optional<std::string> {
          if (key == "2-3-end-message" || key == "2-3-before-message" || key == "1-1-start-message")
            return "Hello";
          if (key == "1-1-start-next") return "Profile";
          return std::nullopt;
        });
  }
  void TearDown() override {
    Localization::SetServerTexts(nullptr);
    DependencyInjector::ClearCache();
    // The loader gets up to five seconds to finish before the folder goes; the error_code overload
    // below keeps a failed removal from throwing.
    Settings::Loader().Drain(std::chrono::seconds(5));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::filesystem::path folder_;
  Ptr<Settings> settings_;
  Ptr<Profile> profile_;
  Ptr<CareerManager> career_;
};

TEST_F(CareerManagerTest, MessageIdsAndPrefixes) {
  // The kind shows in the last digit, before as 0 and end as 1, so comparing ids tells which
  // message comes first.
  EXPECT_EQ(CareerManager::MessageId(2, 3, "end"), 2031);
  EXPECT_EQ(CareerManager::MessageId(2, 3, "before"), 2030);
  EXPECT_EQ(CareerManager::MessagePrefix(2, 3, "before"), "2-3-before");
  EXPECT_EQ(CareerManager::ForcedClanJoinMessageId(), "4-1-forcedClanJoin");
}

TEST(CareerStageExtenstionTest, AStageUnlocksTheClassesOfTheNextLevelUpToTheEighth) {
  // Stage 0 rewards level 1 and stage 7 level 8. Stage 8 would need a ninth level, so it and -1
  // give null, not an empty list.
  for (int32_t stage : {0, 3, 7}) {
    SCOPED_TRACE(stage);
    auto pairs = CareerStageExtenstion::LicenseReward(stage);
    ASSERT_TRUE(pairs);
    ASSERT_GT(pairs->Count(), 0u);
    for (const auto& pair : *pairs) {
      EXPECT_EQ(CarClassLevelExtensions::ToCarClassLevel(*pair),
                static_cast<wire::CarClassLevel>(stage + 1));
      EXPECT_NE(pair->CarClass(), wire::CarClass::FUN);
    }
  }
  EXPECT_FALSE(CareerStageExtenstion::LicenseReward(8));
  EXPECT_FALSE(CareerStageExtenstion::LicenseReward(-1));
}

TEST_F(CareerManagerTest, ALostRaceMarksItsMessagesSeenAndShowsNoEnd) {
  // Indexes 1 and 2 mean stage 2, race 3, whose end id is 2031. A loss leaves the last seen id one
  // short of it, at 2030.
  profile_->Session->CareerPrevStageIndex = 1;
  profile_->Session->CareerPrevRaceIndex = 2;
  int closed = 0;
  career_->ProcessRaceEnd(false, {{career_, [&] { ++closed; }}});
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(career_->LastSeenCareerMessageId(), 2030);
  // Before and start of that race are no longer due; its end is.
  EXPECT_GE(career_->LastSeenCareerMessageId(), CareerManager::MessageId(2, 3, "before"));
  EXPECT_LT(career_->LastSeenCareerMessageId(), CareerManager::MessageId(2, 3, "end"));
}

TEST_F(CareerManagerTest, MessageTestNeedsTheTextAndShowsTheProfileMessageEverySecondTime) {
  EXPECT_TRUE(career_->CheckIfCareerMessageShouldBeShown("2-3-end"));
  EXPECT_FALSE(career_->CheckIfCareerMessageShouldBeShown("5-1-end"));
  // The check changes state: this message has Profile as its next step in the server table, and
  // asking three times in a row gives shown, hidden, shown.
  std::vector<bool> shown;
  for (int i = 0; i < 3; ++i)
    shown.push_back(career_->CheckIfCareerMessageShouldBeShown("1-1-start"));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

TEST_F(CareerManagerTest, CarSeriesStagesByIndexAndTheirRestrictions) {
  auto set = New<wire::CarSeriesSet>();
  auto series = New<List<Ptr<wire::CarSeries>>>();
  auto stage = New<wire::CarSeries>();
  auto restrictions = New<wire::EventRestrictions>();
  auto brands = New<Set<int32_t>>();
  brands->Add(4);
  restrictions->SetCarBrands(brands);
  stage->SetRestrictions(restrictions);
  series->Add(stage);
  // A stage without restrictions: index 1 is valid, yet its restriction lookup comes back empty,
  // while index 2 is one past the end.
  series->Add(New<wire::CarSeries>());
  set->SetSeries(series);
  auto sets = New<wire::CarSeriesSets>();
  sets->SetSets(
      New<List<Ptr<wire::CarSeriesSet>>>(std::initializer_list<Ptr<wire::CarSeriesSet>>{set}));
  auto data = New<wire::CarSeriesData>();
  data->SetCarSeriesSets(sets);
  data->SetCurrentSet(0);
  profile_->CarSeriesData = data;

  auto manager = DependencyInjector::Resolve<CarSeriesManager>();
  EXPECT_EQ(manager->GetStageByIndex(0), stage);
  EXPECT_FALSE(manager->GetStageByIndex(2));
  EXPECT_FALSE(manager->GetStageByIndex(-1));
  EXPECT_FALSE(manager->GetStageRestriction(1));  // no restrictions
  auto view = manager->GetStageRestriction(0);
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->CarBrandRestricted);
  EXPECT_TRUE(view->CarBrandPassed);
  EXPECT_EQ(view->CarBrandsRequired, (std::vector<int32_t>{4}));
}

}  // namespace
