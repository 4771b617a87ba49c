// Services that need time to become usable report it here: a flag, and handlers run when the
// flag next becomes true. Callers register with RunOnInitialized, wait in a routine with
// WaitUntilInitialized, or refuse to work with ThrowIfNotInitialized. Main thread only.
//
// `InitializableBase<Base>` adds the behaviour to any object class: AInitializable is the plain
// one, and the singleton bases of core/singleton.h add it to their own kinds.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/task.h"

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual bool IsInitialized() const = 0;
  // Handlers for the next time the flag becomes true; each runs once. Adding and removing may
  // come from any thread; no registration is lost.
  virtual void AddInitializedHandler(Callback<>::Handler handler) = 0;
  virtual void RemoveInitializedHandler(const Callback<>::Handler& handler) = 0;
};

// One dependency to wait for: any object that is initializable, kept alive by the wait.
struct InitializableDependency {
  template <class T>
    requires std::is_base_of_v<IInitializable, T>
  InitializableDependency(const Ptr<T>& p) : keep(p.get()), target(p.get()) {}
  Ptr<Object> keep;
  IInitializable* target;
};

namespace IInitializableExtensions {
Routine WaitUntilInitialized(InitializableDependency target, CancellationToken token = {});
}  // namespace IInitializableExtensions

template <class Base>
class InitializableBase : public Base, public IInitializable {
 public:
  bool IsInitialized() const override { return isInitialized_; }
  void AddInitializedHandler(Callback<>::Handler handler) override {
    std::lock_guard lock(handlersMutex_);
    OnInitialized += std::move(handler);
  }
  void RemoveInitializedHandler(const Callback<>::Handler& handler) override {
    std::lock_guard lock(handlersMutex_);
    OnInitialized -= handler;
  }
  // Main-thread code may also subscribe here directly.
  Event<> OnInitialized;

 protected:
  using Base::Base;

  // True runs the handlers registered since the last time, in order, then forgets them; false
  // only clears the flag.
  void SetIsInitialized(bool value) {
    isInitialized_ = value;
    if (value) InvokeOnInitialized();
  }
  void InvokeOnInitialized() {
    Event<> handlers;
    {
      std::lock_guard lock(handlersMutex_);
      handlers = OnInitialized;
    }
    if (!handlers) return;
    // The list is emptied only after the last handler returned; a handler that throws leaves
    // it as it is.
    handlers.Fire();
    std::lock_guard lock(handlersMutex_);
    OnInitialized.Clear();
  }
  // Becomes initialized once every dependency is (at once when all already are). A cancelled
  // token ends the wait and leaves the flag as it was. Run the routine on `this`.
  Routine SetInitializedAfterDependenciesAsync(std::vector<InitializableDependency> dependencies,
                                               CancellationToken token = {}) {
    for (auto& dependency : dependencies) {
      co_await IInitializableExtensions::WaitUntilInitialized(dependency, token);
      if (!dependency.target->IsInitialized()) co_return;  // cancelled
    }
    SetIsInitialized(true);
  }
  Routine SetInitializedAfterDependencyAsync(InitializableDependency dependency,
                                             CancellationToken token = {}) {
    co_await IInitializableExtensions::WaitUntilInitialized(dependency, token);
    if (dependency.target->IsInitialized()) SetIsInitialized(true);
  }

 private:
  bool isInitialized_ = false;
  std::mutex handlersMutex_;
};

class AInitializable : public InitializableBase<Object> {
 protected:
  AInitializable() = default;
};

namespace IInitializableExtensions {

// Runs `callback` now when `target` is initialized, else at its next initialization.
void RunOnInitialized(IInitializable& target, Callback<>::Handler callback);
void UnregisterRunOnInitialized(IInitializable& target, const Callback<>::Handler& callback);
// Ends once `target` is initialized: at once when it already is, else a frame after it became
// so; or at the first check after `token` was cancelled, the flag being tested first. Stops
// with the routine that awaits it.
// Throws std::logic_error "<Type> is not initialized." when it is not.
void ThrowIfNotInitialized(const IInitializable& target, const std::string& typeName);

}  // namespace IInitializableExtensions
