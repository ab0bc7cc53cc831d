// The program's version string, shared by --version and the window title.
namespace tw::app {
const char* Version() {
    return "0.1";
}
}  // namespace tw::app
