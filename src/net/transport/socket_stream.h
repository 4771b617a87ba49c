// The game's connection to its server: a platform TCP socket as the secure transport's byte
// stream. Socket failures become the transport failures the request pump tells apart: the
// peer closing is EndOfFile, a receive time-out is TimedOut, a failed send is a "Write
// failure", a connect time-out is "Connect timed out"; refused connections and unknown hosts
// stay socket failures, which the pump reopens.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "net/transport/byte_stream.h"

namespace platform {
class TcpSocket;
}

class SocketStream : public ByteStream {
 public:
  SocketStream(std::string host, uint16_t port, int connectTimeoutMillis, int readTimeoutMillis,
               int writeTimeoutMillis);
  ~SocketStream() override;

  void Open() override;
  bool IsOpen() const override;
  // Shuts the connection down; a worker blocked in it wakes with a failure.
  void Close() override;
  void ReadExact(char* out, size_t size) override;
  void Write(std::string_view bytes) override;
  void Cancel() override;

 private:
  std::string host_;
  uint16_t port_;
  int connectTimeout_;
  int readTimeout_;
  int writeTimeout_;
  std::unique_ptr<platform::TcpSocket> socket_;
  std::atomic<bool> open_{false};
  std::atomic<bool> cancelled_{false};
  // Guards socket_ between the worker that connects and a cancel from another thread.
  std::mutex socketMutex_;
};
