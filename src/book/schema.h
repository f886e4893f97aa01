#pragma once
// What each version of the book's file holds: the migrations that make it, and the checks that a
// file holds that and nothing else. For the book's opening (opening.cpp) only.

#include "book/sqlite.h"

namespace pekorina::schema {

// The statements that bring a book from `version` to version + 1 (0 <= version <
// kBookSchemaVersion).
const char* migrationFrom(int version);

// Throws when the book was made by a newer game or holds anything the migrations did not make
// (a trigger, a view, another table or index, a table changed): a trigger planted in a book would
// run with the game's rights at its next save, so such a book is damaged.
void check(sql::Connection& db);

// Throws unless every table and column the game reads and writes is there: a book that lost one
// (a hand edit, another program) would fail at the first save or retirement that needs it, long
// after the opening could have started a fresh book.
void require(sql::Connection& db);

}  // namespace pekorina::schema
