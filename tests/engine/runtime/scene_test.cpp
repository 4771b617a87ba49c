#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/component.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/runtime.h"

namespace {

std::vector<std::string> g_calls;

class Recorder : public Component {
  REFLECTED;

 public:
  std::string tag = "r";
  Ref<Recorder> other;
  void Awake() override { g_calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_calls.push_back(tag + ".Start"); }
  void Update() override { g_calls.push_back(tag + ".Update"); }
  void FixedUpdate() override { ++fixed; }
  void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
  void Poke() { g_calls.push_back(tag + ".Poke"); }
  int fixed = 0;

  Routine Count(int n) {
    for (int i = 0; i < n; ++i) {
      g_calls.push_back(tag + ".tick" + std::to_string(i));
      co_await NextFrame{};
    }
  }
  Routine WaitThenThrow() {
    co_await Seconds{0.5};
    throw std::runtime_error("late failure");
  }
};
REFLECT(Recorder, Component, FIELD(tag), FIELD(other), METHOD(Poke));

class Idle : public Component {
  REFLECTED;
};
REFLECT(Idle, Component);

class Thrower : public Component {
  REFLECTED;

 public:
  void Update() override { throw std::runtime_error("update failed"); }
};
REFLECT(Thrower, Component);

class SceneTest : public testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    runtime.SetVirtualClock(true, 1'000'000);
  }
  Runtime runtime;
};

TEST_F(SceneTest, LifeCycleOrder) {
  auto obj = SceneObject::Create("A");
  auto r = obj->AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  runtime.Frame();
  runtime.Frame();
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
  g_calls.clear();
  obj->SetActive(false);
  runtime.Frame();
  obj->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
  g_calls.clear();
  Destroy(obj.get());
  EXPECT_FALSE(obj);
  EXPECT_FALSE(Ref<Recorder>(r.raw()));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  runtime.Frame();
  EXPECT_EQ(runtime.LiveComponentCount(), 0u);
}

// Switches an object on from its Update, its LateUpdate or a routine resumed a frame later, as
// a screen shows a button once an answer has come.
class Switcher : public Component {
  REFLECTED;

 public:
  enum When { kUpdate, kLate, kRoutine } when = kUpdate;
  SceneObject* target = nullptr;
  void Update() override {
    if (when == kUpdate) SwitchOn();
    if (when == kRoutine && !waiting_) {
      waiting_ = true;
      StartRoutine(SwitchOnNextFrame());
    }
  }
  void LateUpdate() override {
    if (when == kLate) SwitchOn();
  }

 private:
  void SwitchOn() {
    if (target && !target->ActiveSelf()) target->SetActive(true);
  }
  Routine SwitchOnNextFrame() {
    co_await NextFrame{};
    SwitchOn();
  }
  bool waiting_ = false;
};
REFLECT(Switcher, Component);

void RecordRender() {
  g_calls.push_back("render");
}

// A component switched on late in a frame starts before that frame is drawn, so that what its
// Start fills in (a label's text) is never drawn empty; it still starts once, before its first
// Update.
TEST_F(SceneTest, AComponentSwitchedOnDuringAFrameStartsBeforeTheFrameIsDrawn) {
  runtime.render += RecordRender;
  for (Switcher::When when : {Switcher::kUpdate, Switcher::kLate, Switcher::kRoutine}) {
    SCOPED_TRACE(static_cast<int>(when));
    g_calls.clear();
    auto target = SceneObject::Create("Target");
    target->SetActive(false);
    target->AddComponent<Recorder>()->tag = "t";
    auto switcher = SceneObject::Create("Switcher")->AddComponent<Switcher>();
    switcher->when = when;
    switcher->target = target.get();
    for (int i = 0; i < 5 && !target->ActiveSelf(); ++i) runtime.Frame();
    ASSERT_TRUE(target->ActiveSelf());
    runtime.Frame();
    auto from = std::find(g_calls.begin(), g_calls.end(), "t.Awake");
    EXPECT_EQ(std::vector<std::string>(from, g_calls.end()),
              (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start", "render", "t.Update",
                                        "render"}));
    Destroy(switcher->GameObject());
    Destroy(target.get());
    runtime.Frame();
  }
  runtime.render.Clear();
}

// An Update that destroys its own object, and another object, at once: both are let go of by
// the end of that call, and the frame loop must not meet them again (under the sanitizers a
// dangling entry in the update list is a read of freed memory).
class ImmediateKiller : public Component {
  REFLECTED;

