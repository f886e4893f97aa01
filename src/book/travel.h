#pragma once
// Mice that travel between players: registration files and codes read into the stud book
// (each file told apart as read, refused or already there), and a book's mouse handed on as its
// file, its code or a runner of the private race.

#include <cstdint>
#include <string>
#include <vector>

#include "book/book.h"
#include "files/registration.h"

namespace pekorina {

inline constexpr const char* kAlreadyInBookMessage = "もう名鑑にいます";
inline constexpr const char* kSameAsAboveMessage = "同じチュウが上にいます";

// One file or code offered to the stud book.
struct Arrival {
    std::string source;  // the file's path, or the code as given
    bool fromCode = false;
    FileResult read;          // refused: why, in the game's words
    RegisteredMouse mouse;    // when read
    std::int64_t inBook = 0;  // the book's mouse that is this one, 0 for none
    bool repeated = false;    // the same mouse as an earlier arrival of the batch

    // Read, and neither in the book nor earlier in the batch.
    bool isNew() const { return read.ok() && !inBook && !repeated; }
};

Arrival arrivalFromFile(const std::string& path);
Arrival arrivalFromCode(const std::string& code);

// The same mouse: the same name and the same four abilities as a registration file carries them
// (tenths, cut as the writer cuts them), so a mouse of this book that comes back in its own file
// is found again.
bool isSameMouse(const BookMouse& kept, const RegisteredMouse& read);

// Marks each arrival that the book already holds, or that repeats an earlier one.
void checkAgainstBook(Book& book, std::vector<Arrival>& arrivals);

// Imports the new arrivals (checked again first); returns the ids added, in order. Nothing is
// added when the book cannot be written.
std::vector<std::int64_t> admitArrivals(Book& book, std::vector<Arrival>& arrivals);

// The bytes of the mouse's registration file, exactly what 登録する writes.
FileResult registrationBytes(const BookMouse& m, std::string& bytes);

// The mouse as the private race's registration reads it from its file: the same checks, the
// abilities cut to tenths. A mouse whose file cannot be written (its sire unknown) runs with
// what the book knows of it, cut the same way, and the sire "不明".
FileResult entryOf(const BookMouse& m, RegisteredMouse& entry);

}  // namespace pekorina
