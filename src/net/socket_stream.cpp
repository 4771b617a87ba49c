/*
 * Carries the byte stream over one TCP socket and reports lost connections and time-outs as
 * TransportException. Open creates the socket; ReadExact and Write then use it, each with its own
 * time-out, and refuse to run before it exists. Close shuts the socket down but keeps the object,
 * so a second Open is refused even after Close.
 */
#include "net/socket_stream.h"

#include <cstring>

#include "core/log.h"
#include "net/transport_exception.h"
#include "platform/socket.h"

using Kind = TransportException::Kind;

SocketStream::SocketStream(std::string host, uint16_t port, int connectTimeoutMillis,
                           int readTimeoutMillis, int writeTimeoutMillis)
    : host_(std::move(host)),
      port_(port),
      connectTimeout_(connectTimeoutMillis),
      readTimeout_(readTimeoutMillis),
      writeTimeout_(writeTimeoutMillis) {}

SocketStream::~SocketStream() = default;

void SocketStream::Open() {
  if (socket_) throw TransportException(Kind::AlreadyOpen, "Socket already connected");
  if (host_.empty()) throw TransportException(Kind::NotOpen, "Cannot open null host");
  if (port_ == 0) throw TransportException(Kind::NotOpen, "Cannot open without port");
  try {
    socket_ = std::make_unique<platform::TcpSocket>(
        platform::TcpSocket::Connect(host_, port_, platform::Timeout(connectTimeout_)));
  } catch (const platform::SocketError& e) {
    // A connect time-out is reported as Unknown, so TimedOut from this class means a read or a
    // write that ran out of time.
    if (e.kind() == platform::SocketError::Kind::TimedOut)
      throw TransportException(Kind::Unknown, "Connect timed out");
    throw;
  }
  if (socket_->Peer().Family() == AF_INET6)
    Log::Info("IPv6 addr found: " + socket_->Peer().ToString());
  // Reached only after a successful connect. When Connect throws, socket_ stays null, so Open can
  // be called again.
  open_ = true;
}

bool SocketStream::IsOpen() const {
  return open_;
}

void SocketStream::Close() {
  open_ = false;
  if (socket_) socket_->Shutdown();
}

void SocketStream::ReadExact(char* out, size_t size) {
  if (!socket_) throw TransportException(Kind::NotOpen, "Socket not open");
  try {
    // The bytes gather in a temporary string first, so a failed read leaves `out` untouched.
    std::string bytes = socket_->ReceiveExactly(size, platform::Timeout(readTimeout_));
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
