/*
 * Drives the rewarded-video offers through their screens and checks the result of each one. Init
 * resolves the settings, through which the gold, kit and repair scenarios reach the profile and
 * compare its state before and after the video. The gold and kit scenarios share one path:
 * WatchTilesVideoAndClaim takes the reward, then PressDuringCooldown presses the same tile again
 * to show that nothing more is paid. Both helpers find elements by adding a suffix to the tile's
 * path. Each scenario loads the lobby itself, so none relies on the screen another left open.
 */
#include "automation/scenarios/ui_test_video_offers.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/gifts/reward_for_ad_tiles.h"
#include "services/video_offers_manager.h"
#include "ui/screens/scene_name.h"
#include "ui/widgets/ticker.h"
#include "wire/Consumable.h"
#include "wire/PlayerCar.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

// These screens serve only as template arguments of the wait helpers, so declaring them is enough.
class FreeGiftScreen;
class LobbyScreen;
class MultiRewardPopupScreen;
class RepairChoiceScreen;
class ShopScrollMainScreen;

class VMCustomizationMain;
class VMInventory;

REFLECT(UITestVideoOffers, UITest);
UI_TEST_FIXTURE(UITestVideoOffers)
UI_SET_UP(UITestVideoOffers, Init)
UI_TEST(UITestVideoOffers, WatchFreeGoldVideoAd)
UI_TEST(UITestVideoOffers, WatchConsumableVideoAd)
UI_TEST(UITestVideoOffers, FixCarWithVideoAd)
UI_TEST(UITestVideoOffers, MarketRefreshWithVideoAd)

Routine UITestVideoOffers::Init() {
  settings = DependencyInjector::Resolve<::Settings>();
  co_return;
}

Routine UITestVideoOffers::LoadLobby() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
}

Routine UITestVideoOffers::OpenPremiumShopWithTopPanel() {
  co_await Press(TopPanelButtonPremiumShop);
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
}

// The balance is compared as text, so the pattern has to give the same digits and separators as
// the top bar shows.
Routine UITestVideoOffers::CheckPremiumFunds(int32_t expected) {
  co_await AssertBalance(true, Format("{0:n0}", expected));
}

// Call this only once the offer rests, since on a ready offer the same press would start a video.
// The tile path is taken by value, so the coroutine keeps its own copy while it is suspended.
Routine UITestVideoOffers::PressDuringCooldown(std::string tile) {
  co_await Seconds{1};
  co_await Press(tile + WATCH_BUTTON);
  co_await WaitFor(New<ComponentAppeared<Ticker>>());
  co_await Seconds{1};
}

// The screen with the tile must already be open. It returns only after the reward popup has gone,
// so callers can go on to wait for the screen beneath and read the new balance.
Routine UITestVideoOffers::WatchTilesVideoAndClaim(std::string tile) {
  // The offer is up once its no-video mark has gone.
  co_await WaitFor(New<ObjectDisappeared>(tile + NO_AD_AVALIABLE_ICON));
  co_await WaitFor(New<ObjectAppeared>(tile + AD_AVALIABLE_ICON));
  co_await Press(tile + WATCH_BUTTON);
  co_await WaitScreenAppeared<MultiRewardPopupScreen>();
  co_await Seconds{1};
  co_await Press("Screen-MultiRewardPopup/Panel/Claim");
  co_await WaitScreenDisappeared<MultiRewardPopupScreen>();
}

Routine UITestVideoOffers::WatchFreeGoldVideoAd() {
  const std::string tile = FREE_GOLD_TILE;
  co_await LoadLobby();
  co_await OpenPremiumShopWithTopPanel();
  co_await Seconds{1};
  co_await Press(FREE_TAB);
  // The conditional yields a temporary, and binding it to the reference keeps it alive until the
  // coroutine ends.
  const auto& profile = settings ? settings->Profile() : nullptr;
  Check(profile != nullptr, "an active profile");
  const int32_t before = profile ? profile->PremiumFunds() : 0;
  co_await CheckPremiumFunds(before);
  // What the offline world's video offer of the tile's type pays.
  SceneObject* tileObject = FindActiveObject(tile);
  // A missing tile gives a null offer, then a null config and a payment of 0, so nothing below
  // dereferences null.
  auto* offer = tileObject ? tileObject->GetComponent<ProductTileRewardForAd>() : nullptr;
  Check(offer != nullptr, "the free-gold tile is shown");
  auto config = offer
                    ? DependencyInjector::Resolve<VideoOffersManager>()->GetVideoOfferConfigByType(
                          offer->type)
                    : nullptr;
  // A FREE_GOLD offer counts as 1 whatever its config says; other types use GoldCount. From a
  // balance of 50, FREE_GOLD leads to 51, while another type with a GoldCount of 5 leads to 55.
  const int32_t paid = !config                                          ? 0
                       : offer->type == wire::VideoOfferType::FREE_GOLD ? 1
                                                                        : config->GoldCount();
  // With a payment of 0 the later balance checks would hold even if the video gave nothing.
  Check(paid > 0, "the free-gold offer pays gold");
  co_await WatchTilesVideoAndClaim(tile);
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  // It rests now, and the gold the offer is worth has arrived.
  co_await WaitFor(New<ObjectDisappeared>(tile + AD_AVALIABLE_ICON));
  co_await WaitFor(New<ObjectAppeared>(tile + NO_AD_AVALIABLE_ICON));
  co_await CheckPremiumFunds(before + paid);
  // The top bar was compared just before; this reads the profile itself, so display and stored
  // value must both agree.
  Check(profile && profile->PremiumFunds() == before + paid, "the video paid its gold");
  // A press while it rests starts no video: a ticker says so and the shop stays.
  co_await PressDuringCooldown(tile);
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
  Check(profile && profile->PremiumFunds() == before + paid, "the press in the rest paid nothing");
}

