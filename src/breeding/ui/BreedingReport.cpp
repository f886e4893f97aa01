#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "breeding/ui/Breeding.h"
#include "breeding/ui/BreedingWindows.h"
#include "flow/breedingActs.h"
#include "shell/Game.h"
#include "shell/fonts.h"
#include "state/tables.h"

namespace pekorina::ui {

namespace {

constexpr int kMargin = 4;
constexpr int kLabelWidth = 72;
constexpr int kHeaderHeight = 30;  // two lines: the longest sire names wrap, none shrinks
constexpr int kAbilityHeight = 48;
constexpr int kBonusHeight = 16;
constexpr int kGap = 4;
constexpr int kLegendHeight = 28;
constexpr int kPlotInset = 8;  // the scale's ends from the cell's sides

// Within an ability cell, from its top: the box, the axis with its ticks and their numbers, the
// median in words.
constexpr int kBoxTop = 5;
constexpr int kBoxHeight = 12;
constexpr int kMedianReach = 3;  // the median's bar stands out of the box above and below
constexpr int kAxisY = 23;
constexpr int kTickLength = 3;
constexpr int kTickLabelTop = 26;
constexpr int kTickLabelHeight = 9;
constexpr int kMedianTextTop = 35;

constexpr const char* kAbilityNames[kAbilityCount] = {"スピード", "スタミナ", "加速", "末脚"};
// The two extras belong to the outcross bonus, hence indented under it.
constexpr const char* kBonusNames[kBonusCount] = {"アウトブリード", "　1本クロス", "　5本クロス",
                                                  "単独クロス"};
// What each bonus is, for the player who points at it.
constexpr const char* kBonusTips[kBonusCount] = {
    "アウトブリード：父と母に共通の祖先（クロス）が5本以下のとき、少ないほど起こりやすい。\n"
    "起きると全能力が上がる（スピード+5、スタミナ+7、加速+2、末脚+2）。",
    "1本クロス：アウトブリードが起きて、クロスがちょうど1本のときの上乗せ。\n"
    "スタミナが大きく上がり、ほかの能力も少し上がる。",
    "5本クロス：アウトブリードが起きて、クロスがちょうど5本、\n"
    "どの祖先も母の血統に1度だけ現れるときの上乗せ（スピード+3、スタミナ+10、加速+1、末脚+1）。",
    "単独クロス：母の血統に1度だけ現れる父方の祖先が1〜4本のとき、運しだいで起こる。\n"
    "起きると全能力が少しずつ上がる。",
};

const QColor kBoxFill(0xBF, 0xD7, 0xFF);
const QColor kBoxLine(0x00, 0x00, 0xC0);
const QColor kMedianColour(0xD0, 0x00, 0x00);
const QColor kScaleColour(0x60, 0x60, 0x60);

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

int legendTop() {
    return bonusTop(kBonusCount) + kGap;
}

QRect cellRect(int clientWidth, int column, int top, int height) {
    const int w = columnWidth(clientWidth);
    return {kMargin + kLabelWidth + column * w, top, w, height};
}

// A sire's name as the header shows it: on one line when it fits, else on two of about equal
// length, the second never starting with a small kana or a long mark.
QString headerName(const QString& name, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(name) <= width) return name;
    static const QString kNoLineStart = QStringLiteral("ァィゥェォッャュョヮー");
    const int half = static_cast<int>(name.size() + 1) / 2;
    for (int d = 0; d < half; ++d)
        for (int at : {half + d, half - d})
            if (at > 0 && at < name.size() && !kNoLineStart.contains(name[at]))
                return name.left(at) + QLatin1Char('\n') + name.mid(at);
    return name;
}

QRect headerRect(int clientWidth, int column) {
    return cellRect(clientWidth, column, kMargin, kHeaderHeight);
}

QRect bonusLabelRect(int b) {
    return {kMargin, bonusTop(b), kLabelWidth, kBonusHeight};
}

// One ability's scale: every sire's whole spread fits, the same for all three, with ticks at
// round numbers.
struct Scale {
    double low = 0;
    double high = 1;
    double step = 1;  // between two ticks
    double x(double v, const QRect& cell) const {
        const double span = cell.width() - 2 * kPlotInset;
        return cell.left() + kPlotInset + (v - low) / (high - low) * span;
    }
};

// The smallest of 1, 2, 2.5 and 5 times a power of ten that puts at most about four ticks on the
// span.
double tickStep(double span) {
    const double wanted = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * power >= wanted) return m * power;
    return 10 * power;
}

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
    s.step = tickStep(s.high - s.low);
    return s;
}

