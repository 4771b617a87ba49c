// The list-style underground screens against offline mode, played through real input: the
// briefing leads by keys to the entry and back, an entry the funds do not cover opens the
// not-enough-funds screen without a prepare, the ready room lays out the stages and hands the
// picked rival to the boosters screen by mouse, and the boosters switch on and off with the
// player's card following.
#include "../../race/race_scene_fixture.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/game_event_model.h"
#include "events/underground/list_style/event_briefing_underground_challenge_controller.h"
#include "events/underground/list_style/underground_confirmation_popup.h"
#include "events/underground/list_style/underground_list_boosters_screen.h"
#include "events/underground/list_style/underground_list_contexts.h"
#include "events/underground/list_style/underground_ready_room.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_initializer.h"
#include "wire/Event.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/Opponent.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCardType.h"
#include "wire/Profile.h"
#include "wire/RacePrepareResponse.h"
#include "wire/ShortOpponentGame.h"
#include "wire/ShortOpponentGames.h"
#include "wire/codec.h"

namespace {

class UndergroundListScreensTest : public race::testing::OfflineRaceSceneTest {
 protected:
  static Ptr<::Profile> Profile() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  static Ptr<GameEvent> Event() {
    Ptr<PlayerCar> car = Profile()->PlayerCars->CurrentCar();
    return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  }
  template <class T>
  T* Shown() {
    T* screen = nullptr;
    Until([&] {
      screen = Ui().GetScreen<T>();
      return screen && screen->Shown() && Ui().IsInputEnabled();
    });
    return screen;
  }
  // Where an element is on the rendered picture, in pixels: its centre, or a point at
  // `offset` layout units from its top left corner.
  glm::ivec2 PixelOf(SceneObject* o, glm::vec2 offset = {-1, -1}) {
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 at = offset.x < 0 ? r.Center() : glm::vec2{r.x0, r.y0} + offset;
    return glm::ivec2(at * Ui().Canvas()->Scale());
  }
  static int Brightness(const ui::Image& image, glm::ivec2 at) {
    const uint32_t p = image.At(at.x, at.y);
    return static_cast<int>((p >> 24) & 0xFF) + static_cast<int>((p >> 16) & 0xFF) +
           static_cast<int>((p >> 8) & 0xFF);
  }
  // The attempt dots that are lit, not dimmed by a spent mark, on the picture.
  int LitMarks(SceneObject* marks, const ui::Image& image) {
    int lit = 0;
    for (int i = 1; i <= 5; ++i)
      lit += Brightness(image, PixelOf(marks->Find("Slot-" + std::to_string(i)))) > 360;
    return lit;
  }
  // Prepares the running challenge as the confirmation would, and opens the ready room.
  VMUndergroundReadyRoom* OpenReadyRoom(int32_t stage, int32_t stages) {
    Ptr<GameEvent> event = Event();
    event->Thrift()->SetState(wire::EventState::STARTED);
    event->Thrift()->SetRaceCount(stages);
    event->Thrift()->SetRace(stage);
    bool prepared = false;
    DependencyInjector::Resolve<GameEventManager>()->PrepareRace(
        event, {{Keep{event}, [&prepared] { prepared = true; }}}, {});
    EXPECT_TRUE(Until([&] { return prepared; }));
    Ui().Open<VMUndergroundReadyRoom>();
    return Shown<VMUndergroundReadyRoom>();
  }
};

TEST_F(UndergroundListScreensTest, TheBriefingEntersByKeysAndTheEntryGoesBack) {
  Ptr<GameEvent> event = Event();
  ASSERT_TRUE(event);
  event->Thrift()->SetState(wire::EventState::ASSIGNED);
  Ui().Open<EventBriefingUndergroundChallengeController>();
  auto* briefing = Shown<EventBriefingUndergroundChallengeController>();
  ASSERT_TRUE(briefing);
  ASSERT_TRUE(briefing->EventModel);
  EXPECT_FALSE(briefing->EventModel->IsCompleted);
  EXPECT_FALSE(briefing->EventModel->IsStarted);
  EXPECT_TRUE(briefing->notStartedGO->ActiveInHierarchy());
  EXPECT_FALSE(briefing->completedGO->ActiveSelf());
  const std::string fee = briefing->entryPriceLabel->Text();
  ASSERT_GT(fee.size(), 1u);
  ASSERT_EQ(Ui().InputModule()->Selected(), briefing->buttonRace->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // the enter button has the keys
  auto* popup = Shown<VMUndergroundConfirmationPopup>();
  ASSERT_TRUE(popup);
  ASSERT_TRUE(popup->Card());
  EXPECT_NE(popup->Card()->UpperPrompt().find(fee.substr(1)), std::string::npos);
  EXPECT_EQ(popup->Card()->CarName(), Profile()->PlayerCars->CurrentCar()->VisualName());
  Escape();
  EXPECT_TRUE(Shown<EventBriefingUndergroundChallengeController>());
  EXPECT_FALSE(Ui().DoesScreenExist<VMUndergroundConfirmationPopup>());
}

TEST_F(UndergroundListScreensTest, AnEntryTheFundsDoNotCoverOpensTheShortfallAndSendsNothing) {
  Ptr<GameEvent> event = Event();
  ASSERT_TRUE(event);
  event->Thrift()->SetState(wire::EventState::ASSIGNED);
  auto fee = New<wire::Price>();
  fee->SetAmount(5000);
  event->Thrift()->SetParticipationCost(fee);
  Profile()->Thrift()->SetFunds(3000);
  Ui().Open<VMUndergroundConfirmationPopup>();
  auto* popup = Shown<VMUndergroundConfirmationPopup>();
  ASSERT_TRUE(popup);
  Click(popup->GameObject()->Find("Dialog/Buttons/Button-Confirm"));
  auto* shortfall = Shown<NotEnoughFundsScreen>();
  ASSERT_TRUE(shortfall);
  EXPECT_FALSE(event->IsRacePrepareResponseValid());
  EXPECT_FALSE(Ui().DoesScreenExist<VMUndergroundConfirmationPopup>());
}

TEST_F(UndergroundListScreensTest, TheReadyRoomLaysOutTheStagesAndHandsThePickedRivalOn) {
  auto* room = OpenReadyRoom(0, 5);
  ASSERT_TRUE(room);
  ViewDataUndergroundReadyRoom* context = room->ContextReadyRoom();
  ASSERT_TRUE(context);
  EXPECT_EQ(context->Completed.Count(), 0);
  EXPECT_EQ(context->CurrentStage().StageImage(), "PinNum-1");
  ASSERT_EQ(context->Stages.Count(), 4);
  EXPECT_EQ(context->Stages[3]->StageImage(), "PinNum-5");
  EXPECT_EQ(context->NumRacesLeft(), "1/5");
  EXPECT_EQ(context->Selected(), -1);
  EXPECT_EQ(room->stageList->ChildCount(), 5u);
  Click(room->GameObject()->Find("Car-List/Opponent-03/Car"));
  auto* boosters = Shown<VMUndergroundBoosters>();
  ASSERT_TRUE(boosters);
  EXPECT_EQ(Event()->OpponentIndex, 2);
  ViewDataUndergroundBoosters* b = boosters->ContextBoosters();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->OpponentCar().PlayerName(), Event()->GetShortOpponentGame(2)->Opponent()->Name());
  // Back with a fresh prepare returns to the room at once.
  Escape();
  EXPECT_TRUE(Shown<VMUndergroundReadyRoom>());
}

// A stage whose prize card has no picture of its own (a white card) shows its prize without
// a card, and the room still sets out its rivals to pick from.
TEST_F(UndergroundListScreensTest, AStagePrizeCardWithoutAPictureLeavesTheRoomUsable) {
  Ptr<GameEvent> event = Event();
  auto prizes = New<List<Ptr<wire::Prize>>>();
  for (wire::PrizeCardType colour :
       {wire::PrizeCardType::WHITE_CARD, wire::PrizeCardType::BLUE_CARD}) {
    auto prize = New<wire::Prize>();
    prize->SetFunds(100);
    auto cards = New<List<wire::PrizeCardType>>();
    cards->Add(colour);
    prize->SetCards(cards);
    prizes->Add(prize);
  }
  event->Thrift()->SetRacePrizes(prizes);
  auto* room = OpenReadyRoom(0, 2);
  ASSERT_TRUE(room);
  ViewDataUndergroundReadyRoom* context = room->ContextReadyRoom();
  ASSERT_TRUE(context);
  EXPECT_FALSE(context->CurrentStage().HasPrize());
  EXPECT_EQ(context->CurrentStage().PrizeAmount(), 100);
  ASSERT_EQ(context->Stages.Count(), 1);
  EXPECT_EQ(context->Stages[0]->PrizeCardImage(), "MagicBox-blue-mini");
  EXPECT_EQ(context->Opponent(0).PlayerName(),
            Event()->GetShortOpponentGame(0)->Opponent()->Name());
  Click(room->GameObject()->Find("Car-List/Opponent-01/Car"));
  EXPECT_TRUE(Shown<VMUndergroundBoosters>());
}

TEST_F(UndergroundListScreensTest, OwnedBoostersSwitchOnAndOffAndMissingOnesNeedPremium) {
  auto* room = OpenReadyRoom(2, 3);
  ASSERT_TRUE(room);
  ViewDataUndergroundReadyRoom* context = room->ContextReadyRoom();
  EXPECT_EQ(context->Completed.Count(), 2);
  EXPECT_EQ(context->Stages.Count(), 0);
  Profile()->Thrift()->SetPremiumFunds(0);
  Click(room->GameObject()->Find("Car-List/Opponent-01/Car"));
  auto* screen = Shown<VMUndergroundBoosters>();
  ASSERT_TRUE(screen);
  ViewDataUndergroundBoosters* b = screen->ContextBoosters();
  ASSERT_EQ(b->Boosters.Count(), 4);
  ASSERT_EQ(screen->boosterRows.size(), 4u);
  // The offline player owns no booster: each shows its price, none a count.
  for (const auto& booster : b->Boosters.Items()) {
    EXPECT_EQ(booster->State(), 0);
    EXPECT_TRUE(booster->AvailableString().empty());
  }
  // A missing booster without premium funds: the shortfall, and nothing switched on.
  Click(screen->boosterRows[1]->GameObject());
  auto* shortfall = Shown<NotEnoughPremiumScreen>();
  ASSERT_TRUE(shortfall);
  EXPECT_EQ(b->Boosters[1]->State(), 0);
  Escape();
  ASSERT_TRUE(Until(
      [&] { return !Ui().DoesScreenExist<NotEnoughPremiumScreen>() && Ui().IsInputEnabled(); }));
  ASSERT_EQ(Ui().GetScreen<VMUndergroundBoosters>(), screen);
  Frames(20);
  // An owned one switches on, and off when pressed again; the player's card follows.
  b->Boosters[0]->State.Set(VMUndergroundBoosters::AVAILABLE);
  Click(screen->boosterRows[0]->GameObject());
  EXPECT_EQ(b->Boosters[0]->State(),
            VMUndergroundBoosters::AVAILABLE | VMUndergroundBoosters::ACTIVATED);
  EXPECT_EQ(b->PlayerCar().BoostersActivity(),
            std::vector<wire::CarBooster>{b->Boosters[0]->BoosterType});
  Frames(20);
  Click(screen->boosterRows[0]->GameObject());
  EXPECT_EQ(b->Boosters[0]->State(), VMUndergroundBoosters::AVAILABLE);
  EXPECT_TRUE(b->PlayerCar().BoostersActivity().empty());
}

TEST_F(UndergroundListScreensTest, KeysPickTheFirstRivalAndEscapeLeadsBackStepByStep) {
  auto* room = OpenReadyRoom(1, 4);
  ASSERT_TRUE(room);
  // The arrows reach the first rival, Return picks it.
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  for (int i = 0; i < 8 && selected() != room->opponent1->GameObject(); ++i)
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_EQ(selected(), room->opponent1->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  auto* boosters = Shown<VMUndergroundBoosters>();
  ASSERT_TRUE(boosters);
  EXPECT_EQ(Event()->OpponentIndex, 0);
  Escape();
  ASSERT_TRUE(Shown<VMUndergroundReadyRoom>());
  // Outside the lobby scene the way back from the room is the lobby itself.
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<VMUndergroundReadyRoom>(); }));
}

