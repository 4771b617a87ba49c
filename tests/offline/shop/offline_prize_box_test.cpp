#include "offline/shop/offline_prize_box_manager.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../../career/offline_lobby_fixture.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/box_reward_controller.h"
#include "rewards/prize_boxes/chest_popup_screen.h"
#include "rewards/prize_boxes/rulet_controller.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/products/product_tile_prizebox.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/Consumable.h"
#include "wire/InventoryItem.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeBox.h"
#include "wire/PrizeBoxResponse.h"
#include "wire/PrizeBoxState.h"
#include "wire/PrizeBoxType.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeRouletteSector.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"

namespace {

// What the player was shown, card by card, added up.
struct Shown {
  int32_t cash = 0, gold = 0;
  std::map<wire::Consumable, int32_t> kits;
  int32_t parts = 0;
  void Add(const Ptr<Object>& item) {
    if (auto funds = Cast<PrizeViewWrappers::PrizeFunds>(item)) cash += funds->Amount;
    if (auto premium = Cast<PrizeViewWrappers::PrizePremiumFunds>(item)) gold += premium->Amount;
    if (auto kit = Cast<wire::PrizeConsumable>(item)) kits[kit->Consumable()] += kit->Amount();
    if (Cast<wire::UpgradeBlueprint>(item)) ++parts;
  }
};

int32_t Blueprints(const Profile& profile) {
  int32_t n = 0;
  if (const auto& items = profile.Thrift()->InventoryItems())
    for (const auto& item : *items)
      if (item && item->HasUpgradeBlueprint()) ++n;
  return n;
}

class OfflinePrizeBoxTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  // The cash the top bar shows, after its currency sprite.
  std::string TopBarCash() {
    TopPanel* top = Ui().GetTopPanel();
    if (!top || !top->fundsLabel) return {};
    const std::string text = top->fundsLabel->Text();
    return text.substr(text.rfind(' ') + 1);
  }

  // The shop's basic box popup, opened by the top bar's plus button and the box tab.
  ChestPopupScreen* OpenBasicBoxPopup() {
    TopPanel* top = Ui().GetTopPanel();
    if (!top || !top->premiumShop) return nullptr;
    Click(top->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    if (!Until([&] {
          shop = Ui().GetScreen<ShopScrollMainScreen>();
          return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
        }))
      return nullptr;
    ShopScrollTab* tab = shop->tabs->TryGetTab("prizebox");
    if (!tab) return nullptr;
    Click(tab->GameObject());
    Frames(30);
    ProductTilePrizebox* basic = nullptr;
    for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
      if (auto* box = dynamic_cast<ShopScrollElementPrizeBox*>(element.get()); box && !basic)
        basic = box->Tile();
    if (!basic) return nullptr;
    Click(basic->button->GameObject());
    ChestPopupScreen* popup = nullptr;
    Until([&] {
      popup = Ui().GetScreen<ChestPopupScreen>();
      return popup && popup->Shown() && Ui().IsInputEnabled();
    });
    return popup;
  }

  // Buys the basic box from its popup and opens it by mouse to the end, with the shared random
  // source seeded so that the lucky card spins the roulette or not as `spins` says.
  void BuyAndOpenABasicBox(uint64_t seed, bool spins);
};

// The basic box's popup promises cash, kits, a chance at a part and a lucky card that may spin
// the roulette. Bought and opened by mouse, the box shows its rewards card by card, ends on
// three cards of which the player picks one, and the roulette follows when the pick spun it;
// the account then holds exactly what the cards showed.
void OfflinePrizeBoxTest::BuyAndOpenABasicBox(uint64_t seed, bool spins) {
  Player().SetPremiumFunds(100);
  Random::Shared().Seed(seed);
  ChestPopupScreen* popup = OpenBasicBoxPopup();
  ASSERT_NE(popup, nullptr);
  for (UiText* page : {popup->screen3_1Text.get(), popup->screen3_2Text.get(),
                       popup->screen4_1Text.get(), popup->screen4_2Text.get()}) {
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Text().empty());
  }
  const int32_t cash = Player().Funds();
  const int32_t gold = Player().PremiumFunds();
  const int32_t engineKits = Player().GetConsumable(wire::Consumable::ENGINE_UPGRADE_KIT);
  const int32_t nitroKits = Player().GetConsumable(wire::Consumable::NITROUS_KIT);
  const int32_t parts = Blueprints(Player());
  Click(popup->buyButton->GameObject());

