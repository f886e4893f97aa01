// The league window's tables: who enters, the standings and the races, each a model over rows
// worked out once, so a league of hundreds scrolls and sorts at once.

#include <algorithm>
#include <cmath>
#include <limits>

#include "league/ui/LeagueWindow.h"

namespace pekorina::ui {

namespace {

// Stands in a cell whose figure does not exist: an unknown generation, a distance outside 0..2, or
// the averages of a mouse that has not raced.
constexpr const char* kUnknown = "－";

QVariant rightAligned() {
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
}

QVariant leftAligned() {
    return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
}

// The range check comes before the lookup, so a bad distance shows the dash instead of reading
// past the three names.
QString distanceName(int d) {
    static const char* const kNames[] = {"短距離", "中距離", "長距離"};
    return d >= 0 && d <= 2 ? QString::fromUtf8(kNames[d]) : QString::fromUtf8(kUnknown);
}

}  // namespace

// --- Who enters ---------------------------------------------------------------------------------

void EntrantChoiceModel::setMice(std::vector<BookMouse> mice,
                                 std::map<std::int64_t, Rating> ratings) {
    // Replaces the list and its ratings within one reset, so a view never sees the new mice with
    // the old ratings. leftOut_ is left alone: it is keyed by mouse id, not by row, so a mouse the
    // player unticked stays unticked when the list is loaded again.
    beginResetModel();
    mice_ = std::move(mice);
    ratings_ = std::move(ratings);
    endResetModel();
}

// Choice is kept as the set of those left out, so a mouse not seen before enters by default. The
// ids come in the order of the rows, and a left-out id that is no longer listed has no effect.
std::vector<std::int64_t> EntrantChoiceModel::chosen() const {
    std::vector<std::int64_t> out;
    for (const BookMouse& m : mice_)
        if (!leftOut_.count(m.id)) out.push_back(m.id);
    return out;
}

// The choice is recorded even when the mouse is not in the list; the loop then finds no row and
// nothing is signalled. Just the tick in the Name column depends on it, so that one cell and role
// are announced.
void EntrantChoiceModel::setChosen(std::int64_t mouse, bool chosen) {
    if (chosen)
        leftOut_.erase(mouse);
    else
        leftOut_.insert(mouse);
    for (std::size_t r = 0; r < mice_.size(); ++r)
        if (mice_[r].id == mouse) {
            const QModelIndex i = index(static_cast<int>(r), Name);
            emit dataChanged(i, i, {Qt::CheckStateRole});
        }
}

// Changes the listed mice alone; ids left out earlier but not listed now keep their state.
void EntrantChoiceModel::chooseAll(bool chosen) {
    for (const BookMouse& m : mice_)
        if (chosen)
            leftOut_.erase(m.id);
        else
            leftOut_.insert(m.id);
    // An empty list has no last row: rowCount() - 1 would be -1 and the index invalid. One signal
    // covers the whole column.
    if (!mice_.empty()) emit dataChanged(index(0, Name), index(rowCount() - 1, Name));
}

// Qt asks this for cells as parents too. A valid parent is a cell, and cells of a table have no
// children, hence 0; the other counts below follow the same rule.
int EntrantChoiceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mice_.size());
}

int EntrantChoiceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

// Each role is answered in turn, and an empty QVariant tells the view there is nothing for it. The
// tick is given for the Name column alone, so no other column draws a check box.
QVariant EntrantChoiceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const BookMouse& m = mice_.at(static_cast<std::size_t>(index.row()));
    if (role == Qt::CheckStateRole && index.column() == Name)
        return leftOut_.count(m.id) ? Qt::Unchecked : Qt::Checked;
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name || index.column() == Origin ? leftAligned() : rightAligned();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Name:
            return QString::fromStdString(m.name);
        case Generation:
            return m.generationKnown() ? QString::number(m.generation)
                                       : QString::fromUtf8(kUnknown);
        case Races:
            return m.races;
        case Wins:
            return m.wins;
        case Standing: {
            // A mouse without a rating gets an empty cell. Looking it up with a default instead
            // would show 0.0, since a new rating stands at 25 − 3 × 25/3, and that would pass for
            // an earned figure.
            const auto r = ratings_.find(m.id);
            return r == ratings_.end() ? QString() : QString::number(standing(r->second), 'f', 1);
        }
        case Origin:
            return m.imported ? QStringLiteral("登録ファイル") : QStringLiteral("引退");
        default:
            return {};
    }
}

