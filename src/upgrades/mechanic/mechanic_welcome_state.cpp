#include "upgrades/mechanic/mechanic_welcome_state.h"

#include "core/application_event_dispatcher.h"
#include "engine/runtime/optional_reference.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_text.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "services/video_offers_manager.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "shop/funds/price_manager.h"
#include "social/tickers/tickers_manager.h"
#include "ui/canvas/canvas_input_module.h"
#include "ui/screens/screen_controller.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "ui/ui_extensions.h"
#include "ui/widgets/planimator.h"
#include "upgrades/cards/blueprint_big.h"
#include "upgrades/crew/crew_manager.h"
#include "upgrades/mechanic/mechanic_control_panel.h"
#include "upgrades/model/mechanic_inventory.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CrewMechanicResetCooldownResponse.h"
#include "wire/InventoryItem.h"
#include "wire/Price.h"
#include "wire/VideoOfferOrderConfirmResponse.h"
#include "wire/VideoOfferType.h"
#include "wire/VideoOfferTypeConfig.h"

REFLECT(MechanicScreenWelcomeState, Component, FIELD(mainPointRoot), FIELD(cooldownRoot),
        FIELD(createNewBtn), FIELD(manageBtn), FIELD(tradeCarBtn), FIELD(cooldownBtn),
        FIELD(cooldownTimeTxt), FIELD(cooldownResetPriceTxt),
        OPTIONAL(videoAdAccelerateCooldownBtn), OPTIONAL(videAdText), OPTIONAL(cooldownHintTxt),
        METHOD(OnResetCooldownClick), METHOD(OnVideoAdClick), METHOD(OnCreatePressed),
        METHOD(OnManagePressed), METHOD(OnTradeCarPressed));

void MechanicScreenWelcomeState::Awake() {
  appEvents->OnResume += {this, &MechanicScreenWelcomeState::OnResume};
  // A press reaches a work button even while it takes none, so that a locked work explains
  // itself; the buttons' own on_click brings Return on the one the keys are on. A mouse press
  // on a live button arrives both ways in one frame and counts once.
  UIExtensions::AlwaysListenClick(*createNewBtn,
                                  {{this, &MechanicScreenWelcomeState::OnCreatePressed}});
  UIExtensions::AlwaysListenClick(*manageBtn,
                                  {{this, &MechanicScreenWelcomeState::OnManagePressed}});
  UIExtensions::AlwaysListenClick(*tradeCarBtn,
                                  {{this, &MechanicScreenWelcomeState::OnTradeCarPressed}});
}

void MechanicScreenWelcomeState::OnCreatePressed() {
  Once(&MechanicScreenWelcomeState::OnCreateClicked);
}

void MechanicScreenWelcomeState::OnManagePressed() {
  Once(&MechanicScreenWelcomeState::OnManageClicked);
}

void MechanicScreenWelcomeState::OnTradeCarPressed() {
  Once(&MechanicScreenWelcomeState::OnTradeCarClicked);
}

void MechanicScreenWelcomeState::OnDestroy() {
  if (appEvents) appEvents->OnResume -= {this, &MechanicScreenWelcomeState::OnResume};
}

void MechanicScreenWelcomeState::OnResume() {
  if (mainPointRoot->ActiveSelf()) UpdateWelcomeScreen();
}

bool MechanicScreenWelcomeState::ManageAvailable() const {
  return inventory_ && inventory_->BlueprintsWithAvailableImprover() &&
         inventory_->BlueprintsWithAvailableImprover()->Count() > 0;
}

bool MechanicScreenWelcomeState::TradeCarAvailable() const {
  const Ptr<::Profile>& profile = settings->Profile();
  const int32_t cars = profile && profile->PlayerCars ? profile->PlayerCars->Count() : 0;
  return cars > 2 || (cars == 2 && crewManager->CrewRacerActiveCarId() == 0);
}

