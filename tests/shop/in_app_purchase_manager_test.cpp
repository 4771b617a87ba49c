/*
 * Drives the in-app purchase manager through a whole purchase against a client that records
 * requests, which the tests answer or fail by hand. PurchaseV2 first announces the good. The
 * answer to that sends the purchase request, and the answer to that one opens the celebration,
 * whose closing finally calls OnSuccess. The checks follow three things along this path: the
 * requests in client_->sent, the input lock kept in the config, and the ok and failed counters fed
 * by the callbacks. Wallet changes are made between the steps, because the moment at which a
 * balance is read is part of what is tested.
 */
#include "shop/goods/in_app_purchase_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "services/analytics/analytics_manager.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/service_fixture.h"
#include "ui/screens/ui_manager.h"
#include "wire/GoodPrice.h"
#include "wire/GoodPrize.h"
#include "wire/License.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseNotifyRequestV2.h"
#include "wire/PurchaseNotifyResponseV2.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/PurchaseRequestV2.h"
#include "wire/PurchaseResponseV2.h"
#include "wire/PurchaseSource.h"
#include "wire/PurchaseTransaction.h"
#include "wire/ResponseError.h"
#include "wire/codec.h"

namespace {

using wire::Operation;

// The manager and one good shared by all helpers. Tests that sell for game currency call
// ForGameCurrency before Config, so the product is built from a good that already has its final
// price.
class InAppPurchaseTest : public shop_testing::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    purchases_ = DependencyInjector::Resolve<InAppPurchaseManager>();
    good_ = New<wire::PurchaseGood>();
    good_->SetId("good-1");
    good_->SetPrice(New<wire::GoodPrice>());
    good_->Price()->SetSku("store.sku");
  }
  // The good sold for 5 premium funds instead of in the store.
  void ForGameCurrency() {
    good_->Price()->SetSku("");
    auto price = New<wire::Price>();
    price->SetPremiumAmount(5);
    good_->Price()->SetPrice(price);
  }
  // The callbacks count into the caller's own integers, which must outlive the purchase. The false
  // makes a product of the good itself; the same good with true is the store case, which fails
  // without a request.
  std::shared_ptr<PurchasingGoodConfig> Config(int& ok, int& failed) {
    auto config = std::make_shared<PurchasingGoodConfig>();
    config->Source = wire::PurchaseSource::Popup;
    config->Product = New<InAppProductInfo>(good_, false);
    config->OnSuccess = Count(ok);
    config->OnFailure = Count(failed);
    return config;
  }
  // The celebration of a bought good holds the rest of the purchase until the player's OK.
  void CloseCelebration() {
    auto ui = DependencyInjector::Resolve<UIManager>();
    auto* celebration = ui->GetScreen<PurchaseCelebrationScreen>();
    // A fatal assertion in a helper ends only the helper, not the test, so callers still check ok
    // afterwards.
    ASSERT_NE(celebration, nullptr);
    celebration->CloseScreenByOkButton();
    // The screen needs frames to go away. The limit of 60 keeps a screen that never closes from
    // hanging the run.
    for (int i = 0; i < 60 && ui->GetScreen<PurchaseCelebrationScreen>(); ++i) runtime_.Frame();
  }
  // Counts every request since the test began, answered ones included, so a second purchase waits
  // for 2 and not for 1. Running out of frames is silent: the checks that follow have to notice
  // it.
  void UntilSent(size_t n) {
    for (int i = 0; i < 120 && client_->sent.size() < n; ++i) runtime_.Frame();
  }
  Ptr<InAppPurchaseManager> purchases_;
  Ptr<wire::PurchaseGood> good_;
};

