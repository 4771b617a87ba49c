// The prize roulette: the wheel starts at the speed of its won sector, slows at every sector
// and gap, and rests inside the won sector only after five turns; a won kind outside the wheel
// stops it in sector 0. A special prize that won the roulette opens it after the box opener,
// and the tap that closes it ends the opening.
#include "rewards/prize_boxes/rulet_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cars/purchase_slots_screen.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "ui/ui_test_fixture.h"
#include "upgrades/model/upgrade_fixtures.h"
#include "wire/InventoryItem.h"
#include "wire/PlayerCar.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxResponse.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"

namespace {

// Answers the pick of a special prize with a won roulette sector.
class RouletteBoxes : public PrizeBoxManager {
 public:
  void GetPrizeBox(int32_t id, wire::PrizeBoxType type, int32_t, bool,
                   Callback<int32_t, wire::PrizeBoxType, Ptr<wire::PrizeBoxResponse>> onSuccess,
                   Callback<Failure>) override {
    auto prize = New<wire::Prize>();
    prize->SetPremiumFunds(30);
    auto award = New<wire::PrizeAwardResult>();
    award->SetFullPrize(prize);
    award->SetCollectedPrize(prize);
    auto response = New<wire::PrizeBoxResponse>();
    response->SetAwardResult(award);
    response->SetWonRouletteSector(wire::PrizeRouletteSector::BLUEPRINT);
    onSuccess.Fire(id, type, response);
  }
};

class RuletControllerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards", root_ / "rewards");
    for (const char* name : {"View-BoxReward.yaml", "View-Rulet.yaml", "Screen-PurchaseSlots.yaml"})
      fs::copy_file(ui::testing::SourceDir() + "/assets/rewards/" + name, root_ / "test" / name);
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    // A current car: the decoy blueprints are drawn for it.
    settings->Cars()->AddCar(testing_upgrades::TestCar(7));
    auto car = New<wire::PlayerCar>();
    car->SetId(41);
    car->SetCarId(7);
    settings->Profile()->PlayerCars->Add(car);
    boxes = New<RouletteBoxes>();
    DependencyInjector::ReplaceComponent<PrizeBoxManager>(boxes);
  }
  static Ptr<RewardPrize> Gold(int32_t amount) {
    auto gold = New<PrizeViewWrappers::PrizePremiumFunds>();
    gold->Amount = amount;
    return New<RewardPrize>(gold, nullptr, false);
  }
  RuletController* Open(wire::PrizeRouletteSector sector) {
    auto* roulette = Ui().Open<RuletController>();
    if (!roulette) return nullptr;
    Until([&] { return roulette->Shown(); });
    roulette->Init(Gold(30), sector, false);
    return roulette;
  }
  Ptr<Settings> settings;
  Ptr<RouletteBoxes> boxes;
};

TEST_F(RuletControllerTest, TheWheelRestsInTheWonSectorAfterFiveTurnsAndSlowsOnTheWay) {
  struct Case {
    wire::PrizeRouletteSector won;
    int32_t sector;
  };
  for (const Case c :
       {Case{wire::PrizeRouletteSector::BLUEPRINT, 3}, Case{wire::PrizeRouletteSector::CAR, 0},
        Case{wire::PrizeRouletteSector::JOKER, 7},
        Case{static_cast<wire::PrizeRouletteSector>(42), 0}}) {
    SCOPED_TRACE(static_cast<int32_t>(c.won));
    RuletController* roulette = Open(c.won);
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(roulette->SectorNumber(), c.sector);
    EXPECT_FLOAT_EQ(roulette->Speed(), 480.0f + 12.0f * static_cast<float>(c.sector));
    EXPECT_FALSE(roulette->tapToCloseButton->Interactable());
    EXPECT_FALSE(roulette->showCloseHint->ActiveSelf());
    ASSERT_TRUE(Until([&] { return roulette->IsRotating(); }));
    // The speed only falls, never below one step, and the wheel turns five times first.
    float last = roulette->Speed();
    int frames = 0;
    while (roulette->IsRotating() && frames++ < 60 * 240) {
      roulette->ApplyDelta(1.0f / 60.0f);
      ASSERT_LE(roulette->Speed(), last);
      ASSERT_GE(roulette->Speed(), 6.0f);
      last = roulette->Speed();
    }
    ASSERT_FALSE(roulette->IsRotating());
    EXPECT_GE(roulette->RotationCounter(), 5);
    const auto& bounds = roulette->SectorBoundaries()[c.sector];
    // Sector i spans 2 + 45i to 43 + 45i degrees.
    EXPECT_FLOAT_EQ(bounds[0], 2.0f + 45.0f * static_cast<float>(c.sector));
    EXPECT_FLOAT_EQ(bounds[1], 43.0f + 45.0f * static_cast<float>(c.sector));
    EXPECT_GE(roulette->Angle(), bounds[0]);
    EXPECT_LE(roulette->Angle(), bounds[1]);
    EXPECT_EQ(roulette->sectorSprites[c.sector]->Color(), RuletController::yellowColor);
    // The prize, then the hint and the button that closes it.
    ASSERT_TRUE(Until([&] { return roulette->tapToCloseButton->Interactable(); }));
    EXPECT_TRUE(roulette->showReward->ActiveSelf());
    EXPECT_TRUE(roulette->showCloseHint->ActiveSelf());
    auto* gold =
        dynamic_cast<PrizeViewWrappers::PrizePremiumFunds*>(roulette->prizeGO->Shown().get());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Amount, 30);
    Click(roulette->tapToCloseButton->GameObject());
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RuletController>(); }));
  }
}

