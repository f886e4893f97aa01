/*
 * Turns the bytes of a registration file into one short line of text and back. encodeCode tries
 * the packings, keeps the shortest result, appends a checksum and spells it all in 64 characters
 * behind a prefix and version. decodeCode undoes these steps in reverse, refusing at the first one
 * that fails. The first packed byte names the packing, so the unpackers start reading at 1. The
 * game-file packing stores only fields and counts on makeRegistrationFile to give the same bytes
 * again, which gameFileFields proves before that packing is used.
 */
#include "files/code.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "files/registration.h"
#include "state/GameState.h"
#include "state/text.h"

namespace pekorina {

namespace {

// How the bytes are packed, the first byte of what the code carries.
enum Packing : unsigned char {
    // These values travel inside the codes, so changing one would make codes already passed on
    // unreadable.
    Plain = 0,      // the bytes as they are
    GameFile = 1,   // a file exactly as the game writes it, from what it is written from
    ShortRuns = 2,  // literal stretches and runs of one byte
};

// A character's position is its six-bit value, so the order is part of the format.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kCheckBytes = 4;
// Room for the largest file in the plainest packing, and no more: a longer paste is refused
// before it is decoded.
constexpr std::size_t kMaxBodyChars = (kMaxFileBytes + 1 + kCheckBytes) * 4 / 3 + 4;

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes
// 0xAC 0x02.
void putNumber(std::string& out, std::uint64_t n) {
    while (n >= 0x80) {
        out += static_cast<char>(0x80 | (n & 0x7F));
        n >>= 7;
    }
    out += static_cast<char>(n);
}

// Reads what putNumber wrote; false past the end or for a number longer than 64 bits.
bool takeNumber(std::string_view in, std::size_t& at, std::uint64_t& n) {
    n = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= in.size()) return false;
        const auto b = static_cast<unsigned char>(in[at++]);
        n |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// --- A file as the game writes it -------------------------------------------------------------

struct GameFileFields {
    std::string name;  // code page 932, as in the file
    std::uint64_t races = 0;
    std::uint64_t wins = 0;
    // Each ability times ten as a whole number: 123 stands for 12.3.
    std::array<std::uint64_t, 4> tenths{};
    std::uint64_t sire = 0;
};

// The file the writer makes from these fields, or false when it would make none.
bool writeGameFile(const GameFileFields& f, std::string& bytes) {
    GameState g;
    if (!fromCp932(f.name, g.mouseName)) return false;
    // The conversions below rely on these limits: 999'999'999 fits an int, and a sire up to 999
    // prints as exactly three digits, 7 as 007.
    if (f.races > 999'999'999 || f.wins > 999'999'999 || f.sire > 999) return false;
    g.races = static_cast<double>(f.races);
    g.wins = static_cast<int>(f.wins);
    Abilities abilities;
    for (std::size_t i = 0; i < kAbilityCount; ++i) {
        if (f.tenths[i] > 32767) return false;
        abilities.*kAbilityFields[i].value = static_cast<double>(f.tenths[i]) / 10;
    }
    setAbilities(g, abilities);
    char sire[8];
    std::snprintf(sire, sizeof sire, "%03u", static_cast<unsigned>(f.sire));
    g.pedigreeCode = sire;
    return makeRegistrationFile(g, bytes).ok();
}

// Reads four letters as a base 26 number with A as 0: AABC is 1 * 26 + 2 = 28. The letters must
// already be known to be A to Z. ZZZZ gives 456975, well above the 32767 that writeGameFile
// accepts for an ability.
long long letterGroup(std::string_view letters, std::size_t group) {
    long long n = 0;
    for (std::size_t i = 0; i < 4; ++i) n = n * 26 + (letters[group * 4 + i] - 'A');
    return n;
}

bool readWhole(std::string_view text, std::uint64_t& n) {
    // The writer puts one blank before a number that is not negative.
    return text.size() > 1 && text[0] == ' ' && parseWhole(text.substr(1), n);
}

// The fields of a file the writer would make again byte for byte; false for any other file.
bool gameFileFields(std::string_view bytes, GameFileFields& f) {
    const std::size_t end1 = bytes.find("\r\n");
    if (end1 == std::string_view::npos) return false;
    const std::string_view line1 = bytes.substr(0, end1);
    std::string_view rest = bytes.substr(end1 + 2);
    // After the first line come "v2" with its line end, seven groups of four letters and two last
    // bytes. Those two are not looked at here; the comparison at the end covers them.
    if (rest.size() != 4 + 28 + 2 || rest.substr(0, 4) != "v2\r\n") return false;
    const std::string_view letters = rest.substr(4, 28);
    for (char c : letters)
        if (c < 'A' || c > 'Z') return false;
    const std::size_t slash1 = line1.find('/');
    // A missing first slash is passed on as npos, so the one test below covers both slashes.
    const std::size_t slash2 =
        slash1 == std::string_view::npos ? slash1 : line1.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos) return false;
    f.name = std::string(line1.substr(0, slash1));
    if (!readWhole(line1.substr(slash1 + 1, slash2 - slash1 - 1), f.races) ||
        !readWhole(line1.substr(slash2 + 1), f.wins))
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const long long n = letterGroup(letters, i);
        f.tenths[i] = static_cast<std::uint64_t>(n);
    }
    // Groups 4 and 6 are not kept. The rebuilt file has to produce them from the other fields, and
    // a file where they differ fails the comparison below.
    f.sire = static_cast<std::uint64_t>(letterGroup(letters, 5));
    std::string again;
    // This comparison is what makes the packing lossless: a file that only resembles the game's
    // own is turned down here and travels in another packing.
    return writeGameFile(f, again) && again == bytes;
}

