// Server bytes against the secure transport, in two modes chosen by the first byte.
//
// Raw (any first byte but 'S'): a resume answer and frames as a hostile peer may send them,
// and the packed payload format on its own. Almost every such input stops at the message
// authentication.
//
// Sealed ('S'): the rest is plaintext chunks, each a length byte and that many bytes (the
// last one may be cut short). Every chunk is sealed with the test's channel secret into one
// server frame, as a server that knows the secret would send it, so the input reaches what
// lies behind the authentication: the unpacking, the record codec and the reading of an
// answer spread over several frames.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "net/async_client.h"
#include "net/client.h"
#include "net/transport/byte_stream.h"
#include "net/transport/context.h"
#include "net/transport/crypto.h"
#include "net/transport/lz4.h"
#include "net/transport/secure_transport.h"
#include "wire/LoginResponse.h"

namespace {

constexpr std::string_view kSecret = "0123456789abcdefFEDCBA9876543210";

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

std::shared_ptr<transport::Context> TestContext() {
  auto context = std::make_shared<transport::Context>();
  context->SetChannelSecret(std::string(kSecret));
  context->SetSessionId("fuzz");
  return context;
}

void AppendFrame(std::string& out, std::string_view body) {
  out += static_cast<char>((body.size() >> 16) & 0xff);
  out += static_cast<char>((body.size() >> 8) & 0xff);
  out += static_cast<char>(body.size() & 0xff);
  out.append(body);
}

// One server frame over `plain`: MAC, IV, then the plaintext enciphered with the server key.
std::string Seal(const transport::Context& context, std::string_view plain) {
  std::string iv(TSecureTransport::CHANNEL_IV_LENGTH, '\x5a');
  std::string key = TSecureTransport::KeyHash(kSecret.substr(16, 16), iv);
  std::string sealed = iv + std::string(plain);
  Crypto::RC4Into(TSecureTransport::RC4_DROP_BYTES, key, sealed.data() + iv.size(),
                  sealed.data() + iv.size(), plain.size());
  return Crypto::HmacMd5(context.ServerMacKey(), sealed) + sealed;
}

void Raw(const std::string& input) {
  try {
    LZ4::Decompress(input);
  } catch (const std::exception&) {
  }
  TSecureTransport transport(std::make_unique<InputStream>(input), TestContext(), 8192, 0x200000);
  try {
    transport.Open();
    transport.Write("request");
    transport.Flush();
    for (int i = 0; i < 4; ++i) transport.ReadPayload();
  } catch (const std::exception&) {
  }
}

void Sealed(std::string_view chunks) {
  auto context = TestContext();
  std::string stream;
  AppendFrame(stream, std::string_view("\x01", 1));  // the session resumed
  while (!chunks.empty()) {
    size_t length = std::min<size_t>(static_cast<uint8_t>(chunks[0]), chunks.size() - 1);
    AppendFrame(stream, Seal(*context, chunks.substr(1, length)));
    chunks.remove_prefix(1 + length);
  }
  TSecureTransport transport(std::make_unique<InputStream>(stream), context, 8192, 0x200000);
  try {
    transport.Open();
    transport.Write("request");
    transport.Flush();
    AsyncClient::ReadAnswer(transport, Client::CodecFor<wire::LoginResponse>().decode);
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!input.empty() && input[0] == 'S') {
    Sealed(input.substr(1));
  } else {
    Raw(std::string(input));
  }
  return 0;
}
