// frmPR: one mouse of the private race is picked from a registration file and registered.

#include <dirent.h>
#include <sys/stat.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <vector>

#include "book/travel.h"
#include "book/view.h"
#include "career/career.h"
#include "files/registration.h"
#include "flow/privateRaceActs.h"
#include "privaterace/privateRace.h"
#include "privaterace/ui/PrivateRace.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"
#include "state/text.h"

namespace pekorina::ui {

namespace {

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Paths are kept as the file system's own bytes: a folder or file unpacked from another system
// may carry a code page 932 name, which no text decoding would give back.
using RawPath = QByteArray;

constexpr int kPathRole = Qt::UserRole;
constexpr int kRootRole = Qt::UserRole + 1;  // a drive list entry's top row in Dir1

// The drive list's entry for appDir: an installed game keeps it in a hidden per-user folder,
// which the player would not find by browsing.
constexpr const char* kGameFolderName = "ペコリナのフォルダ";

// A name as the player reads it: UTF-8 as it is, else code page 932, else with replacement marks.
QString displayName(const QByteArray& raw) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(raw);
    if (!utf8.hasError()) return text;
    std::string decoded;
    if (fromCp932(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())), decoded))
        return QString::fromStdString(decoded);
    return text;
}

bool lessIgnoringCase(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

RawPath joinPath(const RawPath& dir, const QByteArray& name) {
    return dir.endsWith('/') ? dir + name : dir + '/' + name;
}

// An absolute path without ".", ".." or doubled and trailing slashes, byte for byte.
RawPath cleanPath(RawPath path) {
    if (!path.startsWith('/')) path = QFile::encodeName(QDir::currentPath()) + '/' + path;
    QList<QByteArray> kept;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (!kept.isEmpty()) kept.removeLast();
            continue;
        }
        kept << part;
    }
    return '/' + kept.join('/');
}

bool isDirectory(const RawPath& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Entry {
    QByteArray raw;
    QString shown;
};

// The folders (hidden ones left out) or the regular "*.prv" files of a folder, in any letter case
// and hidden ones included: the writer makes ".x.prv" from a name starting with ".". Sorted by
// the name shown, ignoring case.
std::vector<Entry> listFolder(const RawPath& dir, bool folders) {
    std::vector<Entry> out;
    DIR* d = ::opendir(dir.constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::stat(joinPath(dir, name).constData(), &st) != 0) continue;
        const bool wanted = folders ? S_ISDIR(st.st_mode) && !name.startsWith('.')
                                    : S_ISREG(st.st_mode) && name.toLower().endsWith(".prv");
        if (wanted) out.push_back({name, displayName(name)});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return lessIgnoringCase(a.shown, b.shown); });
    return out;
}

// Places the player can browse from: the whole file system, the home directory and whatever
// removable media are mounted (a friend's mouse usually arrives on one).
QList<RawPath> driveRoots() {
    QList<RawPath> roots{"/", QFile::encodeName(QDir::homePath())};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        const bool removable = root.startsWith(QStringLiteral("/media/")) ||
                               root.startsWith(QStringLiteral("/mnt/")) ||
                               root.startsWith(QStringLiteral("/run/media/"));
        const RawPath raw = QFile::encodeName(root);
        if (removable && v.isValid() && v.isReady() && !roots.contains(raw)) roots << raw;
    }
    return roots;
}

bool isUnder(const RawPath& path, const RawPath& root) {
    if (root == "/") return path.startsWith('/');
    return path == root || path.startsWith(root + '/');
}

// Which of the places holds `path` most closely (the first of equals), or -1.
int nearestHolder(const QList<RawPath>& places, const RawPath& path) {
    int best = -1;
    for (int i = 0; i < places.size(); ++i)
        if (isUnder(path, places[i]) && (best < 0 || places[i].size() > places[best].size()))
            best = i;
    return best;
}

