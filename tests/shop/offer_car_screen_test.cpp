// The upgrade offers for the current car as an offline player meets them: the bundle's rank and
// gold price, accepted straight away up to 100 gold and after a question above it (offline it
// installs nothing, so it costs nothing and no spending is reported); the drift
// suspension offer with its card, bought into storage; and the done action once on every way out.
#include "shop/offers/offer_car_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "core/data/thrift_record_extensions.h"
#include "drift/drift_manager.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/funds/product_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/cards/suspension_upgrade_tiles.h"
#include "wire/CarUpgradeOffer.h"
#include "wire/DriftUpgradeOffer.h"
#include "wire/InventoryItem.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"
#include "wire/SuspensionTuningLevel.h"
#include "wire/SuspensionTuningType.h"
#include "wire/SuspensionTuningUpgrade.h"

namespace {

class SpendRecorder : public IAnalyticsLogger {
 public:
  std::vector<nlohmann::json> spent;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "spend_virtual_currency") spent.push_back(attributes);
  }
};

// A dealer that charges for the bundle, as the server does.
class ChargingCarPurchaseManager : public OfflineCarPurchaseManager {
 public:
  void PurchaseCarOffer(const Ptr<Profile>& profile, const Ptr<PlayerCar>&,
                        const Ptr<wire::CarUpgradeOffer>& offer, Callback<> onSuccess,
                        Callback<Failure>) override {
    profile->SetPremiumFunds(profile->PremiumFunds() - offer->PurchasePrice()->PremiumAmount());
    onSuccess.Fire();
  }
  Ptr<wire::Price> CarOfferCharge(const Ptr<wire::CarUpgradeOffer>& offer) const override {
    return CarPurchaseManager::CarOfferCharge(offer);
  }
};

Ptr<wire::Price> Gold(int32_t amount) {
  auto price = New<wire::Price>();
  price->SetPremiumAmount(amount);
  return price;
}

class OfferCarScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }

  OfferCarScreen* OpenBundle(int32_t rank, int32_t gold) {
    auto offer = New<wire::CarUpgradeOffer>();
    offer->SetPotentialRank(rank);
    offer->SetPurchasePrice(Gold(gold));
    OfferCarScreen* screen = Ui().Open<OfferCarScreen>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    screen->InitCarUpgradeOffer(offer, {{Keep{offer}, [this] { ++done; }}});
    EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }

  // A running drift suspension offer for the current car, in the profile.
  Ptr<wire::SpecialOffer> AddDriftOffer(int32_t gold) {
    auto upgrade = New<wire::SuspensionTuningUpgrade>();
    upgrade->SetType(wire::SuspensionTuningType::FRONT_COILOVERS);
    upgrade->SetLevel(wire::SuspensionTuningLevel::MEDIUM);
    auto block = New<wire::DriftUpgradeOffer>();
    block->SetSuspensionUpgrade(upgrade);
    block->SetFullPrice(Gold(gold * 2));
    block->SetDiscountPrice(Gold(gold));
    block->SetPlayerCarId(Player().PlayerCars->CurrentCar()->Id());
    auto offer = New<wire::SpecialOffer>();
    offer->SetId("drift_upgrade_test");
    offer->SetType(wire::OfferType::DRIFT_UPGRADE);
    offer->SetExpirationTime(static_cast<int32_t>(ProductManager::Now() + 3600));
    offer->SetDriftUpgradeOffer(block);
    if (!Player().Thrift()->SpecialOffers())
      Player().Thrift()->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
    Player().Thrift()->SpecialOffers()->Add(offer);
    return offer;
  }

  static SceneObject* AcceptButton(OfferCarScreen& screen) {
    return screen.GameObject()->Find("Panel/Offer/Button-Accept");
  }

  int done = 0;
};

