// The ended car introduction as the lobby shows it once per event: the car, the races run, the
// best time, the world rank, what the event paid and the special prize; the standings open from
// it and its continue button hands over to the top prize's popup.
#include "events/car_intro/event_car_intro_result_screen.h"

#include "events/car_intro/car_intro_top_reward_controller.h"

#include <gtest/gtest.h>

#include "../event_lobby_fixture.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_model.h"
#include "events/leaderboard/leaderboard_intro_screen.h"
#include "lobby/lobby_manager.h"
#include "rewards/views/super_box_controller.h"
#include "upgrades/cards/item_cards.h"
#include "wire/CarIntroStats.h"
#include "wire/Coupon.h"
#include "wire/EventAwardStats.h"
#include "wire/Prize.h"
#include "wire/PrizeCoupon.h"
#include "wire/WildCard.h"

namespace {

class EventCarIntroResultTest : public events::testing::EventLobbyTest {
 protected:
  // Statistics of an ended event that paid cash, two wild cards and three coupons, and a
  // special prize of two wild-card entries.
  static Ptr<wire::CarIntroStats> Stats() {
    auto stats = New<wire::CarIntroStats>();
    stats->SetEventId(7);
    stats->SetRank(3);
    stats->SetBestRaceTime(65432);
    stats->SetCompletedRaces(12);
    stats->SetAllRaces(15);
    const Ptr<Cars>& cars = DependencyInjector::Resolve<Settings>()->Cars();
    if (cars && !cars->All().empty()) stats->SetCarId(cars->All().front()->Id());
    auto awards = New<wire::EventAwardStats>();
    awards->SetFunds(5000);
    awards->SetWildCards(2);
    auto coupons = New<Map<int32_t, int32_t>>();
    (*coupons)[static_cast<int32_t>(wire::Coupon::CUSTOMIZATION)] = 3;
    awards->SetCoupons(coupons);
    stats->SetEventAwardStats(awards);
    auto prize = New<wire::Prize>();
    auto cards = New<List<Ptr<wire::WildCard>>>();
    for (int32_t amount : {1, 5}) {
      auto card = New<wire::WildCard>();
      card->SetAmount(amount);
      cards->Add(card);
    }
    prize->SetWildCards(cards);
    stats->SetSpecialPrize(prize);
    return stats;
  }
  static std::string TextOf(const Ref<UiText>& label) {
    return label ? label->Text() : std::string("(none)");
  }
  static bool Shown(const Ref<SceneObject>& object) { return object && object->ActiveSelf(); }

  void RunPendingPopups() {
    chainEnded_ = false;
    auto lobby = DependencyInjector::Resolve<LobbyManager>();
    lobby->ShowSingleFromPendingsPopups({{lobby.get(), [this] { chainEnded_ = true; }}});
  }
  bool chainEnded_ = false;
};

TEST_F(EventCarIntroResultTest, TheLobbyShowsTheEndedEventOnceAndItsTopPrizeAfter) {
  Profile()->CarIntroStats = Stats();
  Profile()->CrossSessionData->SetCarIntroFinalStatsTopShownId(0);
  RunPendingPopups();
  auto* screen = UntilShown<EventCarIntroResultScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Profile()->CrossSessionData->CarIntroFinalStatsShownId(), 7);
  EXPECT_NE(TextOf(screen->titleText).find("event is over"), std::string::npos);
  EXPECT_EQ(TextOf(screen->racesText), "12/15");
  EXPECT_EQ(TextOf(screen->bestTimeText), "65.432 s");
  EXPECT_EQ(screen->bestTimeText->Color().rgba, screen->timeColor.rgba);
  EXPECT_EQ(TextOf(screen->rankText), "3");
  EXPECT_TRUE(Shown(screen->fundsIcon));
  EXPECT_EQ(TextOf(screen->fundsCount), "5000");
  EXPECT_FALSE(Shown(screen->blueprintsIcon));
  EXPECT_TRUE(Shown(screen->wildCardsIcon));
  EXPECT_TRUE(Shown(screen->couponsIcon));
  EXPECT_EQ(TextOf(screen->couponsCount), "3");
  // Two wild-card entries count two, whatever their amounts.
  EXPECT_TRUE(Shown(screen->specialRewardsIcon));
  EXPECT_EQ(TextOf(screen->specialRewardsCount), "2");

  // The standings of the ended event, and back to the result.
  Click(screen->openLeaderboardButton.get());
  auto* board = UntilShown<LeaderboardIntroScreen>();
  ASSERT_NE(board, nullptr);
  Escape();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<LeaderboardIntroScreen>(); }));
  ASSERT_EQ(UntilShown<EventCarIntroResultScreen>(), screen);

  // Continue closes it and the special prize's popup follows; the chain goes on after that.
  Click(screen->GameObject()->Find("Footer/Button-Continue"));
  auto* box = UntilShown<SuperBoxController>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroResultScreen>());
  EXPECT_FALSE(chainEnded_);
  Escape();
  ASSERT_TRUE(Until([&] { return chainEnded_; }));

  // Once shown, the event's result stays away.
  RunPendingPopups();
  Frames(5);
  EXPECT_FALSE(Ui().DoesScreenExist<EventCarIntroResultScreen>());
}