// Back in the ready room after two lost races and a rival the server replaced: the dots first
// show the attempts left at the last visit, the two spent since are dimmed as the room comes
// up, and the replaced rival's card falls out of its place and comes back with the new rival
// under a flash, while the others stay where they are.
TEST_F(UndergroundListScreensTest, TheReadyRoomReplaysSpentAttemptsAndAReplacedRivalsCard) {
  VMUndergroundReadyRoom::cachedOpponents().Clear();
  Ptr<GameEvent> event = Event();
  event->Thrift()->SetLossCount(5);
  event->Thrift()->SetLoss(1);
  auto* room = OpenReadyRoom(1, 4);
  ASSERT_TRUE(room);
  Frames(120);
  SceneObject* marks = room->GameObject()->Find("Info/Attempts/Marks");
  ASSERT_TRUE(marks && marks->ActiveInHierarchy());
  EXPECT_EQ(LitMarks(marks, Render()), 4);
  // A first visit fades every car in.
  for (const char* card : {"Opponent-01", "Opponent-02", "Opponent-03", "Opponent-04"})
    EXPECT_EQ(room->GameObject()
                  ->Find(std::string("Car-List/") + card + "/Car/Picture")
                  ->GetComponent<UiRect>()
                  ->Alpha(),
              1)
        << card;
  Ui().ClearOnlyForTests();
  Frame();

  event->Thrift()->SetLoss(3);
  Ptr<List<Ptr<wire::ShortOpponentGame>>> games =
      event->RacePrepareResponse()->ShortOpponentGames()->Games();
  ASSERT_TRUE(games && games->Count() >= 4);
  Ptr<wire::ShortOpponentGame> fresh = wire::Clone((*games)[1]);
  fresh->Opponent()->SetName("Fresh Rival");
  (*games)[1] = fresh;
  Ui().Open<VMUndergroundReadyRoom>();
  room = Shown<VMUndergroundReadyRoom>();
  ASSERT_TRUE(room);
  marks = room->GameObject()->Find("Info/Attempts/Marks");
  SceneObject* replaced = room->GameObject()->Find("Car-List/Opponent-02/Car");
  SceneObject* kept = room->GameObject()->Find("Car-List/Opponent-03/Car");
  const glm::ivec2 replacedPlate = PixelOf(replaced, {210, 88});
  const glm::ivec2 replacedPicture = PixelOf(replaced->Find("Picture"));
  const glm::ivec2 keptPlate = PixelOf(kept, {210, 88});
  const ui::Image before = Render();
  EXPECT_EQ(LitMarks(marks, before), 4) << "the dots start from the last visit";
  EXPECT_EQ(before.At(replacedPlate.x, replacedPlate.y), before.At(keptPlate.x, keptPlate.y));

  // Frame by frame through the replacement: the card leaves its place, comes back faded in
  // under a flash, and the other card never moves.
  bool gone = false, faded = false, flashed = false;
  const int picture = Brightness(before, replacedPicture);
  const glm::vec2 homePos = replaced->Parent()->GetComponent<UiRect>()->Pos();
  for (int i = 0; i < 150; ++i) {
    Frame();
    if (i % 3) continue;
    const ui::Image now = Render();
    EXPECT_EQ(now.At(keptPlate.x, keptPlate.y), before.At(keptPlate.x, keptPlate.y)) << i;
    // The phase is read from the card's place, what the player sees from the picture.
    const bool home = replaced->Parent()->GetComponent<UiRect>()->Pos() == homePos;
    const bool moved =
        now.At(replacedPlate.x, replacedPlate.y) != before.At(replacedPlate.x, replacedPlate.y);
    gone = gone || (!home && moved);
    if (!gone || !home) continue;
    // Back in its place: the flash lights the card, the car's picture comes up from nothing.
    const int shown = Brightness(now, replacedPicture);
    // Before the flash the card shows no car yet; then the flash lights it up.
    if (!flashed && std::abs(shown - picture) > 10 && shown < picture + 60) faded = true;
    flashed = flashed || shown > picture + 60;
  }
  EXPECT_TRUE(gone) << "the replaced card never left its place";
  EXPECT_TRUE(flashed) << "no flash over the new card";
  EXPECT_TRUE(faded) << "the new car's picture did not fade in";
  const ui::Image after = Render();
  EXPECT_EQ(after.At(replacedPlate.x, replacedPlate.y),
            before.At(replacedPlate.x, replacedPlate.y));
  EXPECT_EQ(Brightness(after, replacedPicture), picture);
  EXPECT_EQ(LitMarks(marks, after), 2) << "the dots show the attempts left";
  EXPECT_EQ(room->ContextReadyRoom()->Opponent(1).PlayerName(), "Fresh Rival");
}

// The boosters screen shows the attempts left at once, without replaying them.
TEST_F(UndergroundListScreensTest, TheBoostersScreenShowsTheAttemptsLeft) {
  VMUndergroundReadyRoom::cachedOpponents().Clear();
  Ptr<GameEvent> event = Event();
  event->Thrift()->SetLossCount(5);
  event->Thrift()->SetLoss(2);
  auto* room = OpenReadyRoom(0, 3);
  ASSERT_TRUE(room);
  Click(room->GameObject()->Find("Car-List/Opponent-01/Car"));
  auto* boosters = Shown<VMUndergroundBoosters>();
  ASSERT_TRUE(boosters);
  Frames(60);
  SceneObject* marks = boosters->GameObject()->FindDeep("Marks");
  ASSERT_TRUE(marks && marks->ActiveInHierarchy());
  EXPECT_EQ(LitMarks(marks, Render()), 3);
}

}  // namespace
