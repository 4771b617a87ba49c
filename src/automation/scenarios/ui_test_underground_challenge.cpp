/*
 * Drives the offline player through the list-style underground challenge by pressing the controls
 * a player would press. Init fills the settings, profile and environment that the scenarios share.
 * Each scenario first writes the state it needs into the profile or the current car's event, and
 * only then loads the lobby, so the screens are built from that state. The two money scenarios
 * enter through OpenEvent and part ways after its last press. The prize scenarios differ only in
 * the number of cards they hand to UCPrizeVerification.
 */
#include "automation/scenarios/ui_test_underground_challenge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "car_scene/garage/garage_environment.h"
#include "cars/purchase_slots_screen.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "events/game_event_manager.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "events/underground/list_style/underground_confirmation_popup.h"
#include "events/underground/list_style/underground_list_boosters_screen.h"
#include "events/underground/list_style/underground_ready_room.h"
#include "events/underground/list_style/underground_results_screen.h"
#include "lobby/lobby_screen.h"
#include "offline/offline_mode_manager.h"
#include "offline/shop/offline_shop_builders.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "race/drag_race_environment.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/game_event_race.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "shop/screens/shop_scroll_main_screen.h"
#include "ui/screens/ui_manager.h"
#include "wire/Event.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardType.h"
#include "wire/Profile.h"
#include "wire/UpgradeBlueprint.h"

REFLECT(UITestUndergroundChallenge, UITestWithRaces);
UI_TEST_FIXTURE(UITestUndergroundChallenge)
UI_TEST(UITestUndergroundChallenge, VerifyNotEnoughMoney)
UI_TEST(UITestUndergroundChallenge, VerifyEnoughMoney)
UI_TEST(UITestUndergroundChallenge, Verify1Prize)
UI_TEST(UITestUndergroundChallenge, Verify2Prize)
UI_TEST(UITestUndergroundChallenge, Verify3Prize)
UI_TEST(UITestUndergroundChallenge, Verify4Prize)
UI_TEST(UITestUndergroundChallenge, Verify5Prize)
UI_SET_UP(UITestUndergroundChallenge, Init)

Ptr<GameEvent> UITestUndergroundChallenge::UndergroundChallengeGameEvent() const {
  // Looked up afresh on each call, and null when there is no current car or the car has no such
  // event. The scenarios use the result directly, so they need a current car that holds the event.
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
}

Routine UITestUndergroundChallenge::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  profile = settings->Profile();
  env = DependencyInjector::Resolve<EnvironmentManager>();
  // The server's setting that sends the lobby's underground tile and prize cards to this family.
  UndergroundListStyle::Choose(true);
  profile->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::UNDERGROUND_CHALLENGE));
  DependencyInjector::Resolve<GameEventManager>()->LoadEventsForCurrentCar({});
  // Nothing is awaited here; the co_return is what makes the function a coroutine, as its Routine
  // return type needs.
  co_return;
}

// Goes from the lobby to the confirmed entry and returns right after the last press, without
// waiting for a screen. What opens next depends on the player's funds, so each caller waits for
// the screen it expects.
Routine UITestUndergroundChallenge::OpenEvent() {
  co_await LoadSceneWithScreen<LobbyScreen>(SceneName::Lobby);
  co_await Press("NavigationButtons/Button-3");
  // The home page's tile to the page that holds the underground tile.
  co_await Press("NavigationButtons/Button-5");
  co_await Seconds{1};
  // The tile is found by the name of its event type, so renaming the enum value also changes the
  // path looked for here.
  co_await Press("EventTile-" +
                 std::string(wire::EnumName(wire::EventType::UNDERGROUND_CHALLENGE)));
  co_await WaitScreenAppeared<EventBriefingUndergroundChallengeController>();
  co_await Press("Button-Enter");
  co_await WaitScreenAppeared<VMUndergroundConfirmationPopup>();
  co_await Press("Button-Confirm");
}

Routine UITestUndergroundChallenge::VerifyNotEnoughMoney() {
  // Only the race is set. The funds stay as the profile has them, so this scenario relies on a
  // starting balance below the entry fee.
  UndergroundChallengeGameEvent()->Thrift()->SetRace(2);
  co_await OpenEvent();
  co_await WaitScreenAppeared<NotEnoughFundsScreen>();
  co_await Press("Screen-NotEnoughFunds/Panel/Shop");
  co_await WaitScreenAppeared<ShopScrollMainScreen>();
}

