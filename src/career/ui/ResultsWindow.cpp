// frmKEKA: the places of a finished race. Closing it ends the week; リプレイ runs the race again
// first.

#include <QLabel>
#include <QPushButton>
#include <array>

#include "career/career.h"
#include "career/ui/Career.h"
#include "flow/careerActs.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

constexpr int kClientWidth = 316;  // 324 × 183 outer
// Six rows take 6 × 19 = 114 pixels, and the buttons are placed from that sum.
constexpr int kRowHeight = 19;
constexpr int kPlaceWidth = 64;
constexpr int kReplayWidth = 80;  // beside OK!, which keeps the rest of the width

// Until the race is settled: gold, silver, then greys down to sixth place.
constexpr std::uint32_t kPlaceBackgrounds[] = {0xFFFF80, 0xFFFFFF, 0xE0E0E0,
                                               0xC0C0C0, 0x808080, 0x404040};
constexpr std::uint32_t kNameBackground = 0xFFFF80;

// The constructor builds all rows with provisional colours and empty names, and refresh overwrites
// those for which the career flow has a runner. Place and name labels of one row share an index
// and, once filled, the runner's colours.
class ResultsWindow : public GameWindow {
  public:
    explicit ResultsWindow(Game& game) : game_(game) {
        const QFont font = gothicFont(14.25);
        // One caption per row, as in the background table: both hold six entries, so kRunnerCount
        // must not exceed six.
        const char* places[] = {"１着", "２着", "３着", "４着", "５着", "６着"};
        for (int row = 0; row < kRunnerCount; ++row) {
            place_[row] = makeRowLabel(QStringLiteral("lblTYAKU(%1)").arg(row), font,
                                       {0, row * kRowHeight, kPlaceWidth, kRowHeight});
            place_[row]->setText(QString::fromUtf8(places[row]));
            paintLabel(place_[row], kPlaceBackgrounds[row], 0x000000);
            name_[row] = makeRowLabel(
                QStringLiteral("lblKEKA(%1)").arg(row), font,
                {kPlaceWidth, row * kRowHeight, kClientWidth - kPlaceWidth, kRowHeight});
            paintLabel(name_[row], kNameBackground, 0x000000);
        }
        auto* ok = new QPushButton(QStringLiteral("OK!"), this);
        ok->setObjectName(QStringLiteral("comOK"));
        ok->setFont(gothicFont(27.75));
        // The button strip starts two pixels below the rows, at 116, and is 155 - 114 - 2 = 39
        // high, ending at 155.
        const QRect bottom(0, kRunnerCount * kRowHeight + 2, kClientWidth,
                           155 - kRunnerCount * kRowHeight - 2);
        // OK! gives up the replay button's width and a two-pixel gap: 316 - 82 leaves it 234 wide,
        // and the replay button starts at 236.
        ok->setGeometry(bottom.adjusted(0, 0, -kReplayWidth - 2, 0));
        connect(ok, &QPushButton::clicked, this, [&game] { game.career().dismissResults(); });
        auto* replay = new QPushButton(QStringLiteral("リプレイ"), this);
        replay->setObjectName(QStringLiteral("comREPLAY"));
        replay->setFont(gothicFont(12));
        replay->setGeometry(bottom.adjusted(bottom.width() - kReplayWidth, 0, 0, 0));
        connect(replay, &QPushButton::clicked, this, [&game] { game.career().replayLastRace(); });
    }

    void refresh() override {
        // The rows are already in finishing order, so the index is the place less one and no
        // sorting is needed here.
        const ResultRows& rows = game_.career().resultRows();
        for (int row = 0; row < kRunnerCount; ++row) {
            const ResultRow& r = rows[row];
            // A place nobody took has slot -1 and is skipped, so its labels keep the text and
            // colours they already have. On a first refresh those are the constructor's.
            if (r.slot < 0) continue;
            paintLabel(place_[row], r.background, r.text);
            paintLabel(name_[row], r.background, r.text);
            name_[row]->setText(QString::fromStdString(r.name));
        }
    }

  private:
    // Place and name labels are both made here, which gives them the same centring.
    QLabel* makeRowLabel(const QString& name, const QFont& font, const QRect& at) {
        QLabel* label = makeLabel(this, name, font, at);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }

    Game& game_;
    std::array<QLabel*, kRunnerCount> place_{};
    std::array<QLabel*, kRunnerCount> name_{};
};

}  // namespace

WindowFactory resultsWindow() {
    return [](Game& game) -> QWidget* { return new ResultsWindow(game); };
}

}  // namespace pekorina::ui
