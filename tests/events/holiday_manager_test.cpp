/*
 * Tests drive the holiday manager through a settings record, a profile and a client that holds its
 * requests: the configured window decides whether the holiday runs, a node table and a points
 * limit give the quest, and clicks on its nodes lead to an award request that the test answers or
 * fails itself. The fixture puts its own manager into the injector, so other components follow the
 * same holiday. The quest tests configure first, then initialise, swap the table and load the
 * profile again; a quest already kept in the profile is not drawn anew, so two of them clear it in
 * between.
 */
#include "events/holiday_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/atomic_file.h"
#include "player/config.h"
#include "shop/service_fixture.h"
#include "ui/sprites/sprite_manager.h"
#include "wire/Config.h"
#include "wire/HolidayQuestNodes.h"
#include "wire/HolidayQuests.h"
#include "wire/Price.h"
#include "wire/SpecialAppearance.h"
#include "wire/SpecialAppearanceConfig.h"
#include "wire/WantSpecialEventAwardRequest.h"
#include "wire/WantSpecialEventAwardResponse.h"
#include "wire/codec.h"

namespace {

using wire::SpecialAppearance;

// A holiday whose pictures exist and whose node table is given.
class PicturedHolidays : public HolidayManager {
 public:
  // Swaps the table only: a quest drawn earlier stays until the profile's quests are cleared and
  // OnProfileLoaded runs. The names go into a set, so a repeated one counts once.
  void UseNodes(std::initializer_list<std::string> names) {
    allNodes_ = New<wire::HolidayQuestNodes>();
    allNodes_->SetNodes(New<Set<std::string>>());
    for (const auto& name : names) allNodes_->Nodes()->Add(name);
  }

