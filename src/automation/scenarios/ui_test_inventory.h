// Scenarios of the storage and market screen that the lobby's market tile opens: buying a lot
// on the market, taking an item off sale, selling a stored item to the game, and installing a
// stored blueprint through the upgrade screen, and the market's blueprints following the
// categories the player's progress has opened. Each seeds the offline profile's balance and
// items, lets the market follow the profile, walks the real screens from the lobby and checks
// the balance the top bar shows.
#pragma once

#include <cstdint>
#include <string>

#include "automation/ui_test.h"
#include "wire/wire_fwd.h"

class MarketManager;
class Settings;

class UITestInventory : public UITest {
  REFLECTED;

 public:
  Routine Init();
  Routine BuyItemInMarket();
  Routine OpenSaleListInMarketAndCancelOne();
  Routine OpenStorageListInMarketAndSellOne();
  Routine InstallItemStorageMarket();
  Routine OpenSellListFromMarketAndSell();
  Routine OpenSaleListInMarketAndUlockOne();
  Routine OpenSaleListInMarketAndUlockOneNoMoney();
  Routine OpenStorageListInMarketAndUlockOne();
  Routine OpenStorageListInMarketAndUlockOneNoMoney();
  Routine CheckCategoriesLockedByProgress();

 protected:
  Routine OpenMarket();
  Routine OpenTab(std::string tab);
  // The top bar's premium funds (or funds) read as the player sees them: exactly `expected`,
  // with thousands separators.
  Routine CheckBalance(bool premium, int32_t expected);
  // Every row of the storage and market lists has its free-slot and buy-slot looks.
  void CheckListItems();
  // Drags the storage list by its fourth row, as a finger would, and lets it settle.
  Routine ScrollStorageList();
  // Presses the tab's slot-buying row: with the money the alert is confirmed and the price
  // paid; without it the not-enough screen opens and back returns to the same tab.
  Routine BuySlot(std::string tab, bool withMoney);
  void Seed(int32_t funds, int32_t premium);
  // Gives the first stage of the drivetrain and nitro of a car's schema an install price in
  // funds.
  void PriceFirstStages(wire::Upgrades& upgrades, int32_t funds);
  // Opens (or closes) one unlockable content of the active profile.
  void SetUnlocked(int32_t content, bool unlocked);

  Ptr<Settings> settings;
  Ptr<MarketManager> marketManager;
};
