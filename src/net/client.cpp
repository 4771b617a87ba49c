#include "net/client.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/application_event_dispatcher.h"
#include "core/device/system_tools.h"
#include "core/injector.h"
#include "core/log.h"
#include "core/settings/options.h"
#include "engine/render/renderer.h"
#include "engine/runtime/awaitable.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/runtime.h"
#include "net/answer_lost.h"
#include "net/async_client.h"
#include "net/client_server_exception.h"
#include "net/client_state.h"
#include "net/error_handler.h"
#include "net/error_handler_features.h"
#include "net/login_request_extras.h"
#include "net/lost_answer_probe.h"
#include "net/password.h"
#include "net/privacy_policy_asker.h"
#include "net/requests/request_filler.h"
#include "net/requests/response_handler.h"
#include "net/resend_rule.h"
#include "net/transport/secure_transport.h"
#include "net/transport/transport_exception.h"
#include "platform/deployment.h"
#include "platform/device_info.h"
#include "player/config.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "ui/screens/ui_manager.h"
#include "wire/DeviceInfo.h"
#include "wire/EventType.h"
#include "wire/GameCenterIdentityVerification.h"
#include "wire/HuaweiLogin.h"
#include "wire/Language.h"
#include "wire/Locale.h"
#include "wire/LoginRequest.h"
#include "wire/LoginResponse.h"
#include "wire/NetworkConfig.h"
#include "wire/Operation.h"
#include "wire/Platform.h"
#include "wire/PrivacyPolicy.h"
#include "wire/ResponseError.h"
#include "wire/UnlockableContent.h"
#include "wire/schema.h"

REFLECT(LoginRequestExtras, Object);
SERVICE(LoginRequestExtras)
REFLECT(PrivacyPolicyAsker, Object);
SERVICE(PrivacyPolicyAsker)
REFLECT(Client, Object);
SERVICE(Client)

namespace {

bool IsSessionNotFound(const Failure& f) {
  const auto* e = FailureAs<TransportException>(f);
  return e && e->GetSession() == TransportException::Session::NotFound;
}

bool IsConcurrentAccess(const Failure& f) {
  const auto* e = FailureAs<TransportException>(f);
  return e && e->GetSession() == TransportException::Session::InvalidatedByConcurrentAccess;
}

std::string Text(const wire::Bytes& b) {
  return std::string(b.begin(), b.end());
}

}  // namespace

// -- ClientContext ----------------------------------------------------------------------------

ClientContext::ClientContext(Ptr<Settings> settings) : settings_(std::move(settings)) {
  InitChannelSecret(settings_->ClientState()->ChannelSecret());
  SetSessionSequence(settings_->ClientState()->SessionSequence);
}

std::optional<int64_t> ClientContext::UserId() const {
  return settings_->ClientState()->UserId;
}
void ClientContext::SetUserId(std::optional<int64_t> id) {
  settings_->ClientState()->UserId = id;
}

std::optional<transport::TimePoint> ClientContext::TimeSessionCreated() const {
  return settings_->ClientState()->TimeSessionCreated;
}
void ClientContext::SetTimeSessionCreated(std::optional<transport::TimePoint> t) {
  settings_->ClientState()->TimeSessionCreated = t;
  Context::SetTimeSessionCreated(t);
}
std::optional<transport::TimePoint> ClientContext::TimeSessionLastUsed() const {
  return settings_->ClientState()->TimeSessionLastUsed;
}
void ClientContext::SetTimeSessionLastUsed(std::optional<transport::TimePoint> t) {
  settings_->ClientState()->TimeSessionLastUsed = t;
  Context::SetTimeSessionLastUsed(t);
}

int ClientContext::SessionMaxLifeTimeInSeconds() const {
  int configured = settings_->Config()->SessionMaxLifeTimeInSeconds();
  return configured > 60 ? configured - 60 : Context::SessionMaxLifeTimeInSeconds();
}
int ClientContext::SessionExpirationTimeInSeconds() const {
  int configured = settings_->Config()->SessionExpirationTimeInSeconds();
  return configured > 60 ? configured - 60 : Context::SessionExpirationTimeInSeconds();
}

