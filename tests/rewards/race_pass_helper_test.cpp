/*
 * Checks the race pass helper and the daily task countdown. The helper combines two sources, the
 * season's configuration in the settings and the player's progress in the profile record, and the
 * fixture keeps pointers to both so that a test can change them between calls. Updates are sent
 * through the response handler, as server answers carrying a profile, and the tests watch the
 * events and analytics that follow. The countdown tests advance frames on the fixture's clock and
 * answer or fail the sync requests by hand.
 */
#include "rewards/race_pass/race_pass_helper.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "net/requests/response_handler.h"
#include "rewards/race_pass/daily_tasks.h"
#include "services/analytics/analytics_manager.h"
#include "shop/service_fixture.h"
#include "ui/text/localization.h"
#include "wire/CarClassLevel.h"
#include "wire/CarClassTierCode.h"
#include "wire/Distance.h"
#include "wire/EventType.h"
#include "wire/ItemType.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/PurchaseVipStatusRequest.h"
#include "wire/PurchaseVipStatusResponse.h"
#include "wire/RacePassCompletedSeasonData.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTask.h"
#include "wire/RacePassTaskProgress.h"
#include "wire/RacePassTaskStatus.h"
#include "wire/RacePassTaskType.h"
#include "wire/RacePassTierInfo.h"
#include "wire/SyncResponse.h"
#include "wire/UnlockableContent.h"
#include "wire/UpgradeBlueprintType.h"

namespace {

using RacePass::RacePassHelper;
using wire::RacePassTaskStatus;

// Sets up an active season of three tiers and a player who has claimed nothing. The race pass
// content itself is not unlocked here, so a test that needs it calls Unlock first.
class RacePassHelperTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    helper_ = DependencyInjector::Resolve<RacePassHelper>();
    config_ = New<wire::RacePassConfig>();
    config_->SetActive(true);
    config_->SetTiersInfo(New<List<Ptr<wire::RacePassTierInfo>>>());
    // Tier totals differ so that a check can tell which tier a maximum came from.
    for (int xp : {100, 200, 300}) {
      auto tier = New<wire::RacePassTierInfo>();
      tier->SetTierXP(xp);
      config_->TiersInfo()->Add(tier);
    }
    config_->SetRacePassTasks(New<List<Ptr<wire::RacePassTask>>>());
    settings_->RacePassConfig = config_;
    info_ = New<wire::RacePassInfo>();
    info_->SetAvailable(true);
    // The sets and the map start empty but not null, because the tests add to them directly.
    info_->SetReceivedRewards(New<Set<int32_t>>());
    info_->SetReceivedPremiumRewards(New<Set<int32_t>>());
    info_->SetTaskProgress(New<Map<std::string, Ptr<wire::RacePassTaskProgress>>>());
    // The record shares this object with the fixture, so later changes through info_ are what the
    // helper reads.
    Record()->SetRacePassInfo(info_);
  }
  // Builds the content bit field: content c sits in byte c / 8 at bit c % 8, lowest bit first.
  // Content 10, for example, sets bit 2 of byte 1. The 16 bytes hold values from 0 to 127, and a
  // larger one would write past the end. A second call replaces what the first one unlocked
  // instead of adding to it.
  void Unlock(std::initializer_list<int> contents) {
    wire::Bytes bits(16, 0);
    for (int c : contents) bits[static_cast<size_t>(c / 8)] |= static_cast<uint8_t>(1 << (c % 8));
    Record()->SetUnlockedContent(bits);
  }
  // The task joins the season's configuration, which is what makes its id a known one when an
  // update arrives. The returned pointer is the same object, so a test can still change its
  // content, class or event afterwards.
  Ptr<wire::RacePassTask> Task(const std::string& id, wire::RacePassTaskType type, int32_t value) {
    auto task = New<wire::RacePassTask>();
    task->SetTaskId(id);
    task->SetTaskType(type);
    task->SetValue(value);
    task->SetRequiredContent(wire::UnlockableContent::RACE_PASS);
    config_->RacePassTasks()->Add(task);
    return task;
  }
  // Progress is filed under the task's id, the key that connects it with the configuration; the
  // task object itself holds no progress.
  void Progress(const std::string& id, int32_t value, RacePassTaskStatus status) {
    auto p = New<wire::RacePassTaskProgress>();
    p->SetValue(value);
    p->SetRacePassTaskStatus(status);
    info_->TaskProgress()->Set(id, p);
  }
  Ptr<RacePassHelper> helper_;
  Ptr<wire::RacePassConfig> config_;
  Ptr<wire::RacePassInfo> info_;
};

