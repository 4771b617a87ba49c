#include "engine/runtime/runtime.h"

#include <algorithm>
#include <atomic>

#include "engine/runtime/component.h"
#include "engine/runtime/frame_calls.h"
#include "engine/runtime/log_sink.h"
#include "engine/runtime/scene_object.h"
#include "engine/runtime/type_name.h"

namespace {
// Live runtimes in the order they were made; the current one is the last. Tests make and
// drop runtimes in any order, so a plain "previous" pointer could be left dangling.
std::vector<Runtime*>& LiveRuntimes() {
  static std::vector<Runtime*> live;
  return live;
}

void LogCallbackFailure(const Component& c, const char* what) {
  std::string where = std::string(c.Type().Name()) + "." + what;
  try {
    throw;
  } catch (const std::exception& e) {
    LogSink::Write(LogLevel::Exception, where + ": " + ExceptionText(e));
  } catch (...) {
    LogSink::Write(LogLevel::Exception, where + ": unknown exception");
  }
}
// How deeply frame-list passes are nested on this thread (a frame run from inside a
// component's call nests), and what their calls let go of, freed once the outermost pass is
// over.
// A component is otherwise freed only at the end of the frame, from the graveyard: that is
// what lets the frame lists call components without holding a reference around each call.
thread_local int t_frameCallDepth = 0;
thread_local std::vector<Ptr<Object>> t_heldThroughCall;

void LetGoOfHeld() {
  // Freeing may run destructors that hand over more; those go in the next round.
  while (!t_heldThroughCall.empty()) {
    std::vector<Ptr<Object>> held = std::move(t_heldThroughCall);
    t_heldThroughCall.clear();
  }
}
}  // namespace

bool InsideFrameCall() {
  return t_frameCallDepth > 0;
}

void HoldUntilFrameCallReturns(Ptr<Object> object) {
  if (object.raw()) t_heldThroughCall.push_back(std::move(object));
}

SceneObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (!root || root->Name() != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::AddRoot(const Ptr<SceneObject>& object) {
  roots_.push_back(object);
  object->scene_ = this;
}

void Scene::RemoveRoot(SceneObject* object) {
  std::erase_if(roots_, [object](const Ptr<SceneObject>& r) { return r.raw() == object; });
  if (object->scene_ == this) object->scene_ = nullptr;
}

Runtime::Runtime() {
  LiveRuntimes().push_back(this);
  active_ = New<Scene>("Untitled");
  active_->live_ = true;
  persistent_ = New<Scene>("DontDestroyOnLoad");
  persistent_->live_ = true;
}

Runtime::~Runtime() {
  routines_.StopEverything();
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    if (!scene) continue;
    auto roots = scene->roots_;
    for (auto& r : roots) {
      if (r) DestroyObject(*r);
    }
    scene->roots_.clear();
  }
  graveyard_.clear();
  std::erase(LiveRuntimes(), this);
}

Runtime* Runtime::Current() noexcept {
  auto& live = LiveRuntimes();
  return live.empty() ? nullptr : live.back();
}

template <class F>
void Runtime::Guard(Component& c, const char* what, F&& call) {
  try {
    call();
  } catch (...) {
    LogCallbackFailure(c, what);
  }
}

void Runtime::Activate(Component& c) {
  if (c.IsDestroyed() || !c.owner_ || !c.owner_->ActiveInHierarchy()) return;
  Ptr<Component> keep(&c);
  if (!c.awoken_) {
    c.awoken_ = true;
    ++live_components_;
    Guard(c, "Awake", [&] { c.Awake(); });
    // An Awake that deactivated its own object leaves the enabling to the next activation.
    if (c.IsDestroyed() || !c.owner_ || !c.owner_->ActiveInHierarchy()) return;
  }
  if (c.enabled_ && !c.enable_called_) {
    c.enable_called_ = true;
    uint32_t calls = c.Type().Callbacks();
    // A component disabled and enabled again within one frame still has its old entries.
    auto enlist = [&](ListKind kind) {
      auto& list = lists_[kind];
      if (std::find(list.begin(), list.end(), &c) == list.end()) list.push_back(&c);
    };
    if (calls & kCallUpdate) enlist(kUpdate);
    if (calls & kCallLateUpdate) enlist(kLate);
    if (calls & kCallFixedUpdate) enlist(kFixed);
    if (!c.started_) pending_start_.push_back(Ref<Component>(&c));
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  }
}