// Dir1: the current folder's path from the drive's root, one row per folder, each indented under
// the one before, the current folder highlighted, then its subfolders. A double click or Enter
// on a row goes there.
class FolderList : public QTreeWidget {
  public:
    explicit FolderList(QWidget* parent) : QTreeWidget(parent) {
        setHeaderHidden(true);
        setColumnCount(1);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setIndentation(10);
        setUniformRowHeights(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        header()->setStretchLastSection(false);
        connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
            if (item) go(item->data(0, kPathRole).toByteArray());
        });
    }

    std::function<void(const RawPath&)> changed;  // the folder shown changed

    const RawPath& path() const { return path_; }

    // Shows `path` below the drive `root` (a folder at or above it).
    void showFolder(const RawPath& root, const RawPath& path) {
        root_ = root;
        path_ = path;
        clear();
        const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
        const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
        auto* item = new QTreeWidgetItem(this, {displayName(root)});
        item->setIcon(0, open);
        item->setData(0, kPathRole, root);
        RawPath at = root;
        const QList<QByteArray> parts = path.mid(root.size()).split('/');
        for (const QByteArray& part : parts) {
            if (part.isEmpty()) continue;
            at = joinPath(at, part);
            item = new QTreeWidgetItem(item, {displayName(part)});
            item->setIcon(0, open);
            item->setData(0, kPathRole, at);
        }
        current_ = item;
        for (const Entry& sub : listFolder(path, true)) {
            auto* child = new QTreeWidgetItem(current_, {sub.shown});
            child->setIcon(0, closed);
            child->setData(0, kPathRole, joinPath(path, sub.raw));
        }
        expandAll();
        const QSignalBlocker block(this);
        setCurrentItem(current_);
        // The current folder and as many of its subfolders as fit.
        if (current_->childCount() > 0) scrollToItem(current_->child(current_->childCount() - 1));
        scrollToItem(current_, QAbstractItemView::PositionAtTop);
        scrollToItem(current_);
        // Deep down, the rows step past the right edge: bring the current name in whole.
        QScrollBar* across = horizontalScrollBar();
        across->setValue(0);
        const QRect row = visualItemRect(current_);
        const int overhang = row.right() + 2 - viewport()->width();
        if (overhang > 0) across->setValue(std::min(overhang, row.left()));
    }

    // Goes to another folder of the same drive.
    void go(const RawPath& path) {
        if (path == path_ || !isDirectory(path)) return;
        showFolder(root_, path);
        if (changed) changed(path_);
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Enter goes into the highlighted folder, as a double click does.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            go(currentItem()->data(0, kPathRole).toByteArray());
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }

  private:
    RawPath root_;
    RawPath path_;
    QTreeWidgetItem* current_ = nullptr;
};