TEST_F(InAppPurchaseTest, AGoodIsAnnouncedThenBoughtAndTheLockHeldUntilTheAnswer) {
  int ok = 0, failed = 0;
  auto config = Config(ok, failed);
  config->PendingItemIds = New<List<int32_t>>();  // empty: not sent
  purchases_->PurchaseV2(config);
  // The config carries the lock back to the caller, and it must be there before a single frame has
  // run.
  ASSERT_TRUE(config->InputLock);
  UntilSent(1);  // after the memory clean-up
  auto notify = client_->Last<wire::PurchaseNotifyRequestV2>(Operation::PURCHASE_NOTIFY_V2);
  ASSERT_TRUE(notify);
  EXPECT_EQ(notify->Good(), good_);
  EXPECT_EQ(notify->Source(), wire::PurchaseSource::Popup);
  EXPECT_FALSE(notify->HasPlayerCarId());  // the player owns no car
  // The test runs no frame between this answer and the next check, so the purchase request has to
  // go out while the answer is being handled.
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  auto purchase = client_->Last<wire::PurchaseRequestV2>(Operation::PURCHASE_V2);
  ASSERT_TRUE(purchase);
  EXPECT_FALSE(purchase->HasPendingItemIds());
  EXPECT_FALSE(purchase->HasPlayerCarId());
  EXPECT_TRUE(config->InputLock->IsValid());
  client_->Answer(New<wire::PurchaseResponseV2>());
  // The lock ends with the purchase answer while OnSuccess still waits for the celebration to
  // close, so the two are checked apart.
  EXPECT_FALSE(config->InputLock->IsValid());
  EXPECT_EQ(ok, 0);  // the celebration shows first
  CloseCelebration();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(failed, 0);
}

// Keeps a copy of each event in the order logged, so a test can look through them after the
// purchase has ended.
class Recorder : public IAnalyticsLogger {
 public:
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    events.emplace_back(name, attributes);
  }
};

TEST_F(InAppPurchaseTest, AStoreProductFailsWithoutAnnouncingAPurchase) {
  // A good sold by its store id, and a catalogue product (a plan) that wraps no good.
  auto plan = New<InAppProductInfo>();
  plan->Product = New<wire::PurchaseProduct>();
  plan->Product->SetId("plan-1");
  plan->Sku = "store.plan-1";
  for (const Ptr<InAppProductInfo>& product : {New<InAppProductInfo>(good_, true), plan}) {
    int ok = 0, failed = 0;
    auto config = Config(ok, failed);
    config->Product = product;
    purchases_->PurchaseV2(config);
    // The failure may come some frames after the call, so the loop runs until it is counted, at
    // most 120 frames.
    for (int i = 0; i < 120 && failed == 0; ++i) runtime_.Frame();
    EXPECT_EQ(failed, 1) << product->ServerId();
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(client_->sent.empty()) << product->ServerId();
    // A purchase that fails this early may have set no lock at all, so a null lock counts as free
    // input too.
    EXPECT_FALSE(config->InputLock && config->InputLock->IsValid());
  }
}

// A good for game currency that the server priced at nothing or below, or sent without a price,
// and that no rule gives away, was announced and bought from any popup that offered it. It fails
// at once: nothing is sent, and the input is free again.
TEST_F(InAppPurchaseTest, AGoodThatIsNotForSaleFailsWithoutAnnouncingAPurchase) {
  // The 1 is never used as an amount: it marks the round in which the price is missing.
  // ForGameCurrency puts a new price in place each round, so a null left by one round cannot be
  // dereferenced in another.
  for (const int premium : {-10, 0, 1}) {
    ForGameCurrency();
    if (premium == 1)
      good_->Price()->SetPrice(nullptr);
    else
      good_->Price()->Price()->SetPremiumAmount(premium);
    int ok = 0, failed = 0;
    auto config = Config(ok, failed);
    purchases_->PurchaseV2(config);
    for (int i = 0; i < 120 && failed == 0; ++i) runtime_.Frame();
    EXPECT_EQ(failed, 1) << premium;
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(client_->sent.empty()) << premium;
    EXPECT_FALSE(config->InputLock && config->InputLock->IsValid());
  }
}

