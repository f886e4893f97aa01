// The stud book's list sorts in its model, without a window: every column, both ways, numbers as
// numbers, and equal keys in the order they had.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "book/ui/BookWindows.h"

namespace pekorina {
namespace {

using ui::StudBookModel;

// Nine mice whose every column sorts them differently, with ties in each; ids in the book's order.
std::vector<BookMouse> nineMice() {
    std::vector<BookMouse> mice;
    const char* names[] = {"ハヤテ", "アオバ", "チュウ", "アオバ", "ミドリ",
                           "Zeta",   "beta",   "イチ",   "ハヤテ"};
    for (int i = 0; i < 9; ++i) {
        BookMouse m;
        m.id = i + 1;
        m.name = names[i];
        m.generation = i % 3;
        m.races = (i * 5) % 7 + 8;  // 8..14: 10 sorts after 9 only as a number
        m.wins = i % 4;
        m.rank = i % 5 - 1;
        m.abilities.topSpeed = 9.5 + (i * 7) % 6;
        m.abilities.stamina = (i * 4) % 5 + 0.25;
        m.abilities.acceleration = i % 2 ? 1.5 : 10;
        m.abilities.spurt = 2.0 - (i * 2) % 5;
        mice.push_back(m);
    }
    return mice;
}

// Ratings for all but two of them (the unrated sort below every rated one), with ties.
std::map<std::int64_t, Rating> someRatings() {
    std::map<std::int64_t, Rating> ratings;
    for (std::int64_t id = 1; id <= 9; ++id)
        if (id != 4 && id != 7) ratings[id] = Rating{20.0 + static_cast<double>(id % 3), 2.5};
    return ratings;
}

// A column's key, as the player reads the column.
struct ColumnKey {
    StudBookModel::Column column;
    std::function<std::string(const BookMouse&)> name;  // the name column
    std::function<double(const BookMouse&)> number;     // the others
};

TEST(StudBookModel, SortsByEveryColumnBothWaysKeepingTiesInOrder) {
    const ColumnKey keys[] = {
        {StudBookModel::Name, [](const BookMouse& m) { return m.name; }, {}},
        {StudBookModel::Generation, {}, [](const BookMouse& m) { return m.generation; }},
        {StudBookModel::Races, {}, [](const BookMouse& m) { return m.races; }},
        {StudBookModel::Wins, {}, [](const BookMouse& m) { return m.wins; }},
        {StudBookModel::Rank, {}, [](const BookMouse& m) { return m.rank; }},
        {StudBookModel::TopSpeed, {}, [](const BookMouse& m) { return m.abilities.topSpeed; }},
        {StudBookModel::Stamina, {}, [](const BookMouse& m) { return m.abilities.stamina; }},
        {StudBookModel::Acceleration,
         {},
         [](const BookMouse& m) { return m.abilities.acceleration; }},
        {StudBookModel::Spurt, {}, [](const BookMouse& m) { return m.abilities.spurt; }},
        {StudBookModel::Standing,
         {},
         [](const BookMouse& m) {
             const auto ratings = someRatings();
             const auto r = ratings.find(m.id);
             return r == ratings.end() ? -1e300 : standing(r->second);
         }},
    };
    ASSERT_EQ(std::size(keys), static_cast<std::size_t>(StudBookModel::Count));
    for (const ColumnKey& k : keys) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(std::to_string(k.column) +
                         (order == Qt::AscendingOrder ? " up" : " down"));
            StudBookModel model;
            model.setMice(nineMice(), someRatings());
            model.sort(k.column, order);
            ASSERT_EQ(model.rowCount(), 9);
            bool someTie = false, someOrder = false;
            for (int r = 1; r < model.rowCount(); ++r) {
                const BookMouse& a = model.mouseAt(r - 1);
                const BookMouse& b = model.mouseAt(r);
                int cmp = 0;  // of a against b in the column: -1, 0, 1
                if (k.name)
                    cmp = k.name(a) < k.name(b) ? -1 : k.name(b) < k.name(a) ? 1 : 0;
                else
                    cmp = k.number(a) < k.number(b) ? -1 : k.number(b) < k.number(a) ? 1 : 0;
                if (order == Qt::DescendingOrder) cmp = -cmp;
                EXPECT_LE(cmp, 0) << "rows " << r - 1 << " and " << r;
                if (cmp == 0) {
                    someTie = true;
                    EXPECT_LT(a.id, b.id) << "equal keys keep their order, rows " << r;
                } else {
                    someOrder = true;
                }
            }
            EXPECT_TRUE(someTie && someOrder) << "the fixture shows both";
        }
    }
}

}  // namespace
}  // namespace pekorina
