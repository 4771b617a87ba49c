// The blueprint deal of the test game server, bought by mouse on its popup: the blueprint that
// its big card shows lands in the player's storage, on the client and on the server, for the
// discounted price the popup names.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "online_screens_fixture.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/offers/offer_blueprint_screen.h"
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
};

TEST_F(BlueprintOfferOnlineTest, TheBlueprintADealShowsIsInTheStorageOnceBoughtForItsPrice) {
  Register();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(TakeFirstCar());
  const int32_t id = Saves()->Profile()->Id();
  server_->Control("offers on");
  server_->Control(fmt::format("grant {} 100", id));
  ASSERT_TRUE(SyncNow());
  LobbyOnTop();
  Ptr<wire::SpecialOffer> offer = HeldBlueprintOffer();
  ASSERT_NE(offer, nullptr) << "the profile holds no blueprint deal";

  // As the lobby's blueprint banner opens it.
  auto* screen = Ui().Open<OfferBlueprintScreen>();
  ASSERT_NE(screen, nullptr);
  screen->Init(offer);
  ASSERT_TRUE(Await([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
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

}  // namespace
