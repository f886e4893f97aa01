// frmMEIKAN: the stud book, every mouse the player has kept. A model over rows read once from the
// book, sorted in the model, so a book of thousands scrolls and sorts at once.

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <algorithm>
#include <limits>

#include "book/leagues.h"
#include "book/travel.h"
#include "book/ui/BookWindows.h"
#include "book/ui/ImportBox.h"
#include "book/view.h"
#include "career/career.h"
#include "flow/bookActs.h"
#include "flow/windows.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

// Lists the kept mice, sorts them in memory and leads on to a mouse's page, to imports and to
// exports. refresh loads mice and ratings into the model together and repeats the sort the header
// shows; a change of the header's sort indicator reaches the model's sort by signal. A row number
// is a position in the model's vector and holds only until the next sort or reload, so the
// handlers turn selected rows into mice or ids straight away. Work that waits for an answer from
// the player carries copies instead.
const char* const kHeaders[] = {"名前",     "世代",     "戦",   "勝",   "ランク",
                                "スピード", "スタミナ", "加速", "末脚", "レーティング"};
// One width for each column, in the order of the headers. The assertion below counts only the
// headers, so a new column needs its width added here as well.
constexpr int kColumnWidths[] = {104, 36, 30, 30, 40, 52, 52, 44, 44, 72};
static_assert(std::size(kHeaders) == StudBookModel::Count);

constexpr const char* kUnknown = "－";

QString ability(double v) {
    return QString::number(v, 'f', 2);
}

// The sort key of a column: numbers compare as numbers, names by their characters; a mouse
// without a rating sorts below every rated one.
double key(const BookMouse& m, const std::map<std::int64_t, Rating>& ratings, int column) {
    // Name has no case because sort compares names directly. A column not listed gives 0 for each
    // mouse, which leaves a stable sort with nothing to move.
    switch (column) {
        case StudBookModel::Standing: {
            const auto r = ratings.find(m.id);
            // Minus infinity rather than 0, because a standing can itself be below zero and must
            // still rank above having none.
            return r == ratings.end() ? -std::numeric_limits<double>::infinity()
                                      : standing(r->second);
        }
        case StudBookModel::Generation:
            // The stored number is compared even where the table shows a dash for an unknown
            // generation; the same goes for rank.
            return m.generation;
        case StudBookModel::Races:
            return m.races;
        case StudBookModel::Wins:
            return m.wins;
        case StudBookModel::Rank:
            return m.rank;
        case StudBookModel::TopSpeed:
            return m.abilities.topSpeed;
        case StudBookModel::Stamina:
            return m.abilities.stamina;
        case StudBookModel::Acceleration:
            return m.abilities.acceleration;
        case StudBookModel::Spurt:
            return m.abilities.spurt;
        default:
            return 0;
    }
}

