// The base of scenarios that need the game around them: the offline settings and the screen
// manager taken at set-up, waits on whether a press would reach a UI object, on an animator's
// state and on a control's interactable flag, and an immediate visibility check. It has no
// tests of its own.
#pragma once

#include <source_location>
#include <string>

#include "automation/ui_test_with_races.h"
#include "engine/runtime/object.h"
#include "offline/offline_settings.h"
#include "ui/screens/ui_manager.h"

class Planimator;

class UITestGenericFunctions : public UITestWithRaces {
  REFLECTED;

 public:
  // The car dealer tile on the lobby's garage page.
  std::string LobbyCarDealerTile = "Tile-CarsDealer";

  // The set-up step; a class with more set-up calls it first.
  Routine Init();

  // The lobby scene with its screen, turned to the garage, home or seasons page by the
  // navigation button 2, 3 or 4.
  Routine LoadLobbyGarage(std::source_location where = std::source_location::current());
  Routine LoadLobbyHome(std::source_location where = std::source_location::current());
  Routine LoadLobbySeasons(std::source_location where = std::source_location::current());

  // From the not-enough-premium popup into the shop, where the gold pack sold for funds is
  // bought (the packs sold for money are the phone store's), and back out of the shop to the
  // screen that asked for the premium currency.
  static constexpr const char* kGoldPackTile = "Element-ShopGoodTile-offline_gold_for_cash";
  Routine BuyPremiumWhenNotEnoughtPremium(
      std::source_location where = std::source_location::current());
  // On the mechanic's trade of the chosen car: trades it, confirms, and claims the parts on the
  // reward popup, back on the mechanic's screen.
  Routine TradeChosenCar(std::source_location where = std::source_location::current());

  // While on, every frame is saved as a picture once it is drawn.
  bool Screenshoting() const { return screenshoting_; }
  void Screenshoting(bool on);

  // Waits until a press at the middle of the object would (or, with `visible` false, would
  // not) reach it. By name, the object is looked up once below the UI root.
  Routine WaitRaycastable(std::string objectName, bool visible,
                          std::source_location where = std::source_location::current());
  Routine WaitRaycastable(SceneObject* object, bool visible,
                          std::source_location where = std::source_location::current());
  // Fails at once unless the object's reachability is `visible`.
  void AssertVisible(SceneObject* object, bool visible,
                     std::source_location where = std::source_location::current());
  // Waits until the animator's current state has that name.
  Routine WaitPlanimatorState(Planimator* planimator, std::string state,
                              std::source_location where = std::source_location::current());
  // Waits for the object at the path, then for its control's interactable flag.
  Routine CheckInteractable(std::string name, bool interactable,
                            std::source_location where = std::source_location::current());

 protected:
  Ref<OfflineSettings> settings;
  Ref<UIManager> uiManager;

 private:
  Routine LoadLobbyPage(int button, std::source_location where);
  Routine CaptureEveryFrame();
  Routine CaptureFrame();

  bool screenshoting_ = false;
  bool capturing_ = false;
};
