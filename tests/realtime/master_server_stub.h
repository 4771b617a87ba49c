#pragma once
// A small hole-punch master server on loopback for the peer-link tests: it introduces the two
// players of a token to each other, and relays their packets when they ask for the tunnel. The
// relay can lose, delay and repeat packets. Pumped by the test, on the test's thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/peer_host.h"

class MasterServerStub {
 public:
  MasterServerStub();
  ~MasterServerStub();

  uint16_t Port() const { return port_; }
  platform::PeerAddress Address() const { return platform::PeerAddress::Loopback(port_); }

  // Handles every datagram waiting, and releases delayed relay packets that are due.
  void Pump();

  // Requests seen so far.
  int introductionRequests = 0;
  int tunnelRequests = 0;
  // Introductions are not answered while set.
  bool silent = false;
  // Answers introduction requests with this token instead of the asked one, when set.
  std::string answerToken;

  // Relay faults, for the datagrams that carry `faultMark` followed by a number n (the first, if
  // a datagram carries several): those with n a multiple of `dropEvery` are lost, of
  // `repeatEvery` sent twice, of `delayEvery` held for `delayPumps` pumps. The fault falls on
  // what the test sent, whatever else the peers send by the clock (acknowledgements, pings,
  // resends), which passes untouched.
  std::vector<uint8_t> faultMark;
  int dropEvery = 0;
  int repeatEvery = 0;
  int delayEvery = 0;
  int delayPumps = 0;
  int relayed = 0;
  int dropped = 0;
  // The marked numbers of the datagrams passed on at once, in the order they went.
  std::vector<int> passedAtOnce;
  // The marked numbers of every datagram the relay sent on (at once, repeated, or late), in the
  // order they went.
  std::vector<int> forwarded;

 private:
  struct Pair {
    std::vector<platform::PeerAddress> members;  // in order of arrival; the first connects
  };
  struct Delayed {
    std::vector<uint8_t> bytes;
    std::vector<int> marked;
    platform::PeerAddress to;
    int pumpsLeft;
  };
  void SendTo(const platform::PeerAddress& to, const std::vector<uint8_t>& bytes);
  void Introduce(Pair& pair, const std::string& token, const platform::PeerAddress& asker,
                 bool tunnel);
  void Relay(const platform::PeerAddress& from, std::vector<uint8_t> bytes);
  // The numbers after `faultMark` in the datagram, in order.
  std::vector<int> MarkedNumbers(const std::vector<uint8_t>& bytes) const;

  int fd_ = -1;
  uint16_t port_ = 0;
  std::map<std::string, Pair> punch_;
  std::map<std::string, Pair> tunnel_;
  std::vector<Delayed> delayed_;
};