std::string ClientContext::ChannelSecret() const {
  return settings_->ClientState()->ChannelSecret();
}
void ClientContext::SetChannelSecret(std::string secret) {
  settings_->ClientState()->SetChannelSecret(secret);
  Context::SetChannelSecret(std::move(secret));
}

std::string ClientContext::SessionId() const {
  return settings_->ClientState()->SessionId();
}
void ClientContext::SetSessionId(std::string id) {
  settings_->ClientState()->SetSessionId(id);
  Context::SetSessionId(std::move(id));
  settings_->ClientState()->SessionSequence = SessionSequence();
}

int32_t ClientContext::SequenceIncrementAndGet() {
  int32_t value = Context::SequenceIncrementAndGet();
  settings_->ClientState()->SessionSequence = value;
  return value;
}

// -- SendHandler ------------------------------------------------------------------------------

// One call of Send: the request, its callbacks and the flags, kept alive by the callbacks it
// hands to the pump, so that a retry after the error handler's alert sends the same request.
class Client::SendHandler : public Object {
 public:
  SendHandler(Client* client, wire::Operation operation, Ptr<wire::Record> request,
              RecordCodec codec, Callback<Ptr<wire::Record>> onSuccess,
              FailureHandler failureHandler, bool withUiLock, bool useForNetworkError)
      : client_(client),
        operation_(operation),
        request_(std::move(request)),
        codec_(std::move(codec)),
        onSuccess_(std::move(onSuccess)),
        failureHandler_(std::move(failureHandler)),
        withUiLock_(withUiLock),
        useFailureHandlerForNetworkError_(useForNetworkError) {}

  void SendRequest() {
    if (DroppedAfterSessionReplaced(nullptr)) return;
    if (client_->Host.empty()) return FailOffline();
    if (withUiLock_ && !lock_) {
      auto ui = DependencyInjector::Resolve<UIManager>();
      if (ui->IsInitialized()) lock_ = ui->LockInput();
    }
    auto profile = client_->settings->Profile();
    profileId_ = profile ? profile->Id() : 0;
    if (operation_ == wire::Operation::PASSWORD_RECOVERY || client_->Context().SessionValid() ||
        client_->ContainsEnqueuedOperation(static_cast<int32_t>(wire::Operation::LOGIN))) {
      client_->Enqueue(static_cast<int32_t>(operation_), request_, codec_,
                       {{Keep{this}, [this](Ptr<Object> r) { OnClientResponse(r); }}},
                       {{Keep{this}, [this](Failure f) { OnClientFail(f); }}},
                       EnqueuePriority::Normal);
    } else {
      client_->LoginAndEnqueue(operation_, request_, codec_, SuccessAndUnlock(),
                               OnFailureCallback(), nullptr, UnlockCallback());
    }
  }

 private:
  Callback<Ptr<wire::Record>> SuccessAndUnlock() {
    return {{Keep{this}, [this](Ptr<wire::Record> r) {
               Unlock();
               onSuccess_.Fire(r);
             }}};
  }
  Callback<Failure> OnFailureCallback() {
    return {{Keep{this}, [this](Failure f) { OnFailure(f); }}};
  }
  Callback<> UnlockCallback() {
    return {{Keep{this}, [this] { Unlock(); }}};
  }

  void Unlock() {
    if (lock_) lock_->Unlock();
    lock_ = nullptr;
  }

  void OnClientResponse(const Ptr<Object>& response) {
    auto record = Cast<wire::Record>(response);
    auto profile = client_->settings->Profile();
    if (profileId_ != (profile ? profile->Id() : 0)) {
      // The player switched profiles while this answer was under way: it belongs to another
      // profile's state and is not applied.
      Log::Warning(codec_.responseTypeName + " dropped: it answers another profile's request");
      Unlock();
      return;
    }
    if (client_->responseHandler->Handle(request_, record, OnFailureCallback())) {
      Unlock();
      onSuccess_.Fire(record);
    }
  }

