// The store strip as the offline player meets it from the drift school page's tile: the gold
// and cash packs, the licence unlock, the video rewards, the gold passes and the prize boxes in
// their categories; a tab glides the strip to its category and
// the backdrop takes its colour; a category asked for before the start wins over the one with
// news; the licence unlock leaves the strip once every class is open or the licence falls short.
#include "shop/screens/shop_scroll_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "core/device/system_tools.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_tile.h"
#include "player/config.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "services/video_offers_manager.h"
#include "shop/goods/in_app_purchase_manager.h"
#include "shop/goods/shop_scroll_utility.h"
#include "shop/premium/special_tile_popup_screen.h"
#include "shop/products/product_tile_currency.h"
#include "shop/products/product_tile_license_unlock.h"
#include "shop/products/shop_scroll_prize_box.h"
#include "shop/products/shop_scroll_product_tiles.h"
#include "shop/products/shop_scroll_race_pass.h"
#include "shop/screens/purchase_celebration_screen.h"
#include "shop/screens/shop_scroll_layout.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "wire/License.h"
#include "wire/Profile.h"
#include "wire/PurchaseGood.h"
#include "wire/PurchaseProduct.h"
#include "wire/UniqueGoodType.h"
#include "wire/UnlockableContent.h"

namespace {

class ShopScrollScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  ShopScrollScreen* Open(std::optional<ShopScrollScreen::CategoryType> asked = std::nullopt) {
    auto* shop = Ui().Open<ShopScrollScreen>();
    EXPECT_NE(shop, nullptr);
    if (!shop) return nullptr;
    if (asked) shop->RequestOpenCategory(*asked);
    EXPECT_TRUE(Until([&] {
      return shop->Shown() && Ui().IsInputEnabled() && !shop->layout->Elements().empty();
    }));
    return shop;
  }
  // The names of the elements of the strip, in strip order.
  static std::vector<std::string> Strip(ShopScrollScreen& shop) {
    std::vector<std::string> names;
    for (const Ref<ShopScrollElement>& element : shop.layout->Elements())
      if (element) names.push_back(element->GameObject()->Name());
    return names;
  }
  static SceneObject* Tab(ShopScrollScreen& shop, ShopScrollScreen::CategoryType type) {
    const ShopScrollScreen::CategoryInfo* info = shop.FindCategory(type);
    return info ? info->TabRoot.get() : nullptr;
  }
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
};

TEST_F(ShopScrollScreenTest, TheDriftSchoolTileOpensTheStripWithEachCategorysOfferings) {
  LobbyTile::OpenScreenByName("ShopScrollScreen");
  ShopScrollScreen* shop = nullptr;
  ASSERT_TRUE(Until([&] {
    shop = Ui().GetScreen<ShopScrollScreen>();
    return shop && shop->Shown() && !shop->layout->Elements().empty();
  }));
  const std::vector<std::string> expected = {"Element-ShopScrollCategory-Free",
                                             "ShopScrollElementRewardForAd-ad_reward_consumable",
                                             "ShopScrollElementRewardForAd-ad_reward_gold",
                                             "ShopScrollElementSurvey-survey",
                                             "Element-ShopScrollCategory-Goldpack",
                                             "ShopScrollElementCurrency",
                                             "ShopScrollElementCurrency",
                                             "ShopScrollElementCurrency",
                                             "Element-ShopScrollCategory-CARS2",
                                             "ShopScrollElementCurrency",
                                             "ShopScrollElementCurrency",
                                             "Element-ShopScrollCategory-subscriptions",
                                             "ShopScrollElementSubscription-subscription",
                                             "ShopScrollElementSubscription-subscription",
                                             "ShopScrollElementSubscription-subscription",
                                             "ShopScrollElementRacePass",
                                             "Element-ShopScrollCategory-prizebox",
                                             "ShopScrollElementPrizeBox",
                                             "ShopScrollElementPrizeBox",
                                             "ShopScrollElementPrizeBox"};
  EXPECT_EQ(Strip(*shop), expected);
  // The packs in the catalogue's order, each with its product and its tile's size.
  auto* bag = dynamic_cast<ShopScrollElementCurrency*>(shop->layout->Elements()[6].get());
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->ElementName(), "stv.gold.bag");
  ASSERT_NE(bag->Tile(), nullptr);
  EXPECT_EQ(bag->Tile()->GameObject()->Name(), "Element-ProductTile-Currency-GOLD-1");
  EXPECT_EQ(bag->Tile()->baseAmountText->Text(), "№550");
  EXPECT_EQ(bag->RectTransform()->Size(), shop->defaultTileSize);
  auto* video = dynamic_cast<ShopScrollElementRewardForAd*>(shop->layout->Elements()[1].get());
  ASSERT_NE(video, nullptr);
  EXPECT_NE(dynamic_cast<ProductTileConsumableForAd*>(video->Tile()), nullptr);
  // Nothing on offer (every class is open): its tab is hidden, the others show; the gold
  // passes are sold where the device sells no investment subscriptions.
  EXPECT_FALSE(Tab(*shop, ShopScrollScreen::CategoryType::Offers)->ActiveSelf());
  for (auto type :
       {ShopScrollScreen::CategoryType::Gold, ShopScrollScreen::CategoryType::Cash,
        ShopScrollScreen::CategoryType::Special, ShopScrollScreen::CategoryType::Prizebox,
        ShopScrollScreen::CategoryType::Subscription})
    EXPECT_TRUE(Tab(*shop, type)->ActiveSelf()) << static_cast<int>(type);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_shop_strip.png");
}

