// The application-wide quitting flag and the token that quitting cancels. Attach hooks them to
// the runtime before the first scene loads; long-running work takes the token, and scene
// singletons stop being made once quitting began. Main thread only (the token may be read and
// cancelled anywhere).
#pragma once

#include "engine/runtime/task.h"

class Runtime;

namespace ApplicationUtils {

// Starts a fresh run: not quitting, a new quit source, listening to `runtime`'s quitting.
void Attach(Runtime& runtime);
bool IsQuitting();
// The current source's token. Once quitting began the source is spent: std::logic_error
// ("disposed"), while the tokens handed out earlier read as cancelled.
CancellationToken QuitCancellationToken();
// What the runtime's quitting notification runs; tests call it directly.
void NotifyQuitting();

}  // namespace ApplicationUtils
