// The race on the UI root: its HUD from the template on the UI's canvas, the interruption
// alert that freezes the race until it is closed, and the way back to the lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "../ui/drawn_glyphs.h"
#include "../ui/ui_test_fixture.h"
#include "../ui/virtual_pad.h"
#include "ads/ads_race_result.h"
#include "core/device/system_tools.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/render/texture.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_plate.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "platform/data_folders.h"
#include "platform/preference_store.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "race/results/race_result_intro.h"
#include "race/results/race_result_players_view.h"
#include "race/results/race_result_screen.h"
#include "race/results/race_result_screen_controller.h"
#include "race/results/race_result_stats.h"
#include "race/results/race_rewards_screen_controller.h"
#include "race/results/race_rewards_view.h"
#include "race/results/race_statistics.h"
#include "race/results/result_screen_maintenance_controller.h"
#include "race/results/temporary_race_result_screen_controller.h"
#include "race_fixture.h"
#include "services/video_offers_manager.h"
#include "shop/recording_client.h"
#include "social/tickers/tickers_manager.h"
#include "stock_player_car.h"
#include "ui/animation/tweens.h"
#include "ui/screens/alert.h"
#include "ui/text/localization.h"
#include "ui/widgets/button_highlighter.h"
#include "ui/widgets/ticker.h"
#include "wire/BonusAward.h"
#include "wire/Car.h"
#include "wire/CarClass.h"
#include "wire/CarDetails.h"
#include "wire/Career.h"
#include "wire/CareerRaceInfo.h"
#include "wire/CareerStageInfo.h"
#include "wire/Config.h"
#include "wire/InventoryItem.h"
#include "wire/LeagueLevelRating.h"
#include "wire/LikePlayerCarRequest.h"
#include "wire/LikePlayerCarResponse.h"
#include "wire/Opponent.h"
#include "wire/OpponentGame.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCarRecords.h"
#include "wire/PlayerLeague.h"
#include "wire/PlayerLeagueLevel.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/RaceAwardResult.h"
#include "wire/RaceAwards.h"
#include "wire/RealtimeBet.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferOrderConfirmRequest.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferTypeConfig.h"

namespace {

using namespace race_testing;

class RaceScreensTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    Options::ResetForTests();
    PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(root_ / "preferences.json"));
    // Copied, not linked: screens are found by listing the assets.
    CopyGameFolder("race");
    std::filesystem::create_directories(root_ / "HUD");
    std::filesystem::copy_file(ui::testing::SourceDir() + "/assets/HUD/DragHud.yaml",
                               root_ / "HUD" / "DragHud.yaml");
    Ui();
    runtime_.NewScene("RaceTest");
    auto car = vehicle::testing::MakeCar({250, 1300});
    scene = std::make_unique<RaceScene>(OpponentWithRun(nullptr), [&](TestTwoCarRace& r) {
      r.playerDesc = car;
      r.opponentDesc = car;
      r.maintenanceCost = 350;
    });
  }
  void TearDown() override {
    if (profile_) DependencyInjector::Resolve<Settings>()->SetProfile(nullptr);
    scene.reset();
    // A pad a test plugged in is forgotten by the next.
    GamepadInput::ResetForTests();
    UiScreensTest::TearDown();
    Options::ResetForTests();
    PlayerPrefs::Use(nullptr);
  }
  TestTwoCarRace& Race() { return *scene->race; }
  // Runs the race on until its result shows; false when it does not within 3,000 frames.
  bool RunToResult() {
    for (int i = 0; i < 3000 && !Race().ResultShown(); ++i) Frame();
    return Race().ResultShown();
  }
  // The player's statistics of this race, won, with `funds` cash collected and no bonus.
  Ptr<FullPlayerStatistics> WonWithCollectedFunds(int32_t funds) {
    auto stats = New<FullPlayerStatistics>();
    stats->Time = Race().PlayerStatistics->Time;
    stats->Winner = true;
    auto prize = New<wire::Prize>();
    prize->SetFunds(funds);
    auto award = New<wire::PrizeAwardResult>();
    award->SetCollectedPrize(prize);
    stats->AwardResult = New<wire::RaceAwardResult>();
    stats->AwardResult->SetRaceAwardIncludingBonusResult(award);
    stats->AwardResult->SetRaceBonusAward(New<wire::BonusAward>());
    return stats;
  }
  // Shows the result of a car series race, won or lost as `stats` says, against `opponent`
  // (none: a race run alone).
  void ShowCarSeriesResult(RaceResultScreen& screen, FullPlayerStatistics& stats,
                           FullStatistics* opponent) {
    screen.Init(&Race(), &stats, opponent, wire::EventType::CAR_SERIES, false, true, false, true,
                nullptr);
  }
  // The race's result screen once it has come up, with a new profile whose wallet holds
  // `funds` as the race's end is sent; null when the result, its awards or the top bar's
  // wallet do not come up.
  RaceResultScreen* ResultWithWallet(int32_t funds) {
    RunToResult();
    auto* screen = Ui().GetScreen<RaceResultScreen>();
    TopPanel* bar = Ui().GetTopPanel();
    if (!screen || !screen->intro || !screen->rewardsView || !bar || !bar->fundsLabel)
      return nullptr;
    UseProfile(7)->SetFunds(funds);
    if (!Race().WalletBeforeEnd()) Race().BeginEndRequest();
    return Race().WalletBeforeEnd() ? screen : nullptr;
  }
  // A new profile for the player, let go again when the test ends.
  Ptr<Profile> UseProfile(int64_t id) {
    Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
    profile_ = New<Profile>(settings.get(), id, "hash");
    settings->SetProfile(profile_);
    return profile_;
  }
  // The figure of the top bar's wallet, or -1 while it shows none.
  int64_t BarWallet() {
    std::string digits;
    for (char c : Ui().GetTopPanel()->fundsLabel->Text())
      if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
  }

  std::unique_ptr<RaceScene> scene;
  Ptr<Profile> profile_;
};

