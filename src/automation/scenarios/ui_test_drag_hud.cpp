#include "automation/scenarios/ui_test_drag_hud.h"

#include <array>
#include <iterator>
#include <memory>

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
  // Every event the race listens to is counted, so that a press raising its neighbour's event,
  // or its own twice, shows.
  struct Watched {
    Event<>* event;
    const char* name;
  };
  const Watched watched[] = {{&hud->OnLaunch, "the launch"},
                             {&hud->OnAcceleratorDown, "the accelerator"},
                             {&hud->OnGear, "the gear-up"},
                             {&hud->OnNitro, "the nitro"},
                             {&hud->OnCheat, "the cheat"}};
  auto counts = std::make_shared<std::array<int, std::size(watched)>>();
  for (size_t i = 0; i < std::size(watched); ++i)
    *watched[i].event += {this, [counts, i]() { ++(*counts)[i]; }};
  co_await Press(buttonName);
  for (size_t i = 0; i < std::size(watched); ++i) {
    const int expected = watched[i].event == event ? 1 : 0;
    Check((*counts)[i] == expected, buttonName + " raises " + watched[i].name + " event " +
                                        std::to_string((*counts)[i]) + " times, not " +
                                        std::to_string(expected));
  }
  counts->fill(0);
  for (const Watched& w : watched) w.event->RemoveOwner(this);
  co_await Press(buttonName);
  Check((*counts)[0] + (*counts)[1] + (*counts)[2] + (*counts)[3] + (*counts)[4] == 0,
        buttonName + " no longer calls a removed handler");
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