Routine UITestVideoOffers::WatchConsumableVideoAd() {
  const std::string tile = "Screen-FreeGift/Panel/Tiles/Kit";
  const auto& profile = settings ? settings->Profile() : nullptr;
  Check(profile != nullptr, "an active profile");
  // Which kit arrives is random, so the counts are summed from ENGINE_UPGRADE_KIT to RANDOM_KIT
  // inclusive. Holding 2 of one kind and 1 of another gives 3, and one more of whichever kind
  // gives 4. A new kit type must lie within that range to be counted.
  auto kits = [profile] {
    int32_t n = 0;
    for (int32_t c = static_cast<int32_t>(wire::Consumable::ENGINE_UPGRADE_KIT);
         c <= static_cast<int32_t>(wire::Consumable::RANDOM_KIT); ++c)
      n += profile ? profile->GetConsumable(static_cast<wire::Consumable>(c)) : 0;
    return n;
  };
  const int32_t before = kits();
  co_await LoadLobby();
  // The lobby's round gift button opens the free gifts.
  co_await Press("Page-Home/Hub/Button-FreeGift");
  co_await WaitScreenAppeared<FreeGiftScreen>();
  co_await Seconds{1};
  co_await WatchTilesVideoAndClaim(tile);
  co_await WaitScreenAppeared<FreeGiftScreen>();
  // It rests now, and the kit has arrived.
  co_await WaitFor(New<ObjectDisappeared>(tile + AD_AVALIABLE_ICON));
  co_await WaitFor(New<ObjectAppeared>(tile + NO_AD_AVALIABLE_ICON));
  Check(kits() == before + 1, "one kit granted by the video");
  co_await PressDuringCooldown(tile);
  co_await WaitScreenAppeared<FreeGiftScreen>();
  Check(kits() == before + 1, "the press in the rest granted nothing");
}

Routine UITestVideoOffers::FixCarWithVideoAd() {
  const auto& profile = settings ? settings->Profile() : nullptr;
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Check(car != nullptr, "a current car");
  // Set before the lobby loads, so that it comes up with the car already broken.
  if (car) car->SetEngineBlown(true);
  co_await LoadLobby();
  co_await Press("NavigationButtons/Button-2");
  // With the engine blown the styling tile offers the repair instead of the styling.
  co_await WaitFor(New<ObjectAppeared>("Tile-Customization"));
  co_await Press("Tile-Customization");
  co_await WaitScreenAppeared<RepairChoiceScreen>();
  co_await Press("Screen-RepairChoice/LowMenu/ButtonVideo");
  co_await WaitScreenDisappeared<RepairChoiceScreen>();
  co_await WaitScreenAppeared<LobbyScreen>();
  // This reads the same car object that was marked above, so the repair must have reached that
  // object.
  Check(car && !car->EngineBlown(), "the engine repaired by the video");
  // Repaired, the tile drops its broken-car mark and opens the styling.
  co_await WaitFor(New<ObjectDisappeared>("Tile-Customization/BrokenCar"));
  co_await Press("Tile-Customization");
  co_await WaitScreenAppeared<VMCustomizationMain>();
}

Routine UITestVideoOffers::MarketRefreshWithVideoAd() {
  co_await LoadLobby();
  co_await Press("NavigationButtons/Button-2");
  co_await WaitFor(New<ObjectAppeared>("Tile-Market"));
  co_await Press("Tile-Market");
  co_await WaitScreenAppeared<VMInventory>();
  // Seeing the button first gives the final wait its meaning: a button that never appeared would
  // also count as gone.
  co_await WaitFor(New<ObjectAppeared>("Info/Refresh/Button-RefreshVideo"));
  co_await Press("Info/Refresh/Button-RefreshVideo");
  // Refreshed with new items, the offer rests.
  co_await WaitFor(New<ObjectDisappeared>("Info/Refresh/Button-RefreshVideo"));
}
