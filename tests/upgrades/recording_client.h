#pragma once

// A client that sends nothing: it keeps every request with its callbacks, and the test answers
// them. An answer goes through the real response handling (profile and cars merged) before the
// success callback, as the client does it; the input lock the request asked for is counted and
// let go before either callback.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/injector.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/requests/response_handler.h"
#include "net/transport/transport_exception.h"
#include "wire/ResponseError.h"

namespace testing_garage {

class RecordingClient : public Client {
 public:
  struct Sent {
    wire::Operation operation;
    Ptr<wire::Record> request;
    Callback<Ptr<wire::Record>> onSuccess;
    FailureHandler failureHandler;
    bool withUiLock = false;
    bool useFailureHandlerForNetworkError = false;
    bool answered = false;
  };

  std::vector<Sent> sent;
  int locksHeld = 0;
  int errorHandlerCalls = 0;  // failures the caller did not take

  template <class Request>
  Ptr<Request> Last(wire::Operation operation) {
    EXPECT_FALSE(sent.empty());
    if (sent.empty()) return nullptr;
    EXPECT_EQ(sent.back().operation, operation);
    auto request = Cast<Request>(sent.back().request);
    EXPECT_TRUE(request);
    return request;
  }

  // Applies the answer to the state and calls the request's success callback.
  void Answer(const Ptr<wire::Record>& response) {
    Sent& s = Pending();
    Release(s);
    bool ok = DependencyInjector::Resolve<ResponseHandler>()->Handle(
        s.request, response, {{Keep{this}, [this](Failure) { ++errorHandlerCalls; }}});
    if (ok) s.onSuccess.Fire(response);
  }
  void AnswerError(wire::ResponseError error) {
    Fail(std::make_exception_ptr(ClientServerException(error)), false);
  }
  // An answer lost once the request had left: the caller hears what the sync after it found.
  void FailAnswerLost(AnswerLost::Outcome outcome) {
    Fail(std::make_exception_ptr(AnswerLost(outcome, "the request")), false);
  }
  // A broken connection: the caller hears of it only when it asked to.
  void FailNetwork() {
    Fail(std::make_exception_ptr(std::runtime_error("connection reset")), true);
  }

 protected:
  void SendRecord(wire::Operation operation, Ptr<wire::Record> request, RecordCodec,
                  Callback<Ptr<wire::Record>> onSuccess, FailureHandler failureHandler,
                  bool useFailureHandlerForNetworkError, bool withUiLock) override {
    if (withUiLock) ++locksHeld;
    sent.push_back({operation, std::move(request), std::move(onSuccess), std::move(failureHandler),
                    withUiLock, useFailureHandlerForNetworkError});
  }

 private:
  Sent& Pending() {
    for (auto& s : sent)
      if (!s.answered) {
        s.answered = true;
        return s;
      }
    throw std::logic_error("no request waits for an answer");
  }
  void Release(const Sent& s) {
    if (s.withUiLock) --locksHeld;
  }
  void Fail(Failure failure, bool network) {
    Sent& s = Pending();
    if (network && !s.useFailureHandlerForNetworkError) {
      ++errorHandlerCalls;  // the lock stays for the retry the error handler offers
      return;
    }
    Release(s);
    if (!(s.failureHandler && s.failureHandler.Fire(failure))) ++errorHandlerCalls;
  }
};

}  // namespace testing_garage
