// The blueprint offer of the popup layer and the survey popup, opened in the offline lobby and
// driven by mouse and keys: the sale or plain price, the stars and the card of the blueprint,
// the missing premium currency of a player who cannot pay, the purchase, and the survey's text
// and close.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/analytics/analytics_manager.h"
#include "shop/market/market_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/offers/offer_blueprint_controller.h"
#include "shop/offers/survey_popup_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/chain.h"
#include "upgrades/cards/blueprint_cards.h"
#include "wire/BlueprintOffer.h"
#include "wire/Car.h"
#include "wire/Price.h"
#include "wire/SpecialOffer.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"

namespace {

// Buys without a server and counts the purchases.
class CountingMarket : public MarketManager {
 public:
  int purchases = 0;
  void PurchaseBlueprintOffer(const Ptr<::Profile>&, const Ptr<wire::SpecialOffer>&,
                              Callback<> success, Callback<Failure>) override {
    ++purchases;
    success.Fire();
  }
};

class SpendRecorder : public IAnalyticsLogger {
 public:
  std::vector<nlohmann::json> spent;
  void LogEvent(const std::string& name, const nlohmann::json& attributes) override {
    if (name == "spend_virtual_currency") spent.push_back(attributes);
  }
};

class OfferBlueprintControllerTest : public career_testing::OfflineLobbyTest {
 protected:
  ::Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  Ptr<Cars::Car> AnyCar() { return DependencyInjector::Resolve<Settings>()->Cars()->All().front(); }

  // A blueprint of two plus points for the first catalogue car, 150 gold at the market and
  // `price` now.
  Ptr<wire::SpecialOffer> Offer(int32_t discount, int32_t price) {
    auto blueprint = New<wire::UpgradeBlueprint>();
    blueprint->SetCarId(AnyCar()->Id());
    blueprint->SetCategory(wire::UpgradeCategory::ENGINE);
    blueprint->SetUnit(wire::UpgradeUnit::UNIT_1);
    blueprint->SetPlusPoints(2);
    auto offer = New<wire::BlueprintOffer>();
    offer->SetDiscountInPercent(discount);
    offer->SetFullPrice(New<wire::Price>());
    offer->FullPrice()->SetPremiumAmount(150);
    offer->SetDiscountPrice(New<wire::Price>());
    offer->DiscountPrice()->SetPremiumAmount(price);
    offer->SetUpgradeBlueprint(blueprint);
    auto special = New<wire::SpecialOffer>();
    special->SetBlueprintOffer(offer);
    return special;
  }
  static std::string TextOf(SceneObject* root, const char* path) {
    SceneObject* o = root->Find(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->Text() : std::string("<none>");
  }
};

TEST_F(OfferBlueprintControllerTest, APlayerShortOfGoldIsToldWhatIsMissingAndBuysOnceHeCanPay) {
  auto market = New<CountingMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  Player().SetPremiumFunds(40);
  auto* popup = Ui().Open<OfferBlueprintController>();
  ASSERT_NE(popup, nullptr);
  popup->Init(Offer(0, 100));
  popup = WaitShown<OfferBlueprintController>();
  ASSERT_NE(popup, nullptr);
  SceneObject* root = popup->GameObject();
  // No sale: the plain price panel; the price on the button without decimals; two stars.
  EXPECT_FALSE(popup->offerWithSale->ActiveSelf());
  EXPECT_TRUE(popup->offerWithoutSale->ActiveSelf());
  EXPECT_EQ(TextOf(root, "Panel/Price/Button-GetItNow/Label"), "100");
  EXPECT_EQ(TextOf(root, "Panel/Price/Sale/Label-Market"), "150");
  EXPECT_EQ(TextOf(root, "Panel/Header/Label-Only"), "ONLY FOR YOUR CAR");
  EXPECT_EQ(TextOf(root, "Panel/Car/Label-Model"), AnyCar()->ModelName());
  EXPECT_NE(TextOf(root, "Panel/Car/Label-Unit"), "");
  EXPECT_TRUE(popup->star1->ActiveSelf());
  EXPECT_TRUE(popup->star2->ActiveSelf());
  EXPECT_FALSE(popup->star3->ActiveSelf());
  auto* card = popup->blueprintParent->GetComponentInChildren<ItemBigBlueprintSubcontroller>();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->AbsoluteValues());  // the gain over the player's car
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_offer_blueprint_popup.png");

