// The race pass as the offline player meets it: ten tiers with three reached and the first free
// prize taken, the premium track locked; a claim by mouse pays the prize, shows it and ticks the
// prize off; the tier skip takes its gold and raises the tier, or with too little gold says what
// is missing and asks nothing; a refused claim changes nothing and leaves the input free.
#include "rewards/race_pass/race_pass_screen.h"
#include "rewards/race_pass/race_pass_tasks.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "../career/offline_lobby_fixture.h"
#include "core/input/gamepad_input.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "firstrun/player_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/lobby_tile.h"
#include "net/answer_lost.h"
#include "net/error_handler.h"
#include "offline/shop/offline_race_pass.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/race_pass/race_pass_lobby_tile.h"
#include "rewards/race_pass/race_pass_requests.h"
#include "rewards/race_pass/race_pass_track.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/alert.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/virtual_pad.h"
#include "ui/widgets/ticker.h"
#include "ui/widgets/timer_by_server.h"
#include "wire/ClaimRacePassTierRewardResponse.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/Profile.h"
#include "wire/RacePassConfig.h"
#include "wire/RacePassInfo.h"
#include "wire/RacePassTask.h"

namespace {

using RacePass::RacePassScreen;
using RacePass::TierRewards;

class RacePassScreenTest : public career_testing::OfflineLobbyTest {
 protected:
  // These players have claimed the first tier's prize already; a fresh game's test clears it.
  void SetUp() override {
    OfflineLobbyTest::SetUp();
    Info().ReceivedRewards()->Add(0);
  }
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  wire::RacePassInfo& Info() { return *Player().Thrift()->RacePassInfo(); }
  RacePassScreen* Open() {
    auto* pass = Ui().Open<RacePassScreen>();
    EXPECT_NE(pass, nullptr);
    if (!pass) return nullptr;
    pass->Init();
    EXPECT_TRUE(Until([&] { return pass->Shown() && Ui().IsInputEnabled(); }));
    Frames(2);
    return pass;
  }
  static TierRewards* Row(RacePassScreen& pass, size_t tier) {
    const auto& rows = pass._rewardsHandler->Rewards();
    return tier >= 1 && tier <= rows.size() ? rows[tier - 1].get() : nullptr;
  }
  static bool Claimable(RacePass::TierReward* view) {
    return view && view->_claimedRewardRoot->ActiveSelf();
  }
  static bool Claimed(RacePass::TierReward* view) {
    return view && view->_claimedState->ActiveSelf();
  }
  static std::string Text(SceneObject* root, const std::string& path) {
    SceneObject* o = root->Find(path);
    UiText* text = o ? o->GetComponent<UiText>() : nullptr;
    return text ? text->Text() : "<none>";
  }
  std::string Badge(RacePassScreen& pass) {
    auto* badge = pass.GameObject()->GetComponent<RacePass::RacePassScreenNotifications>();
    if (!badge || !badge->_rewardsRoot->ActiveSelf()) return "";
    return badge->_unclaimedRewardsCountLabel->Text();
  }
};

TEST_F(RacePassScreenTest, TheTrackShowsEachTierWithItsPrizesAndWhatCanBeClaimed) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->_rewardsHandler->Rewards().size(), 10u);
  EXPECT_EQ(Row(*pass, 1)->GameObject()->Name(), "Element-RacePassTier-1");
  EXPECT_EQ(Row(*pass, 4)->_tier->Text(), "4");
  // The first free prize was taken; the next two wait; the fourth tier is not reached yet.
  EXPECT_TRUE(Claimed(Row(*pass, 1)->_freeReward.get()));
  EXPECT_FALSE(Claimable(Row(*pass, 1)->_freeReward.get()));
  EXPECT_TRUE(Claimable(Row(*pass, 2)->_freeReward.get()));
  EXPECT_TRUE(Claimable(Row(*pass, 3)->_freeReward.get()));
  EXPECT_FALSE(Claimable(Row(*pass, 4)->_freeReward.get()));
  EXPECT_EQ(Row(*pass, 3)->TiersDifference(), 0);
  EXPECT_EQ(Row(*pass, 4)->TiersDifference(), 1);
  // Only the tier being worked towards has its number lit, once the rows' looks have played.
  Frames(20);
  for (size_t tier = 1; tier <= 10; ++tier) {
    SceneObject* mark = Row(*pass, tier)->GameObject()->Find("Number/Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->ActiveSelf(), tier == 4) << tier;
  }
  // The premium track is locked: a lock on every premium prize and nothing to claim there.
  for (size_t tier = 1; tier <= 10; ++tier) {
    EXPECT_TRUE(Row(*pass, tier)->_premiumReward->_lockIcon->ActiveSelf()) << tier;
    EXPECT_FALSE(Claimable(Row(*pass, tier)->_premiumReward.get())) << tier;
  }
  EXPECT_EQ(pass->FirstAvailableReward(), Row(*pass, 2)->FreeReward());
  EXPECT_EQ(Badge(*pass), "2");
  EXPECT_EQ(pass->_levelSeller->_priceLabel->Text(), "№50");
  EXPECT_TRUE(pass->_levelSeller->_buyButton->GameObject()->ActiveSelf());
  // The XP bar runs up from the tier last shown (the first) to the player's.
  EXPECT_TRUE(pass->_xp->IsAnimating());
  EXPECT_EQ(pass->_xp->_currentTierLabel->Text(), "1");
  ASSERT_TRUE(Until([&] { return !pass->_xp->IsAnimating(); }));
  EXPECT_EQ(pass->_xp->_currentTierLabel->Text(), "3");
  EXPECT_EQ(pass->_xp->_nextTierLabel->Text(), "4");
  EXPECT_EQ(pass->_xp->_xpLabel->Text(), "40/200");
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_race_pass.png");
}

