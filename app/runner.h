// The desktop runner's command line and its headless frame loop.
#pragma once

namespace tw::app {

// Parses the command line, runs the game, returns the process's exit status.
int runMain(int argc, char** argv);

}  // namespace tw::app
