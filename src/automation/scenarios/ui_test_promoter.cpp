/*
 * Seeds a promoter into the offline profile, then lets each scenario change that shared crew
 * member, the gold and the cross-session marks before the lobby is loaded or its promoter opened.
 * The opening helpers lead from the lobby to the promoter screen and on to a tab, where the
 * scenarios press scene paths and wait for labels built from localization keys. An accepted choice
 * shows itself by the screen closing and a ticker appearing; after that the gold, the race count
 * or the event's state is compared with the value expected.
 */
#include "automation/scenarios/ui_test_promoter.h"

#include <stdexcept>

#include "automation/test_registry.h"
#include "automation/wait_conditions.h"
#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "engine/runtime/format.h"
#include "engine/runtime/scene_object.h"
#include "engine/ui/ui_text.h"
#include "events/game_event_manager.h"
#include "lobby/lobby_screen.h"
#include "net/requests/response_handler.h"
#include "offline/offline_mode_manager.h"
#include "offline/offline_settings.h"
#include "player/cross_session_data.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "shop/funds/confirm_purchase_screen.h"
#include "shop/funds/price_manager.h"
#include "shop/not_enough/no_enough_currency.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/localization.h"
#include "ui/widgets/ticker.h"
#include "upgrades/crew/crew_cooldown_screen.h"
#include "upgrades/crew/promoter_controller.h"
#include "wire/ChallengeEventSyncDetails.h"
#include "wire/CrewMember.h"
#include "wire/CrewSpeciality.h"
#include "wire/EventState.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/UnlockableContent.h"

REFLECT(StatusUpdatingGameEventManager, OfflineGameEventManager);
REFLECT(UITestPromoter, UITestCrewPanel);
UI_TEST_FIXTURE(UITestPromoter)
UI_SET_UP(UITestPromoter, Init)
UI_TEST(UITestPromoter, CheckLobbyPromoterIcon)
UI_TEST(UITestPromoter, CheckLobbyPromoterProgress)
UI_TEST(UITestPromoter, CheckPromoterEventTabWithUnlockedEvents)
UI_TEST(UITestPromoter, CheckPromoterEventTabWithLockedEventsAndUnlockThem)
UI_TEST(UITestPromoter, PromoterCanBeActivatedWhenUnlockEvent)
UI_TEST(UITestPromoter, CheckPromoterMultipliersTab)
UI_TEST(UITestPromoter, PromoterMultipliersCanBePurchased)
UI_TEST(UITestPromoter, PromoterCanBeActivatedWhenPurchaceMultiplier)

void StatusUpdatingGameEventManager::PrepareRace(const Ptr<GameEvent>& event, Callback<> onSuccess,
                                                 Callback<std::exception_ptr> onFailure) {
  // Throwing before the base class is called means that neither callback runs for a completed
  // event. A null event passes this test and is left to the base class.
  if (event && event->State() == wire::EventState::COMPLETED)
    throw std::logic_error("RacePrepare request should not be sent");
  OfflineGameEventManager::PrepareRace(event, std::move(onSuccess), std::move(onFailure));
}

namespace {

constexpr const char* kPromoter = "Panel-CREW/Promoter";
// Both tabs share this button, so what it accepts depends on the tab and the entry pressed before
// it.
constexpr const char* kAccept = "Panel/Button-Accept";
constexpr const char* kClose = "Panel/Button-Close";

// The offline price list's wake-up of the promoter: 5 gold.
const std::string kWakePrice = "\u21165";

// Options count from 1 in the scene: Option(2) gives "Page-Consumables/Option-2". Arrays and price
// lookups count from 0 and need n - 1.
std::string Option(int n) {
  return "Page-Consumables/Option-" + std::to_string(n);
}

// Looks the screen up anew on each call, so no pointer is held across a scene load or a close.
// Callers take null to mean that the screen is not there.
PromoterController* Screen() {
  return DependencyInjector::Resolve<UIManager>()->GetScreen<PromoterController>();
}

// The enumerator's own name serves as the localization key.
std::string EventName(wire::EventType type) {
  return Localize(std::string(wire::EnumName(type)));
}

}  // namespace

