// The requests several screens send alike: choosing the active profile's current car, online or
// (in offline mode) answered at once from the goods the caller gives. Main thread only.
#pragma once

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "net/async_client.h"
#include "wire/wire_fwd.h"

class CommonRequests {
 public:
  struct PlayerCarSelectRequestConfig {
    Callback<Ptr<wire::PlayerCarSelectResponse>> OnSuccess;
    Callback<Failure> OnFailure;
  };
  struct PlayerCarSelectRequestOfflineConfig {
    Callback<Ptr<wire::PlayerCarSelectResponse>> OnSuccess;
    Callback<Failure> OnFailure;
    Ptr<wire::PurchaseGoods> PurchaseGoods;
  };

  // Tells the server which of the active profile's cars is current (it needs one).
  static void SendPlayerCarSelectRequest(const PlayerCarSelectRequestConfig& config);
  // Sends nothing: the answer carries the given goods, which are applied after OnSuccess.
  static void SendPlayerCarSelectRequestOffline(const PlayerCarSelectRequestOfflineConfig& config);

  // Each resolves its service; a later call reuses it while the injector still holds it.
  static void ValidateSettings();
  static void ValidateClient();
  static void ValidateResponseHandler();
};
