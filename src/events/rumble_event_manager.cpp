/*
 * Builds the requests of a rumble's life (enter, status, leave, race end) from the profile's
 * session and passes the answers on to callbacks. A successful enter stores a `RumbleInfo` in the
 * session; the later requests read the rumble id and the token back from it, so entering comes
 * first. The profile version and the id of the current set go along the same way. Missing session
 * data does not stop a status, leave or race-end request: the fields it would fill are simply not
 * set.
 */
#include "events/rumble_event_manager.h"

#include <utility>

#include "net/answer_lost.h"
#include "net/async_client.h"
#include "net/client_server_exception.h"
#include "player/config.h"
#include "player/profile.h"
#include "player/session.h"
#include "player/settings.h"
#include "services/analytics/data_science_analytics.h"
#include "wire/Config.h"
#include "wire/Distance.h"
#include "wire/OpponentCar.h"
#include "wire/PlacePrize.h"
#include "wire/Price.h"
#include "wire/RaceDetails.h"
#include "wire/RaceTrack.h"
#include "wire/Rumble.h"
#include "wire/RumbleConfig.h"
#include "wire/RumbleEnterRequest.h"
#include "wire/RumbleEnterResponse.h"
#include "wire/RumbleLeaveRequest.h"
#include "wire/RumbleLeaveResponse.h"
#include "wire/RumbleQuest.h"
#include "wire/RumbleRaceEndRequest.h"
#include "wire/RumbleRaceEndResponse.h"
#include "wire/RumbleSet.h"
#include "wire/RumbleSets.h"
#include "wire/RumbleStatusRequest.h"
#include "wire/RumbleStatusResponse.h"
#include "wire/Surface.h"

REFLECT(RumbleEventManager, Object);
SERVICE(RumbleEventManager)

RumbleEventManager::RumbleEventManager() = default;
RumbleEventManager::~RumbleEventManager() = default;

// Checks the whole chain from the settings down to a non-empty list. `CurrentRumbleSet` depends on
// that and indexes the list with no checks of its own.
bool RumbleEventManager::IsActive() const {
  if (!settings || !settings->Profile() || !settings->Profile()->Session) return false;
  const auto& sets = settings->Profile()->Session->RumbleSets;
  return sets && sets->HasSets() && sets->Sets() && sets->Sets()->Count() > 0;
}

Ptr<wire::RumbleSet> RumbleEventManager::CurrentRumbleSet() const {
  if (!IsActive()) return nullptr;
  return (*settings->Profile()->Session->RumbleSets->Sets())[0];
}

// Null when no rumble has been entered in this session, so callers test it before they read the id
// or the token.
Ptr<::RumbleInfo> RumbleEventManager::CurrentRumbleInfo() const {
  if (!settings || !settings->Profile() || !settings->Profile()->Session) return nullptr;
  return settings->Profile()->Session->RumbleInfo;
}

Ptr<wire::RumbleConfig> RumbleEventManager::RumbleConfig() const {
  if (!settings || !settings->Config() || !settings->Config()->GetThriftData()) return nullptr;
  return settings->Config()->GetThriftData()->RumbleConfig();
}

// Without a profile the requests carry version 0.
int32_t RumbleEventManager::ProfileVersion() const {
  return settings && settings->Profile() ? settings->Profile()->Version() : 0;
}

// The answer is turned into session state here, before the caller hears of it. On failure the
// session is left as it was and the caller is told without the reason.
void RumbleEventManager::SendEnterRumbleRequest(const Ptr<wire::Rumble>& rumble,
                                                Callback<Ptr<wire::RumbleEnterResponse>> onSuccess,
                                                Callback<> onFailure) {
  auto request = New<wire::RumbleEnterRequest>();
  if (rumble && rumble->ParticipationCost())
    request->SetParticipationCost(rumble->ParticipationCost());
  request->SetProfileVersion(ProfileVersion());
  if (rumble) request->SetRumbleId(rumble->Id());
  if (auto set = CurrentRumbleSet()) request->SetRumbleSetId(set->RumbleSetId());
  // The balances are read before sending, because the profile may have changed by the time the
  // answer arrives, and the analytics entry is to show what the player had before paying.
  const Ptr<::Profile>& before = settings->Profile();
  const int32_t fundsBefore = before ? before->Funds() : 0;
  const int32_t premiumFundsBefore = before ? before->PremiumFunds() : 0;
  client->Send<wire::RumbleEnterResponse>(
      wire::Operation::RUMBLE_ENTER, request,
      {{Keep{this},
        [this, rumble, fundsBefore, premiumFundsBefore,
         onSuccess](const Ptr<wire::RumbleEnterResponse>& response) {
          DataScienceAnalytics::Dictionary balance = DataScienceAnalytics::Dictionary::object();
          balance["premium_funds"] = premiumFundsBefore;
          balance["funds"] = fundsBefore;
          // Tracked on the success path alone, so a refused entry is not counted as spending.
          DependencyInjector::Resolve<DataScienceAnalytics>()->TrackSpendVirtualCurrency(
              rumble ? rumble->ParticipationCost() : nullptr, "event", "rumble_participation",
              balance);
          // Stored before `onSuccess` fires, so a callback that asks for the status or leaves
          // right away finds the new rumble's id and token.
          if (settings->Profile() && settings->Profile()->Session && response)
            settings->Profile()->Session->RumbleInfo = New<::RumbleInfo>(rumble, *response);
          onSuccess.Fire(response);
        }}},
      Callback<Failure>{{Keep{this}, [onFailure](Failure) { onFailure.Fire(); }}});
}

