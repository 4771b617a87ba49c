// Scenarios of the rewarded videos as the offline player meets them: the free gold of the
// shop's free tab, the random kit of the lobby's free gifts, the engine repair by video of a car
// whose engine is blown (the upgrades tile offers it), and the market refresh by video. Offline, a
// video pays at once and answers two seconds later; each offer then rests ten seconds, during which
// a press only says so.
#pragma once

#include <cstdint>
#include <string>

#include "automation/ui_test.h"

class Settings;

class UITestVideoOffers : public UITest {
  REFLECTED;

 public:
  // The shop's free-gold tile, its button, the mark shown while no video can be watched and the
  // one shown while it can.
  static constexpr const char* FREE_GOLD_TILE =
      "ShopScrollElementRewardForAd-ad_reward_gold/tile_reward_for_ad";
  static constexpr const char* WATCH_BUTTON = "/Watch";
  static constexpr const char* NO_AD_AVALIABLE_ICON = "/Watch/Disabled";
  static constexpr const char* AD_AVALIABLE_ICON = "/Watch/Enabled";
  static constexpr const char* FREE_TAB = "Toggle-Tab(Clone)-Free";
  static constexpr const char* PREMIUM_FUNDS =
      "TopPanel/MainPanel/Panel-BG/Wallet/Gold/Text-PremiumFunds";

  Ptr<::Settings> settings;

  Routine Init();
  Routine WatchFreeGoldVideoAd();
  // The random kit for a video, on the lobby's free gifts (the shop lists no kit tile).
  Routine WatchConsumableVideoAd();
  Routine FixCarWithVideoAd();
  Routine MarketRefreshWithVideoAd();

 private:
  Routine OpenPremiumShopWithTopPanel();
  Routine LoadLobby();
  // The top bar's gold reads exactly `expected`.
  Routine CheckPremiumFunds(int32_t expected);
  // Presses a tile whose offer rests: a ticker answers.
  Routine PressDuringCooldown(std::string tile);
  // Waits for a tile's video to be offered, watches it and claims its reward.
  Routine WatchTilesVideoAndClaim(std::string tile);
};