// Video offers of a device where no ad network runs.
class NoVideoOffers : public VideoOffersManager {
 public:
  bool IsSupported() override { return false; }
};

// On a device without videos, the kit tile says so when tapped, even with no room for a kit:
// watching is impossible, and the storage is beside the point.
TEST_F(ShopScrollScreenTest, AKitTileOnADeviceWithoutVideosSaysSoBeforeTheStorageIsFull) {
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<NoVideoOffers>());
  DependencyInjector::Resolve<Settings>()->Config()->SetConsumableLimits(nullptr);  // no room
  LobbyTile::OpenScreenByName("ShopScrollScreen");
  ShopScrollScreen* shop = nullptr;
  ASSERT_TRUE(Until([&] {
    shop = Ui().GetScreen<ShopScrollScreen>();
    return shop && shop->Shown() && !shop->layout->Elements().empty() && Ui().IsInputEnabled();
  }));
  ProductTileConsumableForAd* tile = nullptr;
  for (const auto& element : shop->layout->Elements())
    if (auto* video = dynamic_cast<ShopScrollElementRewardForAd*>(element.get()))
      if (auto* kit = dynamic_cast<ProductTileConsumableForAd*>(video->Tile())) tile = kit;
  ASSERT_TRUE(tile && tile->button);
  Click(tile->button->GameObject());
  auto ticked = [](const char* key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    const std::string message = Localize(key);
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == message)
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == message) return true;
    return false;
  };
  EXPECT_TRUE(ticked("labelShopFreeNon"));
  EXPECT_FALSE(ticked("labelShopFreeFull"));
}

TEST_F(ShopScrollScreenTest, ATabGlidesTheStripToItsCategoryAndTheBackdropTakesItsColour) {
  ShopScrollScreen* shop = Open();
  ASSERT_NE(shop, nullptr);
  Frames(30);
  SceneObject* prizebox = Tab(*shop, ShopScrollScreen::CategoryType::Prizebox);
  ASSERT_NE(prizebox, nullptr);
  Click(prizebox);
  ASSERT_TRUE(Until([&] { return shop->layout->CurrentCategory() == "prizebox"; }));
  EXPECT_TRUE(prizebox->GetComponent<UiToggle>()->IsOn());
  // The blend goes on at its speed until the colour is the category's.
  Frames(120);
  const glm::vec4 target =
      shop->FindCategory(ShopScrollScreen::CategoryType::Prizebox)->BackgroundColor;
  const uint32_t c = shop->background->Color().rgba;
  EXPECT_NEAR((c >> 24 & 0xFF) / 255.0f, target.r, 0.01f);
  EXPECT_NEAR((c >> 16 & 0xFF) / 255.0f, target.g, 0.01f);
  EXPECT_NEAR((c >> 8 & 0xFF) / 255.0f, target.b, 0.01f);
  // The keys move from tab to tab and Enter takes the one they are on.
  SceneObject* gold = Tab(*shop, ShopScrollScreen::CategoryType::Gold);
  Ui().InputModule()->SetSelected(gold);
  // After the mouse the first Return shows the ring on the tab and takes nothing.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_FALSE(gold->GetComponent<UiToggle>()->IsOn());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return shop->layout->CurrentCategory() == "Goldpack"; }));
}

TEST_F(ShopScrollScreenTest, ACategoryAskedForBeforeTheStartWinsOverTheOneWithNews) {
  // A free gift is ready, so the prize boxes have news; the cash asked for comes first.
  ShopScrollScreen* shop = Open(ShopScrollScreen::CategoryType::Cash);
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(Until([&] { return shop->layout->CurrentCategory() == "CARS2"; }));
  EXPECT_EQ(shop->OpenCategoryType(), ShopScrollScreen::CategoryType::None);
}

