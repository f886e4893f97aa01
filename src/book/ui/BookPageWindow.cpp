// frmKEIREKI: one mouse of the stud book: its pedigree chart, its record race by race, its dam
// line back through the generations; it can become the home-made dam, be registered to a file,
// or leave the book.

#include "book/ui/BookPageWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QTableWidget>

#include "book/travel.h"
#include "book/ui/BookWindows.h"
#include "book/view.h"
#include "breeding/breeding.h"
#include "career/career.h"
#include "files/code.h"
#include "flow/bookActs.h"
#include "flow/windows.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"
#include "state/text.h"

namespace pekorina::ui {

namespace {

// Shows one kept mouse and lets the player act on it. The constructor builds the widgets once, at
// fixed positions; refresh then reads the mouse, its races, league races and rating from the book
// into members and writes them out, with the dam line read afresh beside them. The button handlers
// work on those members, so they act on the mouse that refresh last read. Rows of the race table
// follow one numbering, career races first and league races after, which refresh lays down and
// replaySelected takes apart again.
constexpr int kPanelLeft = 288;
constexpr const char* kUnknown = "－";
constexpr const char* kReplayWaits = "リプレイはゲームをしていないときに見られます";

// "母", "祖母", "曾祖母", then "4代前の母" and so on.
QString damWord(int generationsBack) {
    switch (generationsBack) {
        case 1:
            return QStringLiteral("母");
        case 2:
            return QStringLiteral("祖母");
        case 3:
            return QStringLiteral("曾祖母");
        default:
            return QStringLiteral("%1代前の母").arg(generationsBack);
    }
}

QString nameOfAncestor(int number) {
    return QString::fromUtf8(ancestorAt(number).ancestorName);
}

QString dateOf(int week) {
    return QString::fromStdString(dateLine(week, DateForm::Plain));
}

// The dam's words for a mouse whose dam the book does not hold.
QString unknownDam(const BookMouse& m) {
    // Without a dam code there is no group to take an ancestor number from, so a dash stands in.
    // Otherwise group 0 of the code names the dam's sire.
    if (m.damCode.empty()) return QString::fromUtf8(kUnknown);
    return QStringLiteral("無作為の母チュウ（母父 %1）")
        .arg(nameOfAncestor(codeGroup(m.damCode, 0)));
}

}  // namespace

BookPageWindow::BookPageWindow(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::KEIREKI);

    // The chart comes first because its height decides where the button row goes. It stops 5
    // pixels short of the right-hand panel.
    chart_ = new PedigreeChart(PedigreeChart::fullShape(), kPanelLeft - 5, this);
    chart_->move(0, 0);
    const int buttonsTop = chart_->height() + 4;
    // Integer division: 283 / 3 gives 94, so the buttons start at 0, 94 and 188. The first two are
    // 92 wide, which leaves a gap of 2 before the next.
    const int third = (kPanelLeft - 5) / 3;
    dam_ =
        makeButton(this, "comIN", QStringLiteral("繁殖入り"), QRect(0, buttonsTop, third - 2, 28));
    register_ = makeButton(this, "comTR", QStringLiteral("登録する"),
                           QRect(third, buttonsTop, third - 2, 28));
    auto* remove = makeButton(this, "comDEL", QStringLiteral("名鑑から消す"),
                              QRect(2 * third, buttonsTop, third, 28));
    connect(dam_, &QPushButton::clicked, this, [this] { keepAsDam(); });
    connect(register_, &QPushButton::clicked, this, [this] { writeRegistration(); });
    connect(remove, &QPushButton::clicked, this, [this] { deleteMouse(); });

    const int width = client.width() - kPanelLeft;
    name_ = makeLabel(this, QStringLiteral("lblNAME"), gothicFont(12, true),
                      QRect(kPanelLeft, 0, width, 20));
    record_ =
        makeLabel(this, QStringLiteral("lblDATA"), gothicFont(), QRect(kPanelLeft, 22, width, 16));
    abilities_ = makeLabel(this, QStringLiteral("lblNORYOKU"), gothicFont(),
                           QRect(kPanelLeft, 38, width, 32));
    origin_ =
        makeLabel(this, QStringLiteral("lblHI"), gothicFont(), QRect(kPanelLeft, 70, width, 16));

