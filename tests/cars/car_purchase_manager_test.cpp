/*
 * Drives CarPurchaseManager, and the unlock and condition rules around it, on the fixture's
 * profile, settings and stock car. The fixture's client records each request in sent and replies
 * only when told to, so a purchase test makes a call, inspects the last request, then feeds in an
 * answer, an error or a lost answer. What it checks afterwards is which callbacks ran, how often
 * the general error handler was called, whether UI locks were given back and whether funds moved.
 * The shared objects are changed in place, so later steps in a test depend on earlier ones.
 */
#include "cars/car_purchase_manager.h"

#include <gtest/gtest.h>

#include "cars/car_condition_manager.h"
#include "net/answer_lost.h"
#include "player/config.h"
#include "player/locks.h"
#include "shop/funds/product_manager.h"
#include "upgrades/garage_fixture.h"
#include "wire/AchievementLevel.h"
#include "wire/Car.h"
#include "wire/CarCustomBuild.h"
#include "wire/CarDetails.h"
#include "wire/CarOffer.h"
#include "wire/CarOfferEntry.h"
#include "wire/CarUpgradeOffer.h"
#include "wire/Config.h"
#include "wire/CustomBadge.h"
#include "wire/Customization.h"
#include "wire/CustomizeRequest.h"
#include "wire/CustomizeResponse.h"
#include "wire/MLCarDiscounts.h"
#include "wire/MLCarsDiscounts.h"
#include "wire/OfferType.h"
#include "wire/Price.h"
#include "wire/PurchaseCarRequest.h"
#include "wire/PurchaseCarResponse.h"
#include "wire/SpecialOffer.h"
#include "wire/TestDriveRequest.h"
#include "wire/TestDriveResponse.h"

