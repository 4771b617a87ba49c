// The keys an alert box takes from the screen it opens over, and gives back once it closes.
//
// A player on the keys finds them on the box's choice while it is up; once it has closed they
// go back to the control they stood on before, or to the one the screen now on top remembers
// (a screen that closed under the box, as a failed request's error does), or to the nearest
// that can be pressed. Main thread only.
#pragma once

class SceneObject;
class UIManager;

namespace alert_keys {

// The box has moved the keys off `before` (none when they stood nowhere).
void Took(SceneObject* before);
// The control the keys left for the box shown now, or none.
SceneObject* Before();
// The box closed with nothing to give back (a scene load).
void Forget();
// The box has closed: unless something moved the keys on meanwhile, they go back.
void GiveBack(UIManager& ui);

}  // namespace alert_keys
