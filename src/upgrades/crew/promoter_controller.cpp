/*
 * Turns a choice on the promoter screen into a request to the crew service. Each choice of an
 * option or an event also decides whether accept works and which message a press on the dimmed
 * button shows. A press on accept runs through callbacks: first the promoter is made ready, then
 * the funds are checked for both prices, then the request goes out. An empty multiplier stands for
 * the free option as well as for an event, so the chosen event tells the two apart. OnStart resets
 * the tab, the event and the multiplier, so a choice made from outside has to come after it.
 */
#include "upgrades/crew/promoter_controller.h"

#include "engine/runtime/awaitable.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_controls.h"
#include "engine/ui/ui_picture.h"
#include "engine/ui/ui_styled.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_labels.h"
#include "social/tickers/tickers_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_manager.h"
#include "wire/Config.h"
#include "wire/CrewSpeciality.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"
#include "wire/network_crew_constants.h"

REFLECT_ENUM(PromoterController::PromoterTab, ConsumableMultiplier, UnlockEvents);
REFLECT(PromoterController, ToolkitScreenController, FIELD(tabConsumables), FIELD(tabEvents),
        FIELD(lockObject), FIELD(tabConsumablesSelection), FIELD(tabEventsSelection),
        FIELD(raceClubEventSelection), FIELD(driversBattleEventSelection), FIELD(labelEventInfo),
        FIELD(labelLockTimer), FIELD(optionPaths), FIELD(tabConsumablesButton),
        FIELD(tabEventsButton), FIELD(closeButton), FIELD(acceptButton), FIELD(raceClubEventButton),
        FIELD(driversBattleEventButton), FIELD(promoterImage), METHOD(OpenConsumableTab),
        METHOD(OpenEventsTab), METHOD(BuyConsumablesMultiplier1), METHOD(BuyConsumablesMultiplier2),
        METHOD(BuyConsumablesMultiplier3), METHOD(BuyConsumablesMultiplier4),
        METHOD(SelectRaceClub), METHOD(SelectDriversBattle), METHOD(OnAcceptClicked),
        METHOD(Close));

namespace {

void ShowObject(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* object = o.get()) object->SetActive(on);
}

// Writes only a text that differs, because Update passes the countdown here on each frame while
// the promoter rests. A label left out of the template is skipped.
void SetText(const Ref<UiText>& label, const std::string& text) {
  if (UiText* t = label.get(); t && t->Text() != text) t->SetText(text);
}

// A button that still takes presses while it looks disabled, so that it can say why.
void SetLooksEnabled(UiButton* button, bool enabled) {
  if (!button) return;
  // Only the style changes. The button stays interactable, so OnAcceptClicked still runs and has
  // to test acceptEnabled_ itself.
  if (auto* styled = button->GameObject()->GetComponent<UiStyled>())
    styled->SetRestState(enabled ? "" : "disabled");
}

// Gives the content that must be unlocked for an event. Every type but CLAN_TOURNAMENT falls to
// the second group, so the caller must let only the two promoter events through, as
// IsPromoterEventAvailable does.
wire::UnlockableContent EventContent(wire::EventType type) {
  return type == wire::EventType::CLAN_TOURNAMENT ? wire::UnlockableContent::EVENT_GROUP_DAILY
                                                  : wire::UnlockableContent::EVENT_GROUP_DAILY_NEW;
}

}  // namespace

// Options 1 to 3 are the paid packs; option 2, for example, gives the id of the 50-race price.
// Option 0 and a number out of range both give no id, which the free option relies on.
std::optional<int32_t> PromoterController::OptionPriceId(int option) {
  namespace C = wire::network_crewConstants;
  switch (option) {
    case 1:
      return C::CREW_PROMOTER_10_RACES_PRICE_ID;
    case 2:
      return C::CREW_PROMOTER_50_RACES_PRICE_ID;
    case 3:
      return C::CREW_PROMOTER_200_RACES_PRICE_ID;
    default:
      return std::nullopt;
  }
}

void PromoterController::OpenForEvent(wire::EventType eventType) {
  if (!DependencyInjector::Has<UIManager>()) return;
  auto* screen = DependencyInjector::Resolve<UIManager>()->Open<PromoterController>();
  if (!screen) return;
  auto choose = [screen, eventType] {
    screen->OpenEventsTab();
    if (eventType == wire::EventType::CLAN_TOURNAMENT)
      screen->SelectRaceClub();
    else
      screen->SelectDriversBattle();
  };
  // OnStart puts the screen back on the consumables tab with no event, so a choice made before it
  // would be lost. A screen that has not started takes the choice from OnStarted, and one that has
  // takes it at once.
  if (screen->started_)
    choose();
  else
    screen->OnStarted += {screen, choose};
}

