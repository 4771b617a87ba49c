// The underground challenge of the test game server through the real screens: the lobby's tile,
// the entry fee paid from the server's wallet, five stages won, and the reward screen's prize
// cards turned into the blueprints the server keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "events/underground/event_underground_car_screen.h"
#include "events/underground/event_underground_opponents_screen.h"
#include "events/underground/event_underground_reward_screen.h"
#include "events/underground/event_underground_screen.h"
#include "lobby/event_tiles.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "net/client.h"
#include "online_screens_fixture.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/not_enough/no_enough_currency.h"
#include "upgrades/cards/small_item_tiles.h"
#include "wire/CarBooster.h"
#include "wire/EventState.h"
#include "wire/EventType.h"
#include "wire/InventoryItem.h"
#include "wire/Operation.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeCard.h"
#include "wire/Profile.h"
#include "wire/RaceAwards.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/UpgradeBlueprint.h"

namespace {

constexpr int32_t kFee = 5000;
constexpr int32_t kStageFunds[] = {1000, 1500, 2000, 2500, 3000};

class UndergroundOnlineTest : public net::testing::OnlineScreensTest {
 protected:
  // A registered player with the first car and the challenge opened, holding `funds`, back in
  // a new start of the game with the lobby on top.
  void PlayerWithTheChallenge(int32_t funds) {
    Register();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(TakeFirstCar());
    const std::string id = std::to_string(Saves()->Profile()->Id());
    ASSERT_TRUE(server_->Control("unlock " + id + " EVENT_GROUP_UNDERGROUND_REACTION")["ok"]);
    server_->Control(fmt::format("funds {} {}", id, funds));
    Quit();
    Launch(true);
    ASSERT_TRUE(
        Await([&] { return Ui().CurrentSceneName() == "Lobby" && !Client()->Active(); }, 60));
    LobbyOnTop();
  }
  Ptr<GameEvent> Event() {
    Ptr<PlayerCar> car = Saves()->Profile()->PlayerCars->CurrentCar();
    return car ? car->FindEventByType(wire::EventType::UNDERGROUND_CHALLENGE) : nullptr;
  }
  bool Calm(ScreenController* screen) {
    return screen && screen->Shown() && Ui().ActiveScreen() == screen && Ui().IsInputEnabled() &&
           !Client()->Active() && !Ui().IsLoadingShown();
  }
  template <typename T>
  T* AwaitScreen(double seconds = 30) {
    T* screen = nullptr;
    Await(
        [&] {
          screen = Ui().GetScreen<T>();
          return Calm(screen);
        },
        seconds);
    return Calm(screen) ? screen : nullptr;
  }
  // The underground tile of the events page pressed: the challenge's screen, settled.
  EventUndergroundScreen* OpenFromTheLobby() {
    LobbyScreen* lobby = Ui().GetScreen<LobbyScreen>();
    if (!lobby) return nullptr;
    Press(lobby->GameObject()->Find("Pages/Page-Home/Hub/NavigationButtons/Button-5"));
    EventTile* tile = nullptr;
    if (!Await([&] {
          tile = lobby->GetEventTile(LobbyPageType::Career, wire::EventType::UNDERGROUND_CHALLENGE);
          auto* lobbyTile = tile ? tile->GetComponent<LobbyTile>() : nullptr;
          return lobbyTile && lobbyTile->GameObject()->ActiveInHierarchy() &&
                 !lobbyTile->IsLoading() && !lobbyTile->IsLocked() && Calm(lobby);
        }))
      return nullptr;
    Frames(30);
    Press(tile->GameObject());
    return AwaitScreen<EventUndergroundScreen>();
  }
  // The entry through the challenge's screen and the car screen's confirm.
  void Enter(EventUndergroundScreen* screen) {
    ASSERT_TRUE(screen->buttonRace->GameObject()->ActiveInHierarchy());
    Press(screen->buttonRace->GameObject());
    auto* car = AwaitScreen<EventUndergroundCarScreen>();
    ASSERT_TRUE(car) << "the race button opened no car screen";
    Press(car->_confirmButton->GameObject());
  }
  // A stage raced against the rival the opponents screen has chosen, as the race sends it: its
  // start and an end in `millis`. The race's end keeps the money won, as the race does.
  Ptr<wire::RaceEndResponse> RaceStage(int32_t millis) {
    Ptr<GameEvent> event = Event();
    auto events = DependencyInjector::Resolve<GameEventManager>();
    auto owner = New<Object>();
    bool started = false, failed = false;
    events->StartRace(event, {{Keep{owner}, [&] { started = true; }}},
                      {{Keep{owner}, [&] { failed = true; }}});
    if (!Await([&] { return started || failed; }) || failed) return nullptr;
    auto details = New<wire::RaceDetails>();
    details->SetRaceTime(millis);
    bool ended = false;
    events->EndRace(event, details, {{Keep{owner}, [&] { ended = true; }}},
                    {{Keep{owner}, [&] { failed = true; }}}, false, false);
    if (!Await([&] { return ended || failed; }) || failed) return nullptr;
    Ptr<wire::RaceEndResponse> end = event->RaceEndResponse();
    if (end && end->Awards() && end->Awards()->UndergroundChallengePrize())
      Saves()->Profile()->UCPrize = end->Awards()->UndergroundChallengePrize()->Funds();
    return end;
  }
  // A prepare sent with the fee `amount` as the one agreed to, answered or refused.
  void PrepareWithFee(int32_t amount) {
    Event()->RecalculatedParticipationCost = New<wire::Price>();
    Event()->RecalculatedParticipationCost->SetAmount(amount);
    auto owner = New<Object>();
    bool done = false, failed = false;
    DependencyInjector::Resolve<GameEventManager>()->PrepareRace(
        Event(), {{Keep{owner}, [&] { done = true; }}},
        {{Keep{owner}, [&](std::exception_ptr) { failed = true; }}});
    Await([&] { return done || failed || ShownAlert(); });
  }
  // The opponents screen after a race: prepared again, with its rival chosen.
  bool Prepare() {
    auto owner = New<Object>();
    bool done = false, failed = false;
    DependencyInjector::Resolve<GameEventManager>()->PrepareRace(
        Event(), {{Keep{owner}, [&] { done = true; }}},
        {{Keep{owner}, [&](std::exception_ptr) { failed = true; }}});
    return Await([&] { return done || failed; }) && done;
  }
};

// Entered with the fee covered, the fee leaves the server's wallet and the opponents screen
// shows the first of five stages; five stages won pay their cash and a prize card each; the
// lobby then opens the reward screen, whose cards, opened by mouse, become the blueprints of
// their colours that the server holds, and the challenge can be entered again.
TEST_F(UndergroundOnlineTest, FiveStagesWonAfterTheFeeLeadToTheCardsTheServerKeeps) {
  PlayerWithTheChallenge(kFee + 200);
  ASSERT_FALSE(HasFatalFailure());
  auto* screen = OpenFromTheLobby();
  ASSERT_TRUE(screen) << "the underground tile opened no challenge";
  EXPECT_NE(screen->_notStartedUnderground->GameObject(), nullptr);
  Enter(screen);
  ASSERT_FALSE(HasFatalFailure());
  auto* opponents = AwaitScreen<EventUndergroundOpponentsScreen>(60);
  ASSERT_TRUE(opponents) << "the confirm opened no opponents screen";
  nlohmann::json player = Player();
  EXPECT_EQ(player["funds"], 200) << "the fee did not leave the wallet";
  EXPECT_EQ(player["underground"]["feesPaid"], 1);
  EXPECT_EQ(Saves()->Profile()->Funds(), 200);
  ASSERT_TRUE(Event());
  EXPECT_EQ(Event()->State(), wire::EventState::STARTED);
  EXPECT_NE(opponents->_racesLeftLabel->Text().find("1/5"), std::string::npos)
      << opponents->_racesLeftLabel->Text();

  // A race slower than the rival is lost and counts against the three losses allowed.
  ASSERT_TRUE(opponents->OpponentViews().size() == 4);
  Press(opponents->OpponentViews()[1]->selectButton->GameObject());
  ASSERT_TRUE(Await(
      [&] { return opponents->LastSelectedOpponent() == opponents->OpponentViews()[1].get(); }));
  // The race button keeps the chosen rival on the event as the race starts.
  Event()->OpponentIndex = 1;
  Ptr<wire::RaceEndResponse> lost = RaceStage(30000);
  ASSERT_TRUE(lost);
  EXPECT_FALSE(lost->Win());
  EXPECT_EQ(Player()["underground"]["loss"], 1);
  int32_t funds = 200;
  for (int stage = 0; stage < 5; ++stage) {
    ASSERT_TRUE(Prepare()) << "stage " << stage;
    Event()->OpponentIndex = stage % 4;
    Ptr<wire::RaceEndResponse> end = RaceStage(9000);
    ASSERT_TRUE(end) << "stage " << stage;
    EXPECT_TRUE(end->Win()) << "stage " << stage;
    funds += kStageFunds[stage];
    EXPECT_EQ(end->Awards()->TotalFunds(), kStageFunds[stage]);
    EXPECT_EQ(end->Profile()->Funds(), funds);
    if (stage == 0) {
      // Back in the race room after a won stage, the next stage can be raced: no card waits in
      // the profile while the run goes on, which would count the challenge as completed.
      ASSERT_TRUE(Prepare());
      Ui().ClearOnlyForTests();
      Frame();
      Ui().Open<EventUndergroundOpponentsScreen>();
      opponents = AwaitScreen<EventUndergroundOpponentsScreen>();
      ASSERT_TRUE(opponents);
      EXPECT_TRUE(opponents->RaceButtonEnabled()) << "the race button is off after a won stage";
      EXPECT_NE(opponents->_racesLeftLabel->Text().find("2/5"), std::string::npos);
    }
  }
  player = Player();
  EXPECT_EQ(player["funds"], funds);
  EXPECT_EQ(player["underground"]["state"], 3);
  ASSERT_EQ(player["underground"]["cards"].size(), 5u);
  EXPECT_EQ(Saves()->Profile()->UCPrize, 10000);
  EXPECT_EQ(Event()->State(), wire::EventState::COMPLETED);

  // The lobby opens the reward screen by itself: the run's cash and five cards.
  Ui().LoadScene(SceneName::Lobby);
  auto* reward = AwaitScreen<EventUndergroundRewardScreen>(60);
  ASSERT_TRUE(reward) << "the lobby opened no reward screen";
  EXPECT_NE(reward->_wonCashLabel->Text().find("10000"), std::string::npos)
      << reward->_wonCashLabel->Text();
  ASSERT_EQ(reward->Cards().size(), 5u);
  for (const auto& card : reward->Cards()) {
    EXPECT_FALSE(reward->CanClose());
    Press(card->GameObject());
    ASSERT_TRUE(Await([&] { return card->Finished() && Ui().IsInputEnabled(); }, 60));
    Frames(20);  // presses closer than 0.2 s to the last release are ignored
    // The blueprint it became tells the rank it brings the car it was won with.
    auto tiles = card->rewardRoot->GetComponentsInChildren<BlueprintSmall>();
    ASSERT_EQ(tiles.size(), 1u) << "the card shows no blueprint tile";
    const wire::UpgradeBlueprint& bp = *tiles[0]->Item->UpgradeBlueprint();
    EXPECT_GT(tiles[0]->CalculateAndShowAffections().CprDiff, 0)
        << "category " << static_cast<int>(bp.Category()) << " unit " << static_cast<int>(bp.Unit())
        << " reads " << tiles[0]->cprText->Text();
  }
  ASSERT_TRUE(Await([&] { return reward->CanClose() && Ui().IsInputEnabled(); }));
  EXPECT_EQ(Saves()->Profile()->UCPrize, 0);
  player = Player();
  EXPECT_TRUE(player["underground"]["cards"].empty());
  std::vector<int> plusPoints;
  for (const auto& blueprint : player["underground"]["blueprints"])
    plusPoints.push_back(blueprint[4].get<int>());
  std::sort(plusPoints.begin(), plusPoints.end());
  EXPECT_EQ(plusPoints, (std::vector<int>{1, 1, 1, 2, 3}));
  EXPECT_EQ(player["underground"]["state"], 1) << "the challenge cannot be entered again";
  const auto& items = Saves()->Profile()->Thrift()->InventoryItems();
  ASSERT_TRUE(items);
  int held = 0;
  for (const auto& blueprint : player["underground"]["blueprints"])
    for (const auto& item : *items) held += item && item->Id() == blueprint[0].get<int>() ? 1 : 0;
  EXPECT_EQ(held, 5) << "the profile lacks the blueprints the cards became";
  EXPECT_FALSE(ShownAlert()) << "a request was refused";
}

// A run ended by its losses after a won stage leaves its card waiting, which counts the challenge
// as completed: the server refuses a new entry, and charges nothing, until the card is opened on
// the reward screen the lobby opens.
TEST_F(UndergroundOnlineTest, ARunLostAfterAWinIsEnteredAgainOnlyOnceItsCardIsOpened) {
  PlayerWithTheChallenge(2 * kFee);
  ASSERT_FALSE(HasFatalFailure());
  auto* screen = OpenFromTheLobby();
  ASSERT_TRUE(screen);
  Enter(screen);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(AwaitScreen<EventUndergroundOpponentsScreen>(60));
  // The won race buys two boosters at its start: the server charges their gold, and the game's
  // wallet agrees with the server's.
  Event()->OpponentIndex = 0;
  const int32_t gold = Player()["premiumFunds"].get<int32_t>();
  for (wire::CarBooster kind : {wire::CarBooster::POWER_BOOST, wire::CarBooster::NITRO_BOOST}) {
    Event()->UseCarBoosters()->Add(kind);
    Event()->PurchaseCarBoosters()->Add(kind);
  }
  Ptr<wire::RaceEndResponse> won = RaceStage(9000);
  ASSERT_TRUE(won && won->Win());
  EXPECT_EQ(Player()["premiumFunds"], gold - 5 - 8) << "the boosters bought were not charged";
  EXPECT_EQ(Saves()->Profile()->PremiumFunds(), Player()["premiumFunds"].get<int32_t>());
  Event()->UseCarBoosters()->clear();
  Event()->PurchaseCarBoosters()->clear();
  for (int loss = 0; loss < 3; ++loss) {
    ASSERT_TRUE(Prepare()) << "loss " << loss;
    Ptr<wire::RaceEndResponse> lost = RaceStage(30000);
    ASSERT_TRUE(lost && !lost->Win()) << "loss " << loss;
  }
  nlohmann::json player = Player();
  ASSERT_EQ(player["underground"]["cards"].size(), 1u);
  EXPECT_EQ(player["underground"]["state"], 3) << "a card waits, yet the challenge is not over";
  const int32_t funds = player["funds"].get<int32_t>();

  // A fee sent anyway enters nothing while the card waits.
  PrepareWithFee(kFee);
  player = Player();
  EXPECT_EQ(player["funds"], funds) << "a new run was charged while a card waits";
  EXPECT_EQ(player["underground"]["feesPaid"], 1);
  EXPECT_NE(player["underground"]["state"], 2);

  // The lobby opens the reward screen; its card opened, the challenge may be entered again.
  Ui().ClearOnlyForTests();
  Ui().LoadScene(SceneName::Lobby);
  auto* reward = AwaitScreen<EventUndergroundRewardScreen>(60);
  ASSERT_TRUE(reward) << "the lobby opened no reward screen";
  ASSERT_EQ(reward->Cards().size(), 1u);
  Press(reward->Cards()[0]->GameObject());
  ASSERT_TRUE(Await([&] { return reward->CanClose() && Ui().IsInputEnabled(); }, 60));
  player = Player();
  EXPECT_TRUE(player["underground"]["cards"].empty());
  EXPECT_EQ(player["underground"]["state"], 1);
}

// A fee the wallet does not cover opens the not-enough-funds screen with what is missing, and
// the server charges nothing; a prepare that names another fee, or none at all for a run not
// yet entered, enters nothing.
TEST_F(UndergroundOnlineTest, AFeeTheWalletDoesNotCoverIsNeitherSentNorCharged) {
  PlayerWithTheChallenge(3000);
  ASSERT_FALSE(HasFatalFailure());
  auto* screen = OpenFromTheLobby();
  ASSERT_TRUE(screen);
  const int prepares = Sent(static_cast<int>(wire::Operation::RACE_PREPARE));
  Enter(screen);
  ASSERT_FALSE(HasFatalFailure());
  auto* shortfall = AwaitScreen<NotEnoughFundsScreen>();
  ASSERT_TRUE(shortfall) << "no not-enough-funds screen";
  EXPECT_EQ(shortfall->NotEnoughAmount(), kFee - 3000);
  EXPECT_EQ(Sent(static_cast<int>(wire::Operation::RACE_PREPARE)), prepares);
  nlohmann::json player = Player();
  EXPECT_EQ(player["funds"], 3000);
  EXPECT_EQ(player["underground"]["feesPaid"], 0);

  // A wrong fee sent anyway is refused by the server, which still charges nothing.
  server_->Control(fmt::format("funds {} {}", Saves()->Profile()->Id(), 9000));
  PrepareWithFee(100);
  player = Player();
  EXPECT_EQ(player["funds"], 9000);
  EXPECT_EQ(player["underground"]["state"], 1);
}

}  // namespace
