// The race pass's two requests: claiming one prize of one reached tier (operation 152) and
// skipping a tier for premium funds (operation 154). Both hold the input lock until the answer;
// the server link merges the answer's profile before the success callback, and a failure is
// told to the failure callback and presented by the error handler. A service; offline mode
// answers both locally. Main thread only.
#pragma once

#include <cstdint>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class Client;
class Settings;

namespace RacePass {

class RacePassRequests : public Object {
  REFLECTED;

 public:
  using ClaimSuccess = Callback<Ptr<wire::ClaimRacePassTierRewardResponse>>;
  using SkipSuccess = Callback<Ptr<wire::SkipRacePassTierResponse>>;

  RacePassRequests();
  ~RacePassRequests() override;

  Inject<::Client> client{this};
  Inject<::Settings> settings{this};

  // `tierIndex` counts from 0; the current car's catalogue id goes with it.
  virtual void ClaimTierReward(int32_t tierIndex, bool premium, ClaimSuccess onSuccess,
                               Callback<Failure> onFailure);
  virtual void SkipTier(SkipSuccess onSuccess, Callback<Failure> onFailure);

 protected:
  int32_t ProfileVersion() const;
  int32_t CurrentCarId() const;
};

}  // namespace RacePass
