// The offer wall's reward: a player who visited the outside offer wall has its reward granted by
// the server, which this service asks for each time the lobby is shown while the visit is
// marked (the profile's AdgemInProgress). An answer with an award ends the mark; a failure
// keeps it, so the next lobby visit asks again. The reward reaches the client state through the
// response dispatcher. A service; main thread only.
#pragma once

#include "core/injector.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "services/video_offers_manager.h"

class Client;

class AdGemManager : public VideoOffersManager {
  REFLECTED;

 public:
  Inject<::Client> client{this};

  AdGemManager();
  ~AdGemManager() override;

  // Asks once for the offer wall's reward; nothing while no visit is marked.
  void TryGetAdGemReward();

 private:
  void OnAnswer(const Ptr<wire::VideoOfferConfirmResponse>& response);
  void OnFailed(Failure failure);
};
