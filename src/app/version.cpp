// The program's version string, shared by --version and the window title.
namespace app {
const char* Version() {
    return "0.1";
}
}  // namespace app
