// frmNEWS: the newspaper before a race. Closing it, by its button or its close box, starts the
// race; the reset closes it without. Beside the marks, each runner's chance to win, from races of
// this very field run in the background while the player reads.

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <thread>

#include "flow/raceActs.h"
#include "flow/windows.h"
#include "race/odds.h"
#include "race/race.h"
#include "race/ui/Race.h"
#include "shell/BackgroundWork.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr int kClientWidth = 379;  // the table and the button; 387 × 180 outer without the odds
constexpr int kClientHeight = 152;
constexpr int kRowHeight = 19;
constexpr int kNumberWidth = 20;
constexpr int kNameWidth = 181;
constexpr int kMarkWidth = 30;
constexpr int kStyleWidth = kClientWidth - kNumberWidth - kNameWidth - 4 * kMarkWidth;
// The odds column right of the style cells, and under it how many races the odds rest on: the
// rest of the window, room for "勝率 100%" with a margin either side.
int oddsWidth() {
    return clientSize(Win::NEWS).width() - kClientWidth;
}

// Background and text of each slot's row; the slot's colour wherever a runner is shown.
struct RowColours {
    QRgb background;
    QRgb text;
};
constexpr RowColours kRows[kRunnerCount] = {
    {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0xFF0000, 0xFFFFFF},
    {0x00FFFF, 0x000000}, {0xFFFF00, 0x000000}, {0x00FF00, 0x000000},
};

class NewsWindow : public GameWindow {
  public:
    NewsWindow(Game& game, OddsPlan plan) : game_(game), plan_(plan) {
        const QFont cellFont = gothicFont(12);
        const int odds = oddsWidth();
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
            odds_[s] = cell(QStringLiteral("lblODDS(%1)").arg(s), s, cellFont,
                            {kClientWidth, y, odds, kRowHeight}, true);
        }
        auto* ok = new QPushButton(QStringLiteral("行くチュウ！"), this);
        ok->setObjectName(QStringLiteral("comOK"));
        ok->setFont(gothicFont(26.25));
        const int top = kRunnerCount * kRowHeight + 2;
        ok->setGeometry(0, top, kClientWidth, kClientHeight - top);
        connect(ok, &QPushButton::clicked, this, [&game] { game.race().dismissNewspaper(); });
        oddsRaces_ = makeLabel(this, QStringLiteral("lblRUNS"), gothicFont(9),
                               QRect(kClientWidth, top, odds, kClientHeight - top));
        oddsRaces_->setAlignment(Qt::AlignCenter);
    }

    void refresh() override {
        const RaceField& f = game_.field;
        const Forecast& forecast = game_.race().forecast();
        for (int s = 0; s < kRunnerCount; ++s) {
            names_[s]->setText(QString::fromStdString(f.runners[s].name));
            for (int k = 0; k < 4; ++k)
                marks_[4 * s + k]->setText(QString::fromUtf8(markText(forecast.marks[s][k])));
            styles_[s]->setText(QString::fromUtf8(styleText(forecast.leadsFromFront[s])));
        }
        if (!oddsStarted_) startOdds();
    }

    void closing() override { oddsWork_.stop(); }

  private:
    // Races the field as it stands now, with its own generator streams: the game's generator and
    // records are not touched, and the work has copies of its own, so nothing the game does next
    // can race with it.
    void startOdds() {
        oddsStarted_ = true;
        for (QLabel* l : odds_) l->setText(QString::fromUtf8(kWorkingText));
        const auto deadline = std::chrono::steady_clock::now() + plan_.budget;
        const int jobs = plan_.jobs > 0
                             ? plan_.jobs
                             : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const bool started = oddsWork_.start(
            [g = game_.state, f = game_.field, seed = clockSeed(), plan = plan_, jobs,
             deadline](const std::atomic<bool>& stop) {
                return runRacesInParallel(g, f, seed, plan.races, jobs, {}, {deadline, &stop});
            },
            [this](const OddsTally& t) { showOdds(t); });
        if (!started) showOdds({});
    }

    void showOdds(const OddsTally& t) {
        const auto percents = winPercents(t);
        for (int s = 0; s < kRunnerCount; ++s)
            odds_[s]->setText(t.races > 0 ? QStringLiteral("勝率 %1%").arg(percents[s])
                                          : QStringLiteral("勝率 ―"));
        oddsRaces_->setText(QStringLiteral("模擬レース\n%1回").arg(t.races));
    }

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

    Game& game_;
    OddsPlan plan_;
    std::array<QLabel*, kRunnerCount> names_{};
    std::array<QLabel*, 4 * kRunnerCount> marks_{};
    std::array<QLabel*, kRunnerCount> styles_{};
    std::array<QLabel*, kRunnerCount> odds_{};
    QLabel* oddsRaces_ = nullptr;
    bool oddsStarted_ = false;
    // Last, so it is the first to go with the window: the work stops before anything it fills.
    BackgroundWork oddsWork_{this, "pekorina-odds"};
};

}  // namespace

WindowFactory newsWindow(OddsPlan plan) {
    return [plan](Game& game) -> QWidget* { return new NewsWindow(game, plan); };
}

}  // namespace pekorina::ui
