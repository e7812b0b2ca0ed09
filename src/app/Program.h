#pragma once

namespace ferro {

/// The whole of ferro-client: reads the command line, runs the game until it ends, and returns the exit status.
/// When the game has asked to be restarted, the process starts over instead.
int RunClient(int argc, char** argv);

}  // namespace ferro
