// The car introduction as an offline player opens it from More events: the event's car, the
// stage and the races left, and with that car the coming rival, what the race pays and the world
// rank; back returns to the lobby. Stages count their races from the list of their last races.
#include "events/car_intro/event_car_intro_season_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../event_lobby_fixture.h"

#include "career/briefings/event_widgets.h"
#include "career/briefings/opponent_view.h"
#include "career/race_awards_model.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "offline/garage/offline_car_purchase_manager.h"
#include "player/catalogue/cars.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/canvas/canvas_group.h"
#include "ui/text/localization.h"
#include "ui/widgets/planimator.h"
#include "wire/Car.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarSelectResponse.h"
#include "wire/RestrictionError.h"
#include "wire/RestrictionErrorCode.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"
#include "wire/codec.h"

namespace {

TEST(CarIntroStagesTest, StagesCountTheirRacesFromTheirLastRaces) {
  auto stages = New<List<int32_t>>();
  for (int32_t last : {4, 9, 14}) stages->Add(last);
  using S = EventCarIntroSeasonScreen;
  EXPECT_EQ(S::FirstRaceOfStage(stages.get(), 0), 0);
  EXPECT_EQ(S::GetTotalStageRaces(stages.get(), 0), 5);
  EXPECT_EQ(S::FirstRaceOfStage(stages.get(), 1), 5);
  EXPECT_EQ(S::GetTotalStageRaces(stages.get(), 1), 5);
  EXPECT_EQ(AvailableCarIntro::FindStageByRaceNumber(stages.get(), 9), 1);
  EXPECT_EQ(AvailableCarIntro::FindStageByRaceNumber(stages.get(), 8), std::nullopt);
  EXPECT_EQ(AvailableCarIntro::FindStageByRaceNumber(nullptr, 4), std::nullopt);
}

using EventCarIntroSeasonTest = events::testing::EventLobbyTest;

// The offline car service, whose car choice the server refuses until told otherwise.
class RefusingSelection : public OfflineCarPurchaseManager {
 public:
  bool refuse = true;
  void SendCarSelection(Callback<Ptr<wire::PlayerCarSelectResponse>> onSuccess,
                        Callback<Failure> onFailure) override {
    if (!refuse) return OfflineCarPurchaseManager::SendCarSelection(onSuccess, onFailure);
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("the choice was refused")));
  }
};

TEST_F(EventCarIntroSeasonTest, TheTileOpensTheEventsCarStageAndRivalAndBackReturns) {
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  EventCarIntroSeasonScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<EventCarIntroSeasonScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->loadingGO->ActiveSelf();
  }));
  auto* model = dynamic_cast<GameCarIntroEventModel*>(screen->EventModel.get());
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(screen->eventNameLabel->Text().empty());
  EXPECT_EQ(screen->racesText->Text(), "Stage: " + model->NumRacesLeft);
  EXPECT_FALSE(screen->carView->carModelText->Text().empty());
  EXPECT_FALSE(screen->eventTimer->timerText->Text().empty());
  if (model->IsRaceable) {
    // The offline player's car is the event's: the rival, what his race pays and the world
    // rank show; before any race there is no rank yet.
    EXPECT_TRUE(screen->availablePanel->GameObject()->ActiveSelf());
    EXPECT_EQ(screen->availablePanel->worldRankText->Text(), Localize("labelNoRecords"));
    EXPECT_FALSE(screen->availablePanel->opponentView->carModelText->Text().empty());
    ASSERT_TRUE(screen->GetOpponent() && screen->GetOpponent()->Awards);
    EXPECT_GT(screen->GetOpponent()->Awards->RacePrize, 0);
    EXPECT_FALSE(screen->carDealerButton->GameObject()->ActiveSelf());
  }
  Click(screen->closeButton->GameObject());
  EXPECT_TRUE(UntilBackInLobby());
}

