// The frame benchmarks' budget names two llvmpipe thread counts: without LP_NUM_THREADS such a program
// runs itself once per count, so one command measures both.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

// Runs this program again with LP_NUM_THREADS=2, then 4, and the same arguments; 0 when both runs
// succeeded. `name` goes into the error line.
inline int RunPerThreadCount(const char* name, char** argv) {
    int status = 0;
    for (const char* threads : {"2", "4"}) {
        std::printf("== LP_NUM_THREADS=%s\n", threads);
        std::fflush(stdout);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back(std::string("LP_NUM_THREADS=") + threads);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) {
            std::fprintf(stderr, "%s: cannot run itself again\n", name);
            return 1;
        }
        int child = 0;
        waitpid(pid, &child, 0);
        if (!WIFEXITED(child) || WEXITSTATUS(child) != 0) status = 1;
    }
    return status;
}

}  // namespace bench
