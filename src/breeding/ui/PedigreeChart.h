#pragma once
// The pedigree chart both pedigree windows draw: one marker cell per mark, the cells of a column
// merged over the rows that share their marks up to that column, the name filling the rest.

#include <QLabel>
#include <QWidget>
#include <vector>

#include "breeding/breeding.h"

namespace pekorina::ui {

class PedigreeChart : public QWidget {
  public:
    static constexpr int kRowHeight = 20;
    // Neighbouring rows share their border line, so a row starts one pixel before the last ends.
    static constexpr int kRowPitch = kRowHeight - 1;
    static constexpr int kFirstMarkWidth = 25;
    static constexpr int kMarkWidth = 22;

    // The chart's shape is fixed by the marks of its rows; names are set later.
    PedigreeChart(const std::vector<std::vector<LineMark>>& rowMarks, int width,
                  QWidget* parent = nullptr);

    // Names and colours of the rows, in order.
    void setRows(const std::vector<ChartRow>& rows);

    int rowCount() const { return static_cast<int>(names_.size()); }
    QLabel* nameLabel(int row) const { return names_.at(static_cast<std::size_t>(row)); }

    static int heightFor(int rows) { return rows * kRowPitch + 1; }
    // The left edge of a marker column; column = number of marks gives a name's left edge.
    static int columnX(int column);

    // The seven-row shape (a sire line) and the fifteen-row shape (a whole pedigree).
    static std::vector<std::vector<LineMark>> sireLineShape();
    static std::vector<std::vector<LineMark>> fullShape();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QRect> cells_;  // every cell with its border line, for the grid
    std::vector<QLabel*> names_;
};

}  // namespace pekorina::ui
