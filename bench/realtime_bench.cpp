// The peer exchange of a real-time race on the main thread: one tick's own packet written and the
// opponent's read, and a second's worth of packets from a hostile peer queued and refused.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "net/race_data.h"
#include "realtime/received_queue.h"

namespace {

realtime::RaceData Moving(uint16_t version) {
  realtime::RaceData d;
  d.Version = version;
  d.Velocity = 40;
  d.PositionX = 120.5f;
  d.PositionY = 0.4f;
  d.Speed = 144;
  d.Gear = 3;
  d.RPM = 6800;
  d.Load = 900;
  return d;
}

// What a race does with the link each tick: its packet written, the peer's queued and read.
void BM_PeerExchangePerTick(benchmark::State& state) {
  realtime::ReceivedQueue queue(512, 64);
  realtime::RaceData out = Moving(0), in;
  std::vector<uint8_t> outBytes, inBytes, peer;
  Moving(7).ToBytes(peer);
  for (auto _ : state) {
    ++out.Version;
    outBytes.clear();
    out.ToBytes(outBytes);
    queue.Push(peer, false);
    while (queue.TryPop(inBytes)) benchmark::DoNotOptimize(in.FromBytes(inBytes));
    benchmark::DoNotOptimize(outBytes.data());
  }
}
BENCHMARK(BM_PeerExchangePerTick);

// 256 packets of a hostile peer, a second's flood: garbage, oversized, out-of-range and
// replayed ones among valid ones, through the bounded queue and the reader.
void BM_HostilePeerSecond(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<std::vector<uint8_t>> flood;
  for (int i = 0; i < 256; ++i) {
    std::vector<uint8_t> bytes;
    switch (i % 4) {
      case 0:
        bytes.resize(random() % 1200);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        break;
      case 1: {
        realtime::RaceData wild = Moving(static_cast<uint16_t>(i));
        wild.PositionX = 1e30f;
        wild.ToBytes(bytes);
        break;
      }
      case 2:
        Moving(3).ToBytes(bytes);  // a replay
        break;
      default:
        Moving(static_cast<uint16_t>(i)).ToBytes(bytes);
    }
    flood.push_back(std::move(bytes));
  }
  realtime::ReceivedQueue queue(512, 64);
  realtime::RaceData in;
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    for (size_t i = 0; i < flood.size(); ++i) queue.Push(flood[i], i % 8 == 0);
    while (queue.TryPop(bytes)) benchmark::DoNotOptimize(in.FromBytes(bytes));
  }
}
BENCHMARK(BM_HostilePeerSecond);

}  // namespace