TEST_F(EventCarIntroResultTest, MissingFiguresShowDashesAndHiddenIcons) {
  struct Case {
    const char* name;
    int32_t rank, bestTime;
    bool withCoupons, withPrize;
    const char* rankText;
    const char* timeText;
  };
  for (const Case& c : {Case{"rank 0, a minute", 0, 60000, false, false, "N/A", "60.000 s"},
                        Case{"rank -1, no time", -1, 0, true, false, "N/A", "0.000 s"},
                        Case{"rank 101", 101, 9, false, true, "101", "0.009 s"}}) {
    SCOPED_TRACE(c.name);
    Ptr<wire::CarIntroStats> stats = Stats();
    stats->SetRank(c.rank);
    stats->SetBestRaceTime(c.bestTime);
    // Coupons of another kind only, or none at all.
    auto coupons = New<Map<int32_t, int32_t>>();
    (*coupons)[99] = 4;
    stats->EventAwardStats()->SetCoupons(c.withCoupons ? coupons : nullptr);
    if (!c.withPrize) stats->SetSpecialPrize(nullptr);
    Profile()->CarIntroStats = stats;
    Profile()->CrossSessionData->SetCarIntroFinalStatsShownId(0);
    auto* screen = Ui().Open<EventCarIntroResultScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(UntilShown<EventCarIntroResultScreen>(), screen);
    EXPECT_EQ(TextOf(screen->rankText), c.rankText);
    EXPECT_EQ(TextOf(screen->bestTimeText), c.timeText);
    EXPECT_FALSE(Shown(screen->couponsIcon));
    EXPECT_EQ(TextOf(screen->couponsCount), "0");
    EXPECT_EQ(Shown(screen->specialRewardsIcon), c.withPrize);
    // Back closes it like its continue button.
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventCarIntroResultScreen>(); }));
  }
}

TEST_F(EventCarIntroResultTest, KeysReachTheStandingsAndContinue) {
  Profile()->CarIntroStats = Stats();
  Profile()->CrossSessionData->SetCarIntroFinalStatsShownId(0);
  auto* screen = Ui().Open<EventCarIntroResultScreen>();
  ASSERT_EQ(UntilShown<EventCarIntroResultScreen>(), screen);
  // The focus starts on Continue; left goes to the standings.
  Tap(SDL_SCANCODE_LEFT, SDLK_LEFT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_NE(UntilShown<LeaderboardIntroScreen>(), nullptr);
  Escape();
  ASSERT_EQ(UntilShown<EventCarIntroResultScreen>(), screen);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_TRUE(Until([&] { return !Ui().DoesScreenExist<EventCarIntroResultScreen>(); }));
}

// The texts come from the game's language files, which the fixture sets up.
TEST_F(EventCarIntroResultTest, EachPlaceSaysWhichTopItReached) {
  for (auto [rank, top] :
       {std::pair{2, "5"}, {5, "5"}, {6, "25"}, {25, "25"}, {26, "100"}, {100, "100"}}) {
    SCOPED_TRACE(rank);
    EXPECT_NE(CarIntroTopRewardController::PlaceText(rank).find(std::string("top ") + top),
              std::string::npos);
  }
  EXPECT_NE(CarIntroTopRewardController::PlaceText(1).find("You won"), std::string::npos);
  for (int32_t rank : {0, -1, 101}) EXPECT_EQ(CarIntroTopRewardController::PlaceText(rank), "");
}

TEST_F(EventCarIntroResultTest, TheTopRewardShowsTheWildCardOrTheFirstCouponWorthSomething) {
  Ptr<wire::CarIntroStats> stats = Stats();
  Profile()->CarIntroStats = stats;
  auto* popup = Ui().Open<CarIntroTopRewardController>();
  ASSERT_EQ(UntilShown<CarIntroTopRewardController>(), popup);
  EXPECT_EQ(Profile()->CrossSessionData->CarIntroFinalStatsTopShownId(), 7);
  // Two wild-card entries count two, whatever their amounts.
  EXPECT_EQ(TextOf(popup->amountText), "x2");
  EXPECT_NE(TextOf(popup->specialRewardsText).find("top 5"), std::string::npos);
  EXPECT_TRUE(popup->wildCardParent->ActiveSelf());
  EXPECT_FALSE(popup->couponParent->ActiveSelf());
  EXPECT_NE(popup->wildCardParent->GetComponentInChildren<ItemBigWildCardSubcontroller>(), nullptr);
  Click(popup->GameObject()->Find("Content"));
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarIntroTopRewardController>(); }));

  // Coupons only: the first one worth something; none worth anything shows no item.
  for (int32_t worth : {3, 0}) {
    SCOPED_TRACE(worth);
    auto prize = New<wire::Prize>();
    auto coupons = New<List<Ptr<wire::PrizeCoupon>>>();
    for (int32_t amount : {0, worth}) {
      auto coupon = New<wire::PrizeCoupon>();
      coupon->SetAmount(amount);
      coupons->Add(coupon);
    }
    prize->SetCoupons(coupons);
    stats->SetSpecialPrize(prize);
    stats->SetRank(101);
    popup = Ui().Open<CarIntroTopRewardController>();
    ASSERT_EQ(UntilShown<CarIntroTopRewardController>(), popup);
    EXPECT_EQ(TextOf(popup->amountText), "x0");
    EXPECT_EQ(TextOf(popup->specialRewardsText), "");
    EXPECT_EQ(popup->couponParent->ActiveSelf(), worth > 0);
    EXPECT_EQ(popup->couponParent->GetComponentInChildren<ItemBigCouponSubcontroller>() != nullptr,
              worth > 0);
    EXPECT_FALSE(popup->wildCardParent->ActiveSelf());
    Escape();
    ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<CarIntroTopRewardController>(); }));
  }
}

}  // namespace
