// The bet exchange before a real-time race, as a player meets it on the search screen: the
// server's status drives the buttons and the status line, actions go out as bet requests,
// the turn's time-out acts once, the opponent's turn is polled, and the popup confirms a
// leave or shows a fold's result.
#include "realtime/bets_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/runtime/resources.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/template.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_software_raster.h"
#include "engine/ui/ui_text.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "realtime/bet_labels.h"
#include "services/analytics/analytics_manager.h"
#include "shop/recording_client.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_group.h"
#include "ui/pixels.h"
#include "ui/screens/alert.h"
#include "ui/screens/input_lock.h"
#include "ui/text/localization.h"
#include "ui/ui_test_fixture.h"
#include "wire/Profile.h"
#include "wire/RealtimeBet.h"
#include "wire/RealtimeBetRaiseState.h"
#include "wire/RealtimeBetState.h"
#include "wire/RealtimeBetStatus.h"
#include "wire/SimpleRealtimeBetRequest.h"
#include "wire/SimpleRealtimeBetResponse.h"

namespace {

using wire::Operation;
using wire::RealtimeBetRaiseState;
using wire::RealtimeBetRequestType;
using wire::RealtimeBetState;

Ptr<wire::RealtimeBet> Bet(int cash, int gold) {
  auto bet = New<wire::RealtimeBet>();
  bet->SetCash(cash);
  bet->SetGold(gold);
  return bet;
}

class SpendRecorder : public IAnalyticsLogger {
 public:
  int spends = 0;
  void LogEvent(const std::string& name, const nlohmann::json&) override {
    spends += name == "spend_virtual_currency";
  }
};

class BetsControllerTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    CopyGameFolder("realtime");
    settings_ = DependencyInjector::Resolve<Settings>();
    settings_->SetProfile(New<Profile>(settings_.get(), 3, "hash"));
    settings_->Profile()->Thrift()->SetFunds(1000);
    settings_->Profile()->Thrift()->SetPremiumFunds(50);
    client_ = shop_testing::RecordingClient::Install();
    Ui();
    panel_ = Resources::LoadTemplate("realtime/Element-BetsPanel")
                 ->Instantiate(Ui().Root()->Find("Canvas"));
    bets_ = panel_->GetComponent<BetsController>();
    ASSERT_TRUE(bets_);
    popup_ = bets_->betResultController.get();
    Frames(2);
  }
  void TearDown() override {
    client_->sent.clear();  // the recorded callbacks hold the client
    Settings::Loader().Drain(std::chrono::seconds(5));
    UiScreensTest::TearDown();
  }
  Ptr<wire::RealtimeBetStatus> Status(RealtimeBetState state) {
    auto status = New<wire::RealtimeBetStatus>();
    status->SetState(state);
    status->SetTimeout(static_cast<int32_t>(settings_->CurrentServerTimestamp() + 15));
    status->SetTimeoutDuration(20);
    status->SetBank(Bet(200, 0));
    status->SetBetRaise(Bet(100, 5));
    status->SetPlayerEntryFee(Bet(300, 0));
    return status;
  }
  void Answer(const Ptr<wire::RealtimeBetStatus>& status) {
    auto response = New<wire::SimpleRealtimeBetResponse>();
    response->SetBetStatus(status);
    client_->Answer(response);
    Frames(2);
  }
  RealtimeBetRequestType LastType() {
    return client_->Last<wire::SimpleRealtimeBetRequest>(Operation::REALTIME_BET)->Type();
  }
  // A click where the control stands now, after the pause that the input module wants
  // between two presses.
  void Press(SceneObject* o) {
    Frames(15);
    Ui().Canvas()->Rebuild();
    Click(o);
  }
  size_t Sent() const { return client_->Count(Operation::REALTIME_BET); }
  static bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveSelf(); }
  static bool Pressable(const Ref<SceneObject>& o) {
    return o && o->GetComponent<UiButton>()->Interactable();
  }
  static std::string Text(const Ref<UiText>& t) { return t ? t->Text() : "<none>"; }
  bool Ticked(const std::string& key) {
    auto tickers = DependencyInjector::Resolve<TickersManager>();
    if (tickers->Displayer() && tickers->Displayer()->CurrentTicker().Message == Localize(key))
      return true;
    for (const auto& t : tickers->Queue())
      if (t.Message == Localize(key)) return true;
    return false;
  }

  // Pixels drawn near `rgba` (0xRRGGBBAA) in the square where the turn timer stood when first
  // asked, at rest.
  int TimerPixelsNear(uint32_t rgba) {
    ui::Image picture = Render();
    UiCanvas* canvas = Ui().Canvas();
    if (!timerBox_) timerBox_ = bets_->timerContent->GetComponent<UiRect>()->WorldRect();
    const glm::vec2 from = glm::vec2(timerBox_->x0, timerBox_->y0) * canvas->Scale();
    const glm::vec2 to = glm::vec2(timerBox_->x1, timerBox_->y1) * canvas->Scale();
    int count = 0;
    for (int y = std::max(0, int(from.y)); y < std::min(picture.height, int(to.y)); ++y)
      for (int x = std::max(0, int(from.x)); x < std::min(picture.width, int(to.x)); ++x) {
        count += ui::testing::ChannelGap(picture.At(x, y), rgba) < 24;
      }
    return count;
  }
  std::optional<ui::Rect> timerBox_;
  static constexpr uint32_t kVolt = 0xD4FF2AFF, kSoft = 0xBCC3EEFF;

  Ptr<Settings> settings_;
  Ptr<shop_testing::RecordingClient> client_;
  Ptr<SceneObject> panel_;
  BetsController* bets_ = nullptr;
  BetResultController* popup_ = nullptr;
};

