// pekorina-sim career: plays a whole career from a script of the player's acts, on the same Flow
// the game's windows follow, and prints what each act brought.

#include "career/career.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/book.h"
#include "book/keeper.h"
#include "breeding/breeding.h"
#include "files/homeMadeDam.h"
#include "flow/flow.h"
#include "sim/commands.h"
#include "sim/input.h"
#include "sim/options.h"
#include "sim/output.h"
#include "sim/script.h"
#include "state/random.h"
#include "state/tables.h"
#include "state/text.h"

namespace pekorina::sim {

namespace {

// --- The career -------------------------------------------------------------------------------

// What became of one act, beyond what the records hold.
struct Played {
    std::string refusal;  // why the act was refused; empty when it was played
    int week = -1;        // the week a `train` or `race` spent
    int distance = 3;     // the distance of its race
};

// The acts a phase of the Flow takes, for a refusal.
std::string expected(Phase phase, ActKind kind) {
    switch (phase) {
        case Phase::Idle:
            return "the script starts with dam random";
        case Phase::DamChoice:
            return "expected dam random, dam home FILE or sire ROW";
        case Phase::Naming:
            return "expected name NAME";
        case Phase::Week:
            return "expected train K or race";
        default:
            break;
    }
    if (kind == ActKind::Train || kind == ActKind::Race)
        return "more weeks than the career has (" + std::to_string(kCareerWeeks) + ")";
    return "the career is over";
}

bool inOrder(Phase phase, ActKind kind) {
    switch (kind) {
        case ActKind::DamRandom:
            return phase == Phase::Idle || phase == Phase::DamChoice;
        case ActKind::DamHome:
        case ActKind::Sire:
            return phase == Phase::DamChoice;
        case ActKind::Name:
            return phase == Phase::Naming;
        case ActKind::Train:
        case ActKind::Race:
            return phase == Phase::Week;
    }
    return false;
}

// A game without windows, played one act at a time as the player makes it.
class Career {
  public:
    explicit Career(std::vector<double> numbers) : replay_(std::move(numbers)) {
        // As the game starts: nothing in progress, at the title.
        flow_.resetGame();
    }

    // Plays the act; throws RandomExhausted when the numbers run out on the way.
    Played play(const Act& act) {
        if (!inOrder(flow_.phase(), act.kind))
            return {actWord(act.kind) + std::string(" out of order: ") +
                    expected(flow_.phase(), act.kind)};
        switch (act.kind) {
            case ActKind::DamRandom:
                if (flow_.phase() == Phase::Idle)
                    flow_.newGame();
                else
                    flow_.drawAnotherDam();
                return {};
            case ActKind::DamHome:
                return takeHomeMadeDam(act.text);
            case ActKind::Sire:
                pickSire(act.number);
                return {};
            case ActKind::Name:
                // The act is in order: the name is tested.
                if (const NameCheck c = *flow_.nameFoal(act.text);
                    c.verdict != NameVerdict::Accepted)
                    return {c.message};
                return {};
            case ActKind::Train: {
                Played p;
                p.week = g_.week;
                flow_.train(act.number);
                return p;
            }
            case ActKind::Race:
                return race();
        }
        return {};
    }

    // Every act that changes the career is kept in the book from now on.
    void keepIn(Book& book) {
        keeper_ = std::make_unique<BookKeeper>(book);
        flow_.setKeeper(keeper_.get());
    }

    // Takes up the career the book kept, with the generator where it stood.
    bool resume(const KeptCareer& kept) {
        return flow_.resumeCareer(kept.records, kept.field, kept.phase, kept.randomState);
    }

    // A script played through the last week leaves the retirement window as the game's button
    // does: the career is over.
    void finishRetirement() {
        if (flow_.phase() == Phase::Retirement) flow_.finishCareer();
    }

    const GameState& state() const { return g_; }
    const RaceField& field() const { return f_; }
    const Flow& flow() const { return flow_; }
    std::size_t numbersUsed() const { return replay_.used(); }

  private:
    Played takeHomeMadeDam(const std::string& path) {
        // The act is in order: the file is read.
        const FileResult r = *flow_.takeHomeMadeDam(path);
        if (r.ok()) return {};
        if (std::string unread = unreadReason(r, "dam file", path); !unread.empty())
            return {std::move(unread)};
        return {path + ": " + r.message};
    }

