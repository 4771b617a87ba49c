// The investment plans on the shop's strip where the device sells subscriptions: the one tile
// sells the yearly plan with its total in upper case and its profit (none hides the line); a
// running plan shows its gold a day and its days left; the days count a started hour as a day;
// the plans button opens the plans popup, which shows each plan and says where they are sold;
// without plans the tab holds only the race pass, whose button opens the pass.
#include "shop/products/shop_scroll_subscriptions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "offline/shop/offline_subscriptions_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_screen.h"
#include "shop/funds/subscriptions_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/products/product_tile_loader.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/products/subscriptions_popup_screen.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/Platform.h"
#include "wire/Profile.h"
#include "wire/ProfileSubscriptions.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/PurchaseProducts.h"
#include "wire/SubscriptionTypeV2.h"
#include "wire/SubscriptionV2.h"

namespace {

// The tests set up the player's products and held plan through these helpers, then look at what
// the shop draws from them. A test that never calls Plan runs on the offline catalogue's own
// plans, and one that does sees only the plans it added.
class InvestmentPlansTest : public career_testing::OfflineLobbyTest {
 protected:
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the failure has to
    // be checked here before anything is resolved.
    if (HasFatalFailure()) return;
    auto subscriptions = DependencyInjector::Resolve<SubscriptionsManager>();
    auto* offline = dynamic_cast<OfflineSubscriptionsManager*>(subscriptions.get());
    ASSERT_NE(offline, nullptr);
    // This comes before any test opens the shop, so the screens are built with subscriptions
    // already supported.
    offline->SetIsSupported(true);
  }
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  // The offline catalogue's own plans leave it, for tests that set theirs.
  void ClearPlans() {
    auto& products = Player().PurchaseProducts->Products();
    // The kept products go into a new list that then replaces the old one, so nothing is removed
    // from the list while the loop walks it. Their order stays the same.
    auto kept = New<List<Ptr<wire::PurchaseProduct>>>();
    for (const Ptr<wire::PurchaseProduct>& product : *products)
      if (!product->HasSubscriptionTypeV2()) kept->Add(product);
    Player().PurchaseProducts->SetProducts(kept);
  }
  // Adds a plan to the player's products. Call it before OpenTile, as the tests here do, so that
  // the shop is built with the plan. The price is the same for each plan, since the tests that use
  // this helper check only amounts.
  void Plan(const std::string& id, wire::SubscriptionTypeV2 type, int32_t total, int32_t profit,
            int32_t daily) {
    // Only the first call in a test clears the catalogue's plans; clearing on each call would drop
    // the plan added just before. GoogleTest makes a new fixture object for each test, so the flag
    // starts false again.
    if (!plansSet_) ClearPlans();
    plansSet_ = true;
    auto product = New<wire::PurchaseProduct>();
    product->SetId(id);
    product->SetSubscriptionTypeV2(type);
    product->SetTotalSubscriptionAmount(total);
    product->SetTotalSubscriptionProfit(profit);
    product->SetBaseAmount(daily);
    product->SetPriceInDollars(9);
    // The list is fetched anew here because ClearPlans may just have replaced it.
    Player().PurchaseProducts->Products()->Add(product);
  }
  // Opens the shop from the top panel and returns its plans tile, or null when the strip has none.
  // It uses EXPECT instead of ASSERT because GoogleTest's fatal assertions work only in functions
  // that return void, so callers must check the result.
  ShopScrollElementSubscriptions* OpenTile() {
    Click(Ui().GetTopPanel()->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    EXPECT_TRUE(Until([&] {
      shop = Ui().GetScreen<ShopScrollMainScreen>();
      return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
    }));
    // The variable holds what the last poll saw, so it is still null here if the shop never came
    // up.
    if (!shop) return nullptr;
    ShopScrollElementSubscriptions* found = nullptr;
    for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
      if (auto* e = dynamic_cast<ShopScrollElementSubscriptions*>(element.get())) {
        // The loop goes on after the first match so that a second tile is noticed; stopping early
        // would hide it.
        EXPECT_EQ(found, nullptr) << "one tile for all plans";
        found = e;
      }
    return found;
  }
  // True when the message is on display or still waiting in the queue. Both are checked because
  // another ticker may be showing when the expected one is added. The text must match exactly, so
  // callers pass the localized string.
  static bool Ticked(const std::string& message) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  }
  // Gives the player one running plan, replacing whatever subscriptions the profile had. No end
  // time is set here; a test that checks the days left sets it afterwards.
  void Hold(wire::SubscriptionTypeV2 type) {
    auto running = New<wire::SubscriptionV2>();
    running->SetType(type);
    auto subscriptions = New<wire::ProfileSubscriptions>();
    subscriptions->SetInvestments(New<Map<wire::Platform, Ptr<wire::SubscriptionV2>>>());
    (*subscriptions->Investments())[wire::Platform::ANDROID] = running;
    Player().Thrift()->SetSubscriptionsV2(subscriptions);
  }
  bool plansSet_ = false;
};

