/*
 * Sends requests and receives answers as length-prefixed, enciphered and sealed frames over a
 * ByteStream. Write only collects bytes; Flush readies the channel, by a handshake or by resuming
 * the context's session, and sends them as one frame. The read methods then fetch an answer frame
 * when the buffer is used up, check its seal, decipher it and unpack it. The context outlives the
 * connection, and the changes made to it here go through Guarded, so that an abandoned transport
 * cannot alter a later session. Open must come first, and Flush before reading.
 */
#include "net/transport/secure_transport.h"

#include <algorithm>

#include "net/transport/crypto.h"
#include "net/transport/lz4.h"
#include "net/transport/transport_exception.h"

namespace {

using Kind = TransportException::Kind;

// A frame's length prefix: 3 bytes, most significant first.
void WriteFrameSize(std::string& out, size_t n) {
  // A body of 70000 bytes is 0x011170 and gets the prefix 01 11 70.
  out += static_cast<char>((n >> 16) & 0xff);
  out += static_cast<char>((n >> 8) & 0xff);
  out += static_cast<char>(n & 0xff);
}

// The low 16 bits of a request's sequence number, most significant first.
void WriteSequence(char* out, int32_t sequence) {
  // Higher bits are dropped, so sequence 65537 travels as 00 01.
  out[0] = static_cast<char>((sequence >> 8) & 0xff);
  out[1] = static_cast<char>(sequence & 0xff);
}

}  // namespace

TSecureTransport::TSecureTransport(std::unique_ptr<ByteStream> transport,
                                   std::shared_ptr<transport::Context> context,
                                   size_t initialCapacity, size_t maxLength)
    : maxLength_(maxLength),
      initialCapacity_(initialCapacity),
      context_(std::move(context)),
      transport_(std::move(transport)) {}

template <class F>
auto TSecureTransport::Guarded(F&& change) {
  // Shares its lock with Abandon: a change either finishes before Abandon returns or does not
  // happen at all. A worker that wakes late therefore cannot overwrite a session set in the
  // meantime.
  std::lock_guard lock(sessionMutex_);
  if (abandoned_) throw TransportException(Kind::Unknown, "Transport abandoned after a time-out");
  return change();
}

// Answers whether the current request had already taken its sequence number. False means that its
// payload will not go out, since that step throws from now on; true means only that it may have
// been sent.
bool TSecureTransport::Abandon() {
  std::lock_guard lock(sessionMutex_);
  abandoned_ = true;
  return payloadBegun_;
}

void TSecureTransport::Cancel() {
  // Abandons before waking the worker, so that the worker finds the context closed to it as soon
  // as its blocked call ends.
  Abandon();
  if (transport_) transport_->Cancel();
}

void TSecureTransport::Open() {
  transport_->Open();
  writeBuffer_.clear();
  writeBuffer_.reserve(initialCapacity_);
  // Connected means that this connection has neither agreed on a secret nor resumed a session yet;
  // the next Flush does one of the two.
  channelState_ = ChannelState::Connected;
}

void TSecureTransport::Close() {
  if (transport_) transport_->Close();
  // Swapping with an empty string gives up the buffer's memory, which clear() would normally keep.
  std::string().swap(writeBuffer_);
  std::string().swap(readBuffer_);
  readPosition_ = 0;
  channelState_ = ChannelState::Disconnected;
}

void TSecureTransport::Write(std::string_view bytes) {
  writeBuffer_.append(bytes);
}

char TSecureTransport::CreateClientHeaderWithFlags(int flags) {
  return static_cast<char>((CLIENT_VERSION << 4) | (flags & 0x0f));
}

// Builds the RC4 key of a single frame from half the channel secret and the frame's IV, so a fresh
// IV gives a fresh key. The three zero bytes also keep the input from being empty, which is why
// the MD5 result can be dereferenced unchecked.
std::string TSecureTransport::KeyHash(std::string_view secretHalf, std::string_view iv) {
  std::string input;
  input.reserve(3 + secretHalf.size() + iv.size());
  input += '\0';
  input.append(secretHalf);
  input += '\0';
  input.append(iv);
  input += '\0';
  return *Crypto::MD5Bytes(input);
}

void TSecureTransport::WriteFrame(std::string_view body) {
  std::string prefix;
  WriteFrameSize(prefix, body.size());
  transport_->Write(prefix);
  transport_->Write(body);
}

size_t TSecureTransport::ReadFrameSize() {
  unsigned char b[3];
  transport_->ReadExact(reinterpret_cast<char*>(b), 3);
  return (size_t{b[0]} << 16) | (size_t{b[1]} << 8) | b[2];
}