void Runtime::Deactivate(Component& c) {
  if (!c.enable_called_) return;
  c.enable_called_ = false;
  lists_dirty_ = true;
  Ptr<Component> keep(&c);
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Runtime::ForgetDestroyedComponents() {
  // Emptied in place, not erased: a pass over the list may be under way.
  for (auto& list : lists_)
    for (Component*& c : list)
      if (c && c->IsDestroyed()) c = nullptr;
  lists_dirty_ = true;
}

void Runtime::Bury(Object* o) {
  graveyard_.push_back(Ptr<Object>(o));
}

void Runtime::DestroyComponent(Component& c) {
  if (c.destroy_called_) return;
  c.destroy_called_ = true;
  Ptr<Component> keep(&c);
  Deactivate(c);
  if (c.awoken_) {
    Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    --live_components_;
  }
  routines_.StopAll(&c);
  c.MarkDestroyed();
  lists_dirty_ = true;
  Bury(&c);
  // Owned references of a destroyed component are let go, so that components which own
  // each other (or their own objects) do not keep one another alive.
  for (const TypeInfo* t = &c.Type(); t; t = t->Base()) {
    for (const FieldInfo& f : t->Fields()) {
      if (f.kind == FieldInfo::Kind::OwnedReference && f.set_reference) f.set_reference(c, nullptr);
    }
  }
}

void Runtime::DestroyObject(SceneObject& o) {
  if (o.IsDestroyed()) return;
  Ptr<SceneObject> keep(&o);
  // Children first, as they were made last.
  auto children = o.children_;
  for (auto& child : children) {
    if (child) DestroyObject(*child);
  }
  auto components = o.components_;
  for (auto& c : components) {
    if (c.raw()) DestroyComponent(*c.raw());
  }
  o.MarkDestroyed();
  Bury(&o);
  // The graveyard holds the tree until the frame ends; the object itself lets go of it, so
  // that a component holding its own object cannot keep the pair alive.
  o.children_.clear();
  o.components_.clear();
}

void Runtime::RunList(ListKind kind) {
  auto& list = lists_[kind];
  const size_t count = list.size();  // components enabled during the pass wait a frame
  // No reference is taken around each call: a destroyed component waits in the graveyard
  // until the frame ends, and `DestroyImmediate` holds what it frees until the pass is over
  // (see frame_calls.h). Two atomic operations a call cost the race a tenth of its time.
  ++t_frameCallDepth;
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (!c || c->IsDestroyed() || !c->enable_called_ || !c->started_) continue;
    switch (kind) {
      case kUpdate:
        Guard(*c, "Update", [&] { c->Update(); });
        break;
      case kLate:
        Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
        break;
      case kFixed:
        Guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        break;
      case kListCount:
        break;
    }
  }
  if (--t_frameCallDepth == 0 && !t_heldThroughCall.empty()) LetGoOfHeld();
}

void Runtime::RunStarts() {
  // Start runs before a component's first Update; components that appear during a Start
  // start in the same pass.
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i].get();
    if (!c || c->started_ || !c->enable_called_) continue;
    c->started_ = true;
    Ptr<Component> keep(c);
    Guard(*c, "Start", [&] { c->Start(); });
  }
  pending_start_.clear();
}

void Runtime::RunDelayed() {
  if (delayed_.empty()) return;
  std::vector<Delayed> due;
  std::erase_if(delayed_, [&](Delayed& d) {
    if (!d.target) return true;
    if (d.at > scaled_time_) return false;
    due.push_back(std::move(d));
    return true;
  });
  for (auto& d : due) {
    Object* target = d.target.get();
    if (!target) continue;
    if (d.method.empty()) {
      Destroy(target, 0);
      continue;
    }
    auto* c = dynamic_cast<Component*>(target);
    if (!c) continue;
    if (const MethodInfo* m = c->Type().FindMethod(d.method)) {
      Guard(*c, "Invoke", [&] { m->invoke(*c, {}); });
    } else {
      LogSink::Write(LogLevel::Warning,
                     "Invoke: " + std::string(c->Type().Name()) + " has no method " + d.method);
    }
  }
}

void Runtime::Frame(double real_delta) {
  ++frame_count_;
  double dt = virtual_clock_ ? kVirtualFrameTime : real_delta;
  if (dt < 0) dt = 0;
  real_delta_ = dt;
  real_time_ += dt;
  double scaled = std::min(dt, kMaximumDeltaTime) * time_scale_;
  scaled_delta_ = scaled;
  scaled_time_ += scaled;

  accumulator_ += scaled;
  in_fixed_ = true;
  const bool running = time_scale_ > 0;
  while (accumulator_ >= kFixedDeltaTime - 1e-9) {
    accumulator_ -= kFixedDeltaTime;
    fixed_time_ += kFixedDeltaTime;
    RunStarts();
    RunList(kFixed);
    fixed_step.Fire();
    routines_.RunFixedStep();
    // A step that stopped time stops the frame's remaining steps too, so that a long frame
    // stands still on the same step as several short ones would.
    if (running && time_scale_ == 0) {
      accumulator_ = 0;
      break;
    }
  }
  in_fixed_ = false;

  RunStarts();
  RunList(kUpdate);
  RunDelayed();
  routines_.RunFrame(scaled_time_, real_time_);
  RunList(kLate);
  AdvanceLoads();
  // What was switched on during this frame starts before it is first drawn: a label filled in
  // its Start is never drawn blank for a frame.
  RunStarts();
  render.Fire();
  routines_.RunEndOfFrame();

  if (lists_dirty_) {
    for (auto& list : lists_) {
      std::erase_if(list,
                    [](Component* c) { return !c || c->IsDestroyed() || !c->enable_called_; });
    }
    lists_dirty_ = false;
  }
  // A frame run from inside a component's call leaves the graveyard to the outer frame: the
  // calling component may be in it.
  if (!InsideFrameCall()) graveyard_.clear();
}

