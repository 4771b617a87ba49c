// The request pump under the game-server client. Requests are enqueued from any thread into
// two priority queues and run strictly one at a time over one connection, which the pump opens
// when needed, closes when idle and reopens after failures. Every blocking step (open, one
// request attempt, close) runs on a pool worker as a Future; the main thread calls Update once
// per frame, polls without blocking, and runs every callback.
//
// Time-outs, retry delays and the keep-alive run on the pump's clock, which is real time
// (steady, in seconds) whatever the frame clock does: a headless run whose frames advance a
// virtual clock must not time requests out in milliseconds. Tests set a clock of their own.
//
// Requests are type-erased here: each carries the functions that write its record and read
// its response (Client fills them from the wire records).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/future.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "net/transport/transport_exception.h"

class ByteStream;
class TSecureTransport;

// A failure handed to a callback: a TransportException, a socket failure, a
// ClientServerException or anything a callback or codec threw.
using Failure = std::exception_ptr;

// The failure's exception when it is an E (or derives from one), else null; it lives as long
// as the failure.
template <class E>
const E* FailureAs(const Failure& failure) {
  if (!failure) return nullptr;
  try {
    std::rethrow_exception(failure);
  } catch (const E& e) {
    return &e;
  } catch (...) {
    return nullptr;
  }
}

// The failure of a request that the pump may not repeat (AsyncClient::MayRepeat) and whose
// answer was lost after the request had left: the server may have applied it. Its text is the
// failure of the attempt. A transport failure, so that callers that only tell network failures
// apart still take it for one.
class SentWithoutAnswer : public TransportException {
 public:
  explicit SentWithoutAnswer(const std::string& message)
      : TransportException(Kind::Unknown, message) {}
};

// How one request travels: its record's bytes, how its answer is read (absent: no answer is
// read), and the texts of the log.
struct RecordCodec {
  std::function<std::string(const Object& request)> encode;
  // Reads the answer from the payload of the server's frame (runs on the worker).
  std::function<Ptr<Object>(std::string_view payload)> decode;
  // The record's text with credentials masked.
  std::function<std::string(const Object& record)> text;
  std::string requestTypeName;
  std::string responseTypeName;
};

class AsyncClient : public Object {
 public:
  enum class State { ProcessOperations = 0, OpenConnection = 1, CloseConnection = 2 };
  enum class EnqueuePriority { Normal = 0, High = 1 };

  static constexpr int maxRetriesBadSocketConnection = 4;
  // These two always run on a fresh connection with a fresh handshake.
  static constexpr int32_t kLoginOperation = 0;
  static constexpr int32_t kPasswordRecoveryOperation = 21;

  class ThriftOperation {
   public:
    ThriftOperation(int32_t operation, std::string operationName, int32_t sequence,
                    Ptr<Object> request, RecordCodec codec, Callback<Ptr<Object>> onSuccess,
                    Callback<Failure> onFailure, float timeout);

    int32_t Operation() const { return operation_; }
    const std::string& OperationName() const { return operationName_; }
    int32_t Sequence() const { return sequence_; }
    const Ptr<Object>& Request() const { return request_; }
    const RecordCodec& Codec() const { return codec_; }
    int64_t TimeElapsed() const { return static_cast<int64_t>(timeElapsed_ * 1000); }

    // Starts an attempt when none runs (its clock starts at `now`, in the pump's seconds):
    // true once it has finished or timed out.
    bool IsDone(double now, const std::shared_ptr<TSecureTransport>& protocol);
    // The response, or throws the attempt's failure or the time-out.
    Ptr<Object> Get();
    void FireOnSuccess(const Ptr<Object>& response);
    void FireOnFailure(const Failure& failure);
    // Wakes the worker of the running attempt (see AsyncClient::Cancel).
    void Cancel();
    // Whether the last attempt's request went out whole, so that the server may have applied
    // it. Read once the attempt has finished or timed out.
    bool RequestLeft() const { return left_ && left_->load(); }

    int RetriesOnBrokenPipe = 0;
    int RetriesOnIOException = 0;

   private:
    int32_t operation_;
    std::string operationName_;
    int32_t sequence_;
    float timeout_;
    Ptr<Object> request_;
    RecordCodec codec_;
    Callback<Ptr<Object>> onSuccess_;
    Callback<Failure> onFailure_;
    float timeElapsed_ = 0;
    double attemptStart_ = 0;
    Future<Ptr<Object>> future_;
    std::shared_ptr<TSecureTransport> attemptProtocol_;
    std::shared_ptr<std::atomic<bool>> left_;
  };

  AsyncClient();
  ~AsyncClient() override;

  // The endpoint; while the host is empty or the port 0 the pump does nothing.
  std::string Host;
  int32_t Port = 0;

  virtual int32_t KeepAliveInSeconds() const { return keepAlive_; }
  virtual void SetKeepAliveInSeconds(int32_t v) { keepAlive_ = v; }
  virtual int32_t ReadTimeoutInMillis() const { return readTimeout_; }
  virtual void SetReadTimeoutInMillis(int32_t v) { readTimeout_ = v; }
  virtual int32_t WriteTimeoutInMillis() const { return writeTimeout_; }
  virtual void SetWriteTimeoutInMillis(int32_t v) { writeTimeout_ = v; }
  virtual int32_t ConnectionTimeoutInMillis() const { return connectionTimeout_; }
  virtual void SetConnectionTimeoutInMillis(int32_t v) { connectionTimeout_ = v; }

