/*
 * Builds the two race pass requests from the current profile and hands them to the client together
 * with the caller's callbacks. It keeps no state of its own between calls: the profile version and
 * the car are read anew for each request.
 */
#include "rewards/race_pass/race_pass_requests.h"

#include "net/client.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "wire/ClaimRacePassTierRewardRequest.h"
#include "wire/ClaimRacePassTierRewardResponse.h"
#include "wire/Operation.h"
#include "wire/SkipRacePassTierRequest.h"
#include "wire/SkipRacePassTierResponse.h"

namespace RacePass {

REFLECT(RacePassRequests, Object);
SERVICE(RacePassRequests)

RacePassRequests::RacePassRequests() = default;
RacePassRequests::~RacePassRequests() = default;

int32_t RacePassRequests::ProfileVersion() const {
  // Without settings or a profile the version is sent as 0.
  const auto& profile = settings ? settings->Profile() : nullptr;
  return profile ? profile->Version() : 0;
}

int32_t RacePassRequests::CurrentCarId() const {
  const auto& profile = settings ? settings->Profile() : nullptr;
  // Each link may be missing: profile, car list, current car or its stock car. Any gap gives 0
  // instead of an id.
  PlayerCars* cars = profile ? profile->PlayerCars.get() : nullptr;
  const auto& car = cars ? cars->CurrentCar() : nullptr;
  return car && car->StockCar() ? car->StockCar()->Id() : 0;
}

void RacePassRequests::ClaimTierReward(int32_t tierIndex, bool premium, ClaimSuccess onSuccess,
                                       Callback<Failure> onFailure) {
  auto request = New<wire::ClaimRacePassTierRewardRequest>();
  request->SetProfileVersion(ProfileVersion());
  request->SetTierIndex(tierIndex);
  request->SetPremium(premium);
  // The car is the one current at the moment of the claim, not one chosen by the caller.
  request->SetCarId(CurrentCarId());
  client->Send<wire::ClaimRacePassTierRewardResponse>(wire::Operation::CLAIM_RACE_PASS_TIER_REWARD,
                                                      request, std::move(onSuccess),
                                                      std::move(onFailure));
}

void RacePassRequests::SkipTier(SkipSuccess onSuccess, Callback<Failure> onFailure) {
  auto request = New<wire::SkipRacePassTierRequest>();
  // No tier is sent; the profile version is all this request carries.
  request->SetProfileVersion(ProfileVersion());
  client->Send<wire::SkipRacePassTierResponse>(wire::Operation::SKIP_RACE_PASS_TIER, request,
                                               std::move(onSuccess), std::move(onFailure));
}

}  // namespace RacePass
