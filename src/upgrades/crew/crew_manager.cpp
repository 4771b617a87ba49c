/*
 * Looks after the promoter, the manager and the racer: their rests, their ready marks, and the
 * requests that use them. Rests and the racer's work are not stored as countdowns but worked out
 * from the member's last use time and the server's clock. UseCrewMember asks about waking a
 * resting member and hands the wake-up price on, and CheckEnoughFunds adds it to the chosen option
 * before paying. Requests that spend or earn take the balance first, and most have a failure
 * handler that ends the action normally when the server applied it but the answer was lost.
 */
#include "upgrades/crew/crew_manager.h"

#include <cmath>

#include "core/application_event_dispatcher.h"
#include "core/injector.h"
#include "core/log.h"
#include "engine/runtime/format.h"
#include "engine/runtime/random.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "player/catalogue/cars.h"
#include "player/config.h"
#include "player/cross_session_data.h"
#include "player/locks.h"
#include "player/notification_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "rewards/prize_boxes/prize_box_manager.h"
#include "rewards/prizes/prize_extention.h"
#include "rewards/views/multi_reward_popup_screen.h"
#include "services/analytics/data_science_analytics.h"
#include "shop/funds/price_checks.h"
#include "shop/funds/price_manager.h"
#include "shop/not_enough/not_enough_funds_and_consumables_screen.h"
#include "shop/not_enough/not_enough_popup.h"
#include "teams/teams_manager.h"
#include "ui/screens/ui_manager.h"
#include "ui/text/date_utils.h"
#include "ui/text/localization.h"
#include "upgrades/crew/crew_cooldown_screen.h"
#include "upgrades/crew/crew_racer_car.h"
#include "upgrades/crew/crew_racer_screen.h"
#include "wire/Config.h"
#include "wire/CrewManagerRequest.h"
#include "wire/CrewManagerResponse.h"
#include "wire/CrewMember.h"
#include "wire/CrewPromoterRequest.h"
#include "wire/CrewPromoterResponse.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerRequest.h"
#include "wire/CrewRacerResponse.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/EngineRepairRequest.h"
#include "wire/EngineRepairResponse.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/network_crew_constants.h"
#include "wire/thrift_extensions.h"

REFLECT(ViewDataCrewMember, BindingContext);
REFLECT(CrewManager, Object);
SERVICE(CrewManager)

REFLECT(CrewManagerRacerCar, CrewRacerCarSource);
SERVICE(CrewManagerRacerCar)

std::optional<int64_t> CrewManagerRacerCar::CrewRacerActiveCarId() {
  // No value means there is no manager to ask; a value of 0 means the manager exists but its racer
  // has no work.
  if (!DependencyInjector::Has<CrewManager>()) return std::nullopt;
  return DependencyInjector::Resolve<CrewManager>()->CrewRacerActiveCarId();
}

CrewManager::CrewManager() = default;
CrewManager::~CrewManager() = default;

namespace {

// A member's ready mark and asleep-at-the-last-check flag, kept per profile with the
// profile's other cross-session values, where the lobby and the crew screens read them.
struct MarkAccess {
  bool (CrossSessionData::*sleep)();
  void (CrossSessionData::*setSleep)(bool);
  bool (CrossSessionData::*ready)();
  void (CrossSessionData::*setReady)(bool);
};

MarkAccess MarksOf(wire::CrewSpeciality s) {
  using C = CrossSessionData;
  switch (s) {
    case wire::CrewSpeciality::PROMOTER:
      return {&C::CrewMemberPromoterSleepOnLastCheck, &C::SetCrewMemberPromoterSleepOnLastCheck,
              &C::CrewMemberPromoterReadyMark, &C::SetCrewMemberPromoterReadyMark};
    case wire::CrewSpeciality::MANAGER:
      return {&C::CrewMemberManagerSleepOnLastCheck, &C::SetCrewMemberManagerSleepOnLastCheck,
              &C::CrewMemberManagerReadyMark, &C::SetCrewMemberManagerReadyMark};
    // RACER comes through here, as would a speciality without a case of its own.
    default:
      return {&C::CrewMemberRacerSleepOnLastCheck, &C::SetCrewMemberRacerSleepOnLastCheck,
              &C::CrewMemberRacerReadyMark, &C::SetCrewMemberRacerReadyMark};
  }
}

}  // namespace

void CrewManager::PostConstruct() {
  appEventDispatcher->OnUpdate += {this, &CrewManager::OnUpdate};
  appEventDispatcher->OnResume += {this, &CrewManager::OnResume};
  appEventDispatcher->OnSuspend += {this, &CrewManager::OnSuspend};
}

// Has to mirror PostConstruct: a handler left subscribed would still be called after the manager
// is disposed of.
void CrewManager::Dispose() {
  appEventDispatcher->OnUpdate -= {this, &CrewManager::OnUpdate};
  appEventDispatcher->OnResume -= {this, &CrewManager::OnResume};
  appEventDispatcher->OnSuspend -= {this, &CrewManager::OnSuspend};
}

