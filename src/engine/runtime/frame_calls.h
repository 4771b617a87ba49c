#pragma once
// The frame lists' guard of the component they are calling, shared by the runtime and the
// scene objects.

class Component;

// Takes a reference to `c` when it is the component whose Update, LateUpdate or FixedUpdate
// is running and it is about to be freed: by DestroyImmediate, or by the last reference to its
// object going away. The reference is let go when the call returns, so that the component
// outlives its own call as it did when every call held it.
void KeepComponentThroughItsCall(Component* c);
