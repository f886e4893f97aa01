#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "shell/Game.h"
#include "shell/fonts.h"
#include "state/tables.h"

namespace pekorina::ui {

namespace {

constexpr int kMargin = 4;
constexpr int kLabelWidth = 72;
constexpr int kHeaderHeight = 20;
constexpr int kAbilityHeight = 46;
constexpr int kBonusHeight = 16;
constexpr int kGap = 4;
constexpr int kPlotInset = 6;  // the box plot's ends from the cell's sides
constexpr int kBoxTop = 6;
constexpr int kBoxHeight = 16;

constexpr const char* kAbilityNames[kAbilityCount] = {"スピード", "スタミナ", "加速", "末脚"};
// The two extras belong to the outcross bonus, hence indented under it.
constexpr const char* kBonusNames[kBonusCount] = {"アウトブリード", "　1本クロス", "　5本クロス",
                                                  "単独クロス"};

const QColor kBoxBlue(0x00, 0x00, 0xFF);  // the 父 cells' blue

QString number(double v) {
    return QString::number(v, 'f', 2);
}

int columnWidth(int clientWidth) {
    return (clientWidth - 2 * kMargin - kLabelWidth) / static_cast<int>(kComparedSires);
}

int abilityTop(int a) {
    return kMargin + kHeaderHeight + kGap + a * kAbilityHeight;
}

int bonusTop(int b) {
    return abilityTop(kAbilityCount) + kGap + b * kBonusHeight;
}

QRect cellRect(int clientWidth, int column, int top, int height) {
    const int w = columnWidth(clientWidth);
    return {kMargin + kLabelWidth + column * w, top, w, height};
}

// One ability's scale: every sire's whole spread fits, the same for all three.
struct Scale {
    double low = 0;
    double high = 1;
    double x(double v, const QRect& cell) const {
        const double span = cell.width() - 2 * kPlotInset;
        return cell.left() + kPlotInset + (v - low) / (high - low) * span;
    }
};

Scale scaleOf(const std::vector<BreedingReport::Column>& columns, int a) {
    Scale s{columns.front().survey.abilities[a].min, columns.front().survey.abilities[a].max};
    for (const auto& c : columns) {
        s.low = std::min(s.low, c.survey.abilities[a].min);
        s.high = std::max(s.high, c.survey.abilities[a].max);
    }
    if (s.high - s.low < 1e-9) {
        s.low -= 0.5;
        s.high += 0.5;
    }
    return s;
}

void drawCell(QPainter& p, const QRect& r) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void drawBoxPlot(QPainter& p, const QRect& cell, const Spread& v, const Scale& scale) {
    const double top = cell.top() + kBoxTop;
    const double mid = top + kBoxHeight / 2.0;
    const double bottom = top + kBoxHeight;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    // Whiskers from the minimum to the maximum, with an end stroke at each.
    p.drawLine(QPointF(scale.x(v.min, cell), mid), QPointF(scale.x(v.max, cell), mid));
    for (double end : {v.min, v.max})
        p.drawLine(QPointF(scale.x(end, cell), top + 3), QPointF(scale.x(end, cell), bottom - 3));
    // The box from the first to the third quartile; at least a pixel, so a box of equal
    // quartiles still shows.
    const double left = scale.x(v.q1, cell);
    const double right = std::max(scale.x(v.q3, cell), left + 1);
    p.setBrush(kBoxBlue);
    p.drawRect(QRectF(left, top, right - left, kBoxHeight));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(scale.x(v.median, cell), top + 1),
               QPointF(scale.x(v.median, cell), bottom - 1));
}

// The font at its size, or smaller until the text fits the width: the longest sire names do not
// fit a column at the standard size.
QFont fitted(QFont font, const QString& text, int width) {
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

}  // namespace

BreedingReport::BreedingReport(Game& game) : game_(game) {
    setFont(gothicFont());
}

void BreedingReport::refresh() {
    const SireComparison& c = game_.flow.comparison();
    if (c.sires == sires_ && !columns_.empty()) return;
    sires_ = c.sires;
    columns_.clear();
    update();
    work_.start(
        [sires = sires_, dam = c.damCode](const std::atomic<bool>& stop) {
            std::vector<Column> out;
            for (int row : sires) {
                if (stop.load()) break;
                out.push_back(
                    {row, surveyConceptions(row, dam, kReportFoals, surveySeed(row, dam))});
            }
            return out;
        },
        [this](const std::vector<Column>& figures) {
            columns_ = figures;
            update();
        });
}

void BreedingReport::closing() {
    work_.stop();
}

void BreedingReport::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const QFont plain = gothicFont(9);
    const QFont bold = gothicFont(9, true);
    const QFont small = gothicFont(8);