  BoxRewardController* opener = nullptr;
  ASSERT_TRUE(Until([&] { return (opener = Ui().GetScreen<BoxRewardController>()) != nullptr; }));
  Shown shown;
  int32_t revealed = 0;
  for (int taps = 0; taps < 8 && !opener->CardPressesAllowed(); ++taps) {
    ASSERT_TRUE(Until([&] { return opener->WaitsForTap() || opener->CardPressesAllowed(); }));
    if (opener->CardPressesAllowed()) break;
    const int32_t remaining = opener->RemainingRewards();
    Click(opener->treasureChest.get());
    // With every reward shown, the tap turns the lucky card's three cards up.
    if (remaining == 0) break;
    ASSERT_TRUE(Until([&] {
      return opener->RemainingRewards() < remaining &&
             (opener->WaitsForTap() || opener->CardPressesAllowed());
    }));
    auto* card = opener->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
    ASSERT_NE(card, nullptr);
    shown.Add(card->Shown());
    ++revealed;
  }
  EXPECT_GE(revealed, 3) << "cash and two kits at least";
  // The lucky card: the box is still held, waiting for the pick.
  ASSERT_TRUE(Until([&] { return opener->CardPressesAllowed() && Ui().IsInputEnabled(); }))
      << "the box ends on three cards to pick from";
  ASSERT_EQ(Player().PrizeBoxes()->Count(), 1u);
  EXPECT_EQ((*Player().PrizeBoxes())[0]->State(), wire::PrizeBoxState::SPECIAL);
  auto* picked = opener->item1prizeCard->GetComponent<BoxPrizeSubcontroller>();
  const Object* before = picked->Shown().get();
  const std::string cashBeforePick = Format("{0:n0}", Player().Funds());
  ASSERT_EQ(TopBarCash(), cashBeforePick);
  Click(opener->item1.get());
  ASSERT_TRUE(Until([&] { return picked->ShowsRoulette() || picked->Shown().get() != before; }));
  const bool roulette = picked->ShowsRoulette();
  ASSERT_EQ(roulette, spins) << "the seed's pick";
  if (!roulette) shown.Add(picked->Shown());
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<BoxRewardController>(); }));
  if (roulette) {
    RuletController* wheel = nullptr;
    ASSERT_TRUE(Until([&] { return (wheel = Ui().GetScreen<RuletController>()) != nullptr; }));
    // The pick's answer has paid the roulette's cash, but the top bar keeps it back until the
    // wheel has stopped: the wallet must not give the win away.
    EXPECT_GT(Player().Funds(), 0);
    EXPECT_EQ(TopBarCash(), cashBeforePick) << "the cards' last picture";
    ASSERT_TRUE(Until([&] { return wheel->IsRotating(); }));
    EXPECT_EQ(TopBarCash(), cashBeforePick) << "while the wheel turns";
    // A profile update meanwhile (a sync's answer, a new mail) leaves the wallet held.
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnProfileUpdate(
        DependencyInjector::Resolve<Settings>()->Profile());
    Frames(2);
    EXPECT_TRUE(wheel->IsRotating());
    EXPECT_EQ(TopBarCash(), cashBeforePick) << "after a profile update while the wheel turns";
    // The wheel turns, stops in the won sector, shows the prize and only then can be closed.
    for (int i = 0; i < 6 && !wheel->showCloseHint->ActiveSelf(); ++i)
      Until([&] { return wheel->showCloseHint->ActiveSelf(); });
    ASSERT_TRUE(wheel->showCloseHint->ActiveSelf());
    EXPECT_TRUE(wheel->tapToCloseButton->Interactable());
    shown.Add(wheel->prizeGO->Shown());
    EXPECT_TRUE(Until([&] { return TopBarCash() == Format("{0:n0}", Player().Funds()); }))
        << "once stopped, the top bar counts up to the wallet: " << TopBarCash();
    Click(wheel->tapToCloseButton->GameObject());
  }

  EXPECT_EQ(Player().Funds() - cash, shown.cash);
  EXPECT_EQ(Player().PremiumFunds() - gold + 10, shown.gold) << "the box cost 10 gold";
  EXPECT_GT(shown.gold + shown.cash, 0);
  EXPECT_EQ(Player().GetConsumable(wire::Consumable::ENGINE_UPGRADE_KIT) - engineKits,
            shown.kits[wire::Consumable::ENGINE_UPGRADE_KIT]);
  EXPECT_EQ(Player().GetConsumable(wire::Consumable::NITROUS_KIT) - nitroKits,
            shown.kits[wire::Consumable::NITROUS_KIT]);
  EXPECT_EQ(Blueprints(Player()) - parts, shown.parts);
  EXPECT_EQ(Player().PrizeBoxes()->Count(), 0u) << "the pick takes the box away";
}

