/*
 * Checks the offline world as a scenario finds it: the settings root, time service, player and car
 * are read through the injector, then a scene and the lobby are opened over them. No set-up
 * routine is registered, so the bodies rely on offline mode having been entered before they run.
 * The last scenario enters it a second time and compares the two worlds.
 */
#include "automation/scenarios/ui_test_offline_mode.h"

#include "automation/test_registry.h"
#include "core/injector.h"
#include "core/time/time_manager.h"
#include "engine/runtime/runtime.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "offline/offline_time_manager.h"
#include "offline/offline_world.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/Car.h"
#include "wire/CarDetails.h"

class LobbyScreen;

REFLECT(UITestOfflineMode, UITest);
UI_TEST_FIXTURE(UITestOfflineMode)
UI_TEST(UITestOfflineMode, OfflineWorldIsBuilt)
UI_TEST(UITestOfflineMode, SceneShowsItsObjects)
UI_TEST(UITestOfflineMode, LobbyOpensOffline)
UI_TEST(UITestOfflineMode, EveryTestStartsFromAFreshWorld)

Routine UITestOfflineMode::OfflineWorldIsBuilt() {
  auto settings = DependencyInjector::Resolve<Settings>();
  Check(dynamic_cast<OfflineSettings*>(settings.get()) != nullptr, "the offline settings root");
  Check(dynamic_cast<OfflineTimeManager*>(DependencyInjector::Resolve<TimeManager>().get()) !=
            nullptr,
        "the offline time service");
  Check(settings->Cars()->Count() == 1, "one stock car");
  auto profile = settings->Profile();
  Check(profile && profile->Id() == -1, "the offline player");
  auto car = profile->PlayerCars->CurrentCar();
  Check(car && car->StockCar(), "a current car from the catalogue");
  Check(car->StockCar()->Thrift()->Details() != nullptr, "the car's physics for the race");
  // The checks above wait for nothing; this co_await is what makes the body a coroutine, as its
  // Routine return type needs.
  co_await NextFrame{};
}

Routine UITestOfflineMode::SceneShowsItsObjects() {
  Runtime::Current()->LoadScene("ui_showcase");
  co_await WaitFor(New<ObjectAppeared>("Canvas/Showcase"));
  co_await WaitFor(New<ObjectAppeared>("EventSystem"));
}

Routine UITestOfflineMode::LobbyOpensOffline() {
  DependencyInjector::Resolve<UIManager>()->Open(ScreenType<LobbyScreen>());
  co_await WaitFor(New<ScreenAppeared<LobbyScreen>>());
  co_await WaitFor(InputEnabled());
}

Routine UITestOfflineMode::EveryTestStartsFromAFreshWorld() {
  auto manager = DependencyInjector::Resolve<OfflineModeManager>();
  // Entry took ids from 0 down for the stock car, the player, the player's car and the
  // player's storage; a second entry takes the same ones again.
  int32_t next = DependencyInjector::Resolve<OfflineWorld>()->NextId();
  // With ids 0, -1, -2 and -3 taken, the next is -4, which is below the bound.
  Check(next < -2, "entry takes ids from 0 down");
  // The list is emptied first so that the count of one below has to come from the second entry,
  // not from a car left by the first. Settings is resolved again for that check, so it reads
  // whichever root is registered by then.
  DependencyInjector::Resolve<Settings>()->Cars()->Clear();
  manager->EnableOfflineMode(std::nullopt, wire::CustomizationVariant::S);
  Check(DependencyInjector::Resolve<OfflineWorld>()->NextId() == next,
        "a second entry restarts the ids");
  Check(DependencyInjector::Resolve<Settings>()->Cars()->Count() == 1, "the new world has its car");
  co_await NextFrame{};
}
