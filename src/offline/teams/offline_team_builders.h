// The offline world's crew and clubs, built as the game server would send them: a new
// player's crew and the club tournament's standings.
//
// A service of the injector that the offline manager and the substitutes inject. It keeps no
// state and returns new records. Main thread only.
#pragma once

#include <cstdint>

#include "engine/runtime/containers.h"
#include "engine/runtime/reflection.h"
#include "wire/CrewSpeciality.h"
#include "wire/wire_fwd.h"

class OfflineTeamBuilders : public Object {
  REFLECTED;

 public:
  OfflineTeamBuilders();
  ~OfflineTeamBuilders() override;

  // A new player's crew: a mechanic, a manager, a promoter and a racer, each used just now and
  // resting 9,999 seconds; the racer has two works of his own.
  Ptr<Map<wire::CrewSpeciality, Ptr<wire::CrewMember>>> CreateCrew();
  Ptr<wire::CrewMember> CreateCrewMember(wire::CrewSpeciality speciality);
  // The club tournament's standings: four clubs and 5,000 minutes left; the player's own club
  // points and funds award.
  Ptr<wire::ClanRaceStats> CreateClanRaceStats();
  Ptr<wire::ClanMemberStats> CreateClanMemberStats();
};
