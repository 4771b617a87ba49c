// The connection under the secure transport: an ordered, reliable byte stream (a TCP socket in
// the game, a socket pair or a buffer in tests). Used by one worker thread at a time.
#pragma once

#include <cstddef>
#include <string_view>

class ByteStream {
 public:
  virtual ~ByteStream() = default;

  virtual void Open() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;

  // Fills exactly `size` bytes, or throws TransportException (EndOfFile when the peer closed
  // the stream first, TimedOut when the receive time-out passed).
  virtual void ReadExact(char* out, size_t size) = 0;

  // Sends all of `bytes`, or throws (a message containing "Write failure" when the peer is gone).
  virtual void Write(std::string_view bytes) = 0;

  // Any thread: whatever the worker is waiting for (a connect, a read, a write) ends at once
  // with a failure, and so does every later call.
  virtual void Cancel() {}
};
