// frmRIIGU: the league window. Its rounds run one at a time on a thread of their own (a fresh
// BackgroundWork per round), on a league that thread alone touches until the round is back. The
// same thread keeps the round in the book, through a connection of its own (Book::companion), and
// works out the rows of the tables; the game's thread only swaps them in. The book's mice and a
// kept league are read on a thread too. A book with no second connection (one in memory) is
// written and read on the game's thread, as small as such a book is.

#include "league/ui/LeagueWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QProgressBar>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <thread>

#include "book/leagues.h"
#include "book/view.h"
#include "flow/bookActs.h"
#include "flow/windows.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"
#include "state/random.h"

namespace pekorina::ui {

namespace {

constexpr int kDefaultRounds = 10;
constexpr int kMostRounds = 100;
constexpr int kChartedEntrants = 10;
constexpr const char* kCannotKeep = "リーグを名鑑に書き込めませんでした";
constexpr const char* kCannotOpen = "このリーグは読めませんでした";
constexpr const char* kCannotReplay = "このレースはリプレイできません";
// Ten lines told apart at a glance: no two share a colour.
constexpr QRgb kLineColours[] = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd,
                                 0x8c564b, 0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf};

enum Tab { ChoiceTab, StandingsTab, RacesTab, ChartTab };

// The page a window last showed: a league window opened again after a replay goes back to it.
int lastTab = StandingsTab;

QString distanceSetting(int distance) {
    static const char* const kNames[] = {"順番", "短距離", "中距離", "長距離"};
    const int i = distance == kDistancesInTurn ? 0 : distance + 1;
    return i >= 0 && i <= 3 ? QString::fromUtf8(kNames[i]) : QString();
}

QTableView* makeTable(QWidget* parent, const char* name, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    setUpList(view);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}

// The races' リプレイ buttons: drawn in their column, pressed by a click there.
class ReplayButtons : public QStyledItemDelegate {
  public:
    ReplayButtons(QObject* parent, std::function<void(int)> press, std::function<bool()> enabled)
        : QStyledItemDelegate(parent), press_(std::move(press)), enabled_(std::move(enabled)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionButton b;
        b.rect = option.rect.adjusted(2, 1, -2, -1);
        b.text = QStringLiteral("リプレイ");
        b.state = enabled_() ? (QStyle::State_Enabled | QStyle::State_Raised) : QStyle::State_None;
        b.fontMetrics = option.fontMetrics;
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())
            ->drawControl(QStyle::CE_PushButton, &b, painter, w);
        (void)index;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease || !enabled_()) return false;
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        press_(index.row());
        return true;
    }

  private:
    std::function<void(int)> press_;
    std::function<bool()> enabled_;
};

}  // namespace

