/*
 * Checks how a purchase is let through, confirmed or refused, and which price a car shows, against
 * a profile whose balances and offers the tests set by hand. CheckFunds takes a price and two
 * callbacks; the tests count how often each fires and answer the screens with clicks or the back
 * key. Screens do not appear at once, so a test waits for one before touching it. The car tests
 * build on the same fixture, adding a base price list and then special offers or a personal
 * discount, so the base setup has to run first.
 */
#include "shop/funds/price_manager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/runtime/format.h"
#include "engine/ui/ui_controls.h"
#include "platform/data_folders.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/funds/product_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/ui_test_fixture.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/Config.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/PriceCurrency.h"
#include "wire/Profile.h"
#include "wire/SpecialOffer.h"

namespace {

// A zero leaves the field unset instead of storing zero. MakePrice(40000, 0) is therefore a price
// without any gold part, which the offer tests need.
Ptr<wire::Price> MakePrice(int32_t funds, int32_t premium) {
  auto price = New<wire::Price>();
  if (funds) price->SetAmount(funds);
  if (premium) price->SetPremiumAmount(premium);
  return price;
}

class PriceManagerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    // Copied: the screens' index names files by where they are listed.
    for (const char* folder : {"shop", "rewards"}) {
      CopyGameFolder(folder);
    }
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    // Hold writes through the settings' profile, so SetProfile has to come first. The shortage
    // tests calculate from these balances: a price of 500 cash lacks 300.
    Hold(200, 50);
    Ui();
    prices_ = DependencyInjector::Resolve<PriceManager>();
  }
  void TearDown() override {
    // The saves of this test's data folder finish before the folder goes.
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
    Settings::Loader().Drain(std::chrono::seconds(5));
  }
  // Replaces both balances and adds nothing: Hold(0, 500) also takes away the 200 cash from SetUp.
  void Hold(int32_t funds, int32_t premium) {
    settings_->Profile()->Thrift()->SetFunds(funds);
    settings_->Profile()->Thrift()->SetPremiumFunds(premium);
  }
  // The lambda keeps a reference to the counter, so the counter must live as long as the callback
  // can fire. Callbacks made from one counter add up over several CheckFunds calls.
  Callback<> Count(int& n) {
    return {{Keep{prices_}, [&n] { ++n; }}};
  }
  // Looks the screen up again on each call and gives null when it is not open, so no test holds a
  // pointer across a close.
  STV::ConfirmPurchaseScreen* Confirmation() {
    return Ui().GetScreen<STV::ConfirmPurchaseScreen>();
  }

  Ptr<Settings> settings_;
  Ptr<PriceManager> prices_;
};

// The limit is inclusive: 100 gold passes without a question, 101 opens the confirmation.
TEST_F(PriceManagerTest, FastPurchasesUpToOneHundredPremiumGoOnAtOnce) {
  int enough = 0, notEnough = 0;
  // A null price counts as affordable and fires the first callback at once. With the 100 gold
  // purchase below, that makes two.
  prices_->CheckFunds(nullptr, Count(enough), Count(notEnough), false, false);
  Hold(0, 500);
  prices_->CheckFunds(MakePrice(0, 100), Count(enough), Count(notEnough), false, false);
  EXPECT_EQ(enough, 2);
  EXPECT_EQ(Confirmation(), nullptr);

  STV::ConfirmPurchaseScreenConfig config;
  config.message = prices_->GetConfirmPurchaseMessage(MakePrice(0, 101), {{"Crates", 10}});
  prices_->CheckFunds(MakePrice(0, 101), Count(enough), Count(notEnough), false, false, config);
  // Still 2, because the purchase of 101 now waits for the player's answer.
  EXPECT_EQ(enough, 2);
  ASSERT_TRUE(Until([&] { return Confirmation() && Confirmation()->Shown(); }));
  EXPECT_EQ(Confirmation()->Config().message, config.message);
  if (const char* shot = std::getenv("STREVO_SHOP_SHOT")) SavePng(Render(), shot);
  Click(Confirmation()->confirmButton.get());
  EXPECT_EQ(enough, 3);
  EXPECT_EQ(notEnough, 0);
  EXPECT_TRUE(Until([&] { return Confirmation() == nullptr; }));
}

