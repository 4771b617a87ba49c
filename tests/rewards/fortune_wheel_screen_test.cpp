// The fortune wheel's screen: its slots take the prizes in slot order, the mode decides the
// button, a spin lands on the slot the server named and shows the prize, and a failed or
// impossible spin leaves the wheel as it was.
#include "rewards/fortune_wheel/fortune_wheel_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/device/system_tools.h"
#include "engine/runtime/format.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/fortune_wheel/fortune_wheel_manager.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/video_offers_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/text/ui_format.h"
#include "ui/ui_test_fixture.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/timer.h"
#include "wire/CarBooster.h"
#include "wire/Config.h"
#include "wire/Consumable.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/Profile.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/VideoOffer.h"
#include "wire/VideoOfferConfig.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"
#include "wire/WildCard.h"
#include "wire/WildCardType.h"

namespace {

// Answers premium spins itself, as the server would: the slot and the award it names.
class ScriptedWheel : public FortuneWheelManager {
 public:
  int32_t index = 5;
  bool fail = false;
  int sent = 0;
  Ptr<wire::PrizeAwardResult> award;

 protected:
  void SendPremiumSpin(int32_t, SpinSuccess onSuccess, Callback<> onFail) override {
    ++sent;
    if (fail)
      onFail.Fire();
    else
      onSuccess.Fire(award, index);
  }
};

Ptr<wire::Prize> Cash(int32_t amount) {
  auto prize = New<wire::Prize>();
  prize->SetFunds(amount);
  return prize;
}

Ptr<wire::FortuneWheelSlotPrize> SlotOf(Ptr<wire::Prize> prize) {
  auto slot = New<wire::FortuneWheelSlotPrize>();
  slot->SetPrize(std::move(prize));
  return slot;
}

// Videos as on a phone, where the ad network runs; the videos started are counted and never end.
class PhoneVideoOffers : public VideoOffersManager {
 public:
  int started = 0;
  bool IsSupported() override { return true; }

 protected:
  void ActivateInternal() override { ++started; }
};

// A screen over the whole view, as the top bar's car choice is.
class WholeViewScreen : public ScreenController {
  REFLECTED;
};
REFLECT(WholeViewScreen, ScreenController);

class FortuneWheelScreenTest : public ui::testing::UiScreensTest {
 protected:
  void SetUp() override {
    UiScreensTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/rewards", root_ / "rewards");
    for (const char* screen : {"Screen-FortuneWheel.yaml", "Screen-MultiRewardPopup.yaml"})
      fs::copy_file(ui::testing::SourceDir() + "/assets/rewards/" + screen,
                    root_ / "test" / screen);
    settings = DependencyInjector::Resolve<Settings>();
    settings->SetProfile(New<Profile>(settings.get(), 5, "hash"));
    settings->Profile()->Thrift()->SetPremiumFunds(100);
    wheel = New<ScriptedWheel>();
    DependencyInjector::ReplaceComponent<FortuneWheelManager>(wheel);
    config = New<wire::FortuneWheelConfig>();
    config->SetPrizesForVideoAd(New<List<Ptr<wire::FortuneWheelSlotPrize>>>());
    config->SetPrizesForPremium(New<List<Ptr<wire::FortuneWheelSlotPrize>>>());
    for (int i = 0; i < 8; ++i) {
      config->PrizesForVideoAd()->Add(SlotOf(Cash(100 * (i + 1))));
      config->PrizesForPremium()->Add(SlotOf(Cash(1000 * (i + 1))));
    }
    config->SetSpinCostInPremium(50);
    settings->Config()->SetFortuneWheelConfig(config);
  }
  FortuneWheelScreen* OpenWheel() {
    auto* screen = Ui().Open<FortuneWheelScreen>();
    if (screen) Until([&] { return screen->Shown(); });
    return screen;
  }
  static std::string TextOf(const Ref<UiText>& label) {
    return label && label->GameObject()->ActiveSelf() ? label->Text() : "";
  }
  Ptr<Settings> settings;
  Ptr<ScriptedWheel> wheel;
  Ptr<wire::FortuneWheelConfig> config;
};

TEST_F(FortuneWheelScreenTest, ThePremiumWheelShowsItsPrizesInSlotOrderAndItsPrice) {
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->Shown());
  EXPECT_FALSE(screen->ShowingAdPrizes());  // no video can be shown here
  EXPECT_TRUE(screen->premiumSpinBtn->ActiveSelf());
  EXPECT_FALSE(screen->videoSpinBtn->ActiveSelf());
  EXPECT_EQ(screen->price->Text(), std::string(UiFormat::GOLD_ICON_SDF) + " 50");
  EXPECT_FALSE(screen->timer->GameObject()->ActiveSelf());
  ASSERT_EQ(screen->premiumRewards.size(), 8u);
  for (const auto& slot : screen->premiumRewards) {
    EXPECT_TRUE(slot->GameObject()->ActiveInHierarchy());
    EXPECT_NE(TextOf(slot->countOrModel).find(std::to_string(slot->SlotIndex() + 1)),
              std::string::npos);
  }
  for (const auto& slot : screen->adRewards) EXPECT_FALSE(slot->GameObject()->ActiveSelf());
  // No speed in the configuration: the default spin of 7.2 seconds.
  EXPECT_FLOAT_EQ(screen->SpinSeconds(), 7.2f);
  for (const PlanimatorState& state : screen->spinPlanimator->States)
    if (state.Name.starts_with("Spin-Slot")) EXPECT_FLOAT_EQ(state.RangeDuration, 7.2f);
  ui::SavePng(Render(), std::string(STREVO_BINARY_DIR) + "/ui_fortune_wheel.png");
}