// The view calls this when a tick is clicked. Anything but the Name column's check state is
// refused with false; setChosen sends the change signal, so none is sent here. A partly checked
// value counts as unticked.
bool EntrantChoiceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Name || role != Qt::CheckStateRole) return false;
    setChosen(mice_.at(static_cast<std::size_t>(index.row())).id,
              value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags EntrantChoiceModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without this flag the view would show the tick but not let the player change it.
    if (index.isValid() && index.column() == Name) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant EntrantChoiceModel::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const kHeaders[] = {"名前", "世代", "戦", "勝", "レーティング", "由来"};
    // Catches a column added without a heading. It checks the number alone, so the headings must
    // be kept in the enum's order by hand.
    static_assert(std::size(kHeaders) == Count);
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

// --- Both tables --------------------------------------------------------------------------------

LeagueTables tablesOf(const League& league) {
    // Names are converted once, by entrant index, and shared by both tables: a standings row and a
    // race refer to an entrant by that same index.
    LeagueTables t;
    std::vector<QString> names;
    names.reserve(league.entrants.size());
    for (const LeagueEntrant& e : league.entrants)
        names.push_back(QString::fromStdString(e.mouse.name));
    t.standings.reserve(league.entrants.size());
    int place = 0;
    // e is an index into the entrants, not a place; the place is counted along the way. Entrants
    // with equal ratings therefore still get different places, in standingOrder's order.
    for (int e : standingOrder(league.entrants)) {
        const LeagueEntrant& x = league.entrants[static_cast<std::size_t>(e)];
        StandingRow r;
        r.place = ++place;
        r.name = names[static_cast<std::size_t>(e)];
        r.standing = standing(x.rating);
        r.mu = x.rating.mu;
        r.sigma = x.rating.sigma;
        r.races = x.races;
        r.wins = x.wins;
        // Guards the divisions: a mouse that has sat out every round so far has no races. Three
        // top-three finishes in four races give 0.75, and places adding up to 10 give a mean of
        // 2.5.
        if (x.races > 0) {
            r.topThree = static_cast<double>(x.topThree) / x.races;
            r.meanPlace = static_cast<double>(x.placeSum) / x.races;
        }
        t.standings.push_back(std::move(r));
    }
    t.races.reserve(league.races.size());
    for (const LeagueRace& race : league.races) {
        RaceRow r;
        r.round = race.round;
        r.heat = race.heat;
        r.distance = race.distance;
        // Turns slot order into finishing order: if slot 4 holds entrant 7 and came first,
        // byPlace[0] becomes entrant 7's name.
        for (int s = 0; s < kRunnerCount; ++s) {
            const int place = race.places[static_cast<std::size_t>(s)];
            const int e = race.runners[static_cast<std::size_t>(s)];
            // A place or entrant index out of range is skipped, since either would index outside
            // an array; the rest of the race is still shown.
            if (place < 1 || place > kRunnerCount || e < 0 || e >= static_cast<int>(names.size()))
                continue;
            r.byPlace[static_cast<std::size_t>(place - 1)] = names[static_cast<std::size_t>(e)];
        }
        t.races.push_back(std::move(r));
    }
    return t;
}

// --- The standings ------------------------------------------------------------------------------

void StandingsModel::setRows(std::vector<StandingRow> rows) {
    beginResetModel();
    // The rows are shown in the order given; a sort made earlier is not applied again here.
    rows_.swap(rows);
    endResetModel();
}

int StandingsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StandingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant StandingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const StandingRow& r = rowAt(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? leftAligned() : rightAligned();
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case Place:
            return r.place;
        case Name:
            return r.name;
        case Standing:
            return QString::number(r.standing, 'f', 1);
        case Mu:
            return QString::number(r.mu, 'f', 2);
        case Sigma:
            return QString::number(r.sigma, 'f', 2);
        case Races:
            return r.races;
        case Wins:
            return r.wins;
        case TopThree:
            // topThree is a fraction, so 2 of 3 races shows as 66.7%. With no races there is
            // nothing to average, and the dash keeps that apart from a true 0.0%.
            return r.races > 0 ? QStringLiteral("%1%").arg(100 * r.topThree, 0, 'f', 1)
                               : QString::fromUtf8(kUnknown);
        case MeanPlace:
            return r.races > 0 ? QString::number(r.meanPlace, 'f', 2) : QString::fromUtf8(kUnknown);
        default:
            return {};
    }
}