// Sends a random secret under the server's public key, takes a nonce back in clear and derives the
// channel secret from both, with the nonce as salt. The context gets the new secret only after all
// these steps have succeeded.
void TSecureTransport::NegotiateChannelSecretUsingHandshake() {
  std::string secret = Crypto::GetRandomBytes(CLIENT_SECRET_LENGTH);
  std::string frame(1, CreateClientHeaderWithFlags(CLIENT_FLAG_NONE));
  frame += Crypto::EncryptWithPublicKey(secret, context_->PublicKey);
  WriteFrame(frame);

  size_t length = ReadFrameSize();
  // Checked before the buffer is allocated, as a three-byte length can claim almost 16 MiB.
  if (length == 0 || length > MAX_NONCE_LENGTH)
    throw TransportException(Kind::Unknown, "Invalid Server Nonce Length");
  std::string nonce(length, '\0');
  transport_->ReadExact(nonce.data(), length);
  // The key derivation takes no salt shorter than 8 bytes: such a nonce is the server's fault
  // like any other wrong length, not a failure of the game.
  if (length < MIN_NONCE_LENGTH)
    throw TransportException(Kind::Unknown, "Invalid Server Nonce Length");
  std::string channel =
      Crypto::DeriveSecret(secret, nonce, CHANNEL_SECRET_DERIVE_ITERATIONS, CHANNEL_SECRET_LENGTH);
  Guarded([&] { context_->SetChannelSecret(std::move(channel)); });
  channelState_ = ChannelState::Negotiated;
}

std::string TSecureTransport::EncryptAndSign(std::string_view payload) {
  std::string body = CompressAndEncrypt(payload);
  std::string_view sealed = std::string_view(body).substr(MAC_LENGTH);
  std::string mac = Crypto::HmacMd5(context_->ClientMacKey(), sealed);
  // The MAC goes into the gap that CompressAndEncrypt left at the front. It covers the IV and the
  // enciphered bytes, so it has to be computed after them.
  std::copy(mac.begin(), mac.end(), body.data());
  return body;
}

std::string TSecureTransport::CompressAndEncrypt(std::string_view payload) {
  std::string packed = LZ4::Compress(payload);
  // Marking the payload as begun and taking its number form one locked step, so Abandon cannot
  // fall between them. The number stays used even if the write fails later.
  int32_t sequence = Guarded([&] {
    payloadBegun_ = true;
    return context_->SequenceIncrementAndGet();
  });
  std::string secret = context_->ChannelSecret();
  std::string iv = Crypto::GetRandomBytes(CHANNEL_IV_LENGTH);
  // Client frames are enciphered with secret bytes 0..15 and sealed with bytes 16..31; server
  // frames use the halves the other way round.
  std::string key = KeyHash(std::string_view(secret).substr(0, 16), iv);
  // Room for the MAC, the IV, then the sequence and the packed payload enciphered in place.
  std::string body(MAC_LENGTH + CHANNEL_IV_LENGTH + 2 + packed.size(), '\0');
  char* sealed = body.data() + MAC_LENGTH;
  std::copy(iv.begin(), iv.end(), sealed);
  char* plain = sealed + CHANNEL_IV_LENGTH;
  WriteSequence(plain, sequence);
  std::copy(packed.begin(), packed.end(), plain + 2);
  // The IV stays in clear because the receiver needs it to rebuild the key.
  Crypto::RC4Into(RC4_DROP_BYTES, key, plain, plain, 2 + packed.size());
  return body;
}