  void OnClientFail(const Failure& failure) {
    if (DroppedAfterSessionReplaced(failure)) return;
    if (IsSessionNotFound(failure)) {
      client_->ResetTransportState();
      client_->LoginAndEnqueue(operation_, request_, codec_, SuccessAndUnlock(),
                               OnFailureCallback(), failure, UnlockCallback());
      return;
    }
    OnFailure(failure);
  }

  void OnFailure(const Failure& failure) {
    if (DroppedAfterSessionReplaced(failure)) return;
    if (IsSentWithoutAnswer(failure)) {
      // What the state was when the request left, taken now: the next request in flight
      // takes the client's record of it.
      if (!client_->eventDispatcher->StartCoroutine(LearnOutcome(failure, client_->sentVersions_)))
        Settle(AnswerLost::Outcome::Unknown);
      return;
    }
    OnNetworkOrOtherFailure(failure);
  }

  static bool IsSentWithoutAnswer(const Failure& failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const SentWithoutAnswer&) {
      return true;
    } catch (...) {
      return false;
    }
  }

  // The request left and its answer was lost: the server may have applied it. Nothing is sent
  // again until a sync has shown whether it did; the input lock stays held meanwhile.
  Routine LearnOutcome(Failure dropped, Client::StateVersions sent) {
    const auto operation = static_cast<int32_t>(operation_);
    if (ResendRules::Of(operation) != ResendRule::AfterSync || sent.request != request_.get()) {
      Settle(AnswerLost::Outcome::Unknown);
      co_return;
    }
    const bool byHoldings = LostAnswerProbe::JudgesByHoldings(operation, request_.get());
    const bool byWhatItMakes = !byHoldings && LostAnswerProbe::JudgesByWhatItMakes(*request_);
    // What a purchase changes may come without a new version: the sync asks for the profile
    // and the player cars whole.
    if (byHoldings || byWhatItMakes) client_->AskForWholeProfile();
    // The sync's own network failures bring the network alert, whose try again sends the
    // sync, never this request.
    std::optional<bool> synced = co_await Called<bool>([](Callback<bool> done) {
      DependencyInjector::Resolve<ErrorHandlerFeatures>()->SyncState(done);
    });
    if (DroppedAfterSessionReplaced(nullptr)) co_return;
    if (!synced || !*synced) {
      // The sync failed and was presented; the outcome stays unknown.
      Unlock();
      if (failureHandler_)
        failureHandler_.Fire(
            std::make_exception_ptr(AnswerLost(AnswerLost::Outcome::Unknown, OperationName())));
      co_return;
    }
    LostAnswerOutcome outcome;
    if (byHoldings) {
      // Judged by what it names: a gift or a payout that raised the versions meanwhile, or a
      // server that applied it without raising them, tells nothing.
      outcome = LostAnswerProbe::Judge(
          *request_, sent.holdings,
          LostAnswerProbe::Read(*request_, client_->settings->Profile().get(),
                                client_->settings->Config().get()));
    } else {
      // The versions tell only that nothing changed: raised, they may have been raised by
      // another change while this request was dropped unapplied.
      const bool unchanged = client_->CurrentVersions(request_.get()).SameVersions(sent);
      outcome = unchanged ? LostAnswerOutcome::NotApplied : LostAnswerOutcome::Unknown;
      if (byWhatItMakes) {
        const LostAnswerOutcome made = LostAnswerProbe::Judge(
            *request_, sent.holdings,
            LostAnswerProbe::Read(*request_, client_->settings->Profile().get(),
                                  client_->settings->Config().get()));
        if (made != LostAnswerOutcome::Unknown) outcome = made;
      }
    }
    if (outcome == LostAnswerOutcome::Applied) {
      // The server took it: the client now holds the server's funds and cars.
      Settle(AnswerLost::Outcome::Applied);
      co_return;
    }
    if (outcome == LostAnswerOutcome::Unknown) {
      Settle(AnswerLost::Outcome::Unknown);
      co_return;
    }
    // Nothing changed on the server: the request was not applied, and sending it again is
    // safe. The player meets the usual network alert, whose try again does that.
    Log::Info(OperationName() + " was not applied before its answer was lost");
    OnNetworkOrOtherFailure(dropped);
  }

  // Tells the sender, then the player, what became of a request that is not sent again.
  void Settle(AnswerLost::Outcome outcome) {
    Unlock();
    Failure lost = std::make_exception_ptr(AnswerLost(outcome, OperationName()));
    Log::Warning(OperationName() + (outcome == AnswerLost::Outcome::Applied
                                        ? " was applied; its answer was lost"
                                        : " may have been applied; its answer was lost"));
    if (failureHandler_ && failureHandler_.Fire(lost)) return;
    client_->errorHandler->Handle(lost, nullptr);
  }

  std::string OperationName() const {
    return client_->OperationName(static_cast<int32_t>(operation_));
  }

  // A game without a server (offline play) opens no connection, so a request that its offline
  // world does not answer fails at once as a lost connection, with no login before it. Its
  // caller hears of it whatever it asked for network failures, since nothing else would ever
  // answer it, and the network alert follows unless the caller claims the failure; it offers
  // no try again, which could only fail the same way. A request that nobody waits for (no
  // failure callback) is only logged: an alert for it would stop the player at every turn.
  void FailOffline() {
    Unlock();
    const std::string reason =
        OperationName() + " not sent: the game plays offline and opens no connection";
    Log::Warning(reason);
    if (!failureHandler_) return;
    Failure lost =
        std::make_exception_ptr(TransportException(TransportException::Kind::NotOpen, reason));
    if (failureHandler_.Fire(lost)) return;
    client_->errorHandler->Handle(lost, nullptr);
  }

  void OnNetworkOrOtherFailure(const Failure& failure) {
    if (!ErrorHandler::IsNetworkError(failure) || useFailureHandlerForNetworkError_) {
      Unlock();
      if (failureHandler_ && failureHandler_.Fire(failure)) return;
    }
    // The lock stays held across a network alert and serves the retry.
    client_->errorHandler->Handle(failure, {{Keep{this}, [this] { SendRequest(); }}});
  }

  bool DroppedAfterSessionReplaced(const Failure& failure) {
    if (!client_->SessionReplaced()) return false;
    Unlock();
    if (failure && IsConcurrentAccess(failure)) {
      client_->errorHandler->Handle(failure, nullptr);
    } else {
      Log::Info(client_->OperationName(static_cast<int32_t>(operation_)) +
                " dropped: the session was replaced by another device");
    }
    return true;
  }

  Ref<Client> client_;  // the client holds its requests, not the other way round
  wire::Operation operation_;
  Ptr<wire::Record> request_;
  RecordCodec codec_;
  Callback<Ptr<wire::Record>> onSuccess_;
  FailureHandler failureHandler_;
  bool withUiLock_;
  bool useFailureHandlerForNetworkError_;
  Ptr<InputLock> lock_;
  int64_t profileId_ = 0;
};