QVariant StandingsModel::headerData(int section, Qt::Orientation o, int role) const {
    static const char* const kHeaders[] = {"順位", "名前", "レーティング", "μ",       "σ",
                                           "戦",   "勝",   "3着内率",      "平均着順"};
    static_assert(std::size(kHeaders) == Count);
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

// Moves the rows themselves, so rowAt and data need no mapping from view row to stored row. The
// two layout signals must enclose the move, as views hold on to indexes across it.
void StandingsModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const bool up = order == Qt::AscendingOrder;
    // A mouse that has not raced has no mean place: it sorts after every one that has.
    const auto key = [column](const StandingRow& r) -> double {
        switch (column) {
            case Place:
                return r.place;
            case Standing:
                return r.standing;
            case Mu:
                return r.mu;
            case Sigma:
                return r.sigma;
            case Races:
                return r.races;
            case Wins:
                return r.wins;
            case TopThree:
                return r.topThree;
            case MeanPlace:
                return r.races > 0 ? r.meanPlace : std::numeric_limits<double>::max();
            // An unlisted column gives every row the same key, and the stable sort then leaves the
            // order as it was.
            default:
                return 0;
        }
    };
    std::stable_sort(rows_.begin(), rows_.end(), [&](const StandingRow& a, const StandingRow& b) {
        // Names are compared as text, apart from the numeric keys. Descending order swaps the
        // operands instead of negating the result, so equal rows still compare as neither less;
        // the sort requires that, and it keeps their former order.
        if (column == Name) return up ? a.name < b.name : b.name < a.name;
        return up ? key(a) < key(b) : key(b) < key(a);
    });
    // Every persistent index is replaced by an invalid one, not mapped to its row's new position.
    // Left as it was, an index would point at whichever mouse landed in its old row.
    changePersistentIndexList(persistentIndexList(), QModelIndexList(persistentIndexList().size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- The races ----------------------------------------------------------------------------------

void LeagueRacesModel::setRows(std::vector<RaceRow> rows) {
    beginResetModel();
    rows_.swap(rows);
    endResetModel();
}

int LeagueRacesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LeagueRacesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant LeagueRacesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const RaceRow& r = rows_.at(static_cast<std::size_t>(index.row()));
    const int c = index.column();
    // Round and heat are numbers and go right; the distance and the runners are names and go left.
    if (role == Qt::TextAlignmentRole)
        return c == Round || c == Heat ? rightAligned() : leftAligned();
    if (role != Qt::DisplayRole) return {};
    if (c == Round) return r.round;
    if (c == Heat) return r.heat;
    if (c == Distance) return distanceName(r.distance);
    // The six place columns stand side by side from FirstPlace, so column FirstPlace + 2 reads
    // byPlace[2], the third home.
    if (c >= FirstPlace && c < FirstPlace + kRunnerCount)
        return r.byPlace[static_cast<std::size_t>(c - FirstPlace)];
    return {};
}

QVariant LeagueRacesModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    if (section == Round) return QStringLiteral("回");
    if (section == Heat) return QStringLiteral("組");
    if (section == Distance) return QStringLiteral("距離");
    if (section == Replay) return QString();
    // Whatever was not matched above is taken for a place column, FirstPlace being 1着. A new
    // column of another kind needs its own test before this line.
    return QStringLiteral("%1着").arg(section - FirstPlace + 1);
}

}  // namespace pekorina::ui
