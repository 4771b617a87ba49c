/*
 * Holds a readiness flag with handlers that wait for it, and routines that wait on other objects'
 * flags. Setting the flag to true fires the waiting handlers once and empties the list; setting it
 * to false runs nothing and leaves them waiting.
 */
#include "core/initializable.h"

#include <stdexcept>

void Initializable::SetIsInitialized(bool value) {
  // Stored before the handlers run, so they already see the new state.
  isInitialized_ = value;
  if (value) InvokeOnInitialized();
}

void Initializable::InvokeOnInitialized() {
  if (!OnInitialized) return;
  // The list is emptied only after the last handler returned.
  OnInitialized.Fire();
  OnInitialized.Clear();
}

Routine Initializable::SetInitializedAfterDependencies(
    std::vector<Ptr<Initializable>> dependencies) {
  // Waited for one after another; a dependency that loses its flag after its turn is not checked
  // again.
  for (auto& dependency : dependencies) {
    co_await InitializableExtensions::WaitUntilInitialized(dependency);
  }
  SetIsInitialized(true);
}

namespace InitializableExtensions {

void RunOnInitialized(Initializable& target, Callback<>::Handler callback) {
  // An already initialised target will not fire for late arrivals, so the callback runs here,
  // before this function returns.
  if (target.IsInitialized()) {
    Callback<>(std::move(callback)).Fire();
    return;
  }
  target.OnInitialized += std::move(callback);
}

void UnregisterRunOnInitialized(Initializable& target, const Callback<>::Handler& callback) {
  target.OnInitialized -= callback;
}

Routine WaitUntilInitialized(Ptr<Initializable> target) {
  if (target->IsInitialized()) co_return;
  co_await WaitUntil{[target] { return target->IsInitialized(); }};
}

void ThrowIfNotInitialized(const Initializable& target, const std::string& typeName) {
  if (!target.IsInitialized()) throw std::logic_error(typeName + " is not initialized.");
}

}  // namespace InitializableExtensions
