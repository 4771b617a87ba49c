// The real-time match's server requests against a recording client on the virtual clock: the
// search's repetition, bot and live matches, the end request's repetition and its first result,
// and the failure paths.
#include <gtest/gtest.h>

#include "core/application_event_dispatcher.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/toolkit/tk_label.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/opponent_game_wrapper.h"
#include "race/emojis/smile_controller.h"
#include "realtime/bet_labels.h"
#include "realtime/network_connector.h"
#include "realtime/realtime_game_manager.h"
#include "realtime/search_opponent_manager.h"
#include "shop/service_fixture.h"
#include "ui/screens/ui_manager.h"
#include "wire/Opponent.h"
#include "wire/OpponentGame.h"
#include "wire/RaceDetails.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeRace.h"
#include "wire/SimpleRealtimeRaceEndRequest.h"
#include "wire/SimpleRealtimeRaceEndResponse.h"
#include "wire/SimpleRealtimeRaceStartResponse.h"
#include "wire/SimpleRealtimeResult.h"
#include "wire/SimpleRealtimeSearchOpponentRequest.h"
#include "wire/SimpleRealtimeSearchOpponentResponse.h"

namespace {

using shop_testing::ServiceTest;
using wire::Operation;

// Fixture for the tests that talk to the server. The managers come from DependencyInjector, and
// their requests pile up in client_, where a test answers or fails them by hand. Time moves only
// when a test runs frames, so each repetition can be counted exactly.
class RealtimeManagersTest : public ServiceTest {
 protected:
  // The base set-up has to run first, since the managers are resolved on top of what it prepares.
  void SetUp() override {
    ServiceTest::SetUp();
    // The result is dropped: only the effect of resolving the dispatcher before the two managers
    // matters here.
    DependencyInjector::Resolve<ApplicationEventDispatcher>();
    game = DependencyInjector::Resolve<DragRealtimeGameManager>();
    search = DependencyInjector::Resolve<DragSearchOpponentManager>();
  }
  // The recorded requests hold callbacks that keep the client: let them go first.
  void TearDown() override {
    client_->sent.clear();
    ServiceTest::TearDown();
  }
  // Steps the virtual clock at 60 frames a second, rounding to the nearest frame: Run(0.5) gives
  // int(30.5) = 30 frames and Run(2) gives 120. Adding 0.5 keeps a product just below a whole
  // number from losing a frame.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) runtime_.Frame();
  }
  // Builds a search answer that holds a match. Bot and live matches differ only in the race
  // details: with them the game manager reports a bot race, without them a live one. The rival's
  // name and the token "tok-1" are what the tests look for later.
  static Ptr<wire::SimpleRealtimeSearchOpponentResponse> Match(bool bot) {
    auto opponent = New<wire::Opponent>();
    opponent->SetName("Rival");
    auto game = New<wire::OpponentGame>();
    game->SetOpponent(opponent);
    if (bot) game->SetRaceDetails(New<wire::RaceDetails>());
    auto race = New<wire::RealtimeRace>();
    race->SetToken("tok-1");
    race->SetOpponent(game);
    auto response = New<wire::SimpleRealtimeSearchOpponentResponse>();
    response->SetRace(race);
    return response;
  }
  // Without a result the answer means the race is still open, so the end request goes on
  // repeating. With one, the repetition ends.
  static Ptr<wire::SimpleRealtimeRaceEndResponse> End(bool withResult) {
    auto response = New<wire::SimpleRealtimeRaceEndResponse>();
    if (withResult) response->SetResult(New<wire::SimpleRealtimeResult>());
    return response;
  }

  Ptr<DragRealtimeGameManager> game;
  Ptr<DragSearchOpponentManager> search;
};

TEST_F(RealtimeManagersTest, TheSearchAsksEveryHalfSecondUntilABotMatchIsReadyAtOnce) {
  std::vector<std::string> names, connected;
  int failures = 0;
  search->SetOnConnected({{client_, [&](std::string token) { connected.push_back(token); }}});
  search->SendSearchOpponentRequest(
      {{client_, [&](Ptr<OpponentGameWrapper> w) { names.push_back(w->OpponentName); }}},
      Count<>(failures));
  search->SendSearchOpponentRequest({}, {});  // a second search while one runs: nothing
  // One frame is enough to send the first request. The count of 1 also shows that the second
  // search added no request of its own.
  runtime_.Frame();
  ASSERT_EQ(client_->Count(Operation::REALTIME_SIMPLE_SEARCH_OPPONENT), 1u);
  client_->Answer(New<wire::SimpleRealtimeSearchOpponentResponse>());  // no match yet
  // An answer without a race leaves the search running, so 30 frames later the second request is
  // out.
  Run(0.5);
  ASSERT_EQ(client_->Count(Operation::REALTIME_SIMPLE_SEARCH_OPPONENT), 2u);
  client_->Answer(Match(true));
  // No frame runs between the answer and these checks, so both callbacks must fire inside Answer.
  // For a bot match the token arrives at once and the network connector stays stopped.
  EXPECT_EQ(names, std::vector<std::string>{"Rival"});
  EXPECT_EQ(connected, std::vector<std::string>{"tok-1"});
  EXPECT_TRUE(game->BotRace);
  EXPECT_FALSE(search->Searching());
  EXPECT_FALSE(DependencyInjector::Resolve<NetworkConnector>()->IsRunning());
  // Two seconds would fit four more half-second requests, so an unchanged count of 2 proves that
  // the match ended the repetition.
  Run(2);
  EXPECT_EQ(client_->Count(Operation::REALTIME_SIMPLE_SEARCH_OPPONENT), 2u);
  EXPECT_EQ(failures, 0);
}

