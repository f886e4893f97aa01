/*
 * Brings mice into the stud book from registration files or codes, and turns kept mice back into
 * registration data. An arrival is read first, then checkAgainstBook marks it as already kept or
 * as a repeat, and admitArrivals imports the remaining ones in one batch. Mice count as the same
 * when the name and the abilities in whole tenths agree, because a file holds no finer value.
 */
#include "book/travel.h"

#include <cmath>

#include "files/code.h"

namespace pekorina {

namespace {

// Ten times the ability as a registration file holds it, or -1 when no file can hold it.
long long tenths(double ability) {
    // Rounds down, so 12.37 gives 123. A NaN fails the comparisons and gives -1 too.
    const double t = std::floor(10 * ability);
    return t >= 0 && t <= 32767 ? static_cast<long long>(t) : -1;
}

// What the reader made of a file's group: the file's number again.
long long tenthsRead(double ability) {
    // Rounds to the nearest, so a value a hair below its tenth, such as 12.2999999, still gives
    // 123.
    return std::llround(10 * ability);
}

bool sameAsRead(const RegisteredMouse& a, const RegisteredMouse& b) {
    if (a.name != b.name) return false;
    for (const AbilityField& f : kAbilityFields)
        if (tenthsRead(a.abilities.*f.value) != tenthsRead(b.abilities.*f.value)) return false;
    return true;
}

}  // namespace

Arrival arrivalFromFile(const std::string& path) {
    Arrival a;
    a.source = path;
    a.read = readRegistrationFile(path, a.mouse);
    return a;
}

Arrival arrivalFromCode(const std::string& code) {
    Arrival a;
    a.source = code;
    a.fromCode = true;
    std::string bytes;
    a.read = decodeCode(code, bytes);
    if (a.read.ok()) a.read = parseRegistrationFile(bytes, a.mouse);
    return a;
}

// The kept ability is cut to tenths and the read one rounded: 12.37 in the book and 12.3 from its
// file both give 123 and match.
bool isSameMouse(const BookMouse& kept, const RegisteredMouse& read) {
    if (kept.name != read.name) return false;
    for (const AbilityField& f : kAbilityFields)
        if (tenths(kept.abilities.*f.value) != tenthsRead(read.abilities.*f.value)) return false;
    return true;
}

void checkAgainstBook(Book& book, std::vector<Arrival>& arrivals) {
    const std::vector<BookMouse> mice = book.mice();
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        Arrival& a = arrivals[i];
        // Both marks are set afresh, so the check can be run again on the same arrivals, as
        // admitArrivals does.
        a.inBook = 0;
        a.repeated = false;
        if (!a.read.ok()) continue;
        for (const BookMouse& m : mice)
            if (isSameMouse(m, a.mouse)) {
                a.inBook = m.id;
                break;
            }
        // Looks at earlier arrivals only, so the first of two equal ones stays new and the second
        // is the repeat.
        for (std::size_t j = 0; j < i && !a.inBook; ++j)
            if (arrivals[j].read.ok() && sameAsRead(arrivals[j].mouse, a.mouse)) a.repeated = true;
    }
}

std::vector<std::int64_t> admitArrivals(Book& book, std::vector<Arrival>& arrivals) {
    checkAgainstBook(book, arrivals);
    std::vector<std::int64_t> added;
    Book::Batch batch(book);
    for (Arrival& a : arrivals) {
        if (!a.isNew()) continue;
        const std::int64_t id = book.importMouse(a.mouse);
        // Leaves before the commit, so one failed import means no mouse is reported as added.
        if (!id) return {};
        a.inBook = id;
        added.push_back(id);
    }
    if (!added.empty() && !batch.commit()) return {};
    return added;
}

FileResult registrationBytes(const BookMouse& m, std::string& bytes) {
    if (!m.sireKnown()) return FileResult::refusal("父が不明なチュウは登録ファイルにできません");
    return makeRegistrationFile(recordsOf(m, ""), bytes);
}

FileResult entryOf(const BookMouse& m, RegisteredMouse& entry) {
    std::string bytes;
    // Going through the file's own bytes gives just what a reader would get. The rest runs only
    // when no file can be made, as for an unknown sire.
    if (registrationBytes(m, bytes).ok()) return parseRegistrationFile(bytes, entry);
    long long t[kAbilityCount];
    for (std::size_t k = 0; k < kAbilityCount; ++k)
        t[k] = tenths(m.abilities.*kAbilityFields[k].value);
    // Every ability is tested before entry is touched.
    for (long long v : t)
        if (v < 0) return FileResult::refusal("このチュウの成績は登録できません");
    entry = RegisteredMouse();
    entry.name = m.name;
    entry.races = m.races;
    entry.wins = m.wins;
    entry.sireName = kUnknownSire;
    // Cut to what a file would hold: 12.37 becomes 123, then 12.3.
    for (std::size_t k = 0; k < kAbilityCount; ++k)
        entry.abilities.*kAbilityFields[k].value = static_cast<double>(t[k]) / 10;
    return FileResult::done();
}

}  // namespace pekorina
