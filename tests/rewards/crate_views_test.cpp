// The crate views: the shop's crates tile with its buy buttons and milestone tracks, the
// information screen's drop chances and car carousels, and the lobby's free-crate countdown,
// on the real templates with a server client that records what the views send.
#include "rewards/crates/crate_views.h"

#include <gtest/gtest.h>
#include "player/notification_manager.h"

#include <filesystem>
#include <optional>

#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/feature_tiles.h"
#include "net/answer_lost.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/crates/crates.h"
#include "rewards/crates/crates_info_screen.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/shop_scroll_lootboxes.h"
#include "shop/recording_client.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/timer.h"
#include "wire/BuyCrateRequest.h"
#include "wire/BuyCrateResponse.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/ClaimCrateRewardRequest.h"
#include "wire/ClaimCrateRewardResponse.h"
#include "wire/Config.h"
#include "wire/CrateConfig.h"
#include "wire/CrateContentOption.h"
#include "wire/InventoryItem.h"
#include "wire/OpenCratesInfo.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/Tier.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"

namespace {

using Crates::CarsCarouselView;
using Crates::CratePurchasingRewardInfo;
using Crates::CratesInfoScreen;
using Crates::CratesView;

// The weight is relative, not a percentage: the screen shows it as a share of the sum of the
// options' weights. A weight of 15 among options that sum to 40 reads "37.50%".
Ptr<wire::CrateContentOption> Option(int32_t weight, Ptr<wire::Prize> prize) {
  auto option = New<wire::CrateContentOption>();
  option->SetProbability(weight);
  option->SetPrize(std::move(prize));
  return option;
}

Ptr<wire::Prize> Funds(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(amount);
  return prize;
}

Ptr<wire::Prize> PremiumFunds(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetPremiumFunds(amount);
  return prize;
}

Ptr<wire::Prize> Blueprint(int32_t plusPoints) {
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetPlusPoints(plusPoints);
  auto prize = New<wire::Prize>();
  prize->SetBlueprints(New<List<Ptr<wire::UpgradeBlueprint>>>());
  prize->Blueprints()->Add(blueprint);
  return prize;
}

Ptr<wire::Prize> Suspension(wire::SuspensionTuningLevel level) {
  auto upgrade = New<wire::SuspensionTuningUpgrade>();
  upgrade->SetLevel(level);
  auto prize = New<wire::Prize>();
  prize->SetSuspensionUpgrades(New<List<Ptr<wire::SuspensionTuningUpgrade>>>());
  prize->SuspensionUpgrades()->Add(upgrade);
  return prize;
}

// Only the id is set here. Class and tier come from the catalogue, so a test that expects a class
// icon needs the id to be added with AddCar first.
Ptr<wire::Prize> Car(int32_t carId) {
  auto car = New<wire::PrizeCar>();
  car->SetCarId(carId);
  auto prize = New<wire::Prize>();
  prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  prize->PrizeCars()->Add(car);
  return prize;
}

Ptr<Set<int32_t>> Ids(std::initializer_list<int32_t> ids) {
  auto set = New<Set<int32_t>>();
  for (int32_t id : ids) set->Add(id);
  return set;
}

// Sets up a profile, a crate configuration and three catalogue cars, and swaps in the recording
// client. A test usually adjusts `config` or calls Opened first, then builds the view with Tile,
// and answers the recorded requests by hand. Nothing answers on its own, so a request stays
// pending until the test calls Answer, Fail or Lose.
class CrateViewsTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    // The asset folders are linked whole, while the screens named below are copied by file name
    // into the test folder. These filesystem calls throw when the target already exists, so each
    // test needs a root of its own.
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards", root_ / "rewards");
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/shop", root_ / "shop");
    for (const char* screen :
         {"Screen-CratesInfo.yaml", "Screen-MultiRewardPopup.yaml", "View-BoxReward.yaml"})
      fs::copy_file(ui::testing::SourceDir() + "/assets/rewards/" + screen,
                    root_ / "test" / screen);
    fs::copy_file(ui::testing::SourceDir() + "/assets/shop/Screen-ConfirmPurchase.yaml",
                  root_ / "test" / "Screen-ConfirmPurchase.yaml");
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    // Enough for ten crates at 450, which leaves the 550 that the purchase tests expect.
    settings->Profile()->Thrift()->SetPremiumFunds(1000);
    client = shop_testing::RecordingClient::Install();
    config = New<wire::CrateConfig>();
    config->SetFreeCrateCoolDown(24 * 3600);
    config->SetCrateGoldPrice(50);
    config->SetCrate10GoldPrice(450);
    // The milestones of the three tracks, in track order. The tests work the first track's
    // progress out from the 5, so changing it changes the expected fills and the "every 5 crates"
    // text.
    config->SetCratesBeforeBlueprintsAward(5);
    config->SetCratesBeforeCarAward(25);
    config->SetCratesBeforeFeatureCarAward(100);
    config->SetRewardedAvailableCarsIds(Ids({1, 2}));
    auto record = New<wire::Config>();
    record->SetCrateConfig(config);
    settings->Config()->Update(record);
    // Car 1 shares its class with car 2 and its tier with car 3, while cars 2 and 3 differ in
    // both. The drop chance test depends on exactly this mix.
    AddCar(1, "Arvo", "Kestrel", wire::Tier::STREET, wire::CarClass::COMPACT_SPORTS);
    AddCar(2, "Bellan", "Stratos", wire::Tier::RACE, wire::CarClass::COMPACT_SPORTS);
    AddCar(3, "Corvan", "Vela", wire::Tier::STREET, wire::CarClass::STREET_RACER);
  }
  void TearDown() override {
    // The recorded requests are dropped before the base fixture tears down the rest. gtest runs
    // TearDown even when SetUp failed, so the client may still be null here.
    if (client) client->sent.clear();
    UiScreensTest::TearDown();
  }
  void AddCar(int32_t id, const char* brand, const char* model, wire::Tier tier,
              wire::CarClass cls) {
    auto car = New<wire::Car>();
    car->SetId(id);
    car->SetBrandName(brand);
    car->SetModel(model);
    car->SetTier(tier);
    car->SetCls(cls);
    settings->Cars()->AddCar(New<Cars::Car>(car));
  }
  // The crate state of the profile: crates opened and when the free crate was last opened.
  Ptr<wire::OpenCratesInfo> Opened(int32_t count, int64_t freeSecondsLeft) {
    auto info = New<wire::OpenCratesInfo>();
    info->SetCount(count);
    // Works back from the time left to the opening date. With a cooldown of 86400 s and 3600 s
    // left, the date is now - 82800, and adding the cooldown to it gives now + 3600. Zero seconds
    // left would put the end of the cooldown exactly at now.
    info->SetOpenFreeCrateDate(static_cast<int32_t>(settings->CurrentServerTimestamp() -
                                                    config->FreeCrateCoolDown() + freeSecondsLeft));
    // Replaces whatever crate state the profile had. The caller gets the same object back and can
    // go on adding unclaimed rewards to it, which has to happen before Tile if the tile is to show
    // them from the start.
    settings->Profile()->Thrift()->SetOpenCratesInfo(info);
    return info;
  }
  // Loads the crates tile straight onto the canvas, without a shop screen around it, and runs two
  // frames before the test looks at it. Crate state and configuration should be in place before
  // the call. The tile stays until its object is destroyed, so a test that builds several destroys
  // each one first.
  CratesView* Tile() {
    Ui();
    auto* view = DependencyInjector::Resolve<ProductTileLoader>()->LoadLootboxes(
        Ui().Canvas()->GameObject());
    Frames(2);
    return view;
  }
  // Asks for the whole chain of parents, so a label inside a hidden group counts as not shown. An
  // unset reference also counts as not shown rather than crashing.
  static bool Shows(const Ref<UiText>& label) {
    return label && label->GameObject()->ActiveInHierarchy();
  }
  static bool Shows(SceneObject* object) { return object && object->ActiveInHierarchy(); }

  Ptr<Settings> settings;
  Ptr<shop_testing::RecordingClient> client;
  // The same object sits inside the configuration record, so tests change it after SetUp and
  // expect the views built later to follow.
  Ptr<wire::CrateConfig> config;
};