LeagueWindow::LeagueWindow(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::RIIGU);
    const int bottom = client.height() - 28;

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabRIIGU"));
    tabs_->setGeometry(2, 2, client.width() - 4, bottom - 6);

    // Who enters, how many rounds, on which distance.
    auto* choicePage = new QWidget;
    tabs_->addTab(choicePage, QStringLiteral("出走"));
    const QSize page = tabs_->contentsRect().size() - QSize(8, 34);
    const int side = 144;
    const int sideLeft = page.width() - side;
    choiceView_ = makeTable(choicePage, "lstSHUSSO", &choice_);
    choiceView_->setGeometry(2, 2, sideLeft - 8, page.height());
    setUpList(choiceView_, {128, 40, 36, 36, 76, 84});
    auto* file = makeButton(choicePage, "comFILE", QStringLiteral("登録ファイルを読む"),
                            QRect(sideLeft, 2, side, 24));
    connect(file, &QPushButton::clicked, this, [this] { readFile(); });
    auto* all = makeButton(choicePage, "comALL", QStringLiteral("すべて選ぶ"),
                           QRect(sideLeft, 30, side / 2 - 2, 24));
    auto* none = makeButton(choicePage, "comNONE", QStringLiteral("すべて外す"),
                            QRect(sideLeft + side / 2 + 2, 30, side / 2 - 2, 24));
    connect(all, &QPushButton::clicked, this, [this] { choice_.chooseAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { choice_.chooseAll(false); });
    chosenCount_ = makeLabel(choicePage, QStringLiteral("lblKAZU"), gothicFont(),
                             QRect(sideLeft, 60, side, 18));
    connect(&choice_, &QAbstractItemModel::dataChanged, this, [this] { showState(); });
    connect(&choice_, &QAbstractItemModel::modelReset, this, [this] { showState(); });

    makeLabel(choicePage, QStringLiteral("lblKAISU"), gothicFont(), QRect(sideLeft, 92, 48, 22))
        ->setText(QStringLiteral("回数"));
    rounds_ = new QSpinBox(choicePage);
    rounds_->setObjectName(QStringLiteral("txtKAISU"));
    rounds_->setRange(1, kMostRounds);
    rounds_->setValue(kDefaultRounds);
    rounds_->setGeometry(sideLeft + 52, 92, side - 52, 22);
    makeLabel(choicePage, QStringLiteral("lblKYORI"), gothicFont(), QRect(sideLeft, 120, 48, 22))
        ->setText(QStringLiteral("距離"));
    distance_ = new QComboBox(choicePage);
    distance_->setObjectName(QStringLiteral("cboKYORI"));
    for (int d : {kDistancesInTurn, 0, 1, 2}) distance_->addItem(distanceSetting(d));
    distance_->setGeometry(sideLeft + 52, 120, side - 52, 22);
    start_ = makeButton(choicePage, "comSTART", QStringLiteral("開始"),
                        QRect(sideLeft, page.height() - 32, side, 34));
    connect(start_, &QPushButton::clicked, this, [this] { start(); });

    // The standings, sortable by any column.
    standingsView_ = makeTable(nullptr, "lstJUNI", &standings_);
    tabs_->addTab(standingsView_, QStringLiteral("順位"));
    setUpList(standingsView_, {36, 124, 76, 52, 48, 36, 36, 60, 64});
    QHeaderView* sh = standingsView_->horizontalHeader();
    sh->setSortIndicatorShown(true);
    sh->setSortIndicator(StandingsModel::Place, Qt::AscendingOrder);
    sh->setSectionsClickable(true);
    connect(sh, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { standings_.sort(column, order); });

    // Every race, each with its replay.
    racesView_ = makeTable(nullptr, "lstRACE", &races_);
    tabs_->addTab(racesView_, QStringLiteral("レース"));
    setUpList(racesView_, {24, 24, 44, 66, 66, 66, 66, 66, 66, 62});
    racesView_->setItemDelegateForColumn(
        LeagueRacesModel::Replay, new ReplayButtons(
                                      racesView_, [this](int row) { replay(row); },
                                      [this] { return !running_ && game_.mode() == Mode::Idle; }));
    connect(racesView_, &QTableView::activated, this,
            [this](const QModelIndex& i) { replay(i.row()); });

    // The best ten's standing round by round.
    chart_ = new QChartView;
    chart_->setObjectName(QStringLiteral("chtSUII"));
    chart_->setRenderHint(QPainter::Antialiasing);
    tabs_->addTab(chart_, QStringLiteral("推移"));
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        lastTab = tab;
        // While a round runs the league is the worker's: the chart waits for the round.
        if (tab == ChartTab && chartStale_ && league_ && !running_) fillChart();
    });

    summary_ =
        makeLabel(this, QStringLiteral("lblINFO"), gothicFont(), QRect(4, bottom + 2, 196, 22));
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("prgSHINKO"));
    progress_->setGeometry(204, bottom + 2, client.width() - 204 - 280, 22);
    progress_->setFormat(QStringLiteral("%v / %m 回"));
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    stop_ = makeButton(this, "comSTOP", QStringLiteral("中止"),
                       QRect(client.width() - 188, bottom, 80, 26));
    connect(stop_, &QPushButton::clicked, this, [this] { stop(); });
    continue_ = makeButton(this, "comZOKKO", QStringLiteral("続ける"),
                           QRect(client.width() - 272, bottom, 80, 26));
    connect(continue_, &QPushButton::clicked, this, [this] { continueLeague(); });
    past_ = makeButton(this, "comKAKO", QStringLiteral("過去のリーグ"),
                       QRect(client.width() - 104, bottom, 100, 26));
    pastMenu_ = new QMenu(past_);
    pastMenu_->setObjectName(QStringLiteral("mnuKAKO"));
    past_->setMenu(pastMenu_);
    tabs_->setCurrentIndex(ChoiceTab);
    showState();
}