// A prize waiting to be claimed keeps its caption in view: the claim button stands below the
// card, clear of every text the card shows.
TEST_F(RacePassScreenTest, AClaimButtonLeavesItsPrizesCaptionInView) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  Frames(20);
  Ui().Canvas()->Rebuild();
  int checked = 0;
  for (size_t tier = 2; tier <= 3; ++tier) {
    RacePass::TierReward* prize = Row(*pass, tier)->_freeReward.get();
    ASSERT_TRUE(Claimable(prize)) << tier;
    const ui::Rect button = prize->_claimedRewardButton->GetComponent<UiRect>()->WorldRect();
    SceneObject* card = prize->GameObject()->Find("Card");
    ASSERT_NE(card, nullptr);
    for (UiText* caption : card->GetComponentsInChildren<UiText>()) {
      if (caption->Text().empty()) continue;
      const ui::Rect shown = caption->GameObject()->GetComponent<UiRect>()->WorldRect();
      EXPECT_TRUE(shown.Intersect(button).Empty())
          << "tier " << tier << ": \"" << caption->Text() << "\" at " << shown.y0 << "-" << shown.y1
          << ", claim at " << button.y0 << "-" << button.y1;
      ++checked;
    }
  }
  EXPECT_GE(checked, 2);
}

TEST_F(RacePassScreenTest, ProgressGivenWhileTheBarRunsIsStoredAndShownWhenItEnds) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  ASSERT_TRUE(pass->_xp->IsAnimating());
  // A race's XP arrives while the bar still runs up: stored at once, so it does not run again.
  Info().SetCurrentXp(90);
  pass->_xp->Init(DependencyInjector::Resolve<RacePass::RacePassHelper>()->GetRacePassProgress());
  EXPECT_EQ(Player().CrossSessionData->RacePassLastTierAnimation(), 3);
  EXPECT_EQ(Player().CrossSessionData->RacePassLastXPAnimation(), 90);
  ASSERT_TRUE(Until([&] { return !pass->_xp->IsAnimating(); }));
  EXPECT_EQ(pass->_xp->_currentTierLabel->Text(), "3");
  EXPECT_EQ(pass->_xp->_xpLabel->Text(), "90/200");
  pass->_xp->Init(DependencyInjector::Resolve<RacePass::RacePassHelper>()->GetRacePassProgress());
  EXPECT_FALSE(pass->_xp->IsAnimating());
  EXPECT_EQ(pass->_xp->_xpLabel->Text(), "90/200");
}

