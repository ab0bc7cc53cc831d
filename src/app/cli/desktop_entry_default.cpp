// The stand-in for the desktop front end while a program is built without one (see desktop_entry.h).
#include <cstdio>

#include "app/desktop_entry.h"

namespace tw::app {

__attribute__((weak)) int RunDesktop(int, char**) {
    std::fprintf(stderr, "trackwright: the game window is not available in this build yet\n");
    return 1;
}

}  // namespace tw::app
