#pragma once
// The displayable facts of an opponent (profile, car, name, team name, special appearance) from
// a drag or a drift match, so that the search screen, the loading overlay and the statistics
// treat both alike.

#include <string>

#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "wire/wire_fwd.h"

class OpponentGameWrapper : public Object {
  REFLECTED;

 public:
  // A drag match's opponent; a special appearance names it by the localized appearance texts.
  explicit OpponentGameWrapper(const Ptr<wire::OpponentGame>& game);
  // A drift match's opponent: its own name and team, never a special appearance.
  explicit OpponentGameWrapper(const Ptr<wire::DriftOpponentGame>& game);

  Ptr<wire::Opponent> Opponent;
  Ptr<wire::OpponentCar> OpponentCar;
  wire::SpecialAppearance SpecialAppearance{};
  bool HasSpecialAppearance = false;
  std::string OpponentName;
  std::string OpponentTeamName;
};

// Names of an opponent game as shown.
namespace OpponentNames {
// The game carries a special appearance that the enumeration defines.
bool HasSpecialAppearance(const wire::OpponentGame& game);
// The localized "labelSpecialAppearanceName<Appearance>" when there is one and the key exists;
// else `fallback` when given, else the opponent's own name.
std::string GetOpponentName(const wire::OpponentGame& game, const std::string& fallback = "");
// The same with "labelSpecialAppearanceTeam"; else the opponent's team name.
std::string GetOpponentTeamName(const wire::OpponentGame& game);
}  // namespace OpponentNames