    races_view_ = new QTableWidget(0, 3, this);
    races_view_->setObjectName(QStringLiteral("lstRACE"));
    races_view_->setGeometry(kPanelLeft, 90, width, 124);
    races_view_->setHorizontalHeaderLabels(
        {QStringLiteral("日付"), QStringLiteral("レース"), QStringLiteral("着")});
    setUpList(races_view_);
    // Whole rows must be selectable, since replaySelected asks for selectedRows(), which lists
    // only rows selected in full.
    races_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    races_view_->setSelectionMode(QAbstractItemView::SingleSelection);
    races_view_->setColumnWidth(0, 62);
    races_view_->setColumnWidth(2, 36);
    // The date and place columns keep their 62 and 36 pixels; the race caption takes whatever
    // width is left.
    races_view_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A race of the record runs again in the race window: its button, a double click or Enter.
    replay_ = makeButton(this, "comREPLAY", QStringLiteral("リプレイ"),
                         QRect(kPanelLeft + width - 96, 216, 96, 24));
    connect(replay_, &QPushButton::clicked, this, [this] { replaySelected(); });
    connect(races_view_, &QTableWidget::activated, this, [this] { replaySelected(); });
    // The mouse as a line of text for a chat: the code of the file 登録する writes.
    auto* copyCode = makeButton(this, "comCODE", QStringLiteral("コードをコピー"),
                                QRect(kPanelLeft, 216, 120, 24));
    connect(copyCode, &QPushButton::clicked, this, [this] {
        std::string bytes;
        // The bytes are made at the moment of the click from the mouse then on the page. A refusal
        // shows its reason and leaves the clipboard as it was.
        if (const FileResult r = registrationBytes(mouse_, bytes); !r.ok()) {
            showMessage(game_.shell, QString::fromStdString(r.message));
            return;
        }
        const QString code = QString::fromStdString(encodeCode(bytes));
        QGuiApplication::clipboard()->setText(code);
        // Both texts go into one arg call, which fills %1 and %2 together. Chained calls would let
        // a name containing "%2" swallow the code.
        showMessage(game_.shell, QStringLiteral("「%1」のコードをコピーしました\n%2")
                                     .arg(QString::fromStdString(mouse_.name), code));
    });

    auto* lineHeading = makeLabel(this, QStringLiteral("lblBOKEI"), gothicFont(9, true),
                                  QRect(kPanelLeft, 244, width, 16));
    lineHeading->setText(QStringLiteral("母系"));
    damLine_ = new QListWidget(this);
    damLine_->setObjectName(QStringLiteral("lstBOKEI"));
    damLine_->setGeometry(kPanelLeft, 262, width, client.height() - 262);
}

