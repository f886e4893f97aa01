/*
 * Builds the chart widget in its seven-row and fifteen-row shapes and compares what it lays out
 * with tables of expected cells. cellsShown turns label positions back into columns and rows,
 * checking on the way that they sit on the chart's grid, and the test then checks the name labels
 * and the total height.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "breeding/ui/PedigreeChart.h"

namespace pekorina::ui {
namespace {

// One merged marker cell as the chart should show it: 0-based column, rows from 1 as the
// player counts them, and the mark.
struct Cell {
    int column;
    int firstRow;
    int lastRow;
    std::string mark;
    bool operator==(const Cell&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Cell;
// it makes a failed comparison readable.
void PrintTo(const Cell& c, std::ostream* os) {
    *os << "col " << c.column << " rows " << c.firstRow << "-" << c.lastRow << " " << c.mark;
}

// Reads the marker cells back from the widget's labels and their places.
std::vector<Cell> cellsShown(const PedigreeChart& chart) {
    std::vector<Cell> cells;
    for (const QLabel* l : chart.findChildren<QLabel*>()) {
        // The name labels are QLabels too; the object name tells the marker cells apart.
        if (!l->objectName().startsWith(QStringLiteral("Label"))) continue;
        const QRect g = l->geometry().adjusted(-1, -1, 1, 1);  // with the border line
        // Stops at the first column that isn't left of the cell; the check after the loop then
        // demands an exact match.
        int column = 0;
        while (PedigreeChart::columnX(column) < g.x()) ++column;
        EXPECT_EQ(PedigreeChart::columnX(column), g.x()) << "cell off the column grid";
        EXPECT_EQ(g.width(), column == 0 ? 25 : 22);
        const int first = g.y() / PedigreeChart::kRowPitch;
        // Both divisions round down, so the two checks below catch a cell that is off the grid. A
        // cell on rows 5 to 7 gives first = 4 and rows = 3, stored as 4 + 1 and 4 + 3.
        const int rows = (g.height() - 1) / PedigreeChart::kRowPitch;
        EXPECT_EQ(g.y(), first * PedigreeChart::kRowPitch);
        EXPECT_EQ(g.height(), PedigreeChart::heightFor(rows));
        cells.push_back({column, first + 1, first + rows, l->text().toStdString()});
    }
    // Sorted by column and then row to match the tables, whatever order the labels were created
    // in.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(a.column, a.firstRow) < std::tie(b.column, b.firstRow);
    });
    return cells;
}

TEST(PedigreeChart, MergesMarkerCellsAndFillsRowsWithTheName) {
    const char* S = "父";
    const char* D = "母";
    struct Case {
        const char* name;
        std::vector<std::vector<LineMark>> shape;
        int width;
        std::vector<Cell> cells;
    } cases[] = {
        {"seven rows",
         PedigreeChart::sireLineShape(),
         258,
         {{0, 1, 4, S},
          {0, 5, 7, D},  //
          {1, 2, 3, S},
          {1, 4, 4, D},
          {1, 5, 6, S},
          {1, 7, 7, D},  //
          {2, 3, 3, S},
          {2, 4, 4, S},
          {2, 6, 6, S},
          {2, 7, 7, S}}},
        {"fifteen rows",
         PedigreeChart::fullShape(),
         283,
         {{0, 1, 8, S},   {0, 9, 15, D},                                   //
          {1, 2, 5, S},   {1, 6, 8, D},   {1, 9, 12, S},  {1, 13, 15, D},  //
          {2, 3, 4, S},   {2, 5, 5, D},   {2, 6, 7, S},   {2, 8, 8, D},    //
          {2, 10, 11, S}, {2, 12, 12, D}, {2, 13, 14, S}, {2, 15, 15, D},  //
          {3, 4, 4, S},   {3, 5, 5, S},   {3, 7, 7, S},   {3, 8, 8, S},    //
          {3, 11, 11, S}, {3, 12, 12, S}, {3, 14, 14, S}, {3, 15, 15, S}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PedigreeChart chart(c.shape, c.width);
        EXPECT_EQ(cellsShown(chart), c.cells);

        // Each name starts on its row's last marker border and runs to the right edge.
        ASSERT_EQ(chart.rowCount(), static_cast<int>(c.shape.size()));
        for (int r = 0; r < chart.rowCount(); ++r) {
            const QRect g = chart.nameLabel(r)->geometry().adjusted(-1, -1, 1, 1);
            // The number of marks decides where the name starts: in the seven-row chart row 1 has
            // one mark and starts at columnX(1), row 4 has three and starts at columnX(3).
            const int marks = static_cast<int>(c.shape[static_cast<std::size_t>(r)].size());
            EXPECT_EQ(g, QRect(PedigreeChart::columnX(marks), r * PedigreeChart::kRowPitch,
                               c.width - PedigreeChart::columnX(marks), PedigreeChart::kRowHeight))
                << "row " << r + 1;
        }
        EXPECT_EQ(chart.height(), PedigreeChart::heightFor(chart.rowCount()));
    }
}

}  // namespace
}  // namespace pekorina::ui