Routine UITestPromoter::Init() {
  settings = DependencyInjector::Resolve<Settings>();
  promoter = New<wire::CrewMember>();
  promoter->SetSpeciality(wire::CrewSpeciality::PROMOTER);
  // Ten seconds is the rest used by the icon scenario; scenarios that need a shorter or longer one
  // overwrite it.
  promoter->SetCooldownInSeconds(10);
  auto profile = settings->Profile()->Thrift();
  // A profile may come without a crew map, and the promoter can only be entered once there is one.
  if (!profile->Crew()) profile->SetCrew(New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>());
  // The profile and the fixture hold the same crew member, so later changes through the promoter
  // field reach the profile without another Set.
  profile->Crew()->Set(wire::CrewSpeciality::PROMOTER, promoter);
  settings->Profile()->CrossSessionData->SetLastPlayedEventType(
      static_cast<int32_t>(wire::EventType::CLAN_TOURNAMENT));
  co_return;
}

// Called before the lobby's icon is checked, so that marks left by an earlier step do not carry
// over into the next one.
void UITestPromoter::ClearMarks() {
  const Ptr<CrossSessionData>& cross = settings->Profile()->CrossSessionData;
  cross->SetCrewMemberPromoterReadyMark(false);
  cross->SetCrewMemberPromoterSleepOnLastCheck(false);
}

void UITestPromoter::SetEventCooldown(wire::EventType eventType) {
  // The manager is replaced before the events are loaded, so the event changed below belongs to
  // the manager that rejects preparing a completed race.
  auto events = New<StatusUpdatingGameEventManager>();
  DependencyInjector::ReplaceComponent<GameEventManager>(events);
  events->LoadEventsForCurrentCar({});
  Ptr<PlayerCar> car = settings->Profile()->PlayerCars->CurrentCar();
  Ptr<GameEvent> event = car->FindEventByType(eventType);
  Check(event != nullptr,
        std::string("the current car has the event ") + std::string(wire::EnumName(eventType)));
  // The future activation time and the completed state are both set before the sync is fired, so
  // its listeners find the event already on cooldown.
  event->SetNextActivationTime(LocalTimestampNow() + 6000);
  event->SetState(wire::EventState::COMPLETED);
  DependencyInjector::Resolve<ApplicationEventDispatcher>()->FireOnGameEventsSync(car, nullptr);
  // The event is completed by now, so a prepare requested for it from here on ends in the
  // override's logic_error.
  events->CheckAndResetPrepares();
}

// On the cooldown question: no closes it; accepting again and paying, with too little gold,
// opens the not-enough screen, which back closes.
Routine UITestPromoter::RefuseThenPayShort() {
  // Needs the cooldown question open and less gold in the profile than the wake-up costs. Callers
  // therefore raise the gold only after this routine returns.
  co_await Press("Dialog/Negative");
  co_await WaitScreenDisappeared<CrewCooldownScreen>();
  // The tab and the chosen entry are still selected behind the closed question, so accepting again
  // asks the same thing.
  co_await Press(kAccept);
  co_await WaitScreenAppeared<CrewCooldownScreen>();
  co_await Press("Dialog/Positive");
  co_await WaitScreenAppeared<NotEnoughPremiumScreen>();
  co_await PressBack();
  co_await WaitScreenDisappeared<NotEnoughPremiumScreen>();
}

// Needs the lobby in front and loads no scene itself, so a scenario can also use it to reopen the
// screen after a close. The navigation button is pressed before the icon, which lies inside the
// crew panel.
Routine UITestPromoter::OpenPromoterFromLobby() {
  co_await Press("NavigationButtons/Button-3");
  co_await Press(kPromoter);
  co_await WaitScreenAppeared<PromoterController>();
}

