#pragma once

// The engine repair choice, offered whenever a race cannot start because the car's engine is
// blown: a paid repair at the car's repair cost, or a free one for watching a video while that
// offer is active. Success and cancel callbacks accumulate over calls to Init; the ones that
// apply run once the screen has closed.

#include <cstdint>
#include <optional>

#include "ui/screens/screen_controller.h"

class CrewManager;
class TickersManager;
class UiText;
class VideoOffersManager;

class RepairChoiceScreen : public ScreenController {
  REFLECTED;

 public:
  Inject<CrewManager> crewManager{this};
  Inject<TickersManager> tickersManager{this};
  Inject<VideoOffersManager> videoOffersManager{this};

  // Set from the template.
  Ref<SceneObject> freeRepairButton;
  Ref<UiText> repairText;

  // `carId` names the player car; without it the current car is repaired.
  void Init(Callback<> onSuccess, Callback<> onCancel, std::optional<int64_t> carId = {});
  void RepairMoneyPressed();
  void RepairFreePressed();
  void Close();
  void OnBackPressed() override;

  int64_t CarId() const { return carId_; }

  // Opens the choice for the current car (or `carId`) and initialises it.
  static RepairChoiceScreen* Open(UIManager& screens, Callback<> onSuccess, Callback<> onCancel,
                                  std::optional<int64_t> carId = {});

 private:
  void RepairSuccess();
  void CloseWith(Callback<> callbacks);

  Callback<> onSuccess_;
  Callback<> onCancel_;
  int64_t carId_ = -1;
  bool repairForSale_ = true;
  bool closing_ = false;
};
