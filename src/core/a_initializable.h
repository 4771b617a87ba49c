// Services that need time to become usable report it here: a flag, and handlers run when the
// flag next becomes true. Callers register with RunOnInitialized, wait in a routine with
// WaitUntilInitialized, or refuse to work with ThrowIfNotInitialized. Main thread only.
//
// Such a service is an injector service like any other; there is no singleton base.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"

class AInitializable : public Object {
 public:
  bool IsInitialized() const { return isInitialized_; }
  // Handlers for the next time the flag becomes true; each runs once.
  Event<> OnInitialized;

 protected:
  // True runs the handlers registered since the last time, in order, then forgets them.
  void SetIsInitialized(bool value);
  void InvokeOnInitialized();
  // Becomes initialized once every dependency is; the routine runs on `this`.
  Routine SetInitializedAfterDependencies(std::vector<Ptr<AInitializable>> dependencies);

 private:
  bool isInitialized_ = false;
};

namespace IInitializableExtensions {

// Runs `callback` now when `target` is initialized, else at its next initialization.
void RunOnInitialized(AInitializable& target, Callback<>::Handler callback);
void UnregisterRunOnInitialized(AInitializable& target, const Callback<>::Handler& callback);
// Ends once `target` is initialized: at once when it already is, else a frame after it became
// so. Stops with the routine that awaits it.
Routine WaitUntilInitialized(Ptr<AInitializable> target);
// Throws std::logic_error "<Type> is not initialized." when it is not.
void ThrowIfNotInitialized(const AInitializable& target, const std::string& typeName);

}  // namespace IInitializableExtensions