// The profile starts without any crate state, and that counts as a free crate being due.
TEST_F(CrateViewsTest, TheSingleButtonIsFreeWhenDueAndOtherwiseCountsDownToFree) {
  // Due: "Free" and no price.
  auto* due = Tile();
  ASSERT_NE(due, nullptr);
  auto* one = due->buyCrateButton.get();
  EXPECT_TRUE(one->ShowingFree());
  EXPECT_TRUE(Shows(one->freeLabel));
  EXPECT_EQ(one->freeLabel->Text(), "Free");
  EXPECT_FALSE(Shows(one->priceLabel));
  EXPECT_EQ(due->buyCratesButton->priceLabel->Text(), std::string(UiFormat::GOLD_ICON_SDF) + "450");
  EXPECT_EQ(due->buyCratesButton->cratesCountLabel->Text(), "Open 10");
  // The first tile goes before the second is built, so that only one set of buttons is on the
  // canvas.
  Destroy(due->GameObject());

  // Two seconds left: the price with a countdown to then, which turns into "Free" at its end.
  Opened(0, 2);
  auto* waiting = Tile();
  one = waiting->buyCrateButton.get();
  EXPECT_FALSE(one->ShowingFree());
  EXPECT_TRUE(Shows(one->priceLabel));
  EXPECT_EQ(one->priceLabel->Text(), std::string(UiFormat::GOLD_ICON_SDF) + "50");
  EXPECT_FALSE(Shows(one->freeLabel));
  ASSERT_TRUE(Shows(one->freeBoxTimeLeft->GameObject()));
  // The timer holds the moment the countdown ends, as a server time, not the seconds that remain.
  EXPECT_EQ(one->freeBoxTimeLeft->EndTime(), settings->CurrentServerTimestamp() + 2);
  // The profile is not touched and the tile is not rebuilt: the button has to switch over by
  // itself when its timer runs out.
  EXPECT_TRUE(Until([&] { return one->ShowingFree(); }));
  EXPECT_TRUE(Shows(one->freeLabel));
  EXPECT_FALSE(Shows(one->priceLabel));
  EXPECT_FALSE(Shows(one->freeBoxTimeLeft->GameObject()));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_crates_tile.png");
}

// Stands in for the notification manager and keeps what it is asked to send. It does not call the
// base method, so nothing is passed on from here.
class RecordingNotifications : public NotificationManager {
 public:
  struct Sent {
    int32_t id;
    std::string header, text;
    int32_t delay;
  };
  std::vector<Sent> sent;
  void SendNotification(int32_t id, const std::string& header, const std::string& text,
                        int32_t delay) override {
    sent.push_back({id, header, text, delay});
  }
};

