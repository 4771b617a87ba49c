#include "rewards/fortune_wheel/fortune_wheel_screen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "lobby/top_panel.h"
#include "player/catalogue/cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/fortune_wheel/fortune_wheel_manager.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/prizes/prize_view_wrappers.h"
#include "rewards/prizes/reward_prize.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "social/tickers/tickers_helper.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/sprites/ui_asset_manager.h"
#include "ui/text/localization.h"
#include "ui/text/ui_format.h"
#include "ui/widgets/planimator.h"
#include "ui/widgets/timer.h"
#include "wire/FortuneWheelConfig.h"
#include "wire/FortuneWheelSlotPrize.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PrizeCar.h"
#include "wire/PrizeCarBooster.h"
#include "wire/PrizeConsumable.h"
#include "wire/PrizeCoupon.h"
#include "wire/PrizePrizeBox.h"
#include "wire/SuspensionTuningUpgrade.h"
#include "wire/UpgradeBlueprint.h"
#include "wire/UpgradeBlueprintImprover.h"
#include "wire/WildCard.h"

REFLECT(FortuneWheelRotor, Component, PROPERTY(Angle), PROPERTY(Back));
REFLECT(FortuneWheelRewardController, IconRewardController, FIELD(image), FIELD(moneyOrBrand),
        FIELD(countOrModel), FIELD(bestPrizeFX), FIELD(alwaysDisplayAmount), FIELD(hideCarModel),
        FIELD(slotIndex));
REFLECT(FortuneWheelScreen, PlanimatedScreen, FIELD(adRewardsRoot), FIELD(premiumRewardsRoot),
        FIELD(videoSpinBtn), FIELD(premiumSpinBtn), FIELD(price), FIELD(timer),
        FIELD(spinPlanimator), FIELD(changePrizesPlanimator), METHOD(SpinWheel));
template const TypeInfo& ScreenType<FortuneWheelScreen>();

namespace W = PrizeViewWrappers;

// --- FortuneWheelRotor ---

void FortuneWheelRotor::SetAngle(float degrees) {
  angle_ = degrees;
  back_ = 0;
  Apply(degrees);
}

void FortuneWheelRotor::SetBack(float share) {
  back_ = std::clamp(share, 0.0f, 1.0f);
  // Home by the short way round, whatever number of turns the spin made.
  float rest = std::remainder(angle_, 360.0f);
  Apply(rest * (1 - back_));
  if (back_ >= 1) angle_ = 0;
}

void FortuneWheelRotor::Apply(float degrees) {
  if (UiRect* rect = GameObject()->GetComponent<UiRect>()) rect->SetRotation(degrees);
}

// --- FortuneWheelRewardController ---

void FortuneWheelRewardController::SetAward(const Ptr<Object>& item, int32_t count) {
  Write(moneyOrBrand, "");
  Write(countOrModel, "");
  Show(bestPrizeFX, false);
  AbstractRewardController::SetAward(item, count);
}

Ptr<UiSprite> FortuneWheelRewardController::MainSprite(const char* name) const {
  return uiAssetManager ? uiAssetManager->LoadSpriteFromAtlas(name, "Main") : nullptr;
}

void FortuneWheelRewardController::SetInventoryItemsReward(const Ptr<UiSprite>& icon,
                                                           const std::string& /*nameKey*/,
                                                           int32_t count,
                                                           const std::string& /*description*/) {
  if (!icon) {
    // A kind or type this client has no picture for: a plain prize, never an empty slot.
    LogUnknownOnce("wheel slot picture");
    SetGenericPrize(count);
    return;
  }
  Draw(image, icon);
  Show(image, true);
  Show(moneyOrBrand, false);
  if (count >= 2) {
    Show(countOrModel, true);
    Write(countOrModel, Format("{0:0}", count));
  } else {
    Show(countOrModel, alwaysDisplayAmount);
    if (alwaysDisplayAmount) Write(countOrModel, Format("{0:0}", count));
  }
}

