// A car's styling bought against the test game server through the real screens: the whole car
// repainted on the custom paint's picker by mouse, the cart's total and its one BUY, and then
// what the server holds: the price taken once, the car wearing the new paint, and the next start
// of the same install showing the car in it without a second charge or a draft left to sell.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>

#include "automation/ui_test.h"
#include "car_scene/garage/car_garage.h"
#include "car_scene/looks/car_geometry.h"
#include "customization/customizable_part.h"
#include "customization/customization_manager.h"
#include "customization/screens/custom_paint_screen.h"
#include "customization/screens/custom_parts_screen.h"
#include "customization/screens/customization_cart_screen.h"
#include "customization/screens/customization_main_screen.h"
#include "customization/screens/decals_editor_screen.h"
#include "customization/screens/rims_screens.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "ui/text/ui_format.h"
#include "wire/CarPart.h"
#include "wire/CarPartInfo.h"
#include "wire/Customization.h"
#include "wire/DecalLayer.h"
#include "wire/DecalView.h"
#include "wire/Operation.h"
#include "wire/PlayerCar.h"
#include "wire/Rims.h"

namespace {

// The test server's prices, in funds: a part's custom paint, a decal layer placed without a
// colour, and the body kit's changes of one purchase.
constexpr int kPaintPrice = 40;
constexpr int kDecalPrice = 30;
constexpr int kBodyKitPrice = 80;
// A rim fitted, and its colour.
constexpr int kRimPrice = 50;
constexpr int kRimPaintPrice = 20;
// The underglow, priced in both currencies: cash and gold.
constexpr int kUnderglowPrice = 60;
constexpr int kUnderglowGold = 5;

class StylingOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  SceneObject* Shown(const std::string& path) {
    SceneObject* found = nullptr;
    EXPECT_TRUE(Await([&] {
      found = UITest::FindUIElement(path);
      return found && found->ActiveInHierarchy() && Ui().IsInputEnabled() && !Client()->Active();
    })) << path;
    return found;
  }
  template <class Screen>
  Screen* OnTop() {
    Screen* screen = nullptr;
    EXPECT_TRUE(Await([&] {
      screen = Ui().GetScreen<Screen>();
      return screen && screen->Shown() && Ui().IsInputEnabled() && !Ui().IsLoadingShown();
    }));
    return screen;
  }
  // The colour of the whole car's custom paint that the player's current car wears, as the
  // game holds it.
  std::optional<int32_t> WornPaint() {
    const Ptr<::Profile>& profile = Saves()->Profile();
    Ptr<PlayerCar> car =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    const Ptr<wire::Customization>& look = car ? car->Thrift()->Customization() : nullptr;
    const auto* parts = look && look->Parts() ? look->Parts().get() : nullptr;
    const Ptr<wire::CarPartInfo>* all = parts ? parts->Find(wire::CarPart::ALL) : nullptr;
    if (!all || !*all || !(*all)->HasColor()) return std::nullopt;
    return (*all)->Color();
  }
  // A new player, with the first car, synced in the lobby; false when a step failed.
  bool ARegisteredPlayerWithACar() {
    Register();
    if (HasFatalFailure()) return false;
    LobbyOnTop();
    return TakeFirstCar() && SyncNow();
  }
  // The garage's paint shop, opened from the lobby; null when it never came.
  VMCustomizationMain* OpenTheStyling() {
    Press(Shown("NavigationButtons/Button-2"));
    Press(Shown("Tile-Customization"));
    return OnTop<VMCustomizationMain>();
  }
  // The garage's paint shop, its custom paint, the whole car, a colour on the picker, and the
  // cart opened by its button over the styling; null when a screen never came.
  VMCustomizationCart* PaintTheWholeCarAndOpenTheCart() {
    if (!OpenTheStyling()) return nullptr;
    Press(Shown("Button-02-CustomPaint"));
    VMCustomPaint* paint = OnTop<VMCustomPaint>();
    if (!paint) return nullptr;
    // The server prices the underglow: the paint opens on it.
    EXPECT_TRUE(paint->UnderglowAvailable());
    Press(Shown("Button-01-All"));
    EXPECT_EQ(paint->CurrentSelectedDetail(), "ALL");
    SceneObject* saturation = paint->GameObject()->FindDeep("Saturation");
    if (!saturation) return nullptr;
    Press(saturation);
    Frames(5);
    auto session = DependencyInjector::Resolve<CustomizationManager>();
    EXPECT_EQ(session->ActionsCount(), 1) << "the picker painted the car";
    auto* overlay = Ui().GetScreen<CustomizationMainScreen>();
    if (!overlay) return nullptr;
    EXPECT_NE(overlay->totalPriceLabel->Text().find(std::to_string(kPaintPrice)), std::string::npos)
        << overlay->totalPriceLabel->Text();
    Press(Shown("Cart/Button-Cart"));
    VMCustomizationCart* cart = OnTop<VMCustomizationCart>();
    if (cart) EXPECT_EQ(cart->totalPriceLabel->Text(), std::to_string(kPaintPrice));
    return cart;
  }
  // The look the player's current car wears, as the game holds it; null without one.
  Ptr<wire::Customization> WornLook() {
    const Ptr<::Profile>& profile = Saves()->Profile();
    Ptr<PlayerCar> car =
        profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
    return car ? car->Thrift()->Customization() : nullptr;
  }
  bool HasDraft() {
    Ptr<PlayerCar> car = Saves()->Profile()->PlayerCars->CurrentCar();
    return car &&
           std::filesystem::exists(
               DependencyInjector::Resolve<CustomizationManager>()->GetDraftFilePath(car->Id()));
  }
};

