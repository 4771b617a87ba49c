/*
 * Tests a cache whose entries carry lifetimes, on a virtual clock that moves only when frames are
 * run, so ages are exact. Expired entries are hidden from lookups at once but stay stored until
 * something sweeps them, by hand or on the dispatcher's frames.
 */
#include "core/data/cache.h"

#include <gtest/gtest.h>

#include "core/injector.h"
#include "engine/runtime/runtime.h"

namespace {

class CacheTest : public testing::Test {
 protected:
  CacheTest() { runtime.SetVirtualClock(true, 1700000000000); }
  void TearDown() override { DependencyInjector::ClearCache(); }
  // Moves the virtual clock on by whole frames of 1/60 s.
  void Wait(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so 0.1 s gives 6 frames even if the product
    // falls just short of 6.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) runtime.Frame();
  }
  Runtime runtime;
};

}  // namespace

TEST_F(CacheTest, EntriesExpireAfterTheirLifetimeNotAtIt) {
  auto cache = New<Cache<std::string, int>>(10);
  cache->Put("a", 1, 2);
  cache->Put("b", 2, -1);  // the default lifetime
  Wait(2);
  EXPECT_TRUE(cache->ContainsKey("a"));  // exactly as old as its lifetime
  Wait(0.1);
  EXPECT_FALSE(cache->ContainsKey("a"));
  EXPECT_EQ(cache->Get("a"), 0);
  EXPECT_EQ(cache->Get("b"), 2);
  // The entry b is now 2 + 0.1 + 8 = 10.1 s old, past the default of 10.
  Wait(8);
  int value = -1;
  EXPECT_FALSE(cache->TryGetValue("b", value));
  // A miss overwrites the output with the default value.
  EXPECT_EQ(value, 0);
}

TEST_F(CacheTest, LoadCallsTheLoaderOnlyOnAMiss) {
  auto cache = New<Cache<int, std::optional<std::string>>>(0);  // entries never expire
  int calls = 0;
  auto loader = [&] {
    ++calls;
    return std::optional<std::string>();  // absent results are cached too
  };
  EXPECT_FALSE(cache->Load(7, loader, -1));
  EXPECT_FALSE(cache->Load(7, loader, -1));
  EXPECT_EQ(calls, 1);
  Wait(1000);
  EXPECT_TRUE(cache->ContainsKey(7));
  EXPECT_TRUE(cache->Remove(7));
  EXPECT_FALSE(cache->Remove(7));
}

TEST_F(CacheTest, PeriodicSweepRunsOnTheDispatchersFrames) {
  auto cache = New<Cache<int, int>>(1);
  auto first = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  cache->ScheduleRemovalOfExpiredEntries(first.get(), 100);
  cache->ScheduleRemovalOfExpiredEntries(first.get(), 0.5f);  // moved, not hooked twice
  cache->Put(1, 1, -1);
  auto unswept = New<Cache<int, int>>(1);
  unswept->Put(1, 1, -1);
  Wait(2);
  // With the first interval of 100 s no sweep would have come within these 2 s.
  EXPECT_EQ(cache->Count(), 0u);
  EXPECT_EQ(unswept->Count(), 1u);  // expired, but nothing swept it
  unswept->ClearExpiredEntries();
  EXPECT_EQ(unswept->Count(), 0u);
}