// The selected mice's registration files into a folder the player picks; files already there
// are replaced only when the player says so. The box that follows names the folder.
void writeSelected(StudBookWindow& window, Game& game) {
    // Copied out of the model now, since the rows may be sorted or reloaded before the player has
    // picked a folder.
    std::vector<BookMouse> mice;
    for (const QModelIndex& row : window.view()->selectionModel()->selectedRows())
        mice.push_back(window.model().mouseAt(row.row()));
    if (mice.empty()) {
        showMessage(game.shell, QStringLiteral("書き出すチュウを選んでください"));
        return;
    }
    auto* dialog = new QFileDialog(game.shell, QStringLiteral("登録ファイルに書き出す"),
                                   QString::fromStdString(game.state.appDir));
    dialog->setObjectName(QStringLiteral("dlgFOLDER"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The shell, not the stud book window, is the context, so the export can finish even if that
    // window goes away. The mice are captured by value because this function has returned by the
    // time a folder is chosen.
    QObject::connect(
        dialog, &QFileDialog::fileSelected, game.shell, [&game, mice](const QString& dir) {
            struct Planned {
                QString file;
                std::string bytes;
            };
            // Everything is planned before anything is written: refusals, name clashes and
            // existing files are all known first, so one question covers all the overwriting.
            std::vector<Planned> planned;
            QStringList refused, existing;
            for (const BookMouse& m : mice) {
                const QString name = QString::fromStdString(m.name);
                std::string bytes;
                // A refused mouse is noted with its reason and the others carry on.
                if (const FileResult r = registrationBytes(m, bytes); !r.ok()) {
                    refused << QStringLiteral("%1：%2").arg(name,
                                                            QString::fromStdString(r.message));
                    continue;
                }
                const QString file = name + QStringLiteral(".prv");
                // Two selected mice with the same name would share one file. The first keeps it
                // and the second is listed as not written, rather than replacing it.
                if (std::any_of(planned.begin(), planned.end(),
                                [&](const Planned& p) { return p.file == file; })) {
                    refused << QStringLiteral("%1：同じ名前のチュウを先に書き出します").arg(name);
                    continue;
                }
                if (QFileInfo::exists(QDir(dir).filePath(file))) existing << file;
                planned.push_back({file, std::move(bytes)});
            }
            // Captured by value because it may run from the question's callback, after the lists
            // of this handler are gone. Until it is called no file is written, not even one with a
            // free name.
            auto write = [&game, dir, planned, refused] {
                int written = 0;
                // Starts from the planning refusals, so the final message lists them together with
                // the writes that fail. Of five mice with one refused and one failed write, it
                // reports 3 written and two left out.
                QStringList failed = refused;
                for (const Planned& p : planned) {
                    const std::string path =
                        QFile::encodeName(QDir(dir).filePath(p.file)).toStdString();
                    // A failed write does not stop the loop; the remaining files are still tried.
                    if (writeFileAtomically(path, p.bytes).ok())
                        ++written;
                    else
                        failed << QStringLiteral("%1：%2").arg(
                            p.file, QString::fromUtf8(kWriteFailedMessage));
                }
                QString text = QStringLiteral("%1匹の登録ファイルを書き出しました").arg(written);
                if (!failed.isEmpty())
                    text += QStringLiteral("\n書き出せなかったもの：\n") +
                            failed.join(QLatin1Char('\n'));
                // The folder is named only if something was put in it.
                if (written > 0)
                    showFileWritten(game.shell, text, QDir::toNativeSeparators(dir));
                else
                    showMessage(game.shell, text);
            };
            if (existing.isEmpty()) {
                write();
                return;
            }
            askYesNo(game.shell,
                     QStringLiteral("このフォルダにもうあるファイルを上書きしますか？\n%1")
                         .arg(existing.join(QLatin1Char('\n'))),
                     write);
        });
    dialog->open();
}

}  // namespace

void StudBookModel::setMice(std::vector<BookMouse> mice, std::map<std::int64_t, Rating> ratings) {
    // The reset must enclose both assignments: it tells the view that its old indexes and
    // selection no longer apply.
    beginResetModel();
    mice_ = std::move(mice);
    ratings_ = std::move(ratings);
    endResetModel();
}

const BookMouse& StudBookModel::mouseAt(int row) const {
    // at() throws for a row outside the list; a negative row becomes a huge index and is caught
    // the same way.
    return mice_.at(static_cast<std::size_t>(row));
}

int StudBookModel::rowCount(const QModelIndex& parent) const {
    // The table is flat. A valid parent would be a cell, and cells have no children, so it gets 0.
    return parent.isValid() ? 0 : static_cast<int>(mice_.size());
}

int StudBookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant StudBookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const BookMouse& m = mouseAt(index.row());
    // Alignment is answered before the display check because it applies to each column alike;
    // other roles then get an empty value.
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignRight | Qt::AlignVCenter);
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
        case Rank:
            return m.rankKnown() ? QString::fromStdString(rankLetter(m.rank))
                                 : QString::fromUtf8(kUnknown);
        case TopSpeed:
            return ability(m.abilities.topSpeed);
        case Stamina:
            return ability(m.abilities.stamina);
        case Acceleration:
            return ability(m.abilities.acceleration);
        case Spurt:
            return ability(m.abilities.spurt);
        case Standing: {
            const auto r = ratings_.find(m.id);
            // A mouse without a rating gives an empty cell, not the dash used for an unknown
            // generation or rank.
            return r == ratings_.end() ? QString() : QString::number(standing(r->second), 'f', 1);
        }
        default:
            return {};
    }
}

