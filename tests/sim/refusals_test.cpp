// pekorina-sim takes hostile inputs as the game takes files from another player: every refusal is
// one printable line on standard error and exit status 2, and nothing blocks, streams forever or
// aborts. An output it could not write is a failure too.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/tempDir.h"
#include "sim/commands.h"

namespace pekorina {
namespace {

// A run that could not be started, or whose process ended by a signal, keeps -1, which no real
// exit status (0 to 255) equals, so it fails each status check.
struct SimResult {
    int status = -1;
    std::string out, err;
};

// Where the tool's standard output goes.
enum class Output { file, full, closed, pipeNobodyReads };

// Runs the tool with exactly these arguments (no shell between), killed after a generous while
// so that a tool that blocks fails the test instead of hanging it. Into a pipe nobody reads it
// runs with SIGPIPE ignored, so that the write fails instead of ending the tool.
SimResult runSim(const test::TempDir& dir, const std::vector<std::string>& args,
                 Output output = Output::file) {
    // timeout passes on the tool's own exit status when the tool ends in time, so the wrapper does
    // not hide it from the tests.
    std::vector<std::string> words = {"timeout", "-s", "KILL", "60", PEKORINA_SIM};
    // An ignored signal stays ignored across exec, which is why the shell can set this up and then
    // replace itself. The last "sh" becomes $0, so "$@" starts at timeout and every argument
    // arrives as one unsplit word.
    if (output == Output::pipeNobodyReads)
        words.insert(words.begin(), {"sh", "-c", "trap '' PIPE; exec \"$@\"", "sh"});
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, so words must not change from here until the
    // spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string out = dir.file("sim.out"), err = dir.file("sim.err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A tool that reads standard input meets its end at once instead of waiting for a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    switch (output) {
        case Output::file:
            posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
            break;
        case Output::full:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case Output::closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
        case Output::pipeNobodyReads:
            // The read end is closed before the spawn, so no process ever holds a reader.
            // O_CLOEXEC keeps the original write end from the tool; the copy that dup2 makes as
            // descriptor 1 does not inherit the flag.
            if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
            ::close(pipeEnds[0]);
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
            break;
    }
    // The actions run in the order they were added. With descriptor 1 closed, this open may get
    // number 1 first, but the file is then moved to 2 and 1 is free again, so the closed case
    // stays closed.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    SimResult r;
    pid_t pid = 0;
    if (posix_spawnp(&pid, words[0].c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        if (pipeEnds[1] >= 0) ::close(pipeEnds[1]);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Only Output::file truncates and writes sim.out. After the other sinks this is not the output
    // of this run, so check status and err there.
    r.out = dir.get("sim.out");
    r.err = dir.get("sim.err");
    return r;
}

std::string setupWith(const std::string& runner3) {
    return "distance 0\nvariant 0\ndemo 0\n"
           "runner 0 10 20 1.5 1.25\nrunner 1 11 22 1.75 1.3\nrunner 2 9 25 1.5 1.5\n" +
           runner3 + "\nrunner 4 10.5 24 1.75 1.6\nrunner 5 15 30 18 4.5\n";
}

TEST(SimTool, RefusesHostileInputsWithOneLineAndStatusTwo) {
    test::TempDir d;
    // The write test below runs breed to success with the same 45 zeros, so the case using them
    // here can be refused only for its oversized stream.
    const std::string dam = std::string(45, '0');
    d.put("setup", setupWith("runner 3 12 18 2 1"));
    d.put("randoms", "0.5\n");
    // Opening a FIFO for reading waits for a writer, and none ever comes, so the tool has to look
    // at the file type before it reads.
    ASSERT_EQ(::mkfifo(d.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(d.file("folder"));
    // A relative target is looked up in the link's own folder, so the link leads to itself and
    // opening it fails.
    std::filesystem::create_symlink("loop", d.file("loop"));
    // MData.dat is never created inside, so the case fails to open even for root, whom mode 0 does
    // not stop.
    std::filesystem::create_directory(d.file("locked"));
    ::chmod(d.file("locked").c_str(), 0);
    // Sparse, so the test writes next to nothing: one past each bound.
    d.put("big.randoms", "");
    // truncate does not create a file, hence the empty put before it. The size is 16777217 bytes,
    // and the asserts make sure that the size is what gets refused.
    ASSERT_EQ(::truncate(d.file("big.randoms").c_str(), 16 * 1024 * 1024 + 1), 0);
    d.put("big.setup", "");
    ASSERT_EQ(::truncate(d.file("big.setup").c_str(), 64 * 1024 + 1), 0);
    // Runs while the case list is being built, so each file exists before the first run. Every
    // variant changes one value of the good line "runner 3 12 18 2 1".
    const auto setupFile = [&](const std::string& name, const std::string& runner3) {
        d.put(name, setupWith(runner3));
        return d.file(name);
    };
    const std::string setup = d.file("setup"), randoms = d.file("randoms");

    struct Case {
        std::vector<std::string> args;
        std::string said;  // part of the one line on standard error
    };
    const std::vector<Case> cases = {
        {{"trace", "/dev/zero", randoms}, "not a regular file"},
        {{"trace", setup, "/dev/zero"}, "not a regular file"},
        {{"trace", d.file("fifo"), randoms}, "not a regular file"},
        {{"trace", setup, d.file("fifo")}, "not a regular file"},
        {{"trace", setup, d.file("folder")}, "not a regular file"},
        {{"trace", setup, d.file("big.randoms")}, "larger than"},
        {{"forecast", d.file("big.setup")}, "larger than"},
        {{"forecast", setupFile("huge", "runner 3 1e9 18 2 1")}, "line 7"},
        {{"forecast", setupFile("vast", "runner 3 12 1e300 2 1")}, "line 7"},
        {{"forecast", setupFile("endless", "runner 3 12 18 inf 1")}, "line 7"},
        {{"forecast", setupFile("nan", "runner 3 12 18 2 nan")}, "line 7"},
        {{"forecast", setupFile("negative", "runner 3 -0.1 18 2 1")}, "line 7"},
        {{"forecast", setupFile("over", "runner 3 3276.8 18 2 1")}, "line 7"},
        {{"breed", "--sire", "8", "--dam", d.file("loop"), randoms}, "loop"},
        {{"breed", "--sire", "8", "--dam", std::string(5000, 'x'), randoms}, "xxx"},
        {{"breed", "--sire", "8", "--dam", d.file("locked/MData.dat"), randoms}, "MData.dat"},
        {{"breed", "--sire", "8", "--dam", d.file("folder"), randoms}, "not a regular file"},
        {{"breed", "--sire", "8", "--dam", d.file("fifo"), randoms}, "not a regular file"},
        {{"breed", "--sire", "8", "--dam", dam, d.file("big.randoms")}, "larger than"},
        {{"breed", "--sire", "8", "--dam", d.file("bell\a\x1b[2J\xc2\x9b")}, "bell??[2J?"},
        {{"trace", setup}, "usage"},
        {{"frobnicate"}, "unknown command: frobnicate"},
        {{}, "no command"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Cutting each argument to 60 bytes keeps the 5000-byte name from flooding the trace.
        for (const std::string& a : c.args) shown += " " + a.substr(0, 60);
        SCOPED_TRACE(shown);
        const SimResult r = runSim(d, c.args);
        EXPECT_EQ(r.status, sim::kExitBadInput);
        EXPECT_EQ(r.out, "");
        // Must stop here on empty text, since back() and end() - 1 below need at least one
        // character.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
        EXPECT_EQ(r.err.back(), '\n');
        // Without the cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed and count as control characters. The final newline is left out of the range.
        EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - 1, [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20;
        })) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

TEST(SimTool, HelpPrintsTheUsageAndSucceeds) {
    test::TempDir d;
    // Help wins over incomplete arguments: trace lacks both files here, and -h stands where the
    // sire's value belongs.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"trace", "--help"}, {"breed", "--sire", "-h"}}) {
        const SimResult r = runSim(d, args);
        EXPECT_EQ(r.status, sim::kExitOk) << args[0];
        // rfind from position 0 can match only at the start, so this is a prefix check.
        EXPECT_EQ(r.out.rfind("usage:\n  pekorina-sim ", 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
    }
    const SimResult all = runSim(d, {"--help"});
    for (const char* command : {"breed", "prv", "trace", "forecast", "race"})
        EXPECT_NE(all.out.find(std::string("pekorina-sim ") + command + " "), std::string::npos);
    EXPECT_EQ(runSim(d, {"trace", "--help"}).out, "usage:\n  pekorina-sim trace SETUP RANDOMS\n");
}

TEST(SimTool, AnOutputThatCannotBeWrittenFailsWithStatusFourAndTheReason) {
    test::TempDir d;
    d.put("setup", setupWith("runner 3 12 18 2 1"));
    std::string randoms;
    // 130000 lines of 5 bytes are 650000 bytes, far below the 16 MiB bound.
    for (int i = 0; i < 130000; ++i) randoms += i % 2 ? "0.25\n" : "0.75\n";
    d.put("randoms", randoms);
    // Abilities 1.5, 9.8, 0 and 2.6, sire 141.
    d.put("kaki.prv", "kaki/ 48/ 20\r\nv2\r\nAAAPAADUAAAAAABAAAFJAAFLAAAB\r\n");
    const std::string mouse = d.file("kaki.prv");

    const std::vector<std::vector<std::string>> commands = {
        {"breed", "--sire", "8", "--dam", std::string(45, '0'), d.file("randoms")},
        {"breed", "--sire", "8", "--dam", "random", "--runs", "20"},
        {"prv", mouse},
        {"trace", d.file("setup"), d.file("randoms")},
        {"forecast", d.file("setup")},
        {"race", "--runs", "5", "--seed", "1", mouse, mouse, mouse, mouse, mouse, mouse},
        {"race", "--json", "--runs", "5", mouse, mouse, mouse, mouse, mouse, mouse},
        {"--help"},
        {"--version"},
    };
    // The reasons are the system's texts for ENOSPC, EBADF and EPIPE. A short output such as the
    // version can sit whole in a buffer, so its error may appear only at the flush.
    const struct {
        Output output;
        const char* reason;
    } sinks[] = {
        {Output::full, "No space left on device"},
        {Output::closed, "Bad file descriptor"},
        {Output::pipeNobodyReads, "Broken pipe"},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        // Written where it can be, the same run succeeds.
        EXPECT_EQ(runSim(d, args).status, sim::kExitOk);
        for (const auto& sink : sinks) {
            SCOPED_TRACE(sink.reason);
            const SimResult r = runSim(d, args, sink.output);
            EXPECT_EQ(r.status, sim::kExitWriteFailed);
            EXPECT_EQ(r.err,
                      std::string("pekorina-sim: cannot write the output: ") + sink.reason + "\n");
        }
    }
}

}  // namespace
}  // namespace pekorina