void CrewManager::OnUpdate(float dt) {
  // Time does not build up while there is no profile or while UpdateMarks is off.
  if (!settings->Profile() || !UpdateMarks) return;
  crewMarksUpdateTimer_ += dt;
  // The timer is not reset here but inside UpdateReadyMarks, so a check made for another reason
  // also puts off the next periodic one.
  if (crewMarksUpdateTimer_ >= CREW_MARKS_UPDATE_PERIOD) UpdateReadyMarks();
}

// Null when there is no profile or no crew, as well as when the crew lacks this speciality.
Ptr<wire::CrewMember> CrewManager::Member(wire::CrewSpeciality speciality) const {
  const auto& profile = settings->Profile();
  const auto& crew = profile ? profile->Thrift()->Crew() : nullptr;
  return crew ? crew->Get(speciality) : nullptr;
}

// May be negative. With a cooldown of 3600 s, a member last used 1000 s ago gives 2600, and one
// last used 5000 s ago gives -1400. Callers test for above zero.
int64_t CrewManager::GetCooldownTime(const wire::CrewMember& member) const {
  const int64_t since = settings->CurrentServerTimestamp() - member.LastUseTime();
  return static_cast<int64_t>(member.CooldownInSeconds()) - since;
}

bool CrewManager::IsSleeping(const wire::CrewMember& member) const {
  // A last use time of 0 means the member has not been used, and so is awake whatever the cooldown
  // says.
  return member.LastUseTime() != 0 && GetCooldownTime(member) > 0;
}

// A result that is not null also proves that the racer and its details exist. HasRacerReward,
// ForceRacerRace and ClaimActiveWork rely on that and dereference both without checking again.
Ptr<wire::CrewRacerWork> CrewManager::GetCrewRacerActiveWork() const {
  auto racer = Member(wire::CrewSpeciality::RACER);
  const auto& details = racer ? racer->RacerDetails() : nullptr;
  if (!details || !details->HasCurrentWorkType() || !details->Works()) return nullptr;
  return details->Works()->Get(details->CurrentWorkType());
}

int64_t CrewManager::CrewRacerActiveCarId() const {
  auto work = GetCrewRacerActiveWork();
  return work ? work->PlayerCarId() : 0;
}

bool CrewManager::HasRacerReward() const {
  auto work = GetCrewRacerActiveWork();
  if (!work) return false;
  auto racer = Member(wire::CrewSpeciality::RACER);
  const int64_t since = settings->CurrentServerTimestamp() - racer->LastUseTime();
  // The racer's last use time is when the work began. A work of 7200 s has its reward ready at
  // exactly 7200 s and not yet at 7199 s.
  return since - work->WorkTimeInSeconds() >= 0;
}

// A missing profile or member counts as locked. A false result therefore proves that Member is not
// null, which CreateCrewMemberProperty and MemberState need before they dereference it.
bool CrewManager::IsCrewMemberLocked(wire::CrewSpeciality speciality) const {
  const auto& profile = settings->Profile();
  if (!profile || !Member(speciality)) return true;
  return !Locks(profile->Thrift()->UnlockedContent()).IsCrewMemberUnlocked(speciality);
}

// Returns the picture at once and lets a coroutine go on updating the same object, so a view bound
// to it follows the countdown without asking again.
Ptr<ViewDataCrewMember> CrewManager::CreateCrewMemberProperty(wire::CrewSpeciality speciality) {
  auto picture = New<ViewDataCrewMember>();
  if (IsCrewMemberLocked(speciality)) {
    picture->SetState(CrewMemberState::Locked);
    return picture;
  }
  // Passed through briefly: UpdateCrewMember replaces it with Busy or Complete two statements
  // later.
  picture->SetState(CrewMemberState::Unlocked);
  const int64_t cooldown = GetCooldownTime(*Member(speciality));
  UpdateCrewMember(*picture, cooldown);
  // A member that rested out long ago has a negative cooldown: that still counts once, and
  // the first tick ends it.
  if (cooldown != 0)
    appEventDispatcher->StartCoroutine(CountDownCooldown(picture, speciality, cooldown));
  return picture;
}

// Zero counts as rested, matching IsSleeping. The state, the tint and the text change together, so
// a finished countdown leaves no old time behind.
void CrewManager::UpdateCrewMember(ViewDataCrewMember& member, int64_t cooldownSeconds) {
  if (cooldownSeconds > 0) {
    member.SetState(CrewMemberState::Busy);
    member.ImageColorProperty.Set(glm::vec4(0, 0, 0, 1));
    member.CooldownTimeProperty.Set(DateUtils::FormatTime(static_cast<int32_t>(cooldownSeconds),
                                                          DateUtils::TimeFormat::DHMS, false));
  } else {
    member.SetState(CrewMemberState::Complete);
    member.ImageColorProperty.Set(glm::vec4(1, 1, 1, 1));
    member.CooldownTimeProperty.Set(std::string());
  }
}