TEST_F(ShopScrollScreenTest, TheLicenceUnlockIsOfferedWhileAClassIsLockedAndTheLicenceReaches) {
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<InAppProductInfo> licence =
      DependencyInjector::Resolve<InAppPurchaseManager>()->FindProductDescriptor(
          "stv.all_licenses");
  ASSERT_TRUE(licence);
  EXPECT_FALSE(ShopScrollUtility::IsUnlockAvailable(*settings, nullptr));
  // The offline player has every class open: nothing is left to unlock.
  EXPECT_FALSE(ShopScrollUtility::IsUnlockAvailable(*settings, licence.get()));
  std::set<int32_t> open = Player().Locks().UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::CAR_CLASS_R_EXOTIC));
  Player().Thrift()->SetUnlockedContent(Locks::ToBits(open));
  EXPECT_TRUE(ShopScrollUtility::IsUnlockAvailable(*settings, licence.get()));
  // A required licence above the player's hides it; at the player's licence it shows.
  Player().Thrift()->SetLicense(wire::License::LICENSE_2);
  licence->Product->SetRequiredLicense(wire::License::LICENSE_3);
  EXPECT_FALSE(ShopScrollUtility::IsLicenseRestrictionReached(*settings, *licence));
  EXPECT_FALSE(ShopScrollUtility::IsUnlockAvailable(*settings, licence.get()));
  Player().Thrift()->SetLicense(wire::License::LICENSE_3);
  EXPECT_TRUE(ShopScrollUtility::IsUnlockAvailable(*settings, licence.get()));
  // On the strip it stands in the offers; its button opens the popup that says what it opens
  // and that the phone's store sells it.
  ShopScrollScreen* shop = Open();
  ASSERT_NE(shop, nullptr);
  ShopScrollElementAllLicense* tile = nullptr;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* t = dynamic_cast<ShopScrollElementAllLicense*>(element.get())) tile = t;
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->ElementName(), "all_license");
  ASSERT_NE(tile->Tile(), nullptr);
  EXPECT_TRUE(Tab(*shop, ShopScrollScreen::CategoryType::Offers)->ActiveSelf());
  shop->layout->SnapToElement("all_license", SnapList::SnapAlignment::Center, {});
  Frames(60);
  Click(tile->Tile()->button->GameObject());
  SpecialTilePopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<SpecialTilePopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(popup->lockedText->Text(), Format(Localize("labelSpecialTileLocked"), 1));
  auto tiles = popup->productsRoot->GetComponentsInChildren<ProductTileLicenseUnlock>();
  ASSERT_EQ(tiles.size(), 1u);
  EXPECT_EQ(tiles[0]->Product(), licence);
  EXPECT_TRUE(tiles[0]->storeOnlyRoot->ActiveSelf());
  EXPECT_FALSE(tiles[0]->button->Interactable());
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_special_tile_popup.png");
  // Nothing was granted; Return on Close shuts it and the strip takes input again.
  EXPECT_TRUE(Player().Locks().UnlockedContent() == open);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<SpecialTilePopupScreen>(); }));
  EXPECT_TRUE(Until([&] { return shop->Shown() && Ui().IsInputEnabled(); }));
}

TEST_F(ShopScrollScreenTest, ThePopupOpenedWithoutProductsOffersTheCataloguesLicenceProduct) {
  auto* popup = Ui().Open<SpecialTilePopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(popup->inAppProducts.size(), 1u);
  EXPECT_EQ(popup->inAppProducts[0]->ServerId(), "stv.all_licenses");
  EXPECT_EQ(popup->lockedText->Text(), Localize("labelSpecialTileAllOpen"));
  // The catalogue's product asks for no licence, so no licence is named.
  EXPECT_FALSE(popup->requiredLicenseText->GameObject()->ActiveSelf());
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<SpecialTilePopupScreen>(); }));
}