TEST_F(OfferCarScreenTest, TheBundleShowsItsRankAndPriceAndUpTo100GoldIsAcceptedAtOnceForNothing) {
  auto recorder = New<SpendRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  Player().SetPremiumFunds(300);
  OfferCarScreen* screen = OpenBundle(520, 100);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->potentialRankText->Text(), "^520");
  EXPECT_EQ(screen->finalPriceText->Text(), "№100");
  EXPECT_TRUE(screen->potentialRankGO->ActiveSelf());
  // "^" is the rating mark: the rank draws the gear before its digits, not a caret.
  Ui().Canvas()->Rebuild();
  const text::TextMesh& rank = screen->potentialRankText->Mesh();
  EXPECT_EQ(rank.picture_names, std::vector<std::string>{"gear"});
  EXPECT_EQ(rank.glyphs.size(), 3u);
  // The price keeps clear of the accept button, whose focus ring reaches past its edges.
  const float gap = AcceptButton(*screen)->GetComponent<UiRect>()->WorldRect().y0 -
                    screen->finalPriceText->GetComponent<UiRect>()->WorldRect().y1;
  EXPECT_GE(gap, 24.0f);
  EXPECT_EQ(screen->titleText->Text(), Localize("labelOfferBundle"));
  // By keyboard: the first key lands on the accept button, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return done == 1; }));
  EXPECT_EQ(Ui().GetScreen<STV::ConfirmPurchaseScreen>(), nullptr);
  // Nothing of the bundle can be installed offline, so no gold is taken and none is reported
  // spent.
  EXPECT_EQ(Player().PremiumFunds(), 300);
  EXPECT_TRUE(recorder->spent.empty());
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<OfferCarScreen>() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(done, 1);
}

TEST_F(OfferCarScreenTest, ABundleThatIsChargedForIsReportedAsSpentAtItsPrice) {
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<ChargingCarPurchaseManager>());
  auto recorder = New<SpendRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  Player().SetPremiumFunds(300);
  OfferCarScreen* screen = OpenBundle(520, 100);
  ASSERT_NE(screen, nullptr);
  Click(AcceptButton(*screen));
  ASSERT_TRUE(Until([&] { return done == 1; }));
  EXPECT_EQ(Player().PremiumFunds(), 200);
  ASSERT_EQ(recorder->spent.size(), 1u);
  EXPECT_EQ(recorder->spent[0]["item_name"], "car_upgrade_offer");
  EXPECT_EQ(recorder->spent[0]["currency_name"], "premium_funds");
  EXPECT_EQ(recorder->spent[0]["item_value"], 100);
  EXPECT_EQ(recorder->spent[0]["balance"]["premium_funds"], 300);
  EXPECT_EQ(recorder->spent[0]["potential_rank"], 520);
}

// By keys alone: Return twice on the offer, then twice on the question, buys the bundle: the
// question offers its confirmation first, not its close cross.
TEST_F(OfferCarScreenTest, ABundleAbove100GoldIsAskedAndBoughtByKeysAlone) {
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(New<ChargingCarPurchaseManager>());
  Player().SetPremiumFunds(300);
  OfferCarScreen* screen = OpenBundle(520, 150);
  ASSERT_NE(screen, nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  STV::ConfirmPurchaseScreen* confirm = nullptr;
  ASSERT_TRUE(Until([&] {
    confirm = Ui().GetScreen<STV::ConfirmPurchaseScreen>();
    return confirm && confirm->Shown() && Ui().IsInputEnabled();
  }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Ui().InputModule()->Selected(), confirm->confirmButton.get());
  Frames(15);  // a press right after a release is taken for a bounce
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Player().PremiumFunds() == 150; }));
}

TEST_F(OfferCarScreenTest, ABundleAbove100GoldAsksFirstAndBackingOutRunsTheDoneActionOnce) {
  Player().SetPremiumFunds(300);
  OfferCarScreen* screen = OpenBundle(520, 150);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->finalPriceText->Text(), "№150");
  Click(AcceptButton(*screen));
  ASSERT_TRUE(Until([&] {
    auto* confirm = Ui().GetScreen<STV::ConfirmPurchaseScreen>();
    return confirm && confirm->Shown() && Ui().IsInputEnabled();
  }));
  Escape();
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Player().PremiumFunds(), 300);
  EXPECT_EQ(done, 0);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferCarScreen>(); }));
  Frames(30);
  EXPECT_EQ(done, 1);
}