    // The catalogue opens on the dam's page; the player turns the shorter way to the row's page.
    void pickSire(int row) {
        flow_.acceptDam();
        const int page = row / kSiresPerPage;
        while (g_.sirePage != page) {
            if ((page - g_.sirePage + kSirePages) % kSirePages <= kSirePages / 2)
                flow_.nextPage();
            else
                flow_.previousPage();
        }
        flow_.pickSire(row % kSiresPerPage);
        flow_.confirmMating();
    }

    Played race() {
        Played p;
        p.week = g_.week;
        if (!flow_.weekView().raceHeld) return {"no race in week " + std::to_string(g_.week)};
        p.distance = g_.raceDistance;
        flow_.enterRace();
        flow_.dismissNewspaper();
        flow_.pressStart();
        // Every race ends: the end-of-race limit places whoever has not finished.
        while (flow_.phase() == Phase::Racing) flow_.tick();
        flow_.dismissResults();
        return p;
    }

    GameState g_;
    RaceField f_;
    ReplayRandom replay_;
    Random* random_ = &replay_;
    Flow flow_{g_, f_, random_};
    std::unique_ptr<BookKeeper> keeper_;
};

// Which script and numbers a kept career was played from: a resumed run must be given the same.
std::string fingerprint(const std::string& script, const std::string& randoms) {
    Fnv1a64 h;
    // Each text ends in a byte no UTF-8 text holds, so no two pairs of texts run together.
    for (const std::string* text : {&script, &randoms}) {
        h.add(*text);
        h.add(static_cast<unsigned char>(0xFF));
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "fnv1a64 %016llx", static_cast<unsigned long long>(h.value()));
    return buf;
}

// --- What is printed --------------------------------------------------------------------------

void putValue(std::string& out, double v) {
    out += ' ';
    appendShortest(out, v);
}

void putNumber(std::string& out, const char* label, double v) {
    out += ' ';
    out += label;
    putValue(out, v);
}

void putWhole(std::string& out, const char* label, long long v) {
    out += ' ';
    out += label;
    out += ' ';
    out += std::to_string(v);
}

// The lines of an act that was played. The week's numbers are read after the act has ended the
// week: ending it moves the calendar only, so they are the week's own.
std::string actLines(const Act& act, const Played& p, const Career& c) {
    const GameState& g = c.state();
    std::string s;
    switch (act.kind) {
        case ActKind::Sire:
            s = "dam " + g.damCode + "\nfoal " + g.pedigreeCode;
            for (const AbilityField& a : kAbilityFields) putValue(s, abilitiesOf(g).*a.value);
            s += '\n';
            return s;
        case ActKind::Race: {
            const RaceField& f = c.field();
            s = "race " + std::to_string(p.week);
            putWhole(s, "distance", p.distance);
            putWhole(s, "slot", g.playerSlot);
            s += " result";
            for (const Runner& r : f.runners) s += ' ' + std::to_string(r.placing);
            putWhole(s, "steps", f.stepCount);
            s += '\n';
            break;
        }
        case ActKind::Train:
            break;
        default:
            return s;
    }
    s += "week " + std::to_string(p.week);
    if (act.kind == ActKind::Train)
        putWhole(s, "train", act.number);
    else
        s += " race";
    putWhole(s, "condition", g.condition);
    putWhole(s, "trend", g.conditionTrend);
    putWhole(s, "rank", g.rank);
    putNumber(s, "races", g.races);
    putWhole(s, "wins", g.wins);
    for (const AbilityField& a : kAbilityFields) putNumber(s, a.name, abilitiesOf(g).*a.value);
    s += '\n';
    if (c.flow().phase() == Phase::Retirement) {
        s += "retire";
        putNumber(s, "races", g.races);
        putWhole(s, "wins", g.wins);
        putWhole(s, "rank", g.rank);
        s += '\n';
    }
    return s;
}

}  // namespace

int runCareer(const std::vector<std::string>& args) {
    std::vector<std::string> operands;
    std::string saveDb, resumeDb;
    const std::vector<Option> options = {
        textOption("--save", saveDb, "--save takes a database file"),
        textOption("--resume", resumeDb, "--resume takes a database file"),
    };
    if (int status = parseArguments("career", args, options, operands); status != kExitOk)
        return status;
    if (operands.size() != 2 || (!saveDb.empty() && !resumeDb.empty())) {
        std::fprintf(stderr,
                     "usage: pekorina-sim career [--save DB | --resume DB] SCRIPT RANDOMS\n");
        return kExitBadInput;
    }
    const std::string& scriptPath = operands[0];
    const std::string& randomsPath = operands[1];
    std::string scriptText, randomsText, error;
    std::vector<Act> acts;
    if (!readInput(scriptPath, "SCRIPT", scriptText)) return kExitBadInput;
    if (!parseScript(scriptText, acts, error))
        return refuse("career: " + scriptPath + ": " + error);
    std::vector<double> numbers;
    if (!readInput(randomsPath, "RANDOMS", randomsText, kMaxRandomsBytes)) return kExitBadInput;
    if (!parseRandomStream(randomsText, numbers, error))
        return refuse("career: " + randomsPath + ": " + error);

    Career career(std::move(numbers));
    std::unique_ptr<Book> book;
    std::size_t first = 0;
    std::string transcript;
    const std::string source = fingerprint(scriptText, randomsText);
    if (const std::string& dbPath = saveDb.empty() ? resumeDb : saveDb; !dbPath.empty()) {
        book = std::make_unique<Book>(dbPath);
        if (const int status = refuseUnwritableBook("career", book->opening()); status != kExitOk)
            return status;
        const std::optional<ScriptProgress> progress =
            resumeDb.empty() ? std::nullopt : book->scriptProgress();
        const std::optional<KeptCareer> kept =
            progress ? book->takeUpCareer() : std::optional<KeptCareer>();
        if (kept && kept->status != CareerStatus::GivenUp) {
            if (progress->source != source)
                return refuse("career: " + dbPath +
                              " keeps a career played from another SCRIPT or RANDOMS");
            if (!kept->damage.empty())
                return refuse("career: " + dbPath + ": the kept career cannot be taken up (" +
                              kept->damage + ")");
            if (!career.resume(*kept) || progress->acts < 0 ||
                static_cast<std::size_t>(progress->acts) > acts.size())
                return refuse("career: " + dbPath + ": the kept career cannot be taken up");
            // The run goes on where the kept one stopped; its output is the whole career's.
            first = static_cast<std::size_t>(progress->acts);
            transcript = progress->transcript;
            std::fputs(transcript.c_str(), stdout);
        } else if (const std::optional<KeptCareer> playing = book->keptCareer();
                   playing && playing->status == CareerStatus::InProgress) {
            // The game's career, or one of another run: only --resume of its own script goes on
            // with it, and nothing replaces it.
            return refuse("career: " + dbPath + " keeps a career in progress (" +
                          playing->records.mouseName + ", week " +
                          std::to_string(playing->records.week) + "): it is not replaced");
        } else if (!book->forgetCareer()) {
            return refuse("career: cannot write the career into " + dbPath);
        }
        career.keepIn(*book);
    }

    for (std::size_t i = first; i < acts.size(); ++i) {
        const Act& act = acts[i];
        // What an act keeps, and the script's progress with it, lands in the book at once or not
        // at all: a run killed at any moment is taken up after the last act it kept.
        std::optional<Book::Batch> batch;
        if (book) batch.emplace(*book);
        Played played;
        try {
            played = career.play(act);
        } catch (const RandomExhausted&) {
            std::fflush(stdout);
            std::fprintf(stderr,
                         "pekorina-sim: career: the RANDOMS file ran out after %zu numbers, at "
                         "line %d of the script\n",
                         career.numbersUsed(), act.line);
            return kExitStreamUsedUp;
        }
        if (!played.refusal.empty()) {
            // What was played before the refused act stays printed, before the reason.
            std::fflush(stdout);
            return refuse("career: " + scriptPath + ": line " + std::to_string(act.line) + ": " +
                          played.refusal);
        }
        const std::string lines = actLines(act, played, career);
        transcript += lines;
        // Nothing is kept before the naming: a run killed earlier starts again from the top.
        if (book && career.flow().mode() == Mode::Career) {
            if (!book->saveScriptProgress({static_cast<int>(i + 1), transcript, source}) ||
                !batch->commit())
                return refuse(book->careerChangedElsewhere()
                                  ? "career: the career in the book was changed by another "
                                    "writer; the act was not kept"
                                  : "career: cannot write the career into the book");
        }
        std::fputs(lines.c_str(), stdout);
    }
    career.finishRetirement();
    return kExitOk;
}

}  // namespace pekorina::sim