TEST_F(RealtimeManagersTest, ALiveMatchOpensThePeerLinkAndItsFailureReachesTheScreen) {
  int disconnected = 0;
  // This handler must be set before the answer, because the link's failure is reported during the
  // Answer call itself.
  search->SetOnDisconnected(Count<>(disconnected));
  search->SendSearchOpponentRequest({}, {});
  runtime_.Frame();
  // Without a master server the link cannot start: the screen hears of it once.
  client_->Answer(Match(false));
  EXPECT_FALSE(game->BotRace);
  EXPECT_EQ(search->Token(), "tok-1");
  EXPECT_EQ(disconnected, 1);
}

TEST_F(RealtimeManagersTest, TheSearchGivesUpAfterSixtyAttempts) {
  int failures = 0;
  search->SendSearchOpponentRequest({}, Count<>(failures));
  // The bound of 70 exceeds the 60 allowed attempts, so the loop normally ends through the
  // failure, yet it cannot hang if none comes. Every pending request gets an empty answer, which
  // leaves the attempt limit as the only way out.
  for (int i = 0; i < 70 && failures == 0; ++i) {
    Run(0.5);
    while (client_->Pending()) client_->Answer(New<wire::SimpleRealtimeSearchOpponentResponse>());
  }
  EXPECT_EQ(client_->Count(Operation::REALTIME_SIMPLE_SEARCH_OPPONENT), 60u);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(search->Searching());
  // It ran out of time: the screen tells the player so. The next search starts afresh.
  EXPECT_TRUE(search->TimedOut());
  search->SendSearchOpponentRequest({}, {});
  EXPECT_FALSE(search->TimedOut());
}

TEST_F(RealtimeManagersTest, TheEndRequestRepeatsUntilTheFirstResult) {
  // The end request takes its token from this match, which is why "tok-1" is expected in it below.
  game->GotOpponent(Match(false));
  int results = 0, failures = 0;
  auto details = New<wire::RaceDetails>();
  details->SetRaceTime(11234);
  game->SendRaceEndRequest(details, false, Count<Ptr<wire::SimpleRealtimeRaceEndResponse>>(results),
                           Count<Failure>(failures), true);
  game->SendRaceEndRequest(nullptr, true, {}, {}, false);  // the first call wins
  runtime_.Frame();
  auto sent =
      client_->Last<wire::SimpleRealtimeRaceEndRequest>(Operation::REALTIME_SIMPLE_RACE_END);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->Token(), "tok-1");
  // The time 11234 and the false connection flag belong to the first call. The second passed null
  // details and true, so either value would give it away.
  EXPECT_EQ(sent->RaceDetails()->RaceTime(), 11234);
  EXPECT_FALSE(sent->ConnectionLost());
  EXPECT_EQ(sent->UsedSmilesCount(), 1);
  EXPECT_FALSE(sent->Tunnelled());
  // The repeated end request goes out without the UI lock, unlike the start request.
  EXPECT_FALSE(client_->sent.back().withUiLock);
  client_->Answer(End(false));  // the other player has not finished
  EXPECT_EQ(results, 0);
  // Each half second adds one request to the first, making three. One has been answered, so two
  // are still open for the answers that follow.
  Run(0.5);
  Run(0.5);
  EXPECT_EQ(client_->Count(Operation::REALTIME_SIMPLE_RACE_END), 3u);
  client_->Answer(End(true));
  client_->Answer(End(true));  // a late re-send's answer
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(game->RaceEndResponseWasProcessed());
  EXPECT_FALSE(game->RepetitionRunning());
  Run(2);
  EXPECT_EQ(client_->Count(Operation::REALTIME_SIMPLE_RACE_END), 3u);
  EXPECT_EQ(failures, 0);
}