// The analytics events logged, by name.
class EventLog : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.push_back({name, attributes});
  }
  // Returns the attributes of the matching events in the order they were logged, and an empty list
  // when there were none, so a test checks the size before it reads an element.
  std::vector<nlohmann::json> Named(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& [n, a] : events)
      if (n == name) out.push_back(a);
    return out;
  }
};

TEST_F(RacePassHelperTest, TiersAreClampedAndUnclaimedPrizesCountBothTracks) {
  info_->SetCurrentTierIndex(3);
  auto progress = helper_->GetRacePassProgress();
  EXPECT_EQ(progress.CurrentTier, 3);
  // Tier 3 is the end of a three-tier season. There is no next tier, so 0 is reported, and the
  // maximum stays at the last tier's 300.
  EXPECT_EQ(progress.NextTier, 0);
  EXPECT_EQ(progress.MaxXP, 300);
  // An index outside the season is pulled back into 0 to 3: 7 reads as 3 and -2 as 0.
  info_->SetCurrentTierIndex(7);
  EXPECT_EQ(helper_->CurrentTier(), 3);
  info_->SetCurrentTierIndex(-2);
  EXPECT_EQ(helper_->CurrentTier(), 0);

  info_->SetCurrentTierIndex(3);
  // Received rewards are stored by zero-based index. With three tiers reached and index 0 claimed,
  // indexes 1 and 2 are left, which gives 2.
  info_->ReceivedRewards()->Add(0);
  EXPECT_EQ(helper_->NotClaimedRewardsCount(), 2);
  // Premium opens a second track of three rewards. One of them is claimed, so 2 more are added to
  // the 2 from the free track.
  info_->SetPremium(true);
  info_->ReceivedPremiumRewards()->Add(0);
  EXPECT_EQ(helper_->NotClaimedRewardsCount(), 4);
  EXPECT_FALSE(helper_->IsRacePassPassed());
  EXPECT_TRUE(helper_->HasReceivedPremiumReward(0));
}

TEST_F(RacePassHelperTest, TheSeasonCarAndAvailability) {
  auto premium = New<wire::Prize>();
  auto car = New<wire::PrizeCar>();
  car->SetCarId(42);
  premium->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  premium->PrizeCars()->Add(car);
  // The season car is looked for in the premium prize of the last tier, so the prize has to go
  // there and not on an earlier tier.
  config_->TiersInfo()->Items().back()->SetPremiumPrize(premium);
  EXPECT_EQ(helper_->GetCarId(), 42);
  // The season is active and the profile says available, yet the pass stays closed until its
  // content is unlocked.
  EXPECT_FALSE(helper_->IsRacePassAvailable());
  Unlock({static_cast<int>(wire::UnlockableContent::RACE_PASS)});
  EXPECT_TRUE(helper_->IsRacePassAvailable());
  EXPECT_TRUE(helper_->IsRacePassActive());
  info_->SetAvailable(false);
  EXPECT_FALSE(helper_->IsRacePassActive());
}