TEST_F(InAppPurchaseTest, EarnedPremiumIsReportedWithTheBalancesBefore) {
  auto recorder = New<Recorder>();
  // Added before the purchase starts, so no event of it is missed.
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  // The wallet goes from 100 funds and 5 premium to the answer's 40 and 25. Premium rose by 25 - 5
  // = 20, which is the one earning expected; funds fell by 60 and must give no event.
  Hold(100, 5);
  ForGameCurrency();
  int ok = 0, failed = 0;
  purchases_->PurchaseV2(Config(ok, failed));
  UntilSent(1);
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  auto response = New<wire::PurchaseResponseV2>();
  auto profile = New<wire::Profile>();
  profile->SetFunds(40);  // spent: not an earning
  profile->SetPremiumFunds(25);
  response->SetProfile(profile);
  client_->Answer(response);
  CloseCelebration();
  ASSERT_EQ(ok, 1);
  std::vector<nlohmann::json> earned;
  for (const auto& [name, attributes] : recorder->events)
    if (name == "earn_virtual_currency") earned.push_back(attributes);
  ASSERT_EQ(earned.size(), 1u);
  EXPECT_EQ(earned[0]["currency_name"], "premium_funds");
  EXPECT_EQ(earned[0]["item_value"], 20);
  EXPECT_EQ(earned[0]["item_group"], "purchase");
  // The compact dump has no spaces, so a key and its value can be searched for as one piece, at
  // whatever depth of the attributes they sit.
  const std::string text = earned[0].dump();
  EXPECT_NE(text.find("\"good\":\"good-1\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"source\":\"Popup\""), std::string::npos) << text;
}

TEST_F(InAppPurchaseTest, AnErrorOnEitherStepReleasesTheLockAndFails) {
  int ok = 0, failed = 0;
  auto first = Config(ok, failed);
  purchases_->PurchaseV2(first);
  UntilSent(1);
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(first->InputLock->IsValid());

  auto second = Config(ok, failed);
  purchases_->PurchaseV2(second);
  // The failed announcement above still counts as the first request sent, so 2 waits for the
  // announcement of the second purchase.
  UntilSent(2);
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  // The answer just above has sent the purchase request, so this error meets the second step, not
  // the announcement.
  client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(second->InputLock->IsValid());
}

TEST_F(InAppPurchaseTest, AnswersThatArriveTwiceBuyOnceAndCelebrateOnce) {
  int ok = 0, failed = 0;
  auto config = Config(ok, failed);
  purchases_->PurchaseV2(config);
  UntilSent(1);
  auto notified = New<wire::PurchaseNotifyResponseV2>();
  client_->Answer(notified);
  // Answer has already settled this request, so its stored handler is fired directly. Index 0 is
  // the announcement and index 1 the purchase it led to.
  client_->sent[0].onSuccess.Fire(notified);              // the same answer once more
  ASSERT_EQ(client_->Count(Operation::PURCHASE_V2), 1u);  // charged once only

  auto bought = New<wire::PurchaseResponseV2>();
  client_->Answer(bought);
  client_->sent[1].onSuccess.Fire(bought);
  // An error after a success must not count as a failure either: each purchase ends once, by
  // whichever outcome came first.
  client_->sent[1].failureHandler.Fire(std::make_exception_ptr(std::runtime_error("a late error")));
  CloseCelebration();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(failed, 0);
  // A second celebration, opened by the repeated answer, would still be found here after the first
  // was closed.
  EXPECT_EQ(DependencyInjector::Resolve<UIManager>()->GetScreen<PurchaseCelebrationScreen>(),
            nullptr);
}

TEST_F(InAppPurchaseTest, AProfileClearedWhileTheNotificationIsOutBuysNothing) {
  int ok = 0, failed = 0;
  auto config = Config(ok, failed);
  purchases_->PurchaseV2(config);
  UntilSent(1);
  // Has to fall between the announcement and its answer: the manager must look at the profile
  // again before it sends the purchase request.
  settings_->ResetActiveProfile();
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  EXPECT_EQ(client_->Count(Operation::PURCHASE_V2), 0u);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(config->InputLock->IsValid());
}

TEST_F(InAppPurchaseTest, TheCelebrationCountsFromTheWalletTheNotificationLeft) {
  // Three different balances show when the wallet is recorded: 100 would mean at the start, 20 at
  // the purchase answer, and the expected 70 means when the notification was answered.
  Hold(100, 5);
  int ok = 0, failed = 0;
  purchases_->PurchaseV2(Config(ok, failed));
  UntilSent(1);
  Hold(70, 3);  // as an answer's profile would have changed it
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  Hold(20, 3);  // the price taken by the purchase
  client_->Answer(New<wire::PurchaseResponseV2>());
  auto* celebration =
      DependencyInjector::Resolve<UIManager>()->GetScreen<PurchaseCelebrationScreen>();
  ASSERT_NE(celebration, nullptr);
  ASSERT_TRUE(celebration->PrePurchase().Wallet);
  EXPECT_EQ(celebration->PrePurchase().Wallet->Amount(), 70);
  EXPECT_EQ(celebration->PrePurchase().Wallet->PremiumAmount(), 3);
  CloseCelebration();
  EXPECT_EQ(ok, 1);
}

