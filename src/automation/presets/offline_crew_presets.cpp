/*
 * Puts crew members straight into the active offline profile, so that a scenario can start from a
 * known crew. Each preset takes the settings of the current offline world, builds its member out
 * of wire records and files it under its speciality in the profile's crew map. Mechanics share one
 * helper, which also has a registered mechanic manager read the new record; the racer goes into
 * the map directly. Without a profile to write to, the crew is left alone.
 */
#include "automation/presets/offline_crew_presets.h"

#include <utility>

#include "core/injector.h"
#include "core/time/device_clock.h"
#include "offline/offline_settings.h"
#include "offline/offline_world.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CarClassTierCode.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/CrewSpeciality.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/network_crew_constants.h"

namespace {

Settings* WorldRoot() {
  return DependencyInjector::Resolve<OfflineWorld>()->settings.get();
}

// The active profile's crew, made when the profile has none.
Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> ActiveCrew(Settings* root) {
  // A null root ends as a null profile here, so callers can pass on what WorldRoot gives them and
  // test just the crew they get back.
  const auto& profile = root ? root->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return nullptr;
  auto crew = profile->Thrift()->Crew();
  if (!crew) {
    crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
    // The new map is hung on the profile before it is returned; otherwise members set by the
    // caller would land in a map the profile doesn't hold.
    profile->Thrift()->SetCrew(crew);
  }
  return crew;
}

Ptr<wire::CrewRacerWork> RacerWork(wire::CarClassTierCode favourite) {
  auto work = New<wire::CrewRacerWork>();
  work->SetFavoriteClass(favourite);
  work->SetWorkTimeInSeconds(5);
  return work;
}

// The mechanic service reads the crew once; it reads the new mechanic again.
void PutMechanic(Settings* root, Ptr<wire::CrewMember> mechanic) {
  auto crew = ActiveCrew(root);
  if (!crew) return;
  crew->Set(wire::CrewSpeciality::MECHANIC, std::move(mechanic));
  // The crew has to be written before this call, because CacheMechanic picks up what the profile
  // holds at that moment. A container without the manager is accepted.
  if (DependencyInjector::Has<MechanicManager>())
    DependencyInjector::Resolve<MechanicManager>()->CacheMechanic();
}

}  // namespace

namespace OfflineCrewPresets {

void InitCrewMemberRacer() {
  auto crew = ActiveCrew(WorldRoot());
  if (!crew) return;
  auto works = New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>();
  works->Set(wire::CrewRacerWorkType::RACE_ONE, RacerWork(wire::CarClassTierCode::rA));
  works->Set(wire::CrewRacerWorkType::RACE_TWO, RacerWork(wire::CarClassTierCode::sC));
  auto racer = New<wire::CrewRacer>();
  racer->SetWorks(works);
  auto member = New<wire::CrewMember>();
  member->SetSpeciality(wire::CrewSpeciality::RACER);
  member->SetRacerDetails(racer);
  crew->Set(wire::CrewSpeciality::RACER, member);
}

void AvailableMechanic() {
  auto mechanic = New<wire::CrewMember>();
  mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  mechanic->SetLastUseTime(0);
  PutMechanic(WorldRoot(), mechanic);
}

void CooldownMechanic(int32_t seconds) {
  Settings* root = WorldRoot();
  auto mechanic = New<wire::CrewMember>();
  mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  // The rest is counted from the device clock's present time: with `seconds` at 3600 the mechanic
  // is due an hour after this call.
  mechanic->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  mechanic->SetCooldownInSeconds(seconds);
  PutMechanic(root, mechanic);
  // Prices can be added to offline settings alone; with settings of another type the mechanic
  // still rests, but no price is listed.
  if (auto* offline = dynamic_cast<OfflineSettings*>(root)) {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(10);
    offline->AddPrice(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID, price);
  }
}

}  // namespace OfflineCrewPresets