TEST_F(RacePassScreenTest, AClaimByMousePaysThePrizeShowsItAndTicksItOff) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  const int32_t gold = Player().PremiumFunds();
  Click(Row(*pass, 3)->_freeReward->_claimedRewardButton->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Player().PremiumFunds(), gold + 7);
  EXPECT_TRUE(Info().ReceivedRewards()->Contains(2));
  // The popup closes; the screen shows again with the prize ticked off.
  Click(popup->_claimRewardsButton.get());
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  ASSERT_TRUE(Until([&] { return pass->Shown() && Ui().IsInputEnabled(); }));
  Frames(2);
  EXPECT_TRUE(Claimed(Row(*pass, 3)->_freeReward.get()));
  EXPECT_FALSE(Claimable(Row(*pass, 3)->_freeReward.get()));
  EXPECT_EQ(Badge(*pass), "1");
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// On a fresh game the first tier's cash is not ticked off before it is paid: claiming it puts
// the cash in the wallet and only then ticks it.
TEST_F(RacePassScreenTest, TheFirstTiersCashIsPaidWhenClaimedOnAFreshGame) {
  Info().SetReceivedRewards(OfflineRacePass::CreateInfo(0)->ReceivedRewards());
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  RacePass::TierReward* first = Row(*pass, 1)->_freeReward.get();
  ASSERT_TRUE(Claimable(first));
  EXPECT_FALSE(Claimed(first));
  const int32_t cash = Player().Funds();
  Click(first->_claimedRewardButton->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Player().Funds(), cash + 2000);
  Click(popup->_claimRewardsButton.get());
  ASSERT_TRUE(Until([&] { return pass->Shown() && Ui().IsInputEnabled(); }));
  Frames(2);
  EXPECT_TRUE(Claimed(first));
}

TEST_F(RacePassScreenTest, AClaimByKeysTakesTwoReturnsAndTheSinglePrizeStandsInTheMiddle) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  const int32_t gold = Player().PremiumFunds();
  // The first Return shows where the keys start: the first prize waiting, not the back button.
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Ui().InputModule()->Selected(),
            Row(*pass, 2)->_freeReward->_claimedRewardButton->GameObject());
  Frames(20);
  // The keys move on to the third tier's claim button.
  Ui().InputModule()->SetSelected(Row(*pass, 3)->_freeReward->_claimedRewardButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(Player().PremiumFunds(), gold + 7);
  EXPECT_EQ(Ui().InputModule()->Selected(), popup->_claimRewardsButton.get());
  Ui().Canvas()->Rebuild();
  SceneObject* content = popup->rewardParent.get();
  ASSERT_EQ(content->Children().size(), 1u);
  const float card = content->Children()[0]->GetComponent<UiRect>()->WorldRect().Center().x;
  const float panel =
      popup->GameObject()->Find("Panel")->GetComponent<UiRect>()->WorldRect().Center().x;
  EXPECT_NEAR(card, panel, 2.0f);
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  ASSERT_TRUE(Until([&] { return pass->Shown() && Ui().IsInputEnabled(); }));
  EXPECT_TRUE(Info().ReceivedRewards()->Contains(2));
}

// A claim pays and ticks off exactly the tier claimed: on a fresh game, claiming the third tier
// by keys leaves the first two waiting, the pass at its tier and the wallet up by that prize.
TEST_F(RacePassScreenTest, ClaimingTheThirdTierPaysAndMarksOnlyIt) {
  Info().SetReceivedRewards(OfflineRacePass::CreateInfo(0)->ReceivedRewards());
  const int32_t tier = Info().CurrentTierIndex();
  const int32_t cash = Player().Funds(), gold = Player().PremiumFunds();
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);  // the keys come to the first waiting prize
  Frames(20);
  Ui().InputModule()->SetSelected(Row(*pass, 3)->_freeReward->_claimedRewardButton->GameObject());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  ASSERT_TRUE(Until([&] { return pass->Shown() && Ui().IsInputEnabled(); }));
  Frames(30);
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr) << "no second claim";
  ASSERT_TRUE(Info().ReceivedRewards());
  EXPECT_EQ(Info().ReceivedRewards()->Count(), 1);
  EXPECT_TRUE(Info().ReceivedRewards()->Contains(2));
  EXPECT_EQ(Info().CurrentTierIndex(), tier);
  EXPECT_EQ(Player().Funds(), cash);
  EXPECT_EQ(Player().PremiumFunds(), gold + 7);
  for (size_t row : {1u, 2u}) {
    EXPECT_TRUE(Claimable(Row(*pass, row)->_freeReward.get())) << row;
    EXPECT_FALSE(Claimed(Row(*pass, row)->_freeReward.get())) << row;
  }
  EXPECT_TRUE(Claimed(Row(*pass, 3)->_freeReward.get()));
  EXPECT_FALSE(Claimable(Row(*pass, 4)->_freeReward.get()));
  EXPECT_EQ(Badge(*pass), "2");
}