// The free crate's reminder takes the elite gift box's id, so one replaces the other; a crate
// that is due schedules nothing, and a claimed free crate schedules the next one.
TEST_F(CrateViewsTest, TheFreeCrateReminderIsScheduledForTheTimeLeft) {
  auto notifications = New<RecordingNotifications>();
  // Has to be in place before the tile is built, because the reminder is already scheduled by the
  // time Tile returns.
  DependencyInjector::ReplaceComponent<NotificationManager>(notifications);
  auto* due = Tile();
  ASSERT_NE(due, nullptr);
  EXPECT_TRUE(notifications->sent.empty());
  Destroy(due->GameObject());

  Opened(0, 3600);
  auto* waiting = Tile();
  ASSERT_NE(waiting, nullptr);
  ASSERT_EQ(notifications->sent.size(), 1u);
  EXPECT_EQ(notifications->sent[0].id, 3065);
  EXPECT_EQ(notifications->sent[0].header, Localize("pshHeaderFreeCrate"));
  EXPECT_EQ(notifications->sent[0].text, Localize("pshBodyFreeCrate"));
  EXPECT_EQ(notifications->sent[0].delay, 3600);
  // Fires the event directly, without a claim or an answer from the server. The profile therefore
  // keeps its opening date, and the second reminder has the same 3600 s delay as the first.
  waiting->crates->FreeCrateClaimed.Fire();
  ASSERT_EQ(notifications->sent.size(), 2u);
  EXPECT_EQ(notifications->sent[1].delay, 3600);
}

TEST_F(CrateViewsTest, ATrackShowsItsProgressOrItsClaimButtonWithTheUnclaimedCount) {
  struct Case {
    bool state;
    int32_t opened;
    int32_t unclaimed;
    bool bar, claim;
    float progress;
  };
  // The fill is the remainder over the milestone: 7 % 5 = 2 and 2 / 5 = 0.4, while 10 % 5 = 0
  // leaves it empty. It does not depend on the unclaimed count, and it is checked even where the
  // claim button hides the bar.
  const Case cases[] = {
      {false, 0, 0, true, false, 0.0f},  // no crate state: every track empty
      {true, 7, 0, true, false, 0.4f},   // 7 of a milestone of 5: 2 towards the next
      {true, 7, 1, false, true, 0.4f},   // a reward waits: the claim button and its badge
      {true, 10, 2, false, true, 0.0f},
  };
  for (const Case& c : cases) {
    // The case without crate state has to come first: Opened leaves its state on the profile, and
    // nothing in the loop takes it off again.
    if (c.state) {
      auto info = Opened(c.opened, 100);
      // Only the first track gets a list. The lists of the other two stay unset, which has to read
      // as nothing waiting, as the inner loop below checks.
      info->SetAvailableFirstRewards(New<List<Ptr<wire::Prize>>>());
      for (int i = 0; i < c.unclaimed; ++i) info->AvailableFirstRewards()->Add(Funds(1));
    }
    auto* tile = Tile();
    ASSERT_NE(tile, nullptr);
    CratePurchasingRewardInfo* first =
        tile->cratePurchasingRewards->firstCratePurchasingRewardInfo.get();
    SCOPED_TRACE(testing::Message() << "opened " << c.opened << ", unclaimed " << c.unclaimed);
    EXPECT_EQ(Shows(first->progressSlider.get()), c.bar);
    EXPECT_EQ(Shows(first->claimButton->GameObject()), c.claim);
    EXPECT_EQ(Shows(first->notice.get()), c.claim);
    if (c.claim) EXPECT_EQ(first->notClaimedRewardsLabel->Text(), std::to_string(c.unclaimed));
    EXPECT_FLOAT_EQ(first->progressFill->FillAmount(), c.progress);
    EXPECT_EQ(first->descriptionLabel->Text(),
              std::string(UiFormat::JOKER_ICON_SDF) + " Blueprints every 5 crates");
    // The other tracks have nothing waiting.
    for (CratePurchasingRewardInfo* other :
         {tile->cratePurchasingRewards->secondCratePurchasingRewardInfo.get(),
          tile->cratePurchasingRewards->thirdCratePurchasingRewardInfo.get()}) {
      EXPECT_TRUE(Shows(other->progressSlider.get()));
      EXPECT_FALSE(Shows(other->claimButton->GameObject()));
    }
    Destroy(tile->GameObject());
    Frames(1);
  }
}

