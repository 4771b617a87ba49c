#pragma once

// The buttons under a real-time race's result, which the result screen and the rewards screen
// both show: the new search (which costs the next entry fee), the league's briefing and the
// repair. Main thread only.

#include "engine/runtime/object.h"

class PlayerCar;
class SceneObject;
class Settings;
class UiText;
namespace wire {
class RealtimeBet;
}  // namespace wire

namespace RtmResultButtons {

// The next entry fee on `cost` (off without a fee), and the new search button, which cannot be
// pressed while the player's funds fall short of it; true then. A missing fee costs nothing.
bool ShowNewSearchFee(UiText* cost, SceneObject* newSearch, const Ptr<wire::RealtimeBet>& fee,
                      const Settings* settings);
// The new search while the car's engine holds and the league goes on, the briefing once the
// league is completed, the repair for a blown engine.
void Show(SceneObject* newSearch, SceneObject* briefing, SceneObject* repair, const PlayerCar* car,
          bool leagueCompleted);
// True for a locked new search, which the ticker then says the player cannot pay for.
bool RefuseLockedSearch(bool locked);

}  // namespace RtmResultButtons
