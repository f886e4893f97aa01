#include "book/travel.h"

#include <cmath>

#include "files/code.h"

namespace pekorina {

namespace {

// Ten times the ability as a registration file holds it, or -1 when no file can hold it.
long long tenths(double ability) {
    const double t = std::floor(10 * ability);
    return t >= 0 && t <= 32767 ? static_cast<long long>(t) : -1;
}

// What the reader made of a file's group: the file's number again.
long long tenthsRead(double ability) {
    return std::llround(10 * ability);
}

bool sameAsRead(const RegisteredMouse& a, const RegisteredMouse& b) {
    return a.name == b.name && tenthsRead(a.topSpeed) == tenthsRead(b.topSpeed) &&
           tenthsRead(a.stamina) == tenthsRead(b.stamina) &&
           tenthsRead(a.acceleration) == tenthsRead(b.acceleration) &&
           tenthsRead(a.spurt) == tenthsRead(b.spurt);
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

bool isSameMouse(const BookMouse& kept, const RegisteredMouse& read) {
    return kept.name == read.name && tenths(kept.topSpeed) == tenthsRead(read.topSpeed) &&
           tenths(kept.stamina) == tenthsRead(read.stamina) &&
           tenths(kept.acceleration) == tenthsRead(read.acceleration) &&
           tenths(kept.spurt) == tenthsRead(read.spurt);
}

void checkAgainstBook(Book& book, std::vector<Arrival>& arrivals) {
    const std::vector<BookMouse> mice = book.mice();
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
        Arrival& a = arrivals[i];
        a.inBook = 0;
        a.repeated = false;
        if (!a.read.ok()) continue;
        for (const BookMouse& m : mice)
            if (isSameMouse(m, a.mouse)) {
                a.inBook = m.id;
                break;
            }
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
        if (!id) return {};
        a.inBook = id;
        added.push_back(id);
    }
    if (!added.empty() && !batch.commit()) return {};
    return added;
}

FileResult registrationBytes(const BookMouse& m, std::string& bytes) {
    if (m.sire < 0) return FileResult::refusal("父が不明なチュウは登録ファイルにできません");
    return makeRegistrationFile(recordsOf(m, ""), bytes);
}

FileResult entryOf(const BookMouse& m, RegisteredMouse& entry) {
    std::string bytes;
    if (registrationBytes(m, bytes).ok()) return parseRegistrationFile(bytes, entry);
    const long long t[] = {tenths(m.topSpeed), tenths(m.stamina), tenths(m.acceleration),
                           tenths(m.spurt)};
    for (long long v : t)
        if (v < 0) return FileResult::refusal("このチュウの成績は登録できません");
    entry = RegisteredMouse();
    entry.name = m.name;
    entry.races = m.races;
    entry.wins = m.wins;
    entry.sireName = kUnknownSire;
    entry.topSpeed = static_cast<double>(t[0]) / 10;
    entry.stamina = static_cast<double>(t[1]) / 10;
    entry.acceleration = static_cast<double>(t[2]) / 10;
    entry.spurt = static_cast<double>(t[3]) / 10;
    return FileResult::done();
}

}  // namespace pekorina