// The balance of 500 covers both purchases of 250, so the second callback here means that the
// player declined, not that money was short.
TEST_F(PriceManagerTest, DecliningFiresNotEnoughAndAnOwnerClosedScreenStaysOnConfirm) {
  Hold(0, 500);
  int enough = 0, notEnough = 0;
  prices_->CheckFunds(MakePrice(0, 250), Count(enough), Count(notEnough), false, false);
  ASSERT_TRUE(Until([&] { return Confirmation() && Confirmation()->Shown(); }));
  Click(Confirmation()->closeScreenButton.get());
  EXPECT_EQ(notEnough, 1);
  EXPECT_TRUE(Until([&] { return Confirmation() == nullptr; }));

  STV::ConfirmPurchaseScreenConfig config;
  // With this flag, confirming fires the callback but leaves the screen open for the caller to
  // close.
  config.closedByInvoker = true;
  config.hasAddiveCancelButton = true;
  config.additiveCancelButtonMessage = "Not now";
  prices_->CheckFunds(MakePrice(0, 250), Count(enough), Count(notEnough), false, false, config);
  ASSERT_TRUE(Until([&] { return Confirmation() && Confirmation()->Shown(); }));
  EXPECT_TRUE(Confirmation()->additiveCancelButton->ActiveSelf());
  Click(Confirmation()->confirmButton.get());
  // Gives a closing screen time to go, so that finding it afterwards shows it really stayed.
  Frames(30);
  EXPECT_EQ(enough, 1);
  ASSERT_NE(Confirmation(), nullptr);
  Escape();  // back declines
  // One showing has now fired both callbacks: confirming raised enough to 1, and going back raised
  // notEnough from 1 to 2.
  EXPECT_EQ(notEnough, 2);
}

TEST_F(PriceManagerTest, AnUnaffordablePriceOpensThePopupOfTheMissingCurrency) {
  int enough = 0, notEnough = 0;
  // 200 cash and 50 gold held: a cash price is short of cash, any gold part makes it gold.
  prices_->CheckFunds(MakePrice(500, 0), Count(enough), Count(notEnough), true, true);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<NotEnoughFundsScreen>();
    return popup && popup->Shown();
  }));
  EXPECT_EQ(Ui().GetScreen<NotEnoughFundsScreen>()->NotEnoughAmount(), 300);
  EXPECT_EQ(Confirmation(), nullptr);
  // Neither callback fires while the popup is open; closing it is what reports the refusal.
  EXPECT_EQ(enough + notEnough, 0);
  Click(Ui().GetScreen<NotEnoughFundsScreen>()->_closeButton->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughFundsScreen>() == nullptr; }));
  EXPECT_EQ(notEnough, 1);

  // Short of both currencies, by 300 cash and 30 gold. The gold popup wins and asks for 80 - 50 =
  // 30.
  prices_->CheckFunds(MakePrice(500, 80), Count(enough), Count(notEnough), false, false);
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<NotEnoughPremiumScreen>();
    return popup && popup->Shown();
  }));
  EXPECT_EQ(Ui().GetScreen<NotEnoughPremiumScreen>()->NotEnoughAmount(), 30);
  Escape();
  ASSERT_TRUE(Until([&] { return Ui().GetScreen<NotEnoughPremiumScreen>() == nullptr; }));
  EXPECT_EQ(notEnough, 2);
  EXPECT_EQ(enough, 0);
}

TEST_F(PriceManagerTest, APriceWithSomeGoldThatIsShortOfCashAsksForTheMissingCash) {
  // 200 cash and 50 gold held; each price is short of one currency only, or of both.
  struct Case {
    int32_t funds, premium;
    bool premiumPopup;
    // What the popup must ask for. 500 cash lacks 300 while 10 gold is covered; 80 gold lacks 30
    // while 100 cash is covered; 900 and 70 lack 700 cash and 20 gold, and gold goes first.
    int32_t missing;
  } cases[] = {{500, 10, false, 300}, {100, 80, true, 30}, {900, 70, true, 20}};
  for (const Case& c : cases) {
    int enough = 0, notEnough = 0;
    prices_->CheckFunds(MakePrice(c.funds, c.premium), Count(enough), Count(notEnough), true,
                        false);
    NoEnoughCurrency* popup = nullptr;
    ASSERT_TRUE(Until([&] {
      // The two popups are different types, so one arm is cast to their common base to give the
      // conditional a single type.
      popup = c.premiumPopup
                  ? static_cast<NoEnoughCurrency*>(Ui().GetScreen<NotEnoughPremiumScreen>())
                  : Ui().GetScreen<NotEnoughFundsScreen>();
      return popup && popup->Shown();
    })) << c.funds
        << " cash + " << c.premium << " gold";
    EXPECT_EQ(popup->NotEnoughAmount(), c.missing) << c.funds << " cash + " << c.premium;
    Escape();
    // Only the pointer value is compared, since the popup may already be destroyed. Waiting here
    // keeps the next case from finding the old popup.
    ASSERT_TRUE(Until([&] { return Ui().ActiveScreen() != popup; }));
    EXPECT_EQ(enough, 0);
  }
}

