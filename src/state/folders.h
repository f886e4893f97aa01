#pragma once
// Where the game finds its music and cues and where it keeps the files it writes.
//
// Run from its build folder or a portable unpack, the game has its music next to the executable
// and writes there too, when it may. Installed (the program in bin, the music in
// share/pekorina), it reads the music from the data folder and writes into the player's own
// data folder, $XDG_DATA_HOME/pekorina.

#include <string>

namespace pekorina {

struct GameFolders {
    std::string dataDir;  // music and cues, ending in the separator
    std::string appDir;   // registration files and the home-made dam, ending in the separator
};

// The parts of the environment the lookup reads, so tests can give their own.
struct UserEnvironment {
    std::string home;         // $HOME
    std::string xdgDataHome;  // $XDG_DATA_HOME
};

UserEnvironment currentUserEnvironment();

// True when this process may create files in dir.
bool mayWriteInto(const std::string& dir);

// The per-user folder: $XDG_DATA_HOME/pekorina/, or ~/.local/share/pekorina/ when the variable is
// unset, empty or not an absolute path. Empty when neither it nor $HOME is usable.
std::string userDataFolder(const UserEnvironment& env);

// dataFromBin is the installed data folder relative to the installed program folder
// ("../share/pekorina" for the usual layout), so any prefix works.
GameFolders findGameFolders(const std::string& exeDir, bool exeDirWritable,
                            const UserEnvironment& env, const std::string& dataFromBin);

}  // namespace pekorina
