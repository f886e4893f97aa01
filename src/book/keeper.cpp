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
    KeptCareer k = keptCareerOf(flow);
    switch (moment) {
        case KeepMoment::Named: {
            // A dam loaded from "MData.dat" is the book's mouse when the book wrote that file
            // last and it still holds her line.
            if (flow.damIsHomeMade()) {
                if (const std::int64_t id = book_.homeMadeDam()) {
                    const std::optional<BookMouse> dam = book_.mouse(id);
                    if (dam && dam->pedigree == k.records.damCode) {
                        k.damMouse = id;
                        k.generation = dam->generation + 1;
                    }
                }
            }
            failed(book_.startCareer(k));
            return;
        }
        case KeepMoment::GivenUp:
            failed(book_.giveUpCareer());
            return;
        case KeepMoment::KeptAsDam:
            // The book knows the mouse even when the career was taken up at its retirement.
            if (const std::int64_t id = book_.retiredMouse()) failed(book_.setHomeMadeDam(id));
            return;
        case KeepMoment::Finished:
            failed(book_.finishCareer());
            return;
        default:
            break;
    }
    // The dam and the generation were settled at the naming.
    if (const std::optional<KeptCareer> before = book_.keptCareer()) {
        k.damMouse = before->damMouse;
        k.generation = before->generation;
    }
    switch (moment) {
        case KeepMoment::Trained:
            failed(book_.saveCareer(k));
            break;
        case KeepMoment::Raced: {
            const BookRace race = bookRaceOf(flow);
            failed(book_.saveCareer(k, &race));
            break;
        }
        case KeepMoment::Retired:
            failed(book_.retireCareer(k) != 0);
            break;
        default:
            break;
    }
}

void BookKeeper::failed(bool ok) {
    if (ok || told_) return;
    told_ = true;
    if (onFailure) onFailure();
}

}  // namespace pekorina
