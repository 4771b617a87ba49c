// The fortune wheel in the offline lobby, with the real top bar: the spin's prize reaches the
// wallet the player sees only once the wheel has stopped on it.
#include <gtest/gtest.h>

#include "../career/offline_lobby_fixture.h"
#include "core/application_event_dispatcher.h"
#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "offline/shop/offline_fortune_wheel_manager.h"
#include "offline/shop/offline_video_offers_manager.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/fortune_wheel/fortune_wheel_screen.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "ui/widgets/planimator.h"
#include "wire/Profile.h"
#include "wire/VideoOfferType.h"

namespace {

class FortuneWheelWalletTest : public career_testing::OfflineLobbyTest {
 protected:
  Profile& Player() { return *DependencyInjector::Resolve<Settings>()->Profile(); }
  // A profile update as a sync's answer or a new mail raises it.
  void ProfileUpdated() {
    DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnProfileUpdate(
        DependencyInjector::Resolve<Settings>()->Profile());
  }
  // The amount a wallet label shows, after its currency sprite.
  static std::string Shown(const Ref<UiText>& label) {
    const std::string text = label->Text();
    return text.substr(text.rfind(' ') + 1);
  }
  static std::string Amount(int64_t amount) { return Format("{0:n0}", amount); }
  // Whether the bar's cash and gold read what the wallet holds; when not, what they read.
  ::testing::AssertionResult ShowsTheWallet(TopPanel* bar) {
    const std::string cash = Shown(bar->fundsLabel), gold = Shown(bar->premiumFundsLabel);
    if (cash == Amount(Player().Funds()) && gold == Amount(Player().PremiumFunds()))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the bar reads " << cash << " cash and " << gold << " gold; the wallet holds "
           << Player().Funds() << " and " << Player().PremiumFunds();
  }
  // The wheel with its video on cool-down, so that a spin is paid in gold, and 100 gold to pay
  // with; the shared random source is set on a slot of cash or gold, so that the spin has a
  // prize for the bar to hold back. Null when the wheel does not come up taking input.
  FortuneWheelScreen* OpenForAPremiumSpin() {
    auto* offers = dynamic_cast<OfflineVideoOffersManager*>(
        DependencyInjector::Resolve<VideoOffersManager>().get());
    if (!offers) {
      ADD_FAILURE() << "the video offers are not offline";
      return nullptr;
    }
    offers->AddUsedVideoOffer(wire::VideoOfferType::WHEEL_OF_FORTUNE);
    Player().Thrift()->SetPremiumFunds(100);
    Random::Shared().Seed(3);
    auto* screen = Ui().Open<FortuneWheelScreen>();
    if (!screen || !Until([&] { return screen->Shown() && Ui().IsInputEnabled(); })) return nullptr;
    Frames(2);
    return screen;
  }
};

TEST_F(FortuneWheelWalletTest, ThePrizeReachesTheTopBarOnlyOnceTheWheelHasStopped) {
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel && bar->premiumFundsLabel);
  Player().Thrift()->SetPremiumFunds(100);
  const int32_t cash = Player().Funds();
  auto* screen = Ui().Open<FortuneWheelScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return screen->Shown() && Ui().IsInputEnabled(); }));
  Frames(2);
  // Offline the video spin comes first; a premium one takes its price.
  const bool video = screen->videoSpinBtn->ActiveInHierarchy();
  Click(video ? screen->videoSpinBtn.get() : screen->premiumSpinBtn.get());
  const int32_t gold = video ? 100 : 100 - OfflineFortuneWheelManager::SpinCost;
  // The answer paid at once; while the wheel turns the bar shows no prize.
  Frames(30);
  ASSERT_TRUE(screen->spinPlanimator->Playing());
  EXPECT_EQ(Shown(bar->fundsLabel), Amount(cash));
  EXPECT_EQ(Shown(bar->premiumFundsLabel), Amount(gold));
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown();
  }));
  // Stopped: the bar counts up to what the wallet holds, and shows each later update again.
  Frames(180);
  EXPECT_TRUE(ShowsTheWallet(bar));
  Player().Thrift()->SetPremiumFunds(Player().PremiumFunds() + 5);
  ProfileUpdated();
  EXPECT_EQ(Shown(bar->premiumFundsLabel), Amount(Player().PremiumFunds()));
}

// A wheel closed while it turns ends its hold: the bar shows the wallet as it is, and goes on
// following the profile.
TEST_F(FortuneWheelWalletTest, AWheelClosedWhileItTurnsLetsTheBarShowTheWalletAgain) {
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel && bar->premiumFundsLabel);
  FortuneWheelScreen* screen = OpenForAPremiumSpin();
  ASSERT_NE(screen, nullptr);
  Click(screen->premiumSpinBtn.get());
  Frames(10);
  ASSERT_TRUE(screen->spinPlanimator->Playing());
  ASSERT_TRUE(Shown(bar->fundsLabel) != Amount(Player().Funds()) ||
              Shown(bar->premiumFundsLabel) != Amount(Player().PremiumFunds()))
      << "the spin paid nothing to hold back";
  screen->CloseScreen();
  ASSERT_TRUE(Until([&] { return !Ui().DoesScreenExist<FortuneWheelScreen>(); }));
  EXPECT_TRUE(ShowsTheWallet(bar));
  Player().Thrift()->SetFunds(Player().Funds() + 7);
  ProfileUpdated();
  EXPECT_EQ(Shown(bar->fundsLabel), Amount(Player().Funds()));
}

// With the video on cool-down the spin is paid in gold: the price leaves the bar at once, the
// prize only once the wheel has stopped.
TEST_F(FortuneWheelWalletTest, APremiumSpinShowsItsPriceAtOnceAndItsPrizeOnceStopped) {
  TopPanel* bar = Ui().GetTopPanel();
  ASSERT_TRUE(bar && bar->fundsLabel && bar->premiumFundsLabel);
  const int32_t cash = Player().Funds();
  const int32_t paid = 100 - OfflineFortuneWheelManager::SpinCost;
  FortuneWheelScreen* screen = OpenForAPremiumSpin();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->premiumSpinBtn->ActiveInHierarchy());
  Click(screen->premiumSpinBtn.get());
  ASSERT_TRUE(Player().Funds() != cash || Player().PremiumFunds() != paid)
      << "the slot paid neither cash nor gold";
  // While the wheel turns the bar shows no prize, whatever profile updates come meanwhile.
  for (int i = 0; i < 3; ++i) {
    Frames(10);
    ProfileUpdated();
    Frames(1);
    ASSERT_TRUE(screen->spinPlanimator->Playing());
    EXPECT_EQ(Shown(bar->fundsLabel), Amount(cash)) << "update " << i;
    EXPECT_EQ(Shown(bar->premiumFundsLabel), Amount(paid)) << "update " << i;
  }
  ASSERT_TRUE(Until([&] {
    auto* popup = Ui().GetScreen<MultiRewardPopupScreen>();
    return popup && popup->Shown();
  }));
  Frames(180);
  EXPECT_TRUE(ShowsTheWallet(bar));
}

}  // namespace