// -- Login ------------------------------------------------------------------------------------

// One login exchange with its callbacks; a network failure sends it again.
class LoginExchange : public Object {
 public:
  LoginExchange(Client* client, Ptr<wire::LoginRequest> request, Client::LoginSuccess onSuccess,
                Client::LoginFailure onFailure, Client::PrivacyPolicyError onPrivacyPolicyError)
      : client_(client),
        request_(std::move(request)),
        onSuccess_(std::move(onSuccess)),
        onFailure_(std::move(onFailure)),
        onPrivacyPolicyError_(std::move(onPrivacyPolicyError)) {}

  void Start() {
    RecordCodec codec = Client::CodecFor<wire::LoginResponse>();
    codec.requestTypeName = std::string(request_->Info().cpp_name);
    client_->Enqueue(
        static_cast<int32_t>(wire::Operation::LOGIN), request_, std::move(codec),
        {{Keep{this}, [this](Ptr<Object> r) { OnReply(Cast<wire::LoginResponse>(r)); }}},
        {{Keep{this}, [this](Failure f) { OnFail(f); }}}, AsyncClient::EnqueuePriority::High);
  }

 private:
  void OnReply(const Ptr<wire::LoginResponse>& response) {
    client_->eventDispatcher->OnPauseDisabled = false;
    if (!client_->responseHandler->Handle(request_, response,
                                          {{Keep{this}, [this](Failure f) { OnFail(f); }}}))
      return;
    std::string version = response->HasVersion() ? response->Version() : std::string();
    if (response->HasError()) return;
    bool noIds = !response->HasSessionId() && !response->HasUserId();
    if (request_->HasDoNotCreateNewProfile() && noIds && !request_->HasPassword()) {
      // The answer that no profile belongs to this sign-in's credentials.
      onSuccess_.Fire(0, std::string(), true, version);
      return;
    }
    // A registration or login answer without the ids it must carry is no success: the server
    // broke the protocol, which the player meets as the server's failure, with a try again.
    if (!response->HasSessionId() || (!request_->HasUserId() && !response->HasUserId())) {
      OnFail(std::make_exception_ptr(TransportException::UnreadableAnswer(
          "The login answer carries no user id or no session")));
      return;
    }
    int64_t userId;
    std::string hash;
    if (request_->HasUserId()) {
      userId = request_->UserId();
      hash = request_->HasPassword() ? Text(request_->Password()) : Text(response->Password());
    } else {
      userId = response->UserId();
      hash = request_->HasPassword() ? Password::RehashPassword(Text(request_->Password()), userId)
                                     : Text(response->Password());
    }
    client_->Context().SetUserId(userId);
    client_->Context().SetSessionId(Text(response->SessionId()));
    onSuccess_.Fire(userId, hash, response->NewProfile(), version);
  }