// The server's answer says what the purchase granted: the "Bought!" card shows that, not the
// catalogue's prizes, which may be stale or differ from the server's booking.
TEST_F(InAppPurchaseTest, TheBoughtCardShowsWhatTheServersAnswerGranted) {
  auto gold = [](int32_t amount) {
    auto prize = New<wire::Prize>();
    prize->SetPremiumFunds(amount);
    auto entry = New<wire::GoodPrize>();
    entry->SetActive(true);
    entry->SetPrize(prize);
    // The list type is spelled out because a braced list cannot be deduced through a forwarding
    // template such as New.
    return New<List<Ptr<wire::GoodPrize>>>(std::initializer_list<Ptr<wire::GoodPrize>>{entry});
  };
  ForGameCurrency();
  good_->SetPrizes(gold(110));
  // The clone keeps the id good-1 and gets a prize list of its own, so good_ still offers 110
  // while the answer grants 270.
  auto granted = wire::Clone(good_);
  granted->SetPrizes(gold(270));
  auto other = New<wire::PurchaseGood>();
  other->SetId("another-good");
  other->SetPrizes(gold(990));
  int ok = 0, failed = 0;
  purchases_->PurchaseV2(Config(ok, failed));
  UntilSent(1);
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());
  auto response = New<wire::PurchaseResponseV2>();
  response->SetTransactions(New<List<Ptr<wire::PurchaseTransaction>>>());
  // The foreign good comes first on purpose: a card that simply took the first transaction would
  // show 990.
  for (const auto& good : {other, granted}) {
    auto transaction = New<wire::PurchaseTransaction>();
    transaction->SetGood(good);
    response->Transactions()->Add(transaction);
  }
  client_->Answer(response);
  for (int i = 0; i < 10; ++i) runtime_.Frame();
  auto* celebration =
      DependencyInjector::Resolve<UIManager>()->GetScreen<PurchaseCelebrationScreen>();
  ASSERT_NE(celebration, nullptr);
  std::string shown;
  // A std::function, because the lambda calls itself by name for the children.
  std::function<void(SceneObject&)> collect = [&](SceneObject& object) {
    // The separator keeps neighbouring labels apart; without it "2" next to "70" would read as
    // 270.
    if (auto* text = object.GetComponent<UiText>()) shown += text->Text() + "|";
    for (const Ptr<SceneObject>& child : object.Children()) collect(*child);
  };
  collect(*celebration->productTileRoot);
  EXPECT_NE(shown.find("270"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("110"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("990"), std::string::npos) << shown;
  CloseCelebration();
  EXPECT_EQ(ok, 1);
}

// Two purchases under way at once: each is celebrated, or not, as it asked, and from the
// wallet it left, whichever was started last.
TEST_F(InAppPurchaseTest, OverlappingPurchasesEachKeepTheirOwnCelebration) {
  int ok = 0, failed = 0;
  auto celebrated = Config(ok, failed);
  auto quiet = Config(ok, failed);
  quiet->ShowCelebrationPopup = false;
  purchases_->PurchaseV2(celebrated);
  purchases_->PurchaseV2(quiet);
  // Both announcements are out before either is answered, so the two purchases really overlap.
  UntilSent(2);
  Hold(100, 5);
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());  // the celebrated one goes on
  // The wallet differs for the second answer, so a snapshot shared by both purchases would show 60
  // in the celebration instead of 100.
  Hold(60, 5);
  client_->Answer(New<wire::PurchaseNotifyResponseV2>());  // then the quiet one
  ASSERT_EQ(client_->Count(Operation::PURCHASE_V2), 2u);
  client_->Answer(New<wire::PurchaseResponseV2>());
  auto ui = DependencyInjector::Resolve<UIManager>();
  auto* celebration = ui->GetScreen<PurchaseCelebrationScreen>();
  ASSERT_NE(celebration, nullptr) << "the first purchase asked for its celebration";
  ASSERT_TRUE(celebration->PrePurchase().Wallet);
  EXPECT_EQ(celebration->PrePurchase().Wallet->Amount(), 100);
  EXPECT_EQ(ok, 0);
  // The celebration of the first purchase is still open here. The quiet one must finish without
  // waiting for it, taking ok to 1, and closing the celebration then makes it 2.
  client_->Answer(New<wire::PurchaseResponseV2>());
  EXPECT_EQ(ok, 1) << "the quiet purchase ends at once";
  CloseCelebration();
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(failed, 0);
}