// Holds the picture by Ptr, so it lives as long as the countdown even if the view lets it go.
Routine CrewManager::CountDownCooldown(Ptr<ViewDataCrewMember> picture,
                                       wire::CrewSpeciality speciality, int64_t cooldown) {
  resetTimespan_ = false;
  do {
    co_await RealSeconds{1};
    cooldown -= 1;
    if (resetTimespan_) {
      resetTimespan_ = false;
      // Reads the rest afresh from the server's clock instead of trusting the counted ticks. If
      // the member is gone, the counted value stands.
      if (Ptr<wire::CrewMember> member = Member(speciality)) cooldown = GetCooldownTime(*member);
    }
    UpdateCrewMember(*picture, cooldown);
  } while (cooldown > 0);
}

// Tries to pay for an option plus an optional wake-up. When the option alone is affordable,
// `confirm` adds the wake-up and hands the total to the price manager, which has the last word.
// Otherwise the player is told what is lacking: on the consumables screen when consumables are
// short, or else in a popup for ordinary or premium funds.
void CrewManager::CheckEnoughFunds(const Ptr<wire::Price>& price,
                                   const Ptr<wire::Price>& unlockPrice, const Ptr<Cars::Car>& car,
                                   Callback<Ptr<wire::Price>> onSuccess, Callback<> onCancelled,
                                   const std::string& purchaseName) {
  const auto& profile = settings->Profile();
  // A copy, because the price is changed below by the conversion to premium and by adding the
  // wake-up; the caller's object must stay as it is.
  Ptr<wire::Price> actual = price ? wire::Clone(price) : New<wire::Price>();
  Callback<> confirm{
      {Keep{this}, [this, actual, unlockPrice, onSuccess, onCancelled, purchaseName] {
         // Added at this late point so that the checks outside the lambda compare the option by
         // itself. `actual` is shared with those checks and with onSuccess, which receives the
         // full total.
         if (unlockPrice) actual->Add(*unlockPrice);
         // A large premium spend is confirmed with what it buys and its total.
         STV::ConfirmPurchaseScreenConfig config;
         config.message = priceManager->GetConfirmPurchaseMessage(actual, {{purchaseName, 1}});
         priceManager->CheckFunds(actual,
                                  {{Keep{this},
                                    [actual, onSuccess] {
                                      if (onSuccess) onSuccess.Fire(actual);
                                    }}},
                                  onCancelled, true, false, std::move(config));
       }}};
  if (PriceChecks::IsEnough(actual.get(), profile.get())) {
    confirm.Fire();
    return;
  }
  const bool shortOfFundsOrConsumables =
      !PriceChecks::IsEnoughFunds(actual.get(), profile.get()) ||
      !PriceChecks::IsEnoughConsumables(actual.get(), profile.get());
  // Only a price without a premium part is converted, and only when a car is given, since the
  // conversion needs one to work with.
  if (profile && car && shortOfFundsOrConsumables && actual->PremiumAmount() <= 0)
    PriceChecks::SubtractMissingToPremiumIfRequired(*actual, *settings, *profile, *car);

  // Begins as a fresh copy of the option's price, without the conversion made to `actual`. The two
  // can then be compared to see what the conversion changed.
  Ptr<wire::Price> missing = price ? wire::Clone(price) : New<wire::Price>();
  if (!PriceChecks::IsEnoughConsumables(missing.get(), profile.get())) {
    // Equal amounts mean the conversion took nothing off the ordinary funds, so funds are left out
    // of what the screen lists as missing.
    if (missing->Amount() == actual->Amount()) missing->SetAmount(0);
    UIManager* ui = DependencyInjector::Has<UIManager>()
                        ? DependencyInjector::Resolve<UIManager>().get()
                        : nullptr;
    if (auto* popup = ui ? ui->Open<NotEnoughFundsAndConsumablesScreen>() : nullptr) {
      popup->Init(missing, actual, confirm, onCancelled);
      return;
    }
    // Without a screen to ask on, nothing is spent and the caller is let go.
    onCancelled.Fire();
    return;
  }
  const int32_t funds = profile ? profile->Funds() : 0;
  const int32_t premiumFunds = profile ? profile->PremiumFunds() : 0;
  // The popup names what the whole purchase lacks: waking the member comes on top of the option.
  const int32_t wakeFunds = unlockPrice ? unlockPrice->Amount() : 0;
  const int32_t wakePremium = unlockPrice ? unlockPrice->PremiumAmount() : 0;
  if (missing->PremiumAmount() <= 0) {
    // An option of 500 with a wake-up that costs no ordinary funds, asked for by a player who has
    // 300, opens the popup with 200.
    OpenNotEnoughPopup(false, missing->Amount() + wakeFunds - funds);
    return;
  }
  // The caller waits for the popup's answer; without a popup it is let go at once.
  if (!OpenNotEnoughPopup(true, missing->PremiumAmount() + wakePremium - premiumFunds, {},
                          onCancelled))
    onCancelled.Fire();
}