Routine UITestPromoter::OpenMultipliersTab() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenPromoterFromLobby();
  // No tab is pressed here: the screen is expected to open on the multipliers page.
  co_await WaitFor(New<ObjectAppeared>("Page-Consumables"));
}

Routine UITestPromoter::OpenEventsTab() {
  co_await LoadScene(SceneName::Lobby);
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await OpenPromoterFromLobby();
  // The accept button is awaited before the tab is pressed, so the press does not come before the
  // panel is there.
  co_await WaitFor(New<ObjectAppeared>(kAccept));
  co_await Press("Tabs/Tab-Events");
  // Waiting for both events' entries lets callers press either one as soon as this returns.
  for (const char* path : {"Page-Events", "Panel/Label-Status", "Page-Events/Event-RaceClub",
                           "Page-Events/Event-DriversBattle"})
    co_await WaitFor(New<ObjectAppeared>(path));
}

// Polls until the state matches instead of reading it once. Without a promoter screen the
// predicate is false for both expectations, so a missing screen does not pass as a disabled
// button.
Routine UITestPromoter::CheckAcceptButton(bool isEnabled) {
  co_await WaitFor(New<Predicate>(isEnabled ? "accept on" : "accept off", [isEnabled] {
    PromoterController* screen = Screen();
    return screen && screen->AcceptEnabled() == isEnabled;
  }));
}

// The text is taken by value, so the coroutine keeps its own copy across the waits. The label's
// path starts from the ticker that was found, which keeps the check independent of where the
// ticker sits in the scene.
Routine UITestPromoter::CheckTicker(std::string text) {
  auto ticker = New<ComponentAppeared<Ticker>>();
  co_await WaitFor(ticker);
  co_await WaitFor(CanvasLabelIs(ticker->Found()->GameObject()->Path() + "/BG-Ticker/Text", text));
}

Routine UITestPromoter::CheckMultiplierPurchase(int option) {
  // The offline price list sells ten, fifty and two hundred races for 6, 40 and 150 gold.
  const int32_t seeded[] = {0, 6, 40, 150};
  // Option 3 reads seeded[2], 40 gold. An option outside 1 to 4 would read beyond the array.
  const int32_t cost = seeded[option - 1];
  co_await Press(Option(option));
  Check(FindActiveObject(Option(option) + "/Price/Label") != nullptr, "the option shows its price");
  co_await WaitFor(CanvasLabelIs(Option(option) + "/Price/Label",
                                 cost == 0 ? Localize("labelFree") : std::to_string(cost)));
  // Read before accepting, because the check at the end compares the balance with this one.
  const int32_t gold = settings->Profile()->Thrift()->PremiumFunds();
  co_await Press(kAccept);
  // A large premium spend is confirmed first.
  Ptr<wire::Price> price = settings->GetPrice(*PromoterController::OptionPriceId(option - 1));
  // Tests the game's own limit, so the expected path follows it if it changes. A price equal to
  // the limit, or no price at all, is taken to need no confirmation.
  if (price && price->PremiumAmount() > PriceManager::MaxPremiumAmountForFastPurchase) {
    co_await WaitScreenAppeared<STV::ConfirmPurchaseScreen>();
    co_await Press("Dialog/Positive");
  }
  co_await WaitScreenDisappeared<PromoterController>();
  co_await CheckTicker(Localize("labelPromoterMultipActivTiker"));
  // Starting from 10000 gold, buying options 2, 3 and 4 in turn leaves 9994, 9954 and 9804.
  Check(settings->Profile()->Thrift()->PremiumFunds() == gold - cost,
        Format("the races cost {0} gold: {1} became {2}", cost, gold,
               settings->Profile()->Thrift()->PremiumFunds()));
}

