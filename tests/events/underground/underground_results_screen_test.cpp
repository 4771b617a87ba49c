// The list-style underground results against offline mode, played through real input: the cards
// go to their slots by colour, one opens at a time, every card must show its item before the
// way on opens, and the cash won is cleared only then.
#include "events/underground/list_style/underground_results_screen.h"

#include "../../race/race_scene_fixture.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "net/requests/response_handler.h"
#include "offline/races/offline_game_event_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/scene_initializer.h"
#include "wire/PrizeCard.h"
#include "wire/PrizeCardOpenResponse.h"
#include "wire/PrizeCardType.h"
#include "wire/Profile.h"

namespace {

// The offline service, whose answer to an opening waits until the test gives it.
class HeldCards : public OfflineGameEventManager {
 public:
  std::vector<std::function<void()>> answers;
  void OpenPrizeCard(int32_t cardId, Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                     Callback<> onFailure) override {
    answers.push_back([this, cardId, onSuccess, onFailure] {
      OfflineGameEventManager::OpenPrizeCard(cardId, onSuccess, onFailure);
    });
  }
};

// The offline service, whose opening of a card the server refuses until told otherwise.
class RefusingCards : public OfflineGameEventManager {
 public:
  bool refuse = true;
  void OpenPrizeCard(int32_t cardId, Callback<Ptr<wire::PrizeCardOpenResponse>> onSuccess,
                     Callback<> onFailure) override {
    if (!refuse) return OfflineGameEventManager::OpenPrizeCard(cardId, onSuccess, onFailure);
    onFailure.Fire();
  }
};

class UndergroundResultsTest : public race::testing::OfflineRaceSceneTest {
 protected:
  void HoldCards(std::initializer_list<wire::PrizeCardType> types) {
    auto cards = New<List<Ptr<wire::PrizeCard>>>();
    int32_t id = 1;
    for (wire::PrizeCardType type : types) {
      auto card = New<wire::PrizeCard>();
      card->SetId(id++);
      card->SetType(type);
      cards->Add(card);
    }
    Profile()->Thrift()->SetPrizeCards(cards);
  }
  static Ptr<::Profile> Profile() { return DependencyInjector::Resolve<Settings>()->Profile(); }
  UndergroundResultsController* OpenResults() {
    auto* screen = Ui().Open<UndergroundResultsController>();
    EXPECT_TRUE(screen);
    EXPECT_TRUE(Until([&] { return screen && screen->Shown() && Ui().IsInputEnabled(); }));
    return screen;
  }
  bool ProceedEnabled(UndergroundResultsController* screen) {
    return screen->proceedButton->GetComponent<UiSelectable>()->Interactable();
  }
  // A reward popup in the way is claimed as the player would, by its button's key.
  void TakePopups() {
    for (int i = 0; i < 3 && Ui().GetScreen<MultiRewardPopupScreen>(); ++i) {
      Until([&] {
        auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
        return popup && popup->Shown() && Ui().IsInputEnabled();
      });
      Escape();
      Until([&] { return !Ui().DoesScreenExist<MultiRewardPopupScreen>(); });
      Frames(20);
    }
  }
};

TEST_F(UndergroundResultsTest, WithoutCardsEverySlotIsLockedAndTheWayOnIsOpen) {
  Profile()->UCPrize = 700;
  auto* screen = OpenResults();
  ASSERT_TRUE(screen);
  for (PrizeCardSubcontroller* slot : screen->Slots()) {
    EXPECT_TRUE(slot->Locked());
    EXPECT_TRUE(slot->lockedGO->ActiveSelf());
    EXPECT_FALSE(slot->tapToOpenGO->ActiveSelf());
  }
  EXPECT_EQ(screen->MoneyWon(), 700);
  EXPECT_EQ(screen->moneyLabel->Text(), "700");
  EXPECT_TRUE(screen->lostLabelGO->ActiveSelf());  // opened without Init: the lost state
  EXPECT_TRUE(ProceedEnabled(screen));
  EXPECT_EQ(Profile()->UCPrize, 0);
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<UndergroundResultsController>(); }));
}

