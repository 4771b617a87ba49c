// The crew mechanic's screen, who turns cars and parts into upgrade blueprints. A small state
// machine: the welcome page stays for the screen's whole life, and on top of it at most one
// state at a time, made from its template when the page asks: create a blueprint, manage
// blueprints, or trade a car (the first two with the control panel). A state that ends raises
// OnStateOver and the screen returns to the page, destroying the state and its panel, with the
// inventory summary rebuilt. Input is locked while a state loads; a return takes no lock.
//
//   uiManager->Open<MechanicScreen>();
//
// Main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "ui/screens/screen_controller.h"

class MechanicInventory;
class MechanicScreenControlPanel;
class MechanicScreenCreateBlueprint;
class MechanicScreenManageBlueprints;
class MechanicScreenStatusBar;
class MechanicScreenTradeCar;
class MechanicScreenWelcomeState;
class Planimator;
class UIAssetManager;

class MechanicScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<UIAssetManager> assetManager{this};

  // Set from the template; the prefabs are template paths.
  Ref<Planimator> animator;
  Ref<MechanicScreenWelcomeState> welcomeState;
  Ref<MechanicScreenStatusBar> statusBar;
  std::string createPrefab, managePrefab, controlPanelPrefab, tradeCarPrefab;
  Ref<SceneObject> createBlueprintRoot, manageBlueprintRoot, controlPanelRoot, tradeCarRoot;

  struct UITestSubjects {
    Planimator* Planimator = nullptr;
  };
  UITestSubjects UITest() const;

  // The live state or panel, or null.
  MechanicScreenCreateBlueprint* CreateBlueprint() const;
  MechanicScreenManageBlueprints* ManageBlueprints() const;
  MechanicScreenTradeCar* TradeCar() const;
  MechanicScreenControlPanel* ControlPanel() const;
  bool Busy() const { return busy_; }

  // Opens the screen unless it is the active one; `onClosed` runs when it closes.
  static void Launch(Callback<> onClosed = {});

 protected:
  void OnAwake() override;
  void OnClose() override;
  void OnBackPressed() override;

 private:
  [[nodiscard]] Routine LoadCreateBlueprint();
  [[nodiscard]] Routine LoadManageBlueprint();
  [[nodiscard]] Routine LoadTradeCar();
  [[nodiscard]] Routine RunTransition(std::string state);
  bool BeginLoad();
  Ptr<SceneObject> InstantiateState(const std::string& prefab, SceneObject* root,
                                    const std::string& name);
  [[nodiscard]] Routine ShowState(std::string transition);
  [[nodiscard]] Routine ReturnToWelcomeState(Ref<SceneObject> state);
  void StartCreate() { StartRoutine(LoadCreateBlueprint()); }
  void StartManage() { StartRoutine(LoadManageBlueprint()); }
  void StartTradeCar() { StartRoutine(LoadTradeCar()); }
  void OnCreateBpOver();
  void OnManageStateOver();
  void OnTradeCarOver();
  bool MakeControlPanel();
  void ReleaseLock();

  Ptr<MechanicInventory> inventory_;
  Ref<MechanicScreenCreateBlueprint> createBlueprint_;
  Ref<MechanicScreenManageBlueprints> manageBlueprints_;
  Ref<MechanicScreenTradeCar> tradeCar_;
  Ref<MechanicScreenControlPanel> controlPanel_;
  HeldInputLock lock_;
  bool busy_ = false;  // a load or return runs
};
