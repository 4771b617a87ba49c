#pragma once

// The breakdown of a race's repair cost: the car's durability in the title, one block per
// repair part of the maintenance table and the total.

#include <vector>

#include "ui/screens/screen_controller.h"

class MaintenanceCalculator;
class UiText;

// One repair part of the breakdown: its name and its cost.
class MaintenancePart : public Component {
  REFLECTED;

 public:
  Ref<UiText> name, money;
};

class ResultScreenMaintenanceController : public ScreenController {
  REFLECTED;

 public:
  // Set from the template; the part blocks are the MaintenancePart children of `partsRoot`.
  Ref<SceneObject> partsRoot;
  Ref<UiText> totalMoney, title;
  std::vector<Ref<MaintenancePart>> maintenanceParts;

  // The table to show; without one only the durability and "n/a" are shown.
  void Init(MaintenanceCalculator* maintenance);
  static ResultScreenMaintenanceController* Open(UIManager& screens,
                                                 MaintenanceCalculator* maintenance);
  void Close();

 protected:
  void OnAwake() override;
  void OnStart() override;

 private:
  void Fill();

  Ptr<MaintenanceCalculator> maintenance_;
};
