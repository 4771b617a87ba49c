#include "automation/scenarios/ui_test_drag_hud.h"

#include "automation/test_registry.h"
#include "core/injector.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "race/hud/drag_hud.h"
#include "ui/screens/ui_manager.h"

REFLECT(UITestDragHud, UITest, FIELD(hud));
UI_TEST_FIXTURE(UITestDragHud)
UI_SET_UP(UITestDragHud, Init)
UI_TEST(UITestDragHud, ButtonActionIsCalledWhenButtonPressed)

Routine UITestDragHud::Init() {
  co_await LoadEmptyScene();
  auto ui = DependencyInjector::Resolve<UIManager>();
  ui->Init();
  SceneObject* canvas = ui->Canvas() ? ui->Canvas()->GameObject() : nullptr;
  Ptr<SceneObject> object = Resources::LoadTemplate("HUD/DragHud")->Instantiate(canvas);
  object->SetName("Hud");
  hud = object->GetComponent<DragHud>();
  Check(hud != nullptr, "the HUD template carries the HUD");
  co_await NextFrame{};
}

Routine UITestDragHud::TestButton(Event<>* event, std::string buttonName) {
  auto pressed = std::make_shared<bool>(false);
  *event += {this, [pressed]() { *pressed = true; }};
  co_await Press(buttonName);
  Check(*pressed, buttonName + " raises its event");
  *pressed = false;
  event->RemoveOwner(this);
  co_await Press(buttonName);
  Check(!*pressed, buttonName + " no longer calls a removed handler");
  co_await NextFrame{};
}

Routine UITestDragHud::ButtonActionIsCalledWhenButtonPressed() {
  hud->SetLaunchEnabled(true);
  hud->SetSemaphoreEnabled(true);
  hud->ActivateSemaphore();
  co_await TestButton(&hud->OnLaunch, "Button-Launch");
  co_await TestButton(&hud->OnAcceleratorDown, "Button-Accelerator");
  // The nitro button shows only while there is nitro to burn. The gear-up and the nitro fire
  // only in a started race (the nitro once a race), so the checks on their handlers need the
  // start; the buttons themselves are shown all along.
  hud->SetNitroTime(1);
  hud->StartRace(0);
  co_await TestButton(&hud->OnGear, "Button-Gear");
  co_await TestButton(&hud->OnNitro, "Button-Nitro");
  // Only development builds show the cheat button of their own accord.
  hud->SetCheatEnabled(true);
  co_await NextFrame{};
  co_await TestButton(&hud->OnCheat, "Button-Cheat");
}
