#pragma once

// What the buttons under a race's result do alike on the result screen and the rewards screen:
// a real-time race's new search (which costs the next entry fee), the league's briefing and the
// repair, and the drift car offer that the upgrade button shows first. Main thread only.

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "wire/EventType.h"

class PlayerCar;
class SceneObject;
class Settings;
class UIManager;
class UiText;
namespace wire {
class RealtimeBet;
}  // namespace wire

namespace ResultButtons {

// The next entry fee on `cost` (off without a fee), and the new search button, which cannot be
// pressed while the player's funds fall short of it; true then. A missing fee costs nothing.
bool ShowNewSearchFee(UiText* cost, SceneObject* newSearch, const Ptr<wire::RealtimeBet>& fee,
                      const Settings* settings);
// The new search while the car's engine holds and the league goes on, the briefing once the
// league is completed, the repair for a blown engine.
void Show(SceneObject* newSearch, SceneObject* briefing, SceneObject* repair, const PlayerCar* car,
          bool leagueCompleted);
// The captions of the three buttons; the new search answers `onNewSearch` even while it cannot
// be pressed, so that a locked search can say why.
void SetUp(SceneObject* newSearch, SceneObject* briefing, SceneObject* repair,
           Callback<> onNewSearch);
// After a drift race the drift car offer comes before the upgrades, once per profile: true when
// it opened, and `then` follows it.
bool OpenDriftOfferFirst(wire::EventType eventType, UIManager* ui, Callback<> then);
// True for a locked new search, which the ticker then says the player cannot pay for.
bool RefuseLockedSearch(bool locked);

}  // namespace ResultButtons