// With a video to watch, the keys start on the button that spins for it: a keys-only player
// spins with one press, not from the top bar's back button.
TEST_F(FortuneWheelScreenTest, WithAVideoTheKeysStartOnSpinForAVideo) {
  auto offers = New<PhoneVideoOffers>();
  DependencyInjector::ReplaceComponent<VideoOffersManager>(offers);
  auto videos = New<wire::VideoOfferConfig>();
  videos->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
  auto wheelVideo = New<wire::VideoOfferTypeConfig>();
  wheelVideo->SetType(wire::VideoOfferType::WHEEL_OF_FORTUNE);
  wheelVideo->SetActive(true);
  videos->TypeConfigs()->Set(wire::VideoOfferType::WHEEL_OF_FORTUNE, wheelVideo);
  settings->Config()->GetThriftData()->SetVideoOfferConfig(videos);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->ShowingAdPrizes());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(10);
  // The first key goes to the screen's own choice.
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->videoSpinBtn.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  EXPECT_EQ(offers->started, 1);
  EXPECT_EQ(wheel->sent, 0);
}

TEST_F(FortuneWheelScreenTest, SlotViewsTakeThePrizesByTheirSlotIndex) {
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  std::vector<Ref<FortuneWheelRewardController>> views(screen->premiumRewards.begin(),
                                                       screen->premiumRewards.begin() + 4);
  const int32_t order[] = {3, 1, 2, 0};
  for (int i = 0; i < 4; ++i) views[i]->slotIndex = order[i];
  auto prizes = New<List<Ptr<wire::FortuneWheelSlotPrize>>>();
  for (int i = 0; i < 4; ++i) prizes->Add(SlotOf(Cash(7 + i)));
  screen->InitPrizes(views, prizes);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(views[i]->countOrModel->Text(), std::to_string(7 + order[i])) << i;
}

TEST_F(FortuneWheelScreenTest, APressOnSpinLandsOnTheServersSlotThenShowsThePrize) {
  wheel->award = New<wire::PrizeAwardResult>();
  wheel->award->SetCollectedPrize(Cash(6000));
  config->SetSpinSpeedTimeForGold(2000);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->SpinSeconds(), 2.0f);
  Click(screen->premiumSpinBtn.get());
  ASSERT_EQ(wheel->sent, 1);
  EXPECT_TRUE(screen->spinPlanimator->IsCurrentState("Spin-Slot5"));
  // Spinning: input is held, so a second press spins nothing.
  Frames(30);
  EXPECT_FALSE(Ui().IsInputEnabled());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(
      Until([&] { return (popup = Ui().GetScreen<MultiRewardPopupScreen>()) && popup->Shown(); }));
  EXPECT_EQ(popup->RewardsList()->Count(), 1);
  // Slot 5 sits under the pointer: five turns less its own place.
  auto* rotor = screen->spinPlanimator->GameObject()->GetComponent<FortuneWheelRotor>();
  EXPECT_NEAR(rotor->Angle(), 1800 - 5 * 45, 0.5);
  // Spun by the mouse, the popup still opens with its claim button chosen: after the mouse the
  // first Return shows the ring on it and takes nothing, the second takes the prize.
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  EXPECT_EQ(Ui().InputModule()->Selected(), popup->_claimRewardsButton.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  Frames(5);
  ASSERT_NE(Ui().GetScreen<MultiRewardPopupScreen>(), nullptr);
  EXPECT_EQ(Ui().InputModule()->Selected(), popup->_claimRewardsButton.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] { return !Ui().GetScreen<MultiRewardPopupScreen>(); }));
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled() && !screen->spinPlanimator->Playing(); }));
  EXPECT_NEAR(screen->spinPlanimator->GameObject()->GetComponent<UiRect>()->rotation, 0, 0.01);
  EXPECT_TRUE(screen->premiumSpinBtn->ActiveSelf());
}

