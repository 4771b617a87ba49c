#include "net/async_client.h"

#include <cmath>
#include <ctime>
#include <ios>
#include <system_error>

#include "core/log.h"
#include "engine/runtime/runtime.h"
#include "net/failure_text.h"
#include "net/requests/requests_responses_formatter.h"
#include "net/transport/secure_transport.h"
#include "net/transport/socket_stream.h"
#include "net/transport/transport_exception.h"
#include "platform/socket.h"
#include "wire/record.h"

namespace {

// The local date and time of the game's clock (the system's without a runtime), as the retry
// log lines give it.
std::string LocalTimeNow() {
  const Runtime* runtime = Runtime::Current();
  const int64_t ms = runtime ? runtime->NowUnixMs()
                             : std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool IsSessionFailure(const Failure& f, TransportException::Session which) {
  auto* t = FailureAs<TransportException>(f);
  return t && t->GetSession() == which;
}

// Whether the server may have taken the request of a failed attempt. A session it did not
// know (or gave to another device) is its word that it did not. After a time-out the worker
// may still be writing: the request counts as gone once its frame had begun (a handshake that
// ran out of time sent nothing).
bool MayHaveApplied(const AsyncClient::ThriftOperation& op, const Failure& f) {
  auto* t = FailureAs<TransportException>(f);
  if (t && t->GetSession() != TransportException::Session::None) return false;
  return op.RequestLeft();
}

// The most an answer may take unpacked, over all the frames it spans.
constexpr size_t kMaxAnswerBytes = 64u << 20;

// Whether the codec stopped because the bytes ended before the record did: they ran out, or a
// length or count reached past them. More bytes may complete such a record.
bool CutShort(const wire::ProtocolError& e) {
  std::string_view what = e.what();
  return what.find("No more data to read") != std::string_view::npos ||
         what.find("Exceeded size limit") != std::string_view::npos;
}

}  // namespace

Ptr<Object> AsyncClient::ReadAnswer(TSecureTransport& protocol,
                                    const std::function<Ptr<Object>(std::string_view)>& decode) {
  std::string payload = protocol.ReadPayload();
  for (;;) {
    try {
      return decode(payload);
    } catch (const wire::ProtocolError& e) {
      if (!CutShort(e))
        throw TransportException::UnreadableAnswer(std::string("Unreadable answer: ") + e.what());
    }
    payload += protocol.ReadPayload();
    if (payload.size() > kMaxAnswerBytes)
      throw TransportException::UnreadableAnswer("Answer too large");
  }
}

namespace {}  // namespace

// -- ThriftOperation ----------------------------------------------------------------------

AsyncClient::ThriftOperation::ThriftOperation(int32_t operation, std::string operationName,
                                              int32_t sequence, Ptr<Object> request,
                                              RecordCodec codec, Callback<Ptr<Object>> onSuccess,
                                              Callback<Failure> onFailure, float timeout)
    : operation_(operation),
      operationName_(std::move(operationName)),
      sequence_(sequence),
      timeout_(timeout),
      request_(std::move(request)),
      codec_(std::move(codec)),
      onSuccess_(std::move(onSuccess)),
      onFailure_(std::move(onFailure)) {}

bool AsyncClient::ThriftOperation::IsDone(double now,
                                          const std::shared_ptr<TSecureTransport>& protocol) {
  if (future_.Valid()) {
    timeElapsed_ = static_cast<float>(now - attemptStart_);
    return future_.IsDone() || timeElapsed_ >= timeout_;
  }
  if (timeElapsed_ >= timeout_) return true;
  attemptStart_ = now;
  // The worker gets the bytes, not the record: the record stays the main thread's.
  std::string payload(1, static_cast<char>(operation_ & 0xff));
  payload += codec_.encode(*request_);
  auto decode = codec_.decode;
  attemptProtocol_ = protocol;
  left_ = std::make_shared<std::atomic<bool>>(false);
  future_ = Future<Ptr<Object>>([protocol, payload = std::move(payload), decode, left = left_] {
    protocol->Write(payload);
    try {
      protocol->Flush();
    } catch (...) {
      // A resume whose status is lost after the request's frame went out.
      if (protocol->PayloadSent()) left->store(true);
      throw;
    }
    left->store(true);
    if (!decode) return Ptr<Object>();
    return AsyncClient::ReadAnswer(*protocol, decode);
  });
  return false;
}

Ptr<Object> AsyncClient::ThriftOperation::Get() {
  struct Reset {
    ThriftOperation* op;
    ~Reset() {
      op->future_ = {};
      op->attemptProtocol_.reset();
      op->timeElapsed_ = 0;
    }
  } reset{this};
  if (timeElapsed_ >= timeout_) {
    // The worker is left to finish alone; it must not touch the next attempt's session, nor
    // begin the request once its time is up.
    bool begun = !attemptProtocol_ || attemptProtocol_->Abandon();
    if (left_ && begun) left_->store(true);
    throw TransportException(
        TransportException::Kind::TimedOut,
        Format("Operation ({0}:{3}) timed out after {1:0.##} seconds [timeout {2:0.##}]",
               operationName_, static_cast<double>(timeElapsed_), static_cast<double>(timeout_),
               sequence_));
  }
  return future_.Get();
}

void AsyncClient::ThriftOperation::Cancel() {
  if (attemptProtocol_) attemptProtocol_->Cancel();
}

void AsyncClient::ThriftOperation::FireOnSuccess(const Ptr<Object>& response) {
  try {
    if (onSuccess_) onSuccess_.Fire(response);
  } catch (...) {
    Log::ErrorFormat("AsyncClient. Unhandled exception during onSuccess({0}:{1}) call",
                     codec_.responseTypeName, sequence_);
    FireOnFailure(std::current_exception());
  }
}

void AsyncClient::ThriftOperation::FireOnFailure(const Failure& failure) {
  if (IsSessionFailure(failure, TransportException::Session::NotFound)) {
    Log::InfoFormat("{0}:{1} -> SessionNotFound", codec_.requestTypeName, sequence_);
  } else if (IsSessionFailure(failure,
                              TransportException::Session::InvalidatedByConcurrentAccess)) {
    Log::InfoFormat("{0}:{1} -> SessionInvalidatedByConcurrentAccess", codec_.requestTypeName,
                    sequence_);
  } else {
    Log::InfoFormat("AsyncClient. {0}:{1} -> Exception\n{2}", codec_.requestTypeName, sequence_,
                    FailureText(failure));
  }
  try {
    if (onFailure_) {
      onFailure_.Fire(failure);
    } else if (onSuccess_) {
      onSuccess_.Fire(Ptr<Object>());
    }
  } catch (...) {
    Log::ErrorFormat("AsyncClient. Unhandled exception during onFailure(...) call on {0}:{1}\n{2}",
                     codec_.requestTypeName, sequence_, FailureText(std::current_exception()));
  }
}

// -- AsyncClient --------------------------------------------------------------------------

AsyncClient::AsyncClient() = default;
AsyncClient::~AsyncClient() {
  if (currentProtocol_) currentProtocol_->Abandon();
  // A connect still waiting on its worker ends at once; the worker lets the transport go.
  std::lock_guard lock(openingMutex_);
  if (opening_) opening_->Cancel();
}

double AsyncClient::Now() const {
  if (clock_) return clock_();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AsyncClient::Cancel() {
  cancelled_ = true;
  if (currentProtocol_) currentProtocol_->Cancel();
  {
    std::lock_guard lock(openingMutex_);
    if (opening_) opening_->Cancel();
  }
  std::lock_guard lock(workMutex_);
  if (currentOperation_) currentOperation_->Cancel();
}

bool AsyncClient::IsOpen() const {
  return currentProtocol_ && currentProtocol_->IsOpen();
}

bool AsyncClient::ContainsEnqueuedOperation(int32_t operation) {
  {
    std::lock_guard lock(workMutex_);
    if (currentOperation_ && currentOperation_->Operation() == operation) return true;
    for (auto& op : operations_)
      if (op->Operation() == operation) return true;
  }
  {
    std::lock_guard lock(newHighMutex_);
    for (auto& op : newHighPriorityOperations_)
      if (op->Operation() == operation) return true;
  }
  std::lock_guard lock(newNormalMutex_);
  for (auto& op : newNormalPriorityOperations_)
    if (op->Operation() == operation) return true;
  return false;
}

void AsyncClient::Enqueue(int32_t operation, Ptr<Object> request, RecordCodec codec,
                          Callback<Ptr<Object>> onSuccess, Callback<Failure> onFailure,
                          EnqueuePriority priority) {
  std::string name = OperationName(operation);
  if (ContainsEnqueuedOperation(operation))
    Log::WarningFormat("OMG! Another already enqueued operation of the same type {0} found.", name);
  int32_t sequence = ++operationSequence_;
  float timeout = std::max(ReadTimeoutInMillis(), WriteTimeoutInMillis()) / 1000.0f;
  Log::InfoFormat("{0}:{1} [{2}]", name, sequence,
                  priority == EnqueuePriority::High     ? "High"
                  : priority == EnqueuePriority::Normal ? "Normal"
                                                        : "Unknown");
  auto op = std::make_shared<ThriftOperation>(operation, name, sequence, std::move(request),
                                              std::move(codec), std::move(onSuccess),
                                              std::move(onFailure), timeout);
  if (priority == EnqueuePriority::High) {
    std::lock_guard lock(newHighMutex_);
    newHighPriorityOperations_.push_back(std::move(op));
  } else if (priority == EnqueuePriority::Normal) {
    std::lock_guard lock(newNormalMutex_);
    newNormalPriorityOperations_.push_back(std::move(op));
  }
}

void AsyncClient::Update(float) {
  if (Host.empty() || Port == 0 || cancelled_) return;
  // The callbacks fired below may let the last other reference to the client go.
  Ptr<AsyncClient> self = this;
  if (AbortExistingOperationsAndCloseConnectionIfRequested()) return;
  if (state_ == State::CloseConnection || futureConnectionClose_.Valid()) {
    CloseConnection();
  } else if (state_ == State::OpenConnection || futureConnectionOpen_.Valid()) {
    OpenConnection();
  } else {
    EnqueueNewOperations();
    ProcessOperations();
  }
}

void AsyncClient::SetAbort(Failure failure) {
  std::lock_guard lock(abortMutex_);
  abortException_ = std::move(failure);
}

bool AsyncClient::AbortExistingOperationsAndCloseConnectionIfRequested() {
  Failure abort;
  {
    std::lock_guard lock(abortMutex_);
    abort = abortException_;
  }
  if (!abort) return false;
  if (SessionReplaced()) EnqueueNewOperations();
  std::shared_ptr<ThriftOperation> current;
  std::list<std::shared_ptr<ThriftOperation>> pending;
  {
    std::lock_guard lock(workMutex_);
    current = std::move(currentOperation_);
    currentOperation_.reset();
    pending.swap(operations_);
  }
  if (current) current->FireOnFailure(abort);
  for (auto& op : pending) op->FireOnFailure(abort);
  SetAbort(nullptr);
  ResetTransportState();
  state_ = State::CloseConnection;
  return true;
}

void AsyncClient::EnqueueNewOperations() {
  {
    std::lock_guard high(newHighMutex_);
    std::lock_guard work(workMutex_);
    while (!newHighPriorityOperations_.empty()) {
      operations_.push_front(std::move(newHighPriorityOperations_.back()));
      newHighPriorityOperations_.pop_back();
    }
  }
  std::deque<std::shared_ptr<ThriftOperation>> normal;
  {
    std::lock_guard lock(newNormalMutex_);
    normal.swap(newNormalPriorityOperations_);
  }
  std::lock_guard work(workMutex_);
  for (auto& op : normal) operations_.push_back(std::move(op));
}

void AsyncClient::ProcessOperations() {
  if (Now() < retryAt_) return;
  if (currentOperation_) {
    CompleteOperation();
    return;
  }
  if (!operations_.empty()) {
    std::shared_ptr<ThriftOperation> op;
    {
      std::lock_guard lock(workMutex_);
      op = operations_.front();
      operations_.pop_front();
      currentOperation_ = op;
    }
    PreprocessRequest(op->Request());
    Log::Info(std::to_string(op->Sequence()) + ":" +
              LoggingExtensions::FormatRequestOrResponse(op->Codec().text(*op->Request())));
    if (op->Operation() == kLoginOperation || op->Operation() == kPasswordRecoveryOperation) {
      ResetTransportState();
      state_ = State::CloseConnection;
      return;
    }
  }
  if (!IsOpen()) return;
  double idle = Now() - connectionLastUse_;
  if (KeepAliveInSeconds() != 0 && std::fabs(idle) <= KeepAliveInSeconds()) return;
  state_ = State::CloseConnection;
}

void AsyncClient::CompleteOperation() {
  if (!IsOpen()) {
    state_ = State::OpenConnection;
    return;
  }
  auto op = currentOperation_;
  if (!op->IsDone(Now(), currentProtocol_)) return;
  {
    std::lock_guard lock(workMutex_);
    currentOperation_.reset();
  }
  Failure failure;
  // Read before Get(), which sets the attempt's time back to 0 for a retry.
  const int64_t elapsed = op->TimeElapsed();
  try {
    Ptr<Object> response = op->Get();
    connectionLastUse_ = Now();
    Log::InfoFormat("[{0} ms] {1}:{2}", elapsed, op->Sequence(),
                    response
                        ? LoggingExtensions::FormatRequestOrResponse(op->Codec().text(*response))
                        : std::string("\n"));
    op->FireOnSuccess(response);
    return;
  } catch (...) {
    failure = std::current_exception();
  }
  state_ = State::CloseConnection;
  if (IsSessionFailure(failure, TransportException::Session::InvalidatedByConcurrentAccess)) {
    sessionReplaced_ = true;
    SetAbort(failure);
  }
  std::string text = op->OperationName() + " :: " + FailureText(failure);
  if (SessionReplaced()) {
    Log::Warning(text);
    op->FireOnFailure(failure);
    return;
  }
  if (MayHaveApplied(*op, failure) && !MayRepeat(op->Operation())) {
    // A copy could be applied a second time: the caller learns the outcome before anything
    // is sent again.
    Log::Error(text + " (sent, not repeated)");
    op->FireOnFailure(std::make_exception_ptr(SentWithoutAnswer(FailureText(failure))));
    return;
  }
  if (RepeatOperationIfBrokenPipe(op, failure) || RepeatOperationIfIOException(op, failure)) return;
  Log::Error(text);
  op->FireOnFailure(failure);
}

bool AsyncClient::RepeatOperationIfBrokenPipe(const std::shared_ptr<ThriftOperation>& current,
                                              const Failure& failure) {
  auto* t = FailureAs<TransportException>(failure);
  bool broken = (t && t->GetKind() == TransportException::Kind::EndOfFile) ||
                FailureText(failure).find("Write failure") != std::string::npos;
  ThriftOperation& op = *current;
  if (!broken || op.RetriesOnBrokenPipe > 3) return false;
  int n = ++op.RetriesOnBrokenPipe;
  Log::InfoFormat("Date: {0} - BROKEN PIPE on {1}:{2}, retrying request ({3} / 4): {4}\n{5}",
                  LocalTimeNow(), op.OperationName(), op.Sequence(), n,
                  op.Codec().text(*op.Request()), FailureText(failure));
  MakeCurrent(current);
  retryAt_ = Now() + std::min(3, n);
  return true;
}

bool AsyncClient::RepeatOperationIfIOException(const std::shared_ptr<ThriftOperation>& current,
                                               const Failure& failure) {
  bool io = FailureAs<platform::SocketError>(failure) || FailureAs<std::system_error>(failure) ||
            FailureAs<std::ios_base::failure>(failure);
  ThriftOperation& op = *current;
  if (!io || op.RetriesOnIOException > 3) return false;
  int n = ++op.RetriesOnIOException;
  Log::InfoFormat("IO Exception {0}:{3}, retrying request ({1} / 4): {2}\n{4}", op.OperationName(),
                  n, op.Codec().text(*op.Request()), op.Sequence(), FailureText(failure));
  MakeCurrent(current);
  retryAt_ = Now() + std::min(3, n);
  return true;
}

void AsyncClient::MakeCurrent(const std::shared_ptr<ThriftOperation>& op) {
  std::lock_guard lock(workMutex_);
  currentOperation_ = op;
}

std::unique_ptr<ByteStream> AsyncClient::CreateSocket() {
  return std::make_unique<SocketStream>(Host, static_cast<uint16_t>(Port),
                                        ConnectionTimeoutInMillis(), ReadTimeoutInMillis(),
                                        WriteTimeoutInMillis());
}

std::shared_ptr<AsyncClient::Connection> AsyncClient::CreateAndOpenNewConnection(
    const std::shared_ptr<TSecureTransport>& protocol) {
  auto connection = std::make_shared<Connection>();
  connection->protocol = protocol;
  auto start = std::chrono::steady_clock::now();
  protocol->Open();
  connection->connectionOpenElapsedMilliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                            start)
          .count();
  return connection;
}

void AsyncClient::OpenConnection() {
  if (!futureConnectionOpen_.Valid()) {
    // The connection is made here and only its opening runs on the worker. The task holds the
    // transport, never the client: a client let go while a connect still waits (a quit) is
    // freed at once, and its destructor wakes the worker.
    std::shared_ptr<TSecureTransport> protocol;
    try {
      protocol = CreateProtocol(CreateSocket());
    } catch (...) {
      // Handled below as a failed opening.
      futureConnectionOpen_ = Future<std::shared_ptr<Connection>>(
          [failure = std::current_exception()]() -> std::shared_ptr<Connection> {
            std::rethrow_exception(failure);
          });
      return;
    }
    {
      std::lock_guard lock(openingMutex_);
      opening_ = protocol;
    }
    futureConnectionOpen_ = Future<std::shared_ptr<Connection>>(
        [protocol] { return CreateAndOpenNewConnection(protocol); });
  }
  if (!futureConnectionOpen_.IsDone()) return;
  {
    std::lock_guard lock(openingMutex_);
    opening_.reset();
  }
  try {
    auto connection = futureConnectionOpen_.Get();
    currentProtocol_ = connection->protocol;
    connectionLastUse_ = Now();
    Log::InfoFormat("Connection opened: [{0} ms]", connection->connectionOpenElapsedMilliseconds);
  } catch (...) {
    Failure e = std::current_exception();
    bool giveUp = !InternetReachable() || retriesBadSocketConnection_ > 3;
    bool socketFailure = FailureAs<platform::SocketError>(e) || FailureAs<std::system_error>(e);
    if (socketFailure && !giveUp) {
      futureConnectionOpen_ = {};
      state_ = State::OpenConnection;
      retriesBadSocketConnection_++;
      return;
    }
    SetAbort(e);
    Log::Exception(e);
  }
  futureConnectionOpen_ = {};
  retriesBadSocketConnection_ = 0;
  state_ = State::ProcessOperations;
}

void AsyncClient::CloseConnection() {
  if (!futureConnectionClose_.Valid()) {
    auto protocol = std::move(currentProtocol_);
    currentProtocol_.reset();
    futureConnectionClose_ = Future<bool>([protocol] {
      if (!protocol) return false;
      protocol->Close();
      return true;
    });
  }
  if (!futureConnectionClose_.IsDone()) return;
  try {
    if (futureConnectionClose_.Get()) Log::Info("Connection closed");
  } catch (...) {
    Log::Exception(std::current_exception());
  }
  futureConnectionClose_ = {};
  retriesBadSocketConnection_ = 0;
  state_ = State::ProcessOperations;
}