void BookPageWindow::refresh() {
    const BookView book = game_.bookView();
    // The page does not hold its own choice of mouse: bookActs says which one is open, so the same
    // window can be refreshed for another.
    const std::optional<BookMouse> m = book.mouse(game_.bookActs().bookMouse());
    // When the book has no such mouse, a default one and empty lists take its place, and the rest
    // of the method runs without further tests for it.
    mouse_ = m ? *m : BookMouse();
    races_ = m ? book.races(m->id) : std::vector<BookRace>();
    leagueRaces_ = m ? book.leagueRaces(m->id) : std::vector<MouseLeagueRace>();
    const std::optional<Rating> rating = m ? book.rating(m->id) : std::nullopt;

    // A recorded pedigree fills the whole chart; without one only the sire can be drawn.
    if (!mouse_.pedigree.empty()) {
        chart_->setRows(fullChartRows(mouse_.pedigree));
    } else {
        chart_->setRows(sireOnlyChartRows(mouse_.sire));
    }

    name_->setText(QString::fromStdString(mouse_.name));
    const QString generation = mouse_.generationKnown()
                                   ? QStringLiteral("第%1世代").arg(mouse_.generation)
                                   : QStringLiteral("よそのチュウ");
    const QString rank = mouse_.rankKnown() ? QString::fromStdString(rankLetter(mouse_.rank))
                                            : QString::fromUtf8(kUnknown);
    // The first arg call fills %1 and %2 at once, then each later call fills the lowest number
    // left, so 12 races and 4 wins end up as 12戦4勝.
    QString record = QStringLiteral("%1　ランク%2　%3戦%4勝")
                         .arg(generation, rank)
                         .arg(mouse_.races)
                         .arg(mouse_.wins);
    if (rating) record += QStringLiteral("　レーティング %1").arg(standing(*rating), 0, 'f', 1);
    record_->setText(record);
    // Two decimals here, where the import box shows the same abilities with one.
    abilities_->setText(QStringLiteral("スピード %1　スタミナ %2\n加速 %3　末脚 %4")
                            .arg(mouse_.abilities.topSpeed, 0, 'f', 2)
                            .arg(mouse_.abilities.stamina, 0, 'f', 2)
                            .arg(mouse_.abilities.acceleration, 0, 'f', 2)
                            .arg(mouse_.abilities.spurt, 0, 'f', 2));
    origin_->setText(
        mouse_.imported
            ? QStringLiteral("登録ファイルから　%1").arg(QString::fromStdString(mouse_.recordedAt))
            : QStringLiteral("引退　%1").arg(QString::fromStdString(mouse_.recordedAt)));

    // The rows must exist before setItem can fill them. A smaller count than last time also drops
    // the rows left over from the previous mouse.
    races_view_->setRowCount(static_cast<int>(races_.size() + leagueRaces_.size()));
    for (int r = 0; r < static_cast<int>(races_.size()); ++r) {
        const BookRace& race = races_[static_cast<std::size_t>(r)];
        races_view_->setItem(r, 0, new QTableWidgetItem(dateOf(race.week)));
        races_view_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(race.caption)));
        auto* place = new QTableWidgetItem(QStringLiteral("%1着").arg(race.place));
        place->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        races_view_->setItem(r, 2, place);
    }
    static const char* const kDistances[] = {"短距離", "中距離", "長距離"};
    for (std::size_t k = 0; k < leagueRaces_.size(); ++k) {
        const MouseLeagueRace& race = leagueRaces_[k];
        // League races continue the numbering: after 10 career races, the league race with k = 0
        // lands in row 10. replaySelected relies on this offset.
        const int r = static_cast<int>(races_.size() + k);
        races_view_->setItem(r, 0,
                             new QTableWidgetItem(QStringLiteral("リーグ%1").arg(race.league)));
        // A distance outside 0 to 2 shows the dash rather than reading past kDistances.
        races_view_->setItem(
            r, 1,
            new QTableWidgetItem(QStringLiteral("第%1回 %2組 %3")
                                     .arg(race.round)
                                     .arg(race.heat)
                                     .arg(QString::fromUtf8(race.distance >= 0 && race.distance <= 2
                                                                ? kDistances[race.distance]
                                                                : kUnknown))));
        auto* place = new QTableWidgetItem(QStringLiteral("%1着").arg(race.place));
        place->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        races_view_->setItem(r, 2, place);
    }

    // addItem appends, so without this each refresh would add the line again below the old one.
    damLine_->clear();
    const std::vector<BookMouse> line = m ? book.damLine(m->id) : std::vector<BookMouse>();
    int back = 1;
    // The line runs from the nearest dam backwards, and back ends one past the last dam found.
    // With two dams listed as 母 and 祖母, it is 3 afterwards, and the closing entry is headed 曾祖母.
    for (const BookMouse& d : line)
        damLine_->addItem(QStringLiteral("%1　%2（第%3世代）")
                              .arg(damWord(back++), QString::fromStdString(d.name))
                              .arg(d.generation));
    // The closing entry describes the first dam the book does not hold. Her code sits with her
    // child: the oldest dam found, or the mouse itself when the line is empty.
    const BookMouse& last = line.empty() ? mouse_ : line.back();
    damLine_->addItem(QStringLiteral("%1　%2").arg(damWord(back), unknownDam(last)));

    // A kept race runs only while no game does (the Flow refuses it otherwise): the button says
    // so, and the Flow brings the page up to date when the game ends.
    const bool gameRuns = game_.mode() != Mode::Idle;
    replay_->setEnabled((!races_.empty() || !leagueRaces_.empty()) && !gameRuns);
    replay_->setToolTip(gameRuns ? QString::fromUtf8(kReplayWaits) : QString());
    // A mouse without a recorded pedigree cannot be made the home-made dam.
    dam_->setEnabled(!mouse_.pedigree.empty());
    register_->setEnabled(mouse_.sireKnown());
    // This button has no member of its own and is found by its object name, so the constructor
    // must go on creating it as comCODE.
    findChild<QPushButton*>(QStringLiteral("comCODE"))->setEnabled(mouse_.sireKnown());
}

