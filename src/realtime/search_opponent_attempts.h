#pragma once
// The attempts of an opponent search as the client sends them; apart from the search managers'
// header, so that only the searches themselves see the client.

#include "net/client.h"
#include "realtime/search_opponent_manager.h"

template <class Response, class Request>
void AbstractSearchOpponentManager::SearchEveryAttempt(wire::Operation operation,
                                                       Ptr<Request> request,
                                                       Callback<Ptr<Response>> onAnswer,
                                                       Callback<> onFailure, bool withUiLock) {
  Client::FailureHandler onError = AttemptFailed(onFailure);
  StartAttempts(operation,
                {{this,
                  [this, operation, request, onAnswer, onError, withUiLock] {
                    client->Send<Response>(operation, request, onAnswer, onError, false,
                                           withUiLock);
                  }}},
                onFailure);
}
