/*
 * Runs the stages screen and the offer popup. On the stages screen the strip owns the selection,
 * and its StageChanged event drives UpdateView, which works out the description, the button's
 * caption and whether it can be pressed from the settings anew. A claim sends the selected index
 * with the profile's version; success and failure both end by recolouring the strip and redrawing
 * the screen. Init injects the services, so it has to run before a screen shows anything useful.
 */
#include "shop/invest/invest_offer_screens.h"

#include <exception>

#include "cars/car_asset_manager.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_text.h"
#include "net/client.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/data_science_analytics.h"
#include "services/analytics/onboarding_funnel_analytics.h"
#include "shop/goods/in_app_price_info_view.h"
#include "shop/invest/invest_offer_helper.h"
#include "shop/invest/invest_offer_stages.h"
#include "shop/views/purchase_good_view.h"
#include "ui/screens/ui_manager.h"
#include "ui/sprites/sprite_manager.h"
#include "ui/text/localization.h"
#include "wire/GoodPrize.h"
#include "wire/InvestOfferRequest.h"
#include "wire/InvestOfferResponse.h"
#include "wire/Operation.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/PurchaseGood.h"

REFLECT(ActiveInvestOfferScreen, PlanimatedScreen, FIELD(stages), FIELD(carImage),
        FIELD(prizeDescription), FIELD(claimButtonHeader), FIELD(claimButton), METHOD(ClaimReward),
        METHOD(Close));
REFLECT(PurchasingInvestOfferScreen, OnceShownInAppPopup, FIELD(inAppPriceInfo), FIELD(carImage),
        FIELD(vipPointsLabel), FIELD(descriptionLabel), FIELD(buyButton), METHOD(Close));

namespace {

void ShowCar(UiPicture* picture, CarAssetManager* carAssets, const Ptr<Cars::Car>& car) {
  if (!picture) return;
  const bool shown = InvestOfferHelper::GetCarImage(
      picture, DependencyInjector::Resolve<SpriteManager>().get(), carAssets, car);
  // The whole object is hidden when no image could be set, so a missing car leaves no empty or
  // stale picture behind.
  picture->GameObject()->SetActive(shown);
}

}  // namespace

// ---- the stages ----

void ActiveInvestOfferScreen::OnAwake() {
  PlanimatedScreen::OnAwake();
  // Init already raises this event while it builds the strip, for the first tile selected, so the
  // handler is attached here and not after the build.
  stages->StageChanged += {this, &ActiveInvestOfferScreen::UpdateView};
}

void ActiveInvestOfferScreen::OnClose() {
  // The handler holds a pointer to this screen, so it must be gone before the strip can fire
  // again.
  stages->StageChanged.RemoveOwner(this);
}

void ActiveInvestOfferScreen::Init() {
  DependencyInjector::InjectObject(*this);
  if (!settings) return;
  stages->Init(InvestOfferHelper::StageCount(*settings));
  ShowCar(carImage.get(), carAssetManager.get(), InvestOfferHelper::GetCar(*settings));
  // A strip without tiles selects nothing and fires no event. This call covers that case: the
  // description is emptied and the button switched off.
  UpdateView();
}

void ActiveInvestOfferScreen::UpdateView() {
  if (!settings) return;
  // -1 stands for both a missing strip and a strip with nothing selected.
  const int32_t selected = stages ? stages->SelectedStage() : -1;
  prizeDescription->SetText(
      selected >= 0 ? InvestOfferHelper::GetStageDescription(*settings, selected) : std::string());
  // With 3 stages completed, indexes 0 to 2 are ready and index 3 is not. A claimed stage keeps
  // the ready caption, and only the button's state below tells it apart.
  const bool ready = selected >= 0 && selected < InvestOfferHelper::CompletedStages(*settings);
  claimButtonHeader->SetText(Localize(ready ? InvestOfferWindowBtnReadyLocalizationKey
                                            : InvestOfferWindowBtnNotReadyLocalizationKey));
  claimButton->SetInteractable(ready && !InvestOfferHelper::IsClaimed(*settings, selected));
}