TEST_F(RacePassHelperTest, TaskRowsShowDistancesInMilesAndSortByProgress) {
  Unlock({static_cast<int>(wire::UnlockableContent::RACE_PASS)});
  auto drift = Task("drift", wire::RacePassTaskType::DRIVE_DRIFT_RACE, 5000);
  Progress("drift", 1200, RacePassTaskStatus::IN_PROGRESS);
  // Distances are stored in thousandths of a mile, so 1200 of 5000 becomes 1.2 of 5.0.
  auto [current, target] = helper_->GetProgress(*drift);
  EXPECT_FLOAT_EQ(current, 1.2f);
  EXPECT_FLOAT_EQ(target, 5.0f);

  // The order below rests on the shares: b has 8 of 10, or 0.8, while a has 1 of 2 and c has 2 of
  // 4, both 0.5. The tied rows come out in the order they were passed in.
  auto a = Task("a", wire::RacePassTaskType::WIN_EVENT_RACE, 2);
  Progress("a", 1, RacePassTaskStatus::IN_PROGRESS);
  auto b = Task("b", wire::RacePassTaskType::WIN_EVENT_RACE, 10);
  Progress("b", 8, RacePassTaskStatus::IN_PROGRESS);
  auto c = Task("c", wire::RacePassTaskType::WIN_EVENT_RACE, 4);
  Progress("c", 2, RacePassTaskStatus::IN_PROGRESS);
  auto done = Task("done", wire::RacePassTaskType::WIN_EVENT_RACE, 1);
  Progress("done", 1, RacePassTaskStatus::COMPLETE);
  auto locked = Task("locked", wire::RacePassTaskType::WIN_EVENT_RACE, 1);
  // This content was not unlocked above. The task's progress says COMPLETE, but missing content
  // takes precedence, so the row turns UNAVAILABLE and sorts last, even behind the finished task.
  locked->SetRequiredContent(wire::UnlockableContent::CUSTOMIZATION_TINT);
  Progress("locked", 1, RacePassTaskStatus::COMPLETE);
  // A completed task's row takes the update's value, in miles for a distance task.
  auto completed = helper_->GetCompletedTaskConfiguration(*drift, 5000);
  EXPECT_FLOAT_EQ(completed.CurrentProgress, 5.0f);
  EXPECT_FLOAT_EQ(completed.ProgressInPercent, 1.0f);
  EXPECT_EQ(completed.Status, RacePassTaskStatus::IN_PROGRESS);  // the update is not merged yet
  auto rows = helper_->FormTasksConfiguration({locked, done, a, b, c});
  std::vector<std::string> order;
  for (const auto& row : rows) order.push_back(row.TaskId);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "done", "locked"}));
  EXPECT_EQ(rows.back().Status, RacePassTaskStatus::UNAVAILABLE);
}

// A task row carries one badge per class of its required level; the XP animation runs from
// what was shown last to the tier and XP now, each bar as long as the current tier's.
TEST_F(RacePassHelperTest, TaskRowsCarryTheirClassBadgesAndTheBarAnimatesFromTheLastShown) {
  auto task = Task("class", wire::RacePassTaskType::WIN_EVENT_RACE, 3);
  // A_A1 spans two classes and needs two badges, in that order; S1 is a single class and gets one.
  task->SetRequiredCarLevel(wire::CarClassLevel::A_A1);
  EXPECT_EQ(helper_->GetTaskConfiguration(*task).CarClassIcons,
            (std::vector<std::string>{"sprites/CarClasses/A", "sprites/CarClasses/A1"}));
  task->SetRequiredCarLevel(wire::CarClassLevel::S1);
  EXPECT_EQ(helper_->GetTaskConfiguration(*task).CarClassIcons,
            (std::vector<std::string>{"sprites/CarClasses/S1"}));

  info_->SetCurrentTierIndex(2);
  info_->SetCurrentXp(150);
  // The arguments are the tier and XP shown last. They come back unchanged as the start of the
  // animation, while the target is read from the profile, here from tier 1 with 40 XP to tier 2
  // with 150 XP.
  auto anim = helper_->GetRacePassAnimationProgress(1, 40);
  EXPECT_EQ(anim.CurrentAnimatedTier, 1);
  EXPECT_EQ(anim.CurrentAnimatedXP, 40);
  EXPECT_EQ(anim.TargetTier, 2);
  EXPECT_EQ(anim.TargetXP, 150);
  EXPECT_EQ(anim.MaxTierXP, 200);
  EXPECT_FALSE(helper_->GetRacePassCarIcon());  // no season car
}