TEST_F(PriceManagerTest, ConfirmationTextWrapsCountsNamesAndTheCost) {
  std::string gold = "<color=#FABF01FF>{0}</color>";
  auto wrap = [&](const std::string& t) { return Format(gold, t); };
  std::string premium = prices_->GetConfirmPurchaseMessage(MakePrice(0, 250), {{"Crates", 3}});
  // The count comes before the name, each in its own colour tag, with a single space between them.
  EXPECT_NE(premium.find(wrap("x3") + " " + wrap("Crates")), std::string::npos);
  EXPECT_EQ(premium.find("  "), std::string::npos);
  EXPECT_NE(premium.find(wrap("250")), std::string::npos);
  std::string funds = prices_->GetConfirmPurchaseMessage(MakePrice(9000, 0), {{"A", 1}, {"B", 2}});
  EXPECT_NE(funds.find(wrap("9000")), std::string::npos);
  // Entries are joined by a comma, and the last one, B, has none after it. Whether a count of 1 is
  // written out for A is left unchecked.
  EXPECT_NE(funds.find(wrap("A") + ", " + wrap("x2")), std::string::npos);
  EXPECT_EQ(funds.find(wrap("B") + ", "), std::string::npos);
}

class CarPriceTest : public PriceManagerTest {
 protected:
  void SetUp() override {
    PriceManagerTest::SetUp();
    auto record = New<wire::Car>();
    record->SetId(10);
    // This id ties the car to its entry in the price list below, 90000 cash and 300 gold.
    record->SetPriceId(500);
    car_ = New<Cars::Car>(record);
    auto list = New<Map<int32_t, Ptr<wire::Price>>>();
    list->Set(500, MakePrice(90000, 300));
    settings_->UpdateCarPriceList(list);
    // Offer() appends to this list, so it must exist before the first call.
    settings_->Profile()->Thrift()->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
    now_ = ProductManager::Now();
  }
  // Adds an offer for car 10 that ends an hour after now_. An empty build leaves the build id
  // unset, which makes it an offer for the stock car. The returned object is the one in the
  // profile's list, so later changes to it count.
  Ptr<wire::SpecialOffer> Offer(int32_t created, Ptr<wire::Price> discount,
                                std::string build = "") {
    auto entry = New<wire::CarOfferEntry>();
    entry->SetCarId(10);
    if (!build.empty()) entry->SetCarCustomBuildId(build);
    entry->SetDiscountPrice(discount);
    auto carOffer = New<wire::CarOffer>();
    carOffer->SetEntries(New<List<Ptr<wire::CarOfferEntry>>>());
    carOffer->Entries()->Add(entry);
    auto offer = New<wire::SpecialOffer>();
    offer->SetType(wire::OfferType::CAR);
    offer->SetCreationTime(created);
    offer->SetExpirationTime(static_cast<int32_t>(now_ + 3600));
    offer->SetCarOffer(carOffer);
    settings_->Profile()->Thrift()->SpecialOffers()->Add(offer);
    return offer;
  }
  Ptr<Cars::Car> car_;
  int64_t now_ = 0;
};

