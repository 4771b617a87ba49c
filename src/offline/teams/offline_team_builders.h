// The offline world's crew and clubs, built as the game server would send them: a new
// player's crew, the automation's crew presets on the active profile, and the club
// tournament's standings.
//
// A service of the injector that the offline manager holds and forwards to. It keeps no state:
// it reads and changes the offline world's settings root. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "wire/CrewSpeciality.h"
#include "wire/wire_fwd.h"

class OfflineWorld;

class OfflineTeamBuilders : public Object {
  REFLECTED;

 public:
  OfflineTeamBuilders();
  ~OfflineTeamBuilders() override;

  // A new player's crew: a mechanic, a manager, a promoter and a racer, each used just now and
  // resting 9,999 seconds; the racer has two works of his own.
  Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> CreateCrew();
  Ptr<wire::CrewMember> CreateCrewMember(wire::CrewSpeciality speciality);
  // Crew presets of the automation, each on the active profile's crew: a racer with two works
  // of five seconds, a mechanic ready now, and one that cools down for `seconds` from now
  // (with the one-hour speed-up priced at 10 premium).
  void InitCrewMemberRacer();
  void AvailableMechanic();
  void CooldownMechanic(int32_t seconds);
  // The club tournament's standings: four clubs and 5,000 minutes left; the player's own club
  // points and funds award.
  Ptr<wire::ClanRaceStats> CreateClanRaceStats();
  Ptr<wire::ClanMemberStats> CreateClanMemberStats();

  // The world these records belong to.
  Inject<OfflineWorld> world{this};
};
