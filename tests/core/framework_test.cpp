// Singletons, the quitting flag, dependency waits with tokens, forgotten tasks and durations.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/a_initializable.h"
#include "core/device/application_utils.h"
#include "core/extensions/task_extensions.h"
#include "core/singleton.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"

namespace {

// Collects messages of level Error and above while it lives. The observer holds this object's
// address, so the object must not be copied or moved, and the destructor removes the observer
// before the lines are destroyed.
struct LogLines {
  LogLines() {
    id = LogSink::AddObserver([this](LogLevel level, std::string_view t) {
      if (level >= LogLevel::Error) lines.emplace_back(t);
    });
  }
  ~LogLines() { LogSink::RemoveObserver(id); }
  int id;
  std::vector<std::string> lines;
};

// Counts over the whole process, as the singleton does not go away between tests.
int constructed = 0;
class Counter : public ASingleton<Counter> {
 public:
  Counter() { ++constructed; }
};

class Ready : public ASingletonInitializable<Ready> {
 public:
  using ASingletonInitializable::SetIsInitialized;
};

class Service : public AInitializable {
 public:
  using AInitializable::SetInitializedAfterDependenciesAsync;
  using AInitializable::SetInitializedAfterDependencyAsync;
  using AInitializable::SetIsInitialized;
};

}  // namespace

class Fader : public AMonoSingleton<Fader> {
  REFLECTED;
};
REFLECT(Fader, Component);

class Curtain : public AMonoSingletonInitializable<Curtain> {
  REFLECTED;

 public:
  using AMonoSingletonInitializable::SetIsInitialized;
};
REFLECT(Curtain, Component);

TEST(Singleton, PlainInstanceIsMadeOnce) {
  Counter& a = Counter::Instance();
  Counter& b = Counter::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(constructed, 1);
  // Holds only if no earlier run left the flag set, which is why the test resets it at the end.
  EXPECT_FALSE(Ready::Instance().IsInitialized());
  Ready::Instance().SetIsInitialized(true);
  EXPECT_NO_THROW(IInitializableExtensions::ThrowIfNotInitialized(Ready::Instance(), "Ready"));
  // The instance outlives the test: leave it as it was found.
  Ready::Instance().SetIsInitialized(false);
}

TEST(Singleton, SceneInstanceLivesOnItsOwnObjectUntilDestroyedAndNotWhileQuitting) {
  Runtime runtime;
  ApplicationUtils::Attach(runtime);
  runtime.NewScene("A");
  Fader* first = Fader::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GameObject()->Name(), "Fader");
  EXPECT_EQ(Fader::Instance(), first);
  runtime.NewScene("B");  // survives the scene change
  EXPECT_TRUE(Fader::InstanceExists());
  EXPECT_EQ(Fader::Instance(), first);

  DestroyImmediate(first->GameObject());
  // InstanceExists only asks, while the Instance call after it makes a new object.
  EXPECT_FALSE(Fader::InstanceExists());
  Fader* second = Fader::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);

  Curtain* curtain = Curtain::Instance();
  bool ran = false;
  // The callback is registered as a target object with a function, so a small Object carries the
  // pointer to ran. The local Ptr keeps it alive until the flag is set.
  struct Flag : Object {
    bool* ran;
  };
  auto flag = New<Flag>();
  flag->ran = &ran;
  IInitializableExtensions::RunOnInitialized(*curtain,
                                             {flag.get(), [f = flag.get()] { *f->ran = true; }});
  curtain->SetIsInitialized(true);
  // No frame has run since the flag was set, so the waiting callback ran inside SetIsInitialized.
  EXPECT_TRUE(ran);

  // With the live instance gone, Instance would have to make one. Its null below therefore shows
  // that nothing is created while quitting.
  DestroyImmediate(second->GameObject());
  runtime.Quit();
  EXPECT_TRUE(ApplicationUtils::IsQuitting());
  EXPECT_EQ(Fader::Instance(), nullptr);
  EXPECT_FALSE(Fader::InstanceExists());
}

TEST(ApplicationUtils, QuittingCancelsTheTokenAndSpendsTheSource) {
  Runtime runtime;
  ApplicationUtils::Attach(runtime);
  EXPECT_FALSE(ApplicationUtils::IsQuitting());
  // The token has to be taken before quitting. One already held still reports the cancellation,
  // while asking for another afterwards throws.
  CancellationToken token = ApplicationUtils::QuitCancellationToken();
  EXPECT_FALSE(token.IsCancellationRequested());
  runtime.Quit();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(ApplicationUtils::IsQuitting());
  EXPECT_THROW(ApplicationUtils::QuitCancellationToken(), std::logic_error);
  ApplicationUtils::Attach(runtime);  // a fresh run
  EXPECT_FALSE(ApplicationUtils::IsQuitting());
}

