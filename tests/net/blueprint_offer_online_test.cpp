// The blueprint deal of the test game server, bought by mouse on its popup: the blueprint that
// its big card shows lands in the player's storage, on the client and on the server, for the
// discounted price the popup names; installed from the engine's list, it costs the install
// price of its colour, which the list shows and the server takes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/offers/offer_blueprint_screen.h"
#include "upgrades/model/player_car_upgrades.h"
#include "upgrades/model/upgrade_item_data_model.h"
#include "upgrades/screens/upgrade_categories_screen.h"
#include "upgrades/screens/upgrades_list.h"
#include "upgrades/screens/upgrades_screen_controller.h"
#include "wire/BlueprintOffer.h"
#include "wire/InventoryItem.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"
#include "wire/UpgradeBlueprint.h"

namespace {

class BlueprintOfferOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  Ptr<wire::SpecialOffer> HeldBlueprintOffer() {
    const auto& offers = Saves()->Profile()->Thrift()->SpecialOffers();
    if (!offers) return nullptr;
    for (const Ptr<wire::SpecialOffer>& offer : *offers)
      if (offer && offer->Type() == wire::OfferType::BLUEPRINT) return offer;
    return nullptr;
  }
  // The stored blueprints equal to `shown`.
  int StoredLike(const wire::UpgradeBlueprint& shown) {
    int count = 0;
    const auto& items = Saves()->Profile()->Thrift()->InventoryItems();
    if (!items) return 0;
    for (const Ptr<wire::InventoryItem>& item : *items) {
      const wire::UpgradeBlueprint* held = item ? item->UpgradeBlueprint().get() : nullptr;
      if (held && held->CarId() == shown.CarId() && held->Category() == shown.Category() &&
          held->Unit() == shown.Unit() && held->PlusPoints() == shown.PlusPoints())
        ++count;
    }
    return count;
  }
  // The deal's popup as the lobby's blueprint banner opens it, shown and taking input; null when
  // the profile holds no deal.
  OfferBlueprintScreen* OpenDeal() {
    Ptr<wire::SpecialOffer> offer = HeldBlueprintOffer();
    if (!offer) return nullptr;
    auto* screen = Ui().Open<OfferBlueprintScreen>();
    if (!screen) return nullptr;
    screen->Init(offer);
    return Await([&] { return screen->Shown() && Ui().IsInputEnabled(); }) ? screen : nullptr;
  }
  // A new player with a first car, 100 premium funds and the deals on, in the lobby.
  void NewPlayerWithDeals() {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TakeFirstCar());
    const int32_t id = Saves()->Profile()->Id();
    server_->Control("offers on");
    server_->Control(fmt::format("unlock {} UPGRADE", id));
    server_->Control(fmt::format("grant {} 100", id));
    ASSERT_TRUE(SyncNow());
    LobbyOnTop();
  }
};

TEST_F(BlueprintOfferOnlineTest, TheBlueprintADealShowsIsInTheStorageOnceBoughtForItsPrice) {
  NewPlayerWithDeals();
  ASSERT_FALSE(HasFatalFailure());
  auto* screen = OpenDeal();
  ASSERT_NE(screen, nullptr) << "the profile holds no blueprint deal";
  ASSERT_NE(screen->UpgradeBlueprint(), nullptr);
  const Ptr<wire::UpgradeBlueprint> shownCopy = wire::Clone(*screen->UpgradeBlueprint());
  const wire::UpgradeBlueprint& shown = *shownCopy;
  const int32_t price = screen->BlueprintOffer()->DiscountPrice()->PremiumAmount();
  const int32_t premium = Saves()->Profile()->PremiumFunds();
  EXPECT_EQ(StoredLike(shown), 0);
  const size_t storedBefore = Player()["storedItems"].size();

  Press(screen->_buyButton->GameObject());
  ASSERT_TRUE(Await([&] { return !HeldBlueprintOffer() && !Client()->Active(); }));

  EXPECT_EQ(StoredLike(shown), 1) << "the storage lacks the blueprint the deal showed";
  EXPECT_EQ(Saves()->Profile()->PremiumFunds(), premium - price);
  EXPECT_EQ(Player()["premiumFunds"], premium - price);
  EXPECT_EQ(Player()["storedItems"].size(), storedBefore + 1);
}

// The deal's blueprint is a coloured one (two plus points): the engine's list prices its
// install at the yellow price the catalogue names, and the install takes exactly that.
TEST_F(BlueprintOfferOnlineTest, AStoredBlueprintIsInstalledForItsColoursPrice) {
  constexpr int kYellowInstall = 90;
  NewPlayerWithDeals();
  ASSERT_FALSE(HasFatalFailure());
  auto* deal = OpenDeal();
  ASSERT_NE(deal, nullptr);
  Press(deal->_buyButton->GameObject());
  ASSERT_TRUE(Await([&] { return !HeldBlueprintOffer() && !Client()->Active(); }));
  ASSERT_EQ(Player()["storedItems"].size(), 1u);
  const int32_t stored = Player()["storedItems"][0].get<int32_t>();

  UpgradesScreenController* screen = OpenEngine();
  ASSERT_NE(screen, nullptr);
  UpgradeItemSubcontroller* entry = nullptr;
  for (const Ref<UpgradeItemSubcontroller>& e : screen->upgradesListSubcontroller->Entries()) {
    if (e && e->DataModel && e->DataModel->InventoryItem &&
        e->DataModel->InventoryItem->Id() == stored)
      entry = e.get();
  }
  ASSERT_NE(entry, nullptr) << "the list holds the stored blueprint";
  Press(entry->GameObject());
  ASSERT_TRUE(Await([&] {
    return screen->upgradesListSubcontroller->SelectedUpgradeSubcontroller() == entry &&
           !screen->Busy();
  }));
  ASSERT_TRUE(entry->DataModel->InstallPrice);
  EXPECT_EQ(entry->DataModel->InstallPrice->Amount(), kYellowInstall);
  const wire::UpgradeUnit unit = entry->DataModel->Unit;
  const int funds = Player()["funds"].get<int>();
  Press(screen->GameObject()->Find("Info/Buttons/Button-Install"));
  ASSERT_TRUE(Await([&] { return Player()["blueprintsInstalled"].get<int>() == 1; }))
      << "the server refused the install";
  ASSERT_TRUE(Await([&] { return !screen->Busy() && !Client()->Active(); }));
  EXPECT_EQ(Player()["funds"].get<int>(), funds - kYellowInstall);
  EXPECT_EQ(Saves()->Profile()->Funds(), funds - kYellowInstall);
  EXPECT_TRUE(Player()["storedItems"].empty()) << "the blueprint left the storage";
  EXPECT_TRUE(PlayerCarUpgrades::HaveActiveUpgrade(*Saves()->Profile()->PlayerCars->CurrentCar(),
                                                   wire::UpgradeCategory::ENGINE, unit));
}

}  // namespace