TEST_F(RaceScreensTest, InterruptionFreezesTheRaceUntilTheAlertIsClosed) {
  ASSERT_TRUE(Until([&] { return Race().Tick() > 300; }));
  // The HUD is the designed one, on the UI root's canvas.
  DragHud* hud = Race().GetDragHud();
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->timeText);
  EXPECT_EQ(hud->GameObject()->GetComponentInParent<UiCanvas>(), Ui().Canvas());
  runtime_.SetPaused(true);
  runtime_.SetPaused(false);
  Alert* alert = Ui().GetAlert();
  ASSERT_TRUE(Until([&] { return alert->Shown(); }));
  // The repair cost follows the text.
  const std::string& shown = alert->message->Text();
  EXPECT_EQ(shown.substr(shown.size() - 3), "350");
  EXPECT_EQ(runtime_.TimeScale(), 0);
  int frozenAt = Race().Tick();
  Frames(30);
  EXPECT_EQ(Race().Tick(), frozenAt);
  alert->Positive();
  ASSERT_TRUE(Until([&] { return Race().LeftForLobby(); }));
  EXPECT_EQ(runtime_.TimeScale(), 1);
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(RaceScreensTest, ResultScreenCountsUpAndContinuesToTheLobby) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen);
  // Without an award record there are no awards to show.
  ASSERT_TRUE(screen->rewardsView);
  EXPECT_FALSE(screen->rewardsView->IsRewardsPanelVisible());
  // The cards then stand in the middle rather than beside an empty right half.
  ASSERT_TRUE(screen->cardsArea);
  const float middle = Ui().Canvas()->CanvasSize().x / 2;
  EXPECT_NEAR(screen->cardsArea->WorldRect().Center().x, middle, 1.0f);
  // With a won race's award: the prize with its multiplier and the skill bonus, less the
  // race's repair cost, counted up.
  auto stats = New<FullPlayerStatistics>();
  stats->Time = Race().PlayerStatistics->Time;
  stats->Winner = true;
  stats->TopSpeed = 182.538f;
  auto prize = New<wire::Prize>();
  prize->SetFunds(1000);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  auto bonus = New<wire::BonusAward>();
  bonus->SetManagerFundsInPercent(150);
  bonus->SetSkillFunds(200);
  stats->AwardResult = New<wire::RaceAwardResult>();
  stats->AwardResult->SetRaceAwardIncludingBonusResult(award);
  stats->AwardResult->SetRaceBonusAward(bonus);
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::CAR_SERIES,
               false, true, false, true, Race().maintenance.get());
  EXPECT_TRUE(screen->rewardsView->IsRewardsPanelVisible());
  Frame();
  EXPECT_LT(screen->cardsArea->WorldRect().x1,
            screen->rewardsView->rewardsPanel->GetComponent<UiRect>()->WorldRect().x1);
  EXPECT_LT(screen->cardsArea->WorldRect().Center().x, middle - 100);
  EXPECT_EQ(screen->Total(), 1500 + 200 - 350);
  // The intro brings the cards in and counts the rows up to the total.
  ASSERT_TRUE(screen->intro);
  EXPECT_TRUE(screen->intro->IsPlaying());
  Frames(10);
  EXPECT_NE(screen->totalText->Text(), RaceRewardsView::CashTotal(1350));
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  EXPECT_EQ(screen->totalText->Text(), RaceRewardsView::CashTotal(1350));
  EXPECT_TRUE(screen->maintenancesRoot->ActiveSelf());
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  EXPECT_EQ(me->time->Text(), me->FormatTime(stats->Time));
  EXPECT_NE(me->time->Text().find("<font=\"time_unit\">"), std::string::npos) << me->time->Text();
  ui::Image image = Render();
  ui::SavePng(image, std::string(STREVO_BINARY_DIR) + "/race_result.png");
  // The same at full HD.
  Ui().Canvas()->SetScreen({1920, 1080});
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_result_1080.png");
  Ui().Canvas()->SetScreen({1280, 720});
  // More info shows both racers' split times and shifts over the result.
  ASSERT_TRUE(screen->moreInfoButton->ActiveSelf());
  Click(screen->moreInfoButton.get());
  TemporaryRaceResultScreenController* details = nullptr;
  ASSERT_TRUE(Until([&] {
    details = Ui().GetScreen<TemporaryRaceResultScreenController>();
    return details && details->Shown() && Ui().IsInputEnabled();
  }));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_result_details.png");
  // The longest value, a top speed with three decimals and its unit, stays clear of the name.
  SceneObject* speed = details->GameObject()->Find("Panel/Times/Table/TopSpeed");
  ASSERT_NE(speed, nullptr);
  auto* name = speed->Find("Name")->GetComponent<UiText>();
  auto* mine = speed->Find("Player")->GetComponent<UiText>();
  ASSERT_NE(mine->Text().find("182.538"), std::string::npos) << mine->Text();
  const float nameEnd =
      name->GameObject()->GetComponent<UiRect>()->WorldRect().x0 + name->Measure(1000).x;
  EXPECT_LE(nameEnd, mine->GameObject()->GetComponent<UiRect>()->WorldRect().x0);
  Escape();
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  Click(screen->continueButton.get());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// Keys lead on from the result: an arrow (moving on from it, so down stays) or a first Return
// ring the way on that the race shows (continuing, or a real-time race's first way it can take),
// the next Return takes it.
TEST_F(RaceScreensTest, TheResultIsPassedByKeysFromTheWayOnItShows) {
  RunToResult();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  CanvasInputModule* input = Ui().InputModule();
  EXPECT_EQ(screen->SelectedItem.get(), screen->continueButton.get());
  Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
  EXPECT_EQ(input->Selected(), screen->continueButton.get());
  input->SetSelected(nullptr);
  // A real-time race without the search's fee starts from the lobby.
  auto stats = New<FullPlayerStatistics>();
  stats->Time = 11.2f;
  stats->RtmBetEntryFee = New<wire::RealtimeBet>();
  stats->RtmBetEntryFee->SetCash(500);
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::REALTIME_BET,
               false, true, true, true, nullptr);
  EXPECT_EQ(screen->SelectedItem.get(), screen->lobbyButton.get());
  screen->Init(&Race(), Race().PlayerStatistics.get(), Race().OpponentStatistics.get(),
               wire::EventType::CAR_SERIES, false, true, true, true, nullptr);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(input->Selected(), screen->continueButton.get());
  EXPECT_EQ(input->buttonHighlighter->CurrentItem(), screen->continueButton.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// With a pad the result comes up with its way on chosen and ringed with the pad's A, which
// takes it.
TEST_F(RaceScreensTest, APadPlayerFindsTheWayOnChosenWithItsButton) {
  ui::testing::VirtualPad pad(*input_, runtime_);
  ASSERT_TRUE(pad.Attached());
  pad.Press(SDL_CONTROLLER_BUTTON_GUIDE);
  for (int i = 0; i < 3000 && !Race().ResultShown(); ++i) pad.Frame();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen);
  for (int i = 0; i < 600 && !(screen->Shown() && Ui().IsInputEnabled()); ++i) pad.Frame();
  ASSERT_TRUE(screen->Shown());
  CanvasInputModule* input = Ui().InputModule();
  EXPECT_EQ(input->Selected(), screen->continueButton.get());
  pad.Press(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_EQ(input->buttonHighlighter->CurrentItem(), screen->continueButton.get());
  EXPECT_EQ(input->buttonHighlighter->HelpIcon(), "gamepad-A");
  EXPECT_TRUE(input->buttonHighlighter->GameObject()->ActiveInHierarchy());
  for (int i = 0; i < 600 && screen->intro->IsPlaying(); ++i) pad.Frame();
  pad.Press(SDL_CONTROLLER_BUTTON_A);
  for (int i = 0; i < 600 && Ui().CurrentSceneName() != "Lobby"; ++i) pad.Frame();
  EXPECT_EQ(Ui().CurrentSceneName(), "Lobby");
}

// The pad's B leaves the result as its way on does: back to the lobby.
TEST_F(RaceScreensTest, ThePadsBackLeavesTheResultForTheLobby) {
  ui::testing::VirtualPad pad(*input_, runtime_);
  ASSERT_TRUE(pad.Attached());
  for (int i = 0; i < 3000 && !Race().ResultShown(); ++i) pad.Frame();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen);
  for (int i = 0; i < 600 && !(screen->Shown() && Ui().IsInputEnabled()); ++i) pad.Frame();
  for (int i = 0; i < 600 && screen->intro->IsPlaying(); ++i) pad.Frame();
  pad.Press(SDL_CONTROLLER_BUTTON_B);
  for (int i = 0; i < 600 && Ui().CurrentSceneName() != "Lobby"; ++i) pad.Frame();
  EXPECT_EQ(Ui().CurrentSceneName(), "Lobby");
}

// Each card names the racer's team, or says there is none, and carries its car's class badge
// and rank on the car band; a card without a car shows neither.
TEST_F(RaceScreensTest, ResultCardsShowTheTeamAndTheCarsClassAndRank) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen);
  auto stats = New<FullPlayerStatistics>();
  stats->Time = 10.482f;
  stats->Winner = true;
  stats->TeamName = "Dusk Union";
  stats->PlayerCar = StockPlayerCar(7, wire::CarClass::MODERN_SPORTS, 612);
  // Six items won, three of them one stack: one row counts them all, instead of a row each.
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(New<wire::Prize>());
  award->CollectedPrize()->SetFunds(100);
  auto items = New<List<Ptr<wire::InventoryItem>>>();
  for (int i = 0; i < 4; ++i) {
    auto item = New<wire::InventoryItem>();
    item->SetId(i + 1);
    if (i == 3) item->SetAmount(3);
    items->Add(item);
  }
  award->SetCollectedInventoryItems(items);
  stats->AwardResult = New<wire::RaceAwardResult>();
  stats->AwardResult->SetRaceAwardIncludingBonusResult(award);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.917f;
  screen->Init(&Race(), stats.get(), opponent.get(), wire::EventType::CAREER, false, true, false,
               true, nullptr);
  int itemRows = 0;
  for (const auto& row : screen->rewardsList->Children()) {
    SceneObject* name = row->Find("Name");
    if (!row->ActiveSelf() || !name) continue;
    if (name->GetComponent<UiText>()->Text() == "Item") {
      ++itemRows;
      EXPECT_EQ(row->Find("Amount")->GetComponent<UiText>()->Text(), "+6");
    }
  }
  EXPECT_EQ(itemRows, 1);
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->raceResultPlayersView->opponentResultInfo.get();
  EXPECT_EQ(me->teamName->Text(), "Dusk Union");
  EXPECT_EQ(me->carRank->Text(), "<color=#F65C01><sprite name=\"gear\"></color>612");
  EXPECT_TRUE(me->carRank->GameObject()->ActiveSelf());
  ASSERT_TRUE(me->carClass->ActiveSelf());
  EXPECT_EQ(me->carClass->Find("Label")->GetComponent<UiText>()->Text(), "B");
  EXPECT_EQ(them->teamName->Text(), "No team");
  EXPECT_FALSE(them->carRank->GameObject()->ActiveSelf());
  EXPECT_FALSE(them->carClass->ActiveSelf());
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_result_cards.png");
}

TEST_F(RaceScreensTest, TheResultScreenWaitsHiddenFromTheSetUpAndGoesWithTheRace) {
  Frame();
  // Made while the race loads, put away and off the stack until the race ends.
  Ref<RaceResultScreen> made = Race().newRaceResultScreen;
  ASSERT_TRUE(made);
  EXPECT_FALSE(made->GameObject()->ActiveSelf());
  EXPECT_FALSE(Ui().DoesScreenExist<RaceResultScreen>());
  EXPECT_FALSE(Race().oldRaceResultScreen);
  ASSERT_TRUE(RunToResult());
  // The one made beforehand is the one that opens.
  ASSERT_TRUE(Until([&] { return made && made->Shown(); }));
  EXPECT_EQ(Ui().GetScreen<RaceResultScreen>(), made.get());
  // Clearing the race closes the open screen through the screen manager: off the stack, and
  // gone from the scene, where it stayed drawn over what opened next.
  Race().ClearRaceScene({});
  EXPECT_FALSE(Ui().DoesScreenExist<RaceResultScreen>());
  EXPECT_FALSE(Race().newRaceResultScreen);
  Frame();
  EXPECT_FALSE(made) << "the result screen outlived the race it was cleared with";
}

TEST_F(RaceScreensTest, OlderEventTypesMakeTheOlderPairAndARaceLeftEarlyLeavesNoneBehind) {
  Destroy(scene->raceObject.get());
  Destroy(scene->environment.get());
  Frame();
  auto car = vehicle::testing::MakeCar({250, 1300});
  scene = std::make_unique<RaceScene>(OpponentWithRun(nullptr), [&](TestTwoCarRace& r) {
    r.playerDesc = car;
    r.opponentDesc = car;
    r.RaceEventType = wire::EventType::RUMBLE;
  });
  Frame();
  Ref<RaceResultScreenController> older = Race().oldRaceResultScreen;
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->GameObject()->ActiveSelf());
  EXPECT_FALSE(Race().newRaceResultScreen);
  SceneObject* layer = older->GameObject()->Parent();
  ASSERT_TRUE(layer);
  EXPECT_TRUE(layer->GetComponentInChildren<RaceRewardsScreenController>(true));
  // Leaving before the end destroys the screens that were never opened.
  Destroy(scene->raceObject.get());
  Frame();
  EXPECT_FALSE(older);
  EXPECT_FALSE(layer->GetComponentInChildren<RaceRewardsScreenController>(true));
  EXPECT_FALSE(layer->GetComponentInChildren<RaceResultScreenController>(true));
}