TEST_F(BetsControllerTest, TheFirstTurnOffersTheRaisesAndSendsTheChosenAction) {
  int turns = 0;
  bets_->PlayerTurnEnabled += {bets_, [&] { ++turns; }};
  bets_->StartBetsProcess("match-7", false);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  EXPECT_EQ(client_->Last<wire::SimpleRealtimeBetRequest>(Operation::REALTIME_BET)->Token(),
            "match-7");
  auto status = Status(RealtimeBetState::PLAYER_TURN);
  status->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
  status->SetBetRaiseStateGold(RealtimeBetRaiseState::RAISE_POSSIBLE);
  Answer(status);
  EXPECT_TRUE(bets_->IsPlayerTurn());
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(Text(bets_->Status), Localize("labelProRTMStatusFrstTurn"));
  // Both raises offered: no fold; nothing to call: the plain race button.
  EXPECT_FALSE(Shown(bets_->FoldBtn));
  EXPECT_TRUE(Shown(bets_->RaceBtn));
  EXPECT_FALSE(Shown(bets_->CallAndRaceBtn));
  EXPECT_TRUE(Shown(bets_->RaiseCashBtn) && Pressable(bets_->RaiseCashBtn));
  EXPECT_TRUE(Shown(bets_->RaiseGoldBtn) && Pressable(bets_->RaiseGoldBtn));
  EXPECT_NE(Text(bets_->Timer), "");
  Frames(30);
  EXPECT_TRUE(Shown(bets_->timerContent));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/realtime_bets_panel.png");

  Press(bets_->RaiseCashBtn.get());
  ASSERT_EQ(Sent(), 2u);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::RAISE_CASH);

  // After a raise of the opponent with only the cash raise on record: call, fold, no gold.
  auto raised = Status(RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  raised->SetBetCall(Bet(100, 0));
  raised->SetBetRaiseStateCash(RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY);
  Answer(raised);
  EXPECT_EQ(Text(bets_->Status), Localize("labelProRTMStatusNoMoney"));
  EXPECT_TRUE(Shown(bets_->CallAndRaceBtn));
  EXPECT_FALSE(Shown(bets_->RaceBtn));
  EXPECT_TRUE(Shown(bets_->FoldBtn) && Pressable(bets_->FoldBtn));
  EXPECT_TRUE(Shown(bets_->RaiseCashBtn));
  EXPECT_FALSE(Pressable(bets_->RaiseCashBtn));
  EXPECT_FALSE(Shown(bets_->RaiseGoldBtn));
  // The locked raise explains itself.
  Press(bets_->RaiseCashBtn.get());
  EXPECT_EQ(Sent(), 2u);
  EXPECT_TRUE(Ticked("labelProRTMrnomoneyriseTicker"));
  Press(bets_->CallAndRaceBtn.get());
  EXPECT_EQ(LastType(), RealtimeBetRequestType::CALL);
}