TEST_F(RacePassHelperTest, AnUpdateAnnouncesOnlyNewlyCompletedKnownTasks) {
  Task("t1", wire::RacePassTaskType::WIN_EVENT_RACE, 3);
  Task("t2", wire::RacePassTaskType::WIN_EVENT_RACE, 3);
  // Completed before the update, so its COMPLETE status is no news when the same task arrives
  // again.
  Progress("t2", 3, RacePassTaskStatus::COMPLETE);
  std::map<std::string, float> announced;
  int updated = 0;
  // Subscribe before the response is handled, because the events are raised while it is being
  // processed.
  helper_->TasksUpdated +=
      {Keep{client_}, [&](const std::map<std::string, float>& t) { announced = t; }};
  helper_->RacePassUpdated += {Keep{client_}, [&] { ++updated; }};

  // The analytics report the premium track the player had; the update does not carry it.
  info_->SetPremium(true);
  info_->SetCurrentTierIndex(1);
  auto reports = New<EventLog>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(reports);
  auto received = New<wire::RacePassInfo>();
  received->SetCurrentTierIndex(3);
  received->SetTaskProgress(New<Map<std::string, Ptr<wire::RacePassTaskProgress>>>());
  // Three completed tasks arrive, each for a different reason: t1 is newly complete, t2 was
  // complete already, and the third id is not in the configuration. Just t1 may be announced.
  for (const char* id : {"t1", "t2", "unknown"}) {
    auto p = New<wire::RacePassTaskProgress>();
    p->SetValue(3);
    p->SetRacePassTaskStatus(RacePassTaskStatus::COMPLETE);
    received->TaskProgress()->Set(id, p);
  }
  auto profile = New<wire::Profile>();
  profile->SetRacePassInfo(received);
  auto response = New<wire::PurchaseVipStatusResponse>();
  response->SetProfile(profile);
  // The purchase response merely carries the profile here; the race pass update comes from the
  // profile inside it.
  DependencyInjector::Resolve<ResponseHandler>()->Handle(New<wire::PurchaseVipStatusRequest>(),
                                                         response, {});
  EXPECT_EQ(announced, (std::map<std::string, float>{{"t1", 3.0f}}));
  EXPECT_EQ(updated, 1);
  ASSERT_EQ(reports->Named("Tier_up").size(), 1u);  // one report for a jump of two tiers
  EXPECT_EQ(reports->Named("Tier_up")[0].at("tier_lvl"), 3);
  EXPECT_EQ(reports->Named("Tier_up")[0].at("is_race_pass"), true);
  ASSERT_EQ(reports->Named("XP_received").size(), 1u);
  EXPECT_EQ(reports->Named("XP_received")[0].at("challenge_id"), "t1");
  // The received record never sets premium, so true here shows that the player's earlier state was
  // used.
  EXPECT_EQ(reports->Named("XP_received")[0].at("is_race_pass"), true);
}

// Only a record that carries the race pass state raises the race-pass update; one with the
// last completed season alone is merged without it.
TEST_F(RacePassHelperTest, ACompletedSeasonAloneRaisesNoRacePassUpdate) {
  int updated = 0;
  helper_->RacePassUpdated += {Keep{client_}, [&] { ++updated; }};
  auto profile = New<wire::Profile>();
  profile->SetRacePassCompletedSeasonData(New<wire::RacePassCompletedSeasonData>());
  auto response = New<wire::PurchaseVipStatusResponse>();
  response->SetProfile(profile);
  DependencyInjector::Resolve<ResponseHandler>()->Handle(New<wire::PurchaseVipStatusRequest>(),
                                                         response, {});
  EXPECT_EQ(updated, 0);
  EXPECT_TRUE(Record()->RacePassCompletedSeasonData());  // the season is merged all the same
}

}  // namespace

