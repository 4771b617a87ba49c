// The one object through which the game talks to its server: the request pump specialized for
// this game. It builds the secure connection with the deployment's public key, takes its
// time-outs from the server configuration, keeps the session in the persisted client state,
// fills outgoing requests and applies incoming answers, logs in again by itself when the
// session has gone, and routes failures to the caller or the error handler.
//
// A service. Every callback runs on the main thread during the frame update. A request record
// must not change from Send until its callback has run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/reflection.h"
#include "net/async_client.h"
#include "net/transport/context.h"
#include "wire/Operation.h"
#include "wire/codec.h"
#include "wire/record.h"
#include "wire/schema.h"
#include "wire/wire_fwd.h"

#include "core/injector.h"

class ApplicationEventDispatcher;
class ErrorHandler;
class RequestFiller;
class ResponseHandler;
class Settings;
class SystemTools;

// The session state of the transport, mirrored into the settings' client state so that a
// session survives a restart. Lifetimes come from the configuration.
class ClientContext : public transport::Context {
 public:
  explicit ClientContext(Ptr<Settings> settings);

  std::optional<int64_t> UserId() const;
  void SetUserId(std::optional<int64_t> id);

  std::optional<transport::TimePoint> TimeSessionCreated() const override;
  void SetTimeSessionCreated(std::optional<transport::TimePoint> t) override;
  std::optional<transport::TimePoint> TimeSessionLastUsed() const override;
  void SetTimeSessionLastUsed(std::optional<transport::TimePoint> t) override;
  int SessionMaxLifeTimeInSeconds() const override;
  int SessionExpirationTimeInSeconds() const override;
  std::string ChannelSecret() const override;
  void SetChannelSecret(std::string secret) override;
  std::string SessionId() const override;
  void SetSessionId(std::string id) override;
  int32_t SequenceIncrementAndGet() override;

 private:
  Ptr<Settings> settings_;
};

class Client : public AsyncClient {
  REFLECTED;

 public:
  static constexpr size_t MAX_FRAME_SIZE = 0x200000;
  static constexpr size_t BUFFER_INITIAL_CAPACITY = 8192;

  // Answers true when it handled the failure (the error handler then stays out).
  using FailureHandler = Func<bool(Failure)>;
  // User id, password hash to store, whether the server made a new profile, server version.
  using LoginSuccess = Callback<int64_t, std::string, bool, std::string>;
  using LoginFailure = Callback<Failure>;
  using PrivacyPolicyError = Callback<Ptr<wire::LoginRequest>, LoginSuccess, LoginFailure>;

  Client();
  ~Client() override;

  // The failure callback is told of a failure, and the error handler presents it as well.
  template <class Response, class Request>
  void Send(wire::Operation operation, Ptr<Request> request, Callback<Ptr<Response>> onSuccess,
            Callback<Failure> onFailure, bool useFailureHandlerForNetworkError = false,
            bool withUiLock = true) {
    SendRecord(operation, std::move(request), CodecFor<Response>(), Adapt(std::move(onSuccess)),
               WrapFailureCallback(std::move(onFailure)), useFailureHandlerForNetworkError,
               withUiLock);
  }
  template <class Response, class Request>
  void Send(wire::Operation operation, Ptr<Request> request, Callback<Ptr<Response>> onSuccess,
            FailureHandler failureHandler, bool useFailureHandlerForNetworkError = false,
            bool withUiLock = true) {
    SendRecord(operation, std::move(request), CodecFor<Response>(), Adapt(std::move(onSuccess)),
               std::move(failureHandler), useFailureHandlerForNetworkError, withUiLock);
  }
  template <class Response, class Request>
  void SendWithoutLock(wire::Operation operation, Ptr<Request> request,
                       Callback<Ptr<Response>> onSuccess, FailureHandler failureHandler,
                       bool useFailureHandlerForNetworkError = false) {
    Send<Response>(operation, std::move(request), std::move(onSuccess), std::move(failureHandler),
                   useFailureHandlerForNetworkError, false);
  }