// The stud book's mice to pick the entry from: name, rank and the four abilities as a registration
// file carries them; the mice already entered in this race are marked. A double click, Enter or
// この子にする picks.
class BookPicker : public QDialog {
  public:
    BookPicker(Game& game, std::function<void(const BookMouse&)> picked)
        : QDialog(game.shell), picked_(std::move(picked)) {
        setObjectName(QStringLiteral("dlgMEIKAN"));
        setWindowTitle(QStringLiteral("名鑑から選ぶ"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowModality(Qt::WindowModal);
        setFont(gothicFont());
        resize(560, 300);
        mice_ = game.bookView().mice();
        auto* layout = new QVBoxLayout(this);
        table_ = new QTableWidget(static_cast<int>(mice_.size()), 7, this);
        table_->setObjectName(QStringLiteral("lstTYU"));
        table_->setHorizontalHeaderLabels({QStringLiteral("名前"), QStringLiteral("ランク"),
                                           QStringLiteral("スピード"), QStringLiteral("スタミナ"),
                                           QStringLiteral("加速"), QStringLiteral("末脚"),
                                           QStringLiteral("")});
        setUpList(table_, {120, 44, 64, 64, 56, 56});
        table_->setSelectionBehavior(QAbstractItemView::SelectRows);
        table_->setSelectionMode(QAbstractItemView::SingleSelection);
        table_->horizontalHeader()->setStretchLastSection(true);
        const int entered = std::clamp<int>(game.state.entryCount, 0, kPrivateEntries);
        for (int r = 0; r < static_cast<int>(mice_.size()); ++r) {
            const BookMouse& m = mice_[static_cast<std::size_t>(r)];
            RegisteredMouse entry;
            const bool readable = entryOf(m, entry).ok();
            auto put = [&](int column, const QString& text, Qt::Alignment align) {
                auto* item = new QTableWidgetItem(text);
                item->setTextAlignment(align | Qt::AlignVCenter);
                table_->setItem(r, column, item);
            };
            put(0, qs(m.name), Qt::AlignLeft);
            put(1, m.rankKnown() ? qs(rankLetter(m.rank)) : QStringLiteral("－"), Qt::AlignCenter);
            for (int k = 0; k < kAbilityCount; ++k)
                put(2 + k,
                    readable
                        ? QString::number(
                              entry.abilities.*kAbilityFields[static_cast<std::size_t>(k)].value,
                              'f', 1)
                        : QString(),
                    Qt::AlignRight);
            bool isEntered = false;
            for (int slot = 0; slot < entered && readable; ++slot) {
                const Runner& runner = game.field.runners[static_cast<std::size_t>(slot)];
                isEntered = isEntered ||
                            (runner.name == entry.name && abilitiesOf(runner) == entry.abilities);
            }
            put(6, isEntered ? QStringLiteral("登録済み") : QString(), Qt::AlignLeft);
        }
        if (!mice_.empty()) table_->selectRow(0);
        layout->addWidget(table_);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* ok = new QPushButton(QStringLiteral("この子にする"), this);
        ok->setObjectName(QStringLiteral("comOK"));
        ok->setDefault(true);
        ok->setEnabled(!mice_.empty());
        auto* cancel = new QPushButton(QStringLiteral("やめる"), this);
        cancel->setObjectName(QStringLiteral("comCANCEL"));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, [this] { pick(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(table_, &QTableWidget::activated, this, [this] { pick(); });
    }

  private:
    void pick() {
        const QModelIndexList rows = table_->selectionModel()->selectedRows();
        if (rows.isEmpty()) return;
        const BookMouse m = mice_.at(static_cast<std::size_t>(rows.first().row()));
        auto picked = picked_;
        accept();
        picked(m);
    }

    std::function<void(const BookMouse&)> picked_;
    std::vector<BookMouse> mice_;
    QTableWidget* table_;
};

class RegistrationWindow : public GameWindow {
  public:
    explicit RegistrationWindow(Game& game) : game_(game) {
        auto label = [this](const char* name, const QFont& font, const QRect& at) {
            return makeLabel(this, QString::fromLatin1(name), font, at);
        };
        now_ = label("lblNOW", gothicFont(14.25, true), {8, 6, 208, 24});
        name_ = label("lblNAME", gothicFont(15.75, true), {8, 36, 208, 24});
        data_ = label("lblDATA", gothicFont(12), {8, 64, 208, 20});
        label("Label3", gothicFont(9), {8, 92, 208, 16})->setText(QStringLiteral("父チュウ"));
        papa_ = label("lblPAPA", gothicFont(12), {8, 110, 208, 20});

        drives_ = new QComboBox(this);
        drives_->setObjectName(QStringLiteral("Drive1"));
        drives_->setGeometry(224, 6, 206, 22);
        // The game's folder first, shown below the drive that holds it so the player can go up
        // from there; then the drives themselves.
        const QList<RawPath> roots = driveRoots();
        const RawPath gameFolder = cleanPath(RawPath::fromStdString(game.state.appDir));
        const int holder = nearestHolder(roots, gameFolder);
        addPlace(QString::fromUtf8(kGameFolderName), gameFolder, holder >= 0 ? roots[holder] : "/");
        for (const RawPath& root : roots) addPlace(displayName(root), root, root);
        connect(drives_, &QComboBox::activated, this,
                [this](int i) { setDirectory(drives_->itemData(i).toByteArray()); });

        dirs_ = new FolderList(this);
        dirs_->setObjectName(QStringLiteral("Dir1"));
        dirs_->setGeometry(224, 32, 206, 112);
        dirs_->changed = [this](const RawPath& path) { showFiles(path); };

        // The stud book's mice beside the files: a mouse of the book enters as its file would.
        auto* fromBook =
            makeButton(this, "comMEIKAN", QStringLiteral("名鑑から選ぶ"), QRect(8, 150, 208, 24));
        fromBook->setEnabled(game.bookView().isOpen());
        connect(fromBook, &QPushButton::clicked, this, [this] {
            (new BookPicker(game_, [this](const BookMouse& m) { takeBookMouse(m); }))->open();
        });

        files_ = new QListWidget(this);
        files_->setObjectName(QStringLiteral("filTYU"));
        files_->setGeometry(8, 178, 208, 92);
        // Arrow keys move through the files as a click does: the labels always show the mouse
        // of the highlighted file.
        connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0) readFile(files_->item(row)->data(kPathRole).toByteArray());
        });
        register_ = new QPushButton(QStringLiteral("登録"), this);
        register_->setObjectName(QStringLiteral("comIN"));
        QFont big(QStringLiteral("ＭＳ 明朝"));
        big.setFamilies({QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAPMincho"),
                         QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")});
        big.setStyleHint(QFont::Serif);
        big.setPointSizeF(36);
        big.setBold(true);
        register_->setFont(big);
        register_->setGeometry(224, 152, 206, 118);
        register_->setEnabled(false);
        connect(register_, &QPushButton::clicked, this, [this] { registerMouse(); });

        auto* heading = label("Label1", gothicFont(9), {8, 278, 422, 20});
        heading->setText(QStringLiteral("距離"));
        heading->setAlignment(Qt::AlignCenter);
        heading->setFrameShape(QFrame::Box);

        distances_ = new QButtonGroup(this);
        const char* captions[] = {"短距離", "中距離", "長距離"};
        for (int i = 0; i < 3; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(captions[i]), this);
            o->setObjectName(QStringLiteral("optKY(%1)").arg(i));
            o->setFont(gothicFont(9));
            o->setGeometry(40 + 140 * i, 304, 100, 22);
            distances_->addButton(o, i);
        }
        distances_->button(1)->setChecked(true);
    }

    void refresh() override {
        const RegistrationView& v = game_.privateRace().registrationView();
        now_->setText(qs(v.caption));
        if (QAbstractButton* o = distances_->button(v.distance)) o->setChecked(true);
        setDirectory(RawPath::fromStdString(v.directory));
    }

  private:
    void addPlace(const QString& shown, const RawPath& path, const RawPath& root) {
        drives_->addItem(shown, path);
        drives_->setItemData(drives_->count() - 1, root, kRootRole);
    }

    // The drive list follows the directory: the most specific place that holds it.
    void setDirectory(const RawPath& wanted) {
        RawPath path = cleanPath(wanted);
        // A directory removed since the last pick: its nearest surviving parent.
        while (path.size() > 1 && !isDirectory(path)) {
            const int slash = static_cast<int>(path.lastIndexOf('/'));
            path = slash > 0 ? path.left(slash) : RawPath("/");
        }
        if (!isDirectory(path)) path = "/";
        QList<RawPath> places;
        for (int i = 0; i < drives_->count(); ++i) places << drives_->itemData(i).toByteArray();
        // "/" is always a drive, so some place holds every path.
        const int best = std::max(nearestHolder(places, path), 0);
        {
            const QSignalBlocker block(drives_);
            drives_->setCurrentIndex(best);
        }
        dirs_->showFolder(drives_->itemData(best, kRootRole).toByteArray(), path);
        showFiles(path);
    }

    void showFiles(const RawPath& path) {
        dirPath_ = path;
        const QSignalBlocker block(files_);
        files_->clear();
        for (const Entry& e : listFolder(path, false)) {
            auto* item = new QListWidgetItem(e.shown, files_);
            item->setData(kPathRole, e.raw);
        }
        files_->setCurrentRow(-1);
    }

    void readFile(const QByteArray& fileName) {
        RegisteredMouse m;
        if (!game_.privateRace().pickEntryFile(dirPath_.toStdString(), fileName.toStdString(), m)) {
            papa_->clear();
            register_->setEnabled(false);
            showMessage(game_.shell, QString::fromUtf8(kBrokenFileMessage));
            return;
        }
        name_->setText(qs(m.name));
        data_->setText(qs(recordText(m)));
        papa_->setText(qs(m.sireName));
        register_->setEnabled(true);
    }

    void takeBookMouse(const BookMouse& picked) {
        RegisteredMouse m;
        const FileResult r = entryOf(picked, m);
        if (!r.ok() || !game_.privateRace().pickEntryMouse(m)) {
            papa_->clear();
            register_->setEnabled(false);
            showMessage(game_.shell, qs(r.ok() ? kBrokenFileMessage : r.message));
            return;
        }
        // A file picked before no longer stands for the entry.
        {
            const QSignalBlocker block(files_);
            files_->setCurrentRow(-1);
        }
        name_->setText(qs(m.name));
        data_->setText(qs(recordText(m)));
        papa_->setText(qs(m.sireName));
        register_->setEnabled(true);
    }

    void registerMouse() { game_.privateRace().registerEntry(distances_->checkedId()); }

    Game& game_;
    QLabel* now_;
    QLabel* name_;
    QLabel* data_;
    QLabel* papa_;
    QComboBox* drives_;
    FolderList* dirs_;
    QListWidget* files_;
    QPushButton* register_;
    QButtonGroup* distances_;
    RawPath dirPath_;
};

}  // namespace

WindowFactory registrationWindow() {
    return [](Game& game) -> QWidget* { return new RegistrationWindow(game); };
}

}  // namespace pekorina::ui
