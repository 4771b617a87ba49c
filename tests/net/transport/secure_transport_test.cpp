/*
 * Tests the encrypted channel from its parts upward. The ciphers, the packing and the session
 * lifetime are checked alone, then TSecureTransport runs over ScriptStream, whose answers are
 * built in advance with a fixed secret, and last it talks to a live TestServer through Link. A
 * Context holds the secret, the session id and the sequence counter and can outlive a transport,
 * which is how a session is resumed on a new connection. The scripted tests set the session before
 * Open, so their scripts begin with the answer to a resume.
 */
#include "net/transport/secure_transport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

#include "net/test_server.h"
#include "net/transport/crypto.h"
#include "net/transport/lz4.h"
#include "net/transport/socket_stream.h"
#include "net/transport/transport_exception.h"

namespace {

using transport::Context;

std::string Hex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: a byte such as 0xbb would otherwise be negative where char is
  // signed and index before the table. Here it gives d[11] twice, "bb".
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// A context whose clock the test moves.
class TestContext : public Context {
 public:
  // Stands still until a test assigns to it, so that a lifetime can be checked to the millisecond.
  transport::TimePoint now = transport::Clock::now();
  transport::TimePoint Now() const override { return now; }
};

// A connection that records what is written and answers from a script.
class ScriptStream : public ByteStream {
 public:
  std::string written;
  std::string toRead;
  size_t readPos = 0;
  bool open = false;
  void Open() override { open = true; }
  bool IsOpen() const override { return open; }
  void Close() override { open = false; }
  void ReadExact(char* out, size_t size) override {
    // A read is all or nothing: when too few bytes are left it throws and leaves readPos alone.
    // readPos never passes the end, so the subtraction cannot wrap.
    if (toRead.size() - readPos < size)
      throw TransportException(TransportException::Kind::EndOfFile,
                               "Cannot read, Remote side has closed");
    std::memcpy(out, toRead.data() + readPos, size);
    readPos += size;
  }
  void Write(std::string_view bytes) override { written.append(bytes); }
};

// The frame length as three bytes, highest first: 0x200001 becomes 20 00 01. Only the low 24 bits
// of n survive.
std::string Size3(size_t n) {
  return {static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

// Two halves of 16 bytes with crossed roles: the client's frames are encrypted under the first
// half and sealed with the second, the server's the other way round.
const std::string kSecret = std::string("0123456789abcdef") + "FEDCBA9876543210";

// A server frame sealed with the server half of the secret, as the peer makes it.
std::string ServerFrame(std::string_view packed, const std::string& secret = kSecret) {
  // The body is a 16-byte MAC, a 16-byte IV and the ciphertext, with the MAC taken over the IV and
  // the ciphertext. Five packed bytes thus give a body of 37. The caller does the packing, so a
  // test can also seal contents that are not a valid answer.
  std::string iv = Crypto::GetRandomBytes(16);
  std::string key = TSecureTransport::KeyHash(std::string_view(secret).substr(16, 16), iv);
  std::string sealed = iv + Crypto::RC4(512, key, packed, 0, packed.size());
  std::string body = Crypto::HmacMd5(secret.substr(0, 16), sealed) + sealed;
  return Size3(body.size()) + body;
}

struct Scripted {
  std::shared_ptr<TestContext> context = std::make_shared<TestContext>();
  // Borrowed: the transport owns the stream, so this pointer is good only as long as the transport
  // lives.
  ScriptStream* stream;
  std::unique_ptr<TSecureTransport> transport;
  explicit Scripted(std::string answers, size_t maxLength = 0x200000) {
    // With a secret and a session id already in the context, the transport resumes instead of
    // making a full handshake, which would need a server key.
    context->SetChannelSecret(kSecret);
    context->SetSessionId("session-id");
    auto s = std::make_unique<ScriptStream>();
    stream = s.get();
    stream->toRead = std::move(answers);
    transport = std::make_unique<TSecureTransport>(std::move(s), context, 8192, maxLength);
    transport->Open();
  }
  // The plaintext of the last client frame the transport sent (after any resume header).
  std::string LastPlaintext(size_t headerBytes) const {
    // Everything after the size and the header is taken as one body, so this works only while a
    // single client frame has been written.
    std::string_view body = std::string_view(stream->written).substr(3 + headerBytes);
    std::string key =
        TSecureTransport::KeyHash(std::string_view(kSecret).substr(0, 16), body.substr(16, 16));
    EXPECT_EQ(Crypto::HmacMd5(kSecret.substr(16, 16), body.substr(16)), body.substr(0, 16));
    // The ciphertext starts at 32, behind the MAC and the IV. The result still has the sequence
    // bytes and the packing marker in front of the payload.
    return Crypto::RC4(512, key, body, 32, body.size() - 32);
  }
};

// The answer that accepts a resume: a frame of one byte, status 1.
const std::string kResumed = Size3(1) + std::string(1, '\x01');

}  // namespace

TEST(CryptoTest, PublishedVectorsAndLimits) {
  // RC4 with drop 0 is the published cipher ("Key" / "Plaintext").
  EXPECT_EQ(Hex(Crypto::RC4(0, "Key", "Plaintext", 0, 9)), "bbf316e8d940af0ad3");
  EXPECT_EQ(*Crypto::SHA1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(*Crypto::MD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_FALSE(Crypto::SHA1("").has_value());
  EXPECT_THROW(Crypto::RC4(512, "", "x", 0, 1), std::invalid_argument);
  EXPECT_THROW(Crypto::RC4(512, std::string(257, 'k'), "x", 0, 1), std::invalid_argument);
  // One byte into a two-byte input only one byte is left, so a length of 2 is out of range.
  EXPECT_THROW(Crypto::RC4(512, "k", "xy", 1, 2), std::invalid_argument);
  EXPECT_THROW(Crypto::DeriveSecret("r", "1234567", 4, 32), std::invalid_argument);
  // Both offsets point at "bc", so two bytes match. In the next line offset 3 of "abcd" leaves
  // only one byte, which has to count as unequal and not read past the end.
  EXPECT_TRUE(Crypto::SignatureEqual("abcd", 1, "xbc", 1, 2));
  EXPECT_FALSE(Crypto::SignatureEqual("abcd", 3, "xbc", 1, 2));
  EXPECT_TRUE(Crypto::SignatureEqual("", 0, "", 0, 0));
}

TEST(CryptoTest, RC4VariantRestartsIndexesAfterTheDrop) {
  // The drop-512 variant equals RC4 over a 512-byte prefix only in i, not in j: the two
  // key streams must differ although they start from the same permutation.
  std::string zeros(64, '\0');
  // Encrypting zeros gives the bare key stream. Cutting the first 512 bytes leaves bytes 512 to
  // 575 of it, to set against the 64 bytes of the variant.
  std::string published = Crypto::RC4(0, "key", std::string(512, '\0') + zeros, 0, 576).substr(512);
  EXPECT_NE(Crypto::RC4(512, "key", zeros, 0, 64), published);
}

TEST(PackingTest, ThresholdVarintAndRefusals) {
  EXPECT_EQ(LZ4::Compress(""), std::string(1, '\0'));
  std::string small(127, 'a');
  // Up to 127 bytes go out as they are behind a zero byte. From 128 on the block is compressed and
  // begins with its unpacked length as a varint: 128 is 80 01, seven low bits of zero with the
  // continuation bit, then 1.
  EXPECT_EQ(LZ4::Compress(small), std::string(1, '\0') + small);
  std::string big(128, 'a');
  std::string packed = LZ4::Compress(big);
  EXPECT_EQ(packed.substr(0, 2), "\x80\x01");
  EXPECT_EQ(LZ4::Decompress(packed), big);
  std::string random = Crypto::GetRandomBytes(200 << 10);
  EXPECT_EQ(LZ4::Decompress(LZ4::Compress(random)), random);

  // In the table, 80 80 80 80 01 states 2^28 bytes, and 90 01 states 144 over a block that unpacks
  // to 128. Each must throw, because the length comes from the peer and cannot be relied on before
  // the block is unpacked.
  struct Case {
    const char* name;
    std::string packed;
  } refused[] = {
      {"six-byte varint", "\x80\x80\x80\x80\x80\x01" + std::string(8, 'x')},
      {"cut-short varint", "\x80"},
      {"length above the cap", "\x80\x80\x80\x80\x01" + std::string(8, 'x')},
      {"block shorter than stated", "\x90\x01" + packed.substr(2)},
      {"garbage block", std::string("\x20") + std::string(10, '\xff')},
  };
  for (const auto& c : refused)
    EXPECT_THROW(LZ4::Decompress(c.packed), std::runtime_error) << c.name;
}

TEST(ContextTest, SessionLifetimeIsInclusive) {
  TestContext c;
  EXPECT_FALSE(c.SessionValid());
  c.SetChannelSecret(kSecret);
  c.SetSessionId("id");
  EXPECT_TRUE(c.SessionValid());
  auto start = c.now;
  // At exactly 1800 seconds the session still counts; one millisecond later, below, it does not.
  c.now = start + std::chrono::seconds(1800);
  EXPECT_TRUE(c.SessionValid());
  c.now = start + std::chrono::milliseconds(1800001);
  EXPECT_FALSE(c.SessionValid());
  // Moves the counter off zero, so that the check after Clear proves a reset.
  c.SequenceIncrementAndGet();
  c.Clear();
  EXPECT_EQ(c.SessionSequence(), 0);
  EXPECT_FALSE(c.TimeSessionCreated().has_value());
  EXPECT_FALSE(c.ContainsSession());
}

TEST(SecureTransportTest, ResumeFrameCarriesHeaderSessionAndSequence) {
  Scripted t(kResumed + ServerFrame(std::string(1, '\0') + "pong"));
  t.context->SetSessionSequence(65536);
  t.transport->Write("ping");
  t.transport->Flush();
  // Bytes 0 to 2 are the frame size, so the header byte is at 3 and the ten characters of the
  // session id follow it. That makes the 11 header bytes passed to LastPlaintext.
  EXPECT_EQ(t.stream->written[3], '\x21');
  EXPECT_EQ(t.stream->written.substr(4, 10), "session-id");
  // The counter returned 65,537: its low 16 bits are 00 01.
  EXPECT_EQ(t.LastPlaintext(11), std::string("\x00\x01\x00ping", 7));
  char got[4];
  t.transport->ReadAll(got, 4);
  EXPECT_EQ(std::string(got, 4), "pong");
  EXPECT_EQ(t.transport->State(), TSecureTransport::ChannelState::Negotiated);
}

TEST(SecureTransportTest, ServerFramesAreCheckedBeforeUse) {
  std::string good = ServerFrame(std::string(1, '\0') + "ok");
  std::string tampered = good;
  // Past the 3 size bytes and the 16 of the MAC, index 20 of the body is the fifth byte of the IV.
  tampered[3 + 20] ^= 1;  // one bit of the IV
  // The 33 bytes left out are the MAC, the IV and the zero marker, so the sealed body comes to
  // exactly 0x200000, the largest size accepted.
  std::string limitBody = std::string(1, '\0') + std::string(0x200000 - 33, 'z');
  // A frame with room for its MAC is held to its seal first; one that arrived whole and is too
  // short to carry an answer (no room for a MAC, an IV and a packed byte) is unreadable.
  std::string partIv = "01234567";
  std::string sealedPartIv = Crypto::HmacMd5(kSecret.substr(0, 16), partIv) + partIv;
  struct Case {
    const char* name;
    std::string frame;
    std::string message;  // empty: accepted
    bool unreadable = false;
  } cases[] = {
      {"empty frame", Size3(0), "Illegal frame size: 0"},
      {"over the limit", Size3(0x200001), "Illegal frame size: 2097153"},
      {"too short for a MAC", Size3(10) + std::string(10, '\1'), "Frame too short: 10", true},
      {"unsealed, too short for an IV", Size3(20) + std::string(20, '\1'),
       "Signature verification failed."},
      {"sealed, too short for an IV", Size3(24) + sealedPartIv, "Frame too short: 24", true},
      {"sealed, nothing packed", ServerFrame(""), "Frame too short: 32", true},
      {"changed IV", tampered, "Signature verification failed."},
      {"foreign secret", ServerFrame(std::string("\0x", 2), std::string(32, 'q')),
       "Signature verification failed."},
      {"at the limit", ServerFrame(limitBody), ""},
  };
  for (const auto& c : cases) {
    Scripted t(kResumed + c.frame);
    t.transport->Write("x");
    // Flush reads only the resume status, so the frame under test is first looked at by ReadAll.
    t.transport->Flush();
    char byte;
    if (c.message.empty()) {
      EXPECT_NO_THROW(t.transport->ReadAll(&byte, 1)) << c.name;
      continue;
    }
    try {
      t.transport->ReadAll(&byte, 1);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const TransportException& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
      EXPECT_EQ(e.AnswerUnreadable(), c.unreadable) << c.name;
    }
  }
}

TEST(SecureTransportTest, ResumeRefusalsClearTheSession) {
  struct Case {
    std::string status;
    TransportException::Session session;
  } cases[] = {
      {Size3(1) + "\x02", TransportException::Session::NotFound},
      {Size3(1) + "\x03", TransportException::Session::InvalidatedByConcurrentAccess},
      {Size3(2) + "\x01\x01", TransportException::Session::NotFound},
  };
  for (const auto& c : cases) {
    Scripted t(c.status);
    t.transport->Write("x");
    try {
      // The refusal has to come out of Flush, before the caller starts waiting for an answer.
      t.transport->Flush();
      ADD_FAILURE() << "resume accepted";
    } catch (const TransportException& e) {
      EXPECT_EQ(e.GetSession(), c.session) << e.what();
    }
    EXPECT_FALSE(t.context->ContainsSession());
  }
}

TEST(SecureTransportTest, AbandonedTransportLeavesTheSessionAlone) {
  Scripted t(kResumed);
  t.context->SetSessionSequence(5);
  t.transport->Abandon();
  t.transport->Write("x");
  EXPECT_THROW(t.transport->Flush(), TransportException);
  // The counter lives in the context, which other transports may share, so the refused flush must
  // not use up a number.
  EXPECT_EQ(t.context->SessionSequence(), 5);
}

// -- Against the test server ---------------------------------------------------------------

namespace {

// Operation bytes of the test server: the echo answers with the payload reversed and "!" added,
// the other opens a session for a user and answers with its 16-byte id.
constexpr char kEcho = '\xff';
constexpr char kOpenSession = '\xfe';

struct Link {
  std::shared_ptr<Context> context;
  std::unique_ptr<TSecureTransport> transport;

  // Passing the context of an earlier link carries its secret and session over to this connection;
  // without one the link starts fresh.
  Link(const TestServer& server, std::shared_ptr<Context> shared = nullptr, int timeoutMs = 5000) {
    context = shared ? shared : std::make_shared<Context>();
    context->PublicKey = server.PublicKey();
    transport = std::make_unique<TSecureTransport>(
        std::make_unique<SocketStream>("127.0.0.1", server.Port(), timeoutMs, timeoutMs, timeoutMs),
        context, 8192, 0x200000);
    transport->Open();
  }
  // The answer length must be exact: ReadAll waits for that many bytes, and any left over would be
  // read by the next exchange.
  std::string Exchange(char op, std::string_view payload, size_t answer) {
    transport->Write(std::string(1, op));
    transport->Write(payload);
    transport->Flush();
    std::string out(answer, '\0');
    transport->ReadAll(out.data(), answer);
    return out;
  }
  std::string OpenSession(uint64_t user) {
    std::string id(8, '\0');
    // The user id goes out highest byte first: 7 becomes seven zero bytes and then 07.
    for (int i = 0; i < 8; ++i) id[7 - i] = static_cast<char>(user >> (8 * i));
    std::string sid = Exchange(kOpenSession, id, 16);
    context->SetSessionId(sid);
    return sid;
  }
};

std::string Reversed(std::string s) {
  return {s.rbegin(), s.rend()};
}

}  // namespace

TEST(SecureTransportServerTest, HandshakeAndPayloadsOfEverySize) {
  TestServer server;
  Link link(server);
  // The operation byte adds one to each message, so 126 and 127 make 127 and 128 bytes, the two
  // sides of the compression threshold.
  for (size_t size :
       {size_t{0}, size_t{1}, size_t{126}, size_t{127}, size_t{5000}, size_t{200 << 10}}) {
    std::string payload = Crypto::GetRandomBytes(size);
    EXPECT_EQ(link.Exchange(kEcho, payload, size + 1), Reversed(payload) + "!") << size;
  }
  auto stats = server.Control("stats");
  // One handshake for all the sizes shows that the exchanges share one channel.
  EXPECT_EQ(stats["handshakes"], 1);
  EXPECT_EQ(stats["bad_sequence"], 0);
}

TEST(SecureTransportServerTest, ResumeOnANewConnectionAndTakeOver) {
  TestServer server;
  auto context = std::make_shared<Context>();
  {
    // The inner scope closes the first connection before the next one opens; only the context
    // keeps the session.
    Link first(server, context);
    first.OpenSession(7);
  }
  Link resumed(server, context);
  EXPECT_EQ(resumed.Exchange(kEcho, "abc", 4), "cba!");
  EXPECT_EQ(server.Control("stats")["resumes"], 1);

  // Another device opens a session for the same player: ours is taken over.
  Link other(server);
  other.OpenSession(7);
  Link late(server, context);
  try {
    late.Exchange(kEcho, "abc", 4);
    ADD_FAILURE() << "a taken-over session resumed";
  } catch (const TransportException& e) {
    EXPECT_EQ(e.GetSession(), TransportException::Session::InvalidatedByConcurrentAccess);
  }
  EXPECT_FALSE(context->ContainsSession());
}

TEST(SecureTransportServerTest, PeerFaultsSurfaceAsTransportFailures) {
  struct Case {
    const char* fault;
    std::string message;
  } cases[] = {
      {"tamper", "Signature verification failed."},
      {"oversize", "Illegal frame size: 2097153"},
      {"short_frame", "Signature verification failed."},
      {"tiny_frame", "Frame too short: 8"},
      {"bare_seal", "Frame too short: 32"},
      {"nonce_length 0", "Invalid Server Nonce Length"},
      {"nonce_length 4", "Invalid Server Nonce Length"},
      {"nonce_length 65", "Invalid Server Nonce Length"},
      {"bad_pack", "LZ4 block is corrupted, or invalid length has been given."},
      {"drop_on_handshake", "Cannot read, Remote side has closed"},
      {"drop_before_response", "Cannot read, Remote side has closed"},
      {"drop_mid_response", "Cannot read, Remote side has closed"},
  };
  for (const auto& c : cases) {
    // A new server for each case keeps one fault from reaching into the next.
    TestServer server;
    server.Control(std::string("fault ") + c.fault);
    // Built outside the try block: opening must succeed even with a handshake fault set, since the
    // handshake takes place in the first exchange.
    Link link(server);
    try {
      link.Exchange(kEcho, "abc", 4);
      ADD_FAILURE() << c.fault << " went unnoticed";
    } catch (const TransportException& e) {
      EXPECT_EQ(e.what(), c.message) << c.fault;
    }
  }
  TestServer server;
  server.Control("fault nonce_length 64");
  Link link(server);
  EXPECT_EQ(link.Exchange(kEcho, "abc", 4), "cba!");
  server.Control("fault nonce_length 8");
  // The nonce is exchanged once per connection, so the new length needs a new link. With 4 and 65
  // refused above, 8 and 64 are accepted.
  Link shortest(server);
  EXPECT_EQ(shortest.Exchange(kEcho, "abc", 4), "cba!");
}

TEST(SecureTransportServerTest, AnAnswerSpreadOverTwoFramesReadsAsOne) {
  TestServer server;
  Link link(server);
  server.Control("fault split");
  EXPECT_EQ(link.Exchange(kEcho, "abcdef", 7), "fedcba!");
  // The next answer starts with a frame of its own.
  EXPECT_EQ(link.Exchange(kEcho, "xy", 3), "yx!");
}

TEST(SecureTransportServerTest, CancelWakesTheWorkerWaitingForAnAnswer) {
  TestServer server;
  server.Control("fault silent");
  // A read time-out far beyond the test: only the cancel can end the wait.
  Link link(server, nullptr, 600000);
  // Written by the worker and read only after the join, so it needs no lock.
  std::optional<TransportException::Kind> ended;
  std::thread worker([&] {
    try {
      link.Exchange(kEcho, "abc", 4);
    } catch (const TransportException& e) {
      ended = e.GetKind();
    }
  });
  // Waits until the server has counted the request, so that the cancel meets a worker whose
  // message is already out and not one still in the handshake.
  while (server.Control("stats")["requests"].size() < 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  link.transport->Cancel();
  worker.join();
  ASSERT_TRUE(ended);
  EXPECT_EQ(*ended, TransportException::Kind::EndOfFile);
}
