// Runs the game as the command line asks: folders, deployment, window or headless, the frame
// loop until quit or the frame count.
#pragma once

struct CommandLine;

// Returns the process's exit status.
int RunGame(const CommandLine& command_line);
