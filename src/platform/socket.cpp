/*
 * Builds calls with deadlines on top of non-blocking descriptors. TCP transfers and the UDP
 * receive try the system call first and wait in poll only when it would block, so data already
 * there is returned even with no time left. Host names become addresses through the resolver, and
 * a TCP connect goes through them in order until one is reached. Each socket object owns one
 * descriptor, with -1 marking an object that has none, and failures leave as SocketError with a
 * kind the caller can branch on.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Waits until `fd` is ready for `events` or the deadline passes.
void WaitFor(int fd, short events, Clock::time_point deadline, const char* what,
             const std::atomic<bool>* cancel = nullptr) {
  // Each turn works out the remaining time afresh, so signals and finished slices do not lengthen
  // the wait as a whole.
  for (;;) {
    if (cancel && cancel->load())
      throw SocketError(SocketError::Kind::Io, std::string(what) + " cancelled");
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Zero makes poll look once without waiting; a negative number would make it wait for ever.
    if (left.count() < 0) left = std::chrono::milliseconds(0);
    // With a cancel flag, in slices short enough that the flag is seen at once.
    auto slice = cancel ? std::min(left, std::chrono::milliseconds(50)) : left;
    pollfd entry{fd, events, 0};
    int ready = ::poll(&entry, 1, static_cast<int>(slice.count()));
    // Errors and hang-ups also count as ready, so this is no proof of success: the caller learns
    // the outcome from its next system call.
    if (ready > 0) return;
    // An expired slice is not yet a time-out. With a cancel flag and 120 ms left, the waits are
    // about 50, 50 and 20 ms, and only the last, where the slice equals what is left, ends in the
    // error below.
    if (ready == 0 && slice < left) continue;
    if (ready == 0)
      throw SocketError(SocketError::Kind::TimedOut, std::string(what) + " timed out");
    if (errno != EINTR) throw SocketError(SocketError::Kind::Io, ErrnoText(what));
  }
}

// Non-blocking mode leaves all waiting to WaitFor, where the deadline is kept; close-on-exec keeps
// the descriptor out of programs this process starts.
int OpenSocket(int family, int type) {
  int fd = ::socket(family, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw SocketError(SocketError::Kind::Io, ErrnoText("socket"));
  return fd;
}

// Resets the caller's variable as well, since the system may soon give the same number to another
// file, which a second close would then hit.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

SocketAddress::SocketAddress(const sockaddr* address, socklen_t length) {
  length_ = std::min<socklen_t>(length, sizeof storage_);
  std::memcpy(&storage_, address, length_);
}

uint16_t SocketAddress::Port() const {
  if (Family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
  if (Family() == AF_INET6) {
    return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port);
  }
  return 0;
}

std::string SocketAddress::ToString() const {
  char text[INET6_ADDRSTRLEN] = "?";
  if (Family() == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr, text,
                sizeof text);
    return std::string(text) + ":" + std::to_string(Port());
  }
  if (Family() == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr, text,
                sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(Port());
  }
  return "?";
}

// Compares field by field instead of the whole storage, so padding and, for IPv6, the flow label
// and scope id play no part. An address of another family, such as a default-constructed one,
// equals nothing.
bool SocketAddress::operator==(const SocketAddress& other) const {
  if (Family() != other.Family() || Port() != other.Port()) return false;
  if (Family() == AF_INET) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in*>(&storage_)->sin_addr,
                       &reinterpret_cast<const sockaddr_in*>(&other.storage_)->sin_addr,
                       sizeof(in_addr)) == 0;
  }
  if (Family() == AF_INET6) {
    return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(&other.storage_)->sin6_addr,
                       sizeof(in6_addr)) == 0;
  }
  return false;
}

std::vector<SocketAddress> Resolve(const std::string& host, uint16_t port, int socketType) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type the resolver would list the same address once for each kind of socket.
  hints.ai_socktype = socketType;
  addrinfo* found = nullptr;
  int status = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (status != 0) {
    throw SocketError(SocketError::Kind::Resolve,
                      "cannot resolve " + host + ": " + ::gai_strerror(status));
  }
  std::vector<SocketAddress> addresses;
  for (auto* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET || entry->ai_family == AF_INET6) {
      addresses.emplace_back(entry->ai_addr, entry->ai_addrlen);
    }
  }
  ::freeaddrinfo(found);
  if (addresses.empty()) throw SocketError(SocketError::Kind::Resolve, "no address for " + host);
  return addresses;
}

// ---- TCP ----

TcpSocket TcpSocket::Connect(const std::string& host, uint16_t port, Timeout timeout) {
  return Connect(Resolve(host, port, SOCK_STREAM), host, timeout);
}

TcpSocket TcpSocket::Connect(const std::vector<SocketAddress>& addresses, const std::string& host,
                             Timeout timeout, const std::atomic<bool>* cancel) {
  std::string lastError = "no address";
  for (const auto& address : addresses) {
    int fd = OpenSocket(address.Family(), SOCK_STREAM);
    try {
      if (::connect(fd, address.Raw(), address.Length()) != 0) {
        // EINPROGRESS is the normal answer of a non-blocking connect. The deadline below starts
        // anew for each address, so three silent ones at 2000 ms each take about six seconds.
        if (errno != EINPROGRESS)
          throw SocketError(SocketError::Kind::Connect, ErrnoText("connect"));
        WaitFor(fd, POLLOUT, Clock::now() + timeout, "connect", cancel);
        // Being writable only means that the attempt is over. SO_ERROR holds its result, which is
        // copied into errno because ErrnoText takes its text from there.
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
          errno = error;
          throw SocketError(SocketError::Kind::Connect, ErrnoText("connect"));
        }
      }
      // Small writes go out at once instead of being held back to be merged with later ones.
      int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      return TcpSocket(fd, address);
    } catch (const SocketError& e) {
      ::close(fd);
      // Only the latest failure is kept for the final message. A cancelled wait lands here too; a
      // later address that has to wait then fails at its first look at the flag.
      lastError = address.ToString() + ": " + e.what();
    }
  }
  throw SocketError(SocketError::Kind::Connect,
                    "cannot connect to " + host + " (" + lastError + ")");
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), peer_(other.peer_) {}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    CloseFd(fd_);
    fd_ = std::exchange(other.fd_, -1);
    peer_ = other.peer_;
  }
  return *this;
}

TcpSocket::~TcpSocket() {
  CloseFd(fd_);
}

// One deadline covers the whole text, however many partial sends it takes. After an exception some
// of the bytes may already have gone out, and the caller is not told how many.
void TcpSocket::SendAll(std::string_view bytes, Timeout timeout) {
  auto deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into EPIPE, reported as Closed below;
    // otherwise SIGPIPE would by default end the process.
    ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(fd_, POLLOUT, deadline, "send");
    } else if (errno != EINTR) {
      auto kind =
          errno == EPIPE || errno == ECONNRESET ? SocketError::Kind::Closed : SocketError::Kind::Io;
      throw SocketError(kind, ErrnoText("send"));
    }
  }
}

std::string TcpSocket::ReceiveSome(size_t limit, Timeout timeout) {
  auto deadline = Clock::now() + timeout;
  std::string out(limit, '\0');
  for (;;) {
    ssize_t n = ::recv(fd_, out.data(), limit, 0);
    // Zero bytes is how recv reports an orderly close, and it becomes the empty string that
    // ReceiveExactly checks for.
    if (n >= 0) {
      out.resize(static_cast<size_t>(n));
      return out;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(fd_, POLLIN, deadline, "receive");
    } else if (errno == ECONNRESET) {
      throw SocketError(SocketError::Kind::Closed, ErrnoText("receive"));
    } else if (errno != EINTR) {
      throw SocketError(SocketError::Kind::Io, ErrnoText("receive"));
    }
  }
}

std::string TcpSocket::ReceiveExactly(size_t count, Timeout timeout) {
  auto deadline = Clock::now() + timeout;
  std::string out;
  out.reserve(count);
  // The request is never for zero bytes here, so an empty part can only mean that the peer closed.
  // For a count of 10, a first part of 4 makes the next request 6, which keeps bytes of a
  // following message unread.
  while (out.size() < count) {
    auto left = std::chrono::duration_cast<Timeout>(deadline - Clock::now());
    // Passes on what remains of the one deadline, so a peer that trickles single bytes cannot
    // stretch the call.
    std::string part = ReceiveSome(count - out.size(), std::max(left, Timeout(0)));
    if (part.empty()) {
      throw SocketError(SocketError::Kind::Closed, "connection closed by " + peer_.ToString());
    }
    out += part;
  }
  return out;
}

// Leaves the descriptor open and owned; closing it stays with the destructor.
void TcpSocket::Shutdown() {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

// ---- UDP ----

UdpSocket::UdpSocket(int family) : fd_(OpenSocket(family, SOCK_DGRAM)) {}

UdpSocket UdpSocket::Bind(const SocketAddress& address) {
  UdpSocket socket(address.Family());
  // If this throws, the local socket's destructor closes the descriptor.
  if (::bind(socket.fd_, address.Raw(), address.Length()) != 0) {
    throw SocketError(SocketError::Kind::Io, ErrnoText("bind " + address.ToString()));
  }
  return socket;
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
  if (this != &other) {
    CloseFd(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UdpSocket::~UdpSocket() {
  CloseFd(fd_);
}

// Does not wait: a full send buffer is thrown as an Io error, and only an interrupted call is
// repeated.
void UdpSocket::SendTo(const SocketAddress& to, std::string_view datagram) {
  for (;;) {
    ssize_t n = ::sendto(fd_, datagram.data(), datagram.size(), 0, to.Raw(), to.Length());
    if (n >= 0) return;
    if (errno != EINTR)
      throw SocketError(SocketError::Kind::Io, ErrnoText("send to " + to.ToString()));
  }
}

UdpSocket::Datagram UdpSocket::Receive(size_t limit, Timeout timeout) {
  auto deadline = Clock::now() + timeout;
  std::string bytes(limit, '\0');
  for (;;) {
    sockaddr_storage from{};
    socklen_t length = sizeof from;
    ssize_t n = ::recvfrom(fd_, bytes.data(), limit, MSG_TRUNC, reinterpret_cast<sockaddr*>(&from),
                           &length);
    if (n >= 0) {
      // MSG_TRUNC makes recvfrom return the datagram's real length, not the copied one. A datagram
      // of 1500 bytes with a limit of 512 gives n = 1500, so it is marked truncated and the text
      // is cut to 512.
      bool truncated = static_cast<size_t>(n) > limit;
      bytes.resize(std::min(static_cast<size_t>(n), limit));
      return {std::move(bytes), SocketAddress(reinterpret_cast<sockaddr*>(&from), length),
              truncated};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitFor(fd_, POLLIN, deadline, "receive");
    } else if (errno != EINTR) {
      throw SocketError(SocketError::Kind::Io, ErrnoText("receive"));
    }
  }
}

// After binding to port 0, this tells which port the system picked.
SocketAddress UdpSocket::LocalAddress() const {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
    throw SocketError(SocketError::Kind::Io, ErrnoText("getsockname"));
  }
  return SocketAddress(reinterpret_cast<sockaddr*>(&local), length);
}

}  // namespace platform
