// The offline world's crew, the automation's crew presets and the club tournament's standings.
#include "offline/teams/offline_team_builders.h"
#include "offline/offline_world.h"

#include <utility>

#include "core/injector.h"
#include "core/time/device_clock.h"
#include "offline/offline_settings.h"
#include "player/profile.h"
#include "player/settings.h"
#include "upgrades/model/mechanic_manager.h"
#include "wire/CarClassTierCode.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"
#include "wire/Price.h"
#include "wire/Profile.h"
#include "wire/network_crew_constants.h"

REFLECT(OfflineTeamBuilders, Object);
SERVICE(OfflineTeamBuilders)

OfflineTeamBuilders::OfflineTeamBuilders() = default;
OfflineTeamBuilders::~OfflineTeamBuilders() = default;

namespace {

// The active profile's crew, made when the profile has none.
Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> ActiveCrew(Settings* root) {
  const auto& profile = root ? root->Profile() : nullptr;
  if (!profile || !profile->Thrift()) return nullptr;
  auto crew = profile->Thrift()->Crew();
  if (!crew) {
    crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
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

void PutMechanic(Settings* root, Ptr<wire::CrewMember> mechanic) {
  auto crew = ActiveCrew(root);
  if (!crew) return;
  crew->Set(wire::CrewSpeciality::MECHANIC, std::move(mechanic));
  if (DependencyInjector::Has<MechanicManager>())
    DependencyInjector::Resolve<MechanicManager>()->CacheMechanic();
}

}  // namespace

Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> OfflineTeamBuilders::CreateCrew() {
  auto crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
  for (auto s : {wire::CrewSpeciality::MECHANIC, wire::CrewSpeciality::MANAGER,
                 wire::CrewSpeciality::PROMOTER, wire::CrewSpeciality::RACER}) {
    crew->Set(s, CreateCrewMember(s));
  }
  return crew;
}

Ptr<wire::CrewMember> OfflineTeamBuilders::CreateCrewMember(wire::CrewSpeciality speciality) {
  auto member = New<wire::CrewMember>();
  member->SetSpeciality(speciality);
  member->SetCooldownInSeconds(9999);
  member->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  if (speciality == wire::CrewSpeciality::RACER) {
    // Each work keeps its own record: its car, time and rest are its own.
    auto works = New<Map<wire::CrewRacerWorkType, Ptr<wire::CrewRacerWork>>>();
    for (auto type : {wire::CrewRacerWorkType::RACE_ONE, wire::CrewRacerWorkType::RACE_TWO}) {
      auto work = New<wire::CrewRacerWork>();
      work->SetFavoriteClass(wire::CarClassTierCode::sB1);
      works->Set(type, work);
    }
    auto racer = New<wire::CrewRacer>();
    racer->SetWorks(works);
    member->SetRacerDetails(racer);
  }
  return member;
}

void OfflineTeamBuilders::InitCrewMemberRacer() {
  auto crew = ActiveCrew(world->settings.get());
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

void OfflineTeamBuilders::AvailableMechanic() {
  auto mechanic = New<wire::CrewMember>();
  mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  mechanic->SetLastUseTime(0);
  PutMechanic(world->settings.get(), mechanic);
}

void OfflineTeamBuilders::CooldownMechanic(int32_t seconds) {
  auto mechanic = New<wire::CrewMember>();
  mechanic->SetSpeciality(wire::CrewSpeciality::MECHANIC);
  mechanic->SetLastUseTime(static_cast<int32_t>(LocalTimestampNow()));
  mechanic->SetCooldownInSeconds(seconds);
  PutMechanic(world->settings.get(), mechanic);
  if (auto* offline = dynamic_cast<OfflineSettings*>(world->settings.get())) {
    auto price = New<wire::Price>();
    price->SetPremiumAmount(10);
    offline->AddPrice(wire::network_crewConstants::CREW_MECHANIC_SPEED_UP_ONE_HOUR_PRICE_ID, price);
  }
}

Ptr<wire::ClanRaceStats> OfflineTeamBuilders::CreateClanRaceStats() {
  auto stats = New<wire::ClanRaceStats>();
  auto clans = New<List<Ptr<wire::ClanStats>>>();
  struct Clan {
    int32_t id;
    int64_t points;
    int8_t coefficient;
  };
  for (Clan c : {Clan{0, 0, 100}, Clan{1, 100, 50}, Clan{2, 300, 25}, Clan{3, 666, 0}}) {
    auto clan = New<wire::ClanStats>();
    clan->SetClanId(c.id);
    clan->SetClanPoints(c.points);
    clan->SetCoefficient(c.coefficient);
    clans->Add(clan);
  }
  stats->SetClanStats(clans);
  stats->SetTimeLeftMinutes(5000);
  return stats;
}

Ptr<wire::ClanMemberStats> OfflineTeamBuilders::CreateClanMemberStats() {
  auto stats = New<wire::ClanMemberStats>();
  stats->SetClanPoints(500);
  stats->SetFundsAward(19999);
  return stats;
}