void FortuneWheelRewardController::SetGenericPrize(int32_t amount) {
  image->SetPicture(GenericPrizePicture);
  image->SetColor(UiColor{0xFFFFFFFF});
  Show(image, true);
  Show(moneyOrBrand, false);
  Show(countOrModel, true);
  Write(countOrModel, Format("{0:0}", std::max(amount, 1)));
}

void FortuneWheelRewardController::SetFunds(const W::PrizeFunds& funds) {
  Draw(image, MainSprite("Reward-Credits"));
  Show(moneyOrBrand, false);
  Show(countOrModel, true);
  Write(countOrModel, Format(UiFormat::PRICE_FORMAT, funds.Amount));
}

void FortuneWheelRewardController::SetPremiumFunds(const W::PrizePremiumFunds& funds) {
  // The coin is drawn in the gold it would be tinted with; a tint over it darkens it to the
  // rank's orange.
  Draw(image, MainSprite("Reward-Gold"));
  image->SetColor(UiColor{0xFFFFFFFF});
  Show(moneyOrBrand, true);
  moneyOrBrand->SetColor(UiFormat::GOLD_COLOR);
  Write(moneyOrBrand, Format(UiFormat::PRICE_FORMAT, funds.Amount));
  Show(countOrModel, false);
}

void FortuneWheelRewardController::SetCar(const wire::PrizeCar& prize) {
  Ptr<Cars::Car> car = CatalogueCar(prize.CarId());
  if (!car) {
    LogUnknownOnce("car " + std::to_string(prize.CarId()));
    SetGenericPrize(1);
    return;
  }
  Draw(image, MainSprite("Icon_Car"));
  Show(bestPrizeFX, true);
  std::string brand = Localize("brand_" + std::to_string(car->BrandId()));
  for (char& c : brand) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Show(moneyOrBrand, true);
  Write(moneyOrBrand, brand);
  Show(countOrModel, !hideCarModel);
  if (!hideCarModel) Write(countOrModel, car->ShortModelName());
}

void FortuneWheelRewardController::SetRandomCar(const W::PrizeRandomCar&) {
  Draw(image, MainSprite("RandomCar"));
  Show(moneyOrBrand, true);
  Write(moneyOrBrand, Localize("fortuneRareCar"));
  Write(countOrModel, "");
}

void FortuneWheelRewardController::SetConsumable(const wire::PrizeConsumable& consumable) {
  SetInventoryItemsReward(MainSprite("Consumable-RANDOM_KIT"), "", consumable.Amount(), "");
}

void FortuneWheelRewardController::SetCoupon(const wire::PrizeCoupon& coupon) {
  SetInventoryItemsReward(MainSprite("Reward-Coupon-Small"), "", coupon.Amount(), "");
}

void FortuneWheelRewardController::ShowCurrency(const Ptr<UiSprite>& /*icon*/,
                                                const std::string& amount) {
  Show(moneyOrBrand, true);
  Write(moneyOrBrand, amount);
  Show(countOrModel, false);
}

void FortuneWheelRewardController::SetPrizeBox(const wire::PrizePrizeBox& box) {
  Ptr<UiSprite> chest =
      spriteManager ? spriteManager->GetChestSmallIcon(box.Type(), false) : nullptr;
  if (!chest) {
    LogUnknownOnce("prize box type " + std::to_string(static_cast<int>(box.Type())));
    SetGenericPrize(box.Amount());
    return;
  }
  Draw(image, chest);
  Show(moneyOrBrand, false);
  Show(countOrModel, true);
  Write(countOrModel, std::to_string(box.Amount()));
}

void FortuneWheelRewardController::SetVipPoints(const W::PrizeVipPoints& points) {
  Draw(image, MainSprite("Vip_small"));
  image->SetColor(UiColor{0xFFFFFFFF});  // the crown carries its gold, as the coin does
  Show(moneyOrBrand, false);
  Show(countOrModel, true);
  Write(countOrModel, std::to_string(points.Amount));
}

void FortuneWheelRewardController::SetVipStatusHours(const W::PrizeVipStatusHours& hours) {
  Draw(image, MainSprite("Vip_small"));
  Show(moneyOrBrand, false);
  Show(countOrModel, true);
  Write(countOrModel, "+ " + Format(Localize("labelTimerHours"), hours.Amount));
}

