#include "files/registration.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/safeFile.h"
#include "state/tables.h"
#include "state/text.h"

namespace pekorina {

namespace {

constexpr const char* kBadValuesMessage = "このチュウの成績は登録できません";

constexpr std::size_t kGroupLetters = 4;
constexpr std::size_t kLetters = 7 * kGroupLetters;
constexpr std::size_t kCheckedLetters = 6 * kGroupLetters;  // group 7 counts over groups 1..6
constexpr long long kMaxGroup = 26LL * 26 * 26 * 26 - 1;    // "ZZZZ"
// An ability travels as ten times its value, a whole number that any copy of the game can hold
// in 16 bits. Anything else in a file was not written by a game.
constexpr long long kMaxAbilityTenths = 32767;
constexpr std::size_t kOldLayoutLines = 9;
constexpr double kMaxCount = 2147483647;

// CR LF is what we write; a lone CR or LF also ends a line, so a file that passed through
// another system's editor still reads.
std::vector<std::string_view> splitLines(std::string_view text, std::size_t maxLines) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size() && lines.size() < maxLines; ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size() && lines.size() < maxLines) lines.push_back(text.substr(start));
    return lines;
}

void appendGroup(std::string& letters, long long n) {
    const long long places[] = {26 * 26 * 26, 26 * 26, 26, 1};
    for (long long p : places) {
        letters += static_cast<char>('A' + n / p);
        n %= p;
    }
}

// The letters are deliberately not checked one by one: the two tests are what rejects an
// edited file. Only ASCII reaches here.
long long letterGroup(std::string_view letters, std::size_t group) {
    long long n = 0;
    for (std::size_t i = 0; i < kGroupLetters; ++i)
        n = n * 26 + (static_cast<unsigned char>(letters[group * kGroupLetters + i]) - 'A');
    return n;
}

int countTestLetter(std::string_view letters) {
    int count = 0;
    for (std::size_t i = 0; i < kCheckedLetters; ++i)
        if (letters[i] == kTestLetter) ++count;
    return count;
}

// The number formed by the leading hexadecimal digits; stops growing past any length a line of
// a capped file can have, so a long run of digits cannot overflow.
long long leadingHex(std::string_view line) {
    long long n = 0;
    for (char c : line) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        n = n * 16 + d;
        if (n > (1LL << 40)) return n;
    }
    return n;
}

// A whole number as the game writes it; anything else in the shortest form that reads back.
std::string numberText(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return str(static_cast<long long>(v));
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    return v >= 0 ? " " + s : s;
}

bool tenths(double ability, long long& n) {
    const double t = std::floor(10 * ability);
    if (!(t >= 0 && t <= static_cast<double>(kMaxAbilityTenths))) return false;
    n = static_cast<long long>(t);
    return true;
}

FileResult parseCurrent(const std::vector<std::string_view>& lines, RegisteredMouse& out) {
    if (lines.size() < 3) return FileResult::refusal("3行目がありません");
    const std::string_view letters = lines[2];
    if (charCount(letters) < kLetters) return FileResult::refusal("3行目の文字が28個に足りません");
    for (std::size_t i = 0; i < kLetters; ++i)
        if (static_cast<unsigned char>(letters[i]) >= 0x80)
            return FileResult::refusal("3行目に全角の文字があります");
    long long g[7];
    for (std::size_t k = 0; k < 7; ++k) g[k] = letterGroup(letters, k);
    for (std::size_t k = 0; k < 4; ++k)
        if (g[k] < 0 || g[k] > kMaxAbilityTenths)
            return FileResult::refusal(std::to_string(k + 1) + "組目の能力が0から32767の外です");
    for (std::size_t k = 0; k < 4; ++k)
        out.abilities.*kAbilityFields[k].value = static_cast<double>(g[k]);
    if (g[4] != g[0] + g[1] + g[2] + g[3])
        return FileResult::refusal("5組目（能力の合計）が合いません");
    if (g[6] != countTestLetter(letters))
        return FileResult::refusal("7組目（文字の数）が合いません");
    if (g[5] < 0 || g[5] >= kAncestorRows)
        return FileResult::refusal("6組目の父の番号が血統表にありません");
    out.sireName = ancestorTable[static_cast<std::size_t>(g[5])].ancestorName;
    out.sire = static_cast<int>(g[5]);
    return FileResult::done();
}

