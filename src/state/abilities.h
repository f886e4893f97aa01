#pragma once
// The four abilities of a mouse, as the stud book, a registration file and the tool carry them.

#include <array>

namespace pekorina {

struct Abilities {
    double topSpeed = 0;
    double stamina = 0;
    double acceleration = 0;
    double spurt = 0;

    bool operator==(const Abilities&) const = default;
};

inline constexpr int kAbilityCount = 4;

// The four in the order every list of them keeps, under the names the tool prints.
struct AbilityField {
    const char* name;
    double Abilities::*value;
};
inline constexpr std::array<AbilityField, kAbilityCount> kAbilityFields = {{
    {"topSpeed", &Abilities::topSpeed},
    {"stamina", &Abilities::stamina},
    {"acceleration", &Abilities::acceleration},
    {"spurt", &Abilities::spurt},
}};

// The game's records and a race's runners keep the four as fields of their own, where the
// breeding, the growth and the race work on them one by one; these carry them across as one.
template <class Record>
Abilities abilitiesOf(const Record& r) {
    return {r.topSpeed, r.stamina, r.acceleration, r.spurt};
}

template <class Record>
void setAbilities(Record& r, const Abilities& a) {
    r.topSpeed = a.topSpeed;
    r.stamina = a.stamina;
    r.acceleration = a.acceleration;
    r.spurt = a.spurt;
}

}  // namespace pekorina