// A league under way. While a round runs, the thread of the round alone touches it; the game's
// thread reads it when the round is back, or once that thread is joined.
struct LeagueWindow::Run {
    std::shared_ptr<League> league;
    std::shared_ptr<Book> book;  // the book's second connection; null: the game's thread keeps
    std::int64_t keptId = 0;     // the league as the round's thread last kept it
    int roundsKept = 0;
    bool keepFailed = false;
    std::atomic<bool> stop{false};  // 中止, or the window closing
};

struct LeagueWindow::RoundOutcome {
    bool ran = false;
    LeagueTables tables;  // the league's after the round
};

namespace {

BookReading readBook(const BookView& book, std::int64_t league) {
    BookReading r;
    r.mice = book.mice();
    r.ratings = book.ratings();
    r.past = book.leagues();
    r.leagueId = league;
    if (league != 0) {
        r.league = book.league(league);
        if (r.league) r.tables = tablesOf(*r.league);
    }
    return r;
}

}  // namespace

LeagueWindow::~LeagueWindow() {
    // The round under way ends at once rather than when it would have finished.
    if (run_) run_->stop = true;
}

void LeagueWindow::refresh() {
    // The league the Flow names opens here, unless the window runs one of its own.
    const std::int64_t wanted = game_.bookActs().leagueShown();
    const bool open = !running_ && wanted != 0 && wanted != keptId_;
    if (open) keptId_ = wanted;
    askToRead(open ? wanted : 0);
    showState();
}

void LeagueWindow::askToRead(std::int64_t league) {
    if (!game_.book) return;
    if (league != 0) leagueToRead_ = league;
    // One reading at a time: one asked for meanwhile follows it, never stops it half-way.
    if (reading_) {
        readAgain_ = true;
        return;
    }
    startReading();
}

void LeagueWindow::startReading() {
    readAgain_ = false;
    const std::int64_t league = leagueToRead_;
    std::shared_ptr<Book> book = game_.book->companion();
    if (book) {
        reading_ = true;
        const bool started = reader_.start(
            [book, league](const std::atomic<bool>&) {
                return std::make_shared<BookReading>(readBook(BookView(book.get()), league));
            },
            [this](const std::shared_ptr<BookReading>& r) {
                reading_ = false;
                bookRead(*r);
                if (readAgain_) startReading();
            });
        if (started) return;
        reading_ = false;
    }
    BookReading r = readBook(game_.bookView(), league);
    bookRead(r);
}

void LeagueWindow::bookRead(BookReading& r) {
    choice_.setMice(std::move(r.mice), std::move(r.ratings));
    fillPastLeagues(r.past);
    if (scrollTo_ != 0) {
        for (int row = 0; row < choice_.rowCount(); ++row)
            if (choice_.mice()[static_cast<std::size_t>(row)].id == scrollTo_)
                choiceView_->scrollTo(choice_.index(row, 0));
        scrollTo_ = 0;
    }
    if (r.leagueId != 0 && r.leagueId == leagueToRead_) {
        leagueToRead_ = 0;
        // Not when the player started a league of his own meanwhile.
        if (!running_ && r.leagueId == keptId_) {
            if (r.league) {
                league_ = std::make_shared<League>(std::move(*r.league));
                roundsKept_ = roundsWanted_ = league_->rounds;
                showTables(std::move(r.tables));
                showProgress();
                tabs_->setCurrentIndex(lastTab == ChoiceTab ? StandingsTab : lastTab);
            } else {
                showMessage(game_.shell, QString::fromUtf8(kCannotOpen));
            }
        }
    }
    showState();
}