TEST_F(OfferCarScreenTest, WithoutADriftOfferTheDeclinedActionRunsAtOnce) {
  OfferCarScreen* screen = Ui().Open<OfferCarScreen>();
  ASSERT_NE(screen, nullptr);
  screen->InitCarSuspensionUpgradeOffer({{Keep{New<Object>()}, [this] { ++done; }}});
  EXPECT_EQ(done, 1);
  EXPECT_EQ(screen->PurchasePrice(), nullptr);
}

TEST_F(OfferCarScreenTest, TheDriftSuspensionOfferShowsItsCardAndIsBoughtIntoStorage) {
  Player().SetPremiumFunds(100);
  Ptr<wire::SpecialOffer> offer = AddDriftOffer(40);
  OfferCarScreen* screen = Ui().Open<OfferCarScreen>();
  ASSERT_NE(screen, nullptr);
  screen->InitCarSuspensionUpgradeOffer({{Keep{offer}, [this] { ++done; }}});
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(screen->DriftUpgradeOffer(), offer);
  EXPECT_EQ(screen->titleText->Text(), Localize("labelDriftUpgrOffer_sub"));
  EXPECT_EQ(screen->finalPriceText->Text(), "№40");
  EXPECT_FALSE(screen->potentialRankGO->ActiveSelf());
  auto* card = screen->blueprintParent->GetComponentInChildren<SuspensionUpgradeTileSmall>();
  ASSERT_NE(card, nullptr);
  // The card stands on the offer's panel, clear of the close button and of the price caption.
  auto rectOf = [&](const char* path) {
    return screen->GameObject()->Find(path)->GetComponent<UiRect>()->WorldRect();
  };
  const ui::Rect cardRect = card->GameObject()->GetComponent<UiRect>()->WorldRect();
  const ui::Rect panel = rectOf("Panel/Offer");
  EXPECT_GE(cardRect.y0, panel.y0);
  EXPECT_TRUE(cardRect.Intersect(rectOf("Panel/Button-Close")).Empty());
  EXPECT_TRUE(cardRect.Intersect(rectOf("Panel/Offer/Label-Caption")).Empty())
      << cardRect.y0 << ".." << cardRect.y1 << " above " << rectOf("Panel/Offer/Label-Caption").y0;
  EXPECT_TRUE(ThriftExtensions::WasSpecialOfferShown(*offer));
  const size_t stored =
      Player().Thrift()->InventoryItems() ? Player().Thrift()->InventoryItems()->size() : 0;

  Click(AcceptButton(*screen));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferCarScreen>(); }));
  // Paid at the discount price; the upgrade waits in storage; the garage opens, not the flow.
  EXPECT_EQ(Player().PremiumFunds(), 60);
  ASSERT_NE(Player().Thrift()->InventoryItems(), nullptr);
  ASSERT_EQ(Player().Thrift()->InventoryItems()->size(), stored + 1);
  EXPECT_NE((*Player().Thrift()->InventoryItems())[stored]->SuspensionTuningUpgrade(), nullptr);
  EXPECT_EQ(done, 0);
}

// After a drift race the flow shows the car's suspension offer once, then goes on.
TEST_F(OfferCarScreenTest, AfterADriftRaceTheSuspensionOfferComesOnceBeforeTheFlowGoesOn) {
  Ptr<wire::SpecialOffer> offer = AddDriftOffer(40);
  auto drift = DependencyInjector::Resolve<DriftManager>();
  drift->ProccessDriftOffers({{Keep{offer}, [this] { ++done; }}});
  OfferCarScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<OfferCarScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(screen->DriftUpgradeOffer(), offer);
  EXPECT_EQ(done, 0);
  Escape();
  ASSERT_TRUE(Until([&] { return done == 1; }));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferCarScreen>(); }));
  // Seen once: the next race goes straight on.
  drift->ProccessDriftOffers({{Keep{offer}, [this] { ++done; }}});
  EXPECT_EQ(done, 2);
  EXPECT_EQ(Ui().GetScreen<OfferCarScreen>(), nullptr);
}

}  // namespace
