#pragma once
// The datagrams exchanged with the hole-punch master server, outside the peer protocol.
//
// A client asks for an introduction to the other player of a match by the match token, either
// for a direct connection (punch-through) or through the server's relay. The server answers
// both players with the address to reach and which of the two connects. All integers are
// little-endian; readers check every length and drop anything malformed.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/peer_host.h"

namespace realtime::master {

// Longest token either side accepts.
constexpr size_t kMaxTokenBytes = 256;

// "Introduce me to the other player of `token`", for punch-through.
std::vector<uint8_t> WriteIntroductionRequest(const std::string& token);
std::optional<std::string> ReadIntroductionRequest(std::span<const uint8_t> bytes);

// The relay's request: the token's byte count as 32 bits, then its UTF-8 bytes, nothing else.
std::vector<uint8_t> WriteTunnelRequest(const std::string& token);
std::optional<std::string> ReadTunnelRequest(std::span<const uint8_t> bytes);

struct Introduction {
  platform::PeerAddress
      peer;                // where the other player is reached (the relay itself when tunnelled)
  bool initiator = false;  // this side connects; the other waits for it
  std::string token;
};
std::vector<uint8_t> WriteIntroduction(const Introduction& introduction);
std::optional<Introduction> ReadIntroduction(std::span<const uint8_t> bytes);

}  // namespace realtime::master
