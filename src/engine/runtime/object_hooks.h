// How the game's injector learns about objects made by New: the engine knows nothing of
// services, so it calls one hook for each new object that has Inject<> fields.
#pragma once

class Object;

namespace ObjectHooks {

using CreatedHook = void (*)(Object& object);
void SetCreatedHook(CreatedHook hook);
bool HasInjectSlots(const Object& object);

}  // namespace ObjectHooks