// By keys: the licence tile's button opens the popup with Return, and once Escape has closed it
// the keys are back on that button, so the next Return opens it again.
TEST_F(ShopScrollScreenTest, TheKeysComeBackToTheLicenceTileThePopupWasOpenedFrom) {
  std::set<int32_t> open = Player().Locks().UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::CAR_CLASS_R_EXOTIC));
  Player().Thrift()->SetUnlockedContent(Locks::ToBits(open));
  ShopScrollScreen* shop = Open(ShopScrollScreen::CategoryType::Offers);
  ASSERT_NE(shop, nullptr);
  ShopScrollElementAllLicense* tile = nullptr;
  for (const Ref<ShopScrollElement>& element : shop->layout->Elements())
    if (auto* t = dynamic_cast<ShopScrollElementAllLicense*>(element.get())) tile = t;
  ASSERT_TRUE(tile && tile->Tile());
  Frames(60);
  SceneObject* button = tile->Tile()->button->GameObject();
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  ASSERT_TRUE(Ui().InputModule()->KeysInUse());
  Ui().InputModule()->SetSelected(button);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  SpecialTilePopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<SpecialTilePopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Frames(20);
  Escape();
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<SpecialTilePopupScreen>() && shop->Shown() && Ui().IsInputEnabled();
  }));
  Frames(20);
  // The strip makes its tiles again as it shows: the keys are on the licence tile's button.
  SceneObject* chosen = Ui().InputModule()->Selected();
  ASSERT_TRUE(tile->Tile());
  EXPECT_EQ(chosen, tile->Tile()->button->GameObject())
      << "the keys are on " << (chosen ? chosen->Path() : "nothing");
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().GetScreen<SpecialTilePopupScreen>() != nullptr; }));
}

// The popup is one panel over the scrim: its texts, its tile and Close stand on it rather than
// on the dimmed screen behind, whose tiles and captions would show between them.
TEST_F(ShopScrollScreenTest, ThePopupsTextsTileAndCloseStandOnOnePanel) {
  auto* popup = Ui().Open<SpecialTilePopupScreen>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  Ui().Canvas()->Rebuild();
  SceneObject* root = popup->GameObject();
  auto tiles = popup->productsRoot->GetComponentsInChildren<ProductTileLicenseUnlock>();
  ASSERT_EQ(tiles.size(), 1u);
  SceneObject* title = root->FindDeep("Title");
  SceneObject* close = root->FindDeep("Button-Close");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(close, nullptr);
  // The plate under each, below the screen's own full-screen scrim.
  auto panelOf = [root](SceneObject* o) -> SceneObject* {
    for (SceneObject* up = o->Parent(); up && up != root; up = up->Parent())
      if (up->GetComponent<UiPlate>()) return up;
    return nullptr;
  };
  SceneObject* panel = panelOf(popup->lockedText->GameObject());
  ASSERT_NE(panel, nullptr) << "the locked line lies on the scrim";
  const ui::Rect area = panel->GetComponent<UiRect>()->WorldRect();
  for (SceneObject* o : {title, popup->lockedText->GameObject(), tiles[0]->GameObject(), close}) {
    EXPECT_EQ(panelOf(o), panel) << o->Name();
    const ui::Rect box = o->GetComponent<UiRect>()->WorldRect();
    EXPECT_TRUE(area.Contains({box.x0, box.y0}) && area.Contains({box.x1 - 1, box.y1 - 1}))
        << o->Name() << " leaves the panel";
  }
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<SpecialTilePopupScreen>(); }));
}

TEST_F(ShopScrollScreenTest, ThePopupNamesTheLicenceItsProductAsksFor) {
  auto product = New<wire::PurchaseProduct>();
  product->SetId("stv.all_licenses");
  product->SetUniqueGoodType(wire::UniqueGoodType::ACCESS_ALL_LICENSES);
  product->SetRequiredLicense(wire::License::LICENSE_3);
  auto info = New<InAppProductInfo>();
  info->Product = product;
  auto* popup = Ui().Open<SpecialTilePopupScreen>();
  ASSERT_NE(popup, nullptr);
  popup->inAppProducts = {info};
  ASSERT_TRUE(Until([&] { return popup->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(popup->requiredLicenseText->GameObject()->ActiveSelf());
  EXPECT_EQ(popup->requiredLicenseText->Text(),
            Format(Localize("labelUnlockAllItemBodyHint"),
                   static_cast<int32_t>(wire::License::LICENSE_3)));
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().GetScreen<SpecialTilePopupScreen>(); }));
}

TEST_F(ShopScrollScreenTest, ABoughtLicenceGoodCelebratesWithTheLicenceTileWithoutItsPrice) {
  auto good = New<wire::PurchaseGood>();
  good->SetId("licences_for_gold");
  good->SetUniqueGoodType(wire::UniqueGoodType::ACCESS_ALL_LICENSES);
  InAppProductInfo::PrePurchaseState state;
  state.Product = New<InAppProductInfo>(good, false);
  auto* celebration = Ui().Open<PurchaseCelebrationScreen>();
  ASSERT_NE(celebration, nullptr);
  celebration->Init(state);
  ASSERT_TRUE(Until([&] { return celebration->Shown(); }));
  auto* tile = celebration->productTileRoot->GetComponentInChildren<ProductTileLicenseUnlock>();
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->Product(), nullptr);
  EXPECT_EQ(tile->Product()->ServerId(), "stv.all_licenses");
  EXPECT_FALSE(tile->footer->ActiveSelf());
}

