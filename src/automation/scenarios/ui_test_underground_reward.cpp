/*
 * Checks the underground reward screen in the two ways it is reached. First the profile gets a
 * completed challenge and one prize card, and the lobby is left to open the screen by itself; the
 * card is opened and the screen closed. Then the same screen is opened directly and given the
 * event's stage prizes, as after a race. The expected rewards are computed from those prizes and
 * compared with the shown elements by position, so both must keep the same order.
 */
#include "automation/scenarios/ui_test_underground_reward.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/injector.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "events/underground/event_underground_reward_screen.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/scene_name.h"
#include "ui/screens/ui_manager.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/Prize.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardType.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"

REFLECT(UITestUndergroundReward, UITest);
UI_TEST_FIXTURE(UITestUndergroundReward)
UI_TEST(UITestUndergroundReward, StageRewardsShowTheirPictures)

Routine UITestUndergroundReward::StageRewardsShowTheirPictures() {
  const Ptr<::Profile>& profile = DependencyInjector::Resolve<Settings>()->Profile();
  Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<GameEvent> event =
      car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  Check(event != nullptr, "the offline car has an underground challenge");
  // A finished challenge with one prize card still to open.
  event->Thrift()->SetState(wire::EventState::COMPLETED);
  auto card = New<wire::PrizeCard>();
  card->SetId(1);
  card->SetType(wire::PrizeCardType::BLUE_CARD);
  profile->UCPrizeCards()->Add(card);

  // The lobby offers the held card alone: the stage rewards were shown after their races.
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<EventUndergroundRewardScreen>();
  // The screen can be up before its cards are, so the wait is for exactly one card and not for the
  // screen alone.
  co_await WaitFor(New<Predicate>("the lobby's reward screen holds the one card", [] {
    auto* screen = FindActiveComponent<EventUndergroundRewardScreen>();
    return screen && screen->Cards().size() == 1;
  }));
  // This pointer serves only until the screen closes; the second half works with the screen it
  // opens itself.
  auto* offered = FindActiveComponent<EventUndergroundRewardScreen>();
  // The won cash is drawn with the cash picture, not as a tilde before the amount.
  UiText* won = offered->_wonCashLabel.get();
  // The tilde stays in the label's text as the mark for the picture. That it is drawn as one shows
  // only in the picture names of the mesh, read after Measure.
  Check(won != nullptr && won->Text().find('~') != std::string::npos, "the won cash is shown");
  won->Measure(2000);
  const std::vector<std::string>& pictures = won->Mesh().picture_names;
  Check(std::find(pictures.begin(), pictures.end(), "cash") != pictures.end(),
        "the won cash is drawn with the cash picture");
  Check(offered->GameObject()->GetComponentsInChildren<EventUndergroundReward>().empty(),
        "the lobby shows no stage reward again");
  co_await Press(offered->Cards()[0]->GameObject());
  // Opening the card takes time, and the proceed button is pressed only once the screen allows
  // closing.
  co_await WaitFor(New<Predicate>("the card is opened and the way on is free", [] {
    auto* screen = FindActiveComponent<EventUndergroundRewardScreen>();
    return screen && screen->CanClose();
  }));
  co_await Press(offered->_proceedButton.get());
  // The old screen must be gone before another is opened, or the later searches by type could find
  // this one.
  co_await WaitFor(New<Predicate>("the reward screen closes", [] {
    return !FindActiveComponent<EventUndergroundRewardScreen>();
  }));

  // The race that ends the challenge shows its stage rewards: a blueprint per blueprint and an
  // improver per improver, each with the picture of its colour.
  Ptr<PlayerCar> shown = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  // Car and event are looked up again, so that the prizes come from what the profile holds after
  // the lobby has loaded.
  Ptr<GameEvent> opened =
      shown ? shown->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  Check(opened && opened->StagePrizes(), "the underground challenge has stage prizes");
  auto* afterRace = DependencyInjector::Resolve<UIManager>()->Open<EventUndergroundRewardScreen>();
  Check(afterRace != nullptr, "the reward screen opens as after the last race");
  afterRace->Init(opened->StagePrizes(), nullptr);
  // One key per reward, stage by stage, blueprints before improvers. A stage with a one-point
  // blueprint and a MODIFY_2 improver adds "blueprint 1" and then "improver MODIFY_2".
  std::vector<std::string> expected;
  for (const Ptr<wire::Prize>& stage : *opened->StagePrizes()) {
    if (!stage) continue;
    if (stage->Blueprints())
      for (const auto& b : *stage->Blueprints())
        if (b) expected.push_back("blueprint " + std::to_string(b->PlusPoints()));
    if (stage->BlueprintImprovers())
      for (const auto& m : *stage->BlueprintImprovers())
        if (m) expected.push_back("improver " + std::string(wire::EnumName(m->Type())));
  }
  // With nothing expected, the wait below would be met by an empty screen and the loop would check
  // nothing.
  Check(!expected.empty(), "the stages pay blueprints or improvers");
  std::vector<EventUndergroundReward*> rewards;
  // The predicate fills rewards through its reference, so the run that ends the wait leaves the
  // matching elements there for the loop.
  co_await WaitFor(New<Predicate>("one picture per stage reward", [&rewards, &expected] {
    auto* screen = FindActiveComponent<EventUndergroundRewardScreen>();
    rewards = screen ? screen->GameObject()->GetComponentsInChildren<EventUndergroundReward>()
                     : std::vector<EventUndergroundReward*>{};
    return rewards.size() == expected.size();
  }));
  for (size_t i = 0; i < rewards.size(); ++i) {
    EventUndergroundReward* r = rewards[i];
    // Maps each key to the picture name held by the element itself: "blueprint 2" must show its
    // blueprintYellow. Plus points outside 0 to 3 have no entry and fail the check that follows.
    const std::map<std::string, std::string> pictures{
        {"blueprint 0", r->blueprintWhite},     {"blueprint 1", r->blueprintBlue},
        {"blueprint 2", r->blueprintYellow},    {"blueprint 3", r->blueprintBlack},
        {"improver MODIFY_1", r->improverBlue}, {"improver MODIFY_2", r->improverYellow},
        {"improver MODIFY_3", r->improverBlack}};
    auto want = pictures.find(expected[i]);
    Check(want != pictures.end(), "the stage reward " + expected[i] + " has a picture of its own");
    Check(r->icon->Picture() == want->second,
          expected[i] + " shows " + want->second + ", not " + r->icon->Picture());
  }
  // Leaves the profile without prize cards, whether or not opening the card has already removed
  // it.
  profile->UCPrizeCards()->clear();
}