// The older nine-line layout: each ability in hexadecimal, followed by a line whose length
// must equal it.
FileResult parseOld(const std::vector<std::string_view>& lines, RegisteredMouse& out) {
    for (std::size_t a = 0; a < 4; ++a) {
        const std::size_t numberLine = 1 + 2 * a;
        const std::size_t lengthLine = numberLine + 1;
        if (lines.size() <= lengthLine)
            return FileResult::refusal(std::to_string(lines.size() + 1) + "行目がありません");
        const long long n = leadingHex(lines[numberLine]);
        out.abilities.*kAbilityFields[a].value = static_cast<double>(n);
        if (n > kMaxAbilityTenths)
            return FileResult::refusal(std::to_string(numberLine + 1) +
                                       "行目の能力が32767を超えています");
        if (static_cast<long long>(charCount(lines[lengthLine])) != n)
            return FileResult::refusal(std::to_string(lengthLine + 1) + "行目の長さが" +
                                       std::to_string(numberLine + 1) + "行目の数と合いません");
    }
    out.sireName = kUnknownSire;
    out.sire = -1;
    return FileResult::done();
}

}  // namespace

bool isRegistrableName(const std::string& utf8) {
    std::string bytes;
    std::string back;
    // Refused rather than altered: a name that does not come back unchanged from code page 932
    // would register a different mouse.
    return utf8.size() <= kMaxNameBytes && isPlainFileName(utf8) && toCp932(utf8, bytes) &&
           fromCp932(bytes, back) && back == utf8;
}

FileResult makeRegistrationFile(const GameState& g, std::string& bytes) {
    std::string name;
    if (!isRegistrableName(g.mouseName) || !toCp932(g.mouseName, name))
        return FileResult::refusal(kUnsafeNameMessage);
    long long n[4];
    const Abilities abilities = abilitiesOf(g);
    for (std::size_t i = 0; i < 4; ++i)
        if (!tenths(abilities.*kAbilityFields[i].value, n[i]))
            return FileResult::refusal(kBadValuesMessage);
    const long long sum = n[0] + n[1] + n[2] + n[3];
    const double races = std::floor(g.races);
    const int sire = codeGroup(g.pedigreeCode, 0);
    // Never write a file that the reader would call broken.
    if (sum > kMaxGroup || !(std::fabs(races) < 1e15) || sire < 0 || sire >= kAncestorRows)
        return FileResult::refusal(kBadValuesMessage);
    std::string letters;
    for (long long v : n) appendGroup(letters, v);
    appendGroup(letters, sum);
    appendGroup(letters, sire);
    appendGroup(letters, countTestLetter(letters));

    bytes = name + "/" + str(static_cast<long long>(races)) + "/" + str(g.wins) + "\r\n" +
            "v2\r\n" + letters + "\r\n";
    return FileResult::done();
}

FileResult writeRegistrationFile(const GameState& g) {
    std::string bytes;
    if (FileResult made = makeRegistrationFile(g, bytes); !made.ok()) return made;
    if (FileResult written = writeFileAtomically(g.appDir + g.mouseName + ".prv", bytes);
        !written.ok())
        return written;
    return FileResult::done(kRegisteredMessage);
}

FileResult parseRegistrationFile(const std::string& bytes, RegisteredMouse& out) {
    if (bytes.size() > kMaxFileBytes) return FileResult::refusal("ファイルが大きすぎます");
    // Bytes that are no code page 932 text make the file broken rather than being guessed at.
    std::string text;
    if (!fromCp932(bytes, text))
        return FileResult::refusal("Shift_JISとして読めないバイトがあります");
    const std::vector<std::string_view> lines = splitLines(text, kOldLayoutLines);
    if (lines.empty()) return FileResult::refusal("1行目がありません");
    const std::string_view first = lines[0];
    const std::size_t slash1 = first.find('/');
    const std::size_t slash2 =
        slash1 == std::string_view::npos ? slash1 : first.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos)
        return FileResult::refusal("1行目に「/」が二つありません");
    out.name = std::string(first.substr(0, slash1));
    out.races = val(first.substr(slash1 + 1, slash2 - slash1 - 1));
    out.wins = val(first.substr(slash2 + 1));
    if (out.name.size() > kMaxNameBytes) return FileResult::refusal("1行目の名前が長すぎます");
    // A game counts its races and wins in whole numbers from 0.
    for (const double count : {out.races, out.wins})
        if (!(count >= 0 && count <= kMaxCount))
            return FileResult::refusal("1行目の戦績が0から2147483647の外です");
    if (lines.size() < 2) return FileResult::refusal("2行目がありません");
    if (FileResult r = lines[1] == "v2" ? parseCurrent(lines, out) : parseOld(lines, out); !r.ok())
        return r;
    for (const AbilityField& a : kAbilityFields) out.abilities.*a.value /= 10;
    return FileResult::done();
}

FileResult readRegistrationFile(const std::string& path, RegisteredMouse& out) {
    std::string bytes;
    if (FileResult read = readBoundedFile(path, bytes); !read.ok()) return read;
    return parseRegistrationFile(bytes, out);
}

std::string recordText(const RegisteredMouse& m) {
    return numberText(m.races) + "戦 " + numberText(m.wins) + "勝";
}

}  // namespace pekorina
