// A book's second connection, for work on a thread of its own while the game's thread keeps
// using the first.

#include "book/book.h"

namespace pekorina {

std::unique_ptr<Book> Book::companion() const {
    const bool onDisk = opening_.kind == BookOpening::Kind::Opened ||
                        opening_.kind == BookOpening::Kind::MovedAside;
    if (!onDisk || !lock_.held() || db_.readOnly()) return nullptr;
    std::unique_ptr<Book> c(new Book(CompanionOf{}));
    // Another process that took the lock meanwhile would be a second writer: the companion is
    // this process's writing, under the lock it already holds.
    if (!c->lock_.share(lock_)) return nullptr;
    c->opening_.kind = BookOpening::Kind::Opened;
    c->opening_.path = opening_.path;
    try {
        // The file is this book's, already checked and brought up to date: nothing to mend.
        c->db_.open(opening_.path, SQLITE_OPEN_READWRITE);
        c->prepare();
    } catch (const sql::Error&) {
        return nullptr;
    }
    return c;
}

}  // namespace pekorina
