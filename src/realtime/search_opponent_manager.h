#pragma once
// The opponent search of a real-time match: asks the server every 0.5 s (60 times at most)
// until it pairs the player, then opens the peer link with the match token, or reports a bot
// match as ready at once. The drag and drift searches share the base.
//
// Main thread only; one search request of its operation is in the client's queue at a time.

#include <string>

#include "core/injector.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "wire/Operation.h"
#include "wire/wire_fwd.h"

class AttempsTimerExtended;
class Client;
class DragRealtimeGameManager;
class NetworkConnector;
class OpponentGameWrapper;
class Settings;

class AbstractSearchOpponentManager : public Object {
  REFLECTED;

 public:
  Inject<Client> client{this};
  Inject<Settings> settings{this};
  Inject<NetworkConnector> networkConnector{this};

  // The search screen's handlers for a lost or failed peer link and for a ready match.
  void SetOnDisconnected(Callback<> callback) { OnDisconnected = std::move(callback); }
  void SetOnConnected(Callback<std::string> callback) { OnConnected = std::move(callback); }
  // Stops the search, stops listening to the peer link and stops the link.
  void ResetConnection();
  virtual void SendSearchOpponentRequest(Callback<Ptr<OpponentGameWrapper>> onSuccess,
                                         Callback<> onFailure) = 0;

  bool Searching() const;
  // Whether the last search ended because its attempts ran out with no opponent found (a
  // refused attempt is told by the server link's error handling instead).
  bool TimedOut() const { return timedOut_; }
  const std::string& Token() const { return token_; }

 protected:
  void OnConnectionResult(bool connected);
  void Listen();
  void StopTimer();
  // The failure of one attempt: the search stops and fails, unless it is already over.
  Func<bool(Failure)> AttemptFailed(Callback<> onFailure);
  // Listens to the peer link and starts the attempts: at every wait of the timer `send` sends
  // the request, unless an earlier one of `operation` is still queued; when the attempts run
  // out the search stops and fails.
  void StartAttempts(wire::Operation operation, Callback<> send, Callback<> onFailure);
  // The attempts of a search that sends `request` each time (realtime/search_opponent_attempts.h).
  template <class Response, class Request>
  void SearchEveryAttempt(wire::Operation operation, Ptr<Request> request,
                          Callback<Ptr<Response>> onAnswer, Callback<> onFailure, bool withUiLock);

  Ptr<AttempsTimerExtended> Timer;
  Callback<> OnDisconnected;
  Callback<std::string> OnConnected;
  std::string token_;
  bool timedOut_ = false;
};

class DragSearchOpponentManager : public AbstractSearchOpponentManager {
  REFLECTED;

 public:
  Inject<DragRealtimeGameManager> realtimeGameManager{this};

  void SendSearchOpponentRequest(Callback<Ptr<OpponentGameWrapper>> onSuccess,
                                 Callback<> onFailure) override;

 protected:
  // A search answer that names a match: the search ends, `onSuccess` gets the opponent, the game
  // manager the match, and a bot match is ready at once while a live one opens the peer link.
  // `response` has a race.
  void OnOpponentSearchSuccess(const Ptr<wire::SimpleRealtimeSearchOpponentResponse>& response,
                               const Callback<Ptr<OpponentGameWrapper>>& onSuccess);

 private:
  Ptr<wire::SimpleRealtimeSearchOpponentRequest> request_;
};
