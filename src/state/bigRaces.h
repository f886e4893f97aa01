#pragma once
// The big races of rank S by week: the career's calendar shows them, and the race draws each
// one's field.

#include <cstdint>

namespace pekorina {

// Who may run: everybody at rank S, or a mouse with a record the race asks for.
enum class BigRaceEntry {
    Open,
    SevenWins,  // exactly seven wins
    Unbeaten,   // every race of the career won
};

// The field it is run against.
enum class BigRaceField {
    Drawn,      // the rank's field, each slot drawn as in any week
    Strongest,  // the rank's field with the first four slots at their first choice
    Doubles,    // a field of its own, the mouse's own double in the last slot
};

struct BigRace {
    int week;
    std::int16_t distance;
    const char* caption;
    BigRaceEntry entry;
    BigRaceField field;
};

inline constexpr BigRace kBigRaces[] = {
    {20, 0, "今週のレースは快速賞 短距離戦です", BigRaceEntry::Open, BigRaceField::Drawn},
    {24, 1, "今週のレースはダービー 中距離戦です", BigRaceEntry::Open, BigRaceField::Drawn},
    {29, 2, "今週のレースは強力杯 長距離戦です", BigRaceEntry::Open, BigRaceField::Drawn},
    {34, 1, "今週のレースは帝王杯 中距離戦です", BigRaceEntry::SevenWins, BigRaceField::Strongest},
    {39, 2, "今週のレースは煌王賞 長距離戦です", BigRaceEntry::Open, BigRaceField::Drawn},
    {43, 0, "今週のレースはマッハ杯 短距離戦です", BigRaceEntry::Open, BigRaceField::Drawn},
    {46, 1, "今週のレースは凱旋門賞 中距離戦です", BigRaceEntry::Unbeaten, BigRaceField::Doubles},
    {47, 1, "今週のレースは大晦日賞 中距離戦です", BigRaceEntry::Open, BigRaceField::Strongest},
};

// The big race of rank S in `week`, or nullptr for a week without one.
constexpr const BigRace* bigRaceOf(int week) {
    for (const BigRace& r : kBigRaces)
        if (r.week == week) return &r;
    return nullptr;
}

}  // namespace pekorina