TEST_F(RaceScreensTest, ARealTimeResultLeadsOnBySearchBriefingOrLobby) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->rtmNewSearchBtn && screen->rtmBriefingBtn && screen->lobbyButton);
  // An ordinary race has none of the real-time ways on.
  EXPECT_TRUE(screen->continueButton->ActiveSelf());
  EXPECT_FALSE(screen->rtmNewSearchBtn->ActiveSelf());
  EXPECT_FALSE(screen->lobbyButton->ActiveSelf());
  auto stats = New<FullPlayerStatistics>();
  stats->Time = 11.2f;
  stats->RtmBetEntryFee = New<wire::RealtimeBet>();
  stats->RtmBetEntryFee->SetCash(500);
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::REALTIME_BET,
               false, true, true, true, nullptr);
  EXPECT_FALSE(screen->continueButton->ActiveSelf());
  EXPECT_TRUE(screen->lobbyButton->ActiveSelf());
  EXPECT_TRUE(screen->rtmNewSearchBtn->ActiveSelf());
  EXPECT_FALSE(screen->rtmBriefingBtn->ActiveSelf());
  EXPECT_FALSE(screen->repairBtn->ActiveSelf());
  EXPECT_NE(screen->rtmBetNewSearchCost->Text().find("500"), std::string::npos);
  // Without the fee's cash the search cannot be used, and a press says why.
  EXPECT_FALSE(screen->rtmNewSearchBtn->GetComponent<UiButton>()->Interactable());
  screen->OnRestartRTM();
  bool ticked = false;
  auto tickers = DependencyInjector::Resolve<TickersManager>();
  if (tickers->Displayer() &&
      tickers->Displayer()->CurrentTicker().Message == Localize("labelNotEnoughFunds"))
    ticked = true;
  for (const auto& t : tickers->Queue()) ticked |= t.Message == Localize("labelNotEnoughFunds");
  EXPECT_TRUE(ticked);
  // A balance the server sent below zero counts as nothing: a free search stays open.
  Ptr<Settings> settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 7, "hash");
  profile->Thrift()->SetFunds(-5);
  settings->SetProfile(profile);
  stats->RtmBetEntryFee->SetCash(0);
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::REALTIME_BET,
               false, true, true, true, nullptr);
  EXPECT_TRUE(screen->rtmNewSearchBtn->GetComponent<UiButton>()->Interactable());
  settings->SetProfile(nullptr);
  stats->RtmBetEntryFee->SetCash(500);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  if (const char* shot = std::getenv("STREVO_RTM_RESULT_SHOT")) ui::SavePng(Render(), shot);
  // A finished league leads to its briefing instead.
  stats->HasCompletedRTMLeague = true;
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::REALTIME_BET,
               false, true, true, true, nullptr);
  EXPECT_FALSE(screen->rtmNewSearchBtn->ActiveSelf());
  EXPECT_TRUE(screen->rtmBriefingBtn->ActiveSelf());
  // Back to an ordinary race: the continue button again.
  screen->Init(&Race(), stats.get(), nullptr, wire::EventType::CAR_SERIES, false, true, true, true,
               nullptr);
  EXPECT_TRUE(screen->continueButton->ActiveSelf());
  EXPECT_FALSE(screen->lobbyButton->ActiveSelf());
  EXPECT_FALSE(screen->rtmBriefingBtn->ActiveSelf());
}

// The briefing that stands in for a finished league's new search is a way on: a press leaves
// the result as continuing does.
TEST_F(RaceScreensTest, AFinishedLeaguesBriefingButtonLeadsOnFromTheResult) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->rtmBriefingBtn);
  auto stats = New<FullPlayerStatistics>();
  stats->Time = 11.2f;
  stats->HasCompletedRTMLeague = true;
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::REALTIME_BET,
               false, true, true, true, nullptr);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->rtmBriefingBtn->ActiveInHierarchy());
  Click(screen->rtmBriefingBtn.get());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// On the newer result a bet race's cards show the league rating, counting from the old points
// with an arrow that says which way they go.
TEST_F(RaceScreensTest, ABetRaceCardCountsItsRatingWithAnArrowTheWayItGoes) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView);
  RaceResultOpponentInfo* card = screen->raceResultPlayersView->playerResultInfo.get();
  ASSERT_TRUE(card && card->rankGO && card->rankLabel && card->rankIcon &&
              card->changingArrowMarker);
  auto rating = [](int32_t points, wire::PlayerLeague league) {
    auto r = New<wire::LeagueLevelRating>();
    r->SetRating(points);
    r->SetPlayerLeague(league);
    r->SetPlayerLeagueLevel(wire::PlayerLeagueLevel::THREE);
    return r;
  };
  struct Case {
    int32_t before, after;
    wire::PlayerLeague from, to;
    UiColor arrow;
    float turn;
  };
  for (const Case& c : {Case{1480, 1525, wire::PlayerLeague::SILVER, wire::PlayerLeague::GOLD,
                             UiColor{0x00FF00FF}, -90},
                        Case{1525, 1490, wire::PlayerLeague::GOLD, wire::PlayerLeague::GOLD,
                             UiColor{0xFF0000FF}, 90}}) {
    auto stats = New<FullPlayerStatistics>();
    stats->Time = 11.2f;
    stats->Winner = true;
    stats->PreviousRating = rating(c.before, c.from);
    stats->Rating = rating(c.after, c.to);
    screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(),
                 wire::EventType::REALTIME_BET, false, true, true, true, nullptr);
    EXPECT_TRUE(card->rankGO->ActiveSelf());
    EXPECT_EQ(card->rankLabel->Text(), std::to_string(c.before));
    EXPECT_EQ(card->rankIcon->GetComponent<UiPicture>()->Picture(),
              "sprites/Main/" + stats->PreviousRating->IconName());
    Frames(10);
    ASSERT_TRUE(card->RankCounting());
    ASSERT_TRUE(card->changingArrowMarker->GameObject()->ActiveSelf());
    EXPECT_EQ(card->changingArrowMarker->Color(), c.arrow);
    EXPECT_FLOAT_EQ(card->changingArrowMarker->GameObject()->GetComponent<UiRect>()->rotation,
                    c.turn);
    if (c.before < c.after && std::getenv("STREVO_RTM_RATING_SHOT")) {
      Frames(40);
      ui::SavePng(Render(), std::getenv("STREVO_RTM_RATING_SHOT"));
    }
    ASSERT_TRUE(Until([&] { return !card->RankCounting(); }));
    EXPECT_EQ(card->rankLabel->Text(), std::to_string(c.after));
    EXPECT_FALSE(card->changingArrowMarker->GameObject()->ActiveSelf());
    EXPECT_EQ(card->rankIcon->GetComponent<UiPicture>()->Picture(),
              "sprites/Main/" + stats->Rating->IconName());
  }
  // An opponent without a rating shows none.
  RaceResultOpponentInfo* other = screen->raceResultPlayersView->opponentResultInfo.get();
  ASSERT_TRUE(other && other->rankGO);
  EXPECT_FALSE(Race().OpponentStatistics->Rating);
  EXPECT_FALSE(other->rankGO->ActiveSelf());
  // Other races keep the rating off the cards.
  auto plain = New<FullPlayerStatistics>();
  plain->Time = 11.2f;
  screen->Init(&Race(), plain.get(), Race().OpponentStatistics.get(), wire::EventType::CAR_SERIES,
               false, true, true, true, nullptr);
  EXPECT_FALSE(card->rankGO->ActiveSelf());
}

TEST_F(RaceScreensTest, TheLosersBadgeShowsTheTimeLostOrWhatFailed) {
  RunToResult();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView);
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->raceResultPlayersView->opponentResultInfo.get();
  ASSERT_TRUE(me && them && me->timeContainer && me->failTime && me->engineProblem);
  SceneObject* opponentWinner = them->GameObject()->Find("Face/Badge");
  SceneObject* playerWinner = me->GameObject()->Find("Face/Badge");
  ASSERT_TRUE(opponentWinner && playerWinner);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.5f;
  struct Case {
    bool blown, stalled;
    const char* shown;  // null: the badge is hidden
  };
  for (Case c :
       {Case{false, false, "+0.750"}, Case{true, false, nullptr}, Case{false, true, nullptr}}) {
    auto stats = New<FullPlayerStatistics>();
    stats->Time = 11.25f;
    stats->EngineBlown = c.blown;
    stats->EngineStalled = c.stalled;
    ShowCarSeriesResult(*screen, *stats, opponent.get());
    // The opponent won: its card carries the mark and goes on top.
    EXPECT_TRUE(them->IsWinner());
    EXPECT_TRUE(opponentWinner->ActiveSelf());
    EXPECT_FALSE(playerWinner->ActiveSelf());
    EXPECT_EQ(them->GameObject()->SiblingIndex(), 0);
    // Above the player's card while the cards come in and once they rest.
    auto top = [](Component* card) { return card->GetComponent<UiRect>()->WorldRect().y0; };
    Frames(3);
    ASSERT_TRUE(screen->intro->IsPlaying());
    EXPECT_LT(top(them), top(me));
    ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
    Frames(2);
    EXPECT_LT(top(them), top(me));
    if (const char* shot = std::getenv("STREVO_LOST_RESULT_SHOT"); shot && c.shown)
      ui::SavePng(Render(), shot);
    EXPECT_EQ(me->playerName->Text(), Localize("labelYou"));  // a player without a name yet
    EXPECT_EQ(me->timeContainer->ActiveSelf(), c.shown != nullptr);
    EXPECT_EQ(me->engineProblem->GameObject()->ActiveSelf(), c.shown == nullptr);
    if (c.shown) {
      EXPECT_EQ(me->failTime->Text(), std::string(c.shown) + "s");
    } else {
      EXPECT_EQ(me->engineProblem->Text(),
                Localize(c.blown ? "labelSRMEngineBlown" : "labelSRMStalled"));
    }
  }
  // A winner without a record has no badge.
  auto winner = New<FullPlayerStatistics>();
  winner->Time = 10.0f;
  winner->Winner = true;
  ShowCarSeriesResult(*screen, *winner, opponent.get());
  EXPECT_FALSE(me->timeContainer->ActiveSelf());
  EXPECT_FALSE(opponentWinner->ActiveSelf());
  EXPECT_TRUE(playerWinner->ActiveSelf());
  EXPECT_EQ(me->GameObject()->SiblingIndex(), 0);
  // A draw has no winner.
  winner->Winner = false;
  winner->Draw = true;
  ShowCarSeriesResult(*screen, *winner, opponent.get());
  EXPECT_FALSE(opponentWinner->ActiveSelf());
  EXPECT_FALSE(playerWinner->ActiveSelf());
  EXPECT_FALSE(me->IsWinner() || them->IsWinner());
  // Without a winning player the opponent's card leads, a draw too.
  EXPECT_EQ(them->GameObject()->SiblingIndex(), 0);
  // A loss against a run with no time ("n/a" on its card) crowns nobody.
  winner->Draw = false;
  auto timeless = New<FullStatistics>();
  screen->Init(&Race(), winner.get(), timeless.get(), wire::EventType::REALTIME_BET, false, true,
               false, true, nullptr);
  EXPECT_FALSE(them->IsWinner());
  EXPECT_FALSE(opponentWinner->ActiveSelf());
  EXPECT_FALSE(playerWinner->ActiveSelf());

  // A time hidden as invalid is not counted up by the entrance.
  them->Init(wire::EventType::CAR_SERIES, *opponent);
  EXPECT_TRUE(them->HasCountableTime());
  them->HideIncorrectData(false);
  EXPECT_FALSE(them->HasCountableTime());
  EXPECT_EQ(them->time->Text(), Localize("labelNA"));
}

