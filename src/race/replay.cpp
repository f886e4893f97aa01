/*
 * Turns the state a race starts from into lines of text and back, and checks that such a state is
 * one START could have produced. A snapshot takes the set-up from the game state, the whole field
 * and the random generator's state; encoding writes it as ten lines and decoding reads them in the
 * same order. Decoding checks form and a few ranges only, so a race already under way can pass it.
 * The start check replays the line-up on a copy and compares, which makes it the step to run
 * before racing a decoded field.
 */
#include "race/replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "files/registration.h"
#include "race/race.h"
#include "state/text.h"

namespace pekorina {

namespace {

// The first line must equal this text whole, so a text with another number after the name is
// refused.
constexpr std::string_view kHeader = "race-start 1";

void appendNumber(std::string& out, double v) {
    out += ' ';
    appendShortest(out, v);
}

// Like the numbers above, each value brings its own leading blank, so a caller appends values
// straight after the line's keyword.
void appendWhole(std::string& out, long v) {
    out += ' ';
    out += std::to_string(v);
}

// A name may hold blanks: it goes last on its line, escaped so that the line stays one line.
std::string escapeName(const std::string& name) {
    std::string out;
    for (const unsigned char c : name) {
        // The percent sign is escaped too, or a name holding "%41" would come back as "A". A line
        // feed becomes "%0A"; bytes from 0x80 up pass unchanged.
        if (c == '%' || c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses escapeName. Returns false for a percent sign without two hex digits after it, and out
// then holds only the part read so far.
bool unescapeName(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) return false;
        const auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        // The end pointer is checked as well because from_chars stops quietly at the first
        // non-digit: "%4G" would otherwise read as 4.
        if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Succeeds only if the whole word is a number, so "12x" is refused rather than read as 12.
template <typename T>
bool number(std::string_view word, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // "nan" and "inf" read too, and the game never writes them.
        const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
        return r.ec == std::errc() && r.ptr == word.data() + word.size() && std::isfinite(out);
    } else {
        return parseWhole(word, out);
    }
}

}  // namespace

RaceStart raceStartOf(const GameState& g, const RaceField& f, const Random& r) {
    return {g.raceDistance, g.courseVariant, g.demoMode, f, r.state()};
}

// Restores the set-up and the field but not start.randomState; a caller that wants the same draws
// must restore the generator itself.
void applyRaceStart(const RaceStart& start, GameState& g, RaceField& f) {
    g.raceDistance = start.distance;
    g.courseVariant = start.variant;
    g.demoMode = start.demo;
    f = start.field;
}

// The order of lines and of values within them is the format: decodeRaceStart reads by position,
// so a change here needs the same change there. The random state is written unescaped and must
// hold no line break.
std::string encodeRaceStart(const RaceStart& s) {
    std::string out(kHeader);
    out += "\nset";
    appendWhole(out, s.distance);
    appendWhole(out, s.variant);
    appendWhole(out, s.demo);
    out += "\nrandom " + s.randomState;
    const RaceField& f = s.field;
    out += "\nfield";
    // The limit flag goes out as 0 or 1 like the other whole numbers.
    for (long v : {long(f.leader), long(f.cameraStage), long(f.finishedCount), long(f.stepCount),
                   long(f.firstCrossStep), long(f.endedByLimit), long(f.viewLeft), long(f.viewTop)})
        appendWhole(out, v);
    for (const Runner& r : f.runners) {
        out += "\nrunner";
        for (double v : {r.topSpeed, r.stamina, r.acceleration, r.spurt}) appendNumber(out, v);
        appendWhole(out, r.x);
        appendWhole(out, r.y);
        appendNumber(out, r.vx);
        appendNumber(out, r.vy);
        for (long v :
             {long(headingNumber(r.heading)), long(r.frame), long(r.segment), long(r.lane)})
            appendWhole(out, v);
        appendNumber(out, r.crowd);
        appendNumber(out, r.finishMark);
        appendWhole(out, r.placing);
        out += ' ';
        out += escapeName(r.name);
    }
    out += '\n';
    return out;
}

// Fills out only on success; on failure out is untouched and error holds the reason.
bool decodeRaceStart(std::string_view text, RaceStart& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (text.size() > kMaxRaceStartBytes) return fail("too long for a kept race of this game");
    // Header, set, random and field, then one line per runner: 4 + 6 = 10.
    constexpr std::size_t kLines = 4 + kRunnerCount;
    std::vector<std::string_view> lines;
    // Splitting stops once there is one line too many, which is enough to fail the count below. A
    // final line feed adds no empty line.
    for (std::size_t from = 0; from < text.size() && lines.size() <= kLines;) {
        const std::size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    if (lines.size() != kLines || lines[0] != kHeader) return fail("not a kept race of this game");
    RaceStart s;

    const std::vector<std::string_view> set = splitWords(lines[1]);
    if (set.size() != 4 || set[0] != "set" || !number(set[1], s.distance) ||
        !number(set[2], s.variant) || !number(set[3], s.demo) || s.distance < 0 || s.distance > 2 ||
        s.variant > 1 || s.demo < 0 || s.demo > 1)
        return fail("a broken set-up line");

    if (lines[2].substr(0, 7) != "random ") return fail("no random line");
    // Kept as it stands, blanks included; nothing here checks that a generator can accept it.
    s.randomState = std::string(lines[2].substr(7));

    const std::vector<std::string_view> field = splitWords(lines[3]);
    RaceField& f = s.field;
    int limit = 0;
    if (field.size() != 9 || field[0] != "field" || !number(field[1], f.leader) ||
        !number(field[2], f.cameraStage) || !number(field[3], f.finishedCount) ||
        !number(field[4], f.stepCount) || !number(field[5], f.firstCrossStep) ||
        !number(field[6], limit) || !number(field[7], f.viewLeft) || !number(field[8], f.viewTop) ||
        f.leader < 0 || f.leader >= kRunnerCount || f.cameraStage < 0 || f.cameraStage > 8 ||
        limit < 0 || limit > 1)
        return fail("a broken field line");
    f.endedByLimit = limit == 1;

    for (int slot = 0; slot < kRunnerCount; ++slot) {
        const std::string_view line = lines[static_cast<std::size_t>(4 + slot)];
        std::vector<std::string_view> w = splitWords(line);
        Runner& r = f.runners[static_cast<std::size_t>(slot)];
        int heading = 0;
        // Sixteen words are the least, since the name may be empty or hold blanks that split it
        // into more. Heading 0..4 and frame 0..1 keep spriteColumn within 0..9, as 2 * 4 + 1 = 9.
        bool ok = w.size() >= 16 && w[0] == "runner" && number(w[1], r.topSpeed) &&
                  number(w[2], r.stamina) && number(w[3], r.acceleration) &&
                  number(w[4], r.spurt) && number(w[5], r.x) && number(w[6], r.y) &&
                  number(w[7], r.vx) && number(w[8], r.vy) && number(w[9], heading) &&
                  number(w[10], r.frame) && number(w[11], r.segment) && number(w[12], r.lane) &&
                  number(w[13], r.crowd) && number(w[14], r.finishMark) &&
                  number(w[15], r.placing) && heading >= 0 && heading <= 4 && r.frame >= 0 &&
                  r.frame <= 1 && r.placing >= 0 && r.placing <= kRunnerCount;
        // The name is the rest of the line after the blank that follows the sixteenth word.
        if (ok) {
            // Found by position in the line, not by joining words, so several blanks in a name
            // survive. With an empty name the line still ends in the separating blank and at
            // equals line.size(); without that blank it is one more, and the line is refused.
            const std::size_t at =
                static_cast<std::size_t>(w[15].data() - line.data()) + w[15].size() + 1;
            ok = at <= line.size() &&
                 unescapeName(line.substr(std::min(at, line.size())), r.name) &&
                 r.name.size() <= kMaxNameBytes;
        }
        if (!ok) return fail("a broken runner line for slot " + std::to_string(slot));
        r.heading = static_cast<Heading>(heading);
    }
    out = std::move(s);
    return true;
}

// Expects a start whose distance and variant are already in range, as decodeRaceStart leaves them,
// because startRace runs on them directly.
bool isRaceAtStart(const RaceStart& start, std::string& error) {
    GameState g;
    RaceField lined;
    applyRaceStart(start, g, lined);
    // START sets every position, motion and count; anything else is a race already under way,
    // which could run on past every limit.
    startRace(g, lined);
    if (!(lined == start.field)) {
        error = "not a race as START left it";
        return false;
    }
    // The copy took its abilities from the same field, so the comparison above says nothing about
    // them and they need their own range check.
    for (int slot = 0; slot < kRunnerCount; ++slot) {
        const Runner& r = start.field.runners[static_cast<std::size_t>(slot)];
        if (!abilitiesInRange(abilitiesOf(r))) {
            error = "abilities out of range for slot " + std::to_string(slot);
            return false;
        }
    }
    return true;
}

}  // namespace pekorina
