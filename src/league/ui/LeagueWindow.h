#pragma once
// frmRIIGU: the league. The player ticks the stud book's mice (and reads other players' files
// into it), picks the rounds and the distance, and starts; the rounds run one after another on a
// thread of their own, each kept in the book as it finishes, while the standings, the races and
// the chart of the best ten fill in. Kept leagues open again from 過去のリーグ.

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "book/book.h"
#include "book/leagues.h"
#include "league/league.h"
#include "shell/BackgroundWork.h"
#include "shell/Windows.h"

class QChartView;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace pekorina {
class BookView;
struct Game;
namespace ui {

WindowFactory leagueWindow();  // frmRIIGU

inline constexpr const char* kTooFewEntrants = "リーグ戦には6匹以上のチュウが必要です";
inline constexpr const char* kLeagueReplayWaits = "リプレイはゲームをしていないときに見られます";

// The stud book's mice, each with a check box: who enters the next league. A mouse is ticked
// until the player unticks it, so mice new to the book enter unless told otherwise.
class EntrantChoiceModel : public QAbstractTableModel {
  public:
    enum Column { Name, Generation, Races, Wins, Standing, Origin, Count };

    void setMice(std::vector<BookMouse> mice, std::map<std::int64_t, Rating> ratings);
    const std::vector<BookMouse>& mice() const { return mice_; }
    const std::map<std::int64_t, Rating>& ratings() const { return ratings_; }
    // The ticked mice, in the order of the list (the league's order of entry).
    std::vector<std::int64_t> chosen() const;
    void setChosen(std::int64_t mouse, bool chosen);
    void chooseAll(bool chosen);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<BookMouse> mice_;
    std::map<std::int64_t, Rating> ratings_;
    std::set<std::int64_t> leftOut_;
};

// One line of the standings, worked out once from the league.
struct StandingRow {
    int place = 0;  // in the league's own standing order, 1 the best
    QString name;
    double standing = 0;  // μ − 3σ
    double mu = 0;
    double sigma = 0;
    int races = 0;
    int wins = 0;
    double topThree = 0;   // share of its races in the first three, 0..1
    double meanPlace = 0;  // 0 when it has not raced
};

// One line of the races: round, heat, distance and the six by place.
struct RaceRow {
    int round = 0;
    int heat = 0;
    int distance = 0;
    std::array<QString, kRunnerCount> byPlace;  // the names, the winner first
};

// The rows of both tables, worked out from a league on any thread, so that the game's thread only
// swaps them in.
struct LeagueTables {
    std::vector<StandingRow> standings;  // in standing order
    std::vector<RaceRow> races;          // in the order rated
};
LeagueTables tablesOf(const League& league);

// The standings, sorted in the model by any column, as the stud book is.
class StandingsModel : public QAbstractTableModel {
  public:
    enum Column { Place, Name, Standing, Mu, Sigma, Races, Wins, TopThree, MeanPlace, Count };

    void setLeague(const League& league) { setRows(std::move(tablesOf(league).standings)); }
    void setRows(std::vector<StandingRow> rows);
    const StandingRow& rowAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

  private:
    std::vector<StandingRow> rows_;
};

// Every race in the order it was rated: round, heat, distance, the six by place and a replay
// button (drawn by the view).
class LeagueRacesModel : public QAbstractTableModel {
  public:
    enum Column { Round, Heat, Distance, FirstPlace, Replay = FirstPlace + kRunnerCount, Count };

    void setLeague(const League& league) { setRows(std::move(tablesOf(league).races)); }
    void setRows(std::vector<RaceRow> rows);
    // The names of the race's six runners, the winner first.
    const std::array<QString, kRunnerCount>& byPlace(int row) const {
        return rows_.at(static_cast<std::size_t>(row)).byPlace;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    std::vector<RaceRow> rows_;
};

// What the window reads from the book, on a thread of its own when the book gives it a
// connection: the stud book's mice and ratings, the kept leagues, and one of them whole when asked.
struct BookReading {
    std::vector<BookMouse> mice;
    std::map<std::int64_t, Rating> ratings;
    std::vector<KeptLeagueSummary> past;
    std::int64_t leagueId = 0;  // the league asked for; 0 for none
    std::optional<League> league;
    LeagueTables tables;  // the league's
};

class LeagueWindow : public GameWindow {
  public:
    explicit LeagueWindow(Game& game);
    ~LeagueWindow() override;
    void refresh() override;
    void closing() override;

    // The player's acts, as the buttons make them.
    void start();
    // 続ける: the league on show, kept and stopped, runs 回数 more rounds from where it stopped.
    void continueLeague();
    void stop();
    void replay(int race);
    void openKept(std::int64_t league);

    // From 開始 until the last round is back (中止 asks the round under way to stop).
    bool running() const { return running_; }
    // A kept league is being read from the book.
    bool loading() const { return leagueToRead_ != 0; }
    // The league on show; nullptr before the first. Not to be read while the rounds run.
    const League* league() const { return league_.get(); }
    std::int64_t keptId() const { return keptId_; }
    EntrantChoiceModel& choice() { return choice_; }
    StandingsModel& standings() { return standings_; }
    LeagueRacesModel& races() { return races_; }
    QChartView* chart() const { return chart_; }

  private:
    struct Run;           // a league under way, shared with the thread of its rounds
    struct RoundOutcome;  // what a round brings back

    void readFile();
    void runNextRound();
    void roundDone(RoundOutcome& outcome);
    void finish();
    void takeKept(bool tellFlow);
    void keep();
    void startReading();
    void askToRead(std::int64_t league);
    void bookRead(BookReading& reading);
    void showTables(LeagueTables tables);
    void showProgress();
    void fillChart();
    void fillPastLeagues(const std::vector<KeptLeagueSummary>& past);
    void showState();

    Game& game_;
    EntrantChoiceModel choice_;
    StandingsModel standings_;
    LeagueRacesModel races_;
    QTabWidget* tabs_;
    QTableView* choiceView_;
    QTableView* standingsView_;
    QTableView* racesView_;
    QChartView* chart_;
    QLabel* chosenCount_;
    QLabel* summary_;
    QSpinBox* rounds_;
    QComboBox* distance_;
    QPushButton* start_;
    QPushButton* stop_;
    QPushButton* continue_;
    QPushButton* past_;
    QMenu* pastMenu_;
    QProgressBar* progress_;

    std::shared_ptr<League> league_;  // the worker's alone while a round runs
    std::shared_ptr<Run> run_;
    std::int64_t keptId_ = 0;
    int roundsKept_ = 0;
    int roundsWanted_ = 0;
    bool running_ = false;
    bool toldWriteFailure_ = false;
    bool chartStale_ = false;
    bool reading_ = false;           // a reading of the book is under way
    bool readAgain_ = false;         // and another was asked for meanwhile
    std::int64_t leagueToRead_ = 0;  // the kept league the window waits for; 0 for none
    std::int64_t scrollTo_ = 0;      // the mouse a file brought, shown once the list is read
    // Last, so they are the first to go with the window: the work stops before anything it fills.
    BackgroundWork reader_{this, "pekorina-lgread"};
    BackgroundWork work_{this, "pekorina-league"};
};

}  // namespace ui
}  // namespace pekorina
