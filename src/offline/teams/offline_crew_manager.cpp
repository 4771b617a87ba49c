/*
 * Carries out crew actions directly on the local profile, with no request sent from here. A
 * racer's work is recorded by StartRacerRace and ended by ApplyReward, which ClaimRacerReward and
 * FinishRacer reach once a reward is due; ForceRacerRace charges for the time left, sets it to
 * zero and then claims. The racer's last-use time doubles as the start of the work, so the two
 * must be written together. Methods that change the balance notify the profile listeners after
 * their changes, so the listeners read finished values.
 */
#include "offline/teams/offline_crew_manager.h"

#include <algorithm>

#include <cmath>

#include "core/application_event_dispatcher.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "player/settings.h"
#include "ui/screens/ui_manager.h"
#include "wire/Config.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerConfig.h"
#include "wire/CrewRacerResponse.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkConfig.h"
#include "wire/EventState.h"
#include "wire/PlayerCar.h"
#include "wire/Price.h"
#include "wire/Prize.h"
#include "wire/PrizeAwardResult.h"
#include "wire/Profile.h"
#include "wire/network_crew_constants.h"

REFLECT(OfflineCrewManager, CrewManager);

namespace {

// Null when the configuration has no racer works, and callers must allow for that: they then apply
// no cool-down, no default time or no charge. The configuration itself must already be loaded.
Ptr<wire::CrewRacerWorkConfig> WorkConfig(const Settings& settings, wire::CrewRacerWorkType type) {
  const auto& config = settings.Config()->GetThriftData()->RacerConfig();
  auto works = config ? config->WorksConfig() : nullptr;
  return works ? works->Get(type) : nullptr;
}

// The top bar's wallet and the other listeners of a server answer hear of a change offline.
void ProfileChanged(const Settings& settings) {
  auto events = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  if (events && settings.Profile()) events->FireOnProfileUpdate(settings.Profile());
}

}  // namespace

void OfflineCrewManager::StartRacerRace(wire::CrewRacerWorkType workType, int64_t carId,
                                        Callback<> onSuccess) {
  auto racer = Member(wire::CrewSpeciality::RACER);
  if (racer) {
    // ForceRacerRace measures the elapsed time from this stamp.
    racer->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
    if (!racer->RacerDetails()) racer->SetRacerDetails(New<wire::CrewRacer>());
    auto& details = *racer->RacerDetails();
    details.SetCurrentWorkType(workType);
    if (!details.Works())
      details.SetWorks(New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>());
    auto work = details.Works()->Get(workType);
    // One record is kept per work type and reused, so a later start overwrites the car but keeps a
    // positive work time. ForceRacerRace leaves that time at zero, which makes the next start take
    // the configured one again.
    if (!work) {
      work = New<wire::CrewRacerWork>();
      details.Works()->Set(workType, work);
    }
    work->SetPlayerCarId(carId);
    // A work that names no time of its own takes the configuration's.
    if (work->WorkTimeInSeconds() <= 0)
      if (auto config = WorkConfig(*settings, workType))
        work->SetWorkTimeInSeconds(config->WorkTimeInSeconds());
  }
  onSuccess.Fire();
}

// Pays without checking that a reward is due; the callers decide that first.
Ptr<wire::CrewRacerResponse> OfflineCrewManager::ApplyReward() {
  auto racer = Member(wire::CrewSpeciality::RACER);
  auto work = GetCrewRacerActiveWork();
  if (racer && work) {
    // Read before the details are replaced below, since the new details carry no current type.
    const auto type = racer->RacerDetails()->CurrentWorkType();
    auto config = WorkConfig(*settings, type);
    // With now = 5000 and a cool-down of 600 the work is blocked until 5600; without a
    // configuration the cool-down ends at once.
    work->SetWorkCooldownEndTime(static_cast<int32_t>(settings->CurrentServerTimestamp()) +
                                 (config ? config->CooldownInSeconds() : 0));
    // The record cannot unset a field: the details are made again without a current work.
    auto details = New<wire::CrewRacer>();
    // Carrying the works over keeps the cool-down just written, along with the records of the
    // other work types.
    details->SetWorks(racer->RacerDetails()->Works());
    racer->SetRacerDetails(details);
  }
  auto& profile = *settings->Profile()->Thrift();
  profile.SetFunds(profile.Funds() + 1000);
  auto prize = New<wire::Prize>();
  // Must equal the sum credited above: the profile is already paid, and this prize only reports
  // the amount.
  prize->SetFunds(1000);
  auto award = New<wire::PrizeAwardResult>();
  award->SetCollectedPrize(prize);
  auto response = New<wire::CrewRacerResponse>();
  response->SetAwardResult(award);
  ProfileChanged(*settings);
  return response;
}