TEST_F(RacePassScreenTest, TheTierSkipTakesItsGoldOrSaysWhatIsMissing) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  Player().SetPremiumFunds(49);
  Click(pass->_levelSeller->_buyButton->GameObject());
  NoEnoughCurrency* missing = nullptr;
  ASSERT_TRUE(Until([&] {
    missing = Ui().GetScreen<NotEnoughPremiumScreen>();
    return missing && missing->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(missing->NotEnoughAmount(), 1);
  EXPECT_EQ(Info().CurrentTierIndex(), 3);
  EXPECT_EQ(Player().PremiumFunds(), 49);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<NotEnoughPremiumScreen>(); }));
  ASSERT_TRUE(Until([&] { return pass->Shown() && Ui().IsInputEnabled(); }));

  Player().SetPremiumFunds(120);
  Click(pass->_levelSeller->_buyButton->GameObject());
  Frames(2);
  EXPECT_EQ(Info().CurrentTierIndex(), 4);
  EXPECT_EQ(Player().PremiumFunds(), 70);
  EXPECT_TRUE(Claimable(Row(*pass, 4)->_freeReward.get()));
  EXPECT_EQ(Badge(*pass), "3");
  // At the last tier there is nothing left to skip.
  Info().SetCurrentTierIndex(OfflineRacePass::Tiers);
  pass->UpdateView();
  EXPECT_FALSE(pass->_levelSeller->_buyButton->GameObject()->ActiveSelf());
}

TEST_F(RacePassScreenTest, ARefusedClaimChangesNothingAndLeavesTheInputFree) {
  auto requests = DependencyInjector::Resolve<RacePass::RacePassRequests>();
  int answered = 0, refused = 0;
  auto ok = RacePass::RacePassRequests::ClaimSuccess{
      {Keep{requests}, [&](const Ptr<wire::ClaimRacePassTierRewardResponse>&) { ++answered; }}};
  auto no = Callback<Failure>{{Keep{requests}, [&](Failure) { ++refused; }}};
  const int32_t gold = Player().PremiumFunds();
  requests->ClaimTierReward(0, false, ok, no);  // taken already
  requests->ClaimTierReward(5, false, ok, no);  // not reached
  requests->ClaimTierReward(1, true, ok, no);   // the premium track is locked
  EXPECT_EQ(answered, 0);
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(Player().PremiumFunds(), gold);
  EXPECT_EQ(Info().ReceivedRewards()->Count(), 1);
  EXPECT_EQ(Info().ReceivedPremiumRewards()->Count(), 0);
  // The error handler says so; its alert closes and the input is free again.
  Frames(10);
  Escape();
  Frames(30);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// The server applies a claim or a skip, and its answer is lost: the sync brought the new state,
// the request is not sent again, and the player is told. The screen then shows what the sync
// left: the prize ticked off, the skipped tier reached.
class LostAnswers : public OfflineRacePassRequests {
 public:
  void ClaimTierReward(int32_t tierIndex, bool premium, ClaimSuccess,
                       Callback<Failure> onFailure) override {
    OfflineRacePassRequests::ClaimTierReward(tierIndex, premium, {}, {});
    Lose(onFailure);
  }
  void SkipTier(SkipSuccess, Callback<Failure> onFailure) override {
    OfflineRacePassRequests::SkipTier({}, {});
    Lose(onFailure);
  }
  int lost = 0;

 private:
  void Lose(const Callback<Failure>& onFailure) {
    ++lost;
    auto failure = std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Applied, "the request"));
    onFailure.Fire(failure);
    DependencyInjector::Resolve<ErrorHandler>()->Handle(failure, nullptr);
  }
};

// A tier whose prize holds a car, paid by the server; the sync that should bring the car
// fails. The row still follows the paid profile instead of offering the prize again.
class CarPrizes : public OfflineRacePassRequests {
 public:
  void ClaimTierReward(int32_t tierIndex, bool premium, ClaimSuccess onSuccess,
                       Callback<Failure> onFailure) override {
    OfflineRacePassRequests::ClaimTierReward(
        tierIndex, premium,
        {{Keep{this},
          [onSuccess](const Ptr<wire::ClaimRacePassTierRewardResponse>& response) {
            auto car = New<wire::PrizeCar>();
            car->SetCarId(1);
            auto prize = New<wire::Prize>();
            prize->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>(std::vector{car}));
            auto award = New<wire::PrizeAwardResult>();
            award->SetFullPrize(prize);
            response->SetAward(award);
            onSuccess.Fire(response);
          }}},
        onFailure);
  }
};

