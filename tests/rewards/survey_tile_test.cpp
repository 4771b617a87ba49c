// The paid-survey tile on the free pages of the offline game: the shop's free tab, the free gifts
// popup and the premium store's free page. With no survey provider it stands locked; a provider
// with a survey ready shows its label instead. Either way the keys reach its button and a press,
// by the mouse or by Return, opens nothing in the game; switched off by the
// configuration the tile leaves every page.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../career/offline_lobby_fixture.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "lobby/top_panel.h"
#include "platform/services/surveys.h"
#include "player/config.h"
#include "player/settings.h"
#include "rewards/gifts/free_gift_screens.h"
#include "rewards/gifts/product_tile_pollfish.h"
#include "shop/premium/premium_screen.h"
#include "shop/products/product_tile_career_offer.h"
#include "shop/products/product_tile_subscription.h"
#include "shop/products/shop_scroll_product_tiles.h"
#include "shop/screens/shop_scroll_layout.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "shop/screens/shop_scroll_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"

namespace {

class ReadySurveys : public platform::Surveys {
 public:
  int asked = 0;
  void FindSurvey(std::function<void(bool)> done) override {
    ++asked;
    done(true);
  }
};

class SurveyTileTest : public career_testing::OfflineLobbyTest {
 protected:
  void TearDown() override {
    platform::Installed<platform::Surveys>::Install(nullptr);
    OfflineLobbyTest::TearDown();
  }
  void SwitchSurveys(bool on) {
    DependencyInjector::Resolve<Settings>()->Config()->SetPollfishEnabled(on);
  }
  void WaitLobby() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    ASSERT_TRUE(Until([&] { return lobby && lobby->Shown() && Ui().IsInputEnabled(); }));
    Frames(20);
  }
  // The shop opened by the top bar's plus, laid out and taking input.
  ShopScrollMainScreen* OpenShop() {
    TopPanel* top = Ui().GetTopPanel();
    EXPECT_NE(top, nullptr);
    if (!top || !top->premiumShop) return nullptr;
    Click(top->premiumShop->GameObject());
    ShopScrollMainScreen* shop = nullptr;
    EXPECT_TRUE(Until([&] {
      shop = Ui().GetScreen<ShopScrollMainScreen>();
      return shop && shop->Shown() && shop->IsReady() && Ui().IsInputEnabled();
    }));
    return shop;
  }
  static ShopScrollElementSurvey* SurveyOf(const ShopScrollLayout& layout) {
    for (const Ref<ShopScrollElement>& element : layout.Elements())
      if (auto* survey = dynamic_cast<ShopScrollElementSurvey*>(element.get())) return survey;
    return nullptr;
  }
  // The free gifts popup opened from the hub's gift button by the mouse.
  FreeGiftScreen* OpenGifts() {
    auto* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Click(lobby->GameObject()->Find("Pages/Page-Home/Hub/Button-FreeGift"));
    FreeGiftScreen* popup = nullptr;
    EXPECT_TRUE(Until([&] {
      popup = Ui().GetScreen<FreeGiftScreen>();
      return popup && popup->Shown() && Ui().ActiveScreen() == popup && Ui().IsInputEnabled();
    }));
    Frames(20);
    return popup;
  }
  void CloseGifts() {
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().GetScreen<FreeGiftScreen>(); }));
    Frames(20);
  }
  void Key(SDL_Scancode code, SDL_Keycode sym) {
    Tap(code, sym);
    Frames(5);
  }
  // What the tile shows: the lock or the label.
  static void ExpectLocked(ProductTilePollfish* tile, bool locked) {
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->GameObject()->ActiveInHierarchy());
    EXPECT_EQ(tile->lockImage->ActiveSelf(), locked);
    EXPECT_EQ(tile->label->ActiveSelf(), !locked);
  }
  // Down from the popup's cross reaches the survey's button, Left the cash video's, and Return
  // twice on the survey (the first shows the choice, the second presses) opens nothing.
  void WalkToTheSurveyAndPress(FreeGiftScreen* gifts) {
    SceneObject* button = gifts->surveyTile->button.get();
    Ui().InputModule()->SetSelected(gifts->GameObject()->Find("Panel/Close"));
    Key(SDL_SCANCODE_DOWN, SDLK_DOWN);
    EXPECT_EQ(Ui().InputModule()->Selected(), button);
    Key(SDL_SCANCODE_LEFT, SDLK_LEFT);
    EXPECT_EQ(Ui().InputModule()->Selected(), gifts->GameObject()->Find("Panel/Tiles/Cash/Watch"));
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
    EXPECT_EQ(Ui().InputModule()->Selected(), button);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(Ui().ActiveScreen(), gifts);
    Click(button);
    Frames(10);
    EXPECT_EQ(Ui().ActiveScreen(), gifts);
  }
};