void FortuneWheelRewardController::SetCarClassTier(const W::PrizeCarClassTier&) {
  // No wheel slot offers a class licence; it is drawn as a plain prize.
  LogUnknownOnce("car class licence on the wheel");
  SetGenericPrize(1);
}

void FortuneWheelRewardController::SetRealPrize() {
  if (spriteManager) Draw(image, spriteManager->GetRealPrizeSmall());
  Write(moneyOrBrand, "");
  Write(countOrModel, "");
}

void FortuneWheelRewardController::SetSuspensionUpgrade(const wire::SuspensionTuningUpgrade&) {
  SetInventoryItemsReward(MainSprite("Reward-Blueprint-Small-0"), "", 1, "");
}

// --- FortuneWheelScreen ---

namespace {

void Activate(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.get()) o->SetActive(active);
}

void Activate(const std::vector<Ref<FortuneWheelRewardController>>& views, bool active) {
  for (const auto& view : views)
    if (view) view->GameObject()->SetActive(active);
}

}  // namespace

void FortuneWheelScreen::OnAwake() {
  DependencyInjector::InjectObject(*this);
  for (auto [root, views] :
       {std::pair{&adRewardsRoot, &adRewards}, std::pair{&premiumRewardsRoot, &premiumRewards}}) {
    views->clear();
    if (SceneObject* o = root->get())
      for (auto* view : o->GetComponentsInChildren<FortuneWheelRewardController>(true))
        views->emplace_back(view);
  }
  if (!fortuneWheelManager || !fortuneWheelManager->IsAvailable()) {
    OnShown += {this, [this] { CloseScreen(); }};
    return;
  }
  auto config = fortuneWheelManager->GetConfig();
  InitPrizes(adRewards, config->PrizesForVideoAd());
  InitPrizes(premiumRewards, config->PrizesForPremium());
  // A spin the server priced at nothing or below is not for sale; a press says why.
  price->SetText(PriceChecks::IsForSale(config->SpinCostInPremium())
                     ? std::string(UiFormat::GOLD_ICON_SDF) + " " +
                           std::to_string(config->SpinCostInPremium())
                     : PriceLabels::NotForSale());
  UpdateView(true);
}

void FortuneWheelScreen::InitPrizes(const std::vector<Ref<FortuneWheelRewardController>>& rewards,
                                    const Ptr<List<Ptr<wire::FortuneWheelSlotPrize>>>& prizes) {
  if (!prizes) return;
  PrizeExtention::ExtractPrizeConfig config;
  config.DefaultShouldGroup = true;
  config.IncludeVip = true;
  std::vector<FortuneWheelRewardController*> views;
  for (const auto& view : rewards)
    if (view) views.push_back(view.get());
  // By slot index; equal indexes keep the order they were listed in.
  std::vector<size_t> order(views.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int32_t ia = views[a]->SlotIndex(), ib = views[b]->SlotIndex();
    return ia != ib ? ia < ib : a < b;
  });
  size_t i = 0;
  for (const auto& slot : *prizes) {
    if (i >= views.size()) break;
    FortuneWheelRewardController* view = views[order[i++]];
    auto items = PrizeExtention::ToRewardPrizes(slot ? slot->Prize() : nullptr, &config);
    if (items && !items->empty() && (*items)[0]) view->SetAward((*items)[0]->PrizeItem, 1);
  }
}