void PromoterController::OnAwake() {
  // Each path adds one entry to all three lists, null where an object is not found. Skipping a
  // missing one would shift the later options onto the wrong mark and price label, since the
  // option number is the index.
  for (const std::string& path : optionPaths) {
    SceneObject* option = GameObject()->Find(path);
    consumableButtons.push_back(option);
    consumableSelection.push_back(option ? option->Find("Selected") : nullptr);
    SceneObject* price = option ? option->Find("Price/Label") : nullptr;
    consumablePriceLabels.push_back(price ? price->GetComponent<UiText>() : nullptr);
  }
}

void PromoterController::OnStart() {
  for (int option = 0; option < 4; ++option) {
    SelectMultiplier(option);
    std::optional<int32_t> id = OptionPriceId(option);
    Ptr<wire::Price> price = id ? settings->GetPrice(*id) : nullptr;
    // An option without an id or a listed price counts as 0 premium. The label tests for a price
    // that is not for sale first, then for 0, so only a real amount such as 25 is printed as a
    // number.
    const int32_t premium = price ? price->PremiumAmount() : 0;
    if (static_cast<size_t>(option) < consumablePriceLabels.size())
      SetText(consumablePriceLabels[static_cast<size_t>(option)],
              !PriceChecks::IsPossible(price.get()) ? PriceLabels::NotForSale()
              : premium == 0                        ? Localize("labelFree")
                                                    : std::to_string(premium));
  }
  SelectMultiplier(0);
  crew_ = crewManager->CreateCrewMemberProperty(wire::CrewSpeciality::PROMOTER);
  // Forced because crewLocked_ starts as true: a promoter already resting would look unchanged,
  // and the lock and the tint would stay as the template left them.
  UpdateCrewLock(true);
  // An event can be pressed only if it is unlocked, on the current car and not raceable yet, since
  // a raceable one has nothing left to gain here. Unlike accept, these buttons are really disabled
  // and give no message.
  for (auto [type, button] :
       {std::pair{wire::EventType::CLAN_TOURNAMENT, raceClubEventButton.get()},
        std::pair{wire::EventType::DRIVERS_BATTLE, driversBattleEventButton.get()}}) {
    if (!button) continue;
    const bool available = IsPromoterEventAvailable(type, false);
    button->SetInteractable(available);
    if (SceneObject* lock = button->GameObject()->Find("Lock")) lock->SetActive(!available);
  }
  selectedEvent_.reset();
  selectedMultiplier_.reset();
  selectedTab_ = PromoterTab::ConsumableMultiplier;
  UpdateStatusText();
  crewManager->MarkCrewMember(wire::CrewSpeciality::PROMOTER, false);
  // Set after the resets above, so that OpenForEvent makes its choice directly only when nothing
  // here can undo it.
  started_ = true;
}

void PromoterController::OnShow() {
  // A price waits here when the answer came while the screen was hidden. Moving it out empties the
  // field, so the next time the screen is shown the promoter is not used again.
  if (Ptr<wire::Price> price = std::move(pendingUnlockPrice_)) UseCrewPromoter(price);
}

// The two values of andActive are not opposites. A missing profile, locked content or a car
// without the event gives false for both, and UpdateStatusText depends on that for its last text.
bool PromoterController::IsPromoterEventAvailable(wire::EventType eventType, bool andActive) const {
  if (eventType != wire::EventType::CLAN_TOURNAMENT && eventType != wire::EventType::DRIVERS_BATTLE)
    return false;
  const Ptr<::Profile>& profile = settings ? settings->Profile() : nullptr;
  if (!profile) return false;
  if (!Locks(profile->Thrift()->UnlockedContent()).IsUnlocked(EventContent(eventType)))
    return false;
  Ptr<PlayerCar> car = profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  Ptr<GameEvent> event = car ? car->FindEventByType(eventType) : nullptr;
  return event && event->IsRaceable() == andActive;
}

void PromoterController::SetAccept(bool enabled) {
  SetLooksEnabled(acceptButton.get(), enabled);
  acceptEnabled_ = enabled;
}

// Takes an option from 0 to 3. Options other than 0 must have an id in OptionPriceId, because the
// id is dereferenced below without a check; a new option needs its case there first.
void PromoterController::SelectMultiplier(int option) {
  for (size_t i = 0; i < consumableSelection.size(); ++i)
    ShowObject(consumableSelection[i], static_cast<int>(i) == option);
  selectedMultiplier_ = OptionPriceId(option);
  if (option != 0) {
    // A package the server priced below zero cannot be bought.
    const bool forSale = PriceChecks::IsPossible(settings->GetPrice(*selectedMultiplier_).get());
    SetAccept(forSale);
    acceptLockMessage_ = forSale ? std::string() : "labelShopNotForSale";
    return;
  }
  const Ptr<::Profile>& profile = settings->Profile();
  const auto& config = settings->Config()->GetThriftData();
  // The free option is open only below the limit: with a limit of 10, a count of 9 passes and 10
  // does not. Without a profile it is refused.
  const bool below =
      profile && profile->Thrift()->PromoterRacesCount() < config->FreePromoterRacesLimit();
  SetAccept(below);
  acceptLockMessage_ = below ? std::string() : "labelEnoughDoublePrizesAlready";
}