QVariant StudBookModel::headerData(int section, Qt::Orientation o, int role) const {
    // The range check keeps a section such as -1 from reading outside kHeaders.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

void StudBookModel::sort(int column, Qt::SortOrder order) {
    // Has to be sent before the vector moves, so that the view can prepare for it; the matching
    // signal closes the change at the end.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const bool up = order == Qt::AscendingOrder;
    // Equal keys keep the order they had: sorting by wins after names gives names within wins.
    std::stable_sort(mice_.begin(), mice_.end(), [&](const BookMouse& a, const BookMouse& b) {
        // Descending order swaps the operands instead of negating the result. Negation would make
        // equal keys count as smaller than each other, which std::stable_sort does not allow. With
        // wins A 3, B 5, C 3, descending gives B, A, C.
        if (column == Name) return up ? a.name < b.name : b.name < a.name;
        return up ? key(a, ratings_, column) < key(b, ratings_, column)
                  : key(b, ratings_, column) < key(a, ratings_, column);
    });
    // Nothing is selected across a sort: the view's selection is cleared with the layout.
    changePersistentIndexList(persistentIndexList(), QModelIndexList(persistentIndexList().size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

StudBookWindow::StudBookWindow(Game& game) : game_(game) {
    setFont(gothicFont());
    const QSize client = clientSize(Win::MEIKAN);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("lstTYU"));
    view_->setModel(&model_);
    view_->setGeometry(0, 0, client.width(), client.height() - 30);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected for writing out; openSelected uses just the first of them.
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setAlternatingRowColors(true);
    setUpList(view_);
    // Fixed column widths too: nothing is measured row by row, however long the book.
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < StudBookModel::Count; ++c) view_->setColumnWidth(c, kColumnWidths[c]);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    // The book opens in the order the mice were recorded.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The view's own sorting stays off, leaving the connection below as the way from the header to
    // the model's sort. It is made after the indicator was set to -1, so that setting sorts
    // nothing.
    view_->setSortingEnabled(false);
    view_->horizontalHeader()->setSectionsClickable(true);
    connect(view_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { model_.sort(column, order); });
    connect(view_, &QTableView::doubleClicked, this, [this] { openSelected(); });
    connect(view_, &QTableView::activated, this, [this] { openSelected(); });

    // The table leaves 30 pixels at the bottom; a 24-pixel row starting 27 from the edge has 3
    // above and 3 below.
    const int top = client.height() - 27;
    count_ = makeLabel(this, "lblKAZU", gothicFont(), QRect(4, top, 64, 24));
    // The buttons from the right edge, each as wide as its caption.
    int right = client.width() - 4;
    // Each call takes its width off the right edge and then a gap of 4, so the buttons are created
    // from right to left. With the edge at 596 and a caption of 80 pixels, the button spans 496 to
    // 596 and the next one ends at 492.
    auto button = [&](const char* name, const QString& caption) {
        const int width = fontMetrics().horizontalAdvance(caption) + 20;
        right -= width;
        QPushButton* b = makeButton(this, name, caption, QRect(right, top, width, 24));
        right -= 4;
        return b;
    };
    auto* code = button("comCODE", QStringLiteral("コードから読む"));
    connect(code, &QPushButton::clicked, this, [this] { askForCodes(game_); });
    auto* in = button("comIN", QStringLiteral("登録ファイルを読む"));
    connect(in, &QPushButton::clicked, this, [this] { importFile(); });
    auto* out = button("comOUT", QStringLiteral("登録ファイルに書き出す"));
    connect(out, &QPushButton::clicked, this, [this] { writeSelected(*this, game_); });
    auto* show = button("comSHOW", QStringLiteral("見る"));
    connect(show, &QPushButton::clicked, this, [this] { openSelected(); });
}

void StudBookWindow::refresh() {
    const BookView book = game_.bookView();
    model_.setMice(book.mice(), book.ratings());
    const QHeaderView* h = view_->horizontalHeader();
    // Freshly loaded mice are in the book's order, and the unchanged header sends no signal, so
    // the sort is repeated by hand. Section -1 means no column was chosen and the book's order
    // stands.
    if (h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < StudBookModel::Count)
        model_.sort(h->sortIndicatorSection(), h->sortIndicatorOrder());
    count_->setText(QStringLiteral("%1匹").arg(model_.rowCount()));
}

void StudBookWindow::openSelected() {
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // The id is passed on rather than the row, which the next sort could give to another mouse.
    game_.bookActs().showBookPage(model_.mouseAt(rows.first().row()).id);
}

void StudBookWindow::importFile() {
    // Qt's own dialog, the same on every desktop; it opens where the game keeps its files.
    auto* dialog = new QFileDialog(game_.shell, QStringLiteral("登録ファイルを読む"),
                                   QString::fromStdString(game_.state.appDir),
                                   QStringLiteral("登録ファイル (*.prv *.PRV)"));
    dialog->setObjectName(QStringLiteral("dlgPRV"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Several files may be picked at once, and they all go into a single import box.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Tied to this window: if it is gone when the files are chosen, nothing is opened.
    connect(dialog, &QFileDialog::filesSelected, this,
            [this](const QStringList& files) { openImportBox(game_, files); });
    dialog->open();
}

WindowFactory studBookWindow() {
    return [](Game& game) -> QWidget* { return new StudBookWindow(game); };
}

}  // namespace pekorina::ui