  void OnFail(const Failure& failure) {
    if (ErrorHandler::IsPrivacyPolicyError(failure)) {
      onPrivacyPolicyError_.Fire(request_, onSuccess_, onFailure_);
      return;
    }
    if (RetryWithAnotherCopysCredential(failure)) return;
    client_->eventDispatcher->OnPauseDisabled = false;
    if (ErrorHandler::IsNetworkError(failure)) {
      client_->errorHandler->Handle(failure, {{Keep{this}, [this] {
                                                 client_->Login(request_, onSuccess_, onFailure_,
                                                                onPrivacyPolicyError_);
                                               }}});
      return;
    }
    client_->errorHandler->Handle(failure, nullptr);
    onFailure_.Fire(failure);
  }

  // The server refused the stored credential of the active profile: while another saved copy
  // holds one not yet tried, the login goes again with it, without a word to the player. The
  // profile takes it, so that the login's success keeps the credential that logged in.
  bool RetryWithAnotherCopysCredential(const Failure& failure) {
    if (!IsRefusedCredential(failure) || !request_->HasUserId() || !request_->HasPassword())
      return false;
    const Ptr<Profile>& profile = client_->settings->Profile();
    if (!profile || profile->Id() != request_->UserId() ||
        profile->PasswordHash() != Text(request_->Password()))
      return false;
    std::optional<std::string> other = Settings::Loader().TakeOtherCredential(profile->Id());
    if (!other) return false;
    profile->SetPasswordHash(*other);
    request_->SetPassword(wire::Bytes(other->begin(), other->end()));
    Start();
    return true;
  }

