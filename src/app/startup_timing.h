#pragma once

// How long the game takes to come up: from the start of the process to the first frame on
// screen, and to the first lobby that takes input. Each figure comes with the processor time
// the main thread used until then; the lobby's also with the frames presented before it (a
// count that a busy machine does not stretch) and the memory resident then and at its peak.
// The lobby's first whole picture, every glyph and picture it asked for in, follows: a window
// makes them in the background. Each figure is logged once, as a release line, so that a player's
// log and a measuring script both read it.

namespace StartupTiming {

// Seconds since the process started (its start as the system counts it, so loading the
// program counts too).
double SecondsSinceProcessStart();

// Called after every presented frame until both figures are logged; cheap once they are.
void AfterFrame();

}  // namespace StartupTiming