// The stage's reward comes up under its caption, and the panel with the coming race comes in
// by its animation: faint at first, whole a moment later.
TEST_F(EventCarIntroSeasonTest, TheStageRewardKeepsItsCaptionAndTheRacePanelComesIn) {
  Ptr<GameEvent> introduction =
      Profile()->PlayerCars->CurrentCar()->FindEventByType(wire::EventType::CAR_INTRODUCTION);
  ASSERT_TRUE(introduction);
  // Race 1 ends the first stage, race 2 does not.
  auto cards = New<Map<int32_t, Ptr<wire::WildCard>>>();
  for (int32_t race : {1, 2}) {
    auto card = New<wire::WildCard>();
    card->SetType(wire::WildCardType::BLUEPRINT_BLUE);
    card->SetAmount(3);
    cards->Set(race, card);
  }
  introduction->Thrift()->SetRaceWildcardAwards(cards);
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  EventCarIntroSeasonScreen* screen = nullptr;
  bool movedWhileFading = false;  // the panel's motion, lost in the screen's own fade-in
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<EventCarIntroSeasonScreen>();
    if (!screen) return false;
    if (!screen->Shown() && screen->carInfoAnimator && screen->carInfoAnimator->Playing())
      movedWhileFading = true;
    return screen->Shown() && !screen->loadingGO->ActiveSelf() &&
           screen->availablePanel->GameObject()->ActiveInHierarchy();
  }));
  ASSERT_TRUE(screen->carInfoAnimator);
  EXPECT_FALSE(movedWhileFading);
  // The panel comes in on the shown screen, from faint.
  float faintest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    faintest = std::min(faintest, screen->availablePanel->GetComponent<CanvasGroup>()->Alpha());
    Frames(1);
  }
  EXPECT_LT(faintest, 0.5f);
  EXPECT_FLOAT_EQ(screen->availablePanel->GetComponent<CanvasGroup>()->Alpha(), 1);
  SceneObject* stage = screen->availablePanel->stageRewards->GameObject();
  ASSERT_TRUE(stage->ActiveInHierarchy());
  SceneObject* caption = stage->Find("Caption");
  ASSERT_TRUE(caption && caption->ActiveInHierarchy());
  EXPECT_EQ(caption->GetComponent<UiText>()->Text(), Localize("labelCarIntroStageReward"));
  // One reward, the stage's own, with its count; filled again, still one under the caption.
  auto shown = [&] {
    std::vector<EventItemView*> items;
    for (EventItemView* item : stage->GetComponentsInChildren<EventItemView>())
      if (item->GameObject()->ActiveInHierarchy()) items.push_back(item);
    return items;
  };
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0]->countText->Text(), "3");
  screen->InitBriefing();
  Frames(2);
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_TRUE(stage->Find("Caption"));
}

// A completed event shows the car's panel stamped completed, coming down onto it, and no count
// of races left.
TEST_F(EventCarIntroSeasonTest, ACompletedEventStampsTheCarsPanel) {
  Ptr<GameEvent> introduction =
      Profile()->PlayerCars->CurrentCar()->FindEventByType(wire::EventType::CAR_INTRODUCTION);
  ASSERT_TRUE(introduction);
  introduction->Thrift()->SetState(wire::EventState::COMPLETED);
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  EventCarIntroSeasonScreen* screen = nullptr;
  bool movedWhileFading = false;  // the stamp's motion, lost in the screen's own fade-in
  SceneObject* stamp = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<EventCarIntroSeasonScreen>();
    if (!screen) return false;
    if (!screen->Shown() && screen->carInfoAnimator && screen->carInfoAnimator->Playing())
      movedWhileFading = true;
    stamp = screen->GameObject()->Find("Content/Car/Completed");
    return screen->Shown() && !screen->loadingGO->ActiveSelf() && stamp;
  }));
  EXPECT_FALSE(movedWhileFading);
  // The stamp comes down on the shown screen, from large.
  auto* rect = stamp->GetComponent<UiRect>();
  float largest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    if (stamp->ActiveInHierarchy()) largest = std::max(largest, rect->ScaleX());
    Frames(1);
  }
  EXPECT_GT(largest, 1.2f);
  EXPECT_FLOAT_EQ(rect->ScaleX(), 1);
  EXPECT_FLOAT_EQ(stamp->GetComponent<CanvasGroup>()->Alpha(), 1);
  EXPECT_FALSE(screen->availablePanel->GameObject()->ActiveSelf());
  // No race is left to count: the line that counts them goes, caption and all.
  EXPECT_FALSE(screen->racesText->GameObject()->ActiveSelf()) << screen->racesText->Text();
}

