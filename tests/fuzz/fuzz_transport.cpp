// Server bytes against the secure transport: a resume answer and frames as a hostile peer may
// send them, and the packed payload format on its own.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "net/transport/byte_stream.h"
#include "net/transport/context.h"
#include "net/transport/lz4.h"
#include "net/transport/secure_transport.h"

namespace {

class InputStream : public ByteStream {
 public:
  explicit InputStream(std::string bytes) : bytes_(std::move(bytes)) {}
  void Open() override { open_ = true; }
  bool IsOpen() const override { return open_; }
  void Close() override { open_ = false; }
  void ReadExact(char* out, size_t size) override {
    if (bytes_.size() - pos_ < size) throw std::runtime_error("end of input");
    std::memcpy(out, bytes_.data() + pos_, size);
    pos_ += size;
  }
  void Write(std::string_view) override {}

 private:
  std::string bytes_;
  size_t pos_ = 0;
  bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    LZ4::Decompress(input);
  } catch (const std::exception&) {
  }
  auto context = std::make_shared<transport::Context>();
  context->SetChannelSecret(std::string("0123456789abcdefFEDCBA9876543210"));
  context->SetSessionId("fuzz");
  TSecureTransport transport(std::make_unique<InputStream>(input), context, 8192, 0x200000);
  try {
    transport.Open();
    transport.Write("request");
    transport.Flush();
    for (int i = 0; i < 4; ++i) transport.ReadPayload();
  } catch (const std::exception&) {
  }
  return 0;
}
