// The random draw of the create state: after the server has made a random blueprint, it walks
// the colour, category and unit pages by itself and on each switches the toggles on and off in
// random order with shrinking pauses until it lands on what the server chose, then hands the
// answer to the create state's result. The draw is for show: the blueprint is fixed before it
// starts. Input stays locked from Run until the result has taken its own lock.
#pragma once

#include <vector>

#include "core/injector.h"
#include "engine/runtime/component.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/routine.h"
#include "ui/screens/held_input_lock.h"
#include "wire/wire_fwd.h"

class InputLock;
class MechanicScreenControlPanel;
class MechanicScreenCreateBlueprint;
class MechanicScreenStatusBar;
class UIManager;
class UiToggle;

class MechanicScreenCreateBlueprintAnimator : public Component {
  REFLECTED;

 public:
  Inject<::UIManager> uiManager{this};

  float afterSwapDelay = 0.1f;            // seconds before the switching starts on a page
  float switchToggleStartSpeed = 0.1f;    // the first pause
  float switchToggleFinishSpeed = 0.02f;  // the pause it shrinks to, and the last one
  float switchToggleTotalTime = 1.0f;     // nominal length of the switching
  int finalBlinkCount = 3;
  float finalBlinkSpeed = 0.1f;  // one blink, off for half and on for half
  float endAnimDelay = 0.15f;    // after a page's landing, before the next page

  void Run(MechanicScreenCreateBlueprint* screen, MechanicScreenStatusBar* statusBar,
           MechanicScreenControlPanel* panel,
           const Ptr<wire::CrewMechanicCreateBlueprintResponse>& response);

  // The number of random switches one page makes with these timings.
  int SwitchCount() const;
  const Ptr<wire::InventoryItem>& Item() const { return item_; }

  void OnDestroy() override;

 private:
  [[nodiscard]] Routine Draw();
  [[nodiscard]] Routine ToggleDraw(std::vector<UiToggle*> toggles, int landing);
  [[nodiscard]] Routine Flip();
  void Status(const std::string& step);

  Ref<MechanicScreenCreateBlueprint> screen_;
  Ref<MechanicScreenControlPanel> panel_;
  Ref<MechanicScreenStatusBar> statusBar_;
  Ptr<wire::CrewMechanicCreateBlueprintResponse> resp_;
  Ptr<wire::InventoryItem> item_;
  HeldInputLock inputLock_;
};
