#pragma once
// Blocking TCP and UDP sockets with time-outs, for worker threads.
//
// Every call that waits takes a time-out and throws SocketError when it passes, so a silent peer
// never holds a thread for ever. Sockets close when they are destroyed. A socket is used by one
// thread at a time.

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SocketError : public std::runtime_error {
 public:
  enum class Kind { Resolve, Connect, TimedOut, Closed, Io };
  SocketError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// One IPv4 or IPv6 address with its port.
class SocketAddress {
 public:
  SocketAddress() = default;
  SocketAddress(const sockaddr* address, socklen_t length);

  int Family() const { return storage_.ss_family; }
  uint16_t Port() const;
  std::string ToString() const;  // "1.2.3.4:123" or "[::1]:123"
  const sockaddr* Raw() const { return reinterpret_cast<const sockaddr*>(&storage_); }
  socklen_t Length() const { return length_; }

  // Same family, address and port.
  bool operator==(const SocketAddress& other) const;

 private:
  sockaddr_storage storage_{};
  socklen_t length_ = 0;
};

// The addresses of `host` (a name or a numeric address) for `port`, of the given socket type
// (SOCK_STREAM or SOCK_DGRAM), in the resolver's order. Throws SocketError(Resolve) when there
// are none.
std::vector<SocketAddress> Resolve(const std::string& host, uint16_t port, int socketType);

using Timeout = std::chrono::milliseconds;

class TcpSocket {
 public:
  // Connects to the first address of `host` that answers within `timeout` each.
  static TcpSocket Connect(const std::string& host, uint16_t port, Timeout timeout);
  // The same over addresses resolved already; `host` names them in errors. Setting `cancel`
  // from another thread ends the wait early with SocketError(Io).
  static TcpSocket Connect(const std::vector<SocketAddress>& addresses, const std::string& host,
                           Timeout timeout, const std::atomic<bool>* cancel = nullptr);

  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  ~TcpSocket();

  void SendAll(std::string_view bytes, Timeout timeout);
  // Exactly `count` bytes. Throws SocketError(Closed) when the peer closes first.
  std::string ReceiveExactly(size_t count, Timeout timeout);
  // What is there, at least one byte and at most `limit`; empty once the peer has closed.
  std::string ReceiveSome(size_t limit, Timeout timeout);
  // Ends the connection; a thread blocked in this socket wakes with an error.
  void Shutdown();

 private:
  TcpSocket(int fd, SocketAddress peer) : fd_(fd), peer_(peer) {}
  int fd_ = -1;
  SocketAddress peer_;
};

class UdpSocket {
 public:
  // An unbound socket of `family` (AF_INET or AF_INET6).
  explicit UdpSocket(int family);
  // A socket bound to `address` (port 0 picks a free one); for tests and servers.
  static UdpSocket Bind(const SocketAddress& address);

  UdpSocket(UdpSocket&& other) noexcept;
  UdpSocket& operator=(UdpSocket&& other) noexcept;
  ~UdpSocket();

  void SendTo(const SocketAddress& to, std::string_view datagram);

  struct Datagram {
    std::string bytes;
    SocketAddress from;
    bool truncated = false;  // the datagram was longer than the limit
  };
  // The next datagram, cut at `limit` bytes. Throws SocketError(TimedOut) after `timeout`.
  Datagram Receive(size_t limit, Timeout timeout);

  SocketAddress LocalAddress() const;

 private:
  UdpSocket() = default;
  int fd_ = -1;
};

}  // namespace platform