void MechanicScreenWelcomeState::Init(const Ptr<MechanicInventory>& inventory,
                                      Planimator* animator) {
  inventory_ = inventory;
  animator_ = animator;
  if (animator) animator->Sample01(mechanicManager->InCooldown() ? "Cooldown" : "Main", 0);
  UpdateWelcomeScreen();
}

void MechanicScreenWelcomeState::Once(void (MechanicScreenWelcomeState::*action)()) {
  const int64_t frame = Time::frameCount();
  if (frame == lastPressFrame_) return;
  lastPressFrame_ = frame;
  (this->*action)();
}

void MechanicScreenWelcomeState::OnCreateClicked() {
  UiButton* b = createNewBtn.get();
  if (!mechanicManager->InCooldown() && b && b->Interactable()) OnCreateBp.Fire();
}

void MechanicScreenWelcomeState::OnManageClicked() {
  if (mechanicManager->InCooldown()) return;
  UiButton* b = manageBtn.get();
  if (!ManageAvailable()) {
    tickerManager->ShowMessage("labelCrewMechanic_ManageBlueprintLocked_Ticker");
    return;
  }
  if (b && b->Interactable()) OnManageBp.Fire();
}

void MechanicScreenWelcomeState::OnTradeCarClicked() {
  if (mechanicManager->InCooldown()) return;
  UiButton* b = tradeCarBtn.get();
  if (!TradeCarAvailable()) {
    tickerManager->ShowMessage("labelCrewMechanic_TradeCarLocked_Ticker");
    return;
  }
  if (b && b->Interactable()) OnTradeCar.Fire();
}

void MechanicScreenWelcomeState::UpdateWelcomeScreen(Callback<> onDone) {
  const bool cooldown = mechanicManager->InCooldown();
  cooldownEnd_ = cooldown ? Time::time() + mechanicManager->CooldownTimeLeftSec() : -1;
  nextTimerUpd_ = 0;
  const char* state = cooldown ? "Cooldown" : "Main";
  if (Planimator* a = animator_.get(); a && a->GameObject()->ActiveInHierarchy()) {
    const bool backFromWork = static_cast<bool>(onDone);
    a->Play(state, {{this, [this, cooldown, onDone, backFromWork] {
                       RefreshButtons(!cooldown, backFromWork);
                       if (onDone) onDone.Fire();
                     }}});
  }
  if (const Ptr<::Profile>& profile = settings->Profile(); profile && profile->CrossSessionData)
    profile->CrossSessionData->SetMechanicScheduleIconNotification(cooldown);
}

void MechanicScreenWelcomeState::RefreshButtons(bool available, bool backFromWork) {
  createNewBtn->SetInteractable(available);
  manageBtn->SetInteractable(available && ManageAvailable());
  tradeCarBtn->SetInteractable(available && TradeCarAvailable());
  // A locked work says why when pressed, so the keys reach it; during the rest a press on a
  // work says nothing, and the keys pass it by.
  createNewBtn->SetExplainsWhenDisabled(false);
  manageBtn->SetExplainsWhenDisabled(available);
  tradeCarBtn->SetExplainsWhenDisabled(available);
  RefreshVideoButton(available);
  if (backFromWork && !available) {
    // The work just claimed put the mechanic to rest. The pad is handed END REST as ever, but
    // the keys that pressed the claim are not: below the confirmation's threshold ending the
    // rest pays at once, so a Return pressed twice would spend unasked. Their ring goes with
    // the work's page, and the next arrow or Return shows it before anything is pressed.
    if (ScreenController* screen = uiManager->ActiveScreen())
      screen->UpdateGamepadSelected(cooldownBtn.get());
    CanvasInputModule* input = uiManager->InputModule();
    SceneObject* selected = input ? input->Selected() : nullptr;
    SceneObject* o = selected;
    while (o && o != GameObject()) o = o->Parent();
    if (selected && !o) input->SetSelected(nullptr);
    return;
  }
  // Keys and the pad start on the first work the player can take, else on ending the rest.
  MechanicScreenControlPanel::SelectFirst(
      uiManager.ptr().get(),
      {createNewBtn.get(), manageBtn.get(), tradeCarBtn.get(), cooldownBtn.get()});
}