TEST_F(InvestmentPlansTest, TheTileSellsTheYearlyPlanAndItsButtonSaysWhereItIsSold) {
  // The monthly plan is added first and has a different total, so finding 12,000 on the tile below
  // shows that the yearly plan was picked by its type and not by its place in the list.
  Plan("plan.month", wire::SubscriptionTypeV2::MONTHLY, 900, 0, 30);
  Plan("plan.year", wire::SubscriptionTypeV2::YEARLY, 12000, 4500, 40);
  ShopScrollElementSubscriptions* tile = OpenTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GameObject()->Name(), "Element-ProductTile-Subscriptions");
  EXPECT_EQ(tile->ElementName(), "tile-subscription");
  ShopScrollElementSubscriptionsView& view = *tile->_view.get();
  EXPECT_TRUE(Until([&] { return view.GameObject()->Find("Sell")->ActiveSelf(); }));
  EXPECT_FALSE(view.GameObject()->Find("Sold")->ActiveSelf());
  const std::string total = view._sellPremiumAmountTxt->Text();
  // Only parts of the line are compared, since it also carries the currency's tag. Upper-casing
  // the whole string would change that tag too, which the third check rules out.
  EXPECT_NE(total.find("12,000"), std::string::npos) << total;
  EXPECT_NE(total.find("OVER A YEAR"), std::string::npos) << total;
  EXPECT_EQ(total.find("SPRITE"), std::string::npos) << "the currency's tag keeps its case";
  EXPECT_TRUE(view._sellDescriptionTxt->GameObject()->ActiveSelf());
  EXPECT_EQ(view._sellDescriptionTxt->Text(), "4,500 more than buying the gold at once");
  // The tile is asked for by the element name checked above. The frames after it give the strip
  // time to bring the tile to the centre before the picture and the click.
  Ui().GetScreen<ShopScrollMainScreen>()->RequestOpenElement("tile-subscription",
                                                             SnapList::SnapAlignment::Center, "");
  Frames(60);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_investment_plans.png");
  Click(view._mainButton->GameObject());
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<SubscriptionsPopupScreen>() != nullptr; }));
}