  // Any thread. The outcome arrives later through exactly one callback, on the main thread.
  void Enqueue(int32_t operation, Ptr<Object> request, RecordCodec codec,
               Callback<Ptr<Object>> onSuccess, Callback<Failure> onFailure,
               EnqueuePriority priority);

  // Main thread, once per frame. The frame's seconds are not used for timing: the pump keeps
  // its own clock.
  void Update(float dt);

  // Seconds of a monotonic clock; real time unless a test sets another.
  using Clock = std::function<double()>;
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  double Now() const;

  // At quit: the socket work of workers (a connect, a request waiting for its answer) is cut
  // short so that no worker holds the quit up, and nothing more is sent. No callback runs.
  void Cancel();

  bool ContainsEnqueuedOperation(int32_t operation);

  // Reads one answer on the worker. A server may spread it over several frames: while the
  // bytes read so far end before the record does, the next frame's payload is added. Bytes that
  // can never be a record fail as a transport failure (like a broken frame), so that the
  // player is offered the retry.
  static Ptr<Object> ReadAnswer(TSecureTransport& protocol,
                                const std::function<Ptr<Object>(std::string_view)>& decode);
  bool Active() const { return currentOperation_ || !operations_.empty(); }
  bool IsOpen() const;
  bool SessionReplaced() const { return sessionReplaced_.load(); }
  // Lets requests through again after another device took the session (a new login does).
  void AcceptRequestsAgain() { sessionReplaced_ = false; }

 protected:
  virtual void ResetTransportState() = 0;
  // The secure transport over a new connection.
  virtual std::shared_ptr<TSecureTransport> CreateProtocol(std::unique_ptr<ByteStream> socket) = 0;
  virtual void PreprocessRequest(const Ptr<Object>& request) {}
  // The connection for Host and Port (a TCP socket with the connection time-out).
  virtual std::unique_ptr<ByteStream> CreateSocket();
  // Whether the device reports that the internet is reachable.
  virtual bool InternetReachable() const { return true; }
  virtual std::string OperationName(int32_t operation) const { return std::to_string(operation); }
  // Whether a request of this operation may be sent again after its answer was lost once it
  // had left (a broken connection, an I/O failure, a time-out, an answer that could not be
  // read). When not, such a failure is not retried and reaches the caller as
  // SentWithoutAnswer. A request that failed before it left is retried either way.
  virtual bool MayRepeat(int32_t operation) const { return true; }

 private:
  struct Connection {
    std::shared_ptr<TSecureTransport> protocol;
    int64_t connectionOpenElapsedMilliseconds = 0;
  };

  bool AbortExistingOperationsAndCloseConnectionIfRequested();
  void EnqueueNewOperations();
  void ProcessOperations();
  void CompleteOperation();
  bool RepeatOperationIfBrokenPipe(const std::shared_ptr<ThriftOperation>& op,
                                   const Failure& failure);
  bool RepeatOperationIfIOException(const std::shared_ptr<ThriftOperation>& op,
                                    const Failure& failure);
  void MakeCurrent(const std::shared_ptr<ThriftOperation>& op);
  void OpenConnection();
  void CloseConnection();
  // The worker's part of an opening: the transport made on the main thread is opened and
  // timed. Static, so that the task holds nothing of the client.
  static std::shared_ptr<Connection> CreateAndOpenNewConnection(
      const std::shared_ptr<TSecureTransport>& protocol);
  void SetAbort(Failure failure);

  int32_t keepAlive_ = 50;
  int32_t readTimeout_ = 60000;
  int32_t writeTimeout_ = 60000;
  int32_t connectionTimeout_ = 60000;

  std::atomic<int32_t> operationSequence_{0};
  // The work list and the current operation are the main thread's; the lock lets an Enqueue
  // on another thread look at them for its duplicate warning.
  mutable std::mutex workMutex_;
  std::list<std::shared_ptr<ThriftOperation>> operations_;
  std::shared_ptr<ThriftOperation> currentOperation_;
  std::mutex newNormalMutex_;
  std::deque<std::shared_ptr<ThriftOperation>> newNormalPriorityOperations_;
  std::mutex newHighMutex_;
  std::list<std::shared_ptr<ThriftOperation>> newHighPriorityOperations_;

  // The current operation is tried again no earlier than this (the pump's clock).
  double retryAt_ = 0;
  Clock clock_;
  std::atomic<bool> cancelled_{false};
  // The connection being opened on a worker, so that a cancel (or the destructor) can reach it.
  std::mutex openingMutex_;
  std::shared_ptr<TSecureTransport> opening_;
  double connectionLastUse_ = 0;  // the pump's clock
  std::shared_ptr<TSecureTransport> currentProtocol_;
  int retriesBadSocketConnection_ = 0;
  std::mutex abortMutex_;
  Failure abortException_;
  std::atomic<bool> sessionReplaced_{false};
  State state_ = State::ProcessOperations;
  Future<bool> futureConnectionClose_;
  Future<std::shared_ptr<Connection>> futureConnectionOpen_;
};
