/*
 * Answers registration and home-made dam calls without touching a file: the writers return false
 * with a fixed message, the readers and parsers return false and leave their arguments unchanged.
 */
#include "files/homeMadeDam.h"
#include "files/registration.h"

namespace pekorina {

WriteResult writeRegistrationFile(const GameState&) { return {false, "未実装"}; }
bool readRegistrationFile(const std::string&, RegisteredMouse&) { return false; }
bool parseRegistrationFile(const std::string&, RegisteredMouse&) { return false; }
WriteResult writeHomeMadeDam(const GameState&) { return {false, "未実装"}; }
bool loadHomeMadeDam(GameState&) { return false; }
bool readHomeMadeDamCode(const std::string&, std::string&) { return false; }
bool parseHomeMadeDam(const std::string&, std::string&) { return false; }

}  // namespace pekorina