// The plans button opens the plans of the offline catalogue side by side: each its gold at once,
// a day and in all, its price and a month's share of the longer ones; the plan the player holds
// is marked and takes no press. Buying another goes to the purchase service, which has no store
// here: the popup says so and nothing is charged or given. By keys: the arrows reach the buy
// buttons, Return presses, Escape closes.
TEST_F(InvestmentPlansTest, ThePlansPopupShowsEachPlanAndBuyingOneSaysWhereItIsSold) {
  // The plan is held before the shop opens, so the popup is built with the quarterly plan already
  // running. The 50 gold is a known balance to compare with after the purchase attempts.
  Hold(wire::SubscriptionTypeV2::QUARTERLY);
  Player().SetPremiumFunds(50);
  ShopScrollElementSubscriptions* tile = OpenTile();
  ASSERT_NE(tile, nullptr);
  Ui().GetScreen<ShopScrollMainScreen>()->RequestOpenElement("tile-subscription",
                                                             SnapList::SnapAlignment::Center, "");
  Frames(60);
  Click(tile->_view->_mainButton->GameObject());
  SubscriptionsPopupScreen* popup = nullptr;
  // This wait is fatal because the popup is dereferenced right after it. It also waits for input,
  // without which the later clicks and keys would not count.
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<SubscriptionsPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  // The size is asserted first because the next lines index the three plans, which stand from the
  // shortest to the longest.
  ASSERT_EQ(popup->subscriptions.size(), 3u);
  SubscriptionPlanElement& month = *popup->subscriptions[0].get();
  SubscriptionPlanElement& quarter = *popup->subscriptions[1].get();
  SubscriptionPlanElement& year = *popup->subscriptions[2].get();
  EXPECT_EQ(month.subscriptionType, wire::SubscriptionTypeV2::MONTHLY);
  EXPECT_EQ(year.subscriptionType, wire::SubscriptionTypeV2::YEARLY);
  EXPECT_EQ(month.periodTxt->Text(), "MONTH");
  EXPECT_EQ(quarter.periodTxt->Text(), "QUARTER");
  EXPECT_EQ(year.periodTxt->Text(), "YEAR");
  // The total adds the gold at once to a year of daily gold: 2,000 + 30 * 365 = 12,950.
  EXPECT_NE(year.totalGoldAmount->Text().find("12,950"), std::string::npos)
      << year.totalGoldAmount->Text();
  EXPECT_NE(year.bonusGoldAmount->Text().find("2,000"), std::string::npos);
  EXPECT_NE(year.baseGoldAmount->Text().find("30"), std::string::npos);
  EXPECT_EQ(year.priceTxt->Text(), "$39.99");
  // For a one-month plan the monthly share would only repeat the price, so the line is hidden.
  EXPECT_FALSE(month.priceForOneMonthTxt->GameObject()->ActiveSelf());
  // A twelfth of the yearly price: 39.99 / 12 = 3.3325, shown as $3.33.
  EXPECT_EQ(year.priceForOneMonthTxt->Text(),
            Format(Localize("labelSubscriptionPriceTemplate"), "$3.33",
                   Localize("buttonSubscriptionPeriodMonth")));
  EXPECT_TRUE(year.discountTxt->GameObject()->ActiveInHierarchy());
  EXPECT_FALSE(year.statusText->GameObject()->ActiveInHierarchy());
  // The held plan.
  EXPECT_TRUE(quarter.statusText->GameObject()->ActiveInHierarchy());
  EXPECT_EQ(quarter.statusText->Text(), Localize("labelActive"));
  // The parent is checked, not the text, because hiding the text alone would leave an empty badge
  // standing.
  EXPECT_FALSE(quarter.discountTxt->GameObject()->Parent()->ActiveSelf()) << "nor its badge";
  EXPECT_FALSE(quarter.buyButton->Interactable());
  // The running plan belongs to this very profile, so the notice about another profile must stay
  // hidden.
  EXPECT_FALSE(popup->subscriptionActiveOnAnotherProfileGo->ActiveSelf());
  EXPECT_EQ(popup->subscriptionsDescriptionTxt->Text(), Localize("labelInvestPlansInfo"));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_investment_plans_popup.png");

  Click(year.buyButton->GameObject());
  EXPECT_TRUE(Until([] { return Ticked(Localize("labelShopStoreOnly")); }));
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); })) << "the purchase lets go of the input";
  // The refused purchase must leave no trace: the same gold, still one investment, and the same
  // popup object on screen, neither closed nor opened again.
  EXPECT_EQ(Player().PremiumFunds(), 50);
  EXPECT_EQ(Player().Thrift()->SubscriptionsV2()->Investments()->size(), 1u);
  EXPECT_EQ(Ui().GetScreen<SubscriptionsPopupScreen>(), popup);

  // By keys, from the pressed yearly plan: the arrows pass the held plan by both ways, Return
  // buys, Escape closes.
  Frames(5);
  // The mouse click above left the selection on the yearly button, which is where the keys start
  // from.
  EXPECT_EQ(Ui().InputModule()->Selected(), year.buyButton->GameObject());
  // One press goes from the yearly plan straight to the monthly one, because the quarterly button
  // between them is not interactable. The way back skips it too.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  EXPECT_EQ(Ui().InputModule()->Selected(), month.buyButton->GameObject());
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(), year.buyButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(Player().PremiumFunds(), 50);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<SubscriptionsPopupScreen>(); }));
  // Escape closes only the popup; the shop beneath it must still be open.
  EXPECT_NE(Ui().GetScreen<ShopScrollMainScreen>(), nullptr);
}