// Follows one claim all the way: the click records a request, the hand-made answer brings a new
// crate state and one award, and both the popup and the track on the tile that is already open
// have to follow from it.
TEST_F(CrateViewsTest, AClickOnClaimSendsTheTracksIndexAndTheAnswerShowsTheRewards) {
  auto info = Opened(25, 100);
  info->SetAvailableSecondRewards(New<List<Ptr<wire::Prize>>>());
  info->AvailableSecondRewards()->Add(Car(2));
  auto* tile = Tile();
  CratePurchasingRewardInfo* car =
      tile->cratePurchasingRewards->secondCratePurchasingRewardInfo.get();
  ASSERT_TRUE(Shows(car->claimButton->GameObject()));
  Click(car->claimButton->GameObject());
  auto request = client->Last<wire::ClaimCrateRewardRequest>(wire::Operation::CLAIM_CRATE_REWARD);
  ASSERT_NE(request, nullptr);
  // The index counts from zero, so the second track sends 1.
  EXPECT_EQ(request->ClaimIndex(), 1);

  // The server takes the reward off the list.
  auto response = New<wire::ClaimCrateRewardResponse>();
  auto profile = New<wire::Profile>();
  // The count and the date match the old state, and only the list of waiting rewards is left out.
  // Whatever changes on the track is therefore due to the reward being gone. At 25 opened, the
  // track falls back to its progress bar.
  auto after = New<wire::OpenCratesInfo>();
  after->SetCount(25);
  after->SetOpenFreeCrateDate(info->OpenFreeCrateDate());
  profile->SetOpenCratesInfo(after);
  response->SetProfile(profile);
  auto award = New<wire::PrizeAwardResult>();
  // The popup is filled from the awards in the answer, not from the list the track held: the track
  // offered a car, the answer pays funds. Only the number of rewards is checked below.
  award->SetCollectedPrize(Funds(5000));
  response->SetRewards(New<List<Ptr<wire::PrizeAwardResult>>>());
  response->Rewards()->Add(award);
  client->Answer(response);
  MultiRewardPopupScreen* popup = nullptr;
  EXPECT_TRUE(Until([&] { return Ui().TryGetScreen(popup); }));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->RewardsList() ? popup->RewardsList()->Count() : 0, 1);
  EXPECT_FALSE(Shows(car->claimButton->GameObject()));
  EXPECT_TRUE(Shows(car->progressSlider.get()));
}

TEST_F(CrateViewsTest, AFailedClaimKeepsTheClaimButtonAndBadge) {
  auto info = Opened(5, 100);
  info->SetAvailableFirstRewards(New<List<Ptr<wire::Prize>>>());
  info->AvailableFirstRewards()->Add(Funds(1));
  auto* tile = Tile();
  CratePurchasingRewardInfo* first =
      tile->cratePurchasingRewards->firstCratePurchasingRewardInfo.get();
  Click(first->claimButton->GameObject());
  ASSERT_EQ(client->Count(wire::Operation::CLAIM_CRATE_REWARD), 1u);
  client->Fail(wire::ResponseError::TECHNICAL_ERROR);
  // The checks below are that nothing changes, so there is no condition to wait for. The frames
  // give an unwanted popup or a hidden button time to appear.
  Frames(5);
  EXPECT_TRUE(Shows(first->claimButton->GameObject()));
  EXPECT_TRUE(Shows(first->notice.get()));
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
}

// A claim whose answer was lost is not sent again. Found applied, the sync took the reward off
// the track, so the track shows its progress again instead of a claim button that can only be
// refused; when nothing tells, the track shows what the profile holds, and the player is told.
TEST_F(CrateViewsTest, AClaimWhoseAnswerWasLostShowsTheTrackAsTheSyncLeftIt) {
  const struct {
    AnswerLost::Outcome outcome;
    const char* told;
    bool claimLeft;
  } cases[] = {{AnswerLost::Outcome::Applied, "labelAnswerLostApplied", false},
               {AnswerLost::Outcome::Unknown, "labelAnswerLostUnknown", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    auto info = Opened(5, 100);
    info->SetAvailableFirstRewards(New<List<Ptr<wire::Prize>>>());
    info->AvailableFirstRewards()->Add(Funds(1));
    auto* tile = Tile();
    CratePurchasingRewardInfo* first =
        tile->cratePurchasingRewards->firstCratePurchasingRewardInfo.get();
    Click(first->claimButton->GameObject());
    ASSERT_EQ(client->Count(wire::Operation::CLAIM_CRATE_REWARD), 1u);
    // What the sync after the lost answer brought, when the server had applied the claim.
    if (c.outcome == AnswerLost::Outcome::Applied) info->AvailableFirstRewards()->RemoveAt(0);
    client->Lose(c.outcome);
    Frames(5);
    Alert* alert = Ui().GetAlert();
    ASSERT_TRUE(alert && alert->Shown());
    EXPECT_EQ(alert->message->Text(), Localize(c.told));
    alert->Positive();
    ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
    EXPECT_EQ(Shows(first->claimButton->GameObject()), c.claimLeft);
    EXPECT_EQ(Shows(first->notice.get()), c.claimLeft);
    EXPECT_EQ(Shows(first->progressSlider.get()), !c.claimLeft);
    EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
    // Still one request after the player has closed the message, so neither the loss nor the
    // button on the alert sent the claim again.
    EXPECT_EQ(client->Count(wire::Operation::CLAIM_CRATE_REWARD), 1u);
    // Count looks at all recorded requests. Without this the next round would find two claims
    // where it expects one.
    client->sent.clear();
    Destroy(tile->GameObject());
    Frames(1);
  }
}

TEST_F(CrateViewsTest, TenCratesBoughtAfterTheConfirmationCloseItBeforeTheirPrizesShow) {
  auto* tile = Tile();
  ASSERT_NE(tile, nullptr);
  Click(tile->buyCratesButton->GameObject());
  STV::ConfirmPurchaseScreen* confirm = nullptr;
  // The screen can be found before it is fully shown, so both are waited for. The && also keeps
  // Shown from being called while the pointer is still null.
  ASSERT_TRUE(Until([&] { return Ui().TryGetScreen(confirm) && confirm->Shown(); }));
  // The tile lies on the canvas above the screens here, so the confirmation is pressed in code.
  confirm->Confirm();
  ASSERT_TRUE(Until([&] { return client->Count(wire::Operation::CRATE_BUY) == 1; }));
  EXPECT_EQ(client->Last<wire::BuyCrateRequest>(wire::Operation::CRATE_BUY)->Count(), 10);

  auto response = New<wire::BuyCrateResponse>();
  auto profile = New<wire::Profile>();
  // The balance is the server's figure, 1000 - 450 = 550. The last check of the test expects the
  // profile to take it over from the answer.
  profile->SetPremiumFunds(550);
  response->SetProfile(profile);
  response->SetAwardResults(New<List<Ptr<wire::PrizeAwardResult>>>());
  for (int i = 0; i < 10; ++i) {
    auto award = New<wire::PrizeAwardResult>();
    award->SetCollectedPrize(Funds(100 * (i + 1)));
    response->AwardResults()->Add(award);
  }
  client->Answer(response);
  // The confirmation is waited out first and the prize screen only after that. Until stops at the
  // first frame that meets its condition, so neither wait needs a fixed number of frames.
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<STV::ConfirmPurchaseScreen>() == nullptr; }));
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<BoxRewardController>() != nullptr; }));
  EXPECT_EQ(settings->Profile()->PremiumFunds(), 550);
}