 protected:
  // Says yes whatever holiday is asked about, so the tests do not depend on picture files being
  // present.
  bool HolidayResourcesAvailable(SpecialAppearance) override { return true; }
};

class HolidayManagerTest : public shop_testing::ServiceTest {
 protected:
  // The base comes first, then the replacement, so whatever resolves HolidayManager afterwards
  // gets this instance. Init is left to the tests, which need their configuration in place before
  // it.
  void SetUp() override {
    ServiceTest::SetUp();
    holidays_ = New<PicturedHolidays>();
    DependencyInjector::ReplaceComponent<HolidayManager>(holidays_);
  }
  // Each call installs a new window, so one test can step through several. `points` limits how
  // many nodes a quest holds, and so does the table: 5 points over three names give 3 nodes.
  Ptr<wire::SpecialAppearanceConfig> Configure(int64_t starts, int64_t ends, int32_t points) {
    auto config = New<wire::SpecialAppearanceConfig>();
    config->SetSpecialAppearance(SpecialAppearance::XMAS_2020);
    config->SetStartDate(static_cast<int32_t>(starts));
    config->SetEndDate(static_cast<int32_t>(ends));
    config->SetPointsLimit(points);
    auto record = New<wire::Config>();
    record->SetSpecialAppearanceConfig(config);
    settings_->Config()->Update(record);
    return config;
  }
  Ptr<PicturedHolidays> holidays_;
};

// A node table is written in the compact protocol over whatever file was there; the game ships
// one with the lobby's hiding places.
TEST_F(HolidayManagerTest, ANodeTableIsSavedOverAnOldFileAndReadBack) {
  auto table = New<wire::HolidayQuestNodes>();
  table->SetNodes(New<Set<std::string>>());
  for (const char* name : {"Lobby/Tree", "Garage/Lamp"}) table->Nodes()->Add(name);
  const auto path = folder_ / "CONFIG-NODES";
  platform::WriteFileAtomically(path, "an older, longer file that must not survive");
  ASSERT_TRUE(HolidayConfigLoader::SaveFile(path, *table));
  // Decoding the raw bytes here checks the written format itself, apart from the loader's own
  // reading.
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto read = New<wire::HolidayQuestNodes>();
  wire::DecodeInto(*read, bytes);
  ASSERT_TRUE(read->Nodes());
  EXPECT_EQ(read->Nodes()->Count(), 2);
  EXPECT_TRUE(read->Nodes()->Contains("Garage/Lamp"));
  // A missing parent folder makes the save return false; no exception may escape.
  EXPECT_FALSE(HolidayConfigLoader::SaveFile(folder_ / "no" / "such" / "folder" / "x", *table));
  // LoadConfig takes no path: it gives the game's own table, not the file written above.
  Ptr<wire::HolidayQuestNodes> shipped = HolidayConfigLoader::LoadConfig();
  ASSERT_TRUE(shipped && shipped->Nodes());
  EXPECT_TRUE(shipped->Nodes()->Contains("mechanic_trade_car"));
  EXPECT_TRUE(shipped->Nodes()->Contains("crew_racer"));
}

TEST_F(HolidayManagerTest, BothBoundsAreExcluded) {
  Configure(Now(), Now() + 100, 3);
  EXPECT_FALSE(holidays_->IsHolidayActive());
  Configure(Now() - 100, Now(), 3);
  EXPECT_FALSE(holidays_->IsHolidayActive());
  EXPECT_FALSE(DependencyInjector::Resolve<SpriteManager>()->DuringChristmas());
  // One second on each side is the narrowest whole-second window with start < now < end.
  Configure(Now() - 1, Now() + 1, 3);
  EXPECT_TRUE(holidays_->IsActiveAndXmas());
  // The Christmas pictures follow the running holiday.
  EXPECT_TRUE(DependencyInjector::Resolve<SpriteManager>()->DuringChristmas());
  // The window still holds the present moment, but zero points leave no quest.
  Configure(Now() - 1, Now() + 1, 0);
  EXPECT_FALSE(holidays_->IsQuestConfigured());
}

TEST_F(HolidayManagerTest, AQuestOfDistinctNodesIsFoundAndTheLastOneAsksForTheAward) {
  Configure(Now() - 10, Now() + 1000, 5);
  holidays_->Init();  // the shipped table holds two hiding places
  EXPECT_EQ(holidays_->TotalNodes(), 2);
  settings_->Profile()->HolidayQuests = nullptr;  // drawn again from the table below
  holidays_->UseNodes({"a", "b", "c"});
  holidays_->OnProfileLoaded(settings_->Profile());
  EXPECT_EQ(holidays_->TotalNodes(), 3);  // the table has only three
  EXPECT_TRUE(holidays_->CanShowNode("a"));
  // Being shown is not being found: CanShowNode turns false, yet the first click on "a" below
  // still raises the count to 1.
  holidays_->NodeWasShown("a");
  EXPECT_FALSE(holidays_->CanShowNode("a"));

  std::vector<std::pair<int32_t, int32_t>> reported;
  Callback<int32_t, int32_t> progress{
      {Keep{client_}, [&](int32_t found, int32_t total) { reported.push_back({found, total}); }}};
  int rewarded = 0;
  Callback<Ptr<wire::Price>> reward{{Keep{client_}, [&](Ptr<wire::Price>) { ++rewarded; }}};
  holidays_->OnNodeClicked("a", progress, reward, {});
  // A second click on a found node reports the unchanged {1, 3}, while a name outside the quest
  // reports nothing.
  holidays_->OnNodeClicked("a", progress, reward, {});
  holidays_->OnNodeClicked("nowhere", progress, reward, {});
  holidays_->OnNodeClicked("b", progress, reward, {});
  EXPECT_EQ(reported, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 3}, {2, 3}}));
  EXPECT_TRUE(client_->sent.empty());
  holidays_->OnNodeClicked("c", progress, reward, {});
  auto request =
      client_->Last<wire::WantSpecialEventAwardRequest>(wire::Operation::SPECIAL_EVENT_WANT_AWARD);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->SpecialEvent(), SpecialAppearance::XMAS_2020);
  // Still three reports: the last node asks for the award instead of reporting {3, 3}.
  EXPECT_EQ(reported.size(), 3u);
  // The answer carries no price, yet the reward callback must fire, and just once.
  client_->Answer(New<wire::WantSpecialEventAwardResponse>());
  EXPECT_EQ(rewarded, 1);

  // A received award ends the quest for good.
  Record()->SetSpecialEventsAwards(New<Map<SpecialAppearance, Ptr<wire::Price>>>());
  Record()->SpecialEventsAwards()->Set(SpecialAppearance::XMAS_2020, New<wire::Price>());
  EXPECT_FALSE(holidays_->CanShowNode("b"));
}