// The price comes in thousandths of a dollar and the share is rounded to the nearest cent. 120000
// is $120.00, and a twelfth of it is $10.00. 11990 is $11.99, and a third of it is 3.9967, shown
// as $4.00. A monthly plan keeps its full price.
TEST(InvestmentPlanPriceTest, AMonthsShareOfTheLongerPlans) {
  using wire::SubscriptionTypeV2;
  EXPECT_EQ(SubscriptionPlanElement::PricePerMonth(SubscriptionTypeV2::YEARLY, 120000), "$10.00");
  EXPECT_EQ(SubscriptionPlanElement::PricePerMonth(SubscriptionTypeV2::QUARTERLY, 11990), "$4.00");
  EXPECT_EQ(SubscriptionPlanElement::PricePerMonth(SubscriptionTypeV2::MONTHLY, 4990), "$4.99");
}

TEST_F(InvestmentPlansTest, ARunningPlanShowsItsDailyGoldAndDaysAndNoProfitHidesTheLine) {
  // The two plans pay different daily gold, 40 and 35, so the number on the tile later tells which
  // plan it was taken from.
  Plan("plan.year", wire::SubscriptionTypeV2::YEARLY, 12000, 0, 40);
  Plan("plan.quarter", wire::SubscriptionTypeV2::QUARTERLY, 3000, 0, 35);
  ShopScrollElementSubscriptions* tile = OpenTile();
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->_view->_sellDescriptionTxt->GameObject()->ActiveSelf());

  const int64_t now = DependencyInjector::Resolve<Settings>()->CurrentServerTimestamp();
  Hold(wire::SubscriptionTypeV2::QUARTERLY);
  // The end time is in milliseconds while the server's clock is in seconds, hence the factor of
  // 1000. Two days and one hour count as three days; the extra 30 seconds keep the rest above that
  // full hour while the frames run, as otherwise the count could drop to two.
  Player()
      .Thrift()
      ->SubscriptionsV2()
      ->Investments()
      ->Get(wire::Platform::ANDROID, nullptr)
      ->SetActiveToInMillis((now + 2 * 86400 + 3600 + 30) * 1000);
  // The plan was given after the tile was built, so the tile is told to read the profile again.
  tile->UpdateView();
  Frames(20);
  ShopScrollElementSubscriptionsView& view = *tile->_view.get();
  EXPECT_TRUE(view.GameObject()->Find("Sold")->ActiveSelf());
  EXPECT_FALSE(view.GameObject()->Find("Sell")->ActiveSelf());
  EXPECT_NE(view._dailyPremiumAmountTxt->Text().find("35"), std::string::npos);
  EXPECT_EQ(view._leftTimeSubscription->Text(), Format(Localize("labelInvestPlanDaysLeft"), 3));
}

// The time left is cut to whole hours, and those are then rounded up to days. 3 days 5 hours is 77
// hours and gives 4; 3 days 50 minutes is 72 whole hours and gives 3; 59 minutes is no whole hour
// and gives 0. An end already past gives 0, never a negative count.
TEST(InvestmentPlanDaysTest, AStartedHourCountsAsADay) {
  // A fixed time keeps the cases independent of the real clock. DaysLeft takes the end in
  // milliseconds and the present in seconds.
  const int64_t now = 1'000'000;
  struct Case {
    int64_t secondsLeft;
    int32_t days;
  } cases[] = {{3 * 86400 + 5 * 3600, 4},
               {3 * 86400 + 50 * 60, 3},
               {2 * 86400 + 3600, 3},
               {59 * 60, 0},
               {0, 0},
               {-500, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ShopScrollElementSubscriptions::DaysLeft((now + c.secondsLeft) * 1000, now), c.days)
        << c.secondsLeft;
}

TEST_F(InvestmentPlansTest, WithoutPlansTheSubscriptionTabHoldsOnlyTheRacePass) {
  ClearPlans();
  ShopScrollElementSubscriptions* tile = OpenTile();
  // Here null is the wanted result: the shop opened, but no element on its strip is a plans tile.
  EXPECT_EQ(tile, nullptr);
  ShopScrollMainScreen* shop = Ui().GetScreen<ShopScrollMainScreen>();
  // The tab outlives the plans because the race pass tile still needs it.
  ASSERT_NE(shop->tabs->TryGetTab("subscriptions"), nullptr);
  ShopScrollElementRacePass* pass = nullptr;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* e = dynamic_cast<ShopScrollElementRacePass*>(element.get())) {
      EXPECT_EQ(pass, nullptr) << "one race pass tile";
      pass = e;
    }
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(pass->ElementName(), "race_pass");
  ASSERT_NE(pass->Tile(), nullptr);
  shop->RequestOpenElement("race_pass", SnapList::SnapAlignment::Center, "");
  Frames(60);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_race_pass.png");
  Click(pass->Tile()->_button->GameObject());
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<RacePass::RacePassScreen>() != nullptr; }));
}