void MechanicScreenWelcomeState::RefreshVideoButton(bool available) {
  bool video = false;
  if (!available && videoOffersManager->IsActive(wire::VideoOfferType::SPEED_UP_MECHANIC)) {
    video = true;
    if (UiText* t = videAdText.get()) {
      Ptr<wire::VideoOfferTypeConfig> config =
          videoOffersManager->GetVideoOfferConfigByType(wire::VideoOfferType::SPEED_UP_MECHANIC);
      t->SetText(DateUtils::FormatTime(config ? config->SpeedUpTimeInSeconds() : 0,
                                       DateUtils::TimeFormat::TwoNumbersOnly, false));
    }
  }
  if (UiButton* b = videoAdAccelerateCooldownBtn.get()) b->GameObject()->SetActive(video);
  if (UiText* hint = cooldownHintTxt.get())
    hint->SetText(
        Localize(video ? "labelCrewMechanicRestingHint" : "labelCrewMechanicRestingHintNoVideo"));
}

void MechanicScreenWelcomeState::Update() {
  const double now = Time::time();
  if (mechanicManager->InCooldown() && now >= nextTimerUpd_) {
    cooldownTimeTxt->SetText(DateUtils::FormatTime(mechanicManager->CooldownTimeLeftSec(),
                                                   DateUtils::TimeFormat::DHMS, false));
    Ptr<wire::Price> price = mechanicManager->ResetCooldownPrice();
    cooldownResetPriceTxt->SetText(PriceChecks::IsPossible(price.get())
                                       ? "№" + std::to_string(price ? price->PremiumAmount() : 0)
                                       : PriceLabels::NotForSale());
    // A video watched during the rest rests in turn: its button comes back once another may
    // be watched, without waiting for the page to be refreshed.
    if (cooldownRoot && cooldownRoot->ActiveInHierarchy()) RefreshVideoButton(false);
    nextTimerUpd_ = now + 1;
  }
  if (cooldownEnd_ > 0 && now > cooldownEnd_) UpdateWelcomeScreen();
}

void MechanicScreenWelcomeState::OnResetCooldownClick() {
  // The button stays on the page for the two frames before the refresh after a reset: a press
  // then has no rest to end.
  if (!mechanicManager->InCooldown()) return;
  Ptr<wire::Price> price = mechanicManager->ResetCooldownPrice();
  priceManager->CheckFunds(
      price,
      {{this,
        [this, price] {
          if (!mechanicManager->InCooldown()) return;
          mechanicManager->ResetCooldown(
              price,
              {{this,
                [this](const Ptr<wire::CrewMechanicResetCooldownResponse>&) {
                  StartRoutine(RefreshAfterDelay());
                }}},
              {{this, [this](Failure) { StartRoutine(RefreshAfterDelay()); }}});
        }}},
      {}, false, false);
}

void MechanicScreenWelcomeState::OnVideoAdClick() {
  videoOffersManager->Activate(
      wire::VideoOfferType::SPEED_UP_MECHANIC,
      {{this, [this](const auto&) { StartRoutine(RefreshAfterDelay()); }}});
}

Routine MechanicScreenWelcomeState::RefreshAfterDelay() {
  co_await NextFrame{};
  co_await NextFrame{};
  UpdateWelcomeScreen();
}

void MechanicScreenWelcomeState::EnableMainScreen(bool enable) {
  mainPointRoot->SetActive(enable);
  cooldownRoot->SetActive(enable);
}

MechanicScreenWelcomeState::TestSubjects MechanicScreenWelcomeState::UITest() const {
  return {createNewBtn.get(), manageBtn.get(), tradeCarBtn.get()};
}