CrewMemberState CrewManager::MemberState(wire::CrewSpeciality speciality) const {
  if (IsCrewMemberLocked(speciality)) return CrewMemberState::Locked;
  return GetCooldownTime(*Member(speciality)) > 0 ? CrewMemberState::Busy
                                                  : CrewMemberState::Complete;
}

// The one way out for the racer's three requests: ORDER starts a work, DO_IT_NOW pays to end it
// and CLAIM collects it. Price and remaining seconds are optional and are filled in by DO_IT_NOW.
// Without a profile neither callback runs.
void CrewManager::SendRacer(wire::CrewRacerRequestType type, wire::CrewRacerWorkType workType,
                            int64_t carId, const Ptr<wire::Price>& price,
                            std::optional<int32_t> secondsBeforeWorkCompleted,
                            Callback<Ptr<wire::CrewRacerResponse>> onSuccess,
                            Func<bool(Failure)> onFailure) {
  // Without a profile (another device took the session over) there is no player to act for,
  // and the request could not be filled.
  const Ptr<::Profile>& profile = settings->Profile();
  if (!profile) {
    Log::Warning("No active profile: the racer's request is not sent");
    return;
  }
  auto request = New<wire::CrewRacerRequest>();
  request->SetPlayerCarId(carId);
  request->SetProfileVersion(profile->Version());
  request->SetWorkType(workType);
  request->SetRequestType(type);
  if (price) request->SetPrice(price);
  if (secondsBeforeWorkCompleted)
    request->SetSecondsBeforeWorkCompleted(*secondsBeforeWorkCompleted);
  client->Send<wire::CrewRacerResponse>(wire::Operation::CREW_RACER_USE, request,
                                        std::move(onSuccess), std::move(onFailure));
}

// The reminders are scheduled after the server has accepted the order, so a refused one leaves the
// existing notifications alone.
void CrewManager::StartRacerRace(wire::CrewRacerWorkType workType, int64_t carId,
                                 Callback<> onSuccess) {
  SendRacer(wire::CrewRacerRequestType::ORDER, workType, carId, nullptr, std::nullopt,
            {{Keep{this}, [this, workType, onSuccess](const Ptr<wire::CrewRacerResponse>&) {
                const auto& config = settings->Config()->GetThriftData()->RacerConfig();
                auto works = config ? config->WorksConfig() : nullptr;
                auto entry = works ? works->Get(workType) : nullptr;
                // The delay comes from the configuration and not from the answer. A work without
                // an entry there gets a delay of 0.
                const int32_t delay = entry ? entry->WorkTimeInSeconds() : 0;
                auto notifications = DependencyInjector::Resolve<NotificationManager>();
                notifications->SendCrewRacerWorkIsDoneNotification(
                    delay, Localize("labelRacerReadyNotification"));
                notifications->SendCrewRacerTakeThePrizesNotification(
                    delay, Localize("labelBoxReadyNotification"));
                // The racer has work again, so the reminder about an idle racer no longer applies.
                notifications->CancelNotification(
                    static_cast<int32_t>(NotificationId::CrewRacerIdleTooLong));
                onSuccess.Fire();
              }}});
}