TEST_F(CarPriceTest, TheOldestRunningOfferDecidesAndZeroPartsKeepTheBase) {
  EXPECT_FALSE(prices_->IsDiscounted(car_, nullptr));
  EXPECT_EQ(prices_->GetCurrentPrice(car_, nullptr, wire::PriceCurrency::Both)->Amount(), 90000);

  auto late = Offer(200, MakePrice(30000, 0));
  auto early = Offer(100, MakePrice(40000, 0));
  auto tie = Offer(100, MakePrice(50000, 0));
  // The lowest creation time wins, 100 before 200, and of two equal times the one added first.
  EXPECT_EQ(prices_->GetSpecialOffer(car_, nullptr), early);
  auto now = prices_->GetCurrentPrice(car_, nullptr, wire::PriceCurrency::Both);
  EXPECT_EQ(now->Amount(), 40000);
  EXPECT_EQ(now->PremiumAmount(), 300);
  auto premium = prices_->GetCurrentPrice(car_, nullptr, wire::PriceCurrency::Premium);
  EXPECT_EQ(premium->Amount(), 0);
  EXPECT_EQ(premium->PremiumAmount(), 300);
  // Without an original price the default is the base price.
  EXPECT_EQ(prices_->GetDefaultPrice(car_, nullptr)->Amount(), 90000);

  // An end equal to the current second already counts as over. With tie held back as well, only
  // the offer created at 200 is left.
  early->SetExpirationTime(static_cast<int32_t>(ProductManager::Now()));  // has run out
  tie->SetActivationTime(static_cast<int32_t>(ProductManager::Now()));    // not yet
  EXPECT_EQ(prices_->GetSpecialOffer(car_, nullptr), late);
  (void)late;
}

// The current offer of a type is the first running one, in the profile's order, that the
// extra condition accepts; none when the condition refuses them all.
TEST_F(CarPriceTest, TheCurrentOfferIsTheFirstRunningOneTheConditionAccepts) {
  auto products = DependencyInjector::Resolve<ProductManager>();
  // Created later than second yet listed before it: this lookup goes by list order, while
  // GetSpecialOffer goes by creation time.
  auto first = Offer(300, MakePrice(30000, 0));
  auto second = Offer(100, MakePrice(40000, 0));
  EXPECT_EQ(products->GetCurrentSpecialOffer(wire::OfferType::CAR), first);
  EXPECT_EQ(
      products->GetCurrentSpecialOffer(
          wire::OfferType::CAR, [](const wire::SpecialOffer& o) { return o.CreationTime() < 200; }),
      second);
  EXPECT_EQ(products->GetCurrentSpecialOffer(wire::OfferType::CAR,
                                             [](const wire::SpecialOffer&) { return false; }),
            nullptr);
  EXPECT_EQ(products->GetCurrentSpecialOffer(wire::OfferType::BLUEPRINT), nullptr);
  first->UnsetField("expirationTime");  // an offer without an end never runs
  EXPECT_EQ(products->GetCurrentSpecialOffer(wire::OfferType::CAR), second);
}

TEST_F(CarPriceTest, BuildIdsMatchExactlyAndPersonalDiscountsAreForStockCarsOnly) {
  EXPECT_TRUE(PriceManager::SameCustomBuildIds("", ""));
  EXPECT_FALSE(PriceManager::SameCustomBuildIds("", "b1"));
  auto build = New<wire::CarCustomBuild>();
  build->SetId("b1");
  Offer(100, MakePrice(1, 0), "b1");
  EXPECT_TRUE(prices_->IsDiscounted(car_, build));
  EXPECT_FALSE(prices_->IsDiscounted(car_, nullptr));

  car_->Thrift()->SetMlCar(true);
  auto entry = New<wire::MLCarDiscounts>();
  entry->SetActive(true);
  entry->SetPriceFunds(7000);
  // The zero is set explicitly and taken literally: the price has 0 gold, where a special offer
  // without gold would keep the base 300.
  entry->SetPricePremiumFunds(0);
  auto ml = New<wire::MLCarsDiscounts>();
  ml->SetCarsDiscounts(New<Map<int32_t, Ptr<wire::MLCarDiscounts>>>());
  ml->CarsDiscounts()->Set(10, entry);
  ml->SetExpiredAt(static_cast<int32_t>(settings_->CurrentServerTimestamp() + 60));
  settings_->Config()->MLCars = ml;
  auto stock = prices_->GetCurrentPrice(car_, nullptr, wire::PriceCurrency::Both);
  EXPECT_EQ(stock->Amount(), 7000);
  EXPECT_EQ(stock->PremiumAmount(), 0);
  // The personal price replaces the current price, yet the car does not count as discounted.
  EXPECT_FALSE(prices_->IsDiscounted(car_, nullptr));
  EXPECT_EQ(prices_->GetDiscountPrice(car_, nullptr)->Amount(), 7000);
  // The config holds this same entry, so switching it off takes effect at once. The b1 offer does
  // not step in, because the stock car has no build id.
  entry->SetActive(false);
  EXPECT_EQ(prices_->GetDiscountPrice(car_, nullptr), nullptr);
}

}  // namespace