TEST_F(BetsControllerTest, TheFirstTurnsStatusLineFollowsBothRaiseStates) {
  using S = RealtimeBetRaiseState;
  struct Case {
    std::optional<S> cash, gold;
    const char* key;
  } cases[] = {
      {S::PLAYER_HAS_NO_MONEY, std::nullopt, "labelProRTMStatusFrstTurnNoMoneyPlayer"},
      {S::OPPONENT_HAS_NO_MONEY, S::PLAYER_HAS_NO_MONEY, "labelProRTMStatusFrstTurnNoMoney"},
      {S::OPPONENT_HAS_NO_MONEY, std::nullopt, "labelProRTMStatusFrstTurnNoMoneyEnemy"},
      {S::PLAYER_HAS_NO_MONEY, S::RAISE_POSSIBLE, "labelProRTMStatusFrstTurn"},
  };
  bets_->StartBetsProcess("t", false);
  for (const Case& c : cases) {
    auto status = Status(RealtimeBetState::PLAYER_TURN);
    if (c.cash) status->SetBetRaiseStateCash(*c.cash);
    if (c.gold) status->SetBetRaiseStateGold(*c.gold);
    Answer(status);
    EXPECT_EQ(Text(bets_->Status), Localize(c.key)) << c.key;
    bets_->OnRaceBtn();  // the next answer
  }
}