// Ten crates confirmed, and the answer lost: found applied (the sync brought the crates and the
// charge), or nothing tells. Either way the purchase is not sent again, so its confirmation
// closes and the player is told what became of it; buying again takes a fresh confirmation. A
// purchase the server refused keeps its confirmation, to try again.
TEST_F(CrateViewsTest, TenCratesWhoseAnswerWasLostCloseTheConfirmationAndSayWhatBecameOfThem) {
  struct Case {
    const char* name;
    std::optional<AnswerLost::Outcome> lost;  // none: refused by the server
    const char* told;
    bool stillOpen;
  };
  const Case cases[] = {
      {"applied", AnswerLost::Outcome::Applied, "labelAnswerLostApplied", false},
      {"unknown", AnswerLost::Outcome::Unknown, "labelAnswerLostUnknown", false},
      {"refused", std::nullopt, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The applied round ends at 550, so every round starts again from 1000. The crate state is
    // likewise set back to 3 opened, with the free crate not yet due.
    settings->Profile()->Thrift()->SetPremiumFunds(1000);
    Opened(3, 100);
    auto* tile = Tile();
    ASSERT_NE(tile, nullptr);
    Click(tile->buyCratesButton->GameObject());
    STV::ConfirmPurchaseScreen* confirm = nullptr;
    ASSERT_TRUE(Until([&] { return Ui().TryGetScreen(confirm) && confirm->Shown(); }));
    // The tile lies on the canvas above the screens here, so the confirmation is pressed in code.
    confirm->Confirm();
    ASSERT_TRUE(Until([&] { return client->Count(wire::Operation::CRATE_BUY) == 1; }));

    if (c.lost) {
      // The profile is brought up to date before the loss is reported, in the order a sync would
      // do it: 3 + 10 = 13 crates and 1000 - 450 = 550 funds. In the unknown case the profile
      // stays as it was.
      if (*c.lost == AnswerLost::Outcome::Applied) {
        // What the sync after the lost answer brought: ten more crates, 450 premium funds less.
        Opened(13, 100);
        settings->Profile()->Thrift()->SetPremiumFunds(550);
      }
      client->Lose(*c.lost);
    } else {
      client->Fail(wire::ResponseError::TECHNICAL_ERROR);
    }
    // A fixed run of frames instead of a wait, because in the refused case the confirmation has to
    // stay open, and in every case the prize screen has to stay away.
    Frames(30);
    EXPECT_EQ(Ui().GetScreen<STV::ConfirmPurchaseScreen>() != nullptr, c.stillOpen);
    EXPECT_EQ(Ui().GetScreen<BoxRewardController>(), nullptr);
    if (c.told) {
      Alert* alert = Ui().GetAlert();
      ASSERT_TRUE(alert && alert->Shown());
      EXPECT_EQ(alert->message->Text(), Localize(c.told));
      alert->Positive();
      ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
    }
    EXPECT_EQ(client->Count(wire::Operation::CRATE_BUY), 1u);
    if (c.stillOpen) {
      // Refused: confirming again buys again.
      confirm->Confirm();
      // The confirmation that stayed open has to work a second time, hence two requests. The
      // second one is never answered: the test closes the screen itself and the record is cleared
      // at the end of the round.
      EXPECT_TRUE(Until([&] { return client->Count(wire::Operation::CRATE_BUY) == 2; }));
      confirm->CloseScreen();
    } else {
      // A second press asks again before anything is sent.
      Click(tile->buyCratesButton->GameObject());
      // The pointer still holds the screen that has closed. TryGetScreen runs first and sets it to
      // the new one before Shown is called on it.
      EXPECT_TRUE(Until([&] { return Ui().TryGetScreen(confirm) && confirm->Shown(); }));
      EXPECT_EQ(client->Count(wire::Operation::CRATE_BUY), 1u);
      confirm->CloseScreen();
    }
    // An empty optional equals no outcome, so the refused case skips this block without a separate
    // check.
    if (c.lost == AnswerLost::Outcome::Applied) {
      // The tile was built at 3 opened crates and has not been rebuilt, so this shows that the
      // open track refreshed itself: 13 % 5 = 3, and 3 / 5 = 0.6.
      auto* first = tile->cratePurchasingRewards->firstCratePurchasingRewardInfo.get();
      EXPECT_FLOAT_EQ(first->progressFill->FillAmount(), 0.6f);  // 13 of a milestone of 5
    }
    // Closing takes effect over some frames. If the old confirmation were still there, the next
    // round could pick it up in place of its own.
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<STV::ConfirmPurchaseScreen>() == nullptr; }));
    client->sent.clear();
    Destroy(tile->GameObject());
    Frames(1);
  }
}

