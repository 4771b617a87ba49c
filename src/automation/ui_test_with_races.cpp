#include "automation/ui_test_with_races.h"

#include "automation/test_registry.h"
#include "race/drag_hud.h"
#include "race/drag_player_controller.h"
#include "race/statistics_utils.h"

REFLECT(UITestWithRaces, UITest);
UI_TEST_FIXTURE(UITestWithRaces)

Routine UITestWithRaces::RunRaceOnPerfects() {
  auto hudAppeared = New<ComponentAppeared<DragHud>>();
  co_await WaitFor(hudAppeared);
  Ref<DragHud> hud = hudAppeared->Found();
  Ref<DragPlayerController> controller = FindActiveComponent<DragPlayerController>();
  co_await Press("Hud/Button-Accelerator");
  co_await WaitFor(New<Predicate>("DragPlayerController.CurrentFixedTick > 250", [controller] {
    return !controller || controller->CurrentFixedTick > 250;
  }));
  while (controller && !controller->IsEnded() && !controller->EngineBlown && hud &&
         hud->GameObject()->ActiveInHierarchy() && hud->Enabled()) {
    Grade grade = hud->RpmGrade();
    if (grade == Grade::PERFECT || grade == Grade::OVERREV) co_await Press("Hud/Button-Gear");
    co_await NextFixedStep{};
  }
}
