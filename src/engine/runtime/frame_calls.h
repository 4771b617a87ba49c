#pragma once
// What the frame lists' passes share with the destruction functions: while the components'
// Update, LateUpdate or FixedUpdate calls run, nothing that a call lets go of is freed before
// the pass over the list is over.

#include "engine/runtime/object.h"

// True while a frame list is calling its components on this thread.
bool InsideFrameCall();

// Holds `object` until the outermost pass over a frame list is over, so that a call which
// frees its own component, or the object it is on, still runs to its end on live memory.
// Only meaningful while `InsideFrameCall()`.
void HoldUntilFrameCallReturns(Ptr<Object> object);
