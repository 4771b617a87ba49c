/*
 * Drives the ApplicationEventDispatcher with hand-stepped frames and direct calls on its
 * component, and checks what its subscribers receive. The hub comes from DependencyInjector, which
 * gives the same one until the cache is cleared, while the component behind it can outlive a hub
 * and serve the next. Other tests use the hub to run coroutines, to notice screen changes and to
 * bring Future results back to the main thread. Nothing advances on the hub unless the test calls
 * Runtime::Frame.
 */
#include "core/application_event_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include "core/device/low_memory_handler.h"
#include "core/future.h"
#include "core/injector.h"
#include "core/settings/options.h"
#include "core/settings/player_prefs.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"
#include "platform/window.h"
#include "support/headless_screen.h"

namespace {

// Records what the hub raises, in order.
class Listener : public Object {
 public:
  std::vector<std::string> seen;
  // Holds the step of the latest update alone; earlier steps are overwritten.
  float lastStep = 0;

  // Subscribes to five events of the hub, so one list shows their order relative to each other.
  // The lambdas capture this, and each subscription names the listener as its target.
  void Attach(ApplicationEventDispatcher& hub) {
    hub.OnUpdate += {this, [this](float dt) {
                       seen.push_back("update");
                       lastStep = dt;
                     }};
    hub.OnSuspend += {this, [this] { seen.push_back("suspend"); }};
    hub.OnResume += {this, [this] { seen.push_back("resume"); }};
    hub.OnQuit += {this, [this] { seen.push_back("quit"); }};
    hub.OnMemoryWarningReceived += {this, [this] { seen.push_back("memory"); }};
  }
  int Count(const std::string& what) const {
    return static_cast<int>(std::count(seen.begin(), seen.end(), what));
  }
};

class DispatcherTest : public testing::Test {
 protected:
  // Clears the cached services so the next test resolves a hub of its own. The body of TearDown
  // runs before the fixture's members are destroyed, so the runtime still exists at this point.
  void TearDown() override { DependencyInjector::ClearCache(); }
  Runtime runtime;
};

}  // namespace

TEST_F(DispatcherTest, FramesReachUpdateSubscribersWithTheStep) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  ASSERT_TRUE(hub->Behaviour());
  auto listener = New<Listener>();
  listener->Attach(*hub);
  runtime.Frame(1.0 / 60);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(listener->Count("update"), 2);
  EXPECT_GT(listener->lastStep, 0.0f);
}

TEST_F(DispatcherTest, PauseBeforeStartIsIgnoredThenSuspendAndResumeInOrder) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto listener = New<Listener>();
  listener->Attach(*hub);
  // The component exists as soon as the hub is resolved, but it starts with the first frame. A
  // pause that comes earlier must raise nothing.
  hub->Behaviour()->OnApplicationPause(true);  // not started yet
  EXPECT_EQ(listener->Count("suspend"), 0);
  runtime.Frame(1.0 / 60);
  // The frame above also reports an update, which would break the exact comparison below.
  listener->seen.clear();
  hub->Behaviour()->OnApplicationPause(true);
  hub->Behaviour()->OnApplicationPause(false);
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"suspend", "resume"}));

  hub->OnPauseDisabled = true;
  listener->seen.clear();
  hub->Behaviour()->OnApplicationPause(true);
  EXPECT_TRUE(listener->seen.empty());
  hub->Behaviour()->OnApplicationQuit();
  // Quitting raises suspend after quit even though OnPauseDisabled is still true: the flag
  // silences pauses, not the suspend that belongs to quitting.
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"quit", "suspend"}));
}

TEST_F(DispatcherTest, NewHubAfterClearTakesOverTheComponent) {
  auto first = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto component = first->Behaviour();
  auto oldListener = New<Listener>();
  oldListener->Attach(*first);
  // Drops the test's own reference before the cache is cleared, so neither keeps the first hub.
  // The old listener stays alive, so its count of 0 further down means it was not called, not that
  // it was gone.
  first = nullptr;
  DependencyInjector::ClearCache();

  auto second = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // The component is the same object as before; what changed is the hub it reports to.
  EXPECT_EQ(second->Behaviour(), component);
  auto newListener = New<Listener>();
  newListener->Attach(*second);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(newListener->Count("update"), 1);
  EXPECT_EQ(oldListener->Count("update"), 0);
  second->Behaviour()->OnMemoryWarningReceivedMessage();
  EXPECT_EQ(newListener->Count("memory"), 1);
}

