#pragma once
// pekorina-sim run as a player runs it: its standard output and exit status.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace pekorina::test {

struct SimRun {
    int status = -1;  // the exit status, -1 when the tool did not exit normally
    std::string out;
};

// `args` go through the shell as they stand; error output is dropped.
inline SimRun runSim(const std::string& args) {
    SimRun r;
    FILE* p = ::popen((std::string(PEKORINA_SIM) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return r;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace pekorina::test
