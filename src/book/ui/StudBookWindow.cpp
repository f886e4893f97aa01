// frmMEIKAN: the stud book, every mouse the player has kept. A model over rows read once from the
// book, sorted in the model, so a book of thousands scrolls and sorts at once.

#include <QFileDialog>
#include <QHeaderView>
#include <algorithm>

#include "book/ui/BookWindows.h"
#include "career/career.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

const char* const kHeaders[] = {"名前",     "世代",     "戦",   "勝",  "ランク",
                                "スピード", "スタミナ", "加速", "末脚"};
constexpr int kColumnWidths[] = {112, 40, 36, 36, 44, 64, 64, 64, 64};
static_assert(std::size(kHeaders) == StudBookModel::Count);

constexpr const char* kUnknown = "－";

QString ability(double v) {
    return QString::number(v, 'f', 2);
}

// The sort key of a column: numbers compare as numbers, names by their characters.
double key(const BookMouse& m, int column) {
    switch (column) {
        case StudBookModel::Generation:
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

}  // namespace

void StudBookModel::setMice(std::vector<BookMouse> mice) {
    beginResetModel();
    mice_ = std::move(mice);
    endResetModel();
}

const BookMouse& StudBookModel::mouseAt(int row) const {
    return mice_.at(static_cast<std::size_t>(row));
}

int StudBookModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mice_.size());
}

int StudBookModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count;
}

QVariant StudBookModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const BookMouse& m = mouseAt(index.row());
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
        default:
            return {};
    }
}

QVariant StudBookModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Count)
        return {};
    return QString::fromUtf8(kHeaders[section]);
}

void StudBookModel::sort(int column, Qt::SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const bool up = order == Qt::AscendingOrder;
    // Equal keys keep the order they had: sorting by wins after names gives names within wins.
    std::stable_sort(mice_.begin(), mice_.end(), [&](const BookMouse& a, const BookMouse& b) {
        if (column == Name) return up ? a.name < b.name : b.name < a.name;
        return up ? key(a, column) < key(b, column) : key(b, column) < key(a, column);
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
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(true);
    view_->verticalHeader()->hide();
    // Fixed row heights and column widths: nothing is measured row by row, however long the book.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(18);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < StudBookModel::Count; ++c) view_->setColumnWidth(c, kColumnWidths[c]);
    view_->horizontalHeader()->setSortIndicatorShown(true);
    // The book opens in the order the mice were recorded.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view_->setSortingEnabled(false);
    view_->horizontalHeader()->setSectionsClickable(true);
    connect(view_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { model_.sort(column, order); });
    connect(view_, &QTableView::doubleClicked, this, [this] { openSelected(); });
    connect(view_, &QTableView::activated, this, [this] { openSelected(); });

    const int top = client.height() - 27;
    count_ = makeLabel(this, "lblKAZU", gothicFont(), QRect(4, top, 120, 24));
    auto* show = makeButton(this, "comSHOW", QStringLiteral("見る"),
                            QRect(client.width() - 232, top, 80, 24));
    connect(show, &QPushButton::clicked, this, [this] { openSelected(); });
    auto* in = makeButton(this, "comIN", QStringLiteral("登録ファイルを読む"),
                          QRect(client.width() - 148, top, 144, 24));
    connect(in, &QPushButton::clicked, this, [this] { importFile(); });
}

void StudBookWindow::refresh() {
    model_.setMice(game_.book ? game_.book->mice() : std::vector<BookMouse>());
    const QHeaderView* h = view_->horizontalHeader();
    if (h->sortIndicatorSection() >= 0 && h->sortIndicatorSection() < StudBookModel::Count)
        model_.sort(h->sortIndicatorSection(), h->sortIndicatorOrder());
    count_->setText(QStringLiteral("%1匹").arg(model_.rowCount()));
}

void StudBookWindow::openSelected() {
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    game_.flow.showBookPage(model_.mouseAt(rows.first().row()).id);
}

void StudBookWindow::importFile() {
    // Qt's own dialog, the same on every desktop; it opens where the game keeps its files.
    auto* dialog = new QFileDialog(game_.shell, QStringLiteral("登録ファイルを読む"),
                                   QString::fromStdString(game_.state.appDir),
                                   QStringLiteral("登録ファイル (*.prv)"));
    dialog->setObjectName(QStringLiteral("dlgPRV"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        RegisteredMouse m;
        const FileResult r = readRegistrationFile(QFile::encodeName(file).toStdString(), m);
        if (!r.ok()) {
            showMessage(game_.shell, QString::fromUtf8(kBrokenFileMessage));
            return;
        }
        if (!game_.book || !game_.book->importMouse(m)) {
            showMessage(game_.shell, QStringLiteral("名鑑に書き込めませんでした"));
            return;
        }
        refresh();
    });
    dialog->open();
}

WindowFactory studBookWindow() {
    return [](Game& game) -> QWidget* { return new StudBookWindow(game); };
}

}  // namespace pekorina::ui
