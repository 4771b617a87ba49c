/*
 * Adds a new car to the player, turns its training event into a race against an opponent built
 * from the same stock car, and starts loading that race. It then holds a simulated pointer down on
 * the loading screen's button for five seconds, checks that the screen is still shown, releases it
 * and waits for the race. Init has to run first, since the settings and the two event services are
 * used throughout the seeding.
 */
#include "automation/scenarios/ui_test_tap_and_hold_loading_screen.h"

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "career/career_race_loader.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "events/game_event_manager.h"
#include "offline/garage/offline_garage_builders.h"
#include "offline/offline_mode_manager.h"
#include "offline/races/offline_race_builders.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/modes/game_event_race.h"
#include "ui/screens/loading.h"
#include "ui/screens/screen_helpers.h"
#include "ui/screens/ui_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/EventType.h"
#include "wire/OpponentCar.h"

REFLECT(UITestTapAndHoldLoadingScreen, UITestGenericFunctions);
UI_TEST_FIXTURE(UITestTapAndHoldLoadingScreen)
UI_SET_UP(UITestTapAndHoldLoadingScreen, Init)
UI_TEST(UITestTapAndHoldLoadingScreen, CheckHolding)

namespace {

// Searches depth first, starting with the root itself, and returns the first match in child order.
// A null root gives null, so the caller can pass the result of FindActiveObject straight in.
SceneObject* FindBelow(SceneObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->Name() == name) return root;
  for (int i = 0; i < root->ChildCount(); ++i)
    if (SceneObject* found = FindBelow(root->Child(i), name)) return found;
  return nullptr;
}

}  // namespace

Routine UITestTapAndHoldLoadingScreen::Init() {
  co_await UITestGenericFunctions::Init();
  gameEventManager = DependencyInjector::Resolve<GameEventManager>();
  applicationEventDispatcher = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The first scene finishes its own start before the scenario loads another.
  for (int i = 0; i < 10; ++i) co_await NextFrame{};
  // Ten frames alone do not prove that loading has ended, so both the scene operation and the
  // loading screen are checked as well.
  co_await WaitFor(New<Predicate>("NoSceneLoading", [] {
    return !CurrentUIManager().HasSceneLoadingOperation() && !CurrentUIManager().IsLoadingShown();
  }));
}

Routine UITestTapAndHoldLoadingScreen::CheckHolding() {
  OfflineStockCarOptions options;
  options.assetName = "alfa_gt_v6";
  options.modelName = "Test Car";
  options.carClass = wire::CarClass::STREET_RACER;
  options.tier = wire::Tier::STREET;
  Ptr<Cars::Car> stock =
      DependencyInjector::Resolve<OfflineGarageBuilders>()->CreateStockCar(options);
  // The stock car goes into the catalogue before the player's car is made from it.
  settings->Cars()->AddCar(stock);
  const auto& cars = settings->Profile()->PlayerCars;
  Ptr<PlayerCar> car = DependencyInjector::Resolve<OfflineGarageBuilders>()->CreatePlayerCar(stock);
  cars->Add(car);
  // The car has to be current before its events are loaded, because the loading call below is
  // given no car.
  cars->SetCurrentCar(car);

  gameEventManager->LoadEventsForCurrentCar({});
  Ptr<GameEvent> event = cars->CurrentCar()->FindEventByType(wire::EventType::TRAINING);
  Check(static_cast<bool>(event), "the new car has a training event");
  // Opponent and distance are set by hand on the event before the sync is announced and the race
  // is loaded.
  event->ManualOpponentCar =
      DependencyInjector::Resolve<OfflineRaceBuilders>()->CreateOpponentCar(stock);
  event->ManualDistance = wire::Distance::DISTANCE_1;
  applicationEventDispatcher->FireOnGameEventsSync(cars->CurrentCar(), nullptr);
  gameEventManager->CheckAndResetPrepares();
  settings->Profile()->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::TRAINING));
  CurrentUIManager().LoadRace(CareerRaceLoader::SceneOfTrack(event->RaceTrack()),
                              GameEventRace::StaticType());

  co_await WaitFor(New<Predicate>("Loading.Shown", [] {
    // The loading screen may not exist yet right after LoadRace; null counts as not shown.
    Loading* loading = CurrentUIManager().GetLoading();
    return loading && loading->Shown();
  }));
  Ref<SceneObject> button;
  co_await WaitFor(New<Predicate>("OverlayTapHoldButton", [&button] {
    // The button is captured by reference and lives in the coroutine's frame, so the value found
    // here is still available after the wait.
    button = FindBelow(FindActiveObject("UI"), "OverlayTapHoldButton");
    return static_cast<bool>(button);
  }));
  // The animation sits on the button's parent. Without a parent or a Planimator there is nothing
  // to wait for, and the next wait passes at once.
  Ref<Planimator> planimator =
      button->Parent() ? button->Parent()->GetComponent<Planimator>() : nullptr;
  co_await WaitFor(New<Predicate>("Planimator stopped",
                                  [planimator] { return !planimator || !planimator->Playing(); }));
  SelectableExtensions::SimulatePointerDown(button.get());
  co_await Seconds{5};
  // Checked before the release; afterwards the screen is free to go.
  Check(CurrentUIManager().IsLoadingShown(), "the loading screen stays while it is held");
  SelectableExtensions::SimulatePointerUp(button.get());
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<GameEventRace>>());
}