TEST_F(StylingOnlineTest, ACustomPaintIsPaidOnceWornAndKeptAfterARestart) {
  ASSERT_TRUE(ARegisteredPlayerWithACar());
  const int64_t id = Saves()->Profile()->Id();
  ASSERT_FALSE(WornPaint());

  VMCustomizationCart* cart = PaintTheWholeCarAndOpenTheCart();
  ASSERT_NE(cart, nullptr);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  const nlohmann::json before = Player();
  const int sent = Sent(static_cast<int>(wire::Operation::PLAYER_CAR_CUSTOMIZE));
  Press(cart->buttonBuyGO.get());
  ASSERT_TRUE(Await([&] { return Player()["customized"].get<int>() == 1 && !Client()->Active(); }));
  Frames(60);
  const nlohmann::json after = Player();
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::PLAYER_CAR_CUSTOMIZE)), sent + 1);
  EXPECT_EQ(after["customizeSpent"], kPaintPrice);
  EXPECT_EQ(after["funds"], before["funds"].get<int>() - kPaintPrice);
  EXPECT_TRUE(Await([&] { return Saves()->Profile()->Funds() == after["funds"].get<int>(); }))
      << "the wallet shows what the server holds";
  const std::optional<int32_t> bought = WornPaint();
  ASSERT_TRUE(bought) << "the car wears the paint it was bought in";
  EXPECT_EQ(session->ActionsCount(), 0) << "the session ended with the purchase";

  // The next start of the same install: the car still wears it, nothing more is charged, and
  // no draft offers the paint for sale again.
  Quit();
  Launch(true);
  ASSERT_TRUE(Await([&] {
    return Saves()->Profile() && Client()->IsSessionValid(id) && !Client()->Active() &&
           Saves()->UsersOnline != 0 && !Ui().IsLoadingShown();
  }));
  EXPECT_EQ(WornPaint(), bought);
  EXPECT_EQ(Player()["funds"], after["funds"]);
  EXPECT_EQ(Player()["customized"], 1);
  EXPECT_FALSE(HasDraft());
  Quit();
}

// Online the catalogue offers decals and the body kit: the player places the first decal of the
// first pack on the right side and fits the next variant of the first body kit part, the cart
// totals the decal's price and the body kit's, one BUY pays exactly that, and the car then
// wears the decal, with a layer id the server gave it, and the fitted part.
TEST_F(StylingOnlineTest, ADecalAndABodyKitPartArePricedPaidAndWorn) {
  ASSERT_TRUE(ARegisteredPlayerWithACar());
  ASSERT_NE(OpenTheStyling(), nullptr);

  Press(Shown("Button-03-Decals"));
  ASSERT_NE(OnTop<VMDecalsEditor>(), nullptr) << "the decals open online";
  Press(Shown("Button-AddDecal"));
  ASSERT_NE(OnTop<NewDecalSelectionController>(), nullptr);
  Press(Shown("Element-0000"));
  Press(Shown("EditActions/Buttons/04-Button-Done"));
  Shown("Sides");
  Press(Shown(UITest::TopPanelButtonBack));
  ASSERT_NE(OnTop<VMCustomizationMain>(), nullptr);

  Press(Shown("Button-05-CustomParts"));
  VMCustomParts* kits = OnTop<VMCustomParts>();
  ASSERT_NE(kits, nullptr) << "the body kit opens online";
  const wire::CarPart part = kits->SelectedCarPart();
  Press(kits->nextVariantButton.get());
  Frames(10);
  CustomizablePart* fitted = kits->CurrentCar()->Geometry->GetPart(part);
  ASSERT_NE(fitted, nullptr);
  const wire::CustomizationVariant variant = fitted->CurrentVariant();
  EXPECT_NE(variant, wire::CustomizationVariant::S);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  EXPECT_EQ(session->ActionsCount(), 2);
  Press(Shown(UITest::TopPanelButtonBack));
  ASSERT_NE(OnTop<VMCustomizationMain>(), nullptr);

  const int total = kDecalPrice + kBodyKitPrice;
  Press(Shown("Cart/Button-Cart"));
  VMCustomizationCart* cart = OnTop<VMCustomizationCart>();
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->totalPriceLabel->Text(), std::to_string(total));
  const nlohmann::json before = Player();
  Press(cart->buttonBuyGO.get());
  ASSERT_TRUE(Await([&] { return Player()["customized"].get<int>() == 1 && !Client()->Active(); }));
  Frames(60);
  const nlohmann::json after = Player();
  EXPECT_EQ(after["customizeSpent"], total);
  EXPECT_EQ(after["funds"], before["funds"].get<int>() - total);

  Ptr<wire::Customization> look = WornLook();
  ASSERT_TRUE(look && look->Decals());
  const Ptr<List<Ptr<wire::DecalLayer>>>* right = look->Decals()->Find(wire::DecalView::RIGHT);
  ASSERT_TRUE(right && *right && (*right)->Count() == 1);
  EXPECT_EQ((**right)[0]->DecalId(), 1);
  EXPECT_GT((**right)[0]->Id(), 0) << "the server names the layer it took";
  const Ptr<wire::CarPartInfo>* info = look->Parts() ? look->Parts()->Find(part) : nullptr;
  ASSERT_TRUE(info && *info);
  EXPECT_EQ((*info)->CarPartVariant(), variant);
  Quit();
}

