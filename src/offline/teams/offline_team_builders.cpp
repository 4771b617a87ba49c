// The offline world's crew and the club tournament's standings.
#include "offline/teams/offline_team_builders.h"

#include "core/injector.h"
#include "core/time/device_clock.h"
#include "offline/offline_settings.h"
#include "wire/CarClassTierCode.h"
#include "wire/ClanMemberStats.h"
#include "wire/ClanRaceStats.h"
#include "wire/ClanStats.h"
#include "wire/CrewMember.h"
#include "wire/CrewRacer.h"
#include "wire/CrewRacerWork.h"
#include "wire/CrewRacerWorkType.h"

REFLECT(OfflineTeamBuilders, Object);
SERVICE(OfflineTeamBuilders)

OfflineTeamBuilders::OfflineTeamBuilders() = default;
OfflineTeamBuilders::~OfflineTeamBuilders() = default;

// The map is keyed by speciality, so a caller finds a member without searching, and each of the
// four records is separately built: changing one member's cooldown leaves the others alone.
Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> OfflineTeamBuilders::CreateCrew() {
  auto crew = New<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>>();
  for (auto s : {wire::CrewSpeciality::MECHANIC, wire::CrewSpeciality::MANAGER,
                 wire::CrewSpeciality::PROMOTER, wire::CrewSpeciality::RACER}) {
    crew->Set(s, CreateCrewMember(s));
  }
  return crew;
}

// Fills the fields shared by every speciality first and adds the racer's details only for RACER;
// for the other three the racer details are left unset, so readers must check for them.
Ptr<wire::CrewMember> OfflineTeamBuilders::CreateCrewMember(wire::CrewSpeciality speciality) {
  auto member = New<wire::CrewMember>();
  member->SetSpeciality(speciality);
  // 9999 seconds is 2 hours, 46 minutes and 39 seconds, counted from the last use set below.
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

// The clubs go out in id order, not by points: club 4 leads with 666 yet comes last in the list,
// so a reader that needs a ranking has to sort.
Ptr<wire::ClanRaceStats> OfflineTeamBuilders::CreateClanRaceStats() {
  auto stats = New<wire::ClanRaceStats>();
  auto clans = New<List<Ptr<wire::ClanStats>>>();
  struct Clan {
    int32_t id;
    int64_t points;
    int8_t coefficient;
  };
  // The clubs the screens are made for are numbered 1 to 4.
  for (Clan c : {Clan{1, 234, 100}, Clan{2, 100, 50}, Clan{3, 300, 25}, Clan{4, 666, 0}}) {
    auto clan = New<wire::ClanStats>();
    clan->SetClanId(c.id);
    clan->SetClanPoints(c.points);
    clan->SetCoefficient(c.coefficient);
    clans->Add(clan);
  }
  stats->SetClanStats(clans);
  // 5000 minutes is 3 days, 11 hours and 20 minutes. It is a fixed figure, so each new record
  // starts again from it.
  stats->SetTimeLeftMinutes(5000);
  return stats;
}

// These figures stand alone: the 500 points are not added to any club's total in
// CreateClanRaceStats.
Ptr<wire::ClanMemberStats> OfflineTeamBuilders::CreateClanMemberStats() {
  auto stats = New<wire::ClanMemberStats>();
  stats->SetClanPoints(500);
  stats->SetFundsAward(19999);
  return stats;
}
