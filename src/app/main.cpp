#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "play";
    std::printf("trackwright: '%s' is not available yet\n", cmd.c_str());
    return cmd == "demo" ? 0 : 1;
}
