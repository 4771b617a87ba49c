// Datagrams as a hostile peer or a false master server may send them: drag race packets read
// into the race's kept state, the master server's messages, and the bounded receive queue.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "net/race_data.h"
#include "realtime/master_messages.h"
#include "realtime/received_queue.h"

namespace {

// Every number a race reads from a kept packet lies within what a real car reports.
void CheckRaceData(const realtime::RaceData& d) {
  using realtime::RaceData;
  const std::pair<float, float> bounded[] = {
      {d.Velocity, RaceData::kMaxVelocity},   {d.PositionX, RaceData::kMaxPositionX},
      {d.PositionY, RaceData::kMaxPositionY}, {d.RotationX, RaceData::kMaxRotation},
      {d.Speed, RaceData::kMaxSpeed},         {d.Acceleration, RaceData::kMaxAcceleration}};
  for (const auto& [value, bound] : bounded) {
    if (!std::isfinite(value) || std::fabs(value) > bound) std::abort();
  }
  if (d.StartTime < 0 || d.StartTime > RaceData::kMaxStartTime || d.Gear > RaceData::kMaxGear ||
      d.RPM > RaceData::kMaxRpm || d.Load > RaceData::kMaxScaled ||
      d.FrontSkidVolume > RaceData::kMaxScaled || d.RearSkidVolume > RaceData::kMaxScaled ||
      d.SmileType > RaceData::kMaxSmileType) {
    std::abort();
  }
}

}  // namespace

// The input is a run of datagrams, each a kind byte, a length byte and that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  realtime::RaceData opponent;
  realtime::ReceivedQueue queue(8, 3);
  std::span<const uint8_t> input(data, size);
  while (input.size() >= 2) {
    const uint8_t kind = input[0];
    const size_t length = std::min<size_t>(input[1], input.size() - 2);
    const auto datagram = input.subspan(2, length);
    input = input.subspan(2 + length);
    // Copied, so that a read past the end is a read past a heap block.
    const std::vector<uint8_t> bytes(datagram.begin(), datagram.end());
    switch (kind % 5) {
      case 0: {
        const realtime::RaceData before = opponent;
        if (!opponent.FromBytes(bytes) &&
            (opponent.Version != before.Version || opponent.Smoke != before.Smoke)) {
          std::abort();  // a refused packet changed the kept state
        }
        CheckRaceData(opponent);
        std::vector<uint8_t> out;
        opponent.ToBytes(out);
        if (out.size() != realtime::RaceData::kBytes) std::abort();
        break;
      }
      case 1:
        if (auto intro = realtime::master::ReadIntroduction(bytes)) {
          if (realtime::master::WriteIntroduction(*intro) != bytes) std::abort();
        }
        break;
      case 2:
        if (auto token = realtime::master::ReadTunnelRequest(bytes)) {
          if (realtime::master::WriteTunnelRequest(*token) != bytes) std::abort();
        }
        realtime::master::ReadIntroductionRequest(bytes);
        break;
      case 3:
      case 4: {
        queue.Push(bytes, kind % 5 == 4);
        if (queue.Size() > 8 || queue.ReliableSize() > 3) std::abort();
        if (kind & 0x80) {
          std::vector<uint8_t> out;
          queue.TryPop(out);
        }
        break;
      }
    }
  }
  return 0;
}
