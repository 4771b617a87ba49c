// Whether the chosen control wears its focus look (the style's "focus" state and its ring).
//
// The event system chooses a control on every pointer press as well as on every key move, so
// the next key starts from what the player last touched; but the look belongs to a player on
// the keys or a pad. The input module that tells them apart switches it off on a pointer press
// and on again with the next key. It starts on, so a control chosen before any input (a pad
// player's first screen) shows its ring. Main thread only.
#pragma once

namespace UiFocusLook {

bool Shown();
// Restyles the chosen control when the answer changes.
void SetShown(bool shown);

}  // namespace UiFocusLook