TEST(Initializable, ACancelledTokenEndsTheWaitAndLeavesTheFlag) {
  Runtime runtime;
  auto never = New<Service>(), ready = New<Service>(), waiting = New<Service>();
  ready->SetIsInitialized(true);
  CancellationSource source;
  runtime.Routines().Start(
      waiting->SetInitializedAfterDependenciesAsync({ready, never}, source.GetToken()),
      waiting.get());
  // One dependency is ready and the other is not, so the wait must still be open after this frame.
  runtime.Frame(0.01);
  EXPECT_FALSE(waiting->IsInitialized());
  source.Cancel();
  // Gives the routine time to see the cancellation and end. The count of 0 below tells a finished
  // wait from one that hangs with the flag unset.
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  EXPECT_FALSE(waiting->IsInitialized());
  EXPECT_EQ(runtime.Routines().Count(), 0u);

  // A ready dependency wins over a cancelled token.
  auto single = New<Service>();
  runtime.Routines().Start(single->SetInitializedAfterDependencyAsync(ready, source.GetToken()),
                           single.get());
  // The source was cancelled earlier and no frame runs after Start, so the ready dependency is
  // noticed before the token, within Start itself.
  EXPECT_TRUE(single->IsInitialized());
}

TEST(TaskExtensions, ForgetLogsFailuresOnlyAndLoadsBecomeTasks) {
  Runtime runtime;
  LogLines log;
  auto failing = New<Task<int>>();
  auto cancelled = New<Task<int>>();
  TaskExtensions::Forget(failing);
  TaskExtensions::Forget(cancelled);
  failing->SetException(std::make_exception_ptr(std::runtime_error("no network")));
  cancelled->Cancel();
  // The outcomes are set after Forget, and these frames let its waits observe them. Only the
  // failure may leave a line, hence the count of 1.
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no network"), std::string::npos);

  runtime.SetSceneBuilder([](const std::string& name) { return New<Scene>(name); });
  auto load = runtime.LoadSceneAsync("Next");
  auto task = TaskExtensions::ToTask(load);
  EXPECT_TRUE(runtime.RunUntil([&] { return task->IsDone(); }, 50));
  EXPECT_EQ(task->GetState(), Task<bool>::State::Completed);

  CancellationSource source;
  load = runtime.LoadSceneAsync("Other");
  // Holds the load back so that it cannot complete before the cancellation, which leaves Canceled
  // as the only way for the task to end.
  load->allow_activation = false;
  task = TaskExtensions::ToTask(load, source.GetToken());
  source.Cancel();
  runtime.Frame(0.01);
  runtime.Frame(0.01);
  EXPECT_EQ(task->GetState(), Task<bool>::State::Canceled);
}

TEST(SerializableTimeSpan, UnitAndStandardForms) {
  using namespace std::chrono;
  using T = SerializableTimeSpan::Ticks;
  struct Case {
    const char* text;
    T expected;
  };
  // A tick is 100 ns: 1.02:03:04.5 is 86400 + 7200 + 180 + 4.5 = 93784.5 s, or 937845000000 ticks.
  // Units ignore case, a bare number counts days, blank text is zero, and 0.0005s is rounded up to
  // a whole millisecond.
  const Case cases[] = {
      {"30s", duration_cast<T>(seconds(30))},
      {"1.5h", duration_cast<T>(minutes(90))},
      {"2D", duration_cast<T>(hours(48))},
      {"10m", duration_cast<T>(minutes(10))},
      {"00:05:00", duration_cast<T>(minutes(5))},
      {"  ", T(0)},
      {"0.0005s", duration_cast<T>(milliseconds(1))},
      {"1.02:03:04.5", T(937845000000)},
      {"-00:00:01", duration_cast<T>(seconds(-1))},
      {"3", duration_cast<T>(hours(72))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SerializableTimeSpan::Parse(c.text).count(), c.expected.count()) << c.text;
  EXPECT_THROW(SerializableTimeSpan::Parse("5ms"), std::invalid_argument);
  EXPECT_THROW(SerializableTimeSpan::Parse("soon"), std::invalid_argument);
  // The text is a well-formed number of days, but too large for the ticks, so the error is
  // overflow and not a bad argument.
  EXPECT_THROW(SerializableTimeSpan::Parse("1e300d"), std::overflow_error);
  // The sign belongs before the whole duration, never inside one of its fields.
  for (const char* signedField :
       {"1:-5", "00:+05", "1.-02:00", "00:05:-1", "00:00:01.-5", "+-5s", "--00:01"})
    EXPECT_THROW(SerializableTimeSpan::Parse(signedField), std::invalid_argument) << signedField;
}

TEST(Initializable, RegistrationsFromManyThreadsAreAllKept) {
  auto service = New<Service>();
  std::atomic<int> calls = 0;
  struct Counter : Object {
    std::atomic<int>* calls;
    void Hit() { ++*calls; }
  };
  // Keeps the targets alive until the callbacks have run.
  std::vector<Ptr<Counter>> counters;
  for (int i = 0; i < 64; ++i) {
    counters.push_back(New<Counter>());
    counters.back()->calls = &calls;
  }
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes t, t + 4, t + 8 and so on, so thread 1 registers 1, 5, up to 61. The four
      // threads share no index and add 16 callbacks each.
      for (int i = t; i < 64; i += 4)
        IInitializableExtensions::RunOnInitialized(*service, {counters[i].get(), &Counter::Hit});
    });
  // Joining first means all the registrations are in place when the flag is set. One lost to a
  // race would show as a total below 64.
  for (auto& thread : threads) thread.join();
  service->SetIsInitialized(true);
  EXPECT_EQ(calls.load(), 64);
}