TEST_F(InAppPurchaseTest, TheBoughtCarIsTheFirstCarOfTheFirstPrizeWithCars) {
  auto prize = [](std::initializer_list<int32_t> cars) {
    auto p = New<wire::Prize>();
    p->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
    for (int32_t id : cars) {
      auto car = New<wire::PrizeCar>();
      car->SetCarId(id);
      p->PrizeCars()->Add(car);
    }
    auto gp = New<wire::GoodPrize>();
    gp->SetPrize(p);
    return gp;
  };
  // Starts at -1 to show that a failed search writes 0 rather than leaving the caller's value. The
  // good has no prize list at all at this point.
  int32_t car = -1;
  EXPECT_FALSE(InAppPurchaseManager::TryFindCar(*good_, car));
  EXPECT_EQ(car, 0);
  good_->SetPrizes(New<List<Ptr<wire::GoodPrize>>>());
  // The prize with an empty car list is passed over, the next one yields 7, and neither its 8 nor
  // the later 9 is taken.
  good_->Prizes()->Add(prize({}));
  good_->Prizes()->Add(prize({7, 8}));
  good_->Prizes()->Add(prize({9}));
  EXPECT_TRUE(InAppPurchaseManager::TryFindCar(*good_, car));
  EXPECT_EQ(car, 7);
}

// Product descriptors are made once per set of catalogue products, with the catalogue's cash
// multipliers, and made anew when the ids change or the language does.
TEST_F(InAppPurchaseTest, ProductDescriptorsAreKeptUntilTheProductsOrTheLanguageChange) {
  EXPECT_TRUE(purchases_->GetProductDescriptors()->empty());  // no catalogue yet
  auto catalogue = New<wire::PurchaseProducts>();
  catalogue->SetProducts(New<List<Ptr<wire::PurchaseProduct>>>());
  catalogue->SetCashMultiplier(New<Map<wire::License, int32_t>>());
  auto product = [&](const std::string& id) {
    auto p = New<wire::PurchaseProduct>();
    p->SetId(id);
    p->SetSku("store." + id);
    catalogue->Products()->Add(p);
    return p;
  };
  product("gold-1");
  product("cash-1");
  settings_->Profile()->PurchaseProducts = catalogue;
  auto first = purchases_->GetProductDescriptors();
  ASSERT_EQ(first->Count(), 2);
  EXPECT_EQ((*first)[0]->Sku, "store.gold-1");
  EXPECT_EQ((*first)[1]->CashMultiplier, catalogue->CashMultiplier());
  // Compares the list objects, not their contents: an unchanged catalogue must give back the very
  // same list.
  EXPECT_EQ(purchases_->GetProductDescriptors(), first);
  EXPECT_EQ(purchases_->FindProductDescriptor("cash-1"), (*first)[1]);
  EXPECT_FALSE(purchases_->FindProductDescriptor("nowhere"));

  // Added to the same catalogue object the profile already holds, so comparing catalogue pointers
  // would miss it; the ids have to be compared.
  product("vip-1");
  auto second = purchases_->GetProductDescriptors();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Count(), 3);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnLanguageChange();
  // The ids are the same as before, so only the language event can cause the new list. Holding
  // second keeps the old list alive, so the new one cannot reappear at its address.
  EXPECT_NE(purchases_->GetProductDescriptors(), second);
}

TEST_F(InAppPurchaseTest, WithoutAnExtendedStorageGoodNothingIsSent) {
  int ok = 0, failed = 0;
  InAppPurchasingMediator::PurchaseGarageParts(New<List<int32_t>>(), false, Count(ok),
                                               Count(failed));
  InAppPurchasingMediator::PurchaseCommonGood(nullptr, Count(ok), Count(failed));
  // Both failures are counted before any frame runs. The frame after that gives work put off until
  // then a chance to send something, which it must not.
  EXPECT_EQ(failed, 2);
  runtime_.Frame();
  EXPECT_TRUE(client_->sent.empty());
}

}  // namespace