void TSecureTransport::Flush() {
  // Both flags are reset before the handshake, so a failure there does not look like a payload
  // that was sent.
  payloadSent_ = false;
  {
    std::lock_guard lock(sessionMutex_);
    payloadBegun_ = false;
  }
  bool resume = channelState_ == ChannelState::Connected && context_->ContainsSession();
  if (channelState_ == ChannelState::Connected && !resume) NegotiateChannelSecretUsingHandshake();
  if (channelState_ != ChannelState::Negotiated && !context_->ContainsSession())
    throw TransportException(Kind::Unknown, "Invalid channel state.");

  std::string payload;
  // Empties the write buffer before anything is sent: after a failure the caller has to Write the
  // payload again.
  payload.swap(writeBuffer_);
  writeBuffer_.reserve(initialCapacity_);

  std::string body;
  body.reserve(payload.size() + 256);
  bool negotiated = channelState_ == ChannelState::Negotiated;
  if (!negotiated) {
    // A resumed session names itself in clear ahead of the sealed part; after a handshake the
    // frame holds the sealed part alone.
    body += CreateClientHeaderWithFlags(CLIENT_FLAG_SESSIONED);
    body += context_->SessionId();
  }
  body += EncryptAndSign(payload);  // reserve above keeps this a single copy
  WriteFrame(body);
  // Set before the server's verdict on a resumed session is read, so it stays true when that
  // session is refused.
  payloadSent_ = true;
  if (negotiated) return;

  // The first answer to a resumed session is a status frame: a single byte 1 accepts it, a single
  // 3 reports concurrent access, and anything else counts as session not found. Each refusal
  // clears the context, so the next request negotiates instead of resuming.
  size_t length = ReadFrameSize();
  char status = 0;
  if (length == 1) transport_->ReadExact(&status, 1);
  if (length == 1 && status == 1) {
    channelState_ = ChannelState::Negotiated;
    return;
  }
  Guarded([&] { context_->Clear(); });
  if (length == 1 && status == 3) throw TransportException::SessionInvalidatedByConcurrentAccess();
  throw TransportException::SessionNotFound();
}

void TSecureTransport::ReadFrame() {
  size_t length = ReadFrameSize();
  if (length == 0 || length > maxLength_)
    throw TransportException(Kind::Unknown, "Illegal frame size: " + std::to_string(length));
  std::string frame(length, '\0');
  transport_->ReadExact(frame.data(), length);
  readBuffer_ = VerifyAndDecrypt(frame);
  readPosition_ = 0;
  // Comes after verification and unpacking, so a frame that fails either does not prolong the
  // session.
  Guarded([&] { context_->UpdateSessionTime(); });
}

std::string TSecureTransport::VerifyAndDecrypt(std::string& frame) {
  std::string_view view(frame);
  // A frame with room for its MAC is held to it first: one whose seal fails may not be the
  // server's at all, and fails the link. One that came whole but is too short to hold an IV
  // and a packed payload is no answer, from whoever sent it.
  if (frame.size() >= MAC_LENGTH) {
    std::string mac = Crypto::HmacMd5(context_->ServerMacKey(), view.substr(MAC_LENGTH));
    if (!Crypto::SignatureEqual(mac, 0, view, 0, MAC_LENGTH))
      throw TransportException(Kind::Unknown, "Signature verification failed.");
  }
  if (frame.size() < MIN_SERVER_FRAME)
    throw TransportException::UnreadableAnswer("Frame too short: " + std::to_string(frame.size()));
  return DecryptAndDecompress(frame);
}

std::string TSecureTransport::DecryptAndDecompress(std::string& frame) {
  std::string secret = context_->ChannelSecret();
  std::string key = KeyHash(std::string_view(secret).substr(16, 16),
                            std::string_view(frame).substr(MAC_LENGTH, CHANNEL_IV_LENGTH));
  size_t start = MAC_LENGTH + CHANNEL_IV_LENGTH;
  Crypto::RC4Into(RC4_DROP_BYTES, key, frame.data() + start, frame.data() + start,
                  frame.size() - start);
  try {
    // Server frames carry no sequence number: the packed payload starts right after the IV, not
    // two bytes later as in client frames.
    return LZ4::Decompress(std::string_view(frame).substr(start));
  } catch (const std::exception& e) {
    // A sealed frame whose packing does not open fails the link like a broken frame, but the
    // server did answer: its seal held.
    throw TransportException::UnreadableAnswer(e.what());
  }
}

size_t TSecureTransport::Read(char* out, size_t size) {
  if (size == 0) return 0;
  if (readPosition_ >= readBuffer_.size()) ReadFrame();
  // Gives at most what is left of the current frame: with 4 bytes left, a request for 10 returns
  // 4, and the next call fetches a new frame.
  size_t n = std::min(size, readBuffer_.size() - readPosition_);
  std::copy_n(readBuffer_.data() + readPosition_, n, out);
  readPosition_ += n;
  return n;
}

// Goes on across frame boundaries until `size` bytes have arrived, or a read throws.
void TSecureTransport::ReadAll(char* out, size_t size) {
  size_t done = 0;
  while (done < size) done += Read(out + done, size - done);
}

std::string TSecureTransport::ReadPayload() {
  if (readPosition_ >= readBuffer_.size()) ReadFrame();
  std::string rest =
      readPosition_ == 0 ? std::move(readBuffer_) : readBuffer_.substr(readPosition_);
  // A moved-from string has unspecified content; without this, the next read could take old bytes
  // for unread ones.
  readBuffer_.clear();
  readPosition_ = 0;
  return rest;
}