  static bool IsRefusedCredential(const Failure& failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const ClientServerException& e) {
      return e.Error() == wire::ResponseError::AUTHENTICATION_ERROR;
    } catch (...) {
      return false;
    }
  }

  Ref<Client> client_;  // the client holds its requests, not the other way round
  Ptr<wire::LoginRequest> request_;
  Client::LoginSuccess onSuccess_;
  Client::LoginFailure onFailure_;
  Client::PrivacyPolicyError onPrivacyPolicyError_;
};

// -- Client -----------------------------------------------------------------------------------

namespace {

// "host:port" with a host and a decimal port of 1 to 65535 and nothing else; a numeric IPv6
// host stands in brackets ("[::1]:9443") and is given without them, as the resolver wants it.
std::optional<std::pair<std::string, int32_t>> ParseEndpoint(std::string_view address) {
  const size_t colon = address.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view host = address.substr(0, colon);
  const std::string_view port = address.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  } else if (host.find_first_of(":[]") != std::string_view::npos) {
    return std::nullopt;
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (host.empty() || port.empty() || error != std::errc() || end != port.data() + port.size() ||
      value < 1 || value > 65535)
    return std::nullopt;
  return std::pair{std::string(host), value};
}

}  // namespace

Client::Client() = default;
Client::~Client() = default;

void Client::PostConstruct() {
  context_ = std::make_shared<ClientContext>(settings.ptr());
  // The endpoint of the deployment's game server, as the options chose it: "host:port", or
  // empty for an empty host (nothing is connected) and port 9090. Anything else is refused
  // here, before the client takes part in any frame: a port read leniently would become 0
  // (no connection and no word why) or another server's port ("70000", "-5", "80x").
  const std::string address = Options::Host();
  if (address.empty()) {
    Host.clear();
    Port = 9090;
  } else if (auto endpoint = ParseEndpoint(address)) {
    Host = endpoint->first;
    Port = endpoint->second;
  } else {
    throw std::invalid_argument("the stored server address \"" + address +
                                "\" is not host:port with a port of 1 to 65535");
  }
  eventDispatcher->OnUpdate += {this, &Client::OnUpdate};
  eventDispatcher->OnQuit += {this, &Client::OnQuit};
}

void Client::Dispose() {
  eventDispatcher->OnUpdate -= {this, &Client::OnUpdate};
  eventDispatcher->OnQuit -= {this, &Client::OnQuit};
  // A worker still waiting on the server must not outlive the services by its time-out.
  Cancel();
}

void Client::OnQuit() {
  Cancel();
}

void Client::OnUpdate(float dt) {
  // The pump times its requests on its own real-time clock, not on the frame's time.
  Update(dt);
}

namespace {
// A configured time-out in milliseconds, worked out in 64 bits and held to a range a request
// can live with: a value typed in milliseconds into the seconds field (or any huge one) would
// otherwise wrap negative and time every request out at once, and the configuration that
// carries it is saved, so every later login would fail the same way before it could bring a
// mended one. Absent, zero or negative reads as the default.
constexpr int64_t kDefaultTimeoutSeconds = 60;
constexpr int64_t kLongestTimeoutSeconds = 600;
int32_t TimeoutInMillis(int32_t seconds) {
  const int64_t bounded =
      seconds > 0 ? std::min<int64_t>(seconds, kLongestTimeoutSeconds) : kDefaultTimeoutSeconds;
  return static_cast<int32_t>(bounded * 1000);
}
}  // namespace

int32_t Client::KeepAliveInSeconds() const {
  auto network = settings->Config()->Network();
  return network->HasKeepAliveInSeconds() ? network->KeepAliveInSeconds() : 50;
}
int32_t Client::ReadTimeoutInMillis() const {
  return TimeoutInMillis(settings->Config()->Network()->ReadTimeoutInSeconds());
}
int32_t Client::WriteTimeoutInMillis() const {
  return TimeoutInMillis(settings->Config()->Network()->WriteTimeoutInSeconds());
}
int32_t Client::ConnectionTimeoutInMillis() const {
  return TimeoutInMillis(settings->Config()->Network()->ConnectionTimeoutInSeconds());
}