// A won prize with no room in storage: once the prize has shown, the slot purchase for it opens
// instead of the tap to close, and closing that closes the roulette too.
TEST_F(RuletControllerTest, APrizeWithoutRoomOffersItsSlotAndTheRouletteClosesWithIt) {
  auto* roulette = Ui().Open<RuletController>();
  ASSERT_NE(roulette, nullptr);
  ASSERT_TRUE(Until([&] { return roulette->Shown(); }));
  auto blueprint = New<wire::UpgradeBlueprint>();
  blueprint->SetPlusPoints(2);
  auto item = New<wire::InventoryItem>();
  item->SetId(77);
  roulette->Init(New<RewardPrize>(blueprint, item, true), wire::PrizeRouletteSector::BLUEPRINT,
                 true);
  ASSERT_TRUE(Until([&] { return roulette->IsRotating(); }));
  for (int frames = 0; roulette->IsRotating() && frames < 60 * 240; ++frames)
    roulette->ApplyDelta(1.0f / 60.0f);
  ASSERT_FALSE(roulette->IsRotating());
  PurchaseSlotsScreen* slots = nullptr;
  ASSERT_TRUE(
      Until([&] { return (slots = Ui().GetScreen<PurchaseSlotsScreen>()) && slots->Shown(); }));
  EXPECT_TRUE(slots->purchaseSlotView->GameObject()->ActiveSelf());
  EXPECT_FALSE(roulette->tapToCloseButton->Interactable());
  EXPECT_FALSE(roulette->showCloseHint->ActiveSelf());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseSlotsScreen>(); }));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RuletController>(); }));
}

TEST_F(RuletControllerTest, AWonRouletteOpensAfterTheBoxOpenerAndItsCloseEndsTheOpening) {
  auto box = New<wire::PrizeBox>();
  box->SetId(9);
  box->SetType(wire::PrizeBoxType::PRO);
  box->SetState(wire::PrizeBoxState::SPECIAL);
  settings->Profile()->PrizeBoxes()->Add(box);
  int closed = 0;
  boxes->ShowBoxRewards(9, wire::PrizeBoxType::PRO, nullptr, false,
                        {{Keep{boxes}, [&closed] { ++closed; }}}, nullptr);
  BoxRewardController* opener = nullptr;
  ASSERT_TRUE(
      Until([&] { return (opener = Ui().GetScreen<BoxRewardController>()) && opener->Shown(); }));
  Frames(60);
  Click(opener->treasureChest.get());
  ASSERT_TRUE(Until([&] { return opener->CardPressesAllowed() && Ui().IsInputEnabled(); }));
  Click(opener->item1.get());
  RuletController* roulette = nullptr;
  ASSERT_TRUE(Until([&] { return (roulette = Ui().GetScreen<RuletController>()) != nullptr; }));
  EXPECT_FALSE(Ui().GetScreen<BoxRewardController>());
  EXPECT_EQ(closed, 0);
  ASSERT_TRUE(Until([&] { return roulette->IsRotating(); }));
  EXPECT_EQ(roulette->SectorNumber(), 3);
  // The wheel slows over some twenty seconds.
  for (int i = 0; i < 6 && !roulette->tapToCloseButton->Interactable(); ++i)
    Until([&] { return roulette->tapToCloseButton->Interactable(); });
  ASSERT_TRUE(roulette->tapToCloseButton->Interactable());
  Frames(10);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_roulette.png");
  // The keys reach the button that closes it. Opened by a click, the first Return shows the
  // ring there and closes nothing; the second closes it.
  EXPECT_EQ(Ui().InputModule()->Selected(), roulette->tapToCloseButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(Ui().GetScreen<RuletController>(), roulette)
      << "the first Return after the mouse closed";
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RuletController>(); }));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(boxes->IsPrizeInProgress);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

}  // namespace
