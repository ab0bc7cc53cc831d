// Runs the built program as a user would, for the tests of its command line: exit status and standard
// output of one command.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace program_runner {

struct Result {
    int status = -1;  // exit status; -1 when a signal ended the program
    std::string out;
};

// Runs the program's test build (the probes linked in) unless another binary is named; with `logToo`
// standard error (where --verbose copies the engine log) joins the output.
inline Result Program(const std::string& args, const char* binary = TRACKWRIGHT_BINARY, bool logToo = false) {
    Result r;
    const std::string command =
        std::string(TRACKWRIGHT_RUNNER) + " '" + binary + "' " + args + (logToo ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace program_runner