void OfflineCrewManager::ForceRacerRace() {
  auto work = GetCrewRacerActiveWork();
  auto racer = Member(wire::CrewSpeciality::RACER);
  if (!work || !racer) return;
  const int64_t since = settings->CurrentServerTimestamp() - racer->LastUseTime();
  // A work of 7200 seconds begun 3000 seconds ago has 4200 left, or 1.17 hours, which is charged
  // as 2. Past the end the value is negative and the charge is clamped to zero.
  const int64_t remaining = static_cast<int64_t>(work->WorkTimeInSeconds()) - since;
  if (auto config = WorkConfig(*settings, racer->RacerDetails()->CurrentWorkType())) {
    if (auto price = settings->GetPrice(config->SpeedUpPriceId())) {
      // Every hour begun is paid; a work already over costs nothing, and never pays back.
      const int32_t hours = std::max(0, static_cast<int32_t>(std::ceil(remaining / 3600.0)));
      auto& profile = *settings->Profile()->Thrift();
      profile.SetPremiumFunds(profile.PremiumFunds() - price->PremiumAmount() * hours);
    }
  }
  // Has to follow the charge, which is worked out from the time still stored here.
  work->SetWorkTimeInSeconds(0);
  ClaimRacerReward(false);
}

// With skipCheckReward an activated crew member is paid even when no reward is due yet; otherwise
// the racer screen opens instead.
void OfflineCrewManager::ClaimRacerReward(bool skipCheckReward) {
  if (HasRacerReward() || (skipCheckReward && IsActivated())) {
    // ApplyReward runs as an argument, so the profile is paid before the answer is handled.
    OnReceiveRacerReward(ApplyReward(), {{Keep{this}, [this] { LaunchMainScreen(); }}});
    return;
  }
  OpenRacerScreen({});
}

// Unlike ClaimRacerReward, it cannot skip the reward check, and it passes the caller's callback on
// in both cases.
void OfflineCrewManager::FinishRacer(Callback<> onDone) {
  if (HasRacerReward()) {
    OnReceiveRacerReward(ApplyReward(), onDone);
    return;
  }
  OpenRacerScreen(onDone);
}

void OfflineCrewManager::UsePromoter(const Ptr<wire::Price>& price, std::optional<int32_t>,
                                     std::optional<wire::EventType> creatingEventType,
                                     Callback<> onSuccess, Callback<>) {
  const auto& profile = settings->Profile();
  if (auto promoter = Member(wire::CrewSpeciality::PROMOTER))
    promoter->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
  // Only an event of the current car is assigned; with no such car or event the promoter's races
  // are still added.
  if (creatingEventType)
    if (auto car = profile->PlayerCars->CurrentCar())
      if (auto event = car->FindEventByType(*creatingEventType))
        event->SetState(wire::EventState::ASSIGNED);
  auto& record = *profile->Thrift();
  if (price) record.SetPremiumFunds(record.PremiumFunds() - price->PremiumAmount());
  record.SetPromoterRacesCount(record.PromoterRacesCount() + 10);
  UpdateReadyMarks();
  ProfileChanged(*settings);
  onSuccess.Fire();
}

void OfflineCrewManager::UseCrewManager(const Ptr<wire::Price>& price,
                                        std::optional<int32_t> itemPriceId, Callback<> onSuccess) {
  namespace C = wire::network_crewConstants;
  const auto& profile = settings->Profile();
  if (!profile) return;
  if (auto manager = Member(wire::CrewSpeciality::MANAGER))
    manager->SetLastUseTime(static_cast<int32_t>(settings->CurrentServerTimestamp()));
  // Stands when the id is empty or matches none of the three constants, as an empty optional never
  // equals a value.
  int32_t races = 5;
  if (itemPriceId == C::CREW_MANAGER_10_RACES_PRICE_ID) races = 10;
  if (itemPriceId == C::CREW_MANAGER_50_RACES_PRICE_ID) races = 50;
  if (itemPriceId == C::CREW_MANAGER_200_RACES_PRICE_ID) races = 200;
  auto& record = *profile->Thrift();
  if (price) {
    record.SetFunds(record.Funds() - price->Amount());
    record.SetPremiumFunds(record.PremiumFunds() - price->PremiumAmount());
  }
  record.SetManagerRacesCount(record.ManagerRacesCount() + races);
  UpdateReadyMarks();
  ProfileChanged(*settings);
  onSuccess.Fire();
}

void OfflineCrewManager::RepairEngine(Callback<> onSuccess, int64_t carId) {
  const auto& profile = settings->Profile();
  // An unknown car is neither repaired nor charged, yet the success callback still fires.
  if (auto car = profile->PlayerCars->GetCarById(carId)) {
    car->Thrift()->SetEngineBlown(false);
    auto& record = *profile->Thrift();
    record.SetFunds(record.Funds() - car->Thrift()->EngineBlownRepairCost());
  }
  UpdateReadyMarks();
  ProfileChanged(*settings);
  onSuccess.Fire();
}
