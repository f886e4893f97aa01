#include "book/keeper.h"

#include <optional>

#include "book/book.h"
#include "flow/flow.h"

namespace pekorina {

KeptCareer keptCareerOf(const Flow& flow) {
    KeptCareer k;
    k.phase = flow.phase();
    k.records = flow.records();
    k.field = flow.field();
    k.randomState = flow.randomState();
    return k;
}

BookRace bookRaceOf(const Flow& flow) {
    const GameState& g = flow.records();
    BookRace r;
    r.week = g.week;
    r.caption = raceCaption(flow.weekView().race);
    r.distance = g.raceDistance;
    if (g.playerSlot >= 0 && g.playerSlot < kRunnerCount)
        r.place = flow.field().runners[static_cast<std::size_t>(g.playerSlot)].placing;
    r.start = encodeRaceStart(flow.raceStart());
    return r;
}

void BookKeeper::keep(const Flow& flow, KeepMoment moment) {
    switch (moment) {
        case KeepMoment::Named:
            failed(book_.startCareer(namedCareer(flow)));
            return;
        // The career's dam and generation stay with the row the naming wrote: an act's save is
        // one write, with nothing to read back first.
        case KeepMoment::Trained:
            failed(book_.saveCareer(keptCareerOf(flow)));
            return;
        case KeepMoment::Raced: {
            const BookRace race = bookRaceOf(flow);
            failed(book_.saveCareer(keptCareerOf(flow), &race));
            return;
        }
        case KeepMoment::Retired:
            failed(book_.retireCareer(keptCareerOf(flow)) != 0);
            return;
        case KeepMoment::Finished:
            failed(book_.finishCareer());
            return;
        case KeepMoment::KeptAsDam:
            // The book knows the mouse even when the career was taken up at its retirement.
            if (const std::int64_t id = book_.retiredMouse()) failed(book_.setHomeMadeDam(id));
            return;
        case KeepMoment::GivenUp:
            failed(book_.giveUpCareer());
            return;
    }
}

KeptCareer BookKeeper::namedCareer(const Flow& flow) {
    KeptCareer k = keptCareerOf(flow);
    // A dam loaded from "MData.dat" is the book's mouse when the book wrote that file last and it
    // still holds her line. A generation past the highest the book takes as its own would read
    // back as the first: it is the first from the start.
    if (!flow.damIsHomeMade()) return k;
    const std::int64_t id = book_.homeMadeDam();
    if (!id) return k;
    const std::optional<BookMouse> dam = book_.mouse(id);
    if (!dam || dam->pedigree != k.records.damCode) return k;
    k.damMouse = id;
    k.generation = dam->generation < kMaxGeneration ? dam->generation + 1 : 1;
    return k;
}

void BookKeeper::failed(bool ok) {
    if (ok || told_) return;
    told_ = true;
    if (onFailure) onFailure();
}

}  // namespace pekorina
