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

// A start answer whose state carries the token, the opponent's game and the player car's
// details (the car series and the rating ladder) read into a two-car race, which then
// prepares; nothing happens once the race is gone or without a state.
template <class Race, class Response>
void ApplyStart(Race& race, const Ptr<Response>& response) {
  if (race.IsDestroyed() || !race.IsActiveAndEnabled() || !response || !response->State()) return;
  const auto& state = response->State();
  race.Token = state->Token();
  race.CrashCost = response->RepairCost();
  race.maintenanceCost = response->MaintenanceCost();
  race.OpponentGame = state->OpponentGame();
  race.OpponentCar =
      OpponentPlayerCar(race.OpponentGame ? race.OpponentGame->OpponentCar() : nullptr);
  if (race.PlayerCar && state->PlayerCarDetails()) {
    race.PlayerCar->Thrift()->SetDetails(state->PlayerCarDetails());
  }
  race.PrepareRaceAsync();
}

}  // namespace RaceModeHelpers