class FailingSyncs : public PlayerManager {
 public:
  int syncs = 0;
  void Sync(Callback<>, Callback<Failure> onFailure) override {
    ++syncs;
    onFailure.Fire(std::make_exception_ptr(std::runtime_error("sync refused")));
  }
};

TEST_F(RacePassScreenTest, ACarPrizeWhoseSyncFailsIsTickedOffAllTheSame) {
  DependencyInjector::ReplaceComponent<RacePass::RacePassRequests>(New<CarPrizes>());
  auto players = New<FailingSyncs>();
  DependencyInjector::ReplaceComponent<PlayerManager>(players);
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  Click(Row(*pass, 2)->_freeReward->_claimedRewardButton->GameObject());
  Frames(5);
  EXPECT_EQ(players->syncs, 1);
  EXPECT_TRUE(Info().ReceivedRewards()->Contains(1));
  EXPECT_TRUE(Claimed(Row(*pass, 2)->_freeReward.get()));
  EXPECT_FALSE(Claimable(Row(*pass, 2)->_freeReward.get()));
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(RacePassScreenTest, AClaimOrSkipWhoseAnswerWasLostShowsWhatTheSyncBrought) {
  auto lost = New<LostAnswers>();
  DependencyInjector::ReplaceComponent<RacePass::RacePassRequests>(lost);
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  auto dismiss = [&] {
    Alert* alert = nullptr;
    ASSERT_TRUE(Until([&] { return (alert = Ui().GetAlert()) && alert->Shown(); }));
    EXPECT_EQ(alert->message->Text(), Localize("labelAnswerLostApplied"));
    alert->Positive();
    ASSERT_TRUE(Until([&] { return !alert->Shown() && Ui().IsInputEnabled(); }));
    Frames(2);
  };
  Click(Row(*pass, 3)->_freeReward->_claimedRewardButton->GameObject());
  dismiss();
  EXPECT_EQ(lost->lost, 1);
  EXPECT_TRUE(Info().ReceivedRewards()->Contains(2));
  EXPECT_EQ(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  EXPECT_TRUE(Claimed(Row(*pass, 3)->_freeReward.get()));
  EXPECT_FALSE(Claimable(Row(*pass, 3)->_freeReward.get()));
  EXPECT_EQ(Badge(*pass), "1");

  Player().SetPremiumFunds(120);
  Click(pass->_levelSeller->_buyButton->GameObject());
  dismiss();
  EXPECT_EQ(lost->lost, 2);
  EXPECT_EQ(Info().CurrentTierIndex(), 4);
  EXPECT_EQ(Player().PremiumFunds(), 70);
  EXPECT_TRUE(Claimable(Row(*pass, 4)->_freeReward.get()));
  EXPECT_EQ(Badge(*pass), "2");
}

TEST_F(RacePassScreenTest, TheTasksTabListsTheQuestsAndTheDayAndACompletedTaskFillsItsBar) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  SceneObject* root = pass->GameObject();
  auto* handler = root->Find("Tasks")->GetComponent<RacePass::TasksHandler>();
  ASSERT_NE(handler, nullptr);
  // The offline season: three quests and three daily tasks, none begun; the tab counts them.
  EXPECT_EQ(handler->TasksInProgress(), 6);
  EXPECT_EQ(Text(root, "Sections/Button-Tasks/Badge/Label"), "6");
  EXPECT_TRUE(root->Find("Rewards")->ActiveSelf());
  EXPECT_FALSE(root->Find("Tasks")->ActiveSelf());

  Click(root->Find("Sections/Button-Tasks"));
  Frames(2);
  EXPECT_TRUE(root->Find("Tasks")->ActiveSelf());
  EXPECT_FALSE(root->Find("Rewards")->ActiveSelf());
  // The keys start on the tab shown, not on a claim of the hidden prizes.
  Ui().InputModule()->SetSelected(nullptr);
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(Ui().InputModule()->Selected(), root->Find("Sections/Button-Tasks"));
  EXPECT_TRUE(root->Find("Tasks")->ActiveSelf());
  SceneObject* quests = root->Find("Tasks/Quests/List");
  SceneObject* daily = root->Find("Tasks/Daily/List");
  ASSERT_EQ(quests->Children().size(), 3u);
  ASSERT_EQ(daily->Children().size(), 3u);
  auto* first = daily->Children()[0]->GetComponent<RacePass::Task>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Status, wire::RacePassTaskStatus::IN_PROGRESS);
  EXPECT_FALSE(first->_descriptionLabel->Text().empty());
  EXPECT_EQ(first->_progressLabel->Text(), "0/1");
  EXPECT_FALSE(Text(root, "Tasks/Daily/Renewal/Value").empty());

  // The next profile update completes the day's first task: its row fills at once.
  const std::string id = daily->Children()[0]->Name().substr(std::string("Task-").size());
  handler->UpdateTasksProgress({{id, 1.0f}});
  EXPECT_EQ(first->_progressLabel->Text(), "1/1");
  EXPECT_FLOAT_EQ(first->_progressBar->Value(), 1.0f);

  // Back to the prizes by keys: the tab takes Return.
  Ui().InputModule()->SetSelected(root->Find("Sections/Button-Prizes"));
  Frames(20);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(2);
  EXPECT_TRUE(root->Find("Rewards")->ActiveSelf());
  EXPECT_FALSE(root->Find("Tasks")->ActiveSelf());
}

