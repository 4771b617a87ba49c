/*
 * Runs one TCP connection for the transport above it, with a time limit on each step. Open
 * resolves the host, connects to the addresses it got and only then stores the socket; ReadExact
 * and Write need that socket and throw NotOpen before it exists. Cancel may come from another
 * thread at any point, so it raises a flag that resolving and connecting watch, and shuts down the
 * socket if there is one.
 */
#include "net/transport/socket_stream.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "core/log.h"
#include "net/transport/transport_exception.h"
#include "platform/socket.h"

using Kind = TransportException::Kind;

namespace {
// The host's addresses, waiting at most `timeout` for the resolver (or until `cancel` is set).
// A resolver that has not answered by then is left to finish on its own thread.
std::vector<platform::SocketAddress> ResolveWithin(const std::string& host, uint16_t port,
                                                   std::chrono::milliseconds timeout,
                                                   const std::atomic<bool>& cancel) {
  // The promise is shared and the host and port are copied because the detached thread may outlive
  // this call after a time-out or a cancel.
  auto answer = std::make_shared<std::promise<std::vector<platform::SocketAddress>>>();
  auto future = answer->get_future();
  std::thread([answer, host, port] {
    try {
      answer->set_value(platform::Resolve(host, port, SOCK_STREAM));
    } catch (...) {
      // An exception leaving the thread's function would end the process; stored here, it is
      // rethrown to the caller by future.get().
      answer->set_exception(std::current_exception());
    }
  }).detach();
  auto deadline = std::chrono::steady_clock::now() + timeout;
  // Waiting in slices of 50 ms lets a cancel be noticed long before the time-out. The deadline is
  // checked between slices, so a limit of 120 ms ends at about 150 ms.
  while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (cancel) throw TransportException(Kind::NotOpen, "Connection cancelled");
    if (std::chrono::steady_clock::now() >= deadline)
      throw TransportException(Kind::Unknown, "DNS resolve timed out");
  }
  return future.get();
}
}  // namespace

SocketStream::SocketStream(std::string host, uint16_t port, int connectTimeoutMillis,
                           int readTimeoutMillis, int writeTimeoutMillis)
    : host_(std::move(host)),
      port_(port),
      connectTimeout_(connectTimeoutMillis),
      readTimeout_(readTimeoutMillis),
      writeTimeout_(writeTimeoutMillis) {}

SocketStream::~SocketStream() = default;

void SocketStream::Open() {
  // Close shuts the socket down but keeps it, so a stream that was once connected cannot be opened
  // again.
  if (socket_) throw TransportException(Kind::AlreadyOpen, "Socket already connected");
  if (host_.empty()) throw TransportException(Kind::NotOpen, "Cannot open null host");
  if (port_ == 0) throw TransportException(Kind::NotOpen, "Cannot open without port");
  std::vector<platform::SocketAddress> addresses =
      ResolveWithin(host_, port_, std::chrono::milliseconds(connectTimeout_), cancelled_);
  // The resolver's order is kept: it already puts the addresses this host can reach first.
  auto v6 = std::find_if(addresses.begin(), addresses.end(),
                         [](const platform::SocketAddress& a) { return a.Family() == AF_INET6; });
  if (v6 != addresses.end()) Log::Info("IPv6 addr found: " + v6->ToString());
  std::unique_ptr<platform::TcpSocket> socket;
  try {
    // The connection is made into a local without holding the mutex, so a Cancel meanwhile does
    // not have to wait for it and reaches it through the flag.
    socket = std::make_unique<platform::TcpSocket>(platform::TcpSocket::Connect(
        addresses, host_, platform::Timeout(connectTimeout_), &cancelled_));
  } catch (const platform::SocketError& e) {
    // Tested before the error's kind, so a connect broken off by Cancel is reported as cancelled
    // whatever the socket said.
    if (cancelled_) throw TransportException(Kind::NotOpen, "Connection cancelled");
    if (e.kind() == platform::SocketError::Kind::TimedOut)
      throw TransportException(Kind::Unknown, "Connect timed out");
    throw;
  }
  std::lock_guard lock(socketMutex_);
  socket_ = std::move(socket);
  // A Cancel that came just before the lock found no socket to shut down. It sets its flag before
  // taking the mutex, so either this test sees the flag or Cancel finds the stored socket.
  if (cancelled_) {
    socket_->Shutdown();
    throw TransportException(Kind::NotOpen, "Connection cancelled");
  }
  open_ = true;
}

bool SocketStream::IsOpen() const {
  return open_;
}

void SocketStream::Close() {
  open_ = false;
  std::lock_guard lock(socketMutex_);
  // The object stays alive after the shutdown, as another thread may still be inside one of its
  // calls.
  if (socket_) socket_->Shutdown();
}

void SocketStream::Cancel() {
  cancelled_ = true;
  open_ = false;
  std::lock_guard lock(socketMutex_);
  if (socket_) socket_->Shutdown();
}

void SocketStream::ReadExact(char* out, size_t size) {
  if (!socket_) throw TransportException(Kind::NotOpen, "Socket not open");
  try {
    std::string bytes = socket_->ReceiveExactly(size, platform::Timeout(readTimeout_));
    // Copied only after the whole count has arrived, so a failed receive leaves the caller's
    // buffer untouched.
    std::memcpy(out, bytes.data(), size);
  } catch (const platform::SocketError& e) {
    using SK = platform::SocketError::Kind;
    if (e.kind() == SK::Closed)
      throw TransportException(Kind::EndOfFile, "Cannot read, Remote side has closed");
    if (e.kind() == SK::TimedOut) throw TransportException(Kind::TimedOut, e.what());
    throw;
  }
}

void SocketStream::Write(std::string_view bytes) {
  if (!socket_) throw TransportException(Kind::NotOpen, "Socket not open");
  try {
    socket_->SendAll(bytes, platform::Timeout(writeTimeout_));
  } catch (const platform::SocketError& e) {
    if (e.kind() == platform::SocketError::Kind::TimedOut)
      throw TransportException(Kind::TimedOut, e.what());
    throw TransportException(Kind::Unknown, std::string("Write failure: ") + e.what());
  }
}