void PromoterController::Update() {
  if (!crew_) return;
  UpdateCrewLock(false);
  // The countdown moves on while the lock state stays the same, so the label is refreshed apart
  // from UpdateCrewLock, which returns early in that case.
  if (crewLocked_) SetText(labelLockTimer, crew_->CooldownTimeProperty());
}

// The promoter counts as resting while it has a cooldown text. Comparing with crewLocked_ keeps
// the per-frame call from touching the objects without a change; force skips that comparison.
void PromoterController::UpdateCrewLock(bool force) {
  const bool locked = crew_ && !crew_->CooldownTimeProperty().empty();
  if (!force && locked == crewLocked_) return;
  crewLocked_ = locked;
  ShowObject(lockObject, locked);
  promoterImage->color = locked ? UiColor(0x000000FF) : UiColor(0xFFFFFFFF);
}

void PromoterController::UpdateStatusText() {
  const Ptr<::Profile>& profile = settings->Profile();
  std::string text;
  if (selectedTab_ == PromoterTab::ConsumableMultiplier) {
    const int32_t count = profile ? profile->Thrift()->PromoterRacesCount() : 0;
    text = count < 1 ? Localize("labelPromoterConsBonusUnActv")
                     : Format(Localize("labelPromoterConsBonusActive"), count);
  } else if (!selectedEvent_) {
    // Both events must be raceable for the first text. One raceable event beside one the car does
    // not have still gives the second.
    const bool bothRaceable = IsPromoterEventAvailable(wire::EventType::CLAN_TOURNAMENT, true) &&
                              IsPromoterEventAvailable(wire::EventType::DRIVERS_BATTLE, true);
    text =
        Localize(bothRaceable ? "labelPromoterEventSUnAvblStaus" : "labelPromoterEventSAvblStaus");
  } else {
    const std::string name = Localize(wire::EnumName(*selectedEvent_));
    // The order runs from raceable to still unlockable. An event that fails both tests is locked
    // or not on the current car, and gets the last text.
    if (IsPromoterEventAvailable(*selectedEvent_, true))
      text = Format(Localize("labelPromoterEventUnAvblStaus"), name);
    else if (IsPromoterEventAvailable(*selectedEvent_, false))
      text = Format(Localize("labelPromoterEventAvblStaus"), name);
    else
      text = Localize("labelPromoterEventCarlater");
  }
  SetText(labelEventInfo, text);
}

void PromoterController::OpenConsumableTab() {
  if (selectedTab_ == PromoterTab::ConsumableMultiplier) return;
  ShowObject(tabEvents, false);
  ShowObject(tabEventsSelection, false);
  ShowObject(tabConsumables, true);
  ShowObject(tabConsumablesSelection, true);
  // OnAcceptClicked looks at the chosen event without asking for the tab, so an event left set
  // here would be sent in place of the multiplier.
  selectedEvent_.reset();
  selectedTab_ = PromoterTab::ConsumableMultiplier;
  UpdateStatusText();
  UpdateCrewLock(true);
  SetAccept(true);
  SelectMultiplier(0);
}

void PromoterController::OpenEventsTab() {
  if (selectedTab_ == PromoterTab::UnlockEvents) return;
  ShowObject(tabConsumables, false);
  ShowObject(tabConsumablesSelection, false);
  ShowObject(tabEvents, true);
  ShowObject(tabEventsSelection, true);
  selectedTab_ = PromoterTab::UnlockEvents;
  // The empty multiplier does not mean the free option on this tab, as the event goes to
  // UsePromoter beside it. Until an event is chosen accept stays off, and with the message cleared
  // a press on it does nothing.
  selectedMultiplier_.reset();
  SetAccept(false);
  acceptLockMessage_.clear();
  ShowObject(raceClubEventSelection, false);
  ShowObject(driversBattleEventSelection, false);
  UpdateStatusText();
}

void PromoterController::SelectRaceClub() {
  selectedEvent_ = wire::EventType::CLAN_TOURNAMENT;
  ShowObject(raceClubEventSelection, true);
  ShowObject(driversBattleEventSelection, false);
  // Accept works only while the event is not raceable yet. A press on the dimmed button stays
  // silent here, because the status text already tells the event's state.
  SetAccept(IsPromoterEventAvailable(*selectedEvent_, false));
  acceptLockMessage_.clear();
  UpdateStatusText();
}

