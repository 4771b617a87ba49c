// Scenarios of the shop as the player reaches it from the lobby: the top bar's shop button opens
// it and its prize-box tab lists the three boxes with their names and prices; a gift whose wait
// runs out turns the first box's price into "free"; the store page's free-stuff tile offers its
// gift button while gifts are ready, and that button opens the shop at its prize boxes with the
// ready gift's box free. They run on the offline world.
#pragma once

#include <string>

#include "automation/ui_test.h"

class Settings;

class UITestShopScrollMain : public UITest {
  REFLECTED;

 public:
  static constexpr const char* PrizeboxTab = "Toggle-Tab(Clone)-prizebox";
  static constexpr const char* PrizeboxTile = "Element-ProductTile-Prizebox-";
  static constexpr const char* StorePageButton = "Navigation/NavigationButtons/Button-1";
  static constexpr const char* FreeStuffGiftButton = "Element-ProductTile-FreeStuff/ButtonGift";

  Ptr<::Settings> settings;

  Routine Init();
  Routine ShopOpenedAndProductsInfoIsCorrect();
  Routine CheckGifts();
  Routine CheckGiftBannerInStore();

  static std::string TitlePath(int index);
  static std::string PricePath(int index);

 private:
  Routine OpenPremiumShopWithTopPanel();
  Routine CheckPrizeBoxes();
  Routine LoadLobby();
  Routine AssertLabel(std::string path, std::string expected);
  Routine WaitSeconds(float seconds);
  void SetGifts(int32_t basicDelay, int32_t proDelay);
};
