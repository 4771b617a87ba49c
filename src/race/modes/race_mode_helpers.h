#pragma once

// Small steps the server-backed race modes share.

#include "engine/runtime/object.h"
#include "wire/wire_fwd.h"

class PlayerCar;
class Profile;

namespace RaceModeHelpers {

// The active profile; null before login.
Ptr<::Profile> ActiveProfile();
// A player-car object for an opponent's car: its name, model, details, looks, rank and id, as
// the opponent car has them, over the stock catalogue.
Ptr<::PlayerCar> OpponentPlayerCar(const Ptr<wire::OpponentCar>& car);
// Unscaled seconds since the runtime started; 0 without a runtime.
double RealTimeNow();
// The lobby screen is open: the player has left the race, and late answers are not shown.
bool LobbyOpen();

}  // namespace RaceModeHelpers
