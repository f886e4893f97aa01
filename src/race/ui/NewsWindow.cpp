// frmNEWS: the newspaper before a race. Closing it, by its button or its close box, starts the
// race; the reset closes it without.

#include <QLabel>
#include <QPushButton>
#include <array>

#include "race/race.h"
#include "race/ui/Race.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr int kClientWidth = 379;  // 387 × 180 outer
constexpr int kClientHeight = 152;
constexpr int kRowHeight = 19;
constexpr int kNumberWidth = 20;
constexpr int kNameWidth = 181;
constexpr int kMarkWidth = 30;
constexpr int kStyleWidth = kClientWidth - kNumberWidth - kNameWidth - 4 * kMarkWidth;

// Background and text of each slot's row; the slot's colour wherever a runner is shown.
struct RowColours {
    QRgb background;
    QRgb text;
};
constexpr RowColours kRows[kRunnerCount] = {
    {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xFF0000, 0xFFFFFF},
    {0x00FFFF, 0x000000}, {0xFFFF00, 0x000000}, {0x00FF00, 0x000000},
};

class NewsWindow : public QWidget {
  public:
    explicit NewsWindow(Game& game) {
        const QFont cellFont = gothicFont(12);
        for (int s = 0; s < kRunnerCount; ++s) {
            const int y = s * kRowHeight;
            auto* number = cell(QStringLiteral("Label%1").arg(s + 1), s, gothicFont(14.25),
                                {0, y, kNumberWidth, kRowHeight}, false);
            number->setText(QString::number(s + 1));
            int x = kNumberWidth;
            names_[s] = cell(QStringLiteral("lblNAME(%1)").arg(s), s, cellFont,
                             {x, y, kNameWidth, kRowHeight}, true);
            x += kNameWidth;
            for (int k = 0; k < 4; ++k, x += kMarkWidth)
                marks_[4 * s + k] = cell(QStringLiteral("lblMARK(%1)").arg(4 * s + k), s, cellFont,
                                         {x, y, kMarkWidth, kRowHeight}, true);
            styles_[s] = cell(QStringLiteral("lblTYPE(%1)").arg(s), s, cellFont,
                              {x, y, kStyleWidth, kRowHeight}, true);
        }
        auto* ok = new QPushButton(QStringLiteral("行くチュウ！"), this);
        ok->setObjectName(QStringLiteral("comOK"));
        ok->setFont(gothicFont(26.25));
        const int top = kRunnerCount * kRowHeight + 2;
        ok->setGeometry(0, top, kClientWidth, kClientHeight - top);
        connect(ok, &QPushButton::clicked, this, [&game] { game.shell->close(Win::NEWS); });
    }

    void fill(const RaceField& f, const Forecast& forecast) {
        for (int s = 0; s < kRunnerCount; ++s) {
            names_[s]->setText(QString::fromStdString(f.runners[s].name));
            for (int k = 0; k < 4; ++k)
                marks_[4 * s + k]->setText(QString::fromUtf8(markText(forecast.marks[s][k])));
            styles_[s]->setText(QString::fromUtf8(styleText(forecast.leadsFromFront[s])));
        }
    }

  private:
    QLabel* cell(const QString& name, int slot, const QFont& font, QRect at, bool border) {
        QLabel* label = makeLabel(this, name, font, at);
        label->setAlignment(Qt::AlignCenter);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(kRows[slot].background));
        p.setColor(QPalette::WindowText, QColor::fromRgb(kRows[slot].text));
        label->setPalette(p);
        label->setAutoFillBackground(true);
        // The cell's line is drawn in the row's text colour, so the grid shows on every row.
        if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    }

    std::array<QLabel*, kRunnerCount> names_{};
    std::array<QLabel*, 4 * kRunnerCount> marks_{};
    std::array<QLabel*, kRunnerCount> styles_{};
};

}  // namespace

WindowPlugin newsWindow() {
    return {[](Game& game) -> QWidget* { return new NewsWindow(game); }, &startRace};
}

void enterRace(Game& game) {
    makeField(game.state, game.field, *game.random);
    if (!game.state.demoMode) showForecast(game);
}

void showForecast(Game& game) {
    // The newspaper is read in silence.
    game.stopMusic();
    game.shell->open<NewsWindow>(Win::NEWS)->fill(game.field, makeForecast(game.field));
}

}  // namespace pekorina::ui