  // Virtual for the scenarios' stand-in of the server.
  virtual bool IsSessionValid(int64_t userId) const;
  virtual void Login(Ptr<wire::LoginRequest> request, LoginSuccess onSuccess,
                     LoginFailure onFailure, PrivacyPolicyError onPrivacyPolicyError);
  void ResetTransportState() override;
  ClientContext& Context() const { return *context_; }

  static Ptr<wire::DeviceInfo> CreateDeviceInfo();

  // The codec of one response type.
  template <class Response>
  static RecordCodec CodecFor() {
    RecordCodec codec = BaseCodec();
    codec.decode = [](std::string_view payload) -> Ptr<Object> {
      auto response = New<Response>();
      wire::DecodeInto(*response,
                       {reinterpret_cast<const uint8_t*>(payload.data()), payload.size()});
      return response;
    };
    codec.responseTypeName = std::string(Response::kInfo.name);
    return codec;
  }

  class SendHandler;

 protected:
  // Every typed Send ends here; a test double may record the request instead of sending it.
  virtual void SendRecord(wire::Operation operation, Ptr<wire::Record> request, RecordCodec codec,
                          Callback<Ptr<wire::Record>> onSuccess, FailureHandler failureHandler,
                          bool useFailureHandlerForNetworkError, bool withUiLock);
  void PostConstruct();
  void Dispose();
  int32_t KeepAliveInSeconds() const override;
  int32_t ReadTimeoutInMillis() const override;
  int32_t WriteTimeoutInMillis() const override;
  int32_t ConnectionTimeoutInMillis() const override;
  std::shared_ptr<TSecureTransport> CreateProtocol(std::unique_ptr<ByteStream> socket) override;
  void PreprocessRequest(const Ptr<Object>& request) override;
  std::string OperationName(int32_t operation) const override;
  bool MayRepeat(int32_t operation) const override;

 private:
  // The profile's and the player cars' versions when a request became the one in flight, and
  // the holdings it names when it spends or grants: a sync after its answer was lost tells by
  // them whether the server applied it.
  struct StateVersions {
    const Object* request = nullptr;
    int32_t profile = 0;
    int64_t cars = 0;
    std::optional<std::vector<int64_t>> holdings;
    bool SameVersions(const StateVersions& o) const {
      return request == o.request && profile == o.profile && cars == o.cars;
    }
  };
  StateVersions CurrentVersions(const Object* request) const;
  // Zeroes the active profile's and player cars' versions, so that the next sync brings both
  // whole.
  void AskForWholeProfile();

  friend class SendHandler;
  friend class LoginExchange;
  static RecordCodec BaseCodec();
  template <class Response>
  Callback<Ptr<wire::Record>> Adapt(Callback<Ptr<Response>> typed) {
    if (!typed) return nullptr;
    return {
        {this, [typed = std::move(typed)](Ptr<wire::Record> r) { typed.Fire(Cast<Response>(r)); }}};
  }
  FailureHandler WrapFailureCallback(Callback<Failure> onFailure);
  // `onDropped` runs when the operation is dropped unsent (its login asks for the privacy
  // policy), so that the sender lets its input lock go.
  void LoginAndEnqueue(wire::Operation operation, Ptr<wire::Record> request, RecordCodec codec,
                       Callback<Ptr<wire::Record>> onSuccess, Callback<Failure> onFailure,
                       Failure cause, Callback<> onDropped);
  void OnUpdate(float dt);
  void OnQuit();

  Inject<Settings> settings{this};
  Inject<ErrorHandler> errorHandler{this};
  Inject<RequestFiller> requestFiller{this};
  Inject<ResponseHandler> responseHandler{this};
  Inject<ApplicationEventDispatcher> eventDispatcher{this};
  Inject<SystemTools> systemTools{this};
  std::shared_ptr<ClientContext> context_;
  StateVersions sentVersions_;
};

namespace EmailValidator {
// Not empty and, lower-cased and trimmed, holding an at sign.
bool ValidateEmail(const std::string& email);
}  // namespace EmailValidator
