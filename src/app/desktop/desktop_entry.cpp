// `trackwright play`: the desktop game in a window.
#include "app/desktop_entry.h"

#include <iostream>
#include <string>

#include "app/desktop/desktop_app.h"
#include "app/desktop/play_options.h"
#include "engine/core/log.h"

namespace app {
using namespace tw;

// Exit status: 0 for help, 2 for bad arguments or a scene that cannot start, 1 when opening fails
// in another way, otherwise what Run returns.
int RunDesktop(int argc, char** argv) {
    desktop::PlayOptions options;
    std::string error;
    // Parsing starts at index 2, after the program name and the subcommand.
    if (!desktop::ParsePlayOptions(argc, argv, 2, options, error)) {
        std::cerr << "trackwright play: " << error << '\n' << desktop::PlayUsage();
        return 2;
    }
    if (options.help) {
        std::cout << desktop::PlayUsage();
        return 0;
    }
    // Set ahead of the app, so messages logged while it opens already follow the choice.
    Log::SetEcho(options.verbose);
    desktop::DesktopApp app(options);
    switch (app.Open(error)) {
        case desktop::DesktopApp::OpenResult::Ok:
            return app.Run();
        case desktop::DesktopApp::OpenResult::NoDisplay:
            std::cerr << "trackwright play: no display to open a window on (" << error
                      << "); run `trackwright demo` for the headless demo\n";
            return 1;
        case desktop::DesktopApp::OpenResult::BadScene:
            std::cerr << "trackwright play: " << error << '\n';
            return 2;
        // Shares the general message and status 1 after the switch.
        case desktop::DesktopApp::OpenResult::Failed:
            break;
    }
    std::cerr << "trackwright play: " << error << '\n';
    return 1;
}

}  // namespace app