namespace {

using testing_garage::GarageTest;

class CarPurchaseTest : public GarageTest {
 protected:
  // The base SetUp runs first because stock_ and settings_ come from it. The stock car gets price
  // id 500, which the list resolves to an amount of 2000, and a class and tier pair that WhoMayBuy
  // opens with a single unlock bit.
  void SetUp() override {
    GarageTest::SetUp();
    manager_ = DependencyInjector::Resolve<CarPurchaseManager>();
    stock_->Thrift()->SetCls(wire::CarClass::STREET_RACER);
    stock_->Thrift()->SetTier(wire::Tier::STREET);
    auto prices = New<Map<int32_t, Ptr<wire::Price>>>();
    auto price = New<wire::Price>();
    price->SetAmount(2000);
    prices->Set(500, price);
    settings_->UpdateCarPriceList(prices);
    stock_->Thrift()->SetPriceId(500);
  }
  // Replaces the profile's whole unlock mask instead of adding to it. Within a byte the lowest bit
  // is the lowest content number, so 0x80 unlocks content 7 alone.
  void Unlock(std::vector<uint8_t> bytes) {
    profile_->Thrift()->SetUnlockedContent(wire::Bytes(std::move(bytes)));
  }
  Ptr<CarPurchaseManager> manager_;
};

// Four purchases are sent before the first one is answered, so each check must read the last
// request right after its own call. The answers follow together at the end.
TEST_F(CarPurchaseTest, PurchaseRequests) {
  int bought = 0;
  CarPurchaseManager::PurchaseSuccess ok{
      {Keep{manager_}, [&](const Ptr<wire::PurchaseCarResponse>&) { ++bought; }}};
  // A stock car with a default customization sends none; no discount sends no offer id.
  stock_->Thrift()->SetDefaultCustomization(New<wire::Customization>());
  manager_->PurchaseCar(stock_, nullptr, "", wire::PriceCurrency::Soft, ok, nullptr);
  auto r = client_->Last<wire::PurchaseCarRequest>(wire::Operation::PURCHASE_CAR);
  EXPECT_EQ(r->CarId(), stock_->Id());
  // The caller passed no price: the amount is looked up through the car's price id, 500, in the
  // list from SetUp.
  EXPECT_EQ(r->PurchasePrice()->Amount(), 2000);
  EXPECT_FALSE(r->HasCustomization());
  EXPECT_FALSE(r->HasSpecialOfferId());
  EXPECT_FALSE(r->HasName());
  EXPECT_FALSE(r->HasCustomBuildId());
  // The request is sent under the UI lock, and its network errors are not routed to the failure
  // handler.
  EXPECT_TRUE(client_->sent.back().withUiLock);
  EXPECT_FALSE(client_->sent.back().useFailureHandlerForNetworkError);
  // A custom build sends its id and never a customization.
  auto build = New<wire::CarCustomBuild>();
  build->SetId("cb-1");
  // The build carries a price id of its own, here the same 500 as the car's.
  build->SetPriceId(500);
  manager_->PurchaseCar(stock_, build, "Rocket", wire::PriceCurrency::Soft, ok, nullptr);
  r = client_->Last<wire::PurchaseCarRequest>(wire::Operation::PURCHASE_CAR);
  EXPECT_EQ(r->CustomBuildId(), "cb-1");
  EXPECT_EQ(r->Name(), "Rocket");
  EXPECT_FALSE(r->HasCustomization());
  // A running car offer: the dealer's purchase sends its discounted price and its id.
  auto discount = New<wire::Price>();
  discount->SetAmount(1500);
  auto entry = New<wire::CarOfferEntry>();
  entry->SetCarId(stock_->Id());
  entry->SetDiscountPrice(discount);
  auto carOffer = New<wire::CarOffer>();
  carOffer->SetEntries(New<List<Ptr<wire::CarOfferEntry>>>());
  carOffer->Entries()->Add(entry);
  auto running = New<wire::SpecialOffer>();
  running->SetId("car-offer-3");
  running->SetType(wire::OfferType::CAR);
  running->SetCreationTime(100);
  // The offer's window has to contain the present to count as running: it began at 100 and ends
  // 3600 after Now().
  running->SetExpirationTime(static_cast<int32_t>(ProductManager::Now() + 3600));
  running->SetCarOffer(carOffer);
  profile_->Thrift()->SetSpecialOffers(New<List<Ptr<wire::SpecialOffer>>>());
  profile_->Thrift()->SpecialOffers()->Add(running);
  // The arguments are those of the first purchase. The manager finds the offer in the profile by
  // the car's id, so 1500 replaces 2000 and the offer's id goes along.
  manager_->PurchaseCar(stock_, nullptr, "", wire::PriceCurrency::Soft, ok, nullptr);
  r = client_->Last<wire::PurchaseCarRequest>(wire::Operation::PURCHASE_CAR);
  EXPECT_EQ(r->SpecialOfferId(), "car-offer-3");
  EXPECT_EQ(r->PurchasePrice()->Amount(), 1500);
  // With the profile's offer gone, the offer id in the next request can only be the one passed in.
  profile_->Thrift()->SpecialOffers()->RemoveAt(0);
  auto paint = New<wire::Customization>();
  // This overload takes the offer id, price and customization straight from the caller. The
  // customization is compared by pointer: the request carries the same object, not a copy.
  manager_->PurchaseCar(*stock_, "", "offer-9", "", New<wire::Price>(), paint, ok, nullptr);
  r = client_->Last<wire::PurchaseCarRequest>(wire::Operation::PURCHASE_CAR);
  EXPECT_EQ(r->SpecialOfferId(), "offer-9");
  EXPECT_EQ(r->Customization().get(), paint.get());
  // One answer for each outstanding purchase: the shared success callback runs four times and the
  // lock count returns to 0.
  for (int i = 0; i < 4; ++i) client_->Answer(New<wire::PurchaseCarResponse>());
  EXPECT_EQ(bought, 4);
  EXPECT_EQ(client_->locksHeld, 0);
}

TEST_F(CarPurchaseTest, FailuresGoToTheCallerFirst) {
  int handled = 0;
  // Returning true tells the manager that the failure is dealt with, which is why the general
  // error handler count stays at 0 below.
  CarPurchaseManager::FailureHandler takes{{Keep{manager_}, [&](Failure) {
                                              ++handled;
                                              return true;
                                            }}};
  manager_->PurchaseCar(*stock_, "", "", "", New<wire::Price>(), nullptr, nullptr, takes);
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  EXPECT_EQ(client_->locksHeld, 0);
  // A refused purchase leaves the profile as the fixture set it up, with one car and 10000 in
  // funds.
  EXPECT_EQ(profile_->PlayerCars->Count(), 1);
  EXPECT_EQ(profile_->Funds(), 10000);
  // Test drive: the failure callback, then the error handler.
  int failed = 0;
  // The test drive's failure callback returns nothing, so it cannot claim the error: it runs and
  // the general handler is still called, taking its count from 0 to 1.
  manager_->StartTestDrive(stock_, nullptr, New<wire::Price>(), nullptr,
                           {{Keep{manager_}, [&] { ++failed; }}});
  EXPECT_FALSE(
      client_->Last<wire::TestDriveRequest>(wire::Operation::TEST_DRIVE)->HasCarCustomBuildId());
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  // A refused upgrade offer: the caller hears of it (its screen unlocks), then the error
  // handler tells the player; nothing was taken.
  int offerFailed = 0;
  manager_->PurchaseCarOffer(profile_, car_, New<wire::CarUpgradeOffer>(), nullptr,
                             {{Keep{manager_}, [&](Failure) {
                                 // This pins the order. While the callback runs the count is still
                                 // the 1 left by the test drive, and it reaches 2 only afterwards.
                                 EXPECT_EQ(client_->errorHandlerCalls, 1);
                                 ++offerFailed;
                               }}});
  client_->AnswerError(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(offerFailed, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 2);
  EXPECT_EQ(client_->locksHeld, 0);
  EXPECT_EQ(profile_->Funds(), 10000);
}

TEST_F(CarPurchaseTest, RenameAndTestDrive) {
  int renamed = 0;
  // An empty name is dropped before a request is made, and its callback does not run either:
  // renamed ends at 1, from the second call alone.
  manager_->ChangePlayerCarName(car_, "", {{Keep{manager_}, [&] { ++renamed; }}});
  EXPECT_TRUE(client_->sent.empty());
  manager_->ChangePlayerCarName(car_, "Blue", {{Keep{manager_}, [&] { ++renamed; }}});
  auto rename = client_->Last<wire::CustomizeRequest>(wire::Operation::PLAYER_CAR_CUSTOMIZE);
  EXPECT_EQ(rename->PlayerCarId(), car_->Id());
  EXPECT_EQ(rename->Name(), "Blue");
  client_->Answer(New<wire::CustomizeResponse>());
  EXPECT_EQ(renamed, 1);

  auto build = New<wire::CarCustomBuild>();
  build->SetId("cb-2");
  Ptr<wire::CarDetails> got;
  manager_->StartTestDrive(stock_, build, New<wire::Price>(),
                           {{Keep{manager_}, [&](const Ptr<wire::CarDetails>& d) { got = d; }}},
                           nullptr);
  EXPECT_EQ(client_->Last<wire::TestDriveRequest>(wire::Operation::TEST_DRIVE)->CarCustomBuildId(),
            "cb-2");
  auto answer = New<wire::TestDriveResponse>();
  answer->SetDetails(New<wire::CarDetails>());
  client_->Answer(answer);
  // The success callback receives the very details object held by the answer.
  EXPECT_EQ(got.get(), answer->Details().get());
}

// A test drive the server took though its answer was lost is paid for: it starts, on the
// catalogue's details, instead of leaving the press open to pay again.
TEST_F(CarPurchaseTest, ATestDriveWhoseAnswerWasLostStartsOnceItWasApplied) {
  int started = 0, failed = 0;
  // Starts as a real object so that the null check below proves the callback was handed null, and
  // not merely that got was left untouched.
  Ptr<wire::CarDetails> got = New<wire::CarDetails>();
  auto drive = [&] {
    manager_->StartTestDrive(stock_, nullptr, New<wire::Price>(),
                             {{Keep{manager_},
                               [&](const Ptr<wire::CarDetails>& d) {
                                 ++started;
                                 got = d;
                               }}},
                             {{Keep{manager_}, [&] { ++failed; }}});
  };
  drive();
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(got);  // no details came: the catalogue car's stand in
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  // Nothing tells whether it went through: the press opens again and the player is told.
  drive();
  // An unknown outcome takes the failure path, so started stays at 1 from the first drive while
  // the failure callback and the error handler each run once.
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
  EXPECT_EQ(client_->locksHeld, 0);
}

// Follows the test drive's rule: a lost answer known to be applied counts as success with no error
// shown, while an unknown outcome reaches the failure callback and the error handler.
TEST_F(CarPurchaseTest, AnUpgradeBundleWhoseAnswerWasLostIsBoughtOnceItWasApplied) {
  int bought = 0, failed = 0;
  auto buy = [&] {
    manager_->PurchaseCarOffer(profile_, car_, New<wire::CarUpgradeOffer>(),
                               {{Keep{manager_}, [&] { ++bought; }}},
                               {{Keep{manager_}, [&](Failure) { ++failed; }}});
  };
  buy();
  client_->FailAnswerLost(AnswerLost::Outcome::Applied);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(client_->errorHandlerCalls, 0);
  buy();
  client_->FailAnswerLost(AnswerLost::Outcome::Unknown);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(client_->errorHandlerCalls, 1);
}

TEST_F(CarPurchaseTest, WhoMayBuy) {
  Unlock({});
  EXPECT_FALSE(manager_->IsPurchasable(*stock_, true));  // class locked, even for premium
  Unlock({0x80});                                        // content 7: street racers of tier S
  EXPECT_TRUE(manager_->IsPurchasable(*stock_, false));
  // With this flag set the open class is no longer enough. The buyer must also be premium, the
  // second argument, or have the car's id among the profile's unlocked cars.
  stock_->Thrift()->SetBuyingUnlockable(true);
  EXPECT_FALSE(manager_->IsPurchasable(*stock_, false));
  EXPECT_TRUE(manager_->IsPurchasable(*stock_, true));
  auto unlocked = New<Set<int32_t>>();
  unlocked->Add(stock_->Id());
  profile_->Thrift()->SetUnlockedCars(unlocked);
  EXPECT_TRUE(manager_->IsPurchasable(*stock_, false));

  auto level = New<wire::AchievementLevel>();
  level->SetLevel(4);
  level->SetVersion(2);
  auto cars = New<Set<int32_t>>();
  cars->Add(stock_->Id());
  level->SetUnlockCars(cars);
  // The change is made on a clone and handed to Update, so the live config is not edited in place.
  auto config = wire::Clone(settings_->Config()->GetThriftData());
  config->SetAchievementLevels(New<List<Ptr<wire::AchievementLevel>>>());
  config->AchievementLevels()->Add(level);
  settings_->Config()->Update(config);
  // The requirement applies only while the profile's version equals the level's, here 2. The car
  // is unlocked at level 4, so level 3 is refused and level 4 passes.
  profile_->Thrift()->SetAchievementLevelVersion(2);
  profile_->Thrift()->SetAchievementLevel(3);
  EXPECT_TRUE(manager_->IsPurchaseForbiddenByAchievementLevel(*stock_));
  profile_->Thrift()->SetAchievementLevel(4);
  EXPECT_FALSE(manager_->IsPurchaseForbiddenByAchievementLevel(*stock_));
  profile_->Thrift()->SetAchievementLevelVersion(1);  // another version: no requirement
  // Level 0 is far below 4, so only the version mismatch can explain why the purchase is allowed.
  profile_->Thrift()->SetAchievementLevel(0);
  EXPECT_FALSE(manager_->IsPurchaseForbiddenByAchievementLevel(*stock_));
}

TEST(Locks, BitsAndCarClasses) {
  // 0x05 is binary 101, so bits 0 and 2 are set and exactly two contents are listed.
  Locks five(wire::Bytes({0x05}));
  EXPECT_TRUE(five.IsUnlocked(wire::UnlockableContent::CUSTOMIZATION_CUSTOM_PAINT));
  EXPECT_TRUE(five.IsUnlocked(static_cast<wire::UnlockableContent>(2)));
  EXPECT_EQ(five.UnlockedContent().size(), 2u);
  // Ten bytes of 0xFF set bits 0 to 79, so the refusals below are not caused by a clear bit in
  // that range.
  Locks all(wire::Bytes(std::vector<uint8_t>(10, 0xFF)));
  EXPECT_TRUE(all.IsCarUnlocked(wire::CarClass::STREET_RACER, wire::Tier::STREET));
  EXPECT_FALSE(all.IsCarUnlocked(wire::CarClass::FUN, wire::Tier::RACE));
  EXPECT_FALSE(all.IsCarUnlocked(wire::CarClass::COMPACT_SPORTS, wire::Tier::PRO));
  EXPECT_TRUE(all.IsUnlockedUpgrade(wire::UpgradeCategory::NITRO));
  // A category or tier outside the known ones throws instead of reading as locked.
  EXPECT_THROW(all.IsUnlockedUpgrade(static_cast<wire::UpgradeCategory>(7)), std::out_of_range);
  EXPECT_THROW(all.IsCarUnlocked(wire::CarClass::FUN, static_cast<wire::Tier>(3)),
               std::out_of_range);
  EXPECT_TRUE(Locks(wire::Bytes{}).UnlockedContent().empty());
}

TEST_F(CarPurchaseTest, Conditions) {
  auto conditions = DependencyInjector::Resolve<CarConditionManager>();
  auto config = wire::Clone(settings_->Config()->GetThriftData());
  auto list = [](std::initializer_list<int32_t> ids) { return New<List<int32_t>>(ids); };
  config->SetInStockCars(list({stock_->Id()}));
  // The same id goes into both lists, which shows that each condition reads its own list and that
  // one does not cancel the other.
  config->SetOutOfStockCars(list({stock_->Id()}));
  config->SetDragBestCars(list({99}));
  settings_->Config()->Update(config);
  EXPECT_TRUE(conditions->IsInStock(*stock_));
  EXPECT_TRUE(conditions->IsOutOfStock(*stock_));
  EXPECT_TRUE(conditions->IsRare(*stock_));
  EXPECT_FALSE(conditions->IsBestForDrag(*stock_));
  auto build = New<wire::CarCustomBuild>();
  // The car's out-of-stock mark does not extend to a custom build of it.
  EXPECT_FALSE(conditions->IsOutOfStock(*stock_, build));
  EXPECT_TRUE(conditions->IsAllPromo(stock_, nullptr));  // out of stock
  EXPECT_FALSE(conditions->IsWithCustomBudge(*stock_, nullptr));
  build->SetCustomBadge(New<wire::CustomBadge>());
  EXPECT_TRUE(conditions->IsWithCustomBudge(*stock_, build));
  // An atelier of value 0 still counts as tuned: what matters is that the field is set, not that
  // it is non-zero.
  stock_->Thrift()->SetTuningAtelier(static_cast<wire::TuningAtelier>(0));
  EXPECT_TRUE(conditions->IsTuned(*stock_));

  stock_->Thrift()->SetMlCar(true);
  EXPECT_FALSE(conditions->IsMLCar(*stock_, nullptr));  // no personal offers yet
  auto ml = New<wire::MLCarsDiscounts>();
  // The expiry equals the current server time. IsMLCar ignores it, but IsMLCarAvailable needs an
  // expiry strictly later than now, so it turns true only after 60 is added.
  ml->SetExpiredAt(static_cast<int32_t>(settings_->CurrentServerTimestamp()));
  auto entry = New<wire::MLCarDiscounts>();
  entry->SetActive(true);
  ml->SetCarsDiscounts(New<Map<int32_t, Ptr<wire::MLCarDiscounts>>>());
  // IsMLCar needs the flag on the car as well as an active entry under its id here, and it is
  // false as soon as a custom build is given.
  ml->CarsDiscounts()->Set(stock_->Id(), entry);
  settings_->Config()->MLCars = ml;
  EXPECT_TRUE(conditions->IsMLCar(*stock_, nullptr));
  EXPECT_FALSE(conditions->IsMLCar(*stock_, build));
  EXPECT_FALSE(conditions->IsMLCarAvailable(*stock_));  // expires this very second
  ml->SetExpiredAt(ml->ExpiredAt() + 60);
  EXPECT_TRUE(conditions->IsMLCarAvailable(*stock_));
}

}  // namespace