namespace {

TEST_F(RacePassHelperTest, TaskTextsCountDistancesInWholeMilesAndNameTheClassAsItIs) {
  // Language and texts are static state shared with other tests, so the test resets them before it
  // starts and again at the end.
  Localization::Reset();
  Localization::SetLanguage(Language::English);
  auto drift = Task("drift", wire::RacePassTaskType::DRIVE_DRIFT_RACE, 5000);
  EXPECT_EQ(helper_->GetTaskDescription(*drift), "Drive 5 miles in drift races");
  auto inClass = Task("class", wire::RacePassTaskType::DRIVE_DRAG_RACE_IN_CAR_CLASS, 2500);
  // The class is given by number, so its name is not spelled out below. The text is checked in two
  // parts instead: a fixed beginning, where 2500 is cut down to 2 whole miles, and the enum's name
  // somewhere in it.
  inClass->SetCarClassTierCode(static_cast<wire::CarClassTierCode>(1));
  std::string text = helper_->GetTaskDescription(*inClass);
  // Searching backwards from position 0 can match at the very start alone, which makes this a test
  // for the prefix.
  EXPECT_EQ(text.rfind("Drive 2 miles in drag races in class ", 0), 0u);
  EXPECT_NE(text.find(std::string(wire::EnumName(inClass->CarClassTierCode()))), std::string::npos);
  Localization::Reset();
}

// Each task type puts its names in the places its text asks for, in the singular for one; the
// orange item is followed by the blueprints word.
TEST_F(RacePassHelperTest, TaskTextsNameTheEventDistanceItemAndBlueprint) {
  Localization::Reset();
  Localization::SetLanguage(Language::English);
  using Type = wire::RacePassTaskType;
  struct Case {
    Type type;
    int32_t value;
    const char* text;
  };
  // Distances are cut to whole miles, not rounded, and the cut comes before the choice of
  // singular: 7999 reads as 7 miles and 1999 as 1 mile.
  const Case cases[] = {
      {Type::INSTALL_BLUEPRINT, 3, "Install 3 blue blueprints"},
      {Type::WIN_EVENT_RACE, 4, "Win 4 races in League tournament"},
      {Type::WIN_EVENT_RACE_WITH_DISTANCE, 2, "Win 2 races in League tournament over 1/4 mile"},
      {Type::WIN_RESOURCES, 5, "Win 5 orange blueprints"},
      {Type::WIN_RESOURCES_IN_EVENT_RACES, 6, "Win 6 orange blueprints in League tournament"},
      {Type::DRIVE_EVENT_RACE, 7999, "Drive 7 miles in League tournament"},
      // One race, mile, time or box reads in the singular.
      {Type::WIN_EVENT_RACE, 1, "Win 1 race in League tournament"},
      {Type::TAKE_PART_IN_EVENT, 1, "Take part in League tournament 1 time"},
      {Type::DRIVE_EVENT_RACE, 1999, "Drive 1 mile in League tournament"},
      {Type::OPEN_BOX, 1, "Open 1 prize box"},
      {Type::OPEN_BOX, 2, "Open 2 prize boxes"},
  };
  for (const auto& c : cases) {
    auto task = Task("text", c.type, c.value);
    // Each task gets all the names, whatever its type, so a text that picked up a name it does not
    // ask for would fail the comparison.
    task->SetEventType(wire::EventType::LEAGUE_LEADERBOARD);
    task->SetDistance(wire::Distance::DISTANCE_1_4);
    task->SetItemType(wire::ItemType::BLUEPRINT_ORANGE);
    task->SetUpgradeBlueprintType(wire::UpgradeBlueprintType::BLUE);
    EXPECT_EQ(helper_->GetTaskDescription(*task), c.text) << wire::EnumName(c.type);
  }
  Localization::Reset();
}

}  // namespace

