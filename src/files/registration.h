#pragma once
// The registration file: a retired mouse carried to any copy of the game ("<name>.prv").

#include <string>

#include "state/GameState.h"

namespace pekorina {

struct RegisteredMouse {
    std::string name;
    double races = 0;
    double wins = 0;
    std::string sireName;  // the sire's ancestor name, or "不明" for the older layout
    double topSpeed = 0;
    double stamina = 0;
    double acceleration = 0;
    double spurt = 0;
};

// The outcome of a write: ok, and the text of the message box to show either way.
struct WriteResult {
    bool ok = false;
    std::string message;
};

inline constexpr const char* kRegisteredMessage = "登録完了！";
inline constexpr const char* kBrokenFileMessage = "このファイルは形式が壊れています";

// Writes appDir + mouseName + ".prv" atomically. Refuses names that are no plain file name in
// the application directory or that code page 932 cannot hold, writing nothing.
WriteResult writeRegistrationFile(const GameState& g);

// Reads a registration file of any name. False when the file is broken; `out` may then hold
// parts of it. Any bytes are safe to read.
bool readRegistrationFile(const std::string& path, RegisteredMouse& out);
// The same on the bytes of a file.
bool parseRegistrationFile(const std::string& bytes, RegisteredMouse& out);

}  // namespace pekorina