// Whoever won, the winner's card is the big race-coloured one on top with the trophy in its
// WINNER badge and the chequer across its top right; the other racer's is the smaller dark one,
// its face drawn smaller and its time pale.
TEST_F(RaceScreensTest, TheWinnersCardIsTheBigOneWithTheTrophyAndTheChequer) {
  RunToResult();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView && screen->intro);
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->raceResultPlayersView->opponentResultInfo.get();
  ASSERT_TRUE(me && them);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.5f;
  opponent->PlayerId = 7;  // another player, so the rival's card has its like button
  auto rect = [](Component* c) { return c->GetComponent<UiRect>()->WorldRect(); };
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    auto stats = New<FullPlayerStatistics>();
    stats->Time = won ? 10.25f : 11.25f;
    stats->Winner = won;
    ShowCarSeriesResult(*screen, *stats, opponent.get());
    ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
    Frames(2);
    RaceResultOpponentInfo* winner = won ? me : them;
    RaceResultOpponentInfo* loser = won ? static_cast<RaceResultOpponentInfo*>(them) : me;
    const ui::Rect big = rect(winner), small = rect(loser);
    EXPECT_LT(big.y1, small.y0);
    EXPECT_GT(big.Height(), small.Height() * 1.3f);
    EXPECT_EQ(winner->GetComponent<UiPlate>()->fill, "race");
    EXPECT_EQ(loser->GetComponent<UiPlate>()->fill, "panel");
    // The badge carries the trophy, and the chequer shows on the winner's card alone.
    SceneObject* trophy = winner->GameObject()->Find("Face/Badge/Icon");
    ASSERT_TRUE(trophy);
    EXPECT_TRUE(trophy->ActiveInHierarchy());
    EXPECT_EQ(trophy->GetComponent<UiPicture>()->Picture(), "trophy");
    SceneObject* chequer = winner->GameObject()->Find("Chequer");
    ASSERT_TRUE(chequer);
    EXPECT_TRUE(chequer->ActiveInHierarchy());
    EXPECT_FALSE(loser->GameObject()->Find("Chequer")->ActiveInHierarchy());
    EXPECT_FALSE(loser->GameObject()->Find("Face/Badge")->ActiveInHierarchy());
    // The winner's time is the giant white figure, the loser's a smaller pale one.
    EXPECT_GT(winner->time->Mesh().font_size, loser->time->Mesh().font_size * 1.3f);
    EXPECT_NE(winner->time->Color(), loser->time->Color());
    // Drawn: the winner's card is pink along its top, the loser's dark blue.
    const ui::Image shot = Render();
    if (const char* path = std::getenv("STREVO_RESULT_CARDS_SHOT")) {
      ui::SavePng(shot, std::string(path) + (won ? "-won.png" : "-lost.png"));
    }
    auto pixel = [&](const ui::Rect& r) {
      const float scale = shot.width / Ui().Canvas()->CanvasSize().x;
      return shot.At(static_cast<int>((r.x0 + r.Width() * 0.62f) * scale),
                     static_cast<int>((r.y0 + 20) * scale));
    };
    const uint32_t pink = pixel(big), dark = pixel(small);
    EXPECT_GT(pink >> 24, 0x90u) << std::hex << pink;  // red
    EXPECT_LT(dark >> 24, 0x40u) << std::hex << dark;
    // The lower card's words are no smaller than the smallest text the game sets (24), with
    // every scale above them counted, and its badge stands clear of its band.
    int words = 0;
    for (UiText* text : loser->GameObject()->GetComponentsInChildren<UiText>()) {
      if (text->Text().empty()) continue;
      float scale = 1;
      for (SceneObject* o = text->GameObject(); o && o != loser->GameObject(); o = o->Parent()) {
        scale *= o->GetComponent<UiRect>()->scale.y;
      }
      EXPECT_GE(text->Mesh().font_size * scale, 24.0f)
          << text->GameObject()->Path() << " \"" << text->Text() << "\"";
      ++words;
    }
    EXPECT_GE(words, 2);  // at least the team and the time
    const ui::Rect band = rect(loser->GameObject()->Find("Band")->GetComponent<UiRect>());
    if (!won) EXPECT_LE(rect(me->timeContainer->GetComponent<UiRect>()).y1, band.y0 + 1);
    EXPECT_LE(rect(loser->time.get()).y1, band.y0 + 1);
    // The cards lean as one: the lower card's slanted sides go on from the upper one's, so it
    // sits to the left by the lean's slope times the drop between the two cards' middles.
    const float drop = (small.y0 + small.y1) / 2 - (big.y0 + big.y1) / 2;
    EXPECT_NEAR(big.x0 - small.x0, std::tan(12.0f * 3.14159265f / 180.0f) * drop, 2.0f);
    // The like button of another player's card stands clear of that card's car, whichever
    // card it is on.
    SceneObject* like = them->GameObject()->Find("Like");
    ASSERT_TRUE(like && like->ActiveInHierarchy());
    const ui::Rect button = rect(like->GetComponent<UiRect>());
    const ui::Rect car = rect(them->carImage->GameObject()->Parent()->GetComponent<UiRect>());
    EXPECT_TRUE(button.x0 >= car.x1 || button.y1 <= car.y0)
        << "like " << button.x0 << ".." << button.x1 << " car " << car.x0 << ".." << car.x1;
  }
}

// Each card's band leans with the card it lies on, on the winner's big card and the other
// racer's lower one alike: a band leaning about its own middle at the card's foot stood out past
// the card's right side and fell short of its left one.
TEST_F(RaceScreensTest, EachCardsBandLiesOnItsLeaningCard) {
  RunToResult();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView && screen->intro);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.5f;
  auto stats = New<FullPlayerStatistics>();
  stats->Time = 10.25f;
  stats->Winner = true;
  ShowCarSeriesResult(*screen, *stats, opponent.get());
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  Frames(2);
  for (RaceResultOpponentInfo* card :
       {static_cast<RaceResultOpponentInfo*>(screen->raceResultPlayersView->playerResultInfo.get()),
        static_cast<RaceResultOpponentInfo*>(
            screen->raceResultPlayersView->opponentResultInfo.get())}) {
    SCOPED_TRACE(card->GameObject()->Name());
    SceneObject* band = card->GameObject()->Find("Band");
    ASSERT_NE(band, nullptr);
    ui::testing::ExpectLiesAcrossLeaning(*card->GetComponent<UiPlate>(),
                                         *band->GetComponent<UiPlate>());
  }
}

// A won race's awards are already in the profile as the result opens: the top bar keeps the
// wallet from before the race's end while the total counts up, and counts up to the profile's
// once the total has landed; leaving before then shows the profile's wallet at once.
TEST_F(RaceScreensTest, TheTopBarsWalletWaitsForTheTotalToCountUpBeforeCountingUpItself) {
  // The race's end goes with 1,000 in the wallet.
  RaceResultScreen* screen = ResultWithWallet(1000);
  ASSERT_NE(screen, nullptr);
  TopPanel* bar = Ui().GetTopPanel();
  const auto before = Race().WalletBeforeEnd();
  ASSERT_EQ(before->first, 1000);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.5f;
  for (bool leaveEarly : {false, true}) {
    SCOPED_TRACE(leaveEarly ? "left before the total landed" : "stayed");
    // The end's answer paid 100 into the profile, and the bar shows the profile's.
    profile_->SetFunds(before->first + 100);
    bar->UpdateProfileInfo(profile_);
    auto stats = WonWithCollectedFunds(100);
    ShowCarSeriesResult(*screen, *stats, opponent.get());
    if (!screen->Shown()) Ui().Open(screen);
    Frame();
    ASSERT_TRUE(screen->intro->IsPlaying());
    EXPECT_EQ(BarWallet(), before->first) << "the wallet waits for the total";
    // A profile update meanwhile leaves it waiting.
    bar->UpdateProfileInfo(profile_);
    EXPECT_EQ(BarWallet(), before->first);
    if (leaveEarly) {
      screen->CloseScreen();
      EXPECT_TRUE(Until([&] { return BarWallet() == before->first + 100; }))
          << "left, the bar shows " << BarWallet();
      break;
    }
    int64_t highest = BarWallet();
    while (screen->intro->IsPlaying()) {
      EXPECT_EQ(BarWallet(), before->first)
          << "shown " << screen->rewardsView->totalCashCount->Text();
      Frame();
    }
    ASSERT_TRUE(Until([&] {
      highest = std::max(highest, BarWallet());
      return BarWallet() == before->first + 100;
    })) << "the wallet counted up to the profile's";
    EXPECT_EQ(highest, before->first + 100);
  }
}