Routine UITestPromoter::CheckLobbyPromoterIcon() {
  // Locked: a press tells when he joins, and the lobby stays.
  ClearMarks();
  // Only the profile's entry goes; the promoter field still holds the crew member, so the second
  // half can put the same object back.
  settings->Profile()->Thrift()->Crew()->Erase(wire::CrewSpeciality::PROMOTER);
  SetUnlocked(*settings->Profile(), wire::UnlockableContent::CREW_PROMOTER, false);
  co_await ReloadHub();
  co_await CheckIcon(kPromoter, Look::Normal);
  co_await CheckLockedPress(kPromoter);
  Check(!Screen(), "a locked promoter opens no screen");
  co_await WaitScreenAppeared<LobbyScreen>();
  co_await CheckIcon(kPromoter, Look::Normal);

  // Unlocked and awake: his screen opens.
  ClearMarks();
  SetUnlocked(*settings->Profile(), wire::UnlockableContent::CREW_PROMOTER, true);
  settings->Profile()->Thrift()->Crew()->Set(wire::CrewSpeciality::PROMOTER, promoter);
  co_await ReloadHub();
  co_await CheckIcon(kPromoter, Look::Normal);
  // The callback sends him to rest by stamping his last use with the present time. With the ten
  // seconds from Init he is ready again ten seconds after that stamp.
  co_await CheckRestAndReady<PromoterController>(
      kPromoter, [this] { promoter->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow())); });
}

Routine UITestPromoter::CheckLobbyPromoterProgress() {
  ClearMarks();
  // The bar's two numbers live apart, the races left in the profile and the maximum in the
  // cross-session data, so the callback has to set both.
  co_await CheckRacesLeftBar(kPromoter, [this](int32_t left, int32_t maximum) {
    settings->Profile()->Thrift()->SetPromoterRacesCount(left);
    settings->Profile()->CrossSessionData->SetPromoterRacesMaximum(maximum);
  });
}

Routine UITestPromoter::CheckPromoterEventTabWithUnlockedEvents() {
  co_await OpenEventsTab();
  co_await WaitFor(CanvasLabelIs("Tabs/Tab-Events/Label", Localize("labelPromoterTabEvents")));
  co_await WaitFor(CanvasLabelIs("Panel/Label-Status", Localize("labelPromoterEventSUnAvblStaus")));
  co_await WaitFor(
      CanvasLabelIs("Event-RaceClub/Label", EventName(wire::EventType::CLAN_TOURNAMENT)));
  co_await WaitFor(
      CanvasLabelIs("Event-DriversBattle/Label", EventName(wire::EventType::DRIVERS_BATTLE)));
  // A lock here means that the promoter has nothing to open: it shows while the event can be raced
  // and goes once the event is on cooldown.
  co_await WaitFor(New<ObjectAppeared>("Event-RaceClub/Lock"));
  co_await WaitFor(New<ObjectAppeared>("Event-DriversBattle/Lock"));
  // Both can be raced, so neither can be opened.
  co_await CheckAcceptButton(false);
  co_await Press("Page-Events/Event-RaceClub");
  co_await CheckAcceptButton(false);
  co_await Press("Page-Events/Event-DriversBattle");
  co_await CheckAcceptButton(false);
  co_await Press(kClose);
  co_await WaitScreenDisappeared<PromoterController>();
}