TEST_F(CrateViewsTest, ThePrizeListOfTheReportsNamesEachKindInOrder) {
  auto rewards = New<List<Ptr<RewardPrize>>>();
  auto car = New<wire::PrizeCar>();
  car->SetCarId(12);
  rewards->Add(New<RewardPrize>(car, nullptr, false));
  auto funds = New<PrizeViewWrappers::PrizeFunds>();
  funds->Amount = 500;
  rewards->Add(New<RewardPrize>(funds, nullptr, false));
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetCategory(wire::UpgradeCategory::ENGINE);
  rewards->Add(New<RewardPrize>(blueprint, nullptr, false));
  // A kind the reports do not name adds nothing.
  rewards->Add(New<RewardPrize>(New<PrizeViewWrappers::PrizeVipPoints>(), nullptr, false));
  // A car is written by its id, funds by their amount and a blueprint by its category. Every entry
  // ends with "; ", the last one included, so the text keeps a trailing space.
  EXPECT_EQ(Crates::CommonCratesView::GetRewardsList(rewards),
            "car: 12; funds: 500; blueprint: ENGINE; ");
}

// ---- the information screen ----

class CratesInfoScreenTest : public CrateViewsTest {
 protected:
  // Goes through the tile's own info button, as a player would. Contents, car ids and crate state
  // have to be set before the call, since both views are built inside it. The result is null when
  // the tile did not load or no screen was found, so callers check it first.
  CratesInfoScreen* OpenInfo() {
    auto* tile = Tile();
    if (!tile) return nullptr;
    tile_ = tile;
    Click(tile->dropInfoButton->GameObject());
    CratesInfoScreen* screen = nullptr;
    Until([&] { return Ui().TryGetScreen(screen) && screen->Shown(); });
    return screen;
  }
  static std::vector<std::string> Chances(const CratesInfoScreen& screen) {
    std::vector<std::string> texts;
    for (const auto& row : screen.dropChances->Rows()) texts.push_back(row->chanceLabel->Text());
    return texts;
  }
  // Kept so that a test can ask whether the tile is still there after the information screen has
  // closed.
  Ref<CratesView> tile_;
};

TEST_F(CratesInfoScreenTest, OtherPrizesComeBeforeGroupedRowsOfTheSameWeight) {
  config->SetContents(New<List<Ptr<wire::CrateContentOption>>>());
  // The weights add up to 100. The blueprint and the suspension upgrade join into one row of 30 +
  // 20 = 50, which ties with the funds at 50. The tie is the point: the funds row has to come
  // first.
  config->Contents()->Add(Option(50, Funds(1000)));
  config->Contents()->Add(Option(30, Blueprint(2)));
  config->Contents()->Add(Option(20, Suspension(wire::SuspensionTuningLevel::MEDIUM)));
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->dropChances->TotalProbability(), 100);
  EXPECT_EQ(Chances(*screen), (std::vector<std::string>{"50.00%", "50.00%"}));
  const auto& rows = screen->dropChances->Rows();
  EXPECT_NE(rows[0]->icon->Picture(), rows[1]->icon->Picture());
  EXPECT_FALSE(rows[1]->icon->Picture().empty());  // the blueprint's icon
  // The configuration keeps its own weights.
  EXPECT_EQ((*config->Contents())[1]->Probability(), 30);
}

TEST_F(CratesInfoScreenTest, CarsOfOneClassAndTierShareARowAndPremiumFundsHaveNoIcon) {
  config->SetContents(New<List<Ptr<wire::CrateContentOption>>>());
  // Cars 2 (race, compact sports) and 3 (street, street racer) have the same sum.
  config->Contents()->Add(Option(10, Car(2)));
  config->Contents()->Add(Option(15, PremiumFunds(50)));
  config->Contents()->Add(Option(10, Car(3)));
  config->Contents()->Add(Option(5, Car(1)));
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Chances(*screen), (std::vector<std::string>{"50.00%", "37.50%", "12.50%"}));
  const auto& rows = screen->dropChances->Rows();
  // The merged row shows the first car's class, the premium funds no icon at all.
  EXPECT_EQ(rows[0]->icon->Picture(), "sprites/Main/Class_compact sports-race");
  EXPECT_EQ(rows[1]->icon->Picture(), "");
  EXPECT_EQ(rows[2]->icon->Picture(), "sprites/Main/Class_compact sports-street");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_crates_info.png");
}

TEST_F(CratesInfoScreenTest, ACarouselOfOneCarSetsNothingAndTwoCarsTakeTurns) {
  // One car gives nothing to scroll to, so the first carousel does not start and its labels stay
  // empty. The second gets two, the fewest that can take turns.
  config->SetRewardedCarsIds(Ids({1}));
  config->SetRewardedFeaturedCarsIds(Ids({2, 3}));
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  CarsCarouselView* single = screen->firstCarsCarouselView.get();
  EXPECT_FALSE(single->IsScrolling());
  EXPECT_EQ(single->currentCarModelLabel->Text(), "");

  CarsCarouselView* pair = screen->secondCarsCarouselView.get();
  EXPECT_TRUE(pair->IsScrolling());
  EXPECT_EQ(pair->currentCarModelLabel->Text(), "Stratos");
  EXPECT_EQ(pair->currentCarBrandLabel->Text(), "Bellan");
  // The carousel has two pictures that swap roles, so a change of the shown picture marks a
  // finished slide. With two cars, the second slide brings back both the first picture and the
  // first car.
  UiPicture* firstShown = pair->ShownPicture();
  // After one delay and one slide the other picture is in the centre, naming the other car.
  EXPECT_TRUE(Until([&] { return pair->ShownPicture() != firstShown; }));
  EXPECT_EQ(pair->currentCarModelLabel->Text(), "Vela");
  EXPECT_FLOAT_EQ(pair->ShownPicture()->GameObject()->GetComponent<UiRect>()->Pos().x, 0.0f);
  EXPECT_TRUE(Until([&] { return pair->ShownPicture() == firstShown; }));
  EXPECT_EQ(pair->currentCarModelLabel->Text(), "Stratos");
}

