#pragma once
// The composition root: command line, services, the window or headless loop.

namespace zelkar {

/// Runs the game with a command line; returns the process exit status (0, 1 or 2).
int runApp(int argc, char** argv);

}  // namespace zelkar