Routine UITestUndergroundChallenge::VerifyEnoughMoney() {
  // Funds and race are set before OpenEvent, because the fee is dealt with on the way in. Race 5
  // of 10 leaves the event unfinished.
  profile->Thrift()->SetFunds(100000);
  Ptr<GameEvent> event = UndergroundChallengeGameEvent();
  event->Thrift()->SetRaceCount(10);
  event->Thrift()->SetRace(5);
  co_await OpenEvent();
  co_await WaitScreenAppeared<VMUndergroundReadyRoom>();
  co_await Press("Car-List/Opponent-02/Car");
  co_await WaitScreenAppeared<VMUndergroundBoosters>();
  co_await Press("View-UndergroundBoosters/Background/Content/Button-Race");
  // The scene is matched by the start of its name, so any track will do. The race component is
  // awaited as well, since StartRaceScene needs a race that is already there.
  co_await WaitFor(New<SceneLoadedStartsWith>("Race"));
  co_await WaitFor(New<ComponentAppeared<GameEventRace>>());
  co_await StartRaceScene();
  co_await Press("Canvas/Hud/Button-Accelerator");
  co_await RunRaceOnPerfects();
  // Polls once per fixed step until the player's car has finished. The environment is fetched
  // again each time and both pointers are checked, so a step without a drag race or a player
  // controller just waits for the next one.
  for (;;) {
    co_await NextFixedStep{};
    DragRaceEnvironment* drag = env->GetDragRaceEnvironment();
    if (drag && drag->PlayerController && drag->PlayerController->Finished()) break;
  }
  co_await CheckWinRaceResultScreen();
}

// Gives the player numBoxes cards, opens them one by one on the results screen the lobby brings
// up, and compares the blueprints left pending with the colours of the cards.
Routine UITestUndergroundChallenge::UCPrizeVerification(int numBoxes) {
  profile->Thrift()->SetPendingInventoryItems(
      DependencyInjector::Resolve<OfflineShopBuilders>()->CreateSellMarketItems(nullptr));
  profile->Thrift()->SetFunds(100000);
  profile->UCPrize = 20;
  Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  auto cards = New<List<Ptr<wire::PrizeCard>>>();
  // The ids run from 1 and the colour follows from the id: five boxes give three blue cards, one
  // yellow and one black.
  for (int i = 1; i <= numBoxes; ++i) {
    auto card = New<wire::PrizeCard>();
    card->SetCarId(car ? car->CarId() : 0);
    card->SetId(i);
    if (i <= 3) card->SetType(wire::PrizeCardType::BLUE_CARD);
    if (i == 4) card->SetType(wire::PrizeCardType::YELLOW_CARD);
    if (i == 5) card->SetType(wire::PrizeCardType::BLACK_CARD);
    card->SetTimeCreated(0);
    cards->Add(card);
  }
  profile->Thrift()->SetPrizeCards(cards);
  UndergroundChallengeGameEvent()->Thrift()->SetRaceCount(10);
  // The cards must be in the profile by now, because loading the lobby is what brings up the
  // results screen.
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<UndergroundResultsController>();
  for (int i = 1; i <= numBoxes; ++i) {
    co_await Press("Rewards-List/Reward-" + std::to_string(i) + "/TapToOpen");
    co_await WaitScreenAppeared<MultiRewardPopupScreen>();
    co_await Press("Screen-MultiRewardPopup/Panel/Claim");
    // After the last claim the profile's cards are replaced by an empty list, so none are held
    // when the results close and the lobby comes back.
    if (i == numBoxes) profile->Thrift()->SetPrizeCards(New<List<Ptr<wire::PrizeCard>>>());
    co_await WaitScreenAppeared<PurchaseSlotsScreen>();
    // Declining the extra slots leaves the blueprint among the pending items, where the count
    // below looks for it. The screen must be gone before the next card is tapped.
    co_await Press("Screen-PurchaseSlots/Panel/Cancel");
    co_await WaitScreenDisappeared<PurchaseSlotsScreen>();
  }
  co_await Press("Button-Close");
  co_await WaitScreenAppeared<LobbyScreen>();
  // Each card became a blueprint of its colour, one plus point for blue, two for yellow and
  // three for black; with the storage full they wait beside the two seeded items.
  std::vector<int32_t> expected, made;
  // Built in ascending order, so that it can be compared with the sorted list: four boxes give 1,
  // 1, 1, 2.
  for (int i = 1; i <= numBoxes; ++i) expected.push_back(i <= 3 ? 1 : i == 4 ? 2 : 3);
  if (const auto& pending = profile->Thrift()->PendingInventoryItems())
    for (const auto& item : *pending)
      if (item && item->UpgradeBlueprint() && item->UpgradeBlueprint()->PlusPoints() > 0)
        made.push_back(item->UpgradeBlueprint()->PlusPoints());
  // Sorting makes the comparison independent of the order in which the pending items are stored.
  std::sort(made.begin(), made.end());
  Check(made == expected, Format("{0} cards made {1} blueprints of their colours", numBoxes,
                                 static_cast<int>(made.size())));
}

Routine UITestUndergroundChallenge::Verify1Prize() {
  co_await UCPrizeVerification(1);
}
Routine UITestUndergroundChallenge::Verify2Prize() {
  co_await UCPrizeVerification(2);
}
Routine UITestUndergroundChallenge::Verify3Prize() {
  co_await UCPrizeVerification(3);
}
// The first count that includes a yellow card, so a blueprint with two plus points is expected
// too.
Routine UITestUndergroundChallenge::Verify4Prize() {
  co_await UCPrizeVerification(4);
}
// Covers all three colours, the black card adding a blueprint with three plus points.
Routine UITestUndergroundChallenge::Verify5Prize() {
  co_await UCPrizeVerification(5);
}
