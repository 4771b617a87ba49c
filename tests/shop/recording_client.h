// A server client that sends nothing: it keeps every request with its callbacks, so a test can
// look at what a service sent and answer it as the server would. Answer applies the response
// through the real response handler first, as the live client does, then runs the success
// callback; Fail hands a server error to the failure handler; Lose settles a request whose
// answer was lost as the live client does once its sync has told (the failure handler first,
// then the error handler unless the handler claimed it). Install it with Install().
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/injector.h"
#include "net/answer_lost.h"
#include "net/client.h"
#include "net/client_server_exception.h"
#include "net/error_handler.h"
#include "net/requests/response_handler.h"
#include "wire/ResponseError.h"

namespace shop_testing {

class RecordingClient : public Client {
 public:
  struct Sent {
    wire::Operation operation;
    Ptr<wire::Record> request;
    Callback<Ptr<wire::Record>> onSuccess;
    FailureHandler failureHandler;
    bool withUiLock = true;
    bool answered = false;
  };

  static Ptr<RecordingClient> Install() {
    auto client = New<RecordingClient>();
    DependencyInjector::ReplaceComponent<Client>(client);
    return client;
  }

  std::vector<Sent> sent;

  template <class Request>
  Ptr<Request> Last(wire::Operation operation) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->operation == operation) return Cast<Request>(it->request);
    return nullptr;
  }
  size_t Count(wire::Operation operation) const {
    size_t n = 0;
    for (const auto& s : sent) n += s.operation == operation;
    return n;
  }

  // Answers the oldest unanswered request.
  void Answer(const Ptr<wire::Record>& response) {
    Sent& s = Next();
    s.answered = true;
    auto handler = DependencyInjector::Resolve<ResponseHandler>();
    Callback<Failure> failure{{Keep{this}, [fh = s.failureHandler](Failure f) {
                                 if (fh) fh.Fire(f);
                               }}};
    if (handler->Handle(s.request, response, failure)) s.onSuccess.Fire(response);
  }
  void Fail(wire::ResponseError error) {
    Sent& s = Next();
    s.answered = true;
    auto failure = std::make_exception_ptr(ClientServerException(error));
    if (s.failureHandler) s.failureHandler.Fire(failure);
  }
  void Lose(AnswerLost::Outcome outcome) {
    Sent& s = Next();
    s.answered = true;
    auto lost = std::make_exception_ptr(AnswerLost(outcome, "the request"));
    if (s.failureHandler && s.failureHandler.Fire(lost)) return;
    DependencyInjector::Resolve<ErrorHandler>()->Handle(lost, nullptr);
  }
  size_t Pending() const {
    size_t n = 0;
    for (const auto& s : sent) n += !s.answered;
    return n;
  }

 protected:
  void SendRecord(wire::Operation operation, Ptr<wire::Record> request, RecordCodec,
                  Callback<Ptr<wire::Record>> onSuccess, FailureHandler failureHandler, bool,
                  bool withUiLock) override {
    sent.push_back({operation, std::move(request), std::move(onSuccess), std::move(failureHandler),
                    withUiLock});
  }

 private:
  Sent& Next() {
    for (auto& s : sent)
      if (!s.answered) return s;
    throw std::logic_error("no request waits for an answer");
  }
};

}  // namespace shop_testing