void PromoterController::SelectDriversBattle() {
  selectedEvent_ = wire::EventType::DRIVERS_BATTLE;
  ShowObject(driversBattleEventSelection, true);
  ShowObject(raceClubEventSelection, false);
  SetAccept(IsPromoterEventAvailable(*selectedEvent_, false));
  acceptLockMessage_.clear();
  UpdateStatusText();
}

void PromoterController::OnAcceptClicked() {
  if (!acceptEnabled_) {
    if (!acceptLockMessage_.empty() && tickersManager)
      tickersManager->ShowMessage(acceptLockMessage_);
    return;
  }
  // Asked again at the press, because acceptEnabled_ dates from the moment the event was chosen.
  const bool eventChosen = selectedEvent_ && IsPromoterEventAvailable(*selectedEvent_, false);
  const bool consumables = !selectedEvent_ && selectedTab_ == PromoterTab::ConsumableMultiplier;
  if (!eventChosen && !consumables) return;
  // Only the free option has a limit. With a limit of 10, a count of 10 is refused, a count of 7
  // reaches 7 + 3 = 10 and shows the message but still goes on, and a count of 6 goes on without
  // one.
  if (consumables && !selectedMultiplier_) {
    const int32_t count = settings->Profile()->Thrift()->PromoterRacesCount();
    const int32_t limit = settings->Config()->GetThriftData()->FreePromoterRacesLimit();
    if (count >= limit) {
      if (tickersManager) tickersManager->ShowMessage("labelEnoughDoublePrizesAlready");
      return;
    }
    if (count + FREE_MULTIPLIERS >= limit && tickersManager)
      tickersManager->ShowMessage("labelEnoughDoublePrizesAlready");
  }
  // Nothing is bought yet. The callback brings the unlock price, and UseCrewPromoter follows at
  // once or, if the screen is hidden at that moment, from OnShow.
  crewManager->UseCrewMember(wire::CrewSpeciality::PROMOTER,
                             {{this,
                               [this](const Ptr<wire::Price>& unlockPrice) {
                                 if (Shown())
                                   UseCrewPromoter(unlockPrice);
                                 else
                                   pendingUnlockPrice_ = unlockPrice;
                               }}},
                             {});
}

void PromoterController::UseCrewPromoter(Ptr<wire::Price> unlockPrice) {
  Ptr<wire::Price> price = selectedMultiplier_ ? settings->GetPrice(*selectedMultiplier_) : nullptr;
  // The free option and the events have no price of their own. An empty one lets them take the
  // same funds check as the paid packs, where the unlock price still counts.
  if (!price) price = New<wire::Price>();
  const Ptr<::Profile>& profile = settings->Profile();
  Ptr<PlayerCar> car = profile && profile->PlayerCars ? profile->PlayerCars->CurrentCar() : nullptr;
  crewManager->CheckEnoughFunds(
      price, unlockPrice, car ? car->StockCar() : nullptr,
      {{this,
        [this](const Ptr<wire::Price>& total) {
          // Input is locked only after the funds check has passed and stays locked until a result
          // arrives, so the player can neither press accept twice nor change the selection during
          // the request.
          inputLock_ = uiManager->LockInput();
          crewManager->UsePromoter(total, selectedMultiplier_, selectedEvent_,
                                   {{this, &PromoterController::OnUseSuccess}},
                                   {{this, &PromoterController::OnUseFail}});
        }}},
      {{this, &PromoterController::OnUseFail}}, Localize("labelPromoterTitle"));
}

void PromoterController::OnUseSuccess() {
  if (selectedTab_ == PromoterTab::ConsumableMultiplier) {
    if (tickersManager) tickersManager->ShowMessage("labelPromoterMultipActivTiker");
    ReleaseLock();
    CloseScreen();
    return;
  }
  if (tickersManager && selectedEvent_)
    tickersManager->ShowLocalizedMessage(
        Format(Localize("labelPromoterEventUnlTiker"), Localize(wire::EnumName(*selectedEvent_))));
  StartRoutine(ReloadEventsAndClose());
}

Routine PromoterController::ReloadEventsAndClose() {
  // The routine goes on when the reload calls done, or at once without an event manager. The input
  // lock is held all this time, and Close is what releases it.
  if (gameEventManager)
    co_await Called(
        [this](Callback<> done) { gameEventManager->ForceReloadEventsForCurrentCar(done); });
  Close();
}

// Ends a failed funds check, where no lock was taken, as well as a failed request, where one is
// held.
void PromoterController::OnUseFail() {
  ReleaseLock();
  CloseScreen();
}

void PromoterController::ReleaseLock() {
  inputLock_.Release();
}

void PromoterController::Close() {
  ReleaseLock();
  CloseScreen();
}

void PromoterController::OnBackPressed() {
  Close();
}