// Online the catalogue offers the game's rims: the alloy pack lists them, the first one fitted
// and coloured on the picker by mouse costs the rim's price and its colour's, the cart's lime
// BUY pays exactly that in cash, and the car then wears that rim in that colour.
TEST_F(StylingOnlineTest, ARimFittedAndColouredIsPricedPaidAndWorn) {
  ASSERT_TRUE(ARegisteredPlayerWithACar());
  ASSERT_NE(OpenTheStyling(), nullptr);

  Press(Shown(UITest::CustomizationMainButtonRims));
  ASSERT_NE(OnTop<RimPacksScreen>(), nullptr);
  Press(Shown("Packs/Button-Pack1"));
  VMRims* rims = OnTop<VMRims>();
  ASSERT_NE(rims, nullptr);
  ASSERT_FALSE(rims->list->Children().empty()) << "the alloy pack lists the server's rims";
  Press(rims->list->Children().front().get());
  Frames(5);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  const std::optional<int32_t> rim = session->GetCurrentRimsId();
  ASSERT_TRUE(rim.has_value()) << "pressing the first rim fits it";
  SceneObject* saturation = rims->GameObject()->FindDeep("Saturation");
  ASSERT_NE(saturation, nullptr);
  Press(saturation);
  Frames(5);
  ASSERT_TRUE(session->GetCurrentRimsColor().has_value()) << "the picker coloured the rim";
  EXPECT_EQ(session->ActionsCount(), 1);
  Press(Shown(UITest::TopPanelButtonBack));
  ASSERT_NE(OnTop<RimPacksScreen>(), nullptr);
  Press(Shown(UITest::TopPanelButtonBack));
  ASSERT_NE(OnTop<VMCustomizationMain>(), nullptr);

  const int total = kRimPrice + kRimPaintPrice;
  Press(Shown("Cart/Button-Cart"));
  VMCustomizationCart* cart = OnTop<VMCustomizationCart>();
  ASSERT_NE(cart, nullptr);
  EXPECT_EQ(cart->totalPriceLabel->Text(), std::to_string(total));
  EXPECT_EQ(cart->buttonBuyGO->GetComponent<UiStyled>()->Style(), "button_go")
      << "a cash total is bought on the lime button";
  const nlohmann::json before = Player();
  Press(cart->buttonBuyGO.get());
  ASSERT_TRUE(Await([&] { return Player()["customized"].get<int>() == 1 && !Client()->Active(); }));
  Frames(60);
  const nlohmann::json after = Player();
  EXPECT_EQ(after["customizeSpent"], total);
  EXPECT_EQ(after["funds"], before["funds"].get<int>() - total);
  Ptr<wire::Customization> look = WornLook();
  ASSERT_TRUE(look && look->Rims());
  EXPECT_EQ(look->Rims()->RimsId(), *rim);
  EXPECT_TRUE(look->Rims()->HasColor());
  Quit();
}

