/*
 * Stands in for a master server on a loopback UDP socket, pairing two peers that ask with the same
 * token. Each Pump first releases held datagrams, then drains the socket: requests go to
 * Introduce, everything else to Relay. Punched pairs are told each other's address, while
 * tunnelled pairs are told Address() and have their traffic passed on by Relay, with losses,
 * delays and repeats chosen by a number read from the payload. Nothing moves between calls to
 * Pump, so a test has to keep calling it.
 */
#include "master_server_stub.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "realtime/master_messages.h"

using platform::PeerAddress;

MasterServerStub::MasterServerStub() {
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  // The port stays zero, so the system picks a free one; getsockname below reads it back.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("master stub: cannot bind");
  }
  socklen_t length = sizeof address;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Pump reads until recvfrom fails, which on a blocking socket would hang once the queue is
  // empty.
  fcntl(fd_, F_SETFL, O_NONBLOCK);
}

MasterServerStub::~MasterServerStub() {
  close(fd_);
}

void MasterServerStub::SendTo(const PeerAddress& to, const std::vector<uint8_t>& bytes) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(to.host);
  address.sin_port = htons(to.port);
  sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

void MasterServerStub::Introduce(Pair& pair, const std::string& token, const PeerAddress& asker,
                                 bool tunnel) {
  // A repeated request adds no member but sends both introductions again, so a lost one can be
  // recovered by asking; a third address gets no answer.
  if (std::find(pair.members.begin(), pair.members.end(), asker) == pair.members.end()) {
    if (pair.members.size() >= 2) return;
    pair.members.push_back(asker);
  }
  if (pair.members.size() < 2 || silent) return;
  const std::string sent = answerToken.empty() ? token : answerToken;
  for (size_t i = 0; i < 2; ++i) {
    realtime::master::Introduction introduction;
    introduction.peer = tunnel ? Address() : pair.members[1 - i];
    // Exactly one side initiates: the one that asked first.
    introduction.initiator = i == 0;
    introduction.token = sent;
    SendTo(pair.members[i], realtime::master::WriteIntroduction(introduction));
  }
}

std::vector<int> MasterServerStub::MarkedNumbers(const std::vector<uint8_t>& bytes) const {
  std::vector<int> numbers;
  if (faultMark.empty()) return numbers;
  // The search stops one byte short of the end, so a mark it finds always has a number byte after
  // it.
  const auto last = bytes.end() - std::min(bytes.size(), size_t{1});
  for (auto at = bytes.begin();; ++at) {
    at = std::search(at, last, faultMark.begin(), faultMark.end());
    if (at >= last) break;
    numbers.push_back(*(at + static_cast<std::ptrdiff_t>(faultMark.size())));
  }
  return numbers;
}

void MasterServerStub::Relay(const PeerAddress& from, std::vector<uint8_t> bytes) {
  for (auto& [token, pair] : tunnel_) {
    if (pair.members.size() != 2) continue;
    const PeerAddress* to = from == pair.members[0]   ? &pair.members[1]
                            : from == pair.members[1] ? &pair.members[0]
                                                      : nullptr;
    if (!to) continue;
    const std::vector<int> marked = MarkedNumbers(bytes);
    const int n = marked.empty() ? -1 : marked.front();
    // Zero turns a fault off, and unmarked datagrams never match. Number 0 matches any non-zero k;
    // with k = 3 so do 3 and 6.
    auto every = [n](int k) { return n >= 0 && k > 0 && n % k == 0; };
    // Dropping is decided first: with dropEvery 3 and delayEvery 2, number 6 is lost, not delayed.
    if (every(dropEvery)) {
      ++dropped;
      return;
    }
    ++relayed;
    if (every(delayEvery)) {
      delayed_.push_back({std::move(bytes), marked, *to, delayPumps});
      return;
    }
    passedAtOnce.insert(passedAtOnce.end(), marked.begin(), marked.end());
    SendTo(*to, bytes);
    forwarded.insert(forwarded.end(), marked.begin(), marked.end());
    if (every(repeatEvery)) {
      SendTo(*to, bytes);
      forwarded.insert(forwarded.end(), marked.begin(), marked.end());
    }
    return;
  }
}

void MasterServerStub::Pump() {
  // Runs before the reads, so a datagram held with delayPumps 3 leaves at the start of the third
  // Pump after the one that received it.
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (--it->pumpsLeft <= 0) {
      SendTo(it->to, it->bytes);
      forwarded.insert(forwarded.end(), it->marked.begin(), it->marked.end());
      it = delayed_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<uint8_t> buffer(65536);
  for (;;) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), 0,
                               reinterpret_cast<sockaddr*>(&address), &length);
    if (n < 0) return;
    const PeerAddress from{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
    std::span<const uint8_t> bytes(buffer.data(), static_cast<size_t>(n));
    if (auto token = realtime::master::ReadIntroductionRequest(bytes)) {
      ++introductionRequests;
      Introduce(punch_[*token], *token, from, false);
    } else if (auto tunnelToken = realtime::master::ReadTunnelRequest(bytes)) {
      ++tunnelRequests;
      Introduce(tunnel_[*tunnelToken], *tunnelToken, from, true);
    } else {
      Relay(from, {bytes.begin(), bytes.end()});
    }
  }
}