TEST_F(RacePassScreenTest, ThePadsSecondStickScrollsOnlyTheSectionShown) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  SceneObject* root = pass->GameObject();
  auto* track = root->Find("Rewards/Track")->GetComponent<UiScrollRect>();
  ASSERT_NE(track, nullptr);
  track->SetNormalizedPosition({0, 0});
  ui::testing::VirtualPad pad(*input_, runtime_);
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  Frames(30);
  EXPECT_GT(track->NormalizedPosition().x, 0.0f);
  // With the tasks shown the track stays where it is.
  Click(root->Find("Sections/Button-Tasks"));
  ASSERT_FALSE(root->Find("Rewards")->ActiveSelf());
  const float moved = track->NormalizedPosition().x;
  Frames(30);
  EXPECT_FLOAT_EQ(track->NormalizedPosition().x, moved);
  pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
  pad.Detach();
  GamepadInput::ResetForTests();
}

TEST_F(RacePassScreenTest, TheStorePagesTileCountsTheWaitingPrizesAndOpensThePass) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  Click(lobby->storePageButton->GameObject());
  Frames(30);
  SceneObject* object = lobby->GameObject()->Find("Pages/Page-Store/Grid/Tile-RacePass");
  ASSERT_NE(object, nullptr);
  auto* tile = object->GetComponent<RacePass::RacePassLobbyTile>();
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->Active());
  EXPECT_TRUE(tile->_rewardState->ActiveSelf());
  EXPECT_FALSE(tile->_enableState->ActiveSelf());
  EXPECT_TRUE(tile->_timerRoot->ActiveSelf());
  EXPECT_TRUE(tile->_notificationMaker->ActiveSelf());
  EXPECT_EQ(tile->_notificationText->Text(), "2");
  // The banner says that prizes wait.
  ASSERT_NE(tile->_bannerImage, nullptr);
  EXPECT_EQ(tile->_bannerImage->Picture(), tile->_availableSprite);
  // The emblem stands clear of the claim call, and of the tier that shows in its place.
  Ui().Canvas()->Rebuild();
  auto rectOf = [](SceneObject* o) { return o->GetComponent<UiRect>()->WorldRect(); };
  const ui::Rect emblem = rectOf(tile->_bannerImage->GameObject());
  auto apart = [&](const ui::Rect& r) {
    return r.x1 <= emblem.x0 || r.x0 >= emblem.x1 || r.y1 <= emblem.y0 || r.y0 >= emblem.y1;
  };
  EXPECT_TRUE(apart(rectOf(tile->_rewardState->Find("Label"))));
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_race_pass_tile.png");
  Click(object);
  RacePassScreen* pass = nullptr;
  ASSERT_TRUE(Until([&] {
    pass = Ui().GetScreen<RacePassScreen>();
    return pass && pass->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_EQ(pass->_rewardsHandler->Rewards().size(), 10u);
  // With every prize claimed the tile shows the tier and XP instead.
  Info().ReceivedRewards()->Add(1);
  Info().ReceivedRewards()->Add(2);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RacePassScreen>() && lobby->Shown(); }));
  Player().OnProfileUpdated.Fire();
  Frames(2);
  EXPECT_TRUE(tile->_enableState->ActiveSelf());
  Ui().Canvas()->Rebuild();
  EXPECT_TRUE(apart(rectOf(tile->_enableState.get())));
  EXPECT_FALSE(tile->_notificationMaker->ActiveSelf());
  EXPECT_EQ(tile->_bannerImage->Picture(), tile->_unavailableSprite);
  EXPECT_NE(tile->_availableSprite, tile->_unavailableSprite);
}

