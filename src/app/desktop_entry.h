// The entry of the desktop front end (SDL2 window, OpenGL renderer, audio out), called by
// `trackwright play`.
//
// The front end defines RunDesktop in its own sources (src/app/desktop/). The command line carries a
// weak default (src/app/cli/desktop_entry_default.cpp) that answers that the window is not available and
// returns 1, so the program links with or without the front end. The default's object file sorts before
// the command line's caller in the `app` archive and the front end's after it, which makes the linker
// take the front end's definition whenever it is in the archive.
#pragma once

namespace tw::app {

// Runs the desktop game until its window closes; `argv` is the program's own (argv[1] == "play",
// then its options such as `--scene NAME`). Returns the process exit status. Main thread only.
int RunDesktop(int argc, char** argv);

}  // namespace tw::app