  // 40 gold of 100: the not-enough screen asks for the 60 missing, nothing is bought.
  Frames(20);
  Click(root->Find("Panel/Price/Button-GetItNow"));
  auto* missing = WaitShown<NotEnoughPremiumScreen>();
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->NotEnoughAmount(), 60);
  EXPECT_EQ(market->purchases, 0);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>(); }));
  popup = WaitShown<OfferBlueprintController>();
  ASSERT_NE(popup, nullptr);

  // With the gold, by keys: Return on "Get it now" buys, the popup closes, and the spending is
  // reported with the price paid and the balance before it.
  auto recorder = New<SpendRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  Player().SetPremiumFunds(500);
  Frames(20);
  EXPECT_EQ(Ui().InputModule()->Selected(), root->Find("Panel/Price/Button-GetItNow"));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferBlueprintController>(); }));
  EXPECT_EQ(market->purchases, 1);
  ASSERT_EQ(recorder->spent.size(), 1u);
  EXPECT_EQ(recorder->spent[0]["item_group"], "offer");
  EXPECT_EQ(recorder->spent[0]["item_value"], 100);
  EXPECT_EQ(recorder->spent[0]["balance"]["premium_funds"], 500);
  EXPECT_EQ(recorder->spent[0]["offer_discount_percent"], 0);
}

TEST_F(OfferBlueprintControllerTest, ASaleShowsBothPricesAndSkipOrBackCloseWithoutBuying) {
  auto market = New<CountingMarket>();
  DependencyInjector::ReplaceComponent<MarketManager>(market);
  auto* popup = Ui().Open<OfferBlueprintController>();
  ASSERT_NE(popup, nullptr);
  popup->Init(Offer(30, 105));
  popup = WaitShown<OfferBlueprintController>();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->offerWithSale->ActiveSelf());
  EXPECT_FALSE(popup->offerWithoutSale->ActiveSelf());
  EXPECT_EQ(TextOf(popup->GameObject(), "Panel/Price/Sale/Label-Price"), "105");
  EXPECT_EQ(TextOf(popup->GameObject(), "Panel/Price/Sale/Label-Market"), "150");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_offer_blueprint_popup_sale.png");
  Frames(20);
  Click(popup->GameObject()->Find("Panel/Price/Button-Skip"));
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferBlueprintController>(); }));

  popup = Ui().Open<OfferBlueprintController>();
  ASSERT_NE(popup, nullptr);
  popup->Init(Offer(30, 105));
  ASSERT_NE(WaitShown<OfferBlueprintController>(), nullptr);
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<OfferBlueprintController>(); }));
  EXPECT_EQ(market->purchases, 0);

  // Opened without an offer, it closes at once.
  ASSERT_NE(Ui().Open<OfferBlueprintController>(), nullptr);
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<OfferBlueprintController>(); }));
}

TEST_F(OfferBlueprintControllerTest, TheSurveyPopupShowsItsTextAndClosesByMouseOrBack) {
  int closed = 0;
  auto* survey = Ui().Open<SurveyPopupScreen>();
  ASSERT_NE(survey, nullptr);
  survey->Init("Tell us what you think of the new cars.",
               {{ui::ChainAnchor(), [&closed] { ++closed; }}});
  survey = WaitShown<SurveyPopupScreen>();
  ASSERT_NE(survey, nullptr);
  EXPECT_EQ(survey->surveyDescription->Text(), "Tell us what you think of the new cars.");
  EXPECT_EQ(TextOf(survey->GameObject(), "Dialog/Positive/Label"), "Close");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_survey_popup.png");
  survey->OpenSurvey();  // nothing to open: the popup stays
  EXPECT_EQ(Ui().GetScreen<SurveyPopupScreen>(), survey);
  Frames(20);
  Click(survey->GameObject()->Find("Dialog/Positive"));
  ASSERT_TRUE(Until([&] { return closed == 1 && !Ui().GetScreen<SurveyPopupScreen>(); }));

  survey = Ui().Open<SurveyPopupScreen>();
  ASSERT_NE(survey, nullptr);
  survey->Init("Second", {{ui::ChainAnchor(), [&closed] { ++closed; }}});
  ASSERT_NE(WaitShown<SurveyPopupScreen>(), nullptr);
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] { return closed == 2 && !Ui().GetScreen<SurveyPopupScreen>(); }));
}

}  // namespace
