/*
 * Checks the sire and ancestor tables against each other. A sire's code is 24 digits, and
 * codeGroup reads three at a time as a row number of ancestorTable. The rows below
 * kUsedAncestorRows are filled and the rest are empty, and the sires' codes together must reach
 * exactly the filled ones.
 */
#include "state/tables.h"

#include <gtest/gtest.h>

#include <set>

namespace pekorina {
namespace {

std::set<int> rowsUsedBySires() {
    std::set<int> used;
    for (int s = 0; s < kSireCount; ++s)
        for (int k = 0; k < kSireGroups; ++k) used.insert(codeGroup(sireCatalogue[s].sireCode, k));
    return used;
}

TEST(Tables, EverySireCodeStartsWithTheSiresOwnRow) {
    for (int s = 0; s < kSireCount; ++s) {
        const SireEntry& sire = sireCatalogue[s];
        // Stops on a short code, whose absent groups would read as 0 and quietly point at row 0.
        ASSERT_EQ(sire.sireCode.size(), 24u) << s;
        const AncestorEntry& own = ancestorTable[codeGroup(sire.sireCode, 0)];
        // One sire keeps a different spelling in the ancestor table.
        if (s == 32) {
            EXPECT_EQ(sire.sireName, "ホワイトチュウトーン");
            EXPECT_EQ(own.ancestorName, "ホワイトチュトーン");
        } else {
            EXPECT_EQ(own.ancestorName, sire.sireName) << s;
        }
    }
    EXPECT_EQ(codeGroup(sireCatalogue[2].sireCode, 0), 49);
    EXPECT_EQ(codeGroup(sireCatalogue[35].sireCode, 0), 145);
}

TEST(Tables, SireCodesUseExactlyTheFilledAncestorRows) {
    const std::set<int> used = rowsUsedBySires();
    // This many distinct rows between 0 and the count less one leave no gap.
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kUsedAncestorRows));
    EXPECT_EQ(*used.begin(), 0);
    EXPECT_EQ(*used.rbegin(), kUsedAncestorRows - 1);
}

TEST(Tables, RowCountsAndEmptyRows) {
    EXPECT_EQ(sireCatalogue.size(), 37u);
    EXPECT_EQ(ancestorTable.size(), 161u);
    // This nameless entry must lie outside kSireCount: its code starts with 000, and row 0 has a
    // name.
    EXPECT_EQ(sireCatalogue[36].sireName, "");
    EXPECT_EQ(sireCatalogue[36].sireCode, "000111222333444555666777");
    for (int i = 0; i < kUsedAncestorRows; ++i) {
        const AncestorEntry& a = ancestorTable[i];
        EXPECT_FALSE(a.ancestorName.empty()) << i;
        EXPECT_GE(a.speedPoints, 3) << i;
        EXPECT_LE(a.speedPoints, 10) << i;
        EXPECT_GE(a.staminaPoints, 3) << i;
        EXPECT_LE(a.staminaPoints, 10) << i;
        EXPECT_LE(a.factorKind, 19) << i;
    }
    for (int i = kUsedAncestorRows; i < kAncestorRows; ++i) {
        EXPECT_EQ(ancestorTable[i].ancestorName, "") << i;
        EXPECT_EQ(ancestorTable[i].speedPoints + ancestorTable[i].staminaPoints, 0) << i;
    }
}

TEST(Tables, CodeGroupsReadAsDecimalAndShortCodesReadZero) {
    struct Case {
        const char* code;
        int k;
        int expected;
    } cases[] = {
        {"009", 0, 9}, {"000001002", 2, 2}, {"000001", 2, 0}, {"00012", 1, 12}, {"", 0, 0},
    };
    // The third group of "000001" would start at its end and reads 0; the second of "00012" has
    // two digits left and reads 12.
    for (const Case& c : cases) EXPECT_EQ(codeGroup(c.code, c.k), c.expected) << c.code;
}

}  // namespace
}  // namespace pekorina