void packGameFile(const GameFileFields& f, std::string& out) {
    out += static_cast<char>(GameFile);
    // The length goes first because the name has no end mark. unpackGameFile reads the fields in
    // this same order, so the two must change together.
    putNumber(out, f.name.size());
    out += f.name;
    putNumber(out, f.races);
    putNumber(out, f.wins);
    for (std::uint64_t t : f.tenths) putNumber(out, t);
    putNumber(out, f.sire);
}

bool unpackGameFile(std::string_view in, std::string& bytes) {
    std::size_t at = 1;
    std::uint64_t nameSize = 0;
    // takeNumber never moves at past the end, so the subtraction cannot wrap around.
    if (!takeNumber(in, at, nameSize) || nameSize > in.size() - at) return false;
    GameFileFields f;
    f.name = std::string(in.substr(at, nameSize));
    at += nameSize;
    if (!takeNumber(in, at, f.races) || !takeNumber(in, at, f.wins)) return false;
    for (std::uint64_t& t : f.tenths)
        if (!takeNumber(in, at, t)) return false;
    // Bytes left over after the last field make the payload invalid.
    if (!takeNumber(in, at, f.sire) || at != in.size()) return false;
    return writeGameFile(f, bytes);
}

// --- Runs -------------------------------------------------------------------------------------

constexpr std::size_t kShortestRun = 4;

// Each piece opens with a number whose low bit tells a run (1) from a literal stretch (0) and
// whose other bits give the length. ABCCCCC becomes 4 A B, then 11 C: two literals as 2 << 1, five
// repeats as (5 << 1) | 1.
void packRuns(std::string_view bytes, std::string& out) {
    out += static_cast<char>(ShortRuns);
    std::size_t literal = 0;  // where the pending literal stretch starts
    std::size_t i = 0;
    auto flushLiteral = [&](std::size_t upTo) {
        if (upTo == literal) return;
        putNumber(out, (upTo - literal) << 1);
        out.append(bytes.substr(literal, upTo - literal));
    };
    while (i < bytes.size()) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i]) ++run;
        if (run < kShortestRun) {
            // A short run joins the pending literal stretch: i moves on while literal stays where
            // it is. A run of its own would cost at least two bytes and split the stretch.
            i += run;
            continue;
        }
        flushLiteral(i);
        putNumber(out, (run << 1) | 1);
        out += bytes[i];
        i += run;
        literal = i;
    }
    flushLiteral(bytes.size());
}

bool unpackRuns(std::string_view in, std::string& bytes) {
    std::size_t at = 1;
    bytes.clear();
    while (at < in.size()) {
        std::uint64_t token = 0;
        if (!takeNumber(in, at, token)) return false;
        const std::uint64_t count = token >> 1;
        // packRuns never writes a zero length. The upper limit is checked before anything is
        // appended, so a few characters cannot unfold into more than kMaxFileBytes, and the
        // subtraction stays at zero or above.
        if (count == 0 || count > kMaxFileBytes - bytes.size()) return false;
        if (token & 1) {
            if (at >= in.size()) return false;
            bytes.append(static_cast<std::size_t>(count), in[at++]);
        } else {
            if (count > in.size() - at) return false;
            bytes.append(in.substr(at, static_cast<std::size_t>(count)));
            at += static_cast<std::size_t>(count);
        }
    }
    return true;
}

// --- The alphabet -----------------------------------------------------------------------------