 public:
  SceneObject* victim = nullptr;
  void Update() override {
    g_calls.push_back("killer.Update");
    if (victim) DestroyImmediate(victim);
    DestroyImmediate(GameObject());
  }
};
REFLECT(ImmediateKiller, Component);

TEST_F(SceneTest, ObjectsDestroyedImmediatelyInAnUpdateLeaveTheFrameLoop) {
  {
    auto killerObject = SceneObject::Create("Killer");
    auto victimObject = SceneObject::Create("Victim");
    // The killer is listed first, so the victim goes before its own Update.
    auto killer = killerObject->AddComponent<ImmediateKiller>();
    victimObject->AddComponent<Recorder>()->tag = "victim";
    killer->victim = victimObject.get();
  }
  for (int i = 0; i < 4; ++i) runtime.Frame();
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "killer.Update"), 1);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "victim.Update"), 0);
  EXPECT_EQ(runtime.LiveComponentCount(), 0u);
}

// Calls that free their own component, at once or through a frame run from inside them: the
// component is still alive when the call goes on after that, and freed by the end of the frame.
class SelfFreeing : public Component {
  REFLECTED;

 public:
  static inline int freed = 0;
  static inline std::vector<int> freedSeenInCall;
  bool nestedFrame = false;
  int marker = 7;
  ~SelfFreeing() override { ++freed; }
  void Update() override {
    if (nestedFrame) {
      Destroy(this);
      Runtime::Current()->Frame();
    } else {
      DestroyImmediate(this);
    }
    freedSeenInCall.push_back(freed);
    g_calls.push_back("self.marker" + std::to_string(marker));
  }
};
REFLECT(SelfFreeing, Component);

TEST_F(SceneTest, AComponentThatFreesItselfInItsUpdateLivesUntilTheCallReturns) {
  for (bool nested : {false, true}) {
    SelfFreeing::freed = 0;
    SelfFreeing::freedSeenInCall.clear();
    g_calls.clear();
    SceneObject::Create("Self")->AddComponent<SelfFreeing>()->nestedFrame = nested;
    runtime.Frame();
    EXPECT_EQ(SelfFreeing::freedSeenInCall, std::vector<int>{0}) << "nested frame: " << nested;
    EXPECT_EQ(g_calls, std::vector<std::string>{"self.marker7"});
    EXPECT_EQ(SelfFreeing::freed, 1) << "nested frame: " << nested;
  }
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
  auto r = SceneObject::Create("A")->AddComponent<Recorder>();
  for (int i = 0; i < 60; ++i) runtime.Frame();  // one second at 60 frames
  EXPECT_EQ(r->fixed, 50);
  runtime.SetTimeScale(0);
  runtime.Frame();
  EXPECT_EQ(r->fixed, 50);
}

TEST_F(SceneTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
  SceneObject::Create("T")->AddComponent<Thrower>();
  auto r = SceneObject::Create("A")->AddComponent<Recorder>();
  std::vector<std::string> lines;
  int id = LogSink::AddObserver([&](LogLevel l, std::string_view t) {
    if (l == LogLevel::Exception) lines.emplace_back(t);
  });
  runtime.Frame();
  LogSink::RemoveObserver(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Thrower.Update"), std::string::npos);
  EXPECT_EQ(g_calls.back(), "r.Update");
}

TEST_F(SceneTest, RoutinesRunOverFramesAndStopWithTheirOwner) {
  auto obj = SceneObject::Create("A");
  auto r = obj->AddComponent<Recorder>();
  g_calls.clear();
  r->StartRoutine(r->Count(5));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.tick0"}));
  runtime.Frame();  // Start, Update, tick1
  Destroy(obj.get());
  runtime.Frame();
  runtime.Frame();
  EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(),
                          [](auto& s) { return s.starts_with("r.tick"); }),
            2);
  EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(SceneTest, RoutineExceptionIsLogged) {
  auto r = SceneObject::Create("A")->AddComponent<Recorder>();
  r->StartRoutine(r->WaitThenThrow());
  int errors = 0;
  int id = LogSink::AddObserver([&](LogLevel l, std::string_view) {
    if (l == LogLevel::Exception) ++errors;
  });
  for (int i = 0; i < 40; ++i) runtime.Frame();
  LogSink::RemoveObserver(id);
  EXPECT_EQ(errors, 1);
}