void FortuneWheelScreen::UpdateView(bool dontAnimate) {
  if (!fortuneWheelManager) return;
  auto config = fortuneWheelManager->GetConfig();
  if (!config) return;
  bool video = fortuneWheelManager->IsAvailableOnDeviceWithoutAds() &&
               fortuneWheelManager->IsVideoAdAvailable();
  bool animate = !dontAnimate && video != showingAdPrizes;
  showingAdPrizes = video;

  float milliseconds = 0;
  Activate(videoSpinBtn, video);
  Activate(premiumSpinBtn, !video);
  // The keys start on the spin button that is shown, not on one the mode hides.
  SceneObject* spin = video ? videoSpinBtn.get() : premiumSpinBtn.get();
  if (spin && SelectedItem.get() != spin) {
    SceneObject* hidden = video ? premiumSpinBtn.get() : videoSpinBtn.get();
    CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
    if (input && hidden && input->Selected() == hidden) input->SetSelected(spin);
    SelectedItem = spin;
  }
  price->GameObject()->SetActive(!video);
  Timer* countdown = timer.get();
  if (video) {
    if (countdown) {
      countdown->StopAndClear();
      countdown->GameObject()->SetActive(false);
    }
    milliseconds = static_cast<float>(config->SpinSpeedTimeForAds());
  } else {
    double left = fortuneWheelManager->GetAdTimeLeft();
    // A cool-down that has already passed (the video is simply not ready) shows no countdown:
    // a timer that ends at once would run this again on every frame.
    bool counting = left > 0;
    if (countdown) {
      countdown->GameObject()->SetActive(counting);
      if (counting) {
        auto end =
            static_cast<int32_t>(settings->CurrentServerTimestamp() + static_cast<int64_t>(left));
        countdown->Init(Localize("fortuneWheelSpinAdCooldown") + " ", end,
                        {{this, [this] { UpdateView(false); }}}, "", "");
      } else {
        countdown->StopAndClear();
      }
    }
    milliseconds = static_cast<float>(config->SpinSpeedTimeForGold());
  }
  if (milliseconds < 1) milliseconds = DefaultSpinMilliseconds;
  spinSeconds_ = milliseconds / 1000;
  for (PlanimatorState& state : spinPlanimator->States)
    if (state.Name.find("Spin-Slot") != std::string::npos) state.RangeDuration = spinSeconds_;

  Planimator* change = changePrizesPlanimator.get();
  if (animate && change && uiManager) {
    modeLock_.TakeWhileOn(uiManager.get(), this);
    // Both sets take part in the switch; the mode's set alone stays once it has played.
    Activate(adRewards, true);
    Activate(premiumRewards, true);
    change->Play(video ? "Downgrade" : "Upgrade", {{this, [this, video] {
                                                      ApplyMode(video);
                                                      modeLock_.Release();
                                                    }}});
  } else {
    ApplyMode(video);
  }
}

// A wheel covered by a full screen (the shop, reached from the not-enough popup) is switched off,
// and its animations stop with it: it settles at once, in the mode it was changing to.
void FortuneWheelScreen::OnHide() {
  if (modeLock_.Held()) ApplyMode(showingAdPrizes);
  for (HeldInputLock* lock : {&centerLock_, &spinLock_, &modeLock_}) lock->Release();
  PlanimatedScreen::OnHide();
}

// A wheel left in sight under a popup is hidden already; a whole-view screen opened from the
// popup (the top bar's car choice) puts it out of sight, which stops its animations without a
// hide. Its locks go with them (they are taken while on), and it settles as on a hide.
void FortuneWheelScreen::OnDisable() {
  if (modeLock_.Held()) ApplyMode(showingAdPrizes);
  PlanimatedScreen::OnDisable();
}

// A wheel closed while it turns back, spins or changes mode lets its locks go with it.
void FortuneWheelScreen::OnClose() {
  for (HeldInputLock* lock : {&centerLock_, &spinLock_, &modeLock_}) lock->Release();
  // Closed while the wheel turned: the bar shows the wallet as it is.
  if (TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr) bar->ReleaseWallet(this);
  PlanimatedScreen::OnClose();
}

void FortuneWheelScreen::ApplyMode(bool video) {
  Activate(adRewards, video);
  Activate(premiumRewards, !video);
}

void FortuneWheelScreen::SpinWheel() {
  // No spin while the wheel still spins, turns back or changes its prizes.
  if (!fortuneWheelManager || spinLock_.Held() || centerLock_.Held() || modeLock_.Held()) return;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  spunByKeys_ =
      input && input->KeysInUse() && input->Selected() && input->Selected() == SelectedItem.get();
  fortuneWheelManager->SpinWheel({{this, &FortuneWheelScreen::StartSpinAnimation}},
                                 {{this, [this] { UpdateView(false); }}});
}