// Pays premium funds to end the current work early. The unit price is per started hour. An
// answered request and one applied with its answer lost both end in `finished`, so the
// notification, the tracking and the reward are the same either way.
void CrewManager::ForceRacerRace() {
  auto work = GetCrewRacerActiveWork();
  if (!work) return;
  auto racer = Member(wire::CrewSpeciality::RACER);
  const auto type = racer->RacerDetails()->CurrentWorkType();
  // Counted in milliseconds: a started hour is paid in full, so 3600.5 s left cost two hours
  // and are sent as 3600 whole seconds.
  const int64_t sinceMs = settings->CurrentServerTime() - racer->LastUseTime() * int64_t{1000};
  const int64_t remainingMs = static_cast<int64_t>(work->WorkTimeInSeconds()) * 1000 - sinceMs;
  const auto& config = settings->Config()->GetThriftData()->RacerConfig();
  auto works = config ? config->WorksConfig() : nullptr;
  auto entry = works ? works->Get(type) : nullptr;
  Ptr<wire::Price> price = entry ? settings->GetPrice(entry->SpeedUpPriceId()) : nullptr;
  // Without a listed price the work cannot be paid for: nothing is sent, nothing is given away.
  if (!price) {
    Log::Error("The crew racer's work " + std::string(wire::EnumName(type)) +
               " has no speed-up price; it is not finished now");
    return;
  }
  // Exactly 7,200,000 ms left is 2 hours, while one millisecond more is charged as 3. At a unit
  // price of 5 that is 10 against 15.
  const double hours = std::ceil(static_cast<double>(remainingMs) / 3600000.0);
  price->SetPremiumAmount(price->PremiumAmount() * static_cast<int32_t>(hours));
  const int64_t carId = work->PlayerCarId();
  // Taken before sending, since the profile's balance will have changed by the time an answer, or
  // the sync that replaces it, arrives.
  const Balance before = BalanceNow();
  auto finished = [this, type, carId, before](const Ptr<wire::CrewRacerResponse>& r) {
    DependencyInjector::Resolve<NotificationManager>()->SendCrewRacerIdleTooLongNotification(
        Localize("labelRacerNoWorkPushNot"));
    // Takes type, car and balance as they were captured before the request, because the profile
    // may no longer show this work as current.
    TrackRacerEarnings(r, type, carId, before);
    OnReceiveRacerReward(r, {});
  };
  // Read after the multiplication above: RewardSince has to add back the full amount charged, not
  // the price of one hour.
  const int32_t paid = price->PremiumAmount();
  SendRacer(wire::CrewRacerRequestType::DO_IT_NOW, type, carId, price,
            static_cast<int32_t>(remainingMs / 1000), {{Keep{this}, finished}},
            {{Keep{this}, [this, finished, before, paid](Failure failure) {
                // Finished though the answer was lost: the sync after it holds the reward, and
                // the player is shown what the work paid as after an answered one.
                if (!AppliedThoughLost(failure)) return false;
                finished(RewardSince(before, paid));
                return true;
              }}});
}

// Rebuilds the answer from the change in balance. From 1000 funds and 50 premium to 1600 and 55
// after paying 20, the prize is 600 funds and 55 - 50 + 20 = 25 premium. Without adding the
// payment back, the premium part would look like 5.
Ptr<wire::CrewRacerResponse> CrewManager::RewardSince(const Balance& before,
                                                      int32_t premiumPaid) const {
  const Balance now = BalanceNow();
  const int32_t funds = now.funds - before.funds;
  const int32_t premium = now.premiumFunds - before.premiumFunds + premiumPaid;
  // A work that paid no money paid a prize box: the answer names no award then either.
  if (funds <= 0 && premium <= 0) return nullptr;
  auto prize = New<wire::Prize>();
  // Just the parts that grew are set, so a work paid in one currency does not list the other.
  if (funds > 0) prize->SetFunds(funds);
  if (premium > 0) prize->SetPremiumFunds(premium);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  auto response = New<wire::CrewRacerResponse>();
  response->SetAwardResult(award);
  return response;
}

void CrewManager::ClaimRacerReward(bool skipCheckReward) {
  // skipCheckReward passes over the time check but not the need for an active work, which
  // ClaimActiveWork dereferences without a check.
  if ((skipCheckReward || HasRacerReward()) && GetCrewRacerActiveWork()) {
    ClaimActiveWork({{Keep{this}, [this] { LaunchMainScreen(); }}});
    return;
  }
  OpenRacerScreen({});
}

// Needs an active work; both callers test for one first. `afterReward` runs when the player is
// done with the reward, not when the answer arrives.
void CrewManager::ClaimActiveWork(Callback<> afterReward) {
  auto work = GetCrewRacerActiveWork();
  // The type, the car and the balance are read before sending, because after the claim the profile
  // may no longer name this work.
  const auto type = Member(wire::CrewSpeciality::RACER)->RacerDetails()->CurrentWorkType();
  const int64_t carId = work->PlayerCarId();
  const Balance before = BalanceNow();
  SendRacer(
      wire::CrewRacerRequestType::CLAIM, type, carId, nullptr, std::nullopt,
      {{Keep{this},
        [this, type, carId, before, afterReward](const Ptr<wire::CrewRacerResponse>& r) {
          // The racer is idle from now on.
          DependencyInjector::Resolve<NotificationManager>()->SendCrewRacerIdleTooLongNotification(
              Localize("labelRacerNoWorkPushNot"));
          Callback<> reward{
              {Keep{this}, [this, r, afterReward] { OnReceiveRacerReward(r, afterReward); }}};
          // The same callback is given for both outcomes, so bonuses that fail to load do not keep
          // the reward from the player.
          DependencyInjector::Resolve<TeamsManager>()->LoadTeamActiveBonuses(reward, reward);
          TrackRacerEarnings(r, type, carId, before);
        }}});
}

void CrewManager::LaunchMainScreen() {
  CrewRacerScreen::Launch();
}

bool CrewManager::IsRacerScreenOnTop() const {
  if (!DependencyInjector::Has<UIManager>()) return false;
  // The cast gives null both for no active screen and for a screen of another kind, so either
  // reads as false.
  return dynamic_cast<CrewRacerScreen*>(DependencyInjector::Resolve<UIManager>()->ActiveScreen());
}