// The system's memory warning reaches the hub's subscribers, and the low-memory handler once it
// has been initialized; the hub's services clean on it.
TEST_F(DispatcherTest, TheSystemsMemoryWarningReachesTheHubAndTheInitializedHandler) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto listener = New<Listener>();
  listener->Attach(*hub);
  auto handler = DependencyInjector::Resolve<LowMemoryHandler>();
  int handled = 0;
  handler->LowMemoryWarning += {Keep{listener}, [&] { ++handled; }};
  runtime.low_memory.Fire();
  EXPECT_EQ(listener->Count("memory"), 1);
  EXPECT_EQ(handled, 0) << "not initialized yet";
  handler->Init();
  handler->Init();  // a second call listens once all the same
  runtime.low_memory.Fire();
  EXPECT_EQ(listener->Count("memory"), 2);
  // Two warnings were fired, and the handler passed on just the second. Had the repeated Init
  // subscribed twice, this would be 2.
  EXPECT_EQ(handled, 1);
}

namespace {
class Counter : public Object {
 public:
  int frames = 0;
  // The wait comes before the increment, so a count is added per frame passed and none when the
  // routine starts. The routine works on this, so the Counter must outlive it.
  Routine CountFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      ++frames;
    }
  }
};
}  // namespace

TEST_F(DispatcherTest, RunsRoutinesUntilTheComponentIsGone) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  auto counter = New<Counter>();
  EXPECT_TRUE(hub->StartCoroutine(counter->CountFrames(3)));
  // Five frames are more than the three asked for, so a routine that ran on past its end would
  // show.
  for (int i = 0; i < 5; ++i) runtime.Frame(1.0 / 60);
  EXPECT_EQ(counter->frames, 3);

  Destroy(hub->Behaviour()->GameObject());
  runtime.Frame(1.0 / 60);
  std::vector<std::string> warnings;
  // The observer writes into a local vector by reference, so it must be removed before that vector
  // goes out of scope. Removal comes before the ASSERT, which would leave the test early.
  int id = LogSink::AddObserver([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Warning) warnings.emplace_back(text);
  });
  EXPECT_FALSE(hub->StartCoroutine(counter->CountFrames(1)));
  LogSink::RemoveObserver(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("StartCoroutine called when application exited!"), std::string::npos);
}

TEST_F(DispatcherTest, ScreenChangesAreRaisedOnceAndStoreTheFullScreenState) {
  // Declared first so that the folder is destroyed last; the store that writes into it is replaced
  // at the end of the test.
  testing_support::TempFolder folder;
  PlayerPrefs::Use(std::make_unique<platform::PreferenceStore>(folder / "preferences.json"));
  Options::ResetForTests();
  testing_support::HeadlessScreenSize screen{1280, 720};
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  // Static because the handler captures nothing. It is set to 0 separately, as a static keeps its
  // value if the test is repeated in one process.
  static int changes;
  changes = 0;
  hub->OnScreenSizeChanged += [] { ++changes; };
  runtime.Frame(0.01);
  EXPECT_EQ(changes, 0);
  platform::Screen::SetHeadlessSize(720, 1280);  // turned on its side
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  // Two frames ran after the size changed from 1280x720 to 720x1280, so the second must compare
  // against the new size and stay quiet.
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(Options::IsFullscreen());  // stored as the screen reports it
  Options::ResetForTests();
  PlayerPrefs::Use(nullptr);
}

TEST_F(DispatcherTest, FutureResultsComeBackOnTheMainThread) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  static int result;
  result = 0;
  // The unary plus turns the lambda into a plain function pointer, which cannot capture; hence the
  // static result. The value 0 stands for not arrived yet, so the worker has to return something
  // else.
  Future<int>([] { return 42; }).Then(*hub, Callback<int>::Handler(+[](int r) { result = r; }));
  // The worker may be slow to run on a busy machine: the bound only ends a broken test.
  for (int i = 0; i < 20000 && result == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runtime.Frame(0.01);
  }
  EXPECT_EQ(result, 42);
}

TEST_F(DispatcherTest, ThenTakesAReadyResultAtOnceAndAPendingOneAfterOneFrame) {
  auto hub = DependencyInjector::Resolve<ApplicationEventDispatcher>();
  static int result;
  result = 0;
  Future<int> ready([] { return 1; });
  while (!ready.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ready.Then(*hub, Callback<int>::Handler(+[](int r) { result = r; }));
  EXPECT_EQ(result, 1);  // in the routine's first step, with no frame between

  // Atomic because the main thread sets it while the worker is polling it.
  static std::atomic<bool> release;
  release = false;
  result = 0;
  Future<int> pending([] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 2;
  });
  pending.Then(*hub, Callback<int>::Handler(+[](int r) { result = r; }));
  EXPECT_EQ(result, 0);
  release = true;
  // The next frame waits for the worker to end rather than looking again on later frames.
  runtime.Frame(0.01);
  EXPECT_EQ(result, 2);
  // A result not there within the wait is the default, and the real one comes later.
  static std::atomic<bool> late;
  late = false;
  Future<int> slow([] {
    while (!late) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 3;
  });
  // The worker cannot finish while late is false, so this bounded wait must run out and give int's
  // default, 0. The flag has to be set before the unbounded Get below, which would otherwise never
  // return.
  EXPECT_EQ(slow.Get(5), 0);
  late = true;
  EXPECT_EQ(slow.Get(), 3);
}
