#pragma once
// What the windows beside the game (the stud book, a mouse's page, the import box, the league)
// ask of the Flow: which mouse or league they show, and the replays they start.

#include <cstdint>

#include "flow/win.h"

namespace pekorina {

struct RaceStart;

class BookActs {
  public:
    virtual bool showStudBook() = 0;
    virtual bool showBookPage(std::int64_t mouse) = 0;
    virtual std::int64_t bookMouse() const = 0;
    virtual bool bookMouseDeleted() = 0;
    virtual bool studBookChanged() = 0;
    virtual bool replayBookRace(const RaceStart& race, Win back) = 0;
    virtual bool showLeague(std::int64_t league) = 0;
    virtual std::int64_t leagueShown() const = 0;

  protected:
    ~BookActs() = default;
};

}  // namespace pekorina