// A player whose current car is not the event's, but who owns one, changes to it from the
// briefing: the car is selected, and the briefing comes back for it, taking input again.
TEST_F(EventCarIntroSeasonTest, TheChangeCarButtonSelectsTheOwnedEventCarAndTheBriefingReturns) {
  auto& cars = *Profile()->PlayerCars;
  Ptr<PlayerCar> current = cars.CurrentCar();
  ASSERT_TRUE(current);
  // A second car, of another model, becomes the current one; the event asks for the first.
  auto owned = wire::Clone(current->Thrift());
  owned->SetId(current->Id() + 1000);
  auto& catalogue = *DependencyInjector::Resolve<Settings>()->Cars();
  ASSERT_TRUE(catalogue.Item(current->CarId()));
  auto stock = wire::Clone(catalogue.Item(current->CarId())->Thrift());
  stock->SetId(920000);
  catalogue.AddCar(New<Cars::Car>(stock));
  Ptr<Cars::Car> other = catalogue.Item(920000);
  ASSERT_TRUE(other);
  owned->SetCarId(other->Id());
  cars.Add(owned);
  Ptr<PlayerCar> second = cars.GetCarById(owned->Id());
  ASSERT_TRUE(second);
  Ptr<GameEvent> introduction = current->FindEventByType(wire::EventType::CAR_INTRODUCTION);
  ASSERT_TRUE(introduction);
  // The second car's sync brings the event with the server's word that it wants the first car.
  auto record = wire::Clone(introduction->Thrift());
  auto error = New<wire::RestrictionError>();
  error->SetErrorCode(wire::RestrictionErrorCode::INVALID_CAR_MODEL);
  error->SetRestrictions(New<List<int32_t>>(std::initializer_list<int32_t>{current->CarId()}));
  record->SetRestrictionErrors(New<List<Ptr<wire::RestrictionError>>>(
      std::initializer_list<Ptr<wire::RestrictionError>>{error}));
  record->SetState(wire::EventState::ASSIGNED);
  auto details = New<wire::ChallengeEventSyncDetails>();
  details->SetAllEvents(
      New<List<Ptr<wire::Event>>>(std::initializer_list<Ptr<wire::Event>>{record}));
  cars.SetCurrentCar(second);
  second->Update(details);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnGameEventsSync(second, details);

  // The lobby's tile would first name the car the event asks for; the briefing opens as the
  // tile opens it for a car of the event.
  auto* screen = Ui().Open<EventCarIntroSeasonScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] {
    return screen->Shown() && Ui().IsInputEnabled() && !screen->loadingGO->ActiveSelf();
  }));
  ASSERT_TRUE(screen->changeCarButton->GameObject()->ActiveInHierarchy());
  auto selection = New<RefusingSelection>();
  DependencyInjector::ReplaceComponent<CarPurchaseManager>(selection);
  Click(screen->changeCarButton->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(cars.CurrentCar(), second) << "a refused choice keeps the car the server holds";
  EXPECT_TRUE(screen->changeCarButton->GameObject()->ActiveInHierarchy());

  selection->refuse = false;
  Frames(60);
  Click(screen->changeCarButton->GameObject());
  EXPECT_TRUE(Until([&] {
    return cars.CurrentCar() == current && Ui().IsInputEnabled() &&
           Ui().GetScreen<EventCarIntroSeasonScreen>() == screen &&
           !screen->loadingGO->ActiveSelf();
  }));
  EXPECT_FALSE(screen->changeCarButton->GameObject()->ActiveInHierarchy());
}

// A player who lingers on the briefing past the five minutes its prepared rivals hold still
// races from it: the press asks for new rivals first instead of sending him to the lobby.
TEST_F(EventCarIntroSeasonTest, ARacePressAfterThePreparedRivalsExpiredPreparesAgainAndRaces) {
  ASSERT_TRUE(OpenTile(wire::EventType::CAR_INTRODUCTION));
  EventCarIntroSeasonScreen* screen = nullptr;
  ASSERT_TRUE(Until([&] {
    screen = Ui().GetScreen<EventCarIntroSeasonScreen>();
    return screen && screen->Shown() && Ui().IsInputEnabled() && !screen->loadingGO->ActiveSelf();
  }));
  ASSERT_TRUE(screen->EventModel && screen->EventModel->IsRaceable);
  ASSERT_TRUE(screen->GameEvent && screen->GameEvent->IsRacePrepareResponseValid());
  runtime_.SetVirtualClock(true, runtime_.NowUnixMs() + 6 * 60 * 1000);
  Frame();
  ASSERT_FALSE(screen->GameEvent->IsRacePrepareResponseValid());
  Click(screen->buttonRace->GameObject());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() != "Lobby"; }));
  EXPECT_NE(Ui().CurrentSceneName().find("Race"), std::string::npos) << Ui().CurrentSceneName();
  EXPECT_EQ(Profile()->CrossSessionData->LastPlayedEventType(),
            static_cast<int32_t>(wire::EventType::CAR_INTRODUCTION));
}

}  // namespace