// An opener that finds the pass already open (the shop's race pass tile, in a shop opened over
// the pass) gets the open pass and fills it again: the track keeps its ten tiers, once each.
TEST_F(RacePassScreenTest, AnotherOpenerWhileThePassIsOpenKeepsOneRowATier) {
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  SceneObject* track = pass->_rewardsHandler->_tierRewardParent.get();
  ASSERT_NE(track, nullptr);
  const size_t rows = track->Children().size();
  auto* again = Ui().Open<RacePassScreen>();
  ASSERT_EQ(again, pass);
  again->Init();
  Frames(2);
  EXPECT_EQ(pass->_rewardsHandler->Rewards().size(), 10u);
  EXPECT_EQ(track->Children().size(), rows);
  EXPECT_TRUE(Claimable(Row(*pass, 2)->_freeReward.get()));
}

// A tile that opens nothing looks locked and says why, on the tile and on a press: no season
// runs, the career stage that opens the pass, or, when the configuration names none, what
// every locked tile says.
TEST_F(RacePassScreenTest, WhileThePassOpensNothingTheTileStandsLockedAndSaysWhy) {
  auto* lobby = Ui().GetScreen<LobbyScreen>();
  ASSERT_NE(lobby, nullptr);
  Click(lobby->storePageButton->GameObject());
  Frames(30);
  SceneObject* object = lobby->GameObject()->Find("Pages/Page-Store/Grid/Tile-RacePass");
  ASSERT_NE(object, nullptr);
  auto* tile = object->GetComponent<RacePass::RacePassLobbyTile>();
  ASSERT_NE(tile, nullptr);
  Ticker* ticker = Ui().GetTicker();
  ASSERT_NE(ticker, nullptr);
  auto settings = DependencyInjector::Resolve<Settings>();
  const std::set<int32_t> unlocked = Player().Locks().UnlockedContent();
  std::set<int32_t> locked = unlocked;
  locked.erase(static_cast<int32_t>(wire::UnlockableContent::RACE_PASS));
  struct Case {
    bool open;        // the career has opened the pass
    bool stageKnown;  // the configuration names the stage that opens it
    bool running;     // the season runs
    std::string text;
  };
  for (const Case& c : {Case{true, true, false, "No race pass season is running right now"},
                        Case{false, true, true, "The race pass opens at Career stage 3"},
                        Case{false, false, true, "Keep racing to open this."}}) {
    SCOPED_TRACE(c.text);
    Player().Thrift()->SetUnlockedContent(Locks::ToBits(c.open ? unlocked : locked));
    settings->CareerUnlocks = New<Map<wire::UnlockableContent, std::pair<int32_t, int32_t>>>();
    if (c.stageKnown) settings->CareerUnlocks->Set(wire::UnlockableContent::RACE_PASS, {2, 0});
    settings->RacePassConfig->SetActive(c.running);
    tile->UpdateState();
    EXPECT_FALSE(tile->Active());
    EXPECT_TRUE(tile->_disableState->ActiveSelf());
    EXPECT_EQ(tile->_unavailableLabel->Text(), c.text);
    ASSERT_TRUE(tile->openRacePassButton);
    EXPECT_TRUE(tile->openRacePassButton->IsLocked()) << "the tile looks open";
    ticker->CloseImmidiate();
    Frames(40);  // apart from the last case's press, so that this one is no double click
    Click(object);
    Frames(10);
    EXPECT_EQ(Ui().GetScreen<RacePassScreen>(), nullptr);
    EXPECT_NE(ticker->GetState(), Ticker::State::Closed) << "a press is not answered";
    EXPECT_EQ(ticker->messageLabel->Text(), c.text);
    ticker->CloseImmidiate();
  }
  // Once the season runs for the player the tile opens again, also from a press on its XP bar.
  Player().Thrift()->SetUnlockedContent(Locks::ToBits(unlocked));
  settings->RacePassConfig->SetActive(true);
  Info().ReceivedRewards()->Add(1);
  Info().ReceivedRewards()->Add(2);
  tile->UpdateState();
  EXPECT_TRUE(tile->Active());
  EXPECT_FALSE(tile->openRacePassButton->IsLocked());
  EXPECT_FALSE(tile->_disableState->ActiveSelf());
  ASSERT_TRUE(tile->_enableState->ActiveSelf());
  Frames(40);
  Click(tile->_enableState->Find("Xp/Progress/Bar/Track"));
  EXPECT_TRUE(Until([&] {
    auto* pass = Ui().GetScreen<RacePassScreen>();
    return pass && pass->Shown();
  })) << "a press on the XP bar opened nothing";
}

