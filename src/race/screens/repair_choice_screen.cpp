/*
 * Shows the repair price and the free offer, starts the chosen repair and reports the outcome.
 * Open creates the screen and Init fills it for one car; both kinds of repair end in
 * RepairSuccess, while going back or a refused video order takes the cancel callbacks. Every way
 * out goes through CloseWith, which lets only the first outcome count.
 */
#include "race/screens/repair_choice_screen.h"

#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_labels.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/chain.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/PlayerCar.h"
#include "wire/VideoOfferOrderConfirmResponse.h"

REFLECT(RepairChoiceScreen, ScreenController, FIELD(freeRepairButton), FIELD(repairText),
        METHOD(RepairMoneyPressed), METHOD(RepairFreePressed), METHOD(Close));
template const TypeInfo& ScreenType<RepairChoiceScreen>();

RepairChoiceScreen* RepairChoiceScreen::Open(UIManager& screens, Callback<> onSuccess,
                                             Callback<> onCancel, std::optional<int64_t> carId) {
  auto* screen = screens.Open<RepairChoiceScreen>();
  if (screen) screen->Init(std::move(onSuccess), std::move(onCancel), carId);
  return screen;
}

void RepairChoiceScreen::Init(Callback<> onSuccess, Callback<> onCancel,
                              std::optional<int64_t> carId) {
  Ptr<PlayerCar> car;
  const auto& profile = settings ? settings->Profile() : nullptr;
  if (profile && profile->PlayerCars) {
    car = carId ? profile->PlayerCars->GetCarById(*carId) : profile->PlayerCars->CurrentCar();
  }
  // When the profile or the car is not found, the requested id is kept, and it is -1 if none was
  // given.
  carId_ = car ? car->Thrift()->Id() : carId.value_or(-1);
  const int32_t cost = car ? car->Thrift()->EngineBlownRepairCost() : 0;
  // A repair the server prices below zero is not for sale: it would pay the player to mend.
  repairForSale_ = cost >= 0;
  repairText->SetText(repairForSale_
                          ? Localize("engineRepairConfirmYes") + " ~" + std::to_string(cost)
                          : PriceLabels::NotForSale());
  // The button is reached as the parent of its label, so the label has to stay a direct child of
  // it in the template.
  if (SceneObject* button = repairText->GameObject()->Parent())
    if (auto* b = button->GetComponent<UiButton>()) b->SetInteractable(repairForSale_);
  VideoOffersManager* videos = videoOffersManager.get();
  const bool free =
      videos && videos->IsSupported() && videos->IsActive(wire::VideoOfferType::FREE_ENGINE_REPAIR);
  freeRepairButton->SetActive(free);
  ui::Chain(onSuccess_, std::move(onSuccess));
  ui::Chain(onCancel_, std::move(onCancel));
}

void RepairChoiceScreen::RepairMoneyPressed() {
  if (closing_ || !crewManager || !repairForSale_) return;
  // The ticker also follows the closing; the ticker queue drops the repeat while the first waits.
  onSuccess_ += {ui::ChainAnchor(), [tickers = tickersManager.ptr()] {
                   if (tickers) tickers->ShowMessage("labelRepairTicker");
                 }};
  // Only a success callback is passed, so the screen stays open until RepairSuccess runs or the
  // player goes back.
  crewManager->RepairEngine({{this, &RepairChoiceScreen::RepairSuccess}}, carId_);
}

void RepairChoiceScreen::RepairFreePressed() {
  if (closing_ || !videoOffersManager) return;
  // Added before the order is made, so it is in place however soon the answer comes. It captures
  // the crew manager itself and not this screen, because it runs once the screen has closed.
  onSuccess_ += {ui::ChainAnchor(), [crew = crewManager.ptr()] {
                   if (crew) crew->UpdateReadyMarks();
                 }};
  VideoOfferDetails offer;
  offer.playerCarId = carId_;
  videoOffersManager->Activate(wire::VideoOfferType::FREE_ENGINE_REPAIR,
                               {{this,
                                 [this](const Ptr<wire::VideoOfferOrderConfirmResponse>& answer) {
                                   // A missing answer, or one without player cars, means no repair
                                   // was made and takes the cancel path.
                                   if (answer && answer->HasPlayerCars())
                                     RepairSuccess();
                                   else
                                     CloseWith(onCancel_);
                                 }}},
                               offer);
}

void RepairChoiceScreen::RepairSuccess() {
  if (tickersManager) tickersManager->ShowMessage("labelRepairTicker");
  CloseWith(onSuccess_);
}

void RepairChoiceScreen::Close() {
  CloseWith(onCancel_);
}

void RepairChoiceScreen::OnBackPressed() {
  Close();
}

void RepairChoiceScreen::CloseWith(Callback<> callbacks) {
  if (closing_) return;
  // Set before CloseScreen, so that a back press or a late repair answer during the closing cannot
  // run a second set of callbacks. The argument is a copy, so moving it on leaves the member as it
  // was.
  closing_ = true;
  CloseScreen(std::move(callbacks));
}
