// The framed secure transport of one server connection: every request is packed, sealed with
// the channel secret (RC4 variant, HMAC-MD5) and sent as one length-prefixed frame, after an
// RSA handshake or with a resume header when the connection needs one. Reads pull bytes from
// the payload of the last verified server frame and read the next frame when it is used up.
//
// One transport per connection, never reused after Close. Used by one worker at a time; the
// pump may Abandon it from the main thread after a time-out, and from then on it no longer
// touches the shared session state.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "net/transport/byte_stream.h"
#include "net/transport/context.h"

class TSecureTransport {
 public:
  static constexpr int CLIENT_VERSION = 2;
  static constexpr int CLIENT_FLAG_NONE = 0;
  static constexpr int CLIENT_FLAG_SESSIONED = 1;
  static constexpr size_t CLIENT_SECRET_LENGTH = 16;
  static constexpr size_t CHANNEL_IV_LENGTH = 16;
  static constexpr size_t CHANNEL_SECRET_LENGTH = 32;
  static constexpr int CHANNEL_SECRET_DERIVE_ITERATIONS = 4;
  static constexpr int RC4_DROP_BYTES = 512;
  static constexpr size_t MAC_LENGTH = 16;
  static constexpr size_t MAX_NONCE_LENGTH = 64;
  static constexpr size_t MIN_NONCE_LENGTH = 8;
  // MAC, IV and at least the one byte of a packed payload's length.
  static constexpr size_t MIN_SERVER_FRAME = MAC_LENGTH + CHANNEL_IV_LENGTH + 1;

  enum class ChannelState { Connected = 0, Negotiated = 1, Disconnected = 2 };

  TSecureTransport(std::unique_ptr<ByteStream> transport,
                   std::shared_ptr<transport::Context> context, size_t initialCapacity,
                   size_t maxLength);

  bool IsOpen() const { return transport_ && transport_->IsOpen(); }
  void Open();
  void Close();
  ChannelState State() const { return channelState_; }

  // Appends to the request being built; nothing is sent before Flush.
  void Write(std::string_view bytes);
  // Sends what was written as one frame (after a handshake or with a resume header).
  void Flush();

  // Copies up to `size` bytes of the current payload, reading the next frame when it is used
  // up. Returns the count copied.
  size_t Read(char* out, size_t size);
  // Fills exactly `size` bytes across frames.
  void ReadAll(char* out, size_t size);
  // What is left of the current payload, or the whole payload of the next frame.
  std::string ReadPayload();

  // Whether the last Flush wrote the frame that carries its payload (a frame cut short by a
  // failing write does not count): from then on the server may have applied it. Any thread.
  bool PayloadSent() const { return payloadSent_.load(); }

  // After a time-out: the worker still inside this transport may finish its socket work, but
  // it no longer changes the session (sequence, secret, session times, clearing), and a request
  // whose frame it had not yet begun is never written. True when the last Flush had already
  // begun its request's frame: from then on the server may have applied it. A handshake or a
  // resume still under way when the time ran out sends nothing.
  bool Abandon();
  // Any thread, at quit: abandons the transport and wakes the worker blocked in its socket.
  void Cancel();

  // The per-frame cipher key: MD5 of 0x00, half of the secret, 0x00, the IV, 0x00.
  static std::string KeyHash(std::string_view secretHalf, std::string_view iv);
  static char CreateClientHeaderWithFlags(int flags);

 private:
  void NegotiateChannelSecretUsingHandshake();
  // MAC, IV and ciphertext of a sealed request; takes the request's sequence number.
  std::string EncryptAndSign(std::string_view payload);
  // The sealed request with its MAC left blank.
  std::string CompressAndEncrypt(std::string_view payload);
  void ReadFrame();
  // The payload of a server frame (deciphered in place); throws when its MAC does not match.
  std::string VerifyAndDecrypt(std::string& frame);
  std::string DecryptAndDecompress(std::string& frame);
  size_t ReadFrameSize();
  void WriteFrame(std::string_view body);
  // Runs `change` on the session unless the transport was abandoned (then throws).
  template <class F>
  auto Guarded(F&& change);

  std::string writeBuffer_;
  std::string readBuffer_;
  size_t readPosition_ = 0;
  size_t maxLength_;
  size_t initialCapacity_;
  std::shared_ptr<transport::Context> context_;
  std::unique_ptr<ByteStream> transport_;
  ChannelState channelState_ = ChannelState::Disconnected;
  std::mutex sessionMutex_;
  bool abandoned_ = false;
  // Set under the lock when Flush takes its request's sequence number, just before the frame
  // goes out; an Abandon that comes first keeps it false for good.
  bool payloadBegun_ = false;
  std::atomic<bool> payloadSent_{false};
};