// A refused award must not leave the quest done and unpaid: the last present leaves the screen
// and hides again, and finding it asks once more. A quest left so by an earlier run is reopened
// when it loads.
TEST_F(HolidayManagerTest, AFailedAwardHidesTheLastPresentAgainSoThatTheAwardIsAskedOnceMore) {
  Configure(Now() - 10, Now() + 1000, 5);
  holidays_->Init();
  settings_->Profile()->HolidayQuests = nullptr;
  holidays_->UseNodes({"a", "b"});
  holidays_->OnProfileLoaded(settings_->Profile());
  int rewarded = 0;
  Callback<Ptr<wire::Price>> reward{{Keep{client_}, [&](Ptr<wire::Price>) { ++rewarded; }}};
  int failed = 0;
  Callback<> failure{{Keep{client_}, [&] { ++failed; }}};
  holidays_->OnNodeClicked("a", {}, reward, failure);
  holidays_->NodeWasShown("b");
  holidays_->OnNodeClicked("b", {}, reward, failure);
  ASSERT_EQ(client_->Count(wire::Operation::SPECIAL_EVENT_WANT_AWARD), 1u);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(failed, 1) << "the tapped present must leave the screen";
  EXPECT_FALSE(holidays_->IsQuestDone());
  // The failure takes back only the last find: 2 finished nodes become 1, and "a" stays found.
  EXPECT_EQ(holidays_->FinishedNodes(), 1);
  EXPECT_FALSE(holidays_->CanShowNode("a"));
  // "b" was marked as shown before its click, so taking the find back has to clear that mark too.
  EXPECT_TRUE(holidays_->CanShowNode("b"));  // even in this run
  holidays_->OnNodeClicked("b", {}, reward, {});
  ASSERT_EQ(client_->Count(wire::Operation::SPECIAL_EVENT_WANT_AWARD), 2u);
  client_->Answer(New<wire::WantSpecialEventAwardResponse>());
  EXPECT_EQ(rewarded, 1);

  // A done quest without its award, as an earlier run left it: loading it hides "b" again.
  auto& progress =
      *settings_->Profile()->HolidayQuests->Progress()->Get(SpecialAppearance::XMAS_2020, nullptr);
  // Both finds are stored, but the record holds no award, which is what tells this state from a
  // paid quest.
  ASSERT_EQ(progress.Nodes()->Count(), 2u);
  holidays_->OnProfileLoaded(settings_->Profile());
  EXPECT_FALSE(holidays_->IsQuestDone());
  EXPECT_TRUE(holidays_->CanShowNode("b"));
  EXPECT_FALSE(holidays_->CanShowNode("a"));
}

TEST_F(HolidayManagerTest, TheDrawnQuestIsKeptWithTheProfile) {
  Configure(Now() - 10, Now() + 1000, 2);
  holidays_->Init();
  holidays_->UseNodes({"a", "b", "c", "d"});
  holidays_->OnProfileLoaded(settings_->Profile());
  auto drawn = settings_->Profile()->HolidayQuests->Quest()->Get(SpecialAppearance::XMAS_2020);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->Nodes()->Count(), 2);
  holidays_->OnProfileLoaded(settings_->Profile());
  // Compared with the quest held from before the second load, so a new draw fails here even if it
  // has two nodes again.
  EXPECT_EQ(settings_->Profile()->HolidayQuests->Quest()->Get(SpecialAppearance::XMAS_2020), drawn);
}

}  // namespace