// A race that paid an item shows its prize popup over the top bar, with the wallet as it now is,
// before the result opens: the result's count then holds the bar there, never going back to the
// wallet from before the race's end.
TEST_F(RaceScreensTest, AfterThePrizePopupsTheTopBarsWalletNeverGoesBackToBeforeTheRace) {
  RaceResultScreen* screen = ResultWithWallet(0);
  ASSERT_NE(screen, nullptr);
  TopPanel* bar = Ui().GetTopPanel();
  const int64_t before = Race().WalletBeforeEnd()->first;
  profile_->SetFunds(static_cast<int32_t>(before + 110));
  bar->UpdateProfileInfo(profile_);
  bool resultAsked = false;
  Race().OpenPrizeBoxThen(true, {{&Race(), [&] { resultAsked = true; }}});
  ASSERT_TRUE(resultAsked);
  EXPECT_EQ(Race().WalletBeforeEnd()->first, before + 110);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.5f;
  auto stats = WonWithCollectedFunds(110);
  ShowCarSeriesResult(*screen, *stats, opponent.get());
  if (!screen->Shown()) Ui().Open(screen);
  int64_t lowest = BarWallet();
  do {
    lowest = std::min(lowest, BarWallet());
    Frame();
  } while (screen->intro->IsPlaying());
  Frames(2);
  EXPECT_EQ(lowest, before + 110) << "the wallet went back under the popup's";
  EXPECT_EQ(BarWallet(), before + 110);
}

// A ticker that comes in over the result (a race pass tier reached, say) hangs over the awards
// panel's title, clear of the winner's badge, both cards' names, times, cars and bands, the
// award rows and the way on.
TEST_F(RaceScreensTest, ATickerOverTheResultLeavesTheWinnersBadgeAndTheCardsClear) {
  RunToResult();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView && screen->intro);
  auto opponent = New<FullStatistics>();
  opponent->Time = 10.5f;
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    auto stats = WonWithCollectedFunds(100);
    stats->Time = won ? 10.25f : 11.25f;
    stats->Winner = won;
    ShowCarSeriesResult(*screen, *stats, opponent.get());
    ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
    Ticker* ticker = Ui().GetTicker();
    ASSERT_NE(ticker, nullptr);
    ticker->Show(
        TickerConfigBuilder().AddHeader("RACE PASS").AddMessage("New tier reached!").Config());
    ASSERT_TRUE(Until([&] { return ticker->GetState() == Ticker::State::OpenIdle; }));
    Ui().Canvas()->Rebuild();
    const ui::Rect banner = ticker->banner->WorldRect();
    const glm::vec2 canvas = Ui().Canvas()->CanvasSize();
    EXPECT_GE(banner.x0, 0.0f);
    EXPECT_LE(banner.x1, canvas.x);
    int checked = 0;
    auto clear = [&](SceneObject* o) {
      if (!o || !o->ActiveInHierarchy()) return;
      const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
      ++checked;
      EXPECT_FALSE(banner.x0 < r.x1 && r.x0 < banner.x1 && banner.y0 < r.y1 && r.y0 < banner.y1)
          << "the ticker lies over " << o->Path();
    };
    for (RaceResultOpponentInfo* card : {static_cast<RaceResultOpponentInfo*>(
                                             screen->raceResultPlayersView->playerResultInfo.get()),
                                         screen->raceResultPlayersView->opponentResultInfo.get()}) {
      for (const char* path : {"Face/Badge", "Face/Name", "Face/Team", "Face/Time", "Face/Avatar",
                               "Face/Car", "Face/Record", "Band"})
        clear(card->GameObject()->Find(path));
    }
    for (const auto& row : screen->rewardsList->Children()) clear(row.get());
    clear(screen->GameObject()->Find("Rewards/Total"));
    clear(screen->continueButton.get());
    EXPECT_GE(checked, 14);
    ticker->CloseImmidiate();
    Frames(2);
  }
}

// A ticker that came in while the race was still on top (the race's end answer completing a
// race pass quest, as it does before the result comes up) moves to the result's place once the
// result is on top, clear of the winner's badge and picture.
TEST_F(RaceScreensTest, ATickerShownBeforeTheResultCameUpMovesClearOfTheWinnersBadge) {
  Ticker* ticker = ShowStayingTicker("RACE PASS", "Quest complete: Race 3 times over 1/4 mile");
  ASSERT_NE(ticker, nullptr);
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView && screen->intro);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  ASSERT_NE(ticker->GetState(), Ticker::State::Closed);
  Frames(2);
  Ui().Canvas()->Rebuild();
  const ui::Rect banner = ticker->banner->WorldRect();
  auto* winner = static_cast<RaceResultOpponentInfo*>(
      Race().PlayerStatistics->Winner ? screen->raceResultPlayersView->playerResultInfo.get()
                                      : screen->raceResultPlayersView->opponentResultInfo.get());
  for (const char* path : {"Face/Badge", "Face/Avatar"}) {
    SceneObject* o = winner->GameObject()->Find(path);
    ASSERT_NE(o, nullptr) << path;
    const ui::Rect r = o->GetComponent<UiRect>()->WorldRect();
    EXPECT_FALSE(banner.x0 < r.x1 && r.x0 < banner.x1 && banner.y0 < r.y1 && r.y0 < banner.y1)
        << "the ticker lies over " << o->Path() << " banner " << banner.x0 << ".." << banner.x1
        << " " << banner.y0 << ".." << banner.y1 << " object " << r.x0 << ".." << r.x1 << " "
        << r.y0 << ".." << r.y1;
  }
  ticker->CloseImmidiate();
}

// A card filled for a later race while the entrance of the earlier one still counts shows the
// later race's figures: a rival without a time reads n/a, not the time the earlier rival ran,
// and each time counts to its own value.
TEST_F(RaceScreensTest, ACardFilledAgainShowsTheLaterRaceAndNotTheEarlierTime) {
  RunToResult();
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->intro && screen->raceResultPlayersView);
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->raceResultPlayersView->opponentResultInfo.get();
  ASSERT_TRUE(me && them && me->time && them->time);
  auto earlier = New<FullPlayerStatistics>();
  earlier->Time = 11.25f;
  auto timed = New<FullStatistics>();
  timed->Time = 10.5f;
  ShowCarSeriesResult(*screen, *earlier, timed.get());
  Frames(3);
  ASSERT_TRUE(screen->intro->IsPlaying());
  auto later = New<FullPlayerStatistics>();
  later->Time = 12.125f;
  auto timeless = New<FullStatistics>();
  ShowCarSeriesResult(*screen, *later, timeless.get());
  EXPECT_EQ(them->time->Text(), Localize("labelNA"));
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  Frames(2);
  EXPECT_EQ(them->time->Text(), Localize("labelNA"));
  EXPECT_EQ(me->time->Text(), me->FormatTime(12.125f));
}

TEST_F(RaceScreensTest, TheCareerFunnelCountsAStageCompletingWinAsThatStagesLastRace) {
  auto settings = DependencyInjector::Resolve<Settings>();
  auto profile = New<Profile>(settings.get(), 3, "hash");
  profile->Career = New<wire::Career>();
  profile->Career->SetCurrentStageNr(2);
  profile->Career->SetCurrentRaceNr(4);
  int stage = 0, race = 0;
  RaceResultScreen::CareerPosition(*profile, false, stage, race);
  EXPECT_EQ(std::pair(stage, race), std::pair(3, 5));
  RaceResultScreen::CareerPosition(*profile, true, stage, race);
  EXPECT_EQ(std::pair(stage, race), std::pair(3, 4));
  // The win finished stage 2 (of seven races): the career already stands at stage 3, race 0.
  profile->Career->SetCurrentRaceNr(0);
  profile->Session->CareerPrevStage = New<wire::CareerStageInfo>();
  profile->Session->CareerPrevStage->SetRaces(New<List<Ptr<wire::CareerRaceInfo>>>());
  for (int i = 0; i < 7; ++i)
    profile->Session->CareerPrevStage->Races()->Add(New<wire::CareerRaceInfo>());
  RaceResultScreen::CareerPosition(*profile, true, stage, race);
  EXPECT_EQ(std::pair(stage, race), std::pair(2, 7));
}

TEST_F(RaceScreensTest, TheRaceKnowsTheCarsRecordAndTheOpponentsIdentity) {
  Destroy(scene->raceObject.get());
  Destroy(scene->environment.get());
  Frame();
  Ptr<wire::OpponentGame> game = OpponentWithRun(nullptr);
  game->SetOpponent(New<wire::Opponent>());
  game->Opponent()->SetName("Vex_77");
  game->Opponent()->SetId(42);
  game->Opponent()->SetTeamName("Dusk Union");
  game->Opponent()->SetCountryId(7);
  auto car = vehicle::testing::MakeCar({250, 1300});
  scene = std::make_unique<RaceScene>(game, [&](TestTwoCarRace& r) {
    r.playerDesc = car;
    r.opponentDesc = car;
  });
  Frame();
  // The car's best quarter mile so far, in thousandths.
  auto record = New<wire::PlayerCar>();
  record->SetRecords(New<Map<wire::Distance, Ptr<wire::PlayerCarRecords>>>());
  auto best = New<wire::PlayerCarRecords>();
  best->SetBestTime(12345);
  best->SetTopSpeed(251500);
  record->Records()->Set(wire::Distance::DISTANCE_1_4, best);
  Race().PlayerCar = New<PlayerCar>(record, nullptr);
  ASSERT_TRUE(Until([&] { return Race().Tick() > Race().RaceStartTick; }));
  EXPECT_FLOAT_EQ(Race().PlayerStatistics->OldRecord, 12.345f);
  EXPECT_FLOAT_EQ(Race().PlayerStatistics->OldTopSpeed, 251.5f);
  FullStatistics* opponent = Race().OpponentStatistics.get();
  ASSERT_TRUE(opponent);
  EXPECT_EQ(opponent->PlayerName, "Vex_77");
  EXPECT_EQ(opponent->PlayerId, 42);
  EXPECT_EQ(opponent->TeamName, "Dusk Union");
  EXPECT_EQ(opponent->CountryIcon, "country_7");
}

