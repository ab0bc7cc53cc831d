// The stand-in for the desktop front end in builds without one (TRACKWRIGHT_DESKTOP=OFF; see
// desktop_entry.h). Builds with the front end leave this file out.
#include <cstdio>

#include "app/desktop_entry.h"

namespace app {
using namespace tw;

int RunDesktop(int, char**) {
    std::fprintf(stderr,
                 "trackwright: this build has no game window (built with TRACKWRIGHT_DESKTOP=OFF); try "
                 "`trackwright demo`\n");
    return 1;
}

}  // namespace app
