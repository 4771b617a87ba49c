/*
 * Exercises the readiness state of AInitializable through a small subclass that exposes its
 * setters. A handler given to RunOnInitialized waits for the state to turn true, or runs straight
 * away if it already is, and a waiting one can be taken out again. The dependency test starts a
 * routine on a Runtime, so its progress depends on frames being stepped.
 */
#include "core/a_initializable.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"

namespace {

// The using-declarations make two inherited members public here, so a test can drive the state
// itself.
class Service : public AInitializable {
 public:
  using AInitializable::SetInitializedAfterDependenciesAsync;
  using AInitializable::SetIsInitialized;
};

struct Calls : Object {
  int count = 0;
  void Hit() { ++count; }
};

}  // namespace

TEST(Initializable, HandlersRunOnceAtTheNextInitialization) {
  auto service = New<Service>();
  auto calls = New<Calls>();
  IInitializableExtensions::RunOnInitialized(*service, {calls.get(), &Calls::Hit});
  EXPECT_EQ(calls->count, 0);
  service->SetIsInitialized(true);
  EXPECT_EQ(calls->count, 1);
  service->SetIsInitialized(false);
  service->SetIsInitialized(true);
  EXPECT_EQ(calls->count, 1);  // the handler was forgotten after it ran
  IInitializableExtensions::RunOnInitialized(*service, {calls.get(), &Calls::Hit});
  EXPECT_EQ(calls->count, 2);  // already initialized: at once

  auto later = New<Service>();
  IInitializableExtensions::RunOnInitialized(*later, {calls.get(), &Calls::Hit});
  // The pair is built afresh, so the waiting handler has to be found by its target object and
  // method.
  IInitializableExtensions::UnregisterRunOnInitialized(*later, {calls.get(), &Calls::Hit});
  later->SetIsInitialized(true);
  EXPECT_EQ(calls->count, 2);
}

TEST(Initializable, ThrowIfNotInitializedNamesTheType) {
  auto service = New<Service>();
  try {
    IInitializableExtensions::ThrowIfNotInitialized(*service, "AnalyticsManager");
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "AnalyticsManager is not initialized.");
  }
  service->SetIsInitialized(true);
  EXPECT_NO_THROW(IInitializableExtensions::ThrowIfNotInitialized(*service, "AnalyticsManager"));
}

TEST(Initializable, ReadyOnceEveryDependencyIs) {
  Runtime runtime;
  auto a = New<Service>(), b = New<Service>(), waiting = New<Service>();
  runtime.Routines().Start(waiting->SetInitializedAfterDependenciesAsync({a, b}), waiting.get());
  runtime.Frame(0.01);
  a->SetIsInitialized(true);
  runtime.Frame(0.01);
  // With a ready and b not, a frame has passed and the waiting service must still hold back.
  EXPECT_FALSE(waiting->IsInitialized());
  b->SetIsInitialized(true);
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  EXPECT_TRUE(waiting->IsInitialized());

  auto none = New<Service>();
  runtime.Routines().Start(none->SetInitializedAfterDependenciesAsync({}), none.get());
  EXPECT_TRUE(none->IsInitialized());  // before the call returns
}