TEST_F(SurveyTileTest, WithoutAProviderTheTileStandsLockedOnEveryFreePage) {
  WaitLobby();
  // The shop's free tab: the survey after the free video, locked, and a click changes nothing.
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  ShopScrollElementSurvey* element = SurveyOf(*shop->layout);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GameObject()->Name(), "ShopScrollElementSurvey-survey");
  ExpectLocked(element->Tile(), true);
  EXPECT_EQ(
      element->Tile()->GameObject()->Find("Button/Lock/Caption")->GetComponent<UiText>()->Text(),
      "No survey now");
  shop->RequestOpenElement("survey", SnapList::SnapAlignment::Center, "");
  Frames(60);
  Click(element->Tile()->button.get());
  Frames(10);
  EXPECT_EQ(Ui().ActiveScreen(), shop);
  ExpectLocked(element->Tile(), true);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));
  WaitLobby();

  // The free gifts popup: the fourth tile, under the cross.
  FreeGiftScreen* gifts = OpenGifts();
  ASSERT_NE(gifts, nullptr);
  ExpectLocked(gifts->surveyTile.get(), true);
  WalkToTheSurveyAndPress(gifts);
  ExpectLocked(gifts->surveyTile.get(), true);
  CloseGifts();

  // The premium store's free page, and the strip the drift school's shortcut opens.
  LobbyTile::OpenScreenByName("PremiumScreen");
  auto* premium = WaitShown<PremiumScreen>();
  ASSERT_NE(premium, nullptr);
  Click(premium->GameObject()->Find("Tabs/Tab-Free"));
  Frames(30);
  std::vector<ProductTilePollfish*> onPage =
      premium->freePage->GameObject()->GetComponentsInChildren<ProductTilePollfish>();
  ASSERT_EQ(onPage.size(), 1u);
  ExpectLocked(onPage[0], true);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<PremiumScreen>(); }));
  LobbyTile::OpenScreenByName("ShopScrollScreen");
  auto* strip = WaitShown<ShopScrollScreen>();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(Until([&] { return SurveyOf(*strip->layout) != nullptr; }));
  ExpectLocked(SurveyOf(*strip->layout)->Tile(), true);
}

TEST_F(SurveyTileTest, AReadySurveyShowsItsLabelInPlaceOfTheLock) {
  auto surveys = std::make_unique<ReadySurveys>();
  ReadySurveys* provider = surveys.get();
  platform::Installed<platform::Surveys>::Install(std::move(surveys));
  WaitLobby();
  FreeGiftScreen* gifts = OpenGifts();
  ASSERT_NE(gifts, nullptr);
  EXPECT_GE(provider->asked, 1);
  ProductTilePollfish* tile = gifts->surveyTile.get();
  ExpectLocked(tile, false);
  EXPECT_EQ(tile->label->GetComponent<UiText>()->Text(), "Take a survey");
  // The survey is the provider's own view: a press here opens nothing, and the label stays.
  WalkToTheSurveyAndPress(gifts);
  ExpectLocked(tile, false);
}

TEST_F(SurveyTileTest, SwitchedOffByTheConfigurationTheTileLeavesEveryPage) {
  SwitchSurveys(false);
  WaitLobby();
  ShopScrollMainScreen* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(SurveyOf(*shop->layout), nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<ShopScrollMainScreen>(); }));
  WaitLobby();
  FreeGiftScreen* gifts = OpenGifts();
  ASSERT_NE(gifts, nullptr);
  EXPECT_FALSE(gifts->surveyTile->GameObject()->ActiveSelf());
  CloseGifts();
  LobbyTile::OpenScreenByName("PremiumScreen");
  auto* premium = WaitShown<PremiumScreen>();
  ASSERT_NE(premium, nullptr);
  Click(premium->GameObject()->Find("Tabs/Tab-Free"));
  Frames(30);
  EXPECT_TRUE(
      premium->freePage->GameObject()->GetComponentsInChildren<ProductTilePollfish>().empty());
  // Switched on again, the next visit shows it.
  SwitchSurveys(true);
  premium->freePage->UpdatePage();
  EXPECT_EQ(premium->freePage->GameObject()->GetComponentsInChildren<ProductTilePollfish>().size(),
            1u);
}

}  // namespace