void CrewManager::OpenRacerScreen(Callback<> onClosed) {
  if (IsRacerScreenOnTop()) return;
  Callback<> open{{Keep{this}, [onClosed] { CrewRacerScreen::Launch(onClosed); }}};
  // As with the reward, the screen opens whichever of the two callbacks is run.
  DependencyInjector::Resolve<TeamsManager>()->LoadTeamActiveBonuses(open, open);
}

void CrewManager::FinishRacer(Callback<> onDone) {
  // The lobby's claim, except that the caller goes on where the racer's screen would open.
  if (HasRacerReward() && GetCrewRacerActiveWork()) {
    // Here `onDone` runs after the reward is closed; on the other path it is handed to the racer's
    // screen as its closing callback.
    ClaimActiveWork(onDone);
    return;
  }
  OpenRacerScreen(onDone);
}

// Without a profile both amounts are zero.
CrewManager::Balance CrewManager::BalanceNow() const {
  const Ptr<::Profile>& profile = settings->Profile();
  return profile ? Balance{profile->Funds(), profile->PremiumFunds()} : Balance{};
}

// Reports the money a work earned, together with the balance from before the request. An answer
// without an award stands for a prize box and is not reported here.
void CrewManager::TrackRacerEarnings(const Ptr<wire::CrewRacerResponse>& response,
                                     wire::CrewRacerWorkType workType, int64_t carId,
                                     const Balance& before) {
  if (!response || !response->AwardResult()) return;
  const Ptr<wire::Prize>& prize = response->AwardResult()->CollectedPrize();
  DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
  balance["funds"] = before.funds;
  balance["premium_funds"] = before.premiumFunds;
  DataScienceAnalytics::Dictionary parameters = DataScienceAnalytics::Dictionary::object();
  parameters["work_type"] = std::string(wire::EnumName(workType));
  parameters["player_car_id"] = carId;
  parameters["source"] = "crew_racer";
  const Ptr<::Profile>& profile = settings->Profile();
  // The car may no longer be in the player's list; the event is then sent without the "car."
  // entries. "player_car_id" is the owned car's id, while "car.stock_id" is the catalogue's.
  if (Ptr<PlayerCar> car =
          profile && profile->PlayerCars ? profile->PlayerCars->GetCarById(carId) : nullptr) {
    parameters["car.stock_id"] = car->CarId();
    parameters["car.asset_name"] = car->AssetName();
    if (Ptr<Cars::Car> stock = car->StockCar()) parameters["car.brand"] = stock->BrandId();
    parameters["car.model"] = car->ModelName();
    parameters["car.visual_name"] = car->VisualName();
  }
  DependencyInjector::Resolve<DataScienceAnalytics>()->TrackEarnVirtualCurrency(
      "crew_racer_reward", "reward", prize ? prize->Funds() : 0, prize ? prize->PremiumFunds() : 0,
      balance, parameters);
}

// Shows what the work paid. An award opens the reward popup; a null response or one without an
// award opens the first closed prize box instead. `onClosed` is passed along on both paths so that
// the caller's flow goes on.
void CrewManager::OnReceiveRacerReward(const Ptr<wire::CrewRacerResponse>& response,
                                       Callback<> onClosed) {
  auto notifications = DependencyInjector::Resolve<NotificationManager>();
  // Cancelled before the kinds of reward part ways, since the reward has been collected in either
  // case.
  for (auto id : {NotificationId::CrewRacerTakeThePrize1, NotificationId::CrewRacerTakeThePrize2,
                  NotificationId::CrewRacerTakeThePrize3})
    notifications->CancelNotification(static_cast<int32_t>(id));
  const Ptr<wire::PrizeAwardResult> award = response ? response->AwardResult() : nullptr;
  if (!award) {
    DependencyInjector::Resolve<PrizeBoxManager>()->OpenFirstClosedPrizeBox(false, onClosed,
                                                                            nullptr);
    return;
  }
  UIManager* ui = DependencyInjector::Resolve<UIManager>().get();
  auto* popup = ui ? ui->Open<MultiRewardPopupScreen>() : nullptr;
  // With no popup to wait for, the callback fires at once; otherwise the caller would be left
  // waiting.
  if (!popup) {
    onClosed.Fire();
    return;
  }
  // The body names a number of satisfied fans that has nothing to do with the award.
  const int fans = Random::Shared().Range(4, 101);
  popup->Init(Localize("labelRacerMoneyPrizeTitle"),
              Format(Localize("labelRacerMoneyPrizeText"), fans),
              PrizeExtention::ToRewardPrizes(award->CollectedPrize(), nullptr), false);
  popup->OnClosed += {this, [onClosed]() mutable { onClosed.Fire(); }};
}

