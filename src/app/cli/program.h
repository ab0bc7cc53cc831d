// The `trackwright` program: its subcommands (play, run, console, demo, drive) and their options.
#pragma once

namespace app::cli {

// The whole program; returns the exit status. `run` and `console` exit 0 only when nothing failed,
// 1 when something did and 2 for a usage error.
int Main(int argc, char** argv);

// `trackwright demo`: simulates a scene headless for 30 seconds and prints what happens.
int RunDemo(int argc, char** argv, int first);

// `trackwright drive`: the driver bot plays levels headless and tells how each run went; exit status 0
// only when every run that counts came out as it must, 2 for a usage error.
int RunDriveCommand(int argc, char** argv, int first);

}  // namespace app::cli