void LeagueWindow::closing() {
    reader_.stop();
    if (run_) run_->stop = true;
    work_.stop();
    if (running_) {
        // A round that finished as the window closed is kept, once; the Flow hears nothing now.
        running_ = false;
        takeKept(false);
        if (game_.book && league_ && league_->rounds > roundsKept_)
            keepLeague(*game_.book, *league_, keptId_);
    }
}

void LeagueWindow::start() {
    if (running_ || !game_.book) return;
    const std::vector<std::int64_t> chosen = choice_.chosen();
    if (chosen.size() < static_cast<std::size_t>(kLeagueMinEntrants)) {
        showMessage(game_.shell, QString::fromUtf8(kTooFewEntrants));
        return;
    }
    auto l = std::make_shared<League>();
    l->seed = clockSeed();
    l->distance = distance_->currentIndex() == 0 ? kDistancesInTurn : distance_->currentIndex() - 1;
    const std::set<std::int64_t> entering(chosen.begin(), chosen.end());
    for (const BookMouse& m : choice_.mice()) {
        if (!entering.count(m.id)) continue;
        LeagueEntrant e;
        e.mouse.name = m.name;
        e.mouse.races = m.races;
        e.mouse.wins = m.wins;
        e.mouse.sire = m.sire;
        e.mouse.abilities = m.abilities;
        e.bookMouse = m.id;
        // Each mouse starts from the rating it ended its last league with.
        if (const auto r = choice_.ratings().find(m.id); r != choice_.ratings().end())
            e.rating = r->second;
        l->entrants.push_back(std::move(e));
    }
    league_ = std::move(l);
    run_ = std::make_shared<Run>();
    run_->league = league_;
    run_->book = game_.book->companion();
    keptId_ = 0;
    leagueToRead_ = 0;
    roundsKept_ = 0;
    roundsWanted_ = rounds_->value();
    running_ = true;
    toldWriteFailure_ = false;
    showTables(tablesOf(*league_));
    showProgress();
    showState();
    tabs_->setCurrentIndex(StandingsTab);
    runNextRound();
}

void LeagueWindow::continueLeague() {
    if (running_ || !league_ || loading() || keptId_ == 0 || !game_.book ||
        league_->rounds != roundsKept_)
        return;
    // Its races draw from (seed, round, heat): the rounds run now are those the league would have
    // run had it never stopped.
    run_ = std::make_shared<Run>();
    run_->league = league_;
    run_->book = game_.book->companion();
    run_->keptId = keptId_;
    run_->roundsKept = roundsKept_;
    roundsWanted_ = league_->rounds + rounds_->value();
    running_ = true;
    toldWriteFailure_ = false;
    showProgress();
    showState();
    runNextRound();
}

void LeagueWindow::runNextRound() {
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool started = work_.start(
        [run = run_, jobs](const std::atomic<bool>&) {
            auto out = std::make_shared<RoundOutcome>();
            out->ran = runRound(*run->league, jobs, &run->stop);
            if (!out->ran) return out;
            // Kept even when the stop came meanwhile: a finished round is never lost.
            if (run->book) {
                const std::int64_t id = keepLeague(*run->book, *run->league, run->keptId);
                if (id != 0) {
                    run->keptId = id;
                    run->roundsKept = run->league->rounds;
                } else {
                    run->keepFailed = true;
                }
            }
            out->tables = tablesOf(*run->league);
            return out;
        },
        [this](const std::shared_ptr<RoundOutcome>& out) { roundDone(*out); });
    if (!started) finish();
}

void LeagueWindow::roundDone(RoundOutcome& out) {
    if (!out.ran) {
        finish();
        return;
    }
    takeKept(true);
    // With no second connection the round is kept here.
    if (!run_->book) keep();
    showTables(std::move(out.tables));
    showProgress();
    if (league_->rounds < roundsWanted_ && !run_->stop)
        runNextRound();
    else
        finish();
}

void LeagueWindow::stop() {
    if (!running_ || !run_) return;
    // The round under way stops and changes nothing, or finishes and is kept; either way it comes
    // back and the league ends there.
    run_->stop = true;
    stop_->setEnabled(false);
}