// An offline catalogue car carries its maker as a brand number alone; the carousel still names
// the maker above the model.
TEST_F(CratesInfoScreenTest, TheCarouselNamesAnOfflineCarsMaker) {
  // Two cars, because a carousel of one sets no labels at all. Both have the same model and brand
  // number, so the checks hold whichever is shown first.
  for (int32_t id : {4, 5}) {
    AddCar(id, "", "Kazen R", wire::Tier::STREET, wire::CarClass::COMPACT_SPORTS);
    settings->Cars()->Item(id)->Thrift()->SetBrandId(1);
  }
  config->SetRewardedFeaturedCarsIds(Ids({4, 5}));
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  CarsCarouselView* pair = screen->secondCarsCarouselView.get();
  EXPECT_EQ(pair->currentCarModelLabel->Text(), "Kazen R");
  EXPECT_EQ(pair->currentCarBrandLabel->Text(), Localize("brand_1"));
  // Guards the comparison above: two empty texts would be equal as well.
  EXPECT_FALSE(pair->currentCarBrandLabel->Text().empty());
}

TEST_F(CratesInfoScreenTest, StoppingInTheMiddleOfASlidePutsBothPicturesBackInTheirPlaces) {
  config->SetRewardedFeaturedCarsIds(Ids({2, 3}));
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  CarsCarouselView* pair = screen->secondCarsCarouselView.get();
  UiRect* shown = pair->ShownPicture()->GameObject()->GetComponent<UiRect>();
  UiRect* waiting = pair->WaitingPicture()->GameObject()->GetComponent<UiRect>();
  // The resting places are read before the first slide starts, while the carousel is still waiting
  // out its delay.
  const glm::vec2 shownAt = shown->Pos(), waitingAt = waiting->Pos();
  ASSERT_TRUE(Until([&] { return shown->Pos().x < shownAt.x - 1; }));  // sliding
  // Stopping undoes the slide instead of finishing it: the picture that had begun to leave returns
  // to where it was, and the other goes back to its waiting place.
  pair->StopScrolling();
  EXPECT_EQ(shown->Pos(), shownAt);
  EXPECT_EQ(waiting->Pos(), waitingAt);
  EXPECT_FALSE(pair->IsScrolling());
}

TEST_F(CratesInfoScreenTest, TheScreenShowsTheSameButtonsAndTracksAsTheTile) {
  // 7 opened gives 2 of 5 on the first track, and 100 s left keeps the single button on its price
  // instead of "Free".
  Opened(7, 100);
  auto* screen = OpenInfo();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->buyCrateButton->ShowingFree() == false);
  EXPECT_EQ(screen->buyCrateButton->priceLabel->Text(),
            std::string(UiFormat::GOLD_ICON_SDF) + "50");
  EXPECT_FLOAT_EQ(
      screen->cratePurchasingRewards->firstCratePurchasingRewardInfo->progressFill->FillAmount(),
      0.4f);
  // Back closes it and leaves the tile.
  Escape();
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<CratesInfoScreen>() == nullptr; }));
  EXPECT_TRUE(tile_);
}

// ---- the shop's strip and the lobby's countdown ----

TEST_F(CrateViewsTest, TheStripsCratesElementTakesTheTilesSize) {
  auto product = New<ShopScrollProductLootboxes>();
  Ui();
  // Build has to load the tile and set the product's Element as well. The size is then compared
  // with the tile's own, 1240 by 600.
  ShopScrollElement* element = product->Build(Ui().Canvas()->GameObject());
  ASSERT_NE(element, nullptr);
  ASSERT_TRUE(product->Element);
  ASSERT_NE(product->Element->CratesView(), nullptr);
  EXPECT_EQ(element->RectTransform()->Size(), glm::vec2(1240, 600));
}

