// The performance model: the full result of a car with every upgrade installed, computed from
// nothing (the cache emptied each time), as a list tile does for a car it has not seen yet;
// and the same answered from the cache.

#include "../tests/upgrades/model/upgrade_fixtures.h"
#include "player/catalogue/upgrades.h"
#include "wire/UpgradeCategory.h"
#include "wire/UpgradeUnit.h"
#include "wire/Upgrades.h"

#include <benchmark/benchmark.h>

namespace {

Upgrades::UpgradeInfluence EveryUpgrade(const Cars::Car& car) {
  Upgrades::UpgradeInfluence influence;
  for (int c = 0; c <= 6; ++c)
    for (int u = 0; u <= 4; ++u)
      Upgrades::CalculateInfluence(influence, *car.Thrift()->Upgrades(),
                                   static_cast<wire::UpgradeCategory>(c),
                                   static_cast<wire::UpgradeUnit>(u), 0x0488);
  return influence;
}

void BM_UpgradeResultEveryUpgrade(benchmark::State& state) {
  auto car = testing_upgrades::TestCar();
  for (auto _ : state) {
    Upgrades::UpgradeResult::ClearCache();
    auto influence = EveryUpgrade(*car);
    auto result = Upgrades::UpgradeResult::For(*car, influence, 7200);
    benchmark::DoNotOptimize(Upgrade::GetPotentialRank(*car, *result));
  }
  Upgrades::UpgradeResult::ClearCache();
}
BENCHMARK(BM_UpgradeResultEveryUpgrade)->Unit(benchmark::kMicrosecond);

void BM_UpgradeResultCached(benchmark::State& state) {
  auto car = testing_upgrades::TestCar();
  Upgrades::UpgradeResult::ClearCache();
  for (auto _ : state) {
    auto influence = EveryUpgrade(*car);
    benchmark::DoNotOptimize(Upgrades::UpgradeResult::For(*car, influence, 7200));
  }
  Upgrades::UpgradeResult::ClearCache();
}
BENCHMARK(BM_UpgradeResultCached)->Unit(benchmark::kMicrosecond);

}  // namespace
