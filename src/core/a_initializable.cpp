/*
 * Apart from removal, these helpers test the flag first and turn to a handler, a wait or an
 * exception only while it is false.
 */
#include "core/a_initializable.h"

#include <stdexcept>

namespace IInitializableExtensions {

void RunOnInitialized(IInitializable& target, Callback<>::Handler callback) {
  if (target.IsInitialized()) {
    Callback<>(std::move(callback)).Fire();
    return;
  }
  target.AddInitializedHandler(std::move(callback));
}

void UnregisterRunOnInitialized(IInitializable& target, const Callback<>::Handler& callback) {
  target.RemoveInitializedHandler(callback);
}

Routine WaitUntilInitialized(InitializableDependency dependency, CancellationToken token) {
  IInitializable* target = dependency.target;
  if (target->IsInitialized()) co_return;
  // Cancellation ends the wait too, without an error, so the awaiting routine must test the flag
  // again, as SetInitializedAfterDependenciesAsync does.
  co_await WaitUntil{
      [target, token] { return target->IsInitialized() || token.IsCancellationRequested(); }};
}

void ThrowIfNotInitialized(const IInitializable& target, const std::string& typeName) {
  if (!target.IsInitialized()) throw std::logic_error(typeName + " is not initialized.");
}

}  // namespace IInitializableExtensions