void ActiveInvestOfferScreen::ClaimReward() {
  const int32_t selected = stages ? stages->SelectedStage() : -1;
  if (!client || !settings || !settings->Profile() || selected < 0) return;
  auto request = New<wire::InvestOfferRequest>();
  request->SetProfileVersion(settings->Profile()->Version());
  // Counted from 0: the tile numbered 3 sends 2.
  request->SetPrizeIndex(selected);
  client->Send<wire::InvestOfferResponse>(
      wire::Operation::INVEST_OFFER, request,
      Callback<Ptr<wire::InvestOfferResponse>>{{this, &ActiveInvestOfferScreen::OnClaimed}},
      Callback<Failure>{{this, &ActiveInvestOfferScreen::OnClaimFailed}});
}

void ActiveInvestOfferScreen::OnClaimed(Ptr<wire::InvestOfferResponse> response) {
  auto* popup = uiManager ? uiManager->Open<MultiRewardPopupScreen>() : nullptr;
  if (popup) {
    popup->Init(Localize(InvestOfferLocalizationKey), "",
                PrizeExtention::ToRewardPrizes(response ? response->Award() : nullptr, nullptr),
                false);
    // Whether the offer is finished is asked when the popup closes, not now, so the last prize is
    // seen before this screen goes away.
    popup->OnClosed += {this, [this] {
                          if (settings && InvestOfferHelper::IsDone(*settings)) CloseScreen();
                        }};
  }
  // UpdateStages recolours the tiles without firing StageChanged, so the button and text need
  // their own UpdateView afterwards.
  stages->UpdateStages();
  UpdateView();
}

void ActiveInvestOfferScreen::OnClaimFailed(Failure failure) {
  // The server link's error handler tells the player. The strip shows the profile as the link
  // left it: unchanged after a refusal, with the stage taken when a lost answer went through.
  try {
    // Rethrowing is how the stored exception's message is reached. An empty failure must not be
    // rethrown; it skips the log and still refreshes the screen.
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    Log::Warning(std::string("The invest offer's claim failed: ") + e.what());
  } catch (...) {
    Log::Warning("The invest offer's claim failed");
  }
  if (stages) stages->UpdateStages();
  UpdateView();
}

// ---- the offer popup ----

void PurchasingInvestOfferScreen::OnAwake() {
  OnceShownInAppPopup::OnAwake();
  OnboardingFunnelAnalytics::SendEvent(InvestOfferShownAnalyticsEvent);
}

void PurchasingInvestOfferScreen::Init(const Ptr<wire::PurchaseGood>& good,
                                       wire::GoodPopupPlacement placement,
                                       const std::string& screenOpenedFrom, Callback<> closedAction,
                                       bool isPopup) {
  DependencyInjector::InjectObject(*this);
  OnceShownInAppPopup::Init(good, placement, screenOpenedFrom, std::move(closedAction), isPopup);
  if (!settings) return;
  offerCar_ = InvestOfferHelper::GetCar(*settings);
  ShowCar(carImage.get(), carAssetManager.get(), offerCar_);
  descriptionLabel->SetText(InvestOfferHelper::GetPurchasingDescription(*settings, offerCar_));
  // Each conditional below yields a temporary Ptr, which its const reference keeps alive until the
  // method ends.
  const auto& prizes = good ? good->Prizes() : nullptr;
  const Ptr<wire::GoodPrize>& first = prizes && !prizes->empty() ? (*prizes)[0] : nullptr;
  // Only the good's first prize counts for the label: 50 points read "+50". Without a good, a
  // prize entry or its prize the label is hidden.
  vipPointsLabel->GameObject()->SetActive(first && first->Prize());
  if (first && first->Prize()) vipPointsLabel->SetText(Format("+{0}", first->Prize()->VipPoints()));
  inAppPriceInfo->Init(good);
  buyButton->Init(good, true);
  buyButton->PurchaseSuccess += {this, [this] { CloseScreen(); }};
}