void FortuneWheelScreen::StartSpinAnimation(Ptr<wire::PrizeAwardResult> result,
                                            int32_t prizeIndex) {
  spinLock_.TakeWhileOn(uiManager.get(), this);
  std::string state = Format("Spin-Slot{0}", prizeIndex);
  if (!spinPlanimator->ContainsState(state))
    Log::Warning(
        Format("the wheel has no slot {0}; its prize is shown without a spin", prizeIndex));
  // The answer has already put the prize in the wallet; the top bar shows it only once the
  // wheel has stopped on it.
  HoldWalletBeforePrize(result);
  auto win = [this, result] {
    auto shown = [this, result] {
      spinLock_.Release();
      CountWalletUpToPrize();
      ShowPrize(result);
    };
    if (Planimator* own = GetPlanimator())
      own->Play("Win", {{this, shown}});
    else
      shown();
  };
  spinPlanimator->Play(state, {{this, win}});
}

void FortuneWheelScreen::HoldWalletBeforePrize(const Ptr<wire::PrizeAwardResult>& result) {
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr;
  if (!profile || !bar) return;
  const Ptr<wire::Prize>& prize = result ? result->CollectedPrize() : nullptr;
  const int64_t cash = profile->Funds() - (prize ? prize->Funds() : 0);
  const int64_t gold = profile->PremiumFunds() - (prize ? prize->PremiumFunds() : 0);
  bar->HoldWallet(this, cash, gold);
}

void FortuneWheelScreen::CountWalletUpToPrize() {
  if (TopPanel* bar = uiManager ? uiManager->GetTopPanel() : nullptr) bar->CountHeldWalletUp(this);
}

void FortuneWheelScreen::ShowPrize(Ptr<wire::PrizeAwardResult> result) {
  PrizeExtention::ExtractPrizeConfig config;
  config.IncludeVip = true;
  auto items = PrizeExtention::ToRewardPrizes(result, &config);
  if (items && !items->empty() && uiManager) {
    if (auto* popup = uiManager->Open<MultiRewardPopupScreen>()) {
      popup->Init(Localize("fortuneWheelRewardHeader") + " ", Localize("fortuneWheelRewardBody"),
                  items, false);
      popup->OnClosed += {this, &FortuneWheelScreen::CenterWheel};
      return;
    }
  }
  HandleOverflowConsumables(result);
  HandleOverflowCarBoosters(result);
  CenterWheel();
}

void FortuneWheelScreen::HandleOverflowConsumables(const Ptr<wire::PrizeAwardResult>& result) {
  if (result && result->FullPrize() && result->FullPrize()->Consumables())
    TickersHelper::ShowTickerForOverflowConsumables(result->FullPrize()->Consumables());
}

void FortuneWheelScreen::HandleOverflowCarBoosters(const Ptr<wire::PrizeAwardResult>& result) {
  if (result && result->FullPrize() && result->FullPrize()->CarBoosters())
    TickersHelper::ShowTickerForOverflowBoosters(result->FullPrize()->CarBoosters());
}

void FortuneWheelScreen::CenterWheel() {
  centerLock_.TakeWhileOn(uiManager.get(), this);
  auto done = [this] {
    centerLock_.Release();
    UpdateView(false);
    GiveTheKeysBackToSpin();
  };
  spinPlanimator->Play("Reverse", {{this, done}});
}

void FortuneWheelScreen::GiveTheKeysBackToSpin() {
  // The prize popup took the keys' choice away while the wheel held the input, so nothing of
  // this screen could take it back when the popup went; a player on keys spun with the spin
  // button and finds it chosen again.
  if (!std::exchange(spunByKeys_, false)) return;
  CanvasInputModule* input = uiManager ? uiManager->InputModule() : nullptr;
  SceneObject* spin = SelectedItem.get();
  if (!input || !spin || !spin->ActiveInHierarchy()) return;
  for (SceneObject* o = input->Selected(); o; o = o->Parent())
    if (o == GameObject() && input->Selected()->ActiveInHierarchy()) return;
  input->SetSelected(spin);
}
