// Scenarios of the VIP club as the offline player meets it: where the club is reached while it
// runs and while it is off, the club's level pages and their button to VIP time, buying VIP time
// for gold with and without the gold, the lobby's popup of a new level, and the level labels of
// the progress bar in the shop and in the club. Each seeds the offline VIP configuration and the
// player's level first, then loads the lobby.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "automation/ui_test.h"

class OfflineVipManager;
class Settings;

class UITestVip : public UITest {
  REFLECTED;

 public:
  // The shop's VIP progress bar, and the VIP time tile's press area.
  static constexpr const char* VIP_PROGRESSBAR = "Screen-ShopScrollMain/Element-VipProgressBar";
  static constexpr const char* VIPSTATUSPURCHASE_TILE =
      "Element-ProductTile-VipTime/Footer/Button-Buy";
  static constexpr const char* STATUS_TILE = "Element-StatusTile-SubscriptionWide";

  Ptr<::OfflineVipManager> offlineVipManager;
  Ptr<::Settings> settings;

  Routine Init();
  Routine VipSystemIsActive();
  Routine VipSystemIsNotActive();
  Routine PurchaseVipStatusPopup();
  Routine PurchaseVipStatusForGold();
  Routine PurchaseVipStatusForGoldNotEnoughPremium();
  Routine LevelUpPopupOnLobby();
  Routine VipLevelOnProgressBarIsCorrect();

 private:
  // On the lobby's garage page, where `shown` stands in the place of `hidden`: presses it.
  Routine PressGarageTile(std::string shown, std::string hidden);
  // Premium funds (when given), the configuration, then level and points; then the lobby.
  Routine Seed(bool active, bool randomPrizes, int32_t level, int32_t points, bool statusActive,
               bool showPopup, std::optional<int32_t> premium = {});
  Routine OpenPremiumShop();
  // Shop, progress bar, club, and the current level page's button to the VIP time list.
  Routine OpenVipTimeList();
  // Closes VIP and prize popups until none is left and the shop's bar has stopped moving.
  Routine CloseLevelUpPopups();
  // The progress bar at the path names the level and the next one; `which` names the bar in
  // the failure ("shop", "club").
  Routine CheckLevelBar(std::string bar, int32_t level, std::string which);
  // The text of the label at the path, of either kind of label.
  static std::string Text(const std::string& path);
  int32_t VipLevel() const;
  std::string LevelPage() const;
};