TEST_F(RacePassScreenTest, ClaimingTheLastPrizeOfTheSeasonOpensTheEndingScreenPassed) {
  // Every prize but the third tier's free one is taken.
  for (int32_t tier = 0; tier < OfflineRacePass::Tiers; ++tier) {
    if (tier != 2) Info().ReceivedRewards()->Add(tier);
    Info().ReceivedPremiumRewards()->Add(tier);
  }
  RacePassScreen* pass = Open();
  ASSERT_NE(pass, nullptr);
  Click(Row(*pass, 3)->_freeReward->_claimedRewardButton->GameObject());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown() && Ui().IsInputEnabled();
  }));
  Click(popup->_claimRewardsButton.get());
  RacePass::EndingRacePassScreen* end = nullptr;
  ASSERT_TRUE(Until([&] {
    end = Ui().GetScreen<RacePass::EndingRacePassScreen>();
    return end && end->Shown() && Ui().IsInputEnabled();
  }));
  EXPECT_TRUE(end->_passedContainer->ActiveSelf());
  EXPECT_FALSE(end->_notPassedContainer->ActiveSelf());
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<RacePass::EndingRacePassScreen>(); }));
}

// The server says after the season's end whether the pass goes on: a new end time restarts the
// countdown, a pass that is over closes the screen.
class SeasonEndSyncs : public PlayerManager {
 public:
  bool stillActive = false;
  int syncs = 0;
  void Sync(Callback<> onSuccess, Callback<Failure>) override {
    ++syncs;
    auto settings = DependencyInjector::Resolve<Settings>();
    settings->RacePassConfig->SetActive(stillActive);
    if (stillActive)
      settings->RacePassConfig->SetEndTime(
          static_cast<int32_t>(settings->CurrentServerTimestamp() + 3600));
    onSuccess.Fire();
  }
};

TEST_F(RacePassScreenTest, AtTheSeasonsEndTheSyncKeepsThePassOpenOrClosesIt) {
  for (const bool stillActive : {true, false}) {
    SCOPED_TRACE(stillActive);
    auto players = New<SeasonEndSyncs>();
    players->stillActive = stillActive;
    DependencyInjector::ReplaceComponent<PlayerManager>(players);
    auto settings = DependencyInjector::Resolve<Settings>();
    settings->RacePassConfig->SetActive(true);
    // The end is reached on the screen's first frame.
    settings->RacePassConfig->SetEndTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
    auto* pass = Ui().Open<RacePassScreen>();
    ASSERT_NE(pass, nullptr);
    pass->Init();
    ASSERT_TRUE(Until([&] { return players->syncs >= 1; }));
    if (stillActive) {
      Frames(5);
      ASSERT_EQ(Ui().GetScreen<RacePassScreen>(), pass);
      EXPECT_FALSE(pass->_racePassTimer->IsEnded());
      EXPECT_EQ(players->syncs, 1);
      Escape();
    }
    ASSERT_TRUE(Until([&] { return Ui().GetScreen<RacePassScreen>() == nullptr; }));
    EXPECT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  }
}

TEST(RacePassBadge, ShowsUpToNineThenNinePlus) {
  EXPECT_EQ(RacePass::RacePassScreenNotifications::CountText(1), "1");
  EXPECT_EQ(RacePass::RacePassScreenNotifications::CountText(9), "9");
  EXPECT_EQ(RacePass::RacePassScreenNotifications::CountText(10), "9+");
  EXPECT_EQ(RacePass::RacePassScreenNotifications::CountText(12), "9+");
}

}  // namespace