// By keys only: Return spins, one Return takes the prize from its popup, and once the wheel has
// turned back the keys are on the spin button again, so the next Return spins once more.
TEST_F(FortuneWheelScreenTest, ByKeysTheSpinButtonHasTheKeysAgainAfterThePrize) {
  wheel->award = New<wire::PrizeAwardResult>();
  wheel->award->SetCollectedPrize(Cash(6000));
  config->SetSpinSpeedTimeForGold(1000);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Frames(10);
  Tap(SDL_SCANCODE_RIGHT, SDLK_RIGHT);
  ASSERT_EQ(Ui().InputModule()->Selected(), screen->premiumSpinBtn.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_EQ(wheel->sent, 1);
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(Until([&] {
    return (popup = Ui().GetScreen<MultiRewardPopupScreen>()) && popup->Shown() &&
           Ui().IsInputEnabled();
  }));
  Frames(10);
  // The popup opens with its claim button ringed: the first Return presses it.
  EXPECT_EQ(Ui().InputModule()->Selected(), popup->_claimRewardsButton.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  ASSERT_TRUE(Until([&] {
    return !Ui().GetScreen<MultiRewardPopupScreen>() && Ui().IsInputEnabled() &&
           !screen->spinPlanimator->Playing();
  }));
  Frames(10);
  EXPECT_EQ(Ui().InputModule()->Selected(), screen->premiumSpinBtn.get());
  Tap(SDL_SCANCODE_RETURN, SDLK_RETURN);
  EXPECT_EQ(wheel->sent, 2);
}

// Turning back after a prize, the wheel takes no second spin; covered by a full screen then (the
// shop, from the not-enough popup), its animation stops, and so its lock must go with it.
TEST_F(FortuneWheelScreenTest, TurningBackItTakesNoSpinAndHiddenThenItLetsTheInputGo) {
  wheel->award = New<wire::PrizeAwardResult>();
  wheel->award->SetCollectedPrize(Cash(6000));
  config->SetSpinSpeedTimeForGold(500);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  Click(screen->premiumSpinBtn.get());
  MultiRewardPopupScreen* popup = nullptr;
  ASSERT_TRUE(
      Until([&] { return (popup = Ui().GetScreen<MultiRewardPopupScreen>()) && popup->Shown(); }));
  popup->ClaimRewards();
  ASSERT_TRUE(Until([&] {
    return screen->Shown() && screen->spinPlanimator->IsCurrentState("Reverse") &&
           screen->spinPlanimator->Playing();
  }));
  ASSERT_FALSE(Ui().IsInputEnabled());
  screen->SpinWheel();
  EXPECT_EQ(wheel->sent, 1);
  screen->HideScreen();
  ASSERT_TRUE(Until([&] { return screen->GetState() == ScreenController::State::HIDDEN; }));
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_TRUE(Ui().IsInputEnabled());
}

// The wheel's video comes back (its cool-down ends) while NOT ENOUGH GOLD lies over the wheel,
// and a whole-view screen opens over the popup as the wheel changes its prizes: the wheel is put
// out of sight mid-change, and the screen on top takes input.
TEST_F(FortuneWheelScreenTest, CoveredAsItsVideoComesBackUnderThePopupTheWheelLetsTheInputGo) {
  namespace fs = std::filesystem;
  fs::create_directory_symlink(ui::testing::SourceDir() + "/assets/shop", root_ / "shop");
  fs::copy_file(ui::testing::SourceDir() + "/assets/shop/not_enough/Screen-NotEnoughPremium.yaml",
                root_ / "test" / "Screen-NotEnoughPremium.yaml");
  Write("test/Screen-WholeView.yaml",
        "components:\n"
        "  UiRect: {anchor: stretch}\n"
        "  UiPlate: {fill: panel}\n"
        "  CanvasGroup: {}\n"
        "  WholeViewScreen: {}\n");
  DependencyInjector::ReplaceComponent<VideoOffersManager>(New<PhoneVideoOffers>());
  auto videos = New<wire::VideoOfferConfig>();
  videos->SetTypeConfigs(New<Map<wire::VideoOfferType, Ptr<wire::VideoOfferTypeConfig>>>());
  auto wheelVideo = New<wire::VideoOfferTypeConfig>();
  wheelVideo->SetType(wire::VideoOfferType::WHEEL_OF_FORTUNE);
  wheelVideo->SetActive(true);
  wheelVideo->SetCooldownInSeconds(3);
  videos->TypeConfigs()->Set(wire::VideoOfferType::WHEEL_OF_FORTUNE, wheelVideo);
  settings->Config()->GetThriftData()->SetVideoOfferConfig(videos);
  // The video was just watched: the wheel asks for gold, which the player lacks.
  auto used = New<Map<wire::VideoOfferType, Ptr<wire::VideoOffer>>>();
  auto last = New<wire::VideoOffer>();
  last->SetType(wire::VideoOfferType::WHEEL_OF_FORTUNE);
  last->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
  used->Set(wire::VideoOfferType::WHEEL_OF_FORTUNE, last);
  settings->Profile()->Thrift()->SetUsedVideoOffers(used);
  settings->Profile()->Thrift()->SetPremiumFunds(10);

  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->ShowingAdPrizes());
  ASSERT_TRUE(Until([&] { return Ui().IsInputEnabled(); }));
  Click(screen->premiumSpinBtn.get());
  auto* popup = WaitShown<NotEnoughPremiumScreen>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(wheel->sent, 0);
  // The cool-down ends under the popup: the wheel changes to its video prizes.
  ASSERT_TRUE(Until([&] { return screen->ShowingAdPrizes(); }));
  ASSERT_TRUE(screen->changePrizesPlanimator->Playing());
  EXPECT_FALSE(Ui().IsInputEnabled());

  auto* cover = Ui().Open<WholeViewScreen>();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(WaitShown<WholeViewScreen>(), cover);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_FALSE(screen->GameObject()->ActiveSelf());

  // Back leads to the popup, and from it to the wheel, settled on its video prizes.
  Escape();
  EXPECT_EQ(WaitShown<NotEnoughPremiumScreen>(), popup);
  Escape();
  ASSERT_EQ(WaitShown<FortuneWheelScreen>(), screen);
  Frames(30);
  EXPECT_EQ(Ui().InputLockCount(), 0u);
  EXPECT_TRUE(screen->videoSpinBtn->ActiveInHierarchy());
  EXPECT_FALSE(screen->premiumSpinBtn->ActiveInHierarchy());
  for (const auto& view : screen->premiumRewards) EXPECT_FALSE(view->GameObject()->ActiveSelf());
}

TEST_F(FortuneWheelScreenTest, AFailedSpinStartsNoAnimationAndLeavesInputOn) {
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  wheel->fail = true;
  screen->SpinWheel();
  EXPECT_EQ(wheel->sent, 1);
  EXPECT_FALSE(screen->spinPlanimator->Playing());
  EXPECT_TRUE(Ui().IsInputEnabled());
}

TEST_F(FortuneWheelScreenTest, AnUnknownCarOrTypeShowsAPlainPrizeWithItsAmount) {
  auto car = New<wire::Prize>();
  auto unknownCar = New<wire::PrizeCar>();
  unknownCar->SetCarId(9999);
  car->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  car->PrizeCars()->Add(unknownCar);
  auto card = New<wire::Prize>();
  auto unknownCard = New<wire::WildCard>();
  unknownCard->SetType(static_cast<wire::WildCardType>(77));
  unknownCard->SetAmount(4);
  card->SetWildCards(New<List<Ptr<wire::WildCard>>>());
  card->WildCards()->Add(unknownCard);
  (*config->PrizesForPremium())[0] = SlotOf(car);
  (*config->PrizesForPremium())[1] = SlotOf(card);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  for (int i : {0, 1}) {
    auto& slot = screen->premiumRewards[i];
    EXPECT_EQ(slot->image->picture, "gift") << i;
    EXPECT_TRUE(slot->image->GameObject()->ActiveSelf()) << i;
  }
  EXPECT_EQ(TextOf(screen->premiumRewards[0]->countOrModel), "1");
  EXPECT_EQ(TextOf(screen->premiumRewards[1]->countOrModel), "4");
}

// The coin and the crown carry the look's gold themselves: tinted gold again they would read
// as the rank's orange beside the gold amount.
TEST_F(FortuneWheelScreenTest, GoldAndVipSlotsDrawTheirPicturesInTheirOwnGold) {
  auto gold = New<wire::Prize>();
  gold->SetPremiumFunds(10);
  auto vip = New<wire::Prize>();
  vip->SetVipPoints(50);
  (*config->PrizesForPremium())[0] = SlotOf(gold);
  (*config->PrizesForPremium())[1] = SlotOf(vip);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  auto slot = [&](int32_t index) -> FortuneWheelRewardController* {
    for (const auto& view : screen->premiumRewards)
      if (view->SlotIndex() == index) return view.get();
    return nullptr;
  };
  for (int32_t i : {0, 1}) {
    ASSERT_NE(slot(i), nullptr) << i;
    EXPECT_EQ(static_cast<uint32_t>(slot(i)->image->Color()), 0xFFFFFFFFu) << i;
  }
  EXPECT_NE(slot(0)->image->picture.find("Reward-Gold"), std::string::npos);
  EXPECT_EQ(TextOf(slot(0)->moneyOrBrand), Format(UiFormat::PRICE_FORMAT, 10));
  EXPECT_EQ(static_cast<uint32_t>(slot(0)->moneyOrBrand->Color()),
            static_cast<uint32_t>(UiFormat::GOLD_COLOR));
  EXPECT_NE(slot(1)->image->picture.find("Vip_small"), std::string::npos);
  EXPECT_EQ(TextOf(slot(1)->countOrModel), "50");
}

// Each kind of slot shows a picture of its own, never the plain prize of a kind this client
// cannot draw.
TEST_F(FortuneWheelScreenTest, EverySlotKindShowsItsOwnPicture) {
  auto coupon = New<wire::Prize>();
  coupon->SetCoupons(New<List<Ptr<wire::PrizeCoupon>>>());
  coupon->Coupons()->Add(New<wire::PrizeCoupon>());
  (*coupon->Coupons())[0]->SetAmount(3);
  auto kit = New<wire::Prize>();
  kit->SetConsumables(New<List<Ptr<wire::PrizeConsumable>>>());
  kit->Consumables()->Add(New<wire::PrizeConsumable>());
  (*kit->Consumables())[0]->SetAmount(2);
  auto suspension = New<wire::Prize>();
  suspension->SetSuspensionUpgrades(New<List<Ptr<wire::SuspensionTuningUpgrade>>>());
  suspension->SuspensionUpgrades()->Add(New<wire::SuspensionTuningUpgrade>());
  auto rareCar = New<wire::Prize>();
  rareCar->SetRandomCar(true);
  rareCar->SetPrizeCars(New<List<Ptr<wire::PrizeCar>>>());
  rareCar->PrizeCars()->Add(New<wire::PrizeCar>());
  auto cash = Cash(500);
  std::vector<std::pair<Ptr<wire::Prize>, std::string>> slots = {
      {coupon, "Main/Reward-Coupon-Small"},
      {kit, "Main/Consumable-RANDOM_KIT"},
      {suspension, "Main/Reward-Blueprint-Small-0"},
      {rareCar, "Main/RandomCar"},
      {cash, "Main/Reward-Credits"}};
  for (auto [booster, name] : {std::pair{wire::CarBooster::POWER_BOOST, "POWER_BOOST"},
                               std::pair{wire::CarBooster::PERFECT_RT_BOOST, "PERFECT_RT_BOOST"},
                               std::pair{wire::CarBooster::NITRO_BOOST, "NITRO_BOOST"}}) {
    auto prize = New<wire::Prize>();
    prize->SetCarBoosters(New<List<Ptr<wire::PrizeCarBooster>>>());
    auto item = New<wire::PrizeCarBooster>();
    prize->CarBoosters()->Add(item);
    item->SetCarBooster(booster);
    item->SetAmount(2);
    slots.emplace_back(prize, std::string("Main/Reward-Underground-") + name);
  }
  for (int32_t i = 0; i < 8; ++i) (*config->PrizesForPremium())[i] = SlotOf(slots[i].first);
  auto* screen = OpenWheel();
  ASSERT_NE(screen, nullptr);
  for (const auto& view : screen->premiumRewards) {
    const int32_t i = view->SlotIndex();
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 8);
    EXPECT_EQ(view->image->picture, "sprites/" + slots[i].second) << i;
    EXPECT_TRUE(view->image->GameObject()->ActiveSelf()) << i;
  }
}

TEST_F(FortuneWheelScreenTest, WithoutAWheelTheScreenClosesOnceShown) {
  config->PrizesForVideoAd()->clear();
  auto* screen = Ui().Open<FortuneWheelScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Until([&] { return !screen || !Ui().GetScreen<FortuneWheelScreen>(); }));
}

}  // namespace
