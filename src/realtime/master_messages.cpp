/*
 * Turns the master server's messages into bytes and back. Writers append fields to a vector;
 * readers move a Reader over the datagram in the same field order, give up at the first failed
 * read and finish with AtEnd, so extra bytes also refuse a message. Introduction messages open
 * with kMagic and a type byte, which the tunnel request leaves out.
 */
#include "realtime/master_messages.h"

#include <cstring>

namespace realtime::master {

namespace {

constexpr uint8_t kMagic[] = {'S', 'T', 'V', 'M'};
constexpr uint8_t kIntroductionRequest = 1;
constexpr uint8_t kIntroduction = 2;

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Makes no length check: Reader::Token reads back a token of 1 to kMaxTokenBytes bytes.
void PutToken(std::vector<uint8_t>& out, const std::string& token) {
  PutU32(out, static_cast<uint32_t>(token.size()));
  out.insert(out.end(), token.begin(), token.end());
}

// Reads forward through a datagram; every read fails once the bytes run out.
struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;

  bool Take(size_t n, const uint8_t** out) {
    // `at` never passes the size, so the subtraction cannot wrap, whereas `at + n` could for a
    // huge n.
    if (bytes.size() - at < n) return false;
    *out = bytes.data() + at;
    at += n;
    return true;
  }
  bool U8(uint8_t* v) {
    const uint8_t* p;
    if (!Take(1, &p)) return false;
    *v = *p;
    return true;
  }
  bool U16(uint16_t* v) {
    const uint8_t* p;
    // The bytes 0x90 0x1F give 0x1F90, which is 8080.
    if (!Take(2, &p)) return false;
    *v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
  }
  bool U32(uint32_t* v) {
    const uint8_t* p;
    // Each byte is widened before its shift, so a top byte of 0x80 or more does not reach the sign
    // bit of an int.
    if (!Take(4, &p)) return false;
    *v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
  }
  bool Token(std::string* token) {
    uint32_t size;
    const uint8_t* p;
    // The size is checked before the bytes are taken, so a false length cannot cause a large
    // allocation.
    if (!U32(&size) || size == 0 || size > kMaxTokenBytes || !Take(size, &p)) return false;
    token->assign(reinterpret_cast<const char*>(p), size);
    return true;
  }
  bool Header(uint8_t type) {
    const uint8_t* p;
    uint8_t t;
    return Take(sizeof kMagic, &p) && std::memcmp(p, kMagic, sizeof kMagic) == 0 && U8(&t) &&
           t == type;
  }
  bool AtEnd() const { return at == bytes.size(); }
};

std::vector<uint8_t> Header(uint8_t type) {
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  out.push_back(type);
  return out;
}

}  // namespace

std::vector<uint8_t> WriteIntroductionRequest(const std::string& token) {
  auto out = Header(kIntroductionRequest);
  PutToken(out, token);
  return out;
}

std::optional<std::string> ReadIntroductionRequest(std::span<const uint8_t> bytes) {
  Reader r{bytes};
  std::string token;
  if (!r.Header(kIntroductionRequest) || !r.Token(&token) || !r.AtEnd()) return std::nullopt;
  return token;
}

std::vector<uint8_t> WriteTunnelRequest(const std::string& token) {
  std::vector<uint8_t> out;
  PutToken(out, token);
  return out;
}

std::optional<std::string> ReadTunnelRequest(std::span<const uint8_t> bytes) {
  Reader r{bytes};
  std::string token;
  if (!r.Token(&token) || !r.AtEnd()) return std::nullopt;
  return token;
}

std::vector<uint8_t> WriteIntroduction(const Introduction& introduction) {
  auto out = Header(kIntroduction);
  out.push_back(introduction.initiator ? 1 : 0);
  PutU32(out, introduction.peer.host);
  out.push_back(static_cast<uint8_t>(introduction.peer.port));
  out.push_back(static_cast<uint8_t>(introduction.peer.port >> 8));
  PutToken(out, introduction.token);
  return out;
}

std::optional<Introduction> ReadIntroduction(std::span<const uint8_t> bytes) {
  Reader r{bytes};
  Introduction out;
  uint8_t flags;
  // The flag byte is 0 or 1; other values refuse the message instead of counting as true.
  if (!r.Header(kIntroduction) || !r.U8(&flags) || flags > 1 || !r.U32(&out.peer.host) ||
      !r.U16(&out.peer.port) || !r.Token(&out.token) || !r.AtEnd()) {
    return std::nullopt;
  }
  // Port 0 cannot be connected to, so an otherwise well-formed introduction with it is dropped.
  if (out.peer.port == 0) return std::nullopt;
  out.initiator = flags == 1;
  return out;
}

}  // namespace realtime::master