TEST_F(CrateViewsTest, TheFreeCrateTimerEndsAtOnceWhenDueAndOtherwiseWhenItRunsOut) {
  Ui();
  auto object = SceneObject::Create("Countdown", Ui().Canvas()->GameObject());
  object->AddComponent<UiRect>();
  object->AddComponent<UiText>();
  auto timer = New<Crates::FreeCrateTimer>();
  timer->timer = object->AddComponent<Timer>().get();
  int started = 0, ended = 0;
  // Owned by the timer, not kept by it: a handler that kept its own event's owner would hold it
  // for good.
  timer->TimerStarted += {timer, [&] { ++started; }};
  timer->TimerEnded += {timer, [&] { ++ended; }};
  // With no time left, the end is reported within the call and no start is reported at all. A
  // listener that waits for the start first would miss this case.
  timer->InitTimer(0, settings->CurrentServerTimestamp());
  EXPECT_EQ(started, 0);
  EXPECT_EQ(ended, 1);
  timer->InitTimer(2, settings->CurrentServerTimestamp());
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(object->ActiveSelf());
  // The count goes to 2 because the call with no time left has already added one. The label's
  // object is hidden once the countdown is over.
  EXPECT_TRUE(Until([&] { return ended == 2; }));
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace

namespace {

TEST_F(CrateViewsTest, TheLobbysCratesTileCountsDownToTheFreeCrateThenSaysItIsReadyInGold) {
  auto record = New<wire::Config>();
  // The tile promises a free crate only while this switch is on. The new record also carries the
  // crate configuration, so the cooldown stays the one from SetUp.
  record->SetUseCrateInsteadPrizeBox(true);
  record->SetCrateConfig(config);
  settings->Config()->Update(record);
  Ui();
  auto tileObject = SceneObject::Create("Tile-Crates", Ui().Canvas()->GameObject());
  tileObject->AddComponent<UiRect>();
  auto line = SceneObject::Create("Label", tileObject.get());
  line->AddComponent<UiRect>();
  auto* label = line->AddComponent<UiText>().get();
  auto icon = SceneObject::Create("Icon", tileObject.get());
  icon->AddComponent<UiRect>();
  auto* picture = icon->AddComponent<UiPicture>().get();
  auto ready = SceneObject::Create("Ready", tileObject.get());
  ready->AddComponent<UiRect>();
  auto* tile = tileObject->AddComponent<CratesTile>().get();
  // The tile is put together by hand with only the parts this test looks at. `timerLine` stays
  // unset, and the countdown has to work without it.
  tile->timerText = label;
  tile->claimButtonImage = picture;
  tile->freeCrateAvailableLook = ready.get();
  const UiColor gold(0xFABF01FF), white(0xFFFFFFFF);
  tile->claimButtonAvailableColor = gold;
  tile->claimButtonUnavailableColor = white;
  // A colour that is neither of the two, so the check after Init can only pass if Init really sets
  // it.
  picture->color = UiColor(0x123456FF);
  tile->Init();
  EXPECT_EQ(picture->color, white);  // until the first update says otherwise
  tile->UpdateTile();
  EXPECT_EQ(label->Text(), "Free crate ready");  // never opened one
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(picture->color, gold);
  EXPECT_TRUE(ready->ActiveSelf());

  Opened(0, 2);
  tile->UpdateTile();
  EXPECT_EQ(picture->color, white);
  EXPECT_FALSE(ready->ActiveSelf());
  Frames(2);
  EXPECT_NE(label->Text().find("2s"), std::string::npos) << label->Text();
  // UpdateTile is not called again here. The countdown's own end has to bring back the text, the
  // gold and the ready look.
  EXPECT_TRUE(Until([&] { return label->Text() == "Free crate ready"; }));
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(picture->color, gold);
  EXPECT_TRUE(ready->ActiveSelf());

  // Opened 100 s ago with an hour's cooldown: 3500 s to go.
  Opened(0, config->FreeCrateCoolDown() - 100);
  // The crate was opened 100 s ago, so with the 86400 s cooldown from SetUp there are 86300 s
  // left.
  tile->UpdateTile();
  EXPECT_EQ(tile->TimeToFreeCrate(), config->FreeCrateCoolDown() - 100);
  EXPECT_EQ(picture->color, white);
}

// Where the shop sells prize boxes instead of crates (offline), the tile leads to the boxes and
// promises no free crate: its countdown line stays hidden, due or counting.
TEST_F(CrateViewsTest, WithoutCratesInTheShopTheLobbysCratesTilePromisesNoFreeCrate) {
  // Makes sure of the starting point: the record from SetUp never turns the switch on, so the shop
  // is still on prize boxes.
  ASSERT_FALSE(settings->Config()->UseCrateInsteadPrizeBox());
  Ui();
  auto tileObject = SceneObject::Create("Tile-Crates", Ui().Canvas()->GameObject());
  tileObject->AddComponent<UiRect>();
  auto line = SceneObject::Create("InfoLine0", tileObject.get());
  line->AddComponent<UiRect>();
  auto labelObject = SceneObject::Create("Label", line.get());
  labelObject->AddComponent<UiRect>();
  auto* label = labelObject->AddComponent<UiText>().get();
  auto* tile = tileObject->AddComponent<CratesTile>().get();
  // The label sits inside the line, so hiding the line hides the text with it. The checks
  // therefore look at the line, while the label goes on being updated.
  tile->timerText = label;
  tile->timerLine = line.get();
  auto icon = SceneObject::Create("Icon", tileObject.get());
  icon->AddComponent<UiRect>();
  auto* picture = icon->AddComponent<UiPicture>().get();
  tile->claimButtonImage = picture;
  tile->Init();
  tile->UpdateTile();
  EXPECT_FALSE(line->ActiveInHierarchy());                       // never opened one: due at once
  EXPECT_EQ(picture->color, tile->claimButtonUnavailableColor);  // and the crate not ready
  Opened(0, 2);
  tile->UpdateTile();
  EXPECT_FALSE(line->ActiveInHierarchy());
  // The text still changes behind the hidden line, which tells the test that the countdown has
  // ended. Only then does the last check prove that its end does not bring the line back.
  ASSERT_TRUE(Until([&] { return label->Text() == "Free crate ready"; }));
  EXPECT_FALSE(line->ActiveInHierarchy());
}

}  // namespace
