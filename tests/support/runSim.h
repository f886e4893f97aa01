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

// `args` go through the shell as they stand; error output goes where `redirect` sends it.
inline SimRun runSimRedirected(const std::string& args, const std::string& redirect) {
    SimRun r;
    FILE* p = ::popen((std::string(PEKORINA_SIM) + " " + args + " " + redirect).c_str(), "r");
    if (!p) return r;
    char buf[512];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Error output is dropped.
inline SimRun runSim(const std::string& args) {
    return runSimRedirected(args, "2>/dev/null");
}

// Error output is kept in the file `errorFile`.
inline SimRun runSim(const std::string& args, const std::string& errorFile) {
    return runSimRedirected(args, "2>'" + errorFile + "'");
}

}  // namespace pekorina::test