void LeagueWindow::finish() {
    running_ = false;
    takeKept(true);
    // What no round's thread kept: a round whose keeping failed there is tried once more here.
    keep();
    showProgress();
    // The stud book's ratings moved, and the list of past leagues grew.
    askToRead(0);
    showState();
    game_.bookActs().studBookChanged();
}

// What the round's thread kept, once it is back or joined.
void LeagueWindow::takeKept(bool tellFlow) {
    if (!run_ || !run_->book) return;
    if (run_->keepFailed && !toldWriteFailure_ && tellFlow) {
        showMessage(game_.shell, QString::fromUtf8(kCannotKeep));
        toldWriteFailure_ = true;
    }
    roundsKept_ = run_->roundsKept;
    if (run_->keptId != 0 && run_->keptId != keptId_) {
        keptId_ = run_->keptId;
        // From now on the window opens on this league, after a replay too.
        if (tellFlow) game_.bookActs().showLeague(keptId_);
    }
}

void LeagueWindow::keep() {
    if (!game_.book || !league_ || league_->rounds == roundsKept_) return;
    const std::int64_t id = keepLeague(*game_.book, *league_, keptId_);
    if (id == 0) {
        if (!toldWriteFailure_) showMessage(game_.shell, QString::fromUtf8(kCannotKeep));
        toldWriteFailure_ = true;
        return;
    }
    roundsKept_ = league_->rounds;
    if (run_ && !running_) {
        run_->keptId = id;
        run_->roundsKept = roundsKept_;
    }
    if (id != keptId_) {
        keptId_ = id;
        // From now on the window opens on this league, after a replay too.
        game_.bookActs().showLeague(id);
    }
}

void LeagueWindow::showTables(LeagueTables tables) {
    standings_.setRows(std::move(tables.standings));
    const QHeaderView* h = standingsView_->horizontalHeader();
    if (h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() != StandingsModel::Place)
        standings_.sort(h->sortIndicatorSection(), h->sortIndicatorOrder());
    else if (h->sortIndicatorOrder() == Qt::DescendingOrder)
        standings_.sort(StandingsModel::Place, Qt::DescendingOrder);
    races_.setRows(std::move(tables.races));
    // The chart is the dearest to build: only while it is on show, else when it is looked at.
    chartStale_ = true;
    if (tabs_->currentIndex() == ChartTab && league_) fillChart();
}

void LeagueWindow::showProgress() {
    if (!league_) return;
    progress_->setTextVisible(true);
    progress_->setRange(0, std::max(1, roundsWanted_));
    progress_->setValue(league_->rounds);
    summary_->setText(QStringLiteral("%1匹　%2回　%3")
                          .arg(league_->entrants.size())
                          .arg(league_->rounds)
                          .arg(distanceSetting(league_->distance)));
}

void LeagueWindow::fillChart() {
    chartStale_ = false;
    auto* chart = new QChart;
    chart->setFont(gothicFont(8));
    chart->legend()->setFont(gothicFont(8));
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    const std::vector<int> order = standingOrder(league_->entrants);
    const int shown = std::min<int>(kChartedEntrants, static_cast<int>(order.size()));
    double low = 0;
    double high = 0;
    bool any = false;
    for (int k = 0; k < shown; ++k) {
        const LeagueEntrant& e = league_->entrants[static_cast<std::size_t>(order[k])];
        auto* series = new QLineSeries;
        series->setName(
            QStringLiteral("%1. %2").arg(k + 1).arg(QString::fromStdString(e.mouse.name)));
        series->setPointsVisible(league_->rounds < 2);
        QPen pen(QColor::fromRgb(kLineColours[k % std::size(kLineColours)]));
        pen.setWidthF(2);
        series->setPen(pen);
        for (std::size_t r = 0; r < e.afterRound.size(); ++r) {
            const double s = standing(e.afterRound[r]);
            series->append(static_cast<double>(r + 1), s);
            low = any ? std::min(low, s) : s;
            high = any ? std::max(high, s) : s;
            any = true;
        }
        chart->addSeries(series);
    }
    auto* x = new QValueAxis;
    x->setTitleText(QStringLiteral("回"));
    x->setLabelFormat(QStringLiteral("%d"));
    x->setRange(1, std::max(2, league_->rounds));
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(1);
    x->setTickInterval(std::max(1, (league_->rounds + 9) / 10));
    x->setLabelsFont(gothicFont(8));
    x->setTitleFont(gothicFont(8));
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("レーティング（μ − 3σ）"));
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setRange(std::floor(any ? low - 1 : -10), std::ceil(any ? high + 1 : 10));
    y->applyNiceNumbers();
    y->setLabelsFont(gothicFont(8));
    y->setTitleFont(gothicFont(8));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

