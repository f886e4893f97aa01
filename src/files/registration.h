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
inline constexpr const char* kUnsafeNameMessage = "この名前ではファイルを作れません";
inline constexpr const char* kWriteFailedMessage = "ファイルを書き込めませんでした";
inline constexpr const char* kUnknownSire = "不明";

// The letter counted by the seventh group of the letter line. Every copy of the game must count
// the same one to read another's files, so it never changes.
inline constexpr char kTestLetter = 'P';

// True for a name the writer accepts: a plain file name in the application directory that code
// page 932 holds and gives back unchanged. The name test at birth asks the same question, so a
// mouse that could be named can always be registered.
bool isRegistrableName(const std::string& utf8);

// Writes appDir + mouseName + ".prv" atomically. Refuses names that are no plain file name in
// the application directory or that code page 932 cannot hold, writing nothing.
WriteResult writeRegistrationFile(const GameState& g);

// The bytes writeRegistrationFile puts in the file; false, with the message to show, when the
// mouse cannot be written (its name or abilities do not fit the file).
bool makeRegistrationFile(const GameState& g, std::string& bytes, std::string& message);

// Reads a registration file of any name. False when the file is broken; `out` may then hold
// parts of it. Any bytes are safe to read.
bool readRegistrationFile(const std::string& path, RegisteredMouse& out);
// The same on the bytes of a file.
bool parseRegistrationFile(const std::string& bytes, RegisteredMouse& out);
// The same, with a short Japanese reason in `why` when the file is broken.
bool readRegistrationFile(const std::string& path, RegisteredMouse& out, std::string& why);
bool parseRegistrationFile(const std::string& bytes, RegisteredMouse& out, std::string& why);

// The record as the registration window shows it: " 48戦  20勝".
std::string recordText(const RegisteredMouse& m);

}  // namespace pekorina