Routine UITestPromoter::CheckPromoterEventTabWithLockedEventsAndUnlockThem() {
  promoter->SetCooldownInSeconds(1);
  struct Round {
    wire::EventType onCooldown;
    const char *open, *other;
  };
  const Round rounds[] = {
      {wire::EventType::CLAN_TOURNAMENT, "Event-RaceClub", "Event-DriversBattle"},
      {wire::EventType::DRIVERS_BATTLE, "Event-DriversBattle", "Event-RaceClub"}};
  // The second round swaps the two events. Each round loads the events anew, so the clan
  // tournament opened in round one is expected to show its lock again in round two.
  for (const Round& round : rounds) {
    SetEventCooldown(round.onCooldown);
    co_await OpenEventsTab();
    co_await WaitFor(CanvasLabelIs("Panel/Label-Status", Localize("labelPromoterEventSAvblStaus")));
    co_await WaitFor(New<ObjectDisappeared>(std::string(round.open) + "/Lock"));
    co_await WaitFor(New<ObjectAppeared>(std::string(round.other) + "/Lock"));
    // The button stays off with nothing chosen and with the raceable event chosen; only the event
    // on cooldown turns it on.
    co_await CheckAcceptButton(false);
    co_await Press(std::string("Page-Events/") + round.other);
    co_await CheckAcceptButton(false);
    co_await Press(std::string("Page-Events/") + round.open);
    co_await CheckAcceptButton(true);
    co_await Press(kAccept);
    co_await WaitScreenDisappeared<PromoterController>();
    co_await CheckTicker(
        Format(Localize("labelPromoterEventUnlTiker"), EventName(round.onCooldown)));
    // The event is looked up again after the ticker, so the state read is the one the unlock left
    // on the current car.
    Check(
        settings->Profile()->PlayerCars->CurrentCar()->FindEventByType(round.onCooldown)->State() !=
            wire::EventState::COMPLETED,
        "the event can be raced again");
    // The promoter rests for a second after each use.
    co_await Seconds{1.5f};
  }
}

Routine UITestPromoter::CheckPromoterMultipliersTab() {
  co_await OpenMultipliersTab();
  co_await WaitFor(CanvasLabelIs("Tabs/Tab-Consumables/Label", Localize("labelPromoterTabPrizes")));
  co_await WaitFor(New<ObjectAppeared>("Panel/Label-Status"));
  // Expects the text for no active bonus, so the profile must hold no promoter races at this
  // point.
  co_await WaitFor(CanvasLabelIs("Panel/Label-Status", Localize("labelPromoterConsBonusUnActv")));
  const char* keys[] = {"labelPromoterOptionFree", "labelPromoterOption10", "labelPromoterOption50",
                        "labelPromoterOption200"};
  // n follows the scene's numbering and the keys start at 0: option 2 is compared with keys[1],
  // "labelPromoterOption10".
  for (int n = 1; n <= 4; ++n) {
    co_await WaitFor(New<ObjectAppeared>(Option(n) + "/Label-Races"));
    co_await WaitFor(CanvasLabelIs(Option(n) + "/Label-Races", Localize(keys[n - 1])));
  }
}

Routine UITestPromoter::PromoterMultipliersCanBePurchased() {
  promoter->SetCooldownInSeconds(1);
  // The three purchases take 6 + 40 + 150 = 196 gold together, so the funds cannot run short on
  // the way.
  settings->Profile()->Thrift()->SetPremiumFunds(10000);
  co_await OpenMultipliersTab();
  // The free races are used up: the free option is refused.
  co_await Press(Option(1));
  co_await Press(kAccept);
  co_await CheckTicker(Localize("labelEnoughDoublePrizesAlready"));
  // A refused accept leaves the screen open, unlike a purchase, so it is closed by hand.
  co_await Press(kClose);
  co_await WaitScreenDisappeared<PromoterController>();
  // Each bought option adds ten races in the offline world.
  for (int option : {2, 3, 4}) {
    const int32_t before = settings->Profile()->Thrift()->PromoterRacesCount();
    // Outlasts the one-second rest set above; otherwise accepting could meet the wake-up question
    // instead of buying.
    co_await Seconds{1.5f};
    co_await OpenPromoterFromLobby();
    co_await CheckMultiplierPurchase(option);
    Check(settings->Profile()->Thrift()->PromoterRacesCount() == before + 10,
          "the purchase adds its races");
    if (option == 4) break;
    co_await Seconds{1.5f};
    co_await OpenPromoterFromLobby();
    // The status names the races the offline profile holds after its purchases from none:
    // 10 after the first option, 20 after the second.
    co_await WaitFor(
        CanvasLabelIs("Panel/Label-Status",
                      Format(Localize("labelPromoterConsBonusActive"), option == 2 ? 10 : 20)));
    co_await Press(kClose);
    co_await WaitScreenDisappeared<PromoterController>();
  }
}

