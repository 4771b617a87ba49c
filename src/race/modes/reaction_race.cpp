/*
 * Adapts a game event's race to a start by traffic light and leaves the shared reaction steps to
 * TwoCarRace. The start answer supplies the start tick; the spacing of the lights, the judging of
 * the launch and the run's details all rest on it. The perfect-reaction booster is asked for
 * twice, once to disable the launch control and once to launch automatically, and the two answers
 * must agree.
 */
#include "race/modes/reaction_race.h"

#include "engine/runtime/scene_object.h"
#include "events/game_event_manager.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/profile/game_event.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/modes/race_mode_helpers.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/RaceAwards.h"
#include "wire/RaceCache.h"
#include "wire/RaceCacheSigned.h"
#include "wire/RaceDetails.h"
#include "wire/RaceEndResponse.h"
#include "wire/RaceStartResponse.h"

REFLECT(ReactionRace, GameEventRace);

void ReactionRace::OnStartSucces() {
  GameEventRace::OnStartSucces();
  if (!OpponentGame || !OpponentGame->RaceDetails()) return;
  RaceStartTick = OpponentGame->RaceDetails()->RaceStartTick();
  // AnimateSemaphore counts back from the start tick in these steps: 150 ticks shared by three
  // lights would put them 50 ticks apart.
  SemaphoreLightLengthInTicks =
      (RaceStartTick - PreCountdownTick) / RaceRules::NUMBER_OF_SEMAPHORE_LIGHTS;
}

bool ReactionRace::PerfectReactionBooster() const {
  const Ptr<wire::RaceStartResponse>& start = GameEvent ? GameEvent->RaceStartResponse() : nullptr;
  // A gap anywhere between the game event and the booster list counts as no booster, which leaves
  // the player a manual launch.
  if (!start || !start->RaceCacheSigned()) return false;
  Ptr<wire::RaceCache> cache = start->RaceCacheSigned()->RaceCacheObject();
  return cache && cache->UseCarBoosters() &&
         cache->UseCarBoosters()->Contains(wire::CarBooster::PERFECT_RT_BOOST);
}

void ReactionRace::InitPlayerController() {
  GameEventRace::InitPlayerController();
  InitReactionPlayerController(!PerfectReactionBooster());
}

void ReactionRace::InitAiController() {
  InitRecordedAi<AiReactionEventController>();
}

void ReactionRace::PlayerStartLogic() {
  if (!PlayerController) return;
  ReactionPlayerStart();
  ProccessCountdown();
  ReactionLaunch(PerfectReactionBooster());
}

void ReactionRace::OpponentStartLogic() {
  ReactionOpponentStartLogic();
}

Ptr<wire::RaceDetails> ReactionRace::FillRaceDetails(float time, wire::Distance distance) {
  Ptr<wire::RaceDetails> details = GameEventRace::FillRaceDetails(time, distance);
  if (details) details->SetRaceStartTick(RaceStartTick);
  return details;
}

// An interrupted race leaves at once. Otherwise the event is ended first, with null in place of a
// run, and the race is left when the answer arrives.
void ReactionRace::PrematurelyQuitRace() {
  if (IsRaceInterrupted) {
    ProcessAfterRace();
    return;
  }
  GameEventManager->EndRace(
      GameEvent, nullptr,
      {{this,
        [this]() {
          // The answer can come when the lobby is already open, and then there is no race left to
          // quit.
          if (RaceModeHelpers::LobbyOpen()) return;
          const Ptr<wire::RaceEndResponse>& end =
              GameEvent ? GameEvent->RaceEndResponse() : nullptr;
          if (RaceEventType == wire::EventType::UNDERGROUND_CHALLENGE && end && end->Awards() &&
              end->Awards()->UndergroundChallengePrize()) {
            if (Ptr<::Profile> profile = RaceModeHelpers::ActiveProfile()) {
              profile->UCPrize = end->Awards()->UndergroundChallengePrize()->Funds();
            }
          }
          TwoCarRace::PrematurelyQuitRace();
        }}},
      {{this, &ReactionRace::LoadLobby}}, false, true);
}
