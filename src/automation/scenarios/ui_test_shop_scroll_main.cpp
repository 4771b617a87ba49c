/*
 * Drives the shop from the lobby by pressing named objects and waiting for labels to show the
 * expected text. Init resolves the settings, through which SetGifts reaches the active profile and
 * stores a basic and a pro gift with their delays. Each scenario loads the lobby itself; the two
 * gift scenarios seed their gifts after that load and before the shop opens, so the time spent on
 * presses counts against the delays.
 */
#include "automation/scenarios/ui_test_shop_scroll_main.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/ui/ui_controls.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/profile.h"
#include "player/settings.h"
#include "shop/goods/shop_scroll_tabs.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "wire/Gift.h"
#include "wire/GiftType.h"
#include "wire/Profile.h"

REFLECT(UITestShopScrollMain, UITest);
UI_TEST_FIXTURE(UITestShopScrollMain)
UI_SET_UP(UITestShopScrollMain, Init)
UI_TEST(UITestShopScrollMain, ShopOpenedAndProductsInfoIsCorrect)
UI_TEST(UITestShopScrollMain, CheckGifts)
UI_TEST(UITestShopScrollMain, CheckGiftBannerInStore)

namespace {

struct PrizeBoxRow {
  const char* titleKey;
  const char* price;
};
// A row's position is its tile's index, because CheckPrizeBoxes counts along with the table: row 1
// is compared with Element-ProductTile-Prizebox-1. Titles are localization keys, while prices are
// compared as written.
constexpr PrizeBoxRow kPrizeBoxes[] = {
    {"labelCrateNameBasic", "№10"}, {"labelCrateNamePro", "№50"}, {"labelCrateNameElite", "№100"}};

}  // namespace

std::string UITestShopScrollMain::TitlePath(int index) {
  return PrizeboxTile + std::to_string(index) + "/Prizebox/Footer/Title";
}

std::string UITestShopScrollMain::PricePath(int index) {
  return PrizeboxTile + std::to_string(index) + "/Prizebox/Footer/price/SvCoin-Lable";
}

// Nothing is awaited here, so co_return is what makes the function a coroutine.
Routine UITestShopScrollMain::Init() {
  settings = DependencyInjector::Resolve<::Settings>();
  co_return;
}

Routine UITestShopScrollMain::WaitSeconds(float seconds) {
  co_await Seconds{seconds};
}

Routine UITestShopScrollMain::AssertLabel(std::string path, std::string expected) {
  co_await WaitFor(New<LabelTextAppeared>(path, expected));
}

Routine UITestShopScrollMain::LoadLobby() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
}

// The delays are in seconds. Settings, profile and its Thrift record are tested together before
// the gifts are stored.
void UITestShopScrollMain::SetGifts(int32_t basicDelay, int32_t proDelay) {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Check(profile && profile->Thrift(), "an active profile");
  profile->Thrift()->SetGifts(DependencyInjector::Resolve<OfflineShopBuilders>()->CreateGifts(
      {{wire::GiftType::BASIC_PRIZE_BOX, basicDelay}, {wire::GiftType::PRO_PRIZE_BOX, proDelay}}));
}

Routine UITestShopScrollMain::OpenPremiumShopWithTopPanel() {
  co_await Press(TopPanelButtonPremiumShop);
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  co_await WaitSeconds(1);
}

Routine UITestShopScrollMain::CheckPrizeBoxes() {
  co_await WaitSeconds(1);
  co_await Press(PrizeboxTab);
  int index = 0;
  for (const PrizeBoxRow& row : kPrizeBoxes) {
    co_await AssertLabel(TitlePath(index), Localize(row.titleKey));
    co_await AssertLabel(PricePath(index), row.price);
    ++index;
  }
}

Routine UITestShopScrollMain::ShopOpenedAndProductsInfoIsCorrect() {
  co_await LoadLobby();
  co_await OpenPremiumShopWithTopPanel();
  co_await CheckPrizeBoxes();
}

Routine UITestShopScrollMain::CheckGifts() {
  co_await LoadLobby();
  SetGifts(5, 10);
  co_await OpenPremiumShopWithTopPanel();
  // The shop's opening has already waited one second, so at least two of the gift's five are gone
  // when the price is read. Longer pauses here could let the box turn free too early.
  co_await WaitSeconds(1);
  co_await Press(PrizeboxTab);
  co_await WaitFor(New<ObjectVisible>(PrizeboxTile + std::string("0"), true));
  // The basic box's gift opens five seconds after it was given: until then the box has its
  // price.
  co_await AssertLabel(PricePath(0), kPrizeBoxes[0].price);
  // Ten seconds from this point exceed the basic delay of five, however long the presses took.
  co_await WaitSeconds(10);
  co_await AssertLabel(PricePath(0), Localize("labelFree"));
}

Routine UITestShopScrollMain::CheckGiftBannerInStore() {
  co_await LoadLobby();
  SetGifts(1, 2);
  // Both delays, one and two seconds, have run out before the store page opens.
  co_await WaitSeconds(3);
  co_await Press(StorePageButton);
  co_await Press(FreeStuffGiftButton);
  // The gift button opens the shop at its prize boxes, where the ready gift's box is free.
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  co_await WaitFor(New<Predicate>("the shop's prize-box tab is the current one", [] {
    // A missing screen, tab list, tab or toggle counts as not yet, so the wait goes on.
    auto* shop = FindActiveComponent<ShopScrollMainScreen>();
    ShopScrollTabs* tabs = shop ? shop->tabs.get() : nullptr;
    ShopScrollTab* tab = tabs ? tabs->TryGetTab("prizebox") : nullptr;
    return tab && tab->Toggle && tab->Toggle->IsOn();
  }));
  co_await AssertLabel(PricePath(0), Localize("labelFree"));
}