QString BookPageWindow::caption() const {
    return mouse_.name.empty()
               ? QString()
               : QStringLiteral("%1の経歴").arg(QString::fromStdString(mouse_.name));
}

void BookPageWindow::keepAsDam() {
    const std::string& appDir = game_.state.appDir;
    tellFileWritten(game_.shell, game_.book->writeHomeMadeDam(mouse_.id, appDir), appDir);
}

void BookPageWindow::writeRegistration() {
    const std::string& appDir = game_.state.appDir;
    tellFileWritten(game_.shell, game_.book->writeRegistration(mouse_.id, appDir), appDir);
}

void BookPageWindow::deleteMouse() {
    // The answer arrives through a callback, and a refresh may have replaced mouse_ by then. The
    // copied id keeps the deletion on the mouse named in the question.
    const std::int64_t id = mouse_.id;
    askYesNo(
        game_.shell,
        QStringLiteral("「%1」を名鑑から消しますか？").arg(QString::fromStdString(mouse_.name)),
        [this, id] {
            // Taken out of the window first, so that the steps below no longer read its members,
            // even if leaving the page should destroy it.
            Game& game = game_;
            if (!game.book->deleteMouse(id)) {
                showMessage(game.shell, QStringLiteral("名鑑から消せませんでした"));
                return;
            }
            // Reached only after the deletion succeeded; on failure the page stays where it is.
            game.bookActs().bookMouseDeleted();
        });
}

void BookPageWindow::replaySelected() {
    const QModelIndexList rows = races_view_->selectionModel()->selectedRows();
    // With nothing selected, row 0 is meant. If both lists are empty, the range check below turns
    // that row away, as 0 >= 0.
    const int row = rows.isEmpty() ? 0 : rows.first().row();
    if (row < 0 || row >= static_cast<int>(races_.size() + leagueRaces_.size())) return;
    std::string error;
    std::optional<RaceStart> start;
    if (row < static_cast<int>(races_.size())) {
        start = game_.bookView().raceStart(mouse_.id, races_[static_cast<std::size_t>(row)].number,
                                           error);
    } else {
        // The league races' starts are read only when one is wanted.
        const std::vector<MouseLeagueRace> withStarts =
            game_.bookView().leagueRaces(mouse_.id, true);
        // Undoes the offset from refresh: with 10 career races, row 12 is league race 2. This
        // needs the second read to give the races in the same order as the first.
        const std::size_t k = static_cast<std::size_t>(row) - races_.size();
        // The list has just been read anew and may be shorter than the table, so k is checked
        // again. An empty random state counts as having no start to replay.
        if (k < withStarts.size() && !withStarts[k].start.randomState.empty())
            start = withStarts[k].start;
    }
    if (!start) {
        showMessage(game_.shell, QStringLiteral("このレースはリプレイできません"));
        return;
    }
    // Disabling the button is not enough: a double click or Enter in the table also leads here,
    // even while a game runs.
    if (game_.phase() != Phase::Idle) {
        showMessage(game_.shell, QString::fromUtf8(kReplayWaits));
        return;
    }
    // The window passed along is the one to come back to when the replay ends.
    if (!game_.bookActs().replayBookRace(*start, Win::KEIREKI))
        showMessage(game_.shell, QStringLiteral("このレースはリプレイできません"));
}

WindowFactory bookPageWindow() {
    // The window is created without a parent, so ownership passes to whoever calls the factory.
    return [](Game& game) -> QWidget* { return new BookPageWindow(game); };
}

}  // namespace pekorina::ui
