// The system clipboard's text.
//
// The clipboard belongs to the window system: while the game has no window (headless runs, tests
// without a display) it is unavailable, and both calls say so instead of pretending. Main thread
// only.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Puts `text` on the clipboard. False when the clipboard is unavailable or refused it; `error`,
// when given, then holds the reason.
bool SetClipboardText(const std::string& text, std::string* error = nullptr);

// The clipboard's text: empty when it holds none, nullopt when the clipboard is unavailable.
std::optional<std::string> ClipboardText();

}  // namespace platform
