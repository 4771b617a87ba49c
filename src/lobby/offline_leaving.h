// What the offline game tells the player about leaving: nothing of an offline run is kept, so
// the game says so once when it starts, and closing its window asks first with the same words
// as the lobby's own leave question.
//
// Main thread only.
#pragma once

namespace OfflineLeaving {

// The game runs without a server.
bool IsOffline();

// The leave question: offline it says that the run keeps nothing. True when it was put up.
bool AskToLeave();

// The window was closed. Offline, the first close puts up the leave question and answers true
// (the window stays open); a close while that question is up, or any close online, answers
// false and the game quits.
bool AskBeforeClosing();

// Once a run, when the offline game first shows its lobby: a short notice that its progress is
// not kept, which the player dismisses. Players that have played the tutorials (the test set-up)
// have seen it. True when it was put up; what the lobby shows next waits for it to close.
bool ShowStartNoticeOnce();
// The notice is due again, as at a new start.
void ResetStartNotice();

}  // namespace OfflineLeaving
