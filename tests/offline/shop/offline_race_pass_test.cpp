// The offline race pass counts the player's races towards its tasks, as the server does: a task
// of the race's kind gains its part, a completed task credits its XP once, XP past a tier's own
// raises the tier, and daily tasks start again after their renewal time.
#include <gtest/gtest.h>

#include <limits>

#include "core/application_event_dispatcher.h"
#include "offline/offline_lobby_requests_manager.h"
#include "offline/offline_world_fixture.h"
#include "offline/shop/offline_race_pass.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/RaceDetails.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskCategory.h"
#include "wire/RacePassTaskProgress.h"
#include "wire/RacePassTaskStatus.h"
#include "wire/RacePassTierInfo.h"
#include "wire/RatingLadderRaceEndResponse.h"

namespace {

using offline_testing::OfflineWorldTest;

class OfflineRacePassTest : public OfflineWorldTest {
 protected:
  void SetUp() override {
    OfflineWorldTest::SetUp();
    requests_ = New<OfflineLobbyRequestsManager>();
    DependencyInjector::InjectObject(*requests_);
  }
  wire::RacePassInfo& Info() { return *Record()->RacePassInfo(); }
  int32_t TierXP(int32_t position) {
    return (*settings_->RacePassConfig->TiersInfo())[static_cast<size_t>(position)]->TierXP();
  }
  Ptr<wire::RacePassTaskProgress> Progress(const std::string& id) {
    return Info().TaskProgress() ? Info().TaskProgress()->Get(id) : nullptr;
  }
  static Ptr<wire::RaceDetails> Run(wire::Distance distance) {
    auto run = New<wire::RaceDetails>();
    run->SetRaceTime(12000);
    run->SetDistance(distance);
    return run;
  }
  void WinCareer(wire::Distance distance = wire::Distance::DISTANCE_1_4) {
    requests_->OfflineModTimeForTests =
        std::numeric_limits<float>::max();  // the rival never got there
    requests_->EndRaceCareer("t", Run(distance), false, false, -1,
                             {{requests_, [](Ptr<wire::CareerRaceEndResponse>) {}}}, {});
  }
  Ptr<OfflineLobbyRequestsManager> requests_;
};

TEST_F(OfflineRacePassTest, TheSeasonHasQuestsAndDailyTasksThePlayerCanDo) {
  const auto& tasks = settings_->RacePassConfig->RacePassTasks();
  ASSERT_TRUE(tasks);
  int daily = 0, quests = 0;
  for (const auto& task : *tasks) {
    EXPECT_GT(task->XP(), 0) << task->TaskId();
    EXPECT_GT(task->Value(), 0) << task->TaskId();
    (task->RacePassTaskCategory() == wire::RacePassTaskCategory::DAILY ? daily : quests)++;
  }
  EXPECT_GT(daily, 0);
  EXPECT_GT(quests, 0);
  EXPECT_GT(Info().DailyTaskUpdateTime(), settings_->CurrentServerTimestamp());
}

// A won career race completes the daily career task: its XP goes into the bar, and past the
// tier's own XP it raises the tier; listeners hear of it with the old state still in place.
TEST_F(OfflineRacePassTest, AWonRaceCompletesItsTaskAndAdvancesThePass) {
  const int32_t tier = Info().CurrentTierIndex();
  const int32_t need = TierXP(tier - 1);
  Info().SetCurrentXp(need - 30);
  int32_t heardBefore = -1, heardAfter = -1;
  auto dispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  dispatcher->RacePassProfileUpdate +=
      {requests_, [&](const Ptr<Profile>& profile, const Ptr<wire::Profile>& update) {
         heardBefore = profile->Thrift()->RacePassInfo()->CurrentTierIndex();
         heardAfter = update->RacePassInfo()->CurrentTierIndex();
       }};

  WinCareer();

  auto career = Progress("offline.daily.career");
  ASSERT_TRUE(career);
  EXPECT_EQ(career->RacePassTaskStatus(), wire::RacePassTaskStatus::COMPLETE);
  EXPECT_EQ(Info().CurrentTierIndex(), tier + 1);
  EXPECT_EQ(Info().CurrentXp(), need - 30 + 100 - need);
  EXPECT_EQ(heardBefore, tier);
  EXPECT_EQ(heardAfter, tier + 1);
  // The other tasks of the race moved on without completing.
  EXPECT_EQ(Progress("offline.quest.career")->Value(), 1);
  EXPECT_EQ(Progress("offline.daily.quarter")->Value(), 1);
  EXPECT_EQ(Progress("offline.quest.drag")->Value(), 250);
  EXPECT_EQ(Progress("offline.quest.drag")->RacePassTaskStatus(),
            wire::RacePassTaskStatus::IN_PROGRESS);

  // A completed task pays once.
  const int32_t xp = Info().CurrentXp();
  WinCareer(wire::Distance::DISTANCE_1_8);
  EXPECT_EQ(Info().CurrentXp(), xp);
  EXPECT_EQ(Progress("offline.quest.career")->Value(), 2);
  EXPECT_EQ(Progress("offline.quest.drag")->Value(), 375);
  dispatcher->RacePassProfileUpdate.RemoveOwner(requests_.get());
}

// The ladder counts a race whether won or lost; a run the race never made counts nothing.
TEST_F(OfflineRacePassTest, ALostLadderRaceStillCountsAsTakingPart) {
  requests_->OfflineModTimeForTests = 1.0f;
  auto end = [&](Ptr<wire::RaceDetails> run) {
    requests_->EndRaceRatingLadder(
        "t", run, false, {{requests_, [](Ptr<wire::RatingLadderRaceEndResponse>) {}}}, {});
  };
  end(nullptr);
  EXPECT_FALSE(Progress("offline.daily.ladder"));
  const int32_t xp = Info().CurrentXp();
  end(Run(wire::Distance::DISTANCE_1_2));
  EXPECT_EQ(Progress("offline.daily.ladder")->Value(), 1);
  end(Run(wire::Distance::DISTANCE_1_2));
  EXPECT_EQ(Progress("offline.daily.ladder")->RacePassTaskStatus(),
            wire::RacePassTaskStatus::COMPLETE);
  EXPECT_EQ(Info().CurrentXp(), xp + 60);
  EXPECT_FALSE(Progress("offline.daily.career"));
}

// After the renewal time the daily tasks start again and the next renewal is a day on; the
// season's quests keep their progress.
TEST_F(OfflineRacePassTest, DailyTasksStartAgainAfterTheirRenewal) {
  WinCareer();
  ASSERT_EQ(Progress("offline.daily.career")->RacePassTaskStatus(),
            wire::RacePassTaskStatus::COMPLETE);
  const int32_t now = static_cast<int32_t>(settings_->CurrentServerTimestamp());
  Info().SetDailyTaskUpdateTime(now - 10);
  const int32_t xp = Info().CurrentXp(), tier = Info().CurrentTierIndex();

  WinCareer();

  EXPECT_EQ(Progress("offline.daily.career")->RacePassTaskStatus(),
            wire::RacePassTaskStatus::COMPLETE);
  EXPECT_EQ(Progress("offline.daily.quarter")->Value(), 1);
  EXPECT_EQ(Progress("offline.quest.career")->Value(), 2);
  EXPECT_GT(Info().CurrentTierIndex() * 10000 + Info().CurrentXp(), tier * 10000 + xp);
  EXPECT_GT(Info().DailyTaskUpdateTime(), now);
  EXPECT_LE(Info().DailyTaskUpdateTime(), now - 10 + OfflineRacePass::DaySeconds);
}

// At the last tier the bar stops full; a pass the player does not have counts nothing.
TEST_F(OfflineRacePassTest, TheLastTierKeepsItsBarFullAndAnUnavailablePassCountsNothing) {
  Info().SetCurrentTierIndex(OfflineRacePass::Tiers);
  Info().SetCurrentXp(TierXP(OfflineRacePass::Tiers - 1) - 1);
  WinCareer();
  EXPECT_EQ(Info().CurrentTierIndex(), OfflineRacePass::Tiers);
  EXPECT_EQ(Info().CurrentXp(), TierXP(OfflineRacePass::Tiers - 1));

  Info().SetAvailable(false);
  EXPECT_FALSE(OfflineRacePass::CountRace(*settings_, wire::EventType::CAREER,
                                          Run(wire::Distance::DISTANCE_1_4), true));
}

}  // namespace