bool Runtime::RunUntil(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    Frame(kVirtualFrameTime);
  }
  return done();
}

Scene* Runtime::NewScene(const std::string& name) {
  ActivateScene(New<Scene>(name));
  return active_.get();
}

Ptr<SceneLoad> Runtime::LoadSceneAsync(const std::string& name) {
  auto load = New<SceneLoad>();
  load->name_ = name;
  loads_.push_back(load);
  return load;
}

bool Runtime::LoadScene(const std::string& name) {
  auto load = LoadSceneAsync(name);
  load->stage_ = 0;
  while (!load->IsDone()) AdvanceLoads();
  return !load->Failed();
}

void Runtime::AdvanceLoads() {
  if (loads_.empty()) return;
  Ptr<SceneLoad> load = loads_.front();
  if (load->stage_ == 0) {
    // Build the scene while it is not live: its objects get no calls yet.
    try {
      load->scene_ = builder_ ? builder_(load->name_) : nullptr;
    } catch (const std::exception& e) {
      LogSink::Write(LogLevel::Error, "Scene '" + load->name_ + "' failed to load: " + e.what());
    }
    if (!load->scene_) {
      LogSink::Write(LogLevel::Error, "Scene '" + load->name_ + "' could not be loaded");
      load->failed_ = true;
      load->done_ = true;
      load->progress_ = 1;
      loads_.erase(loads_.begin());
      load->completed.Fire();
      return;
    }
    load->progress_ = 0.9f;
    load->stage_ = 1;
    return;
  }
  if (!load->allow_activation) return;
  loads_.erase(loads_.begin());
  ActivateScene(load->scene_);
  load->progress_ = 1;
  load->done_ = true;
  load->completed.Fire();
}

void Runtime::ActivateScene(const Ptr<Scene>& scene) {
  if (active_) {
    scene_unloading.Fire(active_.get());
    auto roots = active_->roots_;
    for (auto& r : roots) {
      if (r) DestroyObject(*r);
    }
    active_->roots_.clear();
    active_->live_ = false;
  }
  active_ = scene;
  scene->live_ = true;
  auto roots = scene->roots_;
  for (auto& r : roots) {
    if (r) r->UpdateActiveState(false);
  }
  scene_loaded.Fire(scene.get());
}

int64_t Runtime::NowUnixMs() const {
  if (virtual_clock_) return virtual_start_ms_ + static_cast<int64_t>(real_time_ * 1000.0);
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
std::atomic<int64_t> default_virtual_start_ms{0};
}  // namespace

void Runtime::SetDefaultVirtualStart(int64_t start_unix_ms) noexcept {
  default_virtual_start_ms = start_unix_ms;
}

void Runtime::SetVirtualClock(bool on, int64_t start_unix_ms) {
  virtual_clock_ = on;
  if (on) {
    if (start_unix_ms == 0) start_unix_ms = default_virtual_start_ms;
    if (start_unix_ms == 0) {
      using namespace std::chrono;
      start_unix_ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    virtual_start_ms_ = start_unix_ms - static_cast<int64_t>(real_time_ * 1000.0);
  }
}

template <class F>
static void ForEachComponent(Scene* scene, F&& f) {
  if (!scene) return;
  auto roots = scene->Roots();
  std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
    auto components = o.Components();
    for (auto& c : components) {
      if (c) f(*c);
    }
    auto children = o.Children();
    for (auto& child : children) {
      if (child) walk(*child);
    }
  };
  for (auto& r : roots) {
    if (r) walk(*r);
  }
}

void Runtime::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    ForEachComponent(scene, [&](Component& c) {
      if (c.awoken_ && (c.Type().Callbacks() & kCallPause)) {
        Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
      }
    });
  }
  paused_changed.Fire(paused);
}

void Runtime::Quit() {
  if (quit_requested_) return;
  quit_requested_ = true;
  for (Scene* scene : {persistent_.get(), active_.get()}) {
    ForEachComponent(scene, [&](Component& c) {
      if (c.awoken_ && (c.Type().Callbacks() & kCallQuit)) {
        Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); });
      }
    });
  }
  quitting.Fire();
}

namespace Time {
namespace {
Runtime& R() {
  Runtime* r = Runtime::Current();
  if (!r) throw std::logic_error("no runtime");
  return *r;
}
}  // namespace
double time() {
  return R().Time();
}
double deltaTime() {
  return R().DeltaTime();
}
double unscaledTime() {
  return R().UnscaledTime();
}
double unscaledDeltaTime() {
  return R().UnscaledDeltaTime();
}
double fixedDeltaTime() {
  return Runtime::kFixedDeltaTime;
}
double timeScale() {
  return R().TimeScale();
}
int64_t frameCount() {
  return R().FrameCount();
}
int64_t NowUnixMs() {
  return R().NowUnixMs();
}
}  // namespace Time
