#include "files/homeMadeDam.h"

#include <algorithm>

#include "files/safeFile.h"
#include "state/tables.h"

namespace pekorina {

namespace {

constexpr const char* kUnusableDamMessage = "この血統は母チュウとして残せません";

// The first field of the first line: leading blanks skipped; a quoted field runs to the next
// quote, any other to a comma or the end of the line.
std::string_view firstField(std::string_view bytes) {
    const std::size_t eol = bytes.find_first_of("\r\n");
    std::string_view line = bytes.substr(0, eol);
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    line.remove_prefix(start);
    if (line.front() == '"') {
        line.remove_prefix(1);
        return line.substr(0, line.find('"'));
    }
    return line.substr(0, line.find(','));
}

}  // namespace

FileResult parseHomeMadeDam(const std::string& bytes, std::string& code) {
    const FileResult broken = FileResult::refusal(kHomeMadeDamBrokenMessage);
    if (bytes.size() > kMaxFileBytes) return broken;
    const std::string_view field = firstField(bytes);
    // An empty field is an empty file as far as a dam goes. A pedigree code is digits: anything
    // else is a file edited by hand, and such a code could not be written back and read again
    // unchanged once it reaches a foal's pedigree, so it is refused rather than guessed at.
    if (field.empty()) return broken;
    if (!std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return broken;
    const std::string candidate(field);
    // Every group must name a row: the fifteen the game reads, and any the code has beyond them.
    const int groups = std::max<int>(kPedigreeGroups, static_cast<int>((field.size() + 2) / 3));
    for (int k = 0; k < groups; ++k) {
        const int row = codeGroup(candidate, k);
        if (row < 0 || row >= kAncestorRows) return broken;
    }
    code = candidate;
    return FileResult::done();
}

FileResult readHomeMadeDamCode(const std::string& path, std::string& code) {
    std::string bytes;
    if (FileResult read = readBoundedFile(path, bytes); !read.ok()) {
        // A missing file and a broken one are the same to the player: there is no dam to load.
        read.message = kHomeMadeDamBrokenMessage;
        return read;
    }
    return parseHomeMadeDam(bytes, code);
}

FileResult loadHomeMadeDam(GameState& g) {
    return loadHomeMadeDam(g, g.appDir + kHomeMadeDamFile);
}

FileResult loadHomeMadeDam(GameState& g, const std::string& path) {
    std::string code;
    if (FileResult read = readHomeMadeDamCode(path, code); !read.ok()) return read;
    g.damCode = code;
    g.sirePage = 0;
    return FileResult::done();
}

FileResult writeHomeMadeDam(const GameState& g) {
    // Never report a dam kept that the next game could not load. A good code is digits only,
    // the same bytes in every code page.
    std::string back;
    if (!parseHomeMadeDam(g.pedigreeCode, back).ok() || back != g.pedigreeCode)
        return FileResult::refusal(kUnusableDamMessage);
    if (FileResult written =
            writeFileAtomically(g.appDir + kHomeMadeDamFile, g.pedigreeCode + "\r\n");
        !written.ok())
        return written;
    return FileResult::done(kHomeMadeDamWrittenMessage);
}

}  // namespace pekorina
