// The car select screen: the player's own cars, to make one of them the current car. Opened
// plainly (the top bar's car button) it groups the cars by brand (with the dealer's cars of the
// brand that the player lacks, greyed, and a collection count) or by class, switched with the
// filter button and narrowed with the dropdown. Opened for an event (InitCustomFilter before it
// shows) it splits them into the allowed and the other cars and, when none is allowed, leads
// to the dealer. Choosing a car sends the car choice to the server and closes the screen.
//
//   auto* select = uiManager->Open<CarSelectScreen>();
//   select->InitCustomFilter(restrictions, {this, &Briefing::AfterCarChoice});
#pragma once

#include <map>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/routine.h"
#include "ui/screens/screen_controller.h"
#include "wire/CarClassTierCode.h"

class CarPurchaseManager;
class CarSelectInfo;
class CarSelectListManager;
class EventRestrictions;
class PlayerCar;
class UiButton;
class UiDropdown;
class UiText;

class CarSelectScreen : public PlanimatedScreen {
  REFLECTED;

 public:
  enum class FilterMode : int32_t { Brand = 0, Class = 1 };
  static constexpr float ListInitedDelay = 0.8f;
  // How long the keys' first choice waits for the current car's tile to be placed.
  static constexpr int KeysChoiceFrames = 30;

  Inject<CarPurchaseManager> carPurchaseManager{this};

  // Set from the template.
  Ref<CarSelectInfo> carInfo;
  Ref<UiButton> filter;
  Ref<UiText> filterValue;
  Ref<UiDropdown> filterValuesDropdown;
  Ref<CarSelectListManager> carListManager;

  Event<> OnCarsListInited;

  // Restricted mode; before the screen has shown. `onCurrentCarChosen` (may be empty) runs
  // once a car was chosen and the screen has closed.
  void InitCustomFilter(const Ptr<EventRestrictions>& eventRestriction,
                        Callback<> onCurrentCarChosen);
  CarSelectListManager* CarSelectManager() const;
  bool Restricted() const;

  CarSelectScreen();
  ~CarSelectScreen() override;

  void OnFilterPressed();
  void OnDropdownChanged(int entry);

  // The order of the class grouping: codes descending, the fun class last.
  static int ClassRank(wire::CarClassTierCode code);
  // The dealer scene, or the word that it is not open yet.
  static void OpenDealer(UIManager& ui);

 protected:
  void OnStart() override;
  void AnimateShow(Callback<> done) override;

 private:
  [[nodiscard]] Routine LoadAfterShow();
  void LoadStoredMode();
  void LoadBrands(const std::string& brand, bool fillDropdown, bool latest);
  void LoadClasses();
  void LoadRestricted();
  void SendCarSelect(bool restricted);
  [[nodiscard]] Routine RaiseListInited();
  [[nodiscard]] Routine KeysToCurrentCar();

  Ptr<EventRestrictions> eventRestriction_;
  Ptr<PlayerCar> lastConfirmedCar_;  // the current car as the server knows it
  Callback<> onCurrentCarChosen_;
  std::map<int, wire::CarClassTierCode> classFilterOptions_;
  bool sending_ = false;
};