TEST_F(UndergroundResultsTest, CardsOpenOneAtATimeAndTheWayOnOpensAfterTheLast) {
  auto held = New<HeldCards>();
  // The held answers keep the screen's callbacks, which keep the manager: let them go at the
  // end, however the test ends.
  struct LetGo {
    HeldCards* cards;
    ~LetGo() { cards->answers.clear(); }
  } letGo{held.get()};
  DependencyInjector::ReplaceComponent<GameEventManager>(held);
  HoldCards({wire::PrizeCardType::BLUE_CARD, wire::PrizeCardType::BLACK_CARD,
             wire::PrizeCardType::BLUE_CARD, wire::PrizeCardType::WHITE_CARD});
  Profile()->UCPrize = 500;
  auto* screen = OpenResults();
  ASSERT_TRUE(screen);
  const auto slots = screen->Slots();
  EXPECT_EQ(slots[0]->PrizeCard()->Id(), 1);
  EXPECT_EQ(slots[1]->PrizeCard()->Id(), 3);
  EXPECT_TRUE(slots[2]->Locked());
  EXPECT_TRUE(slots[3]->Locked());
  EXPECT_EQ(slots[4]->PrizeCard()->Id(), 2);
  EXPECT_FALSE(ProceedEnabled(screen));
  Escape();  // the way on is shut while cards wait
  Frames(10);
  EXPECT_TRUE(Ui().DoesScreenExist<UndergroundResultsController>());

  // By keys: the arrows reach the first card, Return turns it.
  auto selected = [&] { return Ui().InputModule()->Selected(); };
  for (int i = 0; i < 8 && selected() != slots[0]->tapToOpenGO.get(); ++i)
    Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  ASSERT_EQ(selected(), slots[0]->tapToOpenGO.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_TRUE(slots[0]->Clicked());
  Frames(30);  // the card turns; its answer has not come
  Click(slots[4]->tapToOpenGO.get());
  EXPECT_FALSE(slots[4]->Clicked()) << "a second card waits for the first";
  ASSERT_EQ(held->answers.size(), 1u);
  held->answers[0]();
  ASSERT_TRUE(Until([&] {
    TakePopups();
    return slots[0]->Finished() && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(slots[0]->openedGO->ActiveSelf());
  EXPECT_FALSE(ProceedEnabled(screen));
  EXPECT_EQ(Profile()->UCPrize, 500);

  // The mouse opens the others.
  for (size_t i : {size_t{1}, size_t{4}}) {
    Frames(20);
    Click(slots[i]->tapToOpenGO.get());
    ASSERT_TRUE(slots[i]->Clicked()) << i;
    ASSERT_FALSE(held->answers.empty());
    held->answers.back()();
    ASSERT_TRUE(Until([&] {
      TakePopups();
      return slots[i]->Finished() && Ui().IsInputEnabled();
    })) << i;
  }
  EXPECT_TRUE(ProceedEnabled(screen));
  EXPECT_EQ(Profile()->UCPrize, 0);
  Frames(20);
  Click(screen->proceedButton.get());
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<UndergroundResultsController>(); }));
}

// A card whose opening the server refuses keeps neither the other cards nor the player in: it
// shows its closed face to be tried again, the next card opens, and the way on opens with the
// refused card still held.
TEST_F(UndergroundResultsTest, ARefusedCardCanBeTriedAgainAndShutsNothing) {
  auto refusing = New<RefusingCards>();
  DependencyInjector::ReplaceComponent<GameEventManager>(refusing);
  HoldCards({wire::PrizeCardType::BLUE_CARD, wire::PrizeCardType::BLACK_CARD});
  auto* screen = OpenResults();
  ASSERT_TRUE(screen);
  const auto slots = screen->Slots();
  Click(slots[0]->tapToOpenGO.get());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_FALSE(slots[0]->Clicked()) << "the refused card may be tapped again";
  EXPECT_TRUE(slots[0]->tapToOpenGO->ActiveSelf());
  EXPECT_FALSE(ProceedEnabled(screen)) << "the black card still waits";

  refusing->refuse = false;
  Click(slots[4]->tapToOpenGO.get());
  ASSERT_TRUE(Until([&] {
    TakePopups();
    return slots[4]->Finished() && Ui().IsInputEnabled();
  })) << "the next card opens";
  EXPECT_TRUE(ProceedEnabled(screen)) << "the refused card does not shut the way on";
  Click(slots[0]->tapToOpenGO.get());
  ASSERT_TRUE(Until([&] {
    TakePopups();
    return slots[0]->Finished() && Ui().IsInputEnabled();
  })) << "the refused card opens on a second try";
  EXPECT_TRUE(ProceedEnabled(screen));
}

}  // namespace