Ptr<Texture2D> Portrait(uint8_t red) {
  auto t = New<Texture2D>(8, 8);
  t->SetPixels32(std::vector<Color32>(64, Color32{red, 40, 40, 255}));
  t->Apply(false, false);
  return t;
}

TEST_F(RaceScreensTest, ResultCardsShowBothCarsAndEachPortraitThatLoaded) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView);
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  RaceResultOpponentInfo* them = screen->raceResultPlayersView->opponentResultInfo.get();
  ASSERT_TRUE(me && them && me->carImage && them->carImage);
  EXPECT_FALSE(me->carImage->Picture().empty());
  EXPECT_FALSE(them->carImage->Picture().empty());
  ASSERT_TRUE(me->avatar && them->avatar);
  // A portrait arriving for one racer leaves the other card as it was.
  const std::string opponentBefore = them->avatar->Picture();
  Ptr<Texture2D> player = Portrait(200);
  screen->SetAvatars(player, nullptr);
  const std::string playerShown = me->avatar->Picture();
  EXPECT_NE(playerShown, "account");
  EXPECT_EQ(them->avatar->Picture(), opponentBefore);
  Ptr<Texture2D> opponent = Portrait(90);
  screen->SetAvatars(nullptr, opponent);
  EXPECT_EQ(me->avatar->Picture(), playerShown);
  EXPECT_NE(them->avatar->Picture(), opponentBefore);
  EXPECT_NE(them->avatar->Picture(), playerShown);
}

// The entrance brings the cards in first and then slides each car into its card: a car stands
// unseen while the cards come, but with its picture on it from the result's first frame, so
// that it comes in whole.
TEST_F(RaceScreensTest, TheCarsSlideInAfterTheCardsWithTheirPicturesOnFromTheFirstFrame) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView && screen->intro);
  ASSERT_TRUE(screen->intro->IsPlaying());
  RaceResultPlayerInfo* me = screen->raceResultPlayersView->playerResultInfo.get();
  ASSERT_TRUE(me && me->carImage && me->CarArea());
  UiRect* car = me->CarArea();
  EXPECT_FALSE(me->carImage->Picture().empty()) << "the car's picture waits for the intro";
  EXPECT_FLOAT_EQ(car->Alpha(), 0) << "the car comes in after the cards";
  bool cameIn = false;
  for (int i = 0; i < 600 && screen->intro->IsPlaying(); ++i) {
    Frame();
    if (car->Alpha() > 0 && car->Alpha() < 1) {
      cameIn = true;
      EXPECT_FALSE(me->carImage->Picture().empty());
    }
  }
  EXPECT_TRUE(cameIn) << "the car fades in over frames";
  EXPECT_FALSE(screen->intro->IsPlaying());
  EXPECT_FLOAT_EQ(car->Alpha(), 1);
}

TEST_F(RaceScreensTest, AWatchedDoubleRewardHidesTheOfferAndCountsTheTotalUp) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->rewardsView && screen->adButton);
  RaceRewardsView* view = screen->rewardsView.get();
  auto stats = WonWithCollectedFunds(1000);
  ShowCarSeriesResult(*screen, *stats, nullptr);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying(); }));
  const int total = screen->Total();
  // The video's reward arrives: the offer goes, the total counts up by the collected cash.
  view->videoAdGo->SetActive(true);
  auto reward = New<wire::Prize>();
  reward->SetFunds(600);
  auto collected = New<wire::PrizeAwardResult>();
  collected->SetCollectedPrize(reward);
  auto response = New<wire::VideoOfferOrderConfirmResponse>();
  response->SetAward(collected);
  screen->OnVideoOfferSuccess(response);
  EXPECT_TRUE(view->VideoOfferWatched);
  EXPECT_FALSE(view->videoAdGo->ActiveSelf());
  ASSERT_TRUE(
      Until([&] { return screen->totalText->Text() == RaceRewardsView::CashTotal(total + 600); }));
  // A confirmation without an award still ends the offer and leaves the total.
  view->videoAdGo->SetActive(true);
  screen->OnVideoOfferSuccess(New<wire::VideoOfferOrderConfirmResponse>());
  EXPECT_FALSE(view->videoAdGo->ActiveSelf());
  Frames(60);
  EXPECT_EQ(screen->totalText->Text(), RaceRewardsView::CashTotal(total + 600));
  // Leaving with no reminder due closes the screen on the way to the lobby.
  Click(screen->continueButton.get());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// Video offers as on a phone, where the ad network runs: the videos started are counted, and
// the order each would confirm is the one the manager holds.
class PhoneVideoOffers : public VideoOffersManager {
 public:
  int started = 0;
  bool supported = true;
  bool IsSupported() override { return supported; }
  // The server confirms the running video with this answer.
  void Confirm(const Ptr<wire::VideoOfferOrderConfirmResponse>& response) {
    onSuccess_.Fire(response);
    Reset(true);
  }

 protected:
  void ActivateInternal() override { ++started; }
};

// The phone's video service in place, with the double-reward video switched on in the
// configuration, adding `percent` per cent of the race prize.
Ptr<PhoneVideoOffers> OfferDoubleRewardVideo(Settings& settings, int32_t percent) {
  auto videos = New<wire::VideoOfferConfig>();
  videos->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
  auto entry = New<wire::VideoOfferTypeConfig>();
  entry->SetType(wire::VideoOfferType::FREE_MANAGER_USE);
  entry->SetActive(true);
  entry->SetRaceAwardInPercent(percent);
  videos->TypeConfigs()->Set(wire::VideoOfferType::FREE_MANAGER_USE, entry);
  settings.Config()->GetThriftData()->SetVideoOfferConfig(videos);
  auto offers = New<PhoneVideoOffers>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(offers);
  return offers;
}

// The double-reward button of either result screen starts the video for the car that raced and
// the race's event type, so that the server doubles that race's reward.
TEST_F(RaceScreensTest, TheDoubleRewardButtonStartsTheVideoForTheCarAndTheRace) {
  ASSERT_TRUE(RunToResult());
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  // Past the first races, which offer no videos.
  settings->Profile()->Career = New<wire::Career>();
  settings->Profile()->Career->SetCurrentStageNr(9);
  auto car = New<wire::PlayerCar>();
  car->SetId(41);
  settings->Profile()->PlayerCars->Add(car);
  auto offers = OfferDoubleRewardVideo(*settings, 100);

  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->adButton && screen->rewardsView);
  // The awards panel, made with the race, asks the phone's video service from now on.
  DependencyInjector::InjectObject(*screen->rewardsView);
  auto stats = WonWithCollectedFunds(1000);
  ShowCarSeriesResult(*screen, *stats, nullptr);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->adButton->ActiveInHierarchy());
  Click(screen->adButton.get());
  ASSERT_TRUE(Until([&] { return offers->started > 0; }));
  EXPECT_EQ(offers->started, 1);
  const auto& order = offers->ConfirmRequest();
  ASSERT_TRUE(order);
  EXPECT_EQ(order->Type(), wire::VideoOfferType::FREE_MANAGER_USE);
  EXPECT_EQ(order->PlayerCarId(), 41);
  ASSERT_TRUE(order->HasEventType());
  EXPECT_EQ(order->EventType(), wire::EventType::CAR_SERIES);
}