void LeagueWindow::fillPastLeagues(const std::vector<KeptLeagueSummary>& past) {
    pastMenu_->clear();
    for (const KeptLeagueSummary& k : past) {
        QAction* a = pastMenu_->addAction(QStringLiteral("%1　%2匹　%3回　%4")
                                              .arg(QString::fromStdString(k.startedAt))
                                              .arg(k.entrants)
                                              .arg(k.rounds)
                                              .arg(distanceSetting(k.distance)));
        a->setObjectName(QStringLiteral("league%1").arg(k.id));
        const std::int64_t id = k.id;
        connect(a, &QAction::triggered, this, [this, id] { openKept(id); });
    }
}

void LeagueWindow::showState() {
    const int chosen = static_cast<int>(choice_.chosen().size());
    chosenCount_->setText(QStringLiteral("%1匹を選択").arg(chosen));
    start_->setEnabled(!running_);
    rounds_->setEnabled(!running_);
    distance_->setEnabled(!running_);
    stop_->setEnabled(running_ && !(run_ && run_->stop));
    continue_->setEnabled(!running_ && league_ && keptId_ != 0 && !loading() &&
                          league_->rounds == roundsKept_);
    past_->setEnabled(!running_ && !pastMenu_->isEmpty());
    // The replay buttons follow the game and the run.
    racesView_->viewport()->update();
}

void LeagueWindow::openKept(std::int64_t league) {
    if (running_) return;
    if (league == keptId_) {
        tabs_->setCurrentIndex(StandingsTab);
        return;
    }
    game_.bookActs().showLeague(league);
}

void LeagueWindow::replay(int race) {
    if (!league_ || running_ || race < 0 || race >= static_cast<int>(league_->races.size())) return;
    if (game_.phase() != Phase::Idle || game_.mode() != Mode::Idle) {
        showMessage(game_.shell, QString::fromUtf8(kLeagueReplayWaits));
        return;
    }
    lastTab = tabs_->currentIndex();
    // The Flow closes this window for the race and opens it again, on the league it names.
    if (!game_.bookActs().replayBookRace(league_->races[static_cast<std::size_t>(race)].start,
                                         Win::RIIGU))
        showMessage(game_.shell, QString::fromUtf8(kCannotReplay));
}

void LeagueWindow::readFile() {
    auto* dialog = new QFileDialog(game_.shell, QStringLiteral("登録ファイルを読む"),
                                   QString::fromStdString(game_.state.appDir),
                                   QStringLiteral("登録ファイル (*.prv)"));
    dialog->setObjectName(QStringLiteral("dlgPRV"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        RegisteredMouse m;
        if (!readRegistrationFile(QFile::encodeName(file).toStdString(), m).ok()) {
            showMessage(game_.shell, QString::fromUtf8(kBrokenFileMessage));
            return;
        }
        // A file read again is the mouse already in the book, never a second one.
        const std::int64_t id = game_.book ? importOnce(*game_.book, m) : 0;
        if (id == 0) {
            showMessage(game_.shell, QStringLiteral("名鑑に書き込めませんでした"));
            return;
        }
        choice_.setChosen(id, true);
        scrollTo_ = id;
        askToRead(0);
        game_.bookActs().studBookChanged();
    });
    dialog->open();
}

WindowFactory leagueWindow() {
    return [](Game& game) -> QWidget* { return new LeagueWindow(game); };
}

}  // namespace pekorina::ui