TEST_F(SceneTest, FindInstantiateAndMessages) {
  auto root = SceneObject::Create("Root");
  auto a = SceneObject::Create("A", root.get());
  auto b = SceneObject::Create("B", a.get());
  auto ra = a->AddComponent<Recorder>();
  auto rb = b->AddComponent<Recorder>();
  ra->tag = "a";
  rb->tag = "b";
  ra->other = rb.get();
  EXPECT_EQ(root->Find("A/B"), b.get());
  EXPECT_EQ(runtime.ActiveScene()->Find("Root/A/B"), b.get());
  EXPECT_EQ(b->Path(), "Root/A/B");
  auto copy = Instantiate(*root);
  auto* ca = copy->Find("A")->GetComponent<Recorder>();
  auto* cb = copy->Find("A/B")->GetComponent<Recorder>();
  EXPECT_EQ(ca->tag, "a");
  EXPECT_EQ(ca->other.get(), cb);  // inner reference re-pointed to the copy
  g_calls.clear();
  EXPECT_TRUE(copy->Find("A")->SendMessage("Poke"));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Poke"}));
}

// The world rotation and the inverse matrix are kept between reads: each must follow a move of
// any ancestor and a change of parent, whichever of them was read before the move.
TEST_F(SceneTest, KeptWorldRotationAndInverseFollowTheirAncestors) {
  auto root = SceneObject::Create("Root");
  auto a = SceneObject::Create("A", root.get());
  auto b = SceneObject::Create("B", a.get());
  a->SetLocalPosition({1, 2, 3});
  a->SetLocalEuler({0, 30, 0});
  b->SetLocalPosition({0, 0, 2});
  b->SetLocalEuler({10, 0, 0});
  auto expectRotation = [&](const SceneObject& o) {
    glm::quat expected = o.LocalRotation();
    for (const SceneObject* p = o.Parent(); p; p = p->Parent()) {
      expected = p->LocalRotation() * expected;
    }
    glm::quat got = o.Rotation();
    EXPECT_NEAR(std::fabs(glm::dot(got, expected)), 1.0f, 1e-6f) << o.Name();
  };
  auto expectInverse = [&](const SceneObject& o) {
    const glm::vec3 world(4, -1, 7);
    glm::vec3 local = o.InverseTransformPoint(world);
    glm::vec3 back = o.TransformPoint(local);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], world[i], 1e-4f) << o.Name();
  };
  // Only the rotations have been read: a move of the root still reaches the grandchild.
  expectRotation(*b);
  root->SetLocalEuler({0, 0, 45});
  expectRotation(*b);
  expectRotation(*a);
  // Only the inverse has been read.
  expectInverse(*b);
  root->SetLocalPosition({-5, 0, 9});
  a->SetLocalEuler({0, -60, 20});
  expectInverse(*b);
  expectRotation(*b);
  // Moved to another parent, keeping its world pose: its own local values change.
  auto other = SceneObject::Create("Other");
  other->SetLocalEuler({90, 0, 0});
  other->SetLocalPosition({3, 3, 3});
  glm::vec3 world = b->Position();
  b->SetParent(other.get());
  expectRotation(*b);
  expectInverse(*b);
  EXPECT_NEAR(glm::length(b->Position() - world), 0.0f, 1e-4f);
  other->SetLocalEuler({0, 0, -90});
  expectRotation(*b);
  expectInverse(*b);
}

TEST_F(SceneTest, SceneLoadHeldUntilAllowed) {
  runtime.SetSceneBuilder([](const std::string& name) {
    auto scene = New<Scene>(name);
    auto o = New<SceneObject>("Marker");
    o->AddComponent<Recorder>()->tag = "m";
    scene->AddRoot(o);
    return scene;
  });
  SceneObject::Create("Old")->AddComponent<Recorder>()->tag = "old";
  g_calls.clear();
  auto load = runtime.LoadSceneAsync("Next");
  load->allow_activation = false;
  for (int i = 0; i < 3; ++i) runtime.Frame();
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_FALSE(load->IsDone());
  EXPECT_TRUE(std::find(g_calls.begin(), g_calls.end(), "m.Awake") == g_calls.end());
  load->allow_activation = true;
  runtime.Frame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(runtime.ActiveScene()->Name(), "Next");
  EXPECT_NE(runtime.ActiveScene()->Find("Marker"), nullptr);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "old.OnDestroy"), g_calls.end());
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "m.Awake"), g_calls.end());
}

}  // namespace