// A live server may price one styling item in cash and gold: the underglow is. Coloured on the
// picker, it reads both on the cart button, in the cart's row and on its BUY, and one purchase
// takes both, the wallets then showing what the server holds.
TEST_F(StylingOnlineTest, AnUnderglowPricedInCashAndGoldReadsBothAndOneBuyTakesBoth) {
  ASSERT_TRUE(ARegisteredPlayerWithACar());
  ASSERT_NE(OpenTheStyling(), nullptr);
  Press(Shown("Button-02-CustomPaint"));
  VMCustomPaint* paint = OnTop<VMCustomPaint>();
  ASSERT_NE(paint, nullptr);
  ASSERT_EQ(paint->CurrentSelectedDetail(), "UNDERGLOW");
  SceneObject* saturation = paint->GameObject()->FindDeep("Saturation");
  ASSERT_NE(saturation, nullptr);
  Press(saturation);
  Frames(5);
  auto session = DependencyInjector::Resolve<CustomizationManager>();
  ASSERT_EQ(session->ActionsCount(), 1) << "the picker coloured the underglow";
  auto bothIn = [](const std::string& text) {
    const size_t cash = text.find(UiFormat::CASH_ICON_SDF);
    const size_t gold = text.find(UiFormat::GOLD_ICON_SDF);
    return cash != std::string::npos && gold != std::string::npos && cash < gold &&
           text.find(std::to_string(kUnderglowPrice)) < gold &&
           text.find(std::to_string(kUnderglowGold), gold) != std::string::npos;
  };
  auto* overlay = Ui().GetScreen<CustomizationMainScreen>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(bothIn(overlay->totalPriceLabel->Text())) << overlay->totalPriceLabel->Text();

  Press(Shown("Cart/Button-Cart"));
  VMCustomizationCart* cart = OnTop<VMCustomizationCart>();
  ASSERT_NE(cart, nullptr);
  const std::string buy =
      cart->totalPriceCurrencyLabel->Text() + " " + cart->totalPriceLabel->Text();
  EXPECT_TRUE(bothIn(buy)) << buy;
  SceneObject* row = cart->GameObject()->FindDeep("Item-0000");
  ASSERT_NE(row, nullptr);
  auto* item = row->GetComponent<CustomizationCartListItemSubcontroller>();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(bothIn(item->priceLabel->Text())) << item->priceLabel->Text();

  const nlohmann::json before = Player();
  Press(cart->buttonBuyGO.get());
  ASSERT_TRUE(Await([&] { return Player()["customized"].get<int>() == 1 && !Client()->Active(); }));
  Frames(60);
  const nlohmann::json after = Player();
  EXPECT_EQ(after["funds"], before["funds"].get<int>() - kUnderglowPrice);
  EXPECT_EQ(after["premiumFunds"], before["premiumFunds"].get<int>() - kUnderglowGold);
  EXPECT_TRUE(Await([&] {
    return Saves()->Profile()->Funds() == after["funds"].get<int>() &&
           Saves()->Profile()->PremiumFunds() == after["premiumFunds"].get<int>();
  })) << "the wallets show what the server holds";
  Ptr<wire::Customization> look = WornLook();
  ASSERT_TRUE(look && look->Underglow() && look->Underglow()->HasColor());
  Quit();
}

// The purchase's answer lost on the way, the styling is charged once whatever became of it:
// when the server had bought it, the game takes it as bought, sent once, with no draft left to
// sell it again; when the server never saw it, the network alert's try again sends it once more
// and the server buys it then.
TEST_F(StylingOnlineTest, ALostAnswerChargesTheStylingOnce) {
  for (const bool applied : {true, false}) {
    SCOPED_TRACE(applied ? "lost after the server bought it" : "lost before the server saw it");
    ASSERT_TRUE(ARegisteredPlayerWithACar());
    VMCustomizationCart* cart = PaintTheWholeCarAndOpenTheCart();
    ASSERT_NE(cart, nullptr);
    const nlohmann::json before = Player();
    const int op = static_cast<int>(wire::Operation::PLAYER_CAR_CUSTOMIZE);
    const int sent = Sent(op);
    server_->Control(
        fmt::format("fault {} {}", applied ? "drop_after_apply_op" : "drop_before_apply_op", op));
    Press(cart->buttonBuyGO.get());
    ASSERT_TRUE(Await([&] { return Sent(op) > sent && !Client()->Active(); }));
    if (!applied) {
      EXPECT_EQ(Player()["customized"], 0);
      EXPECT_FALSE(ReadAndCloseAlert().empty()) << "the network alert, to try again";
    }
    ASSERT_TRUE(
        Await([&] { return Player()["customized"].get<int>() == 1 && !Client()->Active(); }));
    ASSERT_TRUE(SyncNow());
    Frames(30);
    const nlohmann::json after = Player();
    EXPECT_EQ(Sent(op), sent + (applied ? 1 : 2));
    EXPECT_EQ(after["customized"], 1);
    EXPECT_EQ(after["funds"], before["funds"].get<int>() - kPaintPrice);
    EXPECT_EQ(Saves()->Profile()->Funds(), after["funds"].get<int>());
    EXPECT_TRUE(WornPaint());
    EXPECT_FALSE(HasDraft()) << "a draft would sell the bought paint again";
    Quit();
  }
}

}  // namespace