// The banner of a held plan names its length from the template's list, and leaves the name
// empty for a length the list does not hold.
TEST_F(InvestmentPlansTest, TheBoughtPlanBannerNamesItsLengthAndItsGold) {
  SceneObject* host = SceneObject::Create("Host", Ui().Canvas()->GameObject()).get();
  BoughtSubscriptionBanner* banner =
      DependencyInjector::Resolve<ProductTileLoader>()->LoadBoughtSubscription(host);
  ASSERT_NE(banner, nullptr);
  // One entry for each of the three plan lengths; a type outside them finds no name.
  EXPECT_EQ(banner->_durationLocalizations.size(), 3u);
  struct Case {
    wire::SubscriptionTypeV2 type;
    std::string length;
  };
  for (const Case& c :
       {Case{wire::SubscriptionTypeV2::MONTHLY, Localize("labelInvestPlanMonthly")},
        Case{wire::SubscriptionTypeV2::QUARTERLY, Localize("labelInvestPlanQuarterly")},
        Case{wire::SubscriptionTypeV2::YEARLY, Localize("labelInvestPlanYearly")},
        Case{wire::SubscriptionTypeV2::SILVER, ""}}) {
    auto product = New<wire::PurchaseProduct>();
    product->SetSubscriptionTypeV2(c.type);
    product->SetBonusAmount(3000);
    product->SetBaseAmount(75);
    // The same banner is filled again for each case. SILVER comes last, after a yearly plan, so
    // its empty name also shows that the earlier text is cleared and not left standing.
    banner->Init(product);
    EXPECT_EQ(banner->_subscriptionType->Text(), c.length) << static_cast<int>(c.type);
    // The gold at once comes from the product's bonus amount and the daily gold from its base
    // amount; the two differ so that a swap would fail.
    EXPECT_EQ(banner->_oneTimeBonusAmount->Text(), "№3,000");
    EXPECT_EQ(banner->_dailyBonusAmount->Text(), "№75");
  }
  // The host was hung on the lobby's own canvas, so the test takes it away again.
  Destroy(host);
}

// A plan bought is celebrated with the banner of the plan, not with a goods view.
TEST_F(InvestmentPlansTest, ABoughtPlanIsCelebratedWithItsBanner) {
  auto plan = New<wire::PurchaseProduct>();
  plan->SetId("stv.invest.quarterly");
  plan->SetSubscriptionTypeV2(wire::SubscriptionTypeV2::QUARTERLY);
  plan->SetBonusAmount(1200);
  plan->SetBaseAmount(40);
  // The screen learns what was bought from this state alone, so the test builds it by hand and no
  // purchase has to run.
  InAppProductInfo::PrePurchaseState state;
  state.Product = New<InAppProductInfo>(InAppProductInfo(), plan, nullptr);
  auto* celebration = Ui().Open<PurchaseCelebrationScreen>();
  ASSERT_NE(celebration, nullptr);
  celebration->Init(state);
  ASSERT_TRUE(Until([&] { return celebration->Shown(); }));
  auto* banner = celebration->productTileRoot->GetComponentInChildren<BoughtSubscriptionBanner>();
  // The banner is looked for beneath the tile root, so null here would mean that some other view
  // was put there for the plan.
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->_subscriptionType->Text(), Localize("labelInvestPlanQuarterly"));
  EXPECT_EQ(banner->_oneTimeBonusAmount->Text(), "№1,200");
  EXPECT_EQ(banner->_dailyBonusAmount->Text(), "№40");
  // The plan pays gold: no line about the garage and the storage.
  EXPECT_FALSE(celebration->GameObject()->Find("Subtitle")->ActiveSelf());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_plan_bought.png");
  // By keys: the first key lands on OK, the second presses it.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<PurchaseCelebrationScreen>(); }));
}

}  // namespace