std::string toText(std::string_view bytes) {
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : bytes) {
        // Bits already written are not cleared; they drift out at the top, and the mask below
        // keeps them out of the next character.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    // One byte left over leaves 2 bits and two bytes leave 4; zeros fill the rest of the last
    // character, and fromText insists on those zeros.
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
    return out;
}

// Strict: a character outside the alphabet, a length no byte count gives, or bits left over
// that are not zero make the text no code, so every text decodes to at most one byte string.
bool fromText(std::string_view text, std::string& bytes) {
    // A single character beyond the groups of four holds six bits, too few for a byte.
    if (text.size() % 4 == 1) return false;
    bytes.clear();
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const std::size_t d = kAlphabet.find(c);
        if (d == std::string_view::npos) return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return (buffer & ((1u << bits) - 1)) == 0;
}

}  // namespace

std::string encodeCode(std::string_view fileBytes) {
    std::string best;
    best += static_cast<char>(Plain);
    best.append(fileBytes);
    std::string runs;
    packRuns(fileBytes, runs);
    // Only a strictly shorter result replaces the best so far, so a tie keeps the earlier packing.
    if (runs.size() < best.size()) best = std::move(runs);
    if (GameFileFields f; gameFileFields(fileBytes, f)) {
        std::string packed;
        packGameFile(f, packed);
        if (packed.size() < best.size()) best = std::move(packed);
    }
    // The check covers the packing byte as well. It is appended highest byte first, the order in
    // which decodeCode puts it together again.
    const std::uint32_t check = crc32(best);
    for (int shift = 24; shift >= 0; shift -= 8) best += static_cast<char>((check >> shift) & 0xFF);
    return std::string(kCodePrefix) + std::to_string(kCodeVersion) + "." + toText(best);
}

bool looksLikeCode(std::string_view text) {
    text = trimBlanks(text);
    return text.substr(0, kCodePrefix.size()) == kCodePrefix;
}

FileResult decodeCode(std::string_view code, std::string& fileBytes) {
    code = trimBlanks(code);
    if (code.substr(0, kCodePrefix.size()) != kCodePrefix)
        return FileResult::refusal(kCodeNotOursMessage);
    std::size_t at = kCodePrefix.size();
    const std::size_t digits = at;
    while (at < code.size() && at - digits < 6 && code[at] >= '0' && code[at] <= '9') ++at;
    int version = 0;
    if (at == digits || !parseWhole(code.substr(digits, at - digits), version) || version < 1)
        return FileResult::refusal(kCodeNotOursMessage);
    if (at == code.size() || code[at] != '.') {
        // The scan stops after six digits, so a seventh one here means a version too high for this
        // program and gets the message about newer codes, not the one about foreign text.
        const bool moreDigits = at < code.size() && code[at] >= '0' && code[at] <= '9';
        return FileResult::refusal(moreDigits ? kCodeNewerMessage : kCodeNotOursMessage);
    }
    if (version > kCodeVersion) return FileResult::refusal(kCodeNewerMessage);
    if (version != kCodeVersion) return FileResult::refusal(kCodeNotOursMessage);
    const std::string_view body = code.substr(at + 1);
    if (body.size() > kMaxBodyChars) return FileResult::refusal(kCodeTooLongMessage);
    std::string packed;
    // Demanding one byte beyond the check guarantees that payload[0] exists for the switch below.
    if (!fromText(body, packed) || packed.size() < 1 + kCheckBytes)
        return FileResult::refusal(kCodeBrokenMessage);
    // A view into packed, which therefore has to stay unchanged until the unpacking is done.
    const std::string_view payload =
        std::string_view(packed).substr(0, packed.size() - kCheckBytes);
    std::uint32_t check = 0;
    for (std::size_t i = payload.size(); i < packed.size(); ++i)
        check = (check << 8) | static_cast<unsigned char>(packed[i]);
    if (check != crc32(payload)) return FileResult::refusal(kCodeBrokenMessage);
    std::string bytes;
    bool ok = false;
    switch (static_cast<unsigned char>(payload[0])) {
        case Plain:
            bytes = std::string(payload.substr(1));
            // Plain bytes carry no length of their own, so the size limit that unpackRuns applies
            // as it goes is applied here.
            ok = bytes.size() <= kMaxFileBytes;
            break;
        case GameFile:
            ok = unpackGameFile(payload, bytes);
            break;
        case ShortRuns:
            ok = unpackRuns(payload, bytes);
            break;
        default:
            break;
    }
    if (!ok) return FileResult::refusal(kCodeBrokenMessage);
    // The caller's string is written only at this point, so a refused code leaves it as it was.
    fileBytes = std::move(bytes);
    return FileResult::done();
}

}  // namespace pekorina
