// Where the game reads its music and writes its files, for the layouts it is run from.

#include "state/folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/tempDir.h"

namespace pekorina {
namespace {

TEST(Folders, MusicNextToTheProgramElseTheInstalledDataFolder) {
    // root/build holds the program with its music (a build folder or a portable unpack);
    // root/usr/bin and root/usr/share/pekorina are an installed tree; root/bare/bin has nothing.
    test::TempDir root;
    const std::string r = root.dir();
    for (const char* d : {"build", "usr/bin", "usr/share/pekorina", "bare/bin"})
        std::filesystem::create_directories(r + d);
    root.put("build/open.mid", "MThd");
    root.put("usr/share/pekorina/open.mid", "MThd");
    const UserEnvironment xdg{"/home/p", "/xdg"};

    struct Case {
        const char* what;
        std::string exeDir;
        bool writable;
        UserEnvironment env;
        std::string dataDir;
        std::string appDir;
    } cases[] = {
        {"build folder", r + "build", true, xdg, r + "build/", r + "build/"},
        {"read-only unpack", r + "build/", false, xdg, r + "build/", "/xdg/pekorina/"},
        {"installed, even when writable", r + "usr/bin", true, xdg, r + "usr/share/pekorina/",
         "/xdg/pekorina/"},
        {"no XDG_DATA_HOME",
         r + "usr/bin",
         false,
         {"/home/p", ""},
         r + "usr/share/pekorina/",
         "/home/p/.local/share/pekorina/"},
        {"relative XDG_DATA_HOME is ignored",
         r + "usr/bin",
         false,
         {"/home/p/", "rel"},
         r + "usr/share/pekorina/",
         "/home/p/.local/share/pekorina/"},
        {"no data anywhere: silent music", r + "bare/bin", false, xdg, r + "bare/bin/",
         "/xdg/pekorina/"},
        {"no home at all: the program folder",
         r + "build",
         false,
         {"", ""},
         r + "build/",
         r + "build/"},
    };
    for (const Case& c : cases) {
        const GameFolders f = findGameFolders(c.exeDir, c.writable, c.env, "../share/pekorina");
        EXPECT_EQ(f.dataDir, c.dataDir) << c.what;
        EXPECT_EQ(f.appDir, c.appDir) << c.what;
    }
}

}  // namespace
}  // namespace pekorina
