// The frame loop, scenes and clocks.
//
// One Runtime drives the game (tests make their own). Each Frame():
//   1. the clocks advance (real time, or 1/60 s under the virtual clock of headless runs);
//   2. fixed steps of 0.02 s scaled time run as many as are due (FixedUpdate, then the
//      FixedStep hook where physics steps, then routines waiting for a fixed step);
//   3. Start of new components, Update, delayed calls and routines, LateUpdate;
//   4. scene loading advances; the Render hook runs; end-of-frame routines;
//   5. destroyed objects are let go.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/scene_object.h"

class Component;
class SceneObject;
class Runtime;

// A loaded scene: its root objects.
class Scene : public Object {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const noexcept { return name_; }
  const std::vector<Ptr<SceneObject>>& Roots() const noexcept { return roots_; }
  // A root or descendant by path ("Canvas/Lobby/Button-Race"); null when none.
  SceneObject* Find(std::string_view path) const;
  // True once the scene is activated (objects in it get their calls).
  bool Live() const noexcept { return live_; }

  void AddRoot(const Ptr<SceneObject>& object);
  void RemoveRoot(SceneObject* object);

 private:
  friend class Runtime;
  std::string name_;
  std::vector<Ptr<SceneObject>> roots_;
  bool live_ = false;
};

// A scene that loads over frames. With AllowActivation false it stops at progress 0.9
// until allowed.
class SceneLoad : public Object {
 public:
  bool allow_activation = true;
  float Progress() const noexcept { return progress_; }
  bool IsDone() const noexcept { return done_; }
  bool Failed() const noexcept { return failed_; }
  const std::string& SceneName() const noexcept { return name_; }
  Event<> completed;

 private:
  friend class Runtime;
  std::string name_;
  Ptr<Scene> scene_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  int stage_ = 0;
};

class Runtime : public Object {
 public:
  static constexpr double kFixedDeltaTime = 0.02;
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
  static constexpr double kVirtualFrameTime = 1.0 / 60.0;

  Runtime();
  ~Runtime() override;
  Runtime(const Runtime&) = delete;

  // The runtime being driven (the last made that is still alive).
  static Runtime* Current() noexcept;

  // One frame. `real_delta` is the wall time since the last frame (ignored under the
  // virtual clock).
  void Frame(double real_delta = 0);
  // Runs frames until `done` is true or `max_frames` have run; true when done.
  bool RunUntil(const std::function<bool()>& done, int max_frames = 100000);

  Scene* ActiveScene() const noexcept { return active_.get(); }
  Scene* PersistentScene() const noexcept { return persistent_.get(); }

  // How a scene of a name is built (templates register the builder).
  using SceneBuilder = std::function<Ptr<Scene>(const std::string& name)>;
  void SetSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
  Ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Loads and activates at once.
  bool LoadScene(const std::string& name);
  // Replaces the active scene with an empty one of this name.
  Scene* NewScene(const std::string& name);
  Event<Scene*> scene_loaded;
  Event<Scene*> scene_unloading;

  // Clocks (seconds).
  double Time() const noexcept { return scaled_time_; }
  double DeltaTime() const noexcept { return in_fixed_ ? kFixedDeltaTime : scaled_delta_; }
  double UnscaledTime() const noexcept { return real_time_; }
  double UnscaledDeltaTime() const noexcept { return real_delta_; }
  double FixedTime() const noexcept { return fixed_time_; }
  double TimeScale() const noexcept { return time_scale_; }
  void SetTimeScale(double scale) { time_scale_ = scale < 0 ? 0 : scale; }
  int64_t FrameCount() const noexcept { return frame_count_; }
  // The calendar time, in Unix milliseconds: the system's, or under the virtual clock a
  // fixed start plus the virtual time.
  int64_t NowUnixMs() const;
  // Without a start, the virtual clock starts at the default start when one was set, else at
  // the machine's time.
  void SetVirtualClock(bool on, int64_t start_unix_ms = 0);
  // Where a virtual clock without its own start begins, so that runs that must repeat do not
  // depend on the day they run; 0 for the machine's time.
  static void SetDefaultVirtualStart(int64_t start_unix_ms) noexcept;
  bool VirtualClock() const noexcept { return virtual_clock_; }

  // Pause and quit reach every component that overrides them, and these events.
  void SetPaused(bool paused);
  bool Paused() const noexcept { return paused_; }
  void Quit();
  bool QuitRequested() const noexcept { return quit_requested_; }
  Event<bool> paused_changed;
  Event<> quitting;
  // The system warns that memory runs short (the window passes its warning on).
  Event<> low_memory;

  // Hooks for the engine's systems.
  Event<> fixed_step;  // physics
  Event<> render;      // drawing, once per frame

  RoutineScheduler& Routines() noexcept { return routines_; }

  // Live counts, for tests and leak checks.
  size_t LiveComponentCount() const noexcept { return live_components_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend void Destroy(Object*, float);
  friend void DestroyImmediate(Object*);
  friend void DontDestroyOnLoad(SceneObject*);

  enum ListKind { kUpdate, kLate, kFixed, kListCount };

  // Component life cycle.
  void Activate(Component& c);    // Awake (once) and OnEnable when active and enabled
  void Deactivate(Component& c);  // OnDisable when OnEnable ran
  void DestroyComponent(Component& c);
  void DestroyObject(SceneObject& o);
  void Bury(Object* o);
  // Takes destroyed components out of the frame lists at once (before they are freed).
  void ForgetDestroyedComponents();
  template <class F>
  void Guard(Component& c, const char* what, F&& call);
  void RunList(ListKind kind);
  void RunStarts();
  void RunDelayed();
  void AdvanceLoads();
  void ActivateScene(const Ptr<Scene>& scene);

  struct ListEntry {
    Component* c;
  };
  std::vector<Component*> lists_[kListCount];
  std::vector<Ref<Component>> pending_start_;
  std::vector<Ptr<Object>> graveyard_;
  struct Delayed {
    Ref<Object> target;
    double at;
    std::string method;  // empty: destroy
  };
  std::vector<Delayed> delayed_;
  std::vector<Ptr<SceneLoad>> loads_;

  Ptr<Scene> active_;
  Ptr<Scene> persistent_;
  SceneBuilder builder_;
  RoutineScheduler routines_;

  double scaled_time_ = 0, scaled_delta_ = 0, real_time_ = 0, real_delta_ = 0;
  double fixed_time_ = 0, accumulator_ = 0, time_scale_ = 1;
  int64_t frame_count_ = 0;
  bool in_fixed_ = false;
  bool virtual_clock_ = false;
  int64_t virtual_start_ms_ = 0;
  bool paused_ = false;
  bool quit_requested_ = false;
  size_t live_components_ = 0;
  bool lists_dirty_ = false;
};

// The clocks of the current runtime, for code without a runtime at hand.
namespace Time {
double time();
double deltaTime();
double unscaledTime();
double unscaledDeltaTime();
double fixedDeltaTime();
double timeScale();
int64_t frameCount();
int64_t NowUnixMs();
}  // namespace Time