TEST_F(RealtimeManagersTest, EndFailuresStopTheRepetitionAndReachTheRace) {
  int failures = 0;
  game->SendRaceEndRequest(nullptr, true, {}, Count<Failure>(failures), false);
  runtime_.Frame();
  // A failed request is not retried: one failure ends the repetition at once. That also lets the
  // next SendRaceEndRequest start anew instead of being ignored as a second call.
  client_->Fail(wire::ResponseError{});
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(game->RepetitionRunning());

  // No result in 60 attempts: a plain failure once the attempts end.
  game->SendRaceEndRequest(nullptr, true, {}, Count<Failure>(failures), false);
  // The counter still holds the failure from above, so the loop waits while it is 1 and stops when
  // the second arrives.
  for (int i = 0; i < 70 && failures == 1; ++i) {
    Run(0.5);
    while (client_->Pending()) client_->Answer(End(false));
  }
  EXPECT_EQ(failures, 2);
  EXPECT_FALSE(game->RepetitionRunning());
}

TEST_F(RealtimeManagersTest, AFailedStartIsHandledHereWithTheLockedSend) {
  int failures = 0, starts = 0;
  game->SendStartRequest(Count<Ptr<wire::SimpleRealtimeRaceStartResponse>>(starts),
                         Count<>(failures));
  // No frame has run: the start request is sent directly from the call.
  ASSERT_EQ(client_->sent.size(), 1u);
  EXPECT_TRUE(client_->sent[0].withUiLock);
  auto failure = std::make_exception_ptr(std::runtime_error("socket closed"));
  // Fire returning true means the handler took the exception as handled. The caller's failure
  // callback runs once and the start callback stays silent.
  EXPECT_TRUE(client_->sent[0].failureHandler.Fire(failure));
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(starts, 0);
}

}  // namespace

namespace {

TEST(RTMBetLabelWidgetTest, ShowsGoldBeforeCashWithItsMarkAndColour) {
  // Declared first so that it outlives the scene object, as locals are destroyed in reverse order.
  Runtime runtime;
  Ptr<SceneObject> o = SceneObject::Create("Bet");
  TkLabel* label = o->AddComponent<TkLabel>().get();
  RTMBetLabelWidget* widget = o->AddComponent<RTMBetLabelWidget>().get();
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(500);
  widget->ParseBet(bet);
  EXPECT_EQ(label->Text(), "~500");
  EXPECT_EQ(label->color, widget->cashColor);
  // The cash of 500 stays in the bet, so showing 3 proves that gold takes precedence.
  bet->SetGold(3);
  widget->ParseBet(bet);
  EXPECT_EQ(label->Text(), "№3");
  // The minus sign goes before the currency mark, not between the mark and the number.
  widget->SetGold(-7);
  EXPECT_EQ(label->Text(), "-№7");
  EXPECT_EQ(label->color, UiFormat::GOLD_COLOR);
  // A null bet hides the whole object, and setting an amount afterwards shows it again.
  widget->ParseBet(nullptr);
  EXPECT_FALSE(o->ActiveSelf());
  widget->SetCash(1);
  EXPECT_TRUE(o->ActiveSelf());
}

TEST(RealtimeBetLabelTest, ShowsGoldBeforeCashWithTheCurrencysMark) {
  Runtime runtime;
  Ptr<SceneObject> o = SceneObject::Create("Bet");
  UiText* text = o->AddComponent<UiText>().get();
  RealtimeBetLabel* label = o->AddComponent<RealtimeBetLabel>().get();
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(500);
  label->ParseBet(bet);
  // Kept as a copy, because the next ParseBet changes the label's text.
  const std::string cash = text->Text();
  EXPECT_NE(cash.find("500"), std::string::npos);
  bet->SetGold(3);
  label->ParseBet(bet);
  EXPECT_NE(text->Text(), cash);
  EXPECT_NE(text->Text().find('3'), std::string::npos);
  // Only the gold amount may appear: the cash still in the bet must not be shown beside it.
  EXPECT_EQ(text->Text().find("500"), std::string::npos);
  label->ParseBet(nullptr);
  EXPECT_FALSE(o->ActiveSelf());
  label->SetCash(1);
  EXPECT_TRUE(o->ActiveSelf());
}

TEST(RealtimeSmilesTest, TheTemplateHandsOutBothCarsEmojiControllers) {
  Runtime runtime;
  runtime.NewScene("Race");
  SmileController* player = nullptr;
  SmileController* opponent = nullptr;
  // LoadSmiles returns the root object and fills both pointers through its reference parameters.
  // They must be two different controllers, or one car's emoji would show on the other.
  Ptr<SceneObject> smiles = AbstractRealtimeGameManager::LoadSmiles(player, opponent);
  ASSERT_TRUE(smiles);
  ASSERT_TRUE(player);
  ASSERT_TRUE(opponent);
  EXPECT_NE(player, opponent);
  EXPECT_EQ(opponent->GameObject()->Name(), "EnemySmile");
  // A controller shows its emoji on its own picture.
  runtime.Frame();
  opponent->SetEmoji(std::nullopt, SmileType::Fun, {"emoticon-happy"});
  EXPECT_EQ(opponent->picture->Picture(), "emoticon-happy");
  // Only the opponent was given an emoji, so the player's controller must still show none.
  EXPECT_FALSE(player->SmileShown());
  Destroy(smiles.get());
}

}  // namespace