    // Header: how many foals, then each sire's name in white on black.
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(QRect(kMargin, kMargin, kLabelWidth, kHeaderHeight), Qt::AlignCenter,
               QStringLiteral("%1頭の試算").arg(kReportFoals));
    p.setFont(bold);
    for (std::size_t i = 0; i < sires_.size(); ++i) {
        const QRect r = cellRect(w, static_cast<int>(i), kMargin, kHeaderHeight);
        p.fillRect(r.adjusted(1, 0, -1, 0), Qt::black);
        p.setPen(Qt::white);
        const QString name =
            QString::fromUtf8(sireCatalogue[static_cast<std::size_t>(sires_[i])].sireName);
        p.setFont(fitted(bold, name, r.width() - 4));
        p.drawText(r, Qt::AlignCenter, name);
    }

    // The ability rows: the name and the scale's ends, then each sire's box plot and median.
    for (int a = 0; a < kAbilityCount; ++a) {
        const int top = abilityTop(a);
        const QRect label(kMargin, top, kLabelWidth, kAbilityHeight);
        p.setPen(Qt::black);
        p.setFont(bold);
        p.drawText(label.adjusted(0, 4, 0, -kAbilityHeight / 2), Qt::AlignCenter,
                   QString::fromUtf8(kAbilityNames[a]));
        const bool ready = !columns_.empty();
        const Scale scale = ready ? scaleOf(columns_, a) : Scale{};
        if (ready) {
            p.setFont(small);
            p.setPen(Qt::darkGray);
            p.drawText(
                label.adjusted(0, kAbilityHeight / 2, 0, -2), Qt::AlignCenter,
                QStringLiteral("%1〜%2").arg(scale.low, 0, 'f', 1).arg(scale.high, 0, 'f', 1));
        }
        for (std::size_t i = 0; i < sires_.size(); ++i) {
            const QRect cell = cellRect(w, static_cast<int>(i), top, kAbilityHeight);
            drawCell(p, cell);
            p.setFont(small);
            p.setPen(Qt::black);
            if (!ready) {
                p.drawText(cell, Qt::AlignCenter, QString::fromUtf8(kWorkingText));
                continue;
            }
            const Spread& v = columns_[i].survey.abilities[a];
            drawBoxPlot(p, cell, v, scale);
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(0, kBoxTop + kBoxHeight + 2, 0, -2), Qt::AlignCenter,
                       QStringLiteral("中央 %1").arg(number(v.median)));
        }
    }

    // The bonus rows: the share of the foals that get each bonus.
    for (int b = 0; b < kBonusCount; ++b) {
        const int top = bonusTop(b);
        p.setPen(Qt::black);
        p.setFont(small);
        p.drawText(QRect(kMargin, top, kLabelWidth, kBonusHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(kBonusNames[b]));
        p.setFont(plain);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const QRect cell = cellRect(w, static_cast<int>(i), top, kBonusHeight + 1);
            drawCell(p, cell);
            const ConceptionSurvey& s = columns_[i].survey;
            const double share =
                100.0 * static_cast<double>(bonusCounts(s)[b]) / static_cast<double>(s.foals);
            p.setPen(Qt::black);
            p.drawText(cell, Qt::AlignCenter, QStringLiteral("%1%").arg(share, 0, 'f', 1));
        }
    }
}

// Over a box plot, every figure of it in words.
bool BreedingReport::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return GameWindow::event(e);
    const QPoint at = static_cast<QHelpEvent*>(e)->pos();
    for (int a = 0; a < kAbilityCount; ++a)
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!cellRect(width(), static_cast<int>(i), abilityTop(a), kAbilityHeight).contains(at))
                continue;
            const Spread& v = columns_[i].survey.abilities[a];
            QToolTip::showText(
                static_cast<QHelpEvent*>(e)->globalPos(),
                QStringLiteral("最小 %1\n25%  %2\n中央 %3\n75%  %4\n最大 %5\n平均 %6")
                    .arg(number(v.min), number(v.q1), number(v.median), number(v.q3), number(v.max),
                         number(v.mean)),
                this);
            return true;
        }
    QToolTip::hideText();
    e->ignore();
    return true;
}

WindowFactory breedingReportWindow() {
    return [](Game& game) -> QWidget* { return new BreedingReport(game); };
}

}  // namespace pekorina::ui