// Accepting with the promoter asleep asks to wake him for premium funds: cancelled, then
// without the funds, then paid.
Routine UITestPromoter::PromoterCanBeActivatedWhenUnlockEvent() {
  // Used just now and resting for 600 seconds, he stays asleep for the whole scenario unless he is
  // paid to wake.
  promoter->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  promoter->SetCooldownInSeconds(600);
  SetEventCooldown(wire::EventType::CLAN_TOURNAMENT);
  co_await OpenEventsTab();
  co_await Press("Page-Events/Event-RaceClub");
  co_await WaitFor(New<ObjectAppeared>("Panel/Promoter/Lock"));
  co_await Press(kAccept);
  co_await WaitScreenAppeared<CrewCooldownScreen>();
  co_await WaitFor(New<ObjectAppeared>("Dialog/Positive"));
  co_await WaitFor(New<ObjectAppeared>("Dialog/Negative"));
  co_await WaitFor(New<ObjectAppeared>("Dialog/Positive/Price"));
  co_await WaitFor(CanvasLabelIs("Dialog/Positive/Price", kWakePrice));
  co_await RefuseThenPayShort();
  settings->Profile()->Thrift()->SetPremiumFunds(100);
  // Backing out of the not-enough screen may or may not leave the promoter screen in place, so it
  // is reopened only when it is gone.
  if (!Screen()) co_await OpenPromoterFromLobby();
  // A reopened screen starts on the multipliers tab with nothing chosen, so the tab and the event
  // are pressed again.
  co_await Press("Tabs/Tab-Events");
  co_await Press("Page-Events/Event-RaceClub");
  co_await Press(kAccept);
  co_await WaitScreenAppeared<CrewCooldownScreen>();
  co_await Press("Dialog/Positive");
  co_await WaitScreenDisappeared<CrewCooldownScreen>();
  // Accept is not pressed a second time: paying for the wake-up also carries out the pending
  // unlock and closes the screen.
  co_await WaitScreenDisappeared<PromoterController>();
  co_await CheckTicker(
      Format(Localize("labelPromoterEventUnlTiker"), EventName(wire::EventType::CLAN_TOURNAMENT)));
  // Waking him costs the offline price list's 5 gold; unlocking the event costs nothing more.
  Check(settings->Profile()->Thrift()->PremiumFunds() == 95,
        Format("waking the promoter took 5 gold: {0} left of 100",
               settings->Profile()->Thrift()->PremiumFunds()));
}

Routine UITestPromoter::PromoterCanBeActivatedWhenPurchaceMultiplier() {
  promoter->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  promoter->SetCooldownInSeconds(600);
  co_await OpenMultipliersTab();
  co_await Press(Option(2));
  co_await Press(kAccept);
  co_await WaitScreenAppeared<CrewCooldownScreen>();
  co_await WaitFor(CanvasLabelIs("Dialog/Positive/Price", kWakePrice));
  co_await RefuseThenPayShort();
  settings->Profile()->Thrift()->SetPremiumFunds(500);
  if (!Screen()) co_await OpenPromoterFromLobby();
  // The paid run takes the third option, not the second used above, so the total is 5 + 40 = 45
  // gold and not 5 + 6 = 11.
  co_await Press(Option(3));
  co_await Press(kAccept);
  co_await WaitScreenAppeared<CrewCooldownScreen>();
  co_await Press("Dialog/Positive");
  co_await WaitScreenDisappeared<CrewCooldownScreen>();
  co_await WaitScreenDisappeared<PromoterController>();
  co_await CheckTicker(Localize("labelPromoterMultipActivTiker"));
  // The wake-up's 5 gold and the fifty races' 40.
  Check(settings->Profile()->Thrift()->PremiumFunds() == 455,
        Format("waking the promoter and fifty races took 45 gold: {0} left of 500",
               settings->Profile()->Thrift()->PremiumFunds()));
}
