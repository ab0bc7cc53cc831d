// The `trackwright` program: its subcommands (play, run, console, demo) and their options.
#pragma once

namespace app::cli {

// The whole program; returns the exit status. `run` and `console` exit 0 only when nothing failed,
// 1 when something did and 2 for a usage error.
int Main(int argc, char** argv);

// `trackwright demo`: simulates a scene headless for 30 seconds and prints what happens.
int RunDemo(int argc, char** argv, int first);

}  // namespace app::cli