void Client::ResetTransportState() {
  Log::Info("Clear");
  if (context_) context_->Clear();
}

std::shared_ptr<TSecureTransport> Client::CreateProtocol(std::unique_ptr<ByteStream> socket) {
  // The deployment names one server and its key; production and test hosts each come with
  // their own deployment file.
  const auto& deployment = platform::CurrentDeployment();
  context_->PublicKey = deployment ? deployment->serverPublicKey : std::string();
  return std::make_shared<TSecureTransport>(std::move(socket), context_, BUFFER_INITIAL_CAPACITY,
                                            MAX_FRAME_SIZE);
}

void Client::PreprocessRequest(const Ptr<Object>& request) {
  sentVersions_ = CurrentVersions(request.get());
  auto record = Cast<wire::Record>(request);
  if (!record) return;
  requestFiller->Fill(record);
  // Read once filled: the filler names the current car where the request names none.
  sentVersions_.holdings =
      LostAnswerProbe::Read(*record, settings->Profile().get(), settings->Config().get());
}

void Client::AskForWholeProfile() {
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    profile->SetVersion(0);
    if (profile->PlayerCars) profile->PlayerCars->SetVersion(0);
  }
}

Client::StateVersions Client::CurrentVersions(const Object* request) const {
  StateVersions versions{request};
  if (const Ptr<::Profile>& profile = settings->Profile()) {
    versions.profile = profile->Version();
    if (profile->PlayerCars) versions.cars = profile->PlayerCars->Version();
  }
  return versions;
}

bool Client::MayRepeat(int32_t operation) const {
  return ResendRules::Of(operation) == ResendRule::Free;
}

std::string Client::OperationName(int32_t operation) const {
  std::string_view name = wire::EnumName(static_cast<wire::Operation>(operation));
  return name.empty() ? std::to_string(operation) : std::string(name);
}

RecordCodec Client::BaseCodec() {
  RecordCodec codec;
  codec.encode = [](const Object& r) {
    wire::Bytes bytes = wire::Encode(static_cast<const wire::Record&>(r));
    return std::string(bytes.begin(), bytes.end());
  };
  codec.text = [](const Object& r) { return static_cast<const wire::Record&>(r).ToString(); };
  return codec;
}

Client::FailureHandler Client::WrapFailureCallback(Callback<Failure> onFailure) {
  // Without a callback there is no handler, so that the client knows nobody waits for it.
  if (!onFailure) return nullptr;
  return {{this, [onFailure = std::move(onFailure)](Failure f) {
             onFailure.Fire(f);
             return false;
           }}};
}

void Client::SendRecord(wire::Operation operation, Ptr<wire::Record> request, RecordCodec codec,
                        Callback<Ptr<wire::Record>> onSuccess, FailureHandler failureHandler,
                        bool useFailureHandlerForNetworkError, bool withUiLock) {
  codec.requestTypeName = std::string(request->Info().cpp_name);
  auto handler =
      New<SendHandler>(this, operation, std::move(request), std::move(codec), std::move(onSuccess),
                       std::move(failureHandler), withUiLock, useFailureHandlerForNetworkError);
  handler->SendRequest();
}

bool Client::IsSessionValid(int64_t userId) const {
  auto id = context_->UserId();
  return id && *id == userId && context_->SessionValid();
}