void drawCell(QPainter& p, const QRect& r) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Whiskers from the minimum to the first quartile and from the third to the maximum, each with
// its end stroke; the box between the quartiles; the median as a red bar that stands out of the
// box, so it shows even where it meets a quartile.
void drawBoxPlot(QPainter& p, const QRect& cell, const Spread& v, const Scale& scale) {
    const double top = cell.top() + kBoxTop;
    const double mid = top + kBoxHeight / 2.0;
    const double bottom = top + kBoxHeight;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    const double low = scale.x(v.min, cell), high = scale.x(v.max, cell);
    const double q1 = scale.x(v.q1, cell);
    const double q3 = std::max(scale.x(v.q3, cell), q1 + 1);
    p.drawLine(QPointF(low, mid), QPointF(q1, mid));
    p.drawLine(QPointF(q3, mid), QPointF(high, mid));
    for (double end : {low, high}) p.drawLine(QPointF(end, top + 2), QPointF(end, bottom - 2));
    p.setPen(QPen(kBoxLine, 1));
    p.setBrush(kBoxFill);
    p.drawRect(QRectF(q1, top, q3 - q1, kBoxHeight));
    const double median = scale.x(v.median, cell);
    p.setPen(QPen(kMedianColour, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(median, top - kMedianReach), QPointF(median, bottom + kMedianReach));
}

// The axis under the plots with a tick at each round number, numbered where the numbers do not
// run into each other.
void drawAxis(QPainter& p, const QRect& cell, const Scale& scale, const QFont& font) {
    const int y = cell.top() + kAxisY;
    p.setPen(QPen(kScaleColour, 1));
    p.drawLine(QPointF(scale.x(scale.low, cell), y), QPointF(scale.x(scale.high, cell), y));
    p.setFont(font);
    const QFontMetrics fm(font);
    int freeFrom = cell.left() + 1;
    for (double t = std::ceil(scale.low / scale.step) * scale.step; t <= scale.high + 1e-9;
         t += scale.step) {
        const double x = scale.x(t, cell);
        p.drawLine(QPointF(x, y), QPointF(x, y + kTickLength));
        const QString text = QString::number(t, 'g', 6);
        const int w = fm.horizontalAdvance(text);
        const int left = std::clamp(static_cast<int>(std::lround(x)) - w / 2, cell.left() + 1,
                                    cell.right() - 1 - w);
        if (left < freeFrom) continue;
        p.drawText(QRect(left, cell.top() + kTickLabelTop, w, kTickLabelHeight), Qt::AlignCenter,
                   text);
        freeFrom = left + w + 3;
    }
}

// How to read a box plot: a sample with each part named under it.
void drawLegend(QPainter& p, int clientWidth, const QFont& small, const QFont& tiny) {
    const int top = legendTop();
    const QRect sample(kMargin, top, 176, kLegendHeight);
    Spread v;
    v.min = 0;
    v.q1 = 1;
    v.median = 2;
    v.q3 = 3;
    v.max = 4;
    const Scale scale{-0.3, 4.3, 1};
    drawBoxPlot(p, sample.adjusted(0, -2, 0, 0), v, scale);
    p.setFont(tiny);
    p.setPen(Qt::black);
    const char* parts[] = {"最小", "25%", "中央", "75%", "最大"};
    for (int i = 0; i < 5; ++i) {
        const int x = static_cast<int>(std::lround(scale.x(i, sample)));
        p.drawText(QRect(x - 16, top + kBoxTop + kBoxHeight + 1, 32, 10), Qt::AlignCenter,
                   QString::fromUtf8(parts[i]));
    }
    p.setFont(small);
    p.drawText(
        QRect(sample.right() + 6, top, clientWidth - sample.right() - 6 - kMargin, kLegendHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("目盛りは能力ごとに3頭共通\n％はボーナスの付く子の割合"));
}

}  // namespace

BreedingReport::BreedingReport(Game& game) : game_(game) {
    setFont(gothicFont());
}

void BreedingReport::refresh() {
    const SireComparison& c = game_.breeding().comparison();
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

QRect BreedingReport::abilityCell(int column, int a) const {
    return cellRect(width(), column, abilityTop(a), kAbilityHeight);
}

void BreedingReport::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width();
    const QFont plain = gothicFont(9);
    const QFont bold = gothicFont(9, true);
    const QFont small = gothicFont(8);
    const QFont tiny = gothicFont(7);

    // Header: how many foals, then each sire's name in white on black, all in one face; a long
    // name takes two lines.
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(QRect(kMargin, kMargin, kLabelWidth, kHeaderHeight), Qt::AlignCenter,
               QStringLiteral("%1頭の試算").arg(kReportFoals));
    p.setFont(bold);
    for (std::size_t i = 0; i < sires_.size(); ++i) {
        const QRect r = headerRect(w, static_cast<int>(i));
        p.fillRect(r.adjusted(1, 0, -1, 0), Qt::black);
        p.setPen(Qt::white);
        const QString name =
            QString::fromUtf8(sireCatalogue[static_cast<std::size_t>(sires_[i])].sireName);
        p.drawText(r, Qt::AlignCenter, headerName(name, QFontMetrics(bold), r.width() - 6));
    }

    // The ability rows: the name, then each sire's box plot on the row's scale and its median.
    const bool ready = !columns_.empty();
    for (int a = 0; a < kAbilityCount; ++a) {
        const int top = abilityTop(a);
        p.setPen(Qt::black);
        p.setFont(bold);
        p.drawText(QRect(kMargin, top, kLabelWidth, kAbilityHeight), Qt::AlignCenter,
                   QString::fromUtf8(kAbilityNames[a]));
        const Scale scale = ready ? scaleOf(columns_, a) : Scale{};
        for (std::size_t i = 0; i < sires_.size(); ++i) {
            const QRect cell = abilityCell(static_cast<int>(i), a);
            drawCell(p, cell);
            p.setFont(small);
            p.setPen(Qt::black);
            if (!ready) {
                p.drawText(cell, Qt::AlignCenter, QString::fromUtf8(kWorkingText));
                continue;
            }
            const Spread& v = columns_[i].survey.abilities[a];
            drawBoxPlot(p, cell, v, scale);
            drawAxis(p, cell, scale, tiny);
            p.setFont(small);
            p.setPen(Qt::black);
            p.drawText(QRect(cell.left(), cell.top() + kMedianTextTop, cell.width(),
                             kAbilityHeight - kMedianTextTop - 1),
                       Qt::AlignCenter, QStringLiteral("中央 %1").arg(number(v.median)));
        }
    }

    // The bonus rows: the share of the foals that get each bonus.
    for (int b = 0; b < kBonusCount; ++b) {
        const int top = bonusTop(b);
        p.setPen(Qt::black);
        p.setFont(small);
        p.drawText(bonusLabelRect(b), Qt::AlignLeft | Qt::AlignVCenter,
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

    drawLegend(p, w, small, tiny);
}

QString BreedingReport::tipAt(QPoint at) const {
    for (std::size_t i = 0; i < sires_.size(); ++i)
        if (headerRect(width(), static_cast<int>(i)).contains(at))
            return QString::fromUtf8(sireCatalogue[static_cast<std::size_t>(sires_[i])].sireName);
    for (int b = 0; b < kBonusCount; ++b) {
        const QRect row(kMargin, bonusTop(b), width() - 2 * kMargin, kBonusHeight);
        if (row.contains(at)) return QString::fromUtf8(kBonusTips[b]);
    }
    for (int a = 0; a < kAbilityCount; ++a)
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!abilityCell(static_cast<int>(i), a).contains(at)) continue;
            const Spread& v = columns_[i].survey.abilities[a];
            return QStringLiteral("最小 %1\n25%  %2\n中央 %3\n75%  %4\n最大 %5\n平均 %6")
                .arg(number(v.min), number(v.q1), number(v.median), number(v.q3), number(v.max),
                     number(v.mean));
        }
    return {};
}

bool BreedingReport::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return GameWindow::event(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    const QString tip = tipAt(help->pos());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

WindowFactory breedingReportWindow() {
    return [](Game& game) -> QWidget* { return new BreedingReport(game); };
}

}  // namespace pekorina::ui
