// The server link's and the saves' costs on the main thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "net/transport/context.h"
#include "net/transport/crypto.h"
#include "net/transport/secure_transport.h"
#include "platform/data_folders.h"
#include "player/catalogue/cars.h"
#include "player/player_cars.h"
#include "player/profile.h"
#include "player/settings.h"
#include "player/settings_loader.h"
#include "wire/Car.h"
#include "wire/Cars.h"
#include "wire/PlayerCar.h"
#include "wire/PlayerCars.h"
#include "wire/Profile.h"
#include "wire/SettingsData.h"

namespace {

// Split in two by ServerFrame: the first 16 characters key the HMAC, the last 16 go into the
// cipher key.
const std::string kSecret = "0123456789abcdefFEDCBA9876543210";

// Three bytes, highest first: 204,800 is 0x032000 and becomes 03 20 00. Sizes above 16,777,215 do
// not fit.
std::string Size3(size_t n) {
  return {static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}

// The server's side of a frame, as the peer seals it.
std::string ServerFrame(std::string_view payload) {
  // The zero byte is built by count, since a "\0" literal would convert to an empty string.
  std::string packed = std::string(1, '\0') + std::string(payload);
  // The key depends on this random value, so it travels unencrypted in front of the data for the
  // reader to derive the same key.
  std::string iv = Crypto::GetRandomBytes(16);
  std::string key = TSecureTransport::KeyHash(std::string_view(kSecret).substr(16, 16), iv);
  std::string sealed = iv + Crypto::RC4(512, key, packed, 0, packed.size());
  // Computed last, over the random value and the encrypted data together, yet placed first in the
  // body.
  std::string body = Crypto::HmacMd5(kSecret.substr(0, 16), sealed) + sealed;
  return Size3(body.size()) + body;
}

// Plays the prepared answers back from memory, so no socket time enters the figure.
class MemoryStream : public ByteStream {
 public:
  explicit MemoryStream(const std::string& answers) : in_(answers) {}
  void Open() override {}
  bool IsOpen() const override { return true; }
  void Close() override {}
  // The caller may ask only for bytes that are still left in the answers.
  void ReadExact(char* out, size_t size) override {
    std::memcpy(out, in_.data() + pos_, size);
    pos_ += size;
  }
  // Only the size is added up; storing the request would add a copy to the measured time.
  void Write(std::string_view bytes) override { written_ += bytes.size(); }

 private:
  // A reference, so the string must outlive the stream.
  const std::string& in_;
  size_t pos_ = 0;
  size_t written_ = 0;
};

}  // namespace

// Sealing a 200 KB request (packing, RC4 variant, HMAC) and opening a 200 KB answer.
static void BM_SealAndOpen200KBFrame(benchmark::State& state) {
  std::string payload = Crypto::GetRandomBytes(200 << 10);
  // Two messages in reading order: 00 00 01 01, then the sealed frame. Built once, so the server's
  // sealing is not timed.
  std::string answers = Size3(1) + std::string(1, '\x01') + ServerFrame(payload);
  auto context = std::make_shared<transport::Context>();
  context->SetChannelSecret(kSecret);
  for (auto _ : state) {
    context->SetSessionId("bench-session");
    // A new stream per pass starts reading at the first answer again.
    TSecureTransport transport(std::make_unique<MemoryStream>(answers), context, 8192, 0x200000);
    transport.Open();
    transport.Write(payload);
    transport.Flush();
    benchmark::DoNotOptimize(transport.ReadPayload());
  }
}
BENCHMARK(BM_SealAndOpen200KBFrame)->Unit(benchmark::kMillisecond);

// What a save of a profile with 100 cars costs the main thread: building the record and
// serializing it; the writer does the rest.
static void BM_PersistProfileWith100Cars(benchmark::State& state) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/strevo-bench-XXXXXX";
  std::filesystem::path folder = mkdtemp(pattern);
  // Set before Settings exists, so that saves land in the temporary folder.
  platform::SetCurrentFolders({folder, folder / "cache"});
  auto settings = New<Settings>();
  auto catalogue = New<wire::Cars>();
  auto stock = New<List<Ptr<wire::Car>>>();
  auto owned = New<wire::PlayerCars>();
  auto items = New<List<Ptr<wire::PlayerCar>>>();
  for (int i = 1; i <= 100; ++i) {
    auto car = New<wire::Car>();
    car->SetId(i);
    car->SetVersion(i);
    car->SetModel("Model " + std::to_string(i));
    car->SetAssetName("car" + std::to_string(i));
    stock->Add(car);
    auto mine = New<wire::PlayerCar>();
    // Car 7 of the catalogue is owned as 1007, with 7 as its car id.
    mine->SetId(1000 + i);
    mine->SetCarId(i);
    mine->SetVersion(1);
    mine->SetName("My car " + std::to_string(i));
    items->Add(mine);
  }
  catalogue->SetItems(stock);
  // The catalogue goes in before the owned cars that refer to it.
  settings->Cars()->Update(catalogue);
  owned->SetItems(items);
  owned->SetVersion(3);
  auto profile = New<Profile>(settings.get(), 7, std::string(20, 'h'));
  profile->PlayerCars->Update(owned);
  settings->AddProfile(profile);
  SettingsLoader& loader = Settings::Loader();
  for (auto _ : state) {
    settings->Persist();
    state.PauseTiming();
    // Waits with the clock stopped, so that one save's writing does not overlap the next
    // measurement.
    loader.Drain(std::chrono::seconds(10));
    state.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PersistProfileWith100Cars)->Unit(benchmark::kMillisecond);