// The older awards screen offers the double-reward video on its own row after a won race, on
// either kind of award record: the row reads what the video adds (the race prize times the
// offer's percentage), a click or Return on it starts the video for the car and the race, and the
// confirmed reward counts the total up by that much. A lost race offers nothing.
TEST_F(RaceScreensTest, TheOlderAwardsScreenOffersTheDoubleRewardVideoOnItsRow) {
  ASSERT_TRUE(RunToResult());
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  auto car = New<wire::PlayerCar>();
  car->SetId(41);
  settings->Profile()->PlayerCars->Add(car);
  auto offers = OfferDoubleRewardVideo(*settings, 100);

  auto olderAwards = [](bool won) {
    auto stats = New<FullPlayerStatistics>();
    stats->Winner = won;
    auto awards = New<wire::RaceAwards>();
    awards->SetOriginalFunds(800);
    awards->SetTotalFunds(800);
    stats->Awards = awards;
    return stats;
  };
  struct Case {
    const char* name;
    Ptr<FullPlayerStatistics> stats;
    bool offered;
    const char* adds;
    bool byKeys;
  } cases[] = {
      {"award result, won, by mouse", WonWithCollectedFunds(1000), true, "1000", false},
      {"older record, won, by keys", olderAwards(true), true, "800", true},
      {"older record, lost", olderAwards(false), false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    offers->started = 0;
    auto* older = Ui().Open<RaceRewardsScreenController>();
    ASSERT_TRUE(older && older->rewardsView);
    older->Init(&Race(), c.stats.get(), wire::EventType::DRIFT_SEASON, true);
    ASSERT_TRUE(Until([&] { return older->Shown() && Ui().IsInputEnabled(); }));
    SceneObject* row = older->rewardsView->videoAdGo.get();
    ASSERT_TRUE(row);
    ASSERT_EQ(row->ActiveInHierarchy(), c.offered);
    if (c.offered) {
      const std::string adds = older->moneyVideoAdBonus->Text();
      EXPECT_NE(adds.find(c.adds), std::string::npos) << adds;
      EXPECT_EQ(adds.rfind('~', 0), 0u) << "about what the video adds: " << adds;
      // The play mark stands clear of the caption, which is drawn whole.
      Ui().Canvas()->Rebuild();
      const ui::Rect play = row->Find("Play")->GetComponent<UiRect>()->WorldRect();
      const ui::Rect name = row->Find("Name")->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(play.x1 <= name.x0 || play.x0 >= name.x1);
      EXPECT_FALSE(row->Find("Name")->GetComponent<UiText>()->Mesh().truncated);
      const int total = older->TotalFunds();
      if (c.byKeys) {
        // Up from the way on reaches the row, down goes back, and Return on it plays the video.
        CanvasInputModule* input = Ui().InputModule();
        input->SetSelected(older->continueBtn.get());
        Tap(SDL_SCANCODE_UP, SDLK_UP);
        ASSERT_EQ(input->Selected(), row);
        Tap(SDL_SCANCODE_DOWN, SDLK_DOWN);
        ASSERT_EQ(input->Selected(), older->continueBtn.get());
        Tap(SDL_SCANCODE_UP, SDLK_UP);
        Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      } else {
        Click(row);
      }
      ASSERT_TRUE(Until([&] { return offers->started > 0; }));
      EXPECT_EQ(offers->started, 1);
      const auto& order = offers->ConfirmRequest();
      ASSERT_TRUE(order);
      EXPECT_EQ(order->Type(), wire::VideoOfferType::FREE_MANAGER_USE);
      EXPECT_EQ(order->PlayerCarId(), 41);
      EXPECT_EQ(order->EventType(), wire::EventType::DRIFT_SEASON);
      auto prize = New<wire::Prize>();
      prize->SetFunds(std::stoi(c.adds));
      auto award = New<wire::PrizeAwardResult>();
      award->SetCollectedPrize(prize);
      auto answer = New<wire::VideoOfferOrderConfirmResponse>();
      answer->SetAward(award);
      offers->Confirm(answer);
      EXPECT_TRUE(older->VideoOfferWatched());
      EXPECT_FALSE(row->ActiveSelf());
      // The keys stood on the row, which has gone: they go on from the way on.
      if (c.byKeys) EXPECT_EQ(Ui().InputModule()->Selected(), older->continueBtn.get());
      EXPECT_TRUE(older->videoWatchedImage->ActiveSelf());
      UiText* mark = older->videoWatchedImage->GetComponent<UiText>();
      ASSERT_TRUE(mark);
      EXPECT_TRUE(Until([&] { return mark->Text() == Localize("labelPrizeDoubled"); }))
          << mark->Text();
      Ui().Canvas()->Rebuild();
      EXPECT_FALSE(mark->Mesh().truncated) << "drawn cut short";
      const std::string doubled = std::to_string(total + std::stoi(c.adds));
      UiText* shown = older->rewardsView->totalCashCount.get();
      ASSERT_TRUE(shown);
      EXPECT_TRUE(Until([&] { return shown->Text().find(doubled) != std::string::npos; }))
          << shown->Text();
    }
    older->CloseScreen({});
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RaceRewardsScreenController>(); }));
  }
}

// The double-reward video's prize lands in the profile before either result screen's total has
// counted it in: the top bar keeps the wallet it showed while the video plays and the total
// counts, and then counts up to the profile's. A video that cannot play holds nothing.
TEST_F(RaceScreensTest, TheTopBarsWalletWaitsForTheVideosPrizeToBeCountedIn) {
  ASSERT_TRUE(RunToResult());
  auto settings = DependencyInjector::Resolve<Settings>();
  Ptr<Profile> profile = UseProfile(5);
  // Past the first races, which offer no videos.
  profile->Career = New<wire::Career>();
  profile->Career->SetCurrentStageNr(9);
  auto car = New<wire::PlayerCar>();
  car->SetId(41);
  profile->PlayerCars->Add(car);
  auto offers = OfferDoubleRewardVideo(*settings, 100);
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel);
  auto answer = New<wire::VideoOfferOrderConfirmResponse>();
  answer->SetAward(New<wire::PrizeAwardResult>());
  answer->Award()->SetCollectedPrize(New<wire::Prize>());
  answer->Award()->CollectedPrize()->SetFunds(1000);
  auto stats = WonWithCollectedFunds(1000);
  for (bool older : {true, false}) {
    SCOPED_TRACE(older ? "older rewards screen" : "result screen");
    profile->SetFunds(1000);
    bar->UpdateProfileInfo(profile);
    offers->started = 0;
    RaceRewardsView* view = nullptr;
    SceneObject* video = nullptr;
    RaceRewardsScreenController* rewards = nullptr;
    if (older) {
      rewards = Ui().Open<RaceRewardsScreenController>();
      ASSERT_TRUE(rewards && rewards->rewardsView);
      rewards->Init(&Race(), stats.get(), wire::EventType::DRIFT_SEASON, true);
      ASSERT_TRUE(Until([&] { return rewards->Shown() && Ui().IsInputEnabled(); }));
      view = rewards->rewardsView.get();
      video = view->videoAdGo.get();
    } else {
      auto* screen = Ui().GetScreen<RaceResultScreen>();
      ASSERT_TRUE(screen && screen->adButton && screen->rewardsView);
      DependencyInjector::InjectObject(*screen->rewardsView);
      ShowCarSeriesResult(*screen, *stats, nullptr);
      ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
      view = screen->rewardsView.get();
      video = screen->adButton.get();
    }
    ASSERT_TRUE(view && view->totalCashAutoCount && video && video->ActiveInHierarchy());
    ASSERT_EQ(BarWallet(), 1000);
    CanvasInputModule* input = Ui().InputModule();
    if (older) {
      Click(video);
    } else {
      // By keys: Return on the double-reward button, the first only showing the ring there.
      input->SetSelected(video);
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
      EXPECT_EQ(offers->started, 0) << "the first Return started the video unseen";
      Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
    }
    ASSERT_TRUE(Until([&] { return offers->started > 0; }));
    // The server's answer pays the prize into the profile, and the bar hears of it at once.
    profile->SetFunds(2000);
    bar->UpdateProfileInfo(profile);
    EXPECT_EQ(BarWallet(), 1000) << "the wallet waits while the video plays";
    offers->Confirm(answer);
    if (!older) {
      // The button the keys stood on has gone: they go on from the way on.
      auto* screen = Ui().GetScreen<RaceResultScreen>();
      EXPECT_EQ(input->Selected(), screen->continueButton.get());
    }
    ASSERT_TRUE(view->totalCashAutoCount->Playing());
    int64_t highest = BarWallet();
    while (view->totalCashAutoCount->Playing()) {
      EXPECT_EQ(BarWallet(), 1000) << "the total shows " << view->totalCashCount->Text();
      Frame();
    }
    EXPECT_TRUE(Until([&] {
      highest = std::max(highest, BarWallet());
      return BarWallet() == 2000;
    })) << "the wallet counted up to the profile's, shown "
        << BarWallet();
    EXPECT_EQ(highest, 2000);
    if (rewards) {
      rewards->CloseScreen({});
      ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RaceRewardsScreenController>(); }));
    }
  }
  // A video that cannot play leaves the wallet free: a later payment shows at once.
  offers->supported = false;
  auto* rewards = Ui().Open<RaceRewardsScreenController>();
  ASSERT_TRUE(rewards);
  rewards->Init(&Race(), stats.get(), wire::EventType::DRIFT_SEASON, true);
  ASSERT_TRUE(Until([&] { return rewards->Shown() && Ui().IsInputEnabled(); }));
  Click(rewards->rewardsView->videoAdGo.get());
  profile->SetFunds(2500);
  bar->UpdateProfileInfo(profile);
  EXPECT_EQ(BarWallet(), 2500);
  rewards->CloseScreen({});
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RaceRewardsScreenController>(); }));
}

// The tuning button leads straight on to the race's next step: no interstitial comes between
// the result and the tuning, even when one is due.
TEST_F(RaceScreensTest, TheTuningButtonLeadsOnWithoutAnInterstitial) {
  ASSERT_TRUE(RunToResult());
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  settings->Profile()->Career = New<wire::Career>();
  settings->Profile()->Career->SetCurrentStageNr(9);
  auto videos = New<wire::VideoOfferConfig>();
  videos->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
  auto entry = New<wire::VideoOfferTypeConfig>();
  entry->SetType(wire::VideoOfferType::RACE_RESULT);
  entry->SetActive(true);
  entry->SetInterstitial(true);
  entry->SetActionPerRaces(0);
  videos->TypeConfigs()->Set(wire::VideoOfferType::RACE_RESULT, entry);
  settings->Config()->GetThriftData()->SetVideoOfferConfig(videos);
  auto offers = New<PhoneVideoOffers>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(offers);
  ASSERT_TRUE(AdsInvoker::IsInterstitialAvailable(*settings));

  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->tuningButton && screen->rewardsView);
  DependencyInjector::InjectObject(*screen->rewardsView);
  auto stats = New<FullPlayerStatistics>();
  stats->Time = Race().PlayerStatistics->Time;
  stats->Winner = true;
  screen->EnableTuningButton();
  screen->Init(&Race(), stats.get(), nullptr, wire::EventType::CAR_SERIES, false, true, false,
               false, nullptr);
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->tuningButton->ActiveInHierarchy());
  Click(screen->tuningButton.get());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
  EXPECT_EQ(offers->started, 0);
}

