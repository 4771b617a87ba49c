#include "core/a_initializable.h"

#include <stdexcept>

void AInitializable::SetIsInitialized(bool value) {
  isInitialized_ = value;
  if (value) InvokeOnInitialized();
}

void AInitializable::InvokeOnInitialized() {
  if (!OnInitialized) return;
  // The list is emptied only after the last handler returned.
  OnInitialized.Fire();
  OnInitialized.Clear();
}

Routine AInitializable::SetInitializedAfterDependencies(
    std::vector<Ptr<AInitializable>> dependencies) {
  for (auto& dependency : dependencies) {
    co_await IInitializableExtensions::WaitUntilInitialized(dependency);
  }
  SetIsInitialized(true);
}

namespace IInitializableExtensions {

void RunOnInitialized(AInitializable& target, Callback<>::Handler callback) {
  if (target.IsInitialized()) {
    Callback<>(std::move(callback)).Fire();
    return;
  }
  target.OnInitialized += std::move(callback);
}

void UnregisterRunOnInitialized(AInitializable& target, const Callback<>::Handler& callback) {
  target.OnInitialized -= callback;
}

Routine WaitUntilInitialized(Ptr<AInitializable> target) {
  if (target->IsInitialized()) co_return;
  co_await WaitUntil{[target] { return target->IsInitialized(); }};
}

void ThrowIfNotInitialized(const AInitializable& target, const std::string& typeName) {
  if (!target.IsInitialized()) throw std::logic_error(typeName + " is not initialized.");
}

}  // namespace IInitializableExtensions