void Client::LoginAndEnqueue(wire::Operation operation, Ptr<wire::Record> request,
                             RecordCodec codec, Callback<Ptr<wire::Record>> onSuccess,
                             Callback<Failure> onFailure, Failure cause, Callback<> onDropped) {
  auto profile = settings->Profile();
  if (!profile) {
    onFailure.Fire(cause ? cause
                         : std::make_exception_ptr(std::runtime_error(
                               "No login credentials found to perfrom re-login for " +
                               OperationName(static_cast<int32_t>(operation)) + ".")));
    return;
  }
  Log::ReleaseInfoFormat("Performing login for userId = {0} before {1} operation", profile->Id(),
                         OperationName(static_cast<int32_t>(operation)));
  auto continuation = [this, operation, request, codec, onSuccess, onFailure] {
    Enqueue(static_cast<int32_t>(operation), request, codec,
            {{this,
              [this, request, onSuccess, onFailure](Ptr<Object> r) {
                auto record = Cast<wire::Record>(r);
                if (responseHandler->Handle(request, record, onFailure)) onSuccess.Fire(record);
              }}},
            onFailure, EnqueuePriority::Normal);
  };
  if (IsSessionValid(profile->Id())) {
    continuation();
    return;
  }
  auto login = New<wire::LoginRequest>();
  login->SetUserId(profile->Id());
  const std::string& hash = profile->PasswordHash();
  login->SetPassword(wire::Bytes(hash.begin(), hash.end()));
  login->SetPrivacyPolicyTimestamp(profile->PrivacyPolicyAgreementTimestamp());
  Login(login,
        {{this, [continuation](int64_t, std::string, bool, std::string) { continuation(); }}},
        onFailure, {{this, [onDropped](Ptr<wire::LoginRequest>, LoginSuccess, LoginFailure) {
                       // The operation is dropped, its input lock with it; the login manager asks
                       // for the policy.
                       if (onDropped) onDropped.Fire();
                       DependencyInjector::Resolve<PrivacyPolicyAsker>()->AskForPolicy();
                     }}});
}

void Client::Login(Ptr<wire::LoginRequest> request, LoginSuccess onSuccess, LoginFailure onFailure,
                   PrivacyPolicyError onPrivacyPolicyError) {
  Log::Info("Login: " + request->ToString());
  AcceptRequestsAgain();
  ResetTransportState();
  request->SetDeviceInfo(CreateDeviceInfo());
  request->SetLanguage(static_cast<wire::Language>(Options::GetLanguage()));
  request->SetPlatform(static_cast<wire::Platform>(systemTools->GetPlatform()));
  request->SetVersion(systemTools->GetVersionName());
  DependencyInjector::Resolve<LoginRequestExtras>()->Fill(*request);
  auto exchange = New<LoginExchange>(this, std::move(request), std::move(onSuccess),
                                     std::move(onFailure), std::move(onPrivacyPolicyError));
  exchange->Start();
}

Ptr<wire::DeviceInfo> Client::CreateDeviceInfo() {
  auto info = New<wire::DeviceInfo>();
  auto tools = DependencyInjector::Resolve<SystemTools>();
  info->SetDeviceModel(platform::DeviceModel());
  info->SetProcessorType(platform::ProcessorType());
  info->SetProcessorCount(platform::ProcessorCount());
  info->SetOperatingSystem(platform::OperatingSystem());
  // The driver names the graphics device and its version; the system gives its numbers.
  const Renderer::DeviceInfo graphics = Renderer::Device();
  const platform::GraphicsDeviceIds ids = platform::GraphicsDevice();
  info->SetGraphicsDeviceId(ids.device);
  info->SetGraphicsDeviceName(graphics.renderer);
  info->SetGraphicsDeviceVendorId(ids.vendor);
  info->SetGraphicsDeviceVersion(graphics.graphicsApi);
  info->SetDeviceUniqueIdentifier(CommonTools::DeviceId());
  if (auto id = tools->GetAdvertisingId()) info->SetAdvertisingId(*id);
  return info;
}

namespace EmailValidator {
bool ValidateEmail(const std::string& email) {
  if (email.empty()) return false;
  std::string lowered;
  for (char c : email) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto first = lowered.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return false;
  return lowered.find('@') != std::string::npos;
}
}  // namespace EmailValidator
