/*
 * Draws a pedigree as a grid of marker cells with a name at the end of each row. The constructor
 * turns the marks into labels and records each cell's rectangle in cells_, which paintEvent later
 * outlines. setRows then changes only the text and text colour of the name labels, so the layout
 * stays as built.
 */
#include "breeding/ui/PedigreeChart.h"

#include <QPainter>

#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

const QColor kSireBlue(0x00, 0x00, 0xFF);
const QColor kDamRed(0xFF, 0x00, 0x00);

// The palette's background shows only because auto-fill is switched on; a child label would
// otherwise let its parent show through.
void paint(QLabel* label, const QColor& background, const QColor& text) {
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

}  // namespace

int PedigreeChart::columnX(int column) {
    // Each column after the first advances by its width less the shared line: columns 1, 2 and 3
    // start at 24, 45 and 66.
    if (column <= 0) return 0;
    // Cells share their border line with the cell to their left.
    return (kFirstMarkWidth - 1) + (column - 1) * (kMarkWidth - 1);
}

PedigreeChart::PedigreeChart(const std::vector<std::vector<LineMark>>& rowMarks, int width,
                             QWidget* parent)
    : QWidget(parent) {
    const int rows = static_cast<int>(rowMarks.size());
    resize(width, heightFor(rows));

    // Only the marks are filled in, as they alone decide which cells merge; names stay empty until
    // setRows.
    std::vector<ChartRow> shape(rowMarks.size());
    for (std::size_t r = 0; r < rowMarks.size(); ++r) shape[r].marks = rowMarks[r];

    // Labels sit inside their cell's border, which paintEvent draws as one grid.
    int n = 0;
    for (const ChartCell& c : chartCells(shape)) {
        const int w = c.column == 0 ? kFirstMarkWidth : kMarkWidth;
        // A merged cell includes the lines between its rows: one spanning two rows is 2 × 19 + 1 =
        // 39 pixels high.
        const QRect cell(columnX(c.column), c.firstRow * kRowPitch, w, heightFor(c.rowCount));
        cells_.push_back(cell);
        QLabel* label = newLabel(this, QString::fromUtf8(markText(c.mark)));
        label->setObjectName(QStringLiteral("Label%1").arg(++n));
        label->setGeometry(cell.adjusted(1, 1, -1, -1));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(gothicFont(9, true));
        paint(label, c.mark == LineMark::Sire ? kSireBlue : kDamRed, Qt::white);
    }
    for (int r = 0; r < rows; ++r) {
        // The name begins where the next marker would: after two marks x is 45, and the name takes
        // the remaining width.
        const int x = columnX(static_cast<int>(rowMarks[static_cast<std::size_t>(r)].size()));
        const QRect cell(x, r * kRowPitch, width - x, kRowHeight);
        cells_.push_back(cell);
        QLabel* label = newLabel(this);
        label->setObjectName(QStringLiteral("lblKETO(%1)").arg(r));
        label->setGeometry(cell.adjusted(1, 1, -1, -1));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setIndent(3);
        label->setFont(gothicFont(9));
        paint(label, Qt::white, Qt::black);
        // The order here is the row order, which setRows and nameLabel index by.
        names_.push_back(label);
    }
}

void PedigreeChart::setRows(const std::vector<ChartRow>& rows) {
    // Surplus rows are ignored, and labels without a matching row keep their present text and
    // colour.
    const std::size_t n = std::min(rows.size(), names_.size());
    for (std::size_t r = 0; r < n; ++r) {
        QLabel* label = names_[r];
        label->setText(QString::fromStdString(rows[r].name));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, rows[r].red ? kDamRed : QColor(Qt::black));
        label->setPalette(p);
    }
}

std::vector<std::vector<LineMark>> PedigreeChart::sireLineShape() {
    std::vector<std::vector<LineMark>> shape;
    for (int p : kSireLinePositions) shape.push_back(positionMarks(p));
    return shape;
}

std::vector<std::vector<LineMark>> PedigreeChart::fullShape() {
    std::vector<std::vector<LineMark>> shape;
    // Positions count from 1 while rows count from 0, so row 0 shows position 1.
    for (int p = 1; p <= kPedigreeGroups; ++p) shape.push_back(positionMarks(p));
    return shape;
}

void PedigreeChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height.
    // Taking it off keeps the outline inside the cell and lets neighbours' lines coincide.
    for (const QRect& cell : cells_) painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

}  // namespace pekorina::ui
