// The entry points of the desktop front end (SDL2 window, OpenGL renderer, audio out) that the command
// line calls: `trackwright play`, and the offscreen renderer behind the console's `screenshot` in
// headless runs.
//
// The front end defines them in its own sources (src/app/desktop/), which are compiled only when it is
// enabled (TRACKWRIGHT_DESKTOP, which also defines TRACKWRIGHT_HAS_DESKTOP for the app library). A build
// without it compiles src/app/cli/desktop_entry_default.cpp instead, whose RunDesktop answers that the
// window is not available and returns 1; the build leaves that file out when the front end is there, so
// exactly one definition exists either way. HeadlessScreenshots has no stand-in: the command line makes
// one in `run` and `console` only when TRACKWRIGHT_HAS_DESKTOP is set, and without it `screenshot`
// answers that there is no renderer.
#pragma once

#include <memory>

namespace tw {
class Runtime;
}

namespace app {

// Runs the desktop game until its window closes; `argv` is the program's own (argv[1] == "play",
// then its options such as `--scene NAME`). Returns the process exit status. Main thread only.
int RunDesktop(int argc, char** argv);

// While it lives, the console's `screenshot FILE` of a headless run draws the runtime's current frame
// with the OpenGL renderer on an EGL surfaceless context (no display needed; made on first use) at the
// runtime's screen size and writes it as PNG. Make it after the runtime has booted and destroy it
// before the runtime. Main thread only.
class HeadlessScreenshots {
public:
    explicit HeadlessScreenshots(tw::Runtime& runtime);
    ~HeadlessScreenshots();
    HeadlessScreenshots(const HeadlessScreenshots&) = delete;
    HeadlessScreenshots& operator=(const HeadlessScreenshots&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
