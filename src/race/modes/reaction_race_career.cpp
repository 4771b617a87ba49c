/*
 * Gives a career race the start by traffic light, with the shared reaction steps taken from
 * TwoCarRace. The start answer sets the start tick before the lights and the launch are judged
 * against it, and the same tick is stored in the finished run. No booster exists here, so the
 * launch control stays enabled and the launch is manual.
 */
#include "race/modes/reaction_race_career.h"

#include "tutorial/race_tutorial.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_object.h"
#include "events/career_manager.h"
#include "lobby/lobby_requests_manager.h"
#include "player/player_cars.h"
#include "race/drivers/ai_controller.h"
#include "race/drivers/drag_player_controller.h"
#include "race/race_constants.h"
#include "race/results/race_statistics.h"
#include "wire/CareerRaceEndResponse.h"
#include "wire/CareerRaceStartResponse.h"
#include "wire/CareerStageInfo.h"
#include "wire/OpponentGame.h"
#include "wire/Prize.h"
#include "wire/RaceDetails.h"

REFLECT(ReactionRaceCareer, RaceCareer);

void ReactionRaceCareer::OnStartSuccess(const Ptr<wire::CareerRaceStartResponse>& response) {
  RaceCareer::OnStartSuccess(response);
  // Without a recorded run the start tick and the light spacing keep the values they had after the
  // base call.
  if (!OpponentGame || !OpponentGame->RaceDetails()) return;
  RaceStartTick = OpponentGame->RaceDetails()->RaceStartTick();
  // The lights divide the time between the pre-countdown tick and the start evenly, so the spacing
  // has to be worked out again whenever RaceStartTick changes.
  SemaphoreLightLengthInTicks =
      (RaceStartTick - PreCountdownTick) / RaceRules::NUMBER_OF_SEMAPHORE_LIGHTS;
}

void ReactionRaceCareer::InitPlayerController() {
  RaceCareer::InitPlayerController();
  InitReactionPlayerController(true);
}

void ReactionRaceCareer::InitAiController() {
  InitRecordedAi<AiReactionEventController>();
}

void ReactionRaceCareer::PlayerStartLogic() {
  if (!PlayerController) return;
  ReactionPlayerStart();
  ReactionLaunch(false);
}

void ReactionRaceCareer::OpponentStartLogic() {
  ReactionOpponentStartLogic();
}

Ptr<wire::RaceDetails> ReactionRaceCareer::FillRaceDetails(float time, wire::Distance distance) {
  Ptr<wire::RaceDetails> details = RaceCareer::FillRaceDetails(time, distance);
  if (details) details->SetRaceStartTick(RaceStartTick);
  return details;
}

void ReactionRaceCareer::PrematurelyQuitRace() {
  // The end of an interrupted race carries neither a run nor the rent car.
  RequestsManager->EndRaceCareer(Token, nullptr, false, true, -1,
                                 {{this,
                                   [this](Ptr<wire::CareerRaceEndResponse>) {
                                     // Without a run the race leads to the lobby.
                                     ProcessAfterRace();
                                   }}},
                                 {{this, &ReactionRaceCareer::LoadLobby}});
}

void ReactionRaceCareer::RestoreTimeScaleAndQuit() {
  // The time scale belongs to the Runtime and not to the race, so a slowed or paused scale would
  // carry over into the next scene.
  if (Runtime* r = Runtime::Current()) r->SetTimeScale(1);
  ProcessAfterRace();
}
