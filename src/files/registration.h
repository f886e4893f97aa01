#pragma once
// The registration file: a retired mouse carried to any copy of the game ("<name>.prv").

#include <string>

#include "files/safeFile.h"
#include "state/GameState.h"
#include "state/abilities.h"

namespace pekorina {

struct RegisteredMouse {
    std::string name;
    double races = 0;
    double wins = 0;
    std::string sireName;  // the sire's ancestor name, or "不明" for the older layout
    int sire = -1;         // the sire's ancestor number; -1 for the older layout
    Abilities abilities;
};

inline constexpr const char* kRegisteredMessage = "登録完了！";
inline constexpr const char* kBrokenFileMessage = "このファイルは形式が壊れています";
inline constexpr const char* kUnsafeNameMessage = "この名前ではファイルを作れません";
inline constexpr const char* kUnknownSire = "不明";

// The letter counted by the seventh group of the letter line. Every copy of the game must count
// the same one to read another's files, so it never changes.
inline constexpr char kTestLetter = 'P';

// The longest name a registration file carries, in UTF-8 bytes: the file is named after its
// mouse, and a file name holds at most 255 bytes with ".prv".
inline constexpr std::size_t kMaxNameBytes = 255 - 4;

// True for a name the writer accepts: a plain file name in the application directory that code
// page 932 holds and gives back unchanged. The name test at birth asks the same question, so a
// mouse that could be named can always be registered.
bool isRegistrableName(const std::string& utf8);

// Writes appDir + mouseName + ".prv" atomically. Refuses names that are no plain file name in
// the application directory or that code page 932 cannot hold, writing nothing. The message is
// the one to show either way.
FileResult writeRegistrationFile(const GameState& g);

// The bytes writeRegistrationFile puts in the file; refused, with the message to show, when the
// mouse cannot be written (its name or abilities do not fit the file).
FileResult makeRegistrationFile(const GameState& g, std::string& bytes);

// Reads a registration file of any name. When the file is broken the message is a short Japanese
// reason, and `out` may hold parts of it. Any bytes are safe to read.
FileResult readRegistrationFile(const std::string& path, RegisteredMouse& out);
// The same on the bytes of a file.
FileResult parseRegistrationFile(const std::string& bytes, RegisteredMouse& out);

// The record as the registration window shows it: " 48戦  20勝".
std::string recordText(const RegisteredMouse& m);

}  // namespace pekorina