// After the rival's raise the line and a press on the locked raise say whose money falls
// short; a rival who can go no higher (as the server names its last allowed raise) is not
// worded as the player's want of money.
TEST_F(BetsControllerTest, ARaisedTurnSaysWhoCannotRaiseAgain) {
  using S = RealtimeBetRaiseState;
  struct Case {
    S cash;
    const char* line;
    const char* ticker;  // of a press on the raise, when it is locked
  } cases[] = {
      {S::OPPONENT_HAS_NO_MONEY, "labelProRTMStatusRivNoMoney", "labelProRtmWarnNoMoney4Rise"},
      {S::PLAYER_HAS_NO_MONEY, "labelProRTMStatusNoMoney", "labelProRTMrnomoneyriseTicker"},
      {S::RAISE_POSSIBLE, "labelProRTMStatusBetFull", nullptr},
  };
  bets_->StartBetsProcess("t", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto raised = Status(RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
    raised->SetBetCall(Bet(100, 0));
    raised->SetBetRaiseStateCash(c.cash);
    Answer(raised);
    EXPECT_EQ(Text(bets_->Status), Localize(c.line));
    EXPECT_EQ(Pressable(bets_->RaiseCashBtn), c.ticker == nullptr);
    if (c.ticker) {
      Press(bets_->RaiseCashBtn.get());
      EXPECT_TRUE(Ticked(c.ticker));
    }
    bets_->OnCallAndRaceBtn();  // the next answer
  }
}

TEST_F(BetsControllerTest, TheTurnsTimeOutActsOnceCallingOrFoldingByWhatIsDue) {
  for (bool callDue : {false, true}) {
    SCOPED_TRACE(callDue);
    client_->sent.clear();
    bets_->StartBetsProcess("t", false);
    auto status = Status(RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
    status->SetBetCall(callDue ? Bet(0, 5) : Bet(0, 0));
    status->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
    status->SetTimeout(static_cast<int32_t>(settings_->CurrentServerTimestamp() - 1));
    Answer(status);  // the turn is over on the next frame
    ASSERT_EQ(Sent(), 2u);
    EXPECT_EQ(Text(bets_->Timer), "0");
    EXPECT_EQ(LastType(), callDue ? RealtimeBetRequestType::FOLD : RealtimeBetRequestType::CALL);
    // The same exchange's next status, already out of time: nothing more.
    Answer(status);
    Frames(5);
    EXPECT_EQ(Sent(), 2u);
  }
}

// A turn that runs out while something holds the input (a tutorial's stage framing a button)
// keeps its default for the moment the input is free, rather than stopping at 0 for good.
TEST_F(BetsControllerTest, ATimeOutUnderAnInputLockActsOnceTheLockIsGone) {
  bets_->StartBetsProcess("t", false);
  auto status = Status(RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  status->SetBetCall(Bet(0, 5));
  status->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
  status->SetTimeout(static_cast<int32_t>(settings_->CurrentServerTimestamp() - 1));
  Ptr<InputLock> lock = Ui().LockInput();
  Answer(status);
  Frames(10);
  EXPECT_EQ(Sent(), 1u);
  EXPECT_EQ(Text(bets_->Timer), "0");
  lock->Unlock();
  Frames(2);
  ASSERT_EQ(Sent(), 2u);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::FOLD);
}

// The opponent's turn runs out first (as the host's does in every exchange the guest sees): that
// is no default of the player's. Their own turn then reads "Raise" on its raise buttons, not the
// "Wait" of the turn before, and runs out into the player's default.
TEST_F(BetsControllerTest, TheOpponentsTimeOutLeavesThePlayerTheirOwnTurnsDefault) {
  bets_->StartBetsProcess("t", false);
  auto theirs = Status(RealtimeBetState::OPPONENT_TURN);
  theirs->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
  theirs->SetTimeout(static_cast<int32_t>(settings_->CurrentServerTimestamp() - 1));
  Answer(theirs);
  Frames(20);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  EXPECT_EQ(Text(bets_->RaiseCashBtnLbl), Localize("labelProRTButton_3"));

  auto mine = Status(RealtimeBetState::PLAYER_TURN);
  mine->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
  mine->SetBetRaiseStateGold(RealtimeBetRaiseState::PLAYER_HAS_NO_MONEY);
  Answer(mine);
  EXPECT_EQ(Text(bets_->RaiseCashBtnLbl), Localize("labelProRTBet"));
  EXPECT_EQ(Text(bets_->RaiseGoldBtnLbl), Localize("labelProRTBet"));
  const size_t sent = Sent();
  // The status held runs out.
  mine->SetTimeout(static_cast<int32_t>(settings_->CurrentServerTimestamp() - 1));
  Frames(2);
  ASSERT_EQ(Sent(), sent + 1) << "the player's own turn ran out and nothing was sent";
  EXPECT_EQ(LastType(), RealtimeBetRequestType::CALL);
}

TEST_F(BetsControllerTest, TheOpponentsTurnIsPolledAndAnAnswerWithoutStatusAskedAgain) {
  bets_->StartBetsProcess("t", false);
  client_->Answer(New<wire::SimpleRealtimeBetResponse>());
  EXPECT_EQ(Sent(), 1u);
  Frames(20);  // past the request delay
  ASSERT_EQ(Sent(), 2u);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  Answer(Status(RealtimeBetState::OPPONENT_TURN));
  EXPECT_EQ(Text(bets_->Status), Localize("labelProRTMStatusWaiting"));
  EXPECT_FALSE(Pressable(bets_->RaceBtn));
  EXPECT_FALSE(bets_->IsPlayerTurn());
  Frames(20);
  ASSERT_EQ(Sent(), 3u);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  // An answer after the panel was put away is ignored.
  panel_->SetActive(false);
  Answer(Status(RealtimeBetState::PLAYER_TURN));
  EXPECT_EQ(bets_->BetStatus()->State(), RealtimeBetState::OPPONENT_TURN);
}

TEST_F(BetsControllerTest, TheTimerComesInTurnsOverWithTheTurnAndGoesAndTheBankCountsUp) {
  bets_->StartBetsProcess("t", false);
  auto turn = Status(RealtimeBetState::PLAYER_TURN);
  turn->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
  Answer(turn);
  Frames(60);  // the bank and buttons, then the timer's entrance
  const int full = TimerPixelsNear(kVolt);
  EXPECT_GT(full, 500) << "the player's turn draws the ring in the player's colour";
  EXPECT_LT(TimerPixelsNear(kSoft), full / 20);
  // The turn passes: the timer turns over, edge on half way, and comes back in the other colour;
  // the bank counts up to the new stake.
  auto waiting = Status(RealtimeBetState::OPPONENT_TURN);
  waiting->SetBank(Bet(400, 0));
  Press(bets_->RaceBtn.get());
  ASSERT_EQ(LastType(), RealtimeBetRequestType::CALL);
  Answer(waiting);
  const std::string counting = Text(bets_->Bank->GameObject()->GetComponent<UiText>());
  Frames(10);
  EXPECT_LT(TimerPixelsNear(kVolt) + TimerPixelsNear(kSoft), full / 3);
  Frames(40);
  EXPECT_GT(TimerPixelsNear(kSoft), full / 2);
  EXPECT_LT(TimerPixelsNear(kVolt), full / 20);
  const std::string counted = Text(bets_->Bank->GameObject()->GetComponent<UiText>());
  EXPECT_NE(counted.find("400"), std::string::npos) << counted;
  EXPECT_EQ(counting.find("400"), std::string::npos) << "the bank counts from 200: " << counting;
  // Both called (the answer to the poll of the opponent's turn): the timer goes, and the panel
  // fades as the race loads.
  ASSERT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  auto start = Status(RealtimeBetState::START_RACE);
  Answer(start);
  Frames(20);
  EXPECT_EQ(TimerPixelsNear(kVolt) + TimerPixelsNear(kSoft), 0);
  int loads = 0;
  bets_->OnLoadRace += {bets_, [&] { ++loads; }};
  Frames(150);
  EXPECT_EQ(loads, 1);
  EXPECT_LT(panel_->GetComponent<CanvasGroup>()->Alpha(), 0.05f);
}

// The server refuses a poll of the opponent's turn, then a raise: each time its alert tells the
// player, and once it is closed the panel asks where the exchange stands instead of waiting
// for ever; the refused raise is not sent again by itself.
TEST_F(BetsControllerTest, ARefusedPollOrActionIsToldAndTheExchangeGoesOnOnceTheAlertIsClosed) {
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(alert);
  auto refuse = [&] {
    client_->Fail(wire::ResponseError::TECHNICAL_ERROR);
    // What the live client does with a refusal that no handler claimed.
    DependencyInjector::Resolve<ErrorHandler>()->Handle(
        std::make_exception_ptr(ClientServerException(wire::ResponseError::TECHNICAL_ERROR)),
        nullptr);
    ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  };
  auto closeAlert = [&] {
    Frames(30);
    Escape();
    ASSERT_TRUE(Until([&] { return !alert->Shown(); }));
  };
  bets_->StartBetsProcess("t", false);
  Answer(Status(RealtimeBetState::OPPONENT_TURN));
  Frames(20);
  ASSERT_EQ(Sent(), 2u);  // the poll
  refuse();
  Frames(60);
  EXPECT_EQ(Sent(), 2u) << "nothing more goes out under the alert";
  closeAlert();
  Frames(20);
  ASSERT_EQ(Sent(), 3u);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  auto turn = Status(RealtimeBetState::PLAYER_TURN);
  turn->SetBetRaiseStateCash(RealtimeBetRaiseState::RAISE_POSSIBLE);
  Answer(turn);
  Press(bets_->RaiseCashBtn.get());
  ASSERT_EQ(LastType(), RealtimeBetRequestType::RAISE_CASH);
  refuse();
  closeAlert();
  Frames(20);
  EXPECT_EQ(LastType(), RealtimeBetRequestType::STATUS);
  Answer(turn);
  EXPECT_TRUE(Pressable(bets_->RaiseCashBtn)) << "the turn can be played again";
  size_t raises = 0;
  for (const auto& s : client_->sent)
    raises += Cast<wire::SimpleRealtimeBetRequest>(s.request)->Type() ==
              RealtimeBetRequestType::RAISE_CASH;
  EXPECT_EQ(raises, 1u);
}

TEST_F(BetsControllerTest, BothCallsStartTheRaceAndTheSpendIsReportedOnce) {
  auto recorder = New<SpendRecorder>();
  DependencyInjector::Resolve<AnalyticsManager>()->AddLogger(recorder);
  int loads = 0;
  bets_->OnLoadRace += {bets_, [&] { ++loads; }};
  bets_->StartBetsProcess("t", false);
  auto start = Status(RealtimeBetState::START_RACE);
  start->SetPlayerTotalBet(Bet(150, 2));
  Answer(start);
  EXPECT_EQ(Text(bets_->Status), Localize("labelProRTMStatusStartRace"));
  EXPECT_EQ(recorder->spends, 2);  // the cash and the gold
  bets_->OnRaceBtn();
  Answer(start);
  EXPECT_EQ(recorder->spends, 2);
  Frames(60);
  EXPECT_EQ(loads, 0);
  Frames(90);  // past two seconds
  EXPECT_GE(loads, 1);
}

TEST_F(BetsControllerTest, TheOpponentsFoldShowsTheWinAndANewSearchNeedsItsPrice) {
  settings_->Profile()->Thrift()->SetFunds(299);
  bets_->StartBetsProcess("t", false);
  auto folded = Status(RealtimeBetState::OPPONENT_FOLDED);
  folded->SetBank(Bet(400, 0));
  folded->SetPrize(Bet(380, 0));
  folded->SetBankFee(Bet(20, 0));
  folded->SetCarRatingPenalty(-12);
  Answer(folded);
  ASSERT_TRUE(popup_->Shown());
  EXPECT_EQ(Text(popup_->Message), Localize("labelProRTMLeaveBody3"));
  EXPECT_NE(Text(popup_->CashLbl->GameObject()->GetComponent<UiText>()).find("400"),
            std::string::npos);
  EXPECT_TRUE(Shown(popup_->BankFeeGO));
  EXPECT_TRUE(Shown(popup_->PrizeBagGO));
  EXPECT_FALSE(Shown(popup_->CloseBtn));
  EXPECT_TRUE(Shown(popup_->CarRatingPenaltyGO));
  EXPECT_FALSE(Shown(popup_->LeagueRatingPenaltyGO));
  EXPECT_FALSE(Shown(popup_->PenaltySeparatorGO));
  EXPECT_EQ(Text(popup_->CarRatingPenalty), "-12");
  EXPECT_FALSE(Pressable(popup_->NewSearchBtn));
  Frames(10);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/realtime_bets_result.png");
  int rematches = 0;
  bets_->OnRematch += {bets_, [&] { ++rematches; }};
  Press(popup_->NewSearchBtn.get());
  EXPECT_TRUE(Ticked("labelNotEnoughFunds"));
  EXPECT_EQ(rematches, 0);
  // A balance the server sent below zero counts as nothing: a free new search stays open.
  settings_->Profile()->Thrift()->SetFunds(-5);
  folded->SetPlayerEntryFee(Bet(0, 0));
  popup_->Show(folded);
  EXPECT_TRUE(Pressable(popup_->NewSearchBtn));
  EXPECT_THROW(popup_->Show(Status(RealtimeBetState::START_RACE)), std::invalid_argument);
}

TEST_F(BetsControllerTest, LeavingFromTheConfirmationFoldsAndStartsANewSearch) {
  int rematches = 0;
  bets_->OnRematch += {bets_, [&] { ++rematches; }};
  bets_->StartBetsProcess("t", false);
  auto raised = Status(RealtimeBetState::PLAYER_TURN_OPPONENT_RAISED);
  raised->SetBetCall(Bet(100, 0));
  raised->SetPlayerTotalBet(Bet(100, 0));
  Answer(raised);
  Press(bets_->FoldBtn.get());
  ASSERT_TRUE(popup_->Shown());
  EXPECT_EQ(Text(popup_->Message), Localize("labelProRTMLeaveBody1A"));
  EXPECT_TRUE(Shown(popup_->CloseBtn));
  EXPECT_TRUE(Shown(popup_->TimerGO));
  // Staying brings the timer back; leaving sends the fold and asks for a new rival.
  Press(popup_->CloseBtn.get());
  EXPECT_FALSE(popup_->Shown());
  EXPECT_TRUE(Shown(bets_->timerContent));
  Press(bets_->FoldBtn.get());
  Press(popup_->NewSearchBtn.get());
  EXPECT_EQ(LastType(), RealtimeBetRequestType::FOLD);
  EXPECT_FALSE(popup_->Shown());
  Frames(40);
  EXPECT_EQ(rematches, 1);
  // The fold's own answer opens no popup after a confirmed leave.
  auto folded = Status(RealtimeBetState::PLAYER_FOLDED);
  Answer(folded);
  EXPECT_FALSE(popup_->Shown());
}

}  // namespace