// For callers that want just the exception: wraps their callback in a failure handler and forwards
// to the other overload.
void RumbleEventManager::SendRumbleStatusRequest(
    int32_t emoticonId, Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
    Callback<std::exception_ptr> onFailure) {
  SendRumbleStatusRequest(emoticonId, std::move(onSuccess),
                          Client::FailureHandler{{Keep{this}, [onFailure](Failure failure) {
                                                    onFailure.Fire(failure);
                                                    // False means the failure has not been dealt with
                                                    // here, so the client still reports it to the player
                                                    // in its usual way.
                                                    return false;
                                                  }}});
}

void RumbleEventManager::SendRumbleStatusRequest(
    int32_t emoticonId, Callback<Ptr<wire::RumbleStatusResponse>> onSuccess,
    Client::FailureHandler failureHandler) {
  auto request = New<wire::RumbleStatusRequest>();
  request->SetProfileVersion(ProfileVersion());
  // Held in a local, so the id and the token come from the same entry.
  auto info = CurrentRumbleInfo();
  if (info && info->Rumble) request->SetRumbleId(info->Rumble->Id());
  if (auto set = CurrentRumbleSet()) request->SetRumbleSetId(set->RumbleSetId());
  if (info) request->SetToken(info->Token);
  request->SetEmoticonId(emoticonId);
  client->Send<wire::RumbleStatusResponse>(wire::Operation::RUMBLE_STATUS, request,
                                           std::move(onSuccess), std::move(failureHandler));
}

// Sorts a failed leave into three cases, tried in order: an error that carries a leave answer, a
// leave that went through although its answer was lost, and a real failure. The first two count as
// success. The handler's result says whether the failure is dealt with: true keeps the client from
// telling the player, false lets it.
void RumbleEventManager::SendRumbleLeaveRequest(Callback<Ptr<wire::RumbleLeaveResponse>> onSuccess,
                                                Callback<> onFailure) {
  auto request = New<wire::RumbleLeaveRequest>();
  request->SetProfileVersion(ProfileVersion());
  auto info = CurrentRumbleInfo();
  if (info && info->Rumble) request->SetRumbleId(info->Rumble->Id());
  if (auto set = CurrentRumbleSet()) request->SetRumbleSetId(set->RumbleSetId());
  if (info) request->SetToken(info->Token);
  client->Send<wire::RumbleLeaveResponse>(
      wire::Operation::RUMBLE_LEAVE, request, onSuccess,
      Client::FailureHandler{{Keep{this}, [onSuccess, onFailure](Failure failure) {
                                const auto* e = FailureAs<ClientServerException>(failure);
                                // The cast gives null when the error came with some other
                                // response, which then goes on to the next checks.
                                Ptr<wire::RumbleLeaveResponse> answer =
                                    e ? Cast<wire::RumbleLeaveResponse>(e->Response()) : nullptr;
                                if (answer) {
                                  onSuccess.Fire(answer);
                                  return true;
                                }
                                // A leave the server took though its answer was lost ends as
                                // an answer without a status: the player is out, the fee back.
                                if (AppliedThoughLost(failure)) {
                                  // `onSuccess` therefore has to accept a null answer.
                                  onSuccess.Fire(nullptr);
                                  return true;
                                }
                                onFailure.Fire();
                                // Where nothing tells whether it went through, the player
                                // hears so; a plain refusal stays unshown.
                                return !FailureAs<AnswerLost>(failure);
                              }}});
}

// The details are optional, and without them the request still names the rumble and its token.
// Unlike a leave, a failure here goes to the caller as it is, with no attempt to find an answer in
// it.
void RumbleEventManager::SendRaceEndRequest(const Ptr<wire::RaceDetails>& details,
                                            Callback<Ptr<wire::RumbleRaceEndResponse>> onSuccess,
                                            Callback<std::exception_ptr> onFailure) {
  auto request = New<wire::RumbleRaceEndRequest>();
  request->SetProfileVersion(ProfileVersion());
  auto info = CurrentRumbleInfo();
  if (info && info->Rumble) request->SetRumbleId(info->Rumble->Id());
  if (auto set = CurrentRumbleSet()) request->SetRumbleSetId(set->RumbleSetId());
  if (info) request->SetToken(info->Token);
  if (details) request->SetRaceDetails(details);
  client->Send<wire::RumbleRaceEndResponse>(wire::Operation::RUMBLE_RACE_END, request,
                                            std::move(onSuccess), std::move(onFailure), true);
}

Ptr<wire::PlacePrize> RumbleEventManager::GetRumblePlacePrize(const Ptr<wire::Rumble>& rumble,
                                                              int32_t place) {
  if (!rumble || place < 1 || !rumble->PlacePrizes()) return nullptr;
  // Each entry covers the places down to its own `Place()`, so the first one that reaches the
  // asked place wins, which needs the list in rising order. With entries at 1, 3 and 10, place 2
  // gets the entry of 3, place 4 that of 10, and place 11 gets null.
  for (const auto& prize : *rumble->PlacePrizes())
    if (prize && prize->Place() >= place) return prize;
  return nullptr;
}
