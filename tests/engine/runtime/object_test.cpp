#include <gtest/gtest.h>

#include "engine/runtime/containers.h"
#include "engine/runtime/delegate.h"
#include "engine/runtime/format.h"
#include "engine/runtime/log_sink.h"

namespace {

struct Counted : Object {
  explicit Counted(int* alive) : alive(alive) { ++*alive; }
  ~Counted() override { --*alive; }
  int* alive;
  int hits = 0;
  void Hit(int n) { hits += n; }
};

struct Listener : Object {
  std::vector<std::string>* calls;
  std::string name;
  Listener(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
  void On(int) { calls->push_back(name); }
};

struct LogCapture {
  LogCapture() {
    id = LogSink::AddObserver(
        [this](LogLevel l, std::string_view t) { lines.emplace_back(l, std::string(t)); });
  }
  ~LogCapture() { LogSink::RemoveObserver(id); }
  int id;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

TEST(Object, PtrFreesAtLastReferenceAndRefReadsNull) {
  int alive = 0;
  Ref<Counted> weak;
  {
    Ptr<Counted> a = New<Counted>(&alive);
    Ptr<Counted> b = a;
    weak = a;
    EXPECT_EQ(a->RefCount(), 2);
    EXPECT_TRUE(weak);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(weak);
  EXPECT_THROW(weak->Hit(1), NullReferenceError);
  Ptr<Counted> none;
  EXPECT_THROW(none->Hit(1), NullReferenceError);
}

TEST(Object, PtrToThisInConstructorDoesNotFree) {
  struct SelfRef : Object {
    SelfRef() { Ptr<SelfRef> me(this); }
  };
  auto p = New<SelfRef>();
  EXPECT_EQ(p->RefCount(), 1);
}

// A loop whose first pass takes one arm of a conditional and the later passes the other, each
// arm making a new object into a base Ptr: every object is made, taken and freed in its own
// pass. The constructors and the call are out of line, as those of records in other files are;
// an optimizer that peels the first pass wrongly makes the later ones free garbage.
struct Tally : Object {
  [[gnu::noinline]] Tally() { ++made; }
  ~Tally() override { ++freed; }
  static inline int made = 0, freed = 0;
};
struct FirstTally : Tally {
  [[gnu::noinline]] FirstTally() = default;
};
struct Taker : Object {
  [[gnu::noinline]] void Take(const Ptr<Object>& object) { taken += object ? 1 : 0; }
  int taken = 0;
};

TEST(Object, TemporariesOfAConditionalInALoopAreFreedInTheirOwnPass) {
  Tally::made = Tally::freed = 0;
  auto taker = New<Taker>();
  for (int pass = 0; pass < 3; ++pass)
    taker->Take(pass == 0 ? Ptr<Object>(New<FirstTally>()) : Ptr<Object>(New<Tally>()));
  EXPECT_EQ(taker->taken, 3);
  EXPECT_EQ(Tally::made, 3);
  EXPECT_EQ(Tally::freed, 3);
}

TEST(Containers, CheckedAccessAndInsertionOrder) {
  auto list = New<List<int>>(std::initializer_list<int>{1, 2, 3});
  EXPECT_THROW((*list)[3], IndexOutOfRangeError);
  Map<std::string, int> map;
  map["zeta"] = 1;
  map["alpha"] = 2;
  map["mid"] = 3;
  map.Erase("alpha");
  std::vector<std::string> keys;
  for (auto& [k, v] : map) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "mid"}));
  EXPECT_EQ(map.Get("mid"), 3);
  EXPECT_EQ(map.Get("alpha", -1), -1);
  Set<int> set;
  EXPECT_TRUE(set.Add(5));
  EXPECT_FALSE(set.Add(5));
  EXPECT_TRUE(set.Add(1));
  EXPECT_EQ(set.Items(), (std::vector<int>{5, 1}));
}

TEST(Delegate, SkipsHandlersWhoseOwnerIsGoneAndWarns) {
  std::vector<std::string> calls;
  Event<int> ev;
  auto a = New<Listener>(&calls, "a");
  auto b = New<Listener>(&calls, "b");
  auto c = New<Listener>(&calls, "c");
  ev += {a.get(), &Listener::On};
  ev += {b.get(), &Listener::On};
  ev += {c.get(), [&calls](int) { calls.push_back("c-lambda"); }};
  b = nullptr;
  LogCapture log;
  ev.Fire(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c-lambda"}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
  EXPECT_NE(log.lines[0].second.find("Delegate target was destroyed"), std::string::npos);
}

TEST(Delegate, SnapshotAndRemovalDuringFire) {
  std::vector<std::string> calls;
  auto a = New<Listener>(&calls, "a");
  auto b = New<Listener>(&calls, "b");
  Event<int> ev;
  ev += {a.get(), [&](int) {
           calls.push_back("first");
           ev -= {b.get(), &Listener::On};
           ev += {a.get(), &Listener::On};
         }};
  ev += {b.get(), &Listener::On};
  ev.Fire(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "b"}));
  calls.clear();
  ev.Fire(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "a"}));
}