TEST_F(OfflinePrizeBoxTest, TheBasicBoxGivesWhatItsPopupPromisesAndPaysWhatItShows) {
  BuyAndOpenABasicBox(5, false);
}

TEST_F(OfflinePrizeBoxTest, ABasicBoxsLuckyCardThatSpinsTheRoulettePaysWhatTheWheelShows) {
  BuyAndOpenABasicBox(2, true);
}

// Over many openings the pro and elite boxes hold a part as often as their popups say (the
// elite box always, the pro box mostly), always for one of the player's cars and of the type's
// plus points, and the lucky card spins the roulette now and then, for its big cash.
TEST_F(OfflinePrizeBoxTest, PartsComeByTheBoxTypesChanceForThePlayersCarsAndTheCardMaySpin) {
  std::set<int32_t> cars;
  for (const auto& car : Player().PlayerCars->Items()) cars.insert(car->CarId());
  Random random(11);
  const struct {
    wire::PrizeBoxType type;
    int32_t stars;
    double chance;  // "Better parts, more often"; "The best parts the box can hold"
  } types[] = {{wire::PrizeBoxType::PRO, 2, 0.75}, {wire::PrizeBoxType::ELITE, 3, 1.0}};
  for (const auto& t : types) {
    int32_t withPart = 0;
    for (int i = 0; i < 200; ++i) {
      Ptr<wire::Prize> prize = OfflinePrizeBoxManager::OpeningOf(t.type, &Player(), random);
      const Ptr<wire::Prize> contents = OfflinePrizeBoxManager::ContentsOf(t.type);
      EXPECT_EQ(prize->Funds(), contents->Funds());
      EXPECT_EQ(prize->PremiumFunds(), contents->PremiumFunds());
      if (!prize->Blueprints()) continue;
      ASSERT_EQ(prize->Blueprints()->Count(), 1u);
      const auto& part = (*prize->Blueprints())[0];
      EXPECT_TRUE(cars.count(part->CarId())) << part->CarId();
      EXPECT_EQ(part->PlusPoints(), t.stars);
      ++withPart;
    }
    EXPECT_NEAR(withPart / 200.0, t.chance, 0.1) << static_cast<int>(t.type);
  }

  // The pick, answered through the service as the opener asks for it.
  auto boxes = DependencyInjector::Resolve<PrizeBoxManager>();
  Random::Shared().Seed(3);
  int32_t spun = 0;
  for (int i = 0; i < 40; ++i) {
    auto box = New<wire::PrizeBox>();
    box->SetId(500 + i);
    box->SetType(wire::PrizeBoxType::PRO);
    box->SetState(wire::PrizeBoxState::SPECIAL);
    Player().PrizeBoxes()->Add(box);
    const int32_t cash = Player().Funds(), gold = Player().PremiumFunds();
    Ptr<wire::PrizeBoxResponse> answer;
    boxes->GetPrizeBox(500 + i, wire::PrizeBoxType::PRO, 1, true,
                       {{Keep{boxes}, [&answer](int32_t, wire::PrizeBoxType,
                                                Ptr<wire::PrizeBoxResponse> r) { answer = r; }}},
                       {});
    ASSERT_NE(answer, nullptr);
    const bool won = answer->HasWonRouletteSector();
    if (won) {
      ++spun;
      EXPECT_EQ(answer->WonRouletteSector(), wire::PrizeRouletteSector::BIG_CASH);
    }
    const auto special = OfflinePrizeBoxManager::SpecialPrizeOf(wire::PrizeBoxType::PRO, won);
    EXPECT_EQ(answer->AwardResult()->CollectedPrize()->Funds(), special->Funds());
    EXPECT_EQ(Player().Funds() - cash, special->Funds());
    EXPECT_EQ(Player().PremiumFunds() - gold, special->PremiumFunds());
    EXPECT_EQ(Player().PrizeBoxes()->Count(), 0u);
  }
  EXPECT_GT(spun, 0);
  EXPECT_LT(spun, 40);
}

}  // namespace