// Buys a package of manager races. `bought` is shared by the answer and by the failure handler, so
// a purchase that went through ends the same way on both paths.
void CrewManager::UseCrewManager(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                                 Callback<> onSuccess) {
  auto request = New<wire::CrewManagerRequest>();
  request->SetPrice(price);
  if (itemPriceId) request->SetItemPricelistId(*itemPriceId);
  auto bought = [this, onSuccess] {
    // The profile is gone when another device took the session over meanwhile.
    const auto& profile = settings->Profile();
    CrossSessionData* cross = profile ? profile->CrossSessionData.get() : nullptr;
    // The stored maximum is only raised. With 12 races and a maximum of 10 it becomes 12; with 7
    // races and a maximum of 12 it stays. Spending races therefore does not lower it.
    if (cross && profile->Thrift()->ManagerRacesCount() > cross->ManagerRacesMaximum())
      cross->SetManagerRacesMaximum(profile->Thrift()->ManagerRacesCount());
    UpdateReadyMarks();
    onSuccess.Fire();
  };
  client->Send<wire::CrewManagerResponse>(
      wire::Operation::CREW_MANAGER_BUY_POINTS, request,
      {{Keep{this}, [bought](const Ptr<wire::CrewManagerResponse>&) { bought(); }}},
      Client::FailureHandler{{Keep{this}, [bought](Failure failure) {
                                // Sold though the answer was lost: the sync after it holds the
                                // races, and the purchase ends as an answered one does instead
                                // of offering the package again.
                                if (!AppliedThoughLost(failure)) return false;
                                // Runs just when the purchase was applied. Other failures return
                                // false above, and onSuccess does not fire.
                                bought();
                                return true;
                              }}});
}

// Like UseCrewManager, but the spending is also reported to analytics, and a refusal is passed to
// the caller through onFailure.
void CrewManager::UsePromoter(const Ptr<wire::Price>& price, std::optional<int32_t> itemPriceId,
                              std::optional<wire::EventType> creatingEventType,
                              Callback<> onSuccess, Callback<> onFailure) {
  auto request = New<wire::CrewPromoterRequest>();
  request->SetPrice(price);
  if (itemPriceId) request->SetItemPricelistId(*itemPriceId);
  if (creatingEventType) request->SetCreateEventType(*creatingEventType);
  // The report wants the balance before the spending; read inside `used` it would already be the
  // reduced one.
  const Balance before = BalanceNow();
  auto used = [this, price, before, onSuccess] {
    // The profile is gone when another device took the session over meanwhile.
    const auto& profile = settings->Profile();
    CrossSessionData* cross = profile ? profile->CrossSessionData.get() : nullptr;
    if (cross && profile->Thrift()->PromoterRacesCount() > cross->PromoterRacesMaximum())
      cross->SetPromoterRacesMaximum(profile->Thrift()->PromoterRacesCount());
    DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
    balance["premium_funds"] = before.premiumFunds;
    balance["funds"] = before.funds;
    DependencyInjector::Resolve<DataScienceAnalytics>()->TrackSpendVirtualCurrency(
        price, "crew", "promoter", balance);
    UpdateReadyMarks();
    onSuccess.Fire();
  };
  client->Send<wire::CrewPromoterResponse>(
      wire::Operation::CREW_PROMOTER_REQUEST, request,
      {{Keep{this}, [used](const Ptr<wire::CrewPromoterResponse>&) { used(); }}},
      Client::FailureHandler{{Keep{this}, [used, onFailure](Failure failure) {
                                // Made though the answer was lost: the promoter's work ends as
                                // an answered one does (the events are reloaded), instead of
                                // closing as refused.
                                if (AppliedThoughLost(failure)) {
                                  used();
                                  return true;
                                }
                                // Tells the caller and still returns false, so the failure is not
                                // marked as dealt with.
                                onFailure.Fire();
                                return false;
                              }}});
}