// A listener that unsubscribes as it goes (a screen closed by an earlier handler of the same
// event) did nothing wrong: it is passed by without a word. One that went while still
// subscribed is the misuse the warning is for.
TEST(Delegate, AHandlerUnsubscribedAndGoneDuringFireIsSkippedWithoutAWarning) {
  std::vector<std::string> calls;
  auto a = New<Listener>(&calls, "a");
  auto b = New<Listener>(&calls, "b");
  auto c = New<Listener>(&calls, "c");
  auto closer = New<Listener>(&calls, "closer");
  Event<int> ev;
  ev += {closer.get(), [&](int) {
           calls.push_back("closer");
           ev.RemoveOwner(b.get());
           b = nullptr;
           c = nullptr;
         }};
  ev += {b.get(), &Listener::On};
  ev += {c.get(), &Listener::On};
  ev += {a.get(), &Listener::On};
  LogCapture log;
  ev.Fire(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"closer", "a"}));
  ASSERT_EQ(log.lines.size(), 1u) << "only the handler left subscribed is warned about";
  EXPECT_NE(log.lines[0].second.find("Delegate target was destroyed"), std::string::npos);
}

TEST(Delegate, ResultIsTheLastCalledHandlers) {
  Func<bool()> f;
  EXPECT_FALSE(f.Fire());
  f += [] { return true; };
  f += [] { return false; };
  EXPECT_FALSE(f.Fire());
  int alive = 0;
  auto owner = New<Counted>(&alive);
  Func<int()> g;
  g += [] { return 7; };
  g += {owner.get(), [] { return 9; }};
  owner = nullptr;
  LogCapture log;
  EXPECT_EQ(g.Fire(), 7);
}

TEST(Delegate, ExceptionReachesCallerAndClearAndCallCopyEmpties) {
  Callback<> cb;
  int after = 0;
  cb += [] { throw std::runtime_error("boom"); };
  int alive = 0;
  auto keep = New<Counted>(&alive);
  cb += {Keep{keep}, [&after] { ++after; }};
  EXPECT_THROW(cb.Fire(), std::runtime_error);
  EXPECT_EQ(after, 0);
  EXPECT_THROW(Callback<>::ClearAndCallCopy(cb), std::runtime_error);
  EXPECT_FALSE(cb);
  Callback<>::ClearAndCallCopy(cb);
}

TEST(Format, CompositeFormats) {
  struct Case {
    std::string text;
    std::string expected;
  };
  EXPECT_EQ(Format("{0:n0} of {1}", 12500, "cars"), "12,500 of cars");
  EXPECT_EQ(Format("{0:0.00} s", 9.876), "9.88 s");
  EXPECT_EQ(Format("{0:D2}:{1:D2}", 5, 7), "05:07");
  EXPECT_EQ(Format("{0:N2}", -1234.5), "-1,234.50");
  EXPECT_EQ(Format("{0:F1}", 2.25), "2.3");
  EXPECT_EQ(Format("{0:0.#}", 3.0), "3");
  EXPECT_EQ(Format("{0:P0}", 0.25), "25 %");
  EXPECT_EQ(Format("{0,4}|{1,-3}|", 7, "a"), "   7|a  |");
  EXPECT_EQ(Format("{{0}} {0}", 1), "{0} 1");
  // A placeholder without its argument, or malformed, is left as it stands.
  EXPECT_EQ(Format("{1} {x} {0", 5), "{1} {x} {0");
}

}  // namespace
