// The mechanic's welcome page: either his rest with the time left, the premium price of ending
// it now and, when a video is on offer, a button to shorten it; or his three works (make a
// blueprint, manage blueprints, trade a car). A work button raises its event and the mechanic
// screen opens the state; manage and trade car explain with a ticker why they are locked.
// The page lives as long as the screen; the screen hides it while a state is open.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"

class ApplicationEventDispatcher;
class CrewManager;
class MechanicInventory;
class MechanicManager;
class Planimator;
class PriceManager;
class Settings;
class TickersManager;
class UIManager;
class UiButton;
class UiText;
class VideoOffersManager;

class MechanicScreenWelcomeState : public Component {
  REFLECTED;

 public:
  Inject<::Settings> settings{this};
  Inject<MechanicManager> mechanicManager{this};
  Inject<::UIManager> uiManager{this};
  Inject<::CrewManager> crewManager{this};
  Inject<::PriceManager> priceManager{this};
  Inject<TickersManager> tickerManager{this};
  Inject<ApplicationEventDispatcher> appEvents{this};
  Inject<::VideoOffersManager> videoOffersManager{this};

  Ref<SceneObject> mainPointRoot, cooldownRoot;
  Ref<UiButton> createNewBtn, manageBtn, tradeCarBtn, cooldownBtn;
  Ref<UiText> cooldownTimeTxt, cooldownResetPriceTxt;
  Ref<UiButton> videoAdAccelerateCooldownBtn;
  Ref<UiText> videAdText;
  // The resting hint, which speaks of the video only while its button shows.
  Ref<UiText> cooldownHintTxt;

  Event<> OnCreateBp, OnManageBp, OnTradeCar;

  struct TestSubjects {
    UiButton* Create = nullptr;
    UiButton* Manage = nullptr;
    UiButton* TradeCar = nullptr;
  };

  void Init(const Ptr<MechanicInventory>& inventory, Planimator* animator);
  void UpdateWelcomeScreen(Callback<> onDone = {});
  void EnableMainScreen(bool enable);
  void OnResetCooldownClick();
  void OnVideoAdClick();
  // The work buttons' presses.
  void OnCreatePressed();
  void OnManagePressed();
  void OnTradeCarPressed();
  TestSubjects UITest() const;

  const Ptr<MechanicInventory>& Inventory() const { return inventory_; }
  void SetInventory(Ptr<MechanicInventory> inventory) { inventory_ = std::move(inventory); }
  bool ManageAvailable() const;
  bool TradeCarAvailable() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // `backFromWork`: the refresh that follows a work's page, which the mechanic screen asks for
  // with a callback.
  void RefreshButtons(bool mechanicAvailable, bool backFromWork);
  // Shows the video button while the mechanic rests and a video may be watched now.
  void RefreshVideoButton(bool mechanicAvailable);
  void OnResume();
  void OnCreateClicked();
  void OnManageClicked();
  void OnTradeCarClicked();
  void Once(void (MechanicScreenWelcomeState::*action)());
  [[nodiscard]] Routine RefreshAfterDelay();

  Ptr<MechanicInventory> inventory_;
  Ref<Planimator> animator_;
  double cooldownEnd_ = -1;
  double nextTimerUpd_ = 0;
  int64_t lastPressFrame_ = -1;
};