namespace {

// The daily list counts down on the server clock, syncs once when the renewal comes and forms
// the list again only while the season runs.
class DailyTasksTest : public shop_testing::ServiceTest {
 protected:
  // The renewal is 2 seconds away and the season's end a day away, so a short run crosses the
  // first and stays well inside the second. The label is assigned by hand, as the list is built in
  // code.
  void SetUp() override {
    ServiceTest::SetUp();
    config_ = New<wire::RacePassConfig>();
    config_->SetEndTime(static_cast<int32_t>(Now() + 86400));
    settings_->RacePassConfig = config_;
    info_ = New<wire::RacePassInfo>();
    info_->SetDailyTaskUpdateTime(static_cast<int32_t>(Now() + 2));
    Record()->SetRacePassInfo(info_);
    list_ = SceneObject::Create("DailyTasks");
    label_ = list_->AddComponent<UiText>();
    daily_ = list_->AddComponent<RacePass::DailyTasks>();
    daily_->_dailyTasksTimer = label_;
    daily_->Recreating += {Keep{client_}, [this] { ++recreated_; }};
  }
  // The list is destroyed before the base class is torn down, the reverse of the order in SetUp.
  void TearDown() override {
    Destroy(list_.get());
    ServiceTest::TearDown();
  }
  // Counts 60 frames to a second and drops any fraction of a frame: 1.2 seconds is 72 frames.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime_.Frame();
  }
  Ptr<wire::RacePassConfig> config_;
  Ptr<wire::RacePassInfo> info_;
  Ptr<SceneObject> list_;
  Ptr<UiText> label_;
  Ptr<RacePass::DailyTasks> daily_;
  int recreated_ = 0;
};

TEST_F(DailyTasksTest, TheRenewalSyncsOnceAndRecreatesTheListWithinTheSeason) {
  // The fixture's clock starts on a whole minute: the first frame already shows the time left.
  ASSERT_EQ(Now() % 60, 0);
  runtime_.Frame();
  EXPECT_FALSE(label_->Text().empty());
  Run(1.2);
  EXPECT_FALSE(label_->Text().empty());
  // After 1.2 of the 2 seconds the renewal is still ahead, so nothing may have been sent.
  EXPECT_EQ(client_->Count(wire::Operation::SYNC), 0u);
  Run(2);
  EXPECT_TRUE(daily_->TimerEnded());
  Run(3);
  EXPECT_EQ(client_->Count(wire::Operation::SYNC), 1u);  // once, however long the answer takes
  // The new renewal time has to be in place before the answer is delivered. The answer here is
  // empty, so with the old time the countdown would still stand at its end.
  info_->SetDailyTaskUpdateTime(static_cast<int32_t>(Now() + 86400));
  client_->Answer(New<wire::SyncResponse>());
  EXPECT_EQ(recreated_, 1);
  EXPECT_FALSE(daily_->TimerEnded());

  // After the season's end the list stays as it is.
  info_->SetDailyTaskUpdateTime(static_cast<int32_t>(Now()));
  // The renewal is due again, but the season ended a second ago. The sync still goes out, making 2
  // in all, while its answer must not form the list again.
  config_->SetEndTime(static_cast<int32_t>(Now() - 1));
  Run(1.2);
  ASSERT_EQ(client_->Count(wire::Operation::SYNC), 2u);
  client_->Answer(New<wire::SyncResponse>());
  EXPECT_EQ(recreated_, 1);
  EXPECT_TRUE(daily_->TimerEnded());
}

// A renewal sync that fails is tried again a little later, and the list is formed again once
// one goes through, instead of the countdown standing at its end for good.
TEST_F(DailyTasksTest, AFailedRenewalSyncIsTriedAgainAndThenRecreatesTheList) {
  Run(3);
  ASSERT_TRUE(daily_->TimerEnded());
  ASSERT_EQ(client_->Count(wire::Operation::SYNC), 1u);
  // The failure has to clear the way for another request; the renewal time itself is unchanged and
  // still in the past.
  client_->Fail(wire::ResponseError::TECHNICAL_SERVER_FAILURE);
  // Not at once: a second later nothing more has been sent.
  Run(1);
  EXPECT_EQ(client_->Count(wire::Operation::SYNC), 1u);
  // One second of the wait has already passed, so this run goes a second beyond the retry time and
  // must see exactly one more request.
  Run(RacePass::DailyTasks::kRetrySeconds);
  ASSERT_EQ(client_->Count(wire::Operation::SYNC), 2u);
  info_->SetDailyTaskUpdateTime(static_cast<int32_t>(Now() + 86400));
  client_->Answer(New<wire::SyncResponse>());
  EXPECT_EQ(recreated_, 1);
  EXPECT_FALSE(daily_->TimerEnded());
}

}  // namespace
