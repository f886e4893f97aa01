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
#include <set>
#include <vector>

#include "book/book.h"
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

// The standings, sorted in the model by any column, as the stud book is.
class StandingsModel : public QAbstractTableModel {
  public:
    enum Column { Place, Name, Standing, Mu, Sigma, Races, Wins, TopThree, MeanPlace, Count };

    void setLeague(const League& league);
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

    void setLeague(const League& league);
    // The names of the race's six runners, the winner first.
    const std::array<QString, kRunnerCount>& byPlace(int row) const {
        return rows_.at(static_cast<std::size_t>(row)).byPlace;
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

  private:
    struct Row {
        int round = 0;
        int heat = 0;
        int distance = 0;
        std::array<QString, kRunnerCount> byPlace;
    };
    std::vector<Row> rows_;
};

class LeagueWindow : public GameWindow {
  public:
    explicit LeagueWindow(Game& game);
    void refresh() override;
    void closing() override;

    // The player's acts, as the buttons make them.
    void start();
    void stop();
    void replay(int race);
    void openKept(std::int64_t league);

    bool running() const { return running_; }
    // The league on show; nullptr before the first. Not to be read while the rounds run.
    const League* league() const { return league_.get(); }
    std::int64_t keptId() const { return keptId_; }
    EntrantChoiceModel& choice() { return choice_; }
    StandingsModel& standings() { return standings_; }
    LeagueRacesModel& races() { return races_; }
    QChartView* chart() const { return chart_; }

  private:
    void readFile();
    void runNextRound();
    void roundDone(bool ran);
    void finish();
    void keep();
    void showLeague();
    void fillChart();
    void fillPastLeagues();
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
    QPushButton* past_;
    QMenu* pastMenu_;
    QProgressBar* progress_;

    std::shared_ptr<League> league_;  // the worker's alone while a round runs
    std::int64_t keptId_ = 0;
    int roundsKept_ = 0;
    int roundsWanted_ = 0;
    bool running_ = false;
    bool toldWriteFailure_ = false;
    bool chartStale_ = false;
    // Last, so it is the first to go with the window: the work stops before anything it fills.
    BackgroundWork work_{this, "pekorina-league"};
};

}  // namespace ui
}  // namespace pekorina