// Each race whose result shows counts once towards the result interstitial: the run driven to
// the line, the one whose engine blew on the way and the one whose engine stalled alike.
TEST_F(RaceScreensTest, EveryRaceCountsOnceTowardsTheResultInterstitial) {
  auto settings = DependencyInjector::Resolve<Settings>();
  settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
  auto videos = New<wire::VideoOfferConfig>();
  videos->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
  auto entry = New<wire::VideoOfferTypeConfig>();
  entry->SetType(wire::VideoOfferType::RACE_RESULT);
  entry->SetActive(true);
  entry->SetInterstitial(true);
  entry->SetActionPerRaces(10);
  videos->TypeConfigs()->Set(wire::VideoOfferType::RACE_RESULT, entry);
  settings->Config()->GetThriftData()->SetVideoOfferConfig(videos);
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<PhoneVideoOffers>());
  CrossSessionData& counters = *settings->Profile()->CrossSessionData;
  counters.SetRacesForAdEnded(0);
  ASSERT_TRUE(RunToResult());
  ASSERT_TRUE(Race().sentDetails && !Race().sentDetails->Dnf());
  EXPECT_EQ(counters.RacesForAdEnded(), 1);

  // A car that blows its engine when revved: the race ends without finishing.
  scene.reset();
  runtime_.NewScene("RaceTest");
  auto stock = New<wire::Car>();
  stock->SetId(7);
  stock->SetDetails(New<wire::CarDetails>());
  stock->Details()->SetRevLimiter(4000);
  auto cars = New<Cars>();
  cars->AddCar(New<Cars::Car>(stock));
  auto record = New<wire::PlayerCar>();
  record->SetCarId(7);
  record->SetDetails(New<wire::CarDetails>());
  record->Details()->SetDurability(100000);
  auto fragile = New<::PlayerCar>(record, cars);
  auto car = vehicle::testing::MakeCar({250, 1300});
  scene = std::make_unique<RaceScene>(OpponentWithRun(nullptr), [&](TestTwoCarRace& r) {
    r.playerDesc = car;
    r.opponentDesc = car;
    r.PlayerCar = fragile;
  });
  for (int i = 0; i < 6000 && !Race().ResultShown(); ++i) Frame();
  ASSERT_TRUE(Race().ResultShown());
  ASSERT_TRUE(Race().sentDetails && Race().sentDetails->Dnf());
  EXPECT_EQ(counters.RacesForAdEnded(), 2);

  // A stalled engine shows its result without an end report: it counts once too.
  scene.reset();
  runtime_.NewScene("RaceTest");
  scene = std::make_unique<RaceScene>(OpponentWithRun(nullptr), [&](TestTwoCarRace& r) {
    r.playerDesc = car;
    r.opponentDesc = car;
  });
  for (int i = 0; i < 3000 && Race().Tick() <= 400; ++i) Frame();
  Race().Player()->StopEngine();
  for (int i = 0; i < 6000 && !Race().ResultShown(); ++i) Frame();
  ASSERT_TRUE(Race().ResultShown());
  ASSERT_TRUE(Race().PlayerStatistics->EngineStalled);
  EXPECT_EQ(Race().endRequests, 0);
  EXPECT_EQ(counters.RacesForAdEnded(), 3);
}

// A like for the opponent's car, through the card's button: the answer's count replaces the
// button's use; a refused like takes the button away and leaves the screen to go on from.
TEST_F(RaceScreensTest, ALikeShowsTheServersCountAndARefusedOneTakesTheButtonAway) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen && screen->raceResultPlayersView);
  RaceResultPlayersView* players = screen->raceResultPlayersView.get();
  auto client = shop_testing::RecordingClient::Install();
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "answered");
    auto opponent = New<FullStatistics>();
    opponent->PlayerName = "Vex_77";
    opponent->PlayerId = 42;
    opponent->Time = Race().PlayerStatistics->Time + 0.5f;
    auto car = New<wire::PlayerCar>();
    car->SetId(9001);
    opponent->PlayerCar = New<PlayerCar>(car, New<Cars>());
    auto stats = New<FullPlayerStatistics>();
    stats->Time = Race().PlayerStatistics->Time;
    stats->Winner = true;
    ShowCarSeriesResult(*screen, *stats, opponent.get());
    ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
    ASSERT_TRUE(players->likeButton->ActiveInHierarchy());
    Click(players->likeButton.get());
    ASSERT_EQ(client->Pending(), 1u);
    auto like = client->Last<wire::LikePlayerCarRequest>(wire::Operation::LIKE_PLAYER_CAR);
    ASSERT_TRUE(like);
    EXPECT_EQ(like->OpponentId(), 42);
    EXPECT_EQ(like->OpponentPlayerCarId(), 9001);
    if (refused) {
      client->Fail(wire::ResponseError::INVALID_EVENT_STATE);
      EXPECT_FALSE(players->likeButton->ActiveSelf());
    } else {
      auto answer = New<wire::LikePlayerCarResponse>();
      answer->SetLikeCount(17);
      client->Answer(answer);
      EXPECT_EQ(players->likeCount->Text(), "17");
      // A second press sends nothing more.
      Click(players->likeButton.get());
      EXPECT_EQ(client->Count(wire::Operation::LIKE_PLAYER_CAR), 1u);
    }
    client->sent.clear();
  }
  // The way on stays open after the refusal.
  Frames(10);
  Click(screen->continueButton.get());
  ASSERT_TRUE(Until([&] { return Ui().CurrentSceneName() == "Lobby"; }));
}

// The older awards screen brings its panel in once the race's awards have filled it: the panel
// stands at the entrance's first pose on the opening frame, fades up over the next ones, and
// the consumables row swells after it. A race without an award record leaves the panel as laid
// out, with no entrance.
TEST_F(RaceScreensTest, TheOlderAwardsPanelComesInOnceTheRacesAwardsFillIt) {
  auto stats = New<FullPlayerStatistics>();
  stats->Winner = true;
  auto awards = New<wire::RaceAwards>();
  awards->SetOriginalFunds(500);
  awards->SetTotalFunds(500);
  auto kits = New<Map<wire::Consumable, int32_t>>();
  kits->Set(wire::Consumable::TIRE_PREP, 2);
  awards->SetConsumables(kits);
  stats->Awards = awards;
  auto* older = Ui().Open<RaceRewardsScreenController>();
  ASSERT_TRUE(older && older->rewardsView && older->rewardsView->rewardsPanel);
  older->Init(&Race(), stats.get(), wire::EventType::DRIFT_SEASON, true);
  UiRect* panel = older->rewardsView->rewardsPanel->GetComponent<UiRect>();
  ASSERT_TRUE(older->rewardsView->consumableRoot->ActiveSelf());
  UiRect* row = older->rewardsView->consumableRoot->GetComponent<UiRect>();
  EXPECT_EQ(panel->Alpha(), 0);
  std::set<float> alphas;
  float swell = 1;
  ASSERT_TRUE(Until([&] {
    alphas.insert(panel->Alpha());
    swell = std::max(swell, row->ScaleX());
    return panel->Alpha() == 1 && swell > 1.05f && row->ScaleX() == 1;
  })) << "alpha "
      << panel->Alpha() << ", the row swelled to " << swell;
  EXPECT_GT(alphas.size(), 3u) << "the panel appeared at once";
  older->OnContinue();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<RaceRewardsScreenController>(); }));

  auto bare = New<FullPlayerStatistics>();
  older = Ui().Open<RaceRewardsScreenController>();
  ASSERT_TRUE(older);
  older->Init(&Race(), bare.get(), wire::EventType::DRIFT_SEASON, true);
  panel = older->rewardsView->rewardsPanel->GetComponent<UiRect>();
  // The panel is read only while its screen stands: the race may go on and close it.
  for (int i = 0; i < 30 && Ui().GetScreen<RaceRewardsScreenController>() == older; ++i) {
    EXPECT_EQ(panel->Alpha(), 1) << "frame " << i;
    Frame();
  }
}

// The repair cost's row of either result screen opens the breakdown of that cost, and closing
// the breakdown leaves the result where it was.
TEST_F(RaceScreensTest, TheRepairCostRowOpensItsBreakdownOnBothResultScreens) {
  ASSERT_TRUE(RunToResult());
  auto* screen = Ui().GetScreen<RaceResultScreen>();
  ASSERT_TRUE(screen);
  auto stats = New<FullPlayerStatistics>();
  stats->Time = Race().PlayerStatistics->Time;
  stats->Winner = true;
  auto prize = New<wire::Prize>();
  prize->SetFunds(1000);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  stats->AwardResult = New<wire::RaceAwardResult>();
  stats->AwardResult->SetRaceAwardIncludingBonusResult(award);
  screen->Init(&Race(), stats.get(), Race().OpponentStatistics.get(), wire::EventType::CAR_SERIES,
               false, true, false, true, Race().maintenance.get());
  ASSERT_TRUE(Until([&] { return !screen->intro->IsPlaying() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(screen->maintenancesRoot->ActiveInHierarchy());
  auto breakdownOpens = [&](SceneObject* row) {
    Click(row);
    ResultScreenMaintenanceController* breakdown = nullptr;
    if (!Until([&] {
          breakdown = Ui().GetScreen<ResultScreenMaintenanceController>();
          return breakdown && breakdown->Shown() && Ui().IsInputEnabled();
        }))
      return std::string("no breakdown");
    ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/race_result_maintenance.png");
    const std::string total = breakdown->totalMoney->Text();
    breakdown->Close();
    Until([&] { return !Ui().DoesScreenExist<ResultScreenMaintenanceController>(); });
    return total;
  };
  // The race's repair cost is 350.
  EXPECT_NE(breakdownOpens(screen->maintenancesRoot.get()).find("350"), std::string::npos);
  EXPECT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  // By keys: up from the way on reaches the row, and Return opens the breakdown.
  CanvasInputModule* input = Ui().InputModule();
  input->SetSelected(screen->continueButton.get());
  Tap(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(input->Selected(), screen->maintenancesRoot.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return Ui().DoesScreenExist<ResultScreenMaintenanceController>(); }));
  // Escape closes it again.
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Escape();
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<ResultScreenMaintenanceController>(); }));
  // The older awards screen of the same race.
  auto* older = Ui().Open<RaceRewardsScreenController>();
  ASSERT_TRUE(older);
  older->Init(&Race(), stats.get(), wire::EventType::RUMBLE, true);
  ASSERT_TRUE(Until([&] { return older->Shown() && Ui().IsInputEnabled(); }));
  ASSERT_TRUE(older->maintenancesGO->ActiveInHierarchy());
  EXPECT_NE(breakdownOpens(older->maintenancesGO.get()).find("350"), std::string::npos);
  EXPECT_TRUE(Until([&] { return older->Shown(); }));
}

}  // namespace