TEST_F(ShopScrollScreenTest, ABoughtRacePassGoodCelebratesWithThePassTileWithoutItsButton) {
  auto good = New<wire::PurchaseGood>();
  good->SetId("race_pass_premium");
  good->SetUniqueGoodType(wire::UniqueGoodType::RACE_PASS);
  InAppProductInfo::PrePurchaseState state;
  state.Product = New<InAppProductInfo>(good, false);
  auto* celebration = Ui().Open<PurchaseCelebrationScreen>();
  ASSERT_NE(celebration, nullptr);
  celebration->Init(state);
  ASSERT_TRUE(Until([&] { return celebration->Shown(); }));
  auto* tile = celebration->productTileRoot->GetComponentInChildren<RacePassProductTile>();
  ASSERT_NE(tile, nullptr);
  EXPECT_FALSE(tile->_button->GameObject()->ActiveSelf());
}

}  // namespace

namespace {

// By the keys, Up from every tab reaches the top bar, however far to the left of its plus the tab
// stands, and Down from there comes back to the shop, as often as the player goes up and down.
TEST_F(ShopScrollScreenTest, UpFromEveryTabReachesTheTopBarAndDownComesBack) {
  ShopScrollScreen* shop = Open(ShopScrollScreen::CategoryType::Prizebox);
  ASSERT_NE(shop, nullptr);
  Frames(60);
  CanvasInputModule* input = Ui().InputModule();
  auto within = [&](const char* path) {
    SceneObject* root = Ui().Root()->Find(path);
    for (SceneObject* o = input->Selected(); o; o = o->Parent())
      if (o == root) return true;
    return false;
  };
  auto at = [&] { return input->Selected() ? input->Selected()->Path() : std::string("nothing"); };
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  for (auto type :
       {ShopScrollScreen::CategoryType::Prizebox, ShopScrollScreen::CategoryType::Special,
        ShopScrollScreen::CategoryType::Prizebox}) {
    SceneObject* tab = Tab(*shop, type);
    ASSERT_TRUE(tab && tab->ActiveInHierarchy());
    SCOPED_TRACE(tab->Name());
    input->SetSelected(tab);
    Frames(3);
    Tap(SDL_SCANCODE_UP, SDLK_UP);
    Frames(3);
    EXPECT_TRUE(within("Canvas/TopPanel")) << "up went to " << at();
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    Frames(3);
    EXPECT_TRUE(within("Canvas/Content/Screens/Screen-ShopScroll")) << "down went to " << at();
  }
}

// By the keys, Left and Right along the top bar stay in it: Left from its plus is the car plate
// (the money plate between takes no keys), not a tab of the shop below, and Right comes back.
TEST_F(ShopScrollScreenTest, LeftAndRightWalkAlongTheTopBar) {
  // A class left to open shows the offers' tab, which moves the last tabs right, near the plus.
  std::set<int32_t> open = Player().Locks().UnlockedContent();
  open.erase(static_cast<int32_t>(wire::UnlockableContent::CAR_CLASS_R_EXOTIC));
  Player().Thrift()->SetUnlockedContent(Locks::ToBits(open));
  for (auto type :
       {ShopScrollScreen::CategoryType::Prizebox, ShopScrollScreen::CategoryType::Special}) {
    ShopScrollScreen* shop = Open(type);
    ASSERT_NE(shop, nullptr);
    Frames(60);
    CanvasInputModule* input = Ui().InputModule();
    auto named = [&](const char* name) -> SceneObject* {
      for (UiSelectable* c :
           Ui().Root()->Find("Canvas/TopPanel")->GetComponentsInChildren<UiSelectable>())
        if (c->GameObject()->Name() == name) return c->GameObject();
      return nullptr;
    };
    auto at = [&] {
      return input->Selected() ? input->Selected()->Path() : std::string("nothing");
    };
    SceneObject* plus = named("Button-PremiumShop");
    SceneObject* plate = named("Button-CarInfo");
    ASSERT_TRUE(plus && plate);
    ASSERT_TRUE(Tab(*shop, ShopScrollScreen::CategoryType::Offers)->ActiveSelf());
    Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
    input->SetSelected(plus);
    Frames(3);
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
    Frames(3);
    EXPECT_EQ(input->Selected(), plate) << "left went to " << at();
    Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    Frames(3);
    EXPECT_EQ(input->Selected(), plus) << "right went to " << at();
    Escape();
    Frames(30);
  }
}

}  // namespace