// Pays for a blown engine with ordinary funds. The checks run in order: an owned car, a possible
// price, enough funds; the request is sent after the last. A missing profile or car ends it
// without a callback.
void CrewManager::RepairEngine(Callback<> onSuccess, int64_t carId) {
  // Pressed after another device took the session over there is no profile to pay from.
  const auto& profile = settings->Profile();
  if (!profile || !profile->PlayerCars) return;
  auto car = profile->PlayerCars->GetCarById(carId);
  if (!car) return;
  auto price = New<wire::Price>();
  price->SetAmount(car->Thrift()->EngineBlownRepairCost());
  // A cost below zero would pay the player for the repair: such a repair is not for sale.
  if (!PriceChecks::IsPossible(price.get())) {
    Log::Error("The engine repair of car " + std::to_string(carId) +
               " is priced below zero; it is not sent");
    return;
  }
  // A repair of 800 with 650 in hand opens the popup with 150, and nothing is sent.
  if (profile->Funds() < price->Amount()) {
    OpenNotEnoughPopup(false, price->Amount() - profile->Funds());
    return;
  }
  auto request = New<wire::EngineRepairRequest>();
  request->SetPrice(price);
  request->SetPlayerCarId(carId);
  client->Send<wire::EngineRepairResponse>(
      wire::Operation::ENGINE_REPAIR, request,
      {{Keep{this},
        [this, onSuccess](const Ptr<wire::EngineRepairResponse>&) {
          UpdateReadyMarks();
          onSuccess.Fire();
        }}},
      Client::FailureHandler{{Keep{this}, [this, onSuccess](Failure failure) {
                                // Repaired though the answer was lost: the sync after it holds the
                                // mended car, and the repair ends as an answered one does instead
                                // of offering to pay again.
                                const auto* lost = FailureAs<AnswerLost>(failure);
                                if (!lost || lost->GetOutcome() != AnswerLost::Outcome::Applied)
                                  return false;
                                UpdateReadyMarks();
                                onSuccess.Fire();
                                return true;
                              }}});
}

// Settles whether the member can be used now. An awake or missing member calls back at once with
// an empty price. A resting one opens the cooldown popup, whose activation passes on the wake-up
// price and whose decline runs cooldownDecline. The callback receives a price object in either
// case, not null.
void CrewManager::UseCrewMember(wire::CrewSpeciality speciality,
                                Callback<Ptr<wire::Price>> callback, Callback<> cooldownDecline) {
  auto member = Member(speciality);
  if (member && IsSleeping(*member)) {
    const auto& prices = wire::network_crewConstants::CREW_AWAKE_PRICELIST();
    // Contains is asked first, so At is not called for a speciality the price list lacks.
    auto price = prices && prices->Contains(speciality) ? settings->GetPrice(prices->At(speciality))
                                                        : nullptr;
    auto* popup = DependencyInjector::Has<UIManager>()
                      ? DependencyInjector::Resolve<UIManager>()->Open<CrewCooldownScreen>()
                      : nullptr;
    if (!popup) {
      // With no popup to ask on, the member stays asleep, and the caller hears of it as a decline.
      cooldownDecline.Fire();
      return;
    }
    popup->Init(
        speciality, price ? price->PremiumAmount() : 0,
        {{Keep{this}, [callback, price] { callback.Fire(price ? price : New<wire::Price>()); }}},
        std::move(cooldownDecline));
    return;
  }
  callback.Fire(New<wire::Price>());
}

bool CrewManager::IsMarked(wire::CrewSpeciality speciality) const {
  const auto& profile = settings->Profile();
  if (!profile || !profile->CrossSessionData) return false;
  // MarksOf gives a pointer to a member function, so it is called on this profile's object. The
  // brackets are needed because .* binds more loosely than a call.
  return ((*profile->CrossSessionData).*MarksOf(speciality).ready)();
}

// Without a profile or its cross-session values, the mark is dropped silently.
void CrewManager::MarkCrewMember(wire::CrewSpeciality speciality, bool value) {
  const auto& profile = settings->Profile();
  if (!profile || !profile->CrossSessionData) return;
  ((*profile->CrossSessionData).*MarksOf(speciality).setReady)(value);
}

// Raises a mark at the moment a member goes from asleep to awake. Asleep at the last check and
// awake now sets it; awake at both checks does not, so a mark the player has cleared is not raised
// again until after another rest. This method does not clear marks.
void CrewManager::UpdateReadyMarks() {
  const auto& profile = settings->Profile();
  // Reset before the early return, so with no cross-session values the next periodic try waits a
  // full period instead of coming on the next frame.
  crewMarksUpdateTimer_ = 0;
  if (!profile || !profile->CrossSessionData) return;
  CrossSessionData& cross = *profile->CrossSessionData;
  bool marked = false;
  for (auto s : {wire::CrewSpeciality::PROMOTER, wire::CrewSpeciality::MANAGER,
                 wire::CrewSpeciality::RACER}) {
    auto member = Member(s);
    // A member that is not there counts as asleep, so if one appears later and is awake, the next
    // check marks it ready.
    const bool asleep = !member || IsSleeping(*member);
    const MarkAccess marks = MarksOf(s);
    // Reads the flag from the last check, so the new value must be stored after this test; storing
    // it first would hide the change.
    if (!asleep && (cross.*marks.sleep)()) {
      (cross.*marks.setReady)(true);
      marked = true;
    }
    (cross.*marks.setSleep)(asleep);
  }
  // Fired once after the loop, so listeners find the marks and flags of all three members already
  // written, however many changed.
  if (marked) OnCrewMarksChange.Fire();
}

// True from the start of a work until it is claimed, including the time when it is finished and
// its reward is waiting.
bool CrewManager::IsActivated() const {
  return GetCrewRacerActiveWork() != nullptr;
}
