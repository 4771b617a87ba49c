// Adds a callback to an event: the event calls the callback's own handlers, each of which
// is still skipped once its owner is gone.
#pragma once

#include "engine/runtime/delegate.h"
#include "engine/runtime/object.h"

namespace ui {

// An object that lives for the whole run, the owner of chained callbacks (they keep
// nothing alive of their own).
Object* ChainAnchor();

template <class... A>
void Chain(Delegate<void(A...)>& event, Delegate<void(A...)> callback) {
  if (!callback) return;
  event += {ChainAnchor(), [callback](A... args) { callback.Fire(args...); }};
}

}  // namespace ui
