// frmPR: one mouse of the private race is picked from a registration file and registered.

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTreeView>

#include "files/registration.h"
#include "privaterace/privateRace.h"
#include "privaterace/ui/PrivateRace.h"
#include "race/ui/Race.h"
#include "shell/Game.h"
#include "shell/Shell.h"
#include "shell/controls.h"
#include "shell/fonts.h"

namespace pekorina::ui {

namespace {

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Places the player can browse from: the whole file system, the home directory and whatever
// removable media are mounted (a friend's mouse usually arrives on one).
QStringList driveRoots() {
    QStringList roots{QStringLiteral("/"), QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        const bool removable = root.startsWith(QStringLiteral("/media/")) ||
                               root.startsWith(QStringLiteral("/mnt/")) ||
                               root.startsWith(QStringLiteral("/run/media/"));
        if (removable && v.isValid() && v.isReady() && !roots.contains(root)) roots << root;
    }
    return roots;
}

bool isUnder(const QString& path, const QString& root) {
    if (root == QStringLiteral("/")) return true;
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

class RegistrationWindow : public QWidget {
  public:
    explicit RegistrationWindow(Game& game) : game_(game) {
        auto label = [this](const char* name, const QFont& font, const QRect& at) {
            auto* l = new QLabel(this);
            l->setObjectName(QString::fromLatin1(name));
            l->setFont(font);
            l->setGeometry(at);
            return l;
        };
        now_ = label("lblNOW", gothicFont(14.25, true), {8, 6, 208, 24});
        name_ = label("lblNAME", gothicFont(15.75, true), {8, 36, 208, 24});
        data_ = label("lblDATA", gothicFont(12), {8, 64, 208, 20});
        label("Label3", gothicFont(9), {8, 92, 208, 16})->setText(QStringLiteral("父チュウ"));
        papa_ = label("lblPAPA", gothicFont(12), {8, 110, 208, 20});

        drives_ = new QComboBox(this);
        drives_->setObjectName(QStringLiteral("Drive1"));
        drives_->setGeometry(224, 6, 206, 22);
        for (const QString& root : driveRoots()) drives_->addItem(root, root);
        connect(drives_, &QComboBox::activated, this,
                [this](int i) { setDrive(drives_->itemData(i).toString()); });

        model_ = new QFileSystemModel(this);
        model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
        model_->setReadOnly(true);
        dirs_ = new QTreeView(this);
        dirs_->setObjectName(QStringLiteral("Dir1"));
        dirs_->setGeometry(224, 32, 206, 112);
        dirs_->setModel(model_);
        dirs_->setHeaderHidden(true);
        for (int c = 1; c < model_->columnCount(); ++c) dirs_->hideColumn(c);
        connect(dirs_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex& current) {
                    if (!followingPath_ && current.isValid()) showFiles(model_->filePath(current));
                });

        files_ = new QListWidget(this);
        files_->setObjectName(QStringLiteral("filTYU"));
        files_->setGeometry(8, 152, 208, 118);
        // Arrow keys move through the files as a click does: the labels always show the mouse
        // of the highlighted file.
        connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0) readFile(files_->item(row)->text());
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

    void display(const RegistrationView& v) {
        now_->setText(qs(v.caption));
        if (QAbstractButton* o = distances_->button(v.distance)) o->setChecked(true);
        setDirectory(qs(v.directory));
    }

  private:
    // The drive list follows the directory: the most specific place that holds it.
    void setDirectory(QString path) {
        path = QDir::cleanPath(path);
        // A directory removed since the last pick: its nearest surviving parent.
        QDir dir(path);
        while (!dir.exists() && dir.cdUp()) {
        }
        path = dir.exists() ? dir.absolutePath() : QDir::rootPath();
        int best = 0;
        for (int i = 0; i < drives_->count(); ++i) {
            const QString root = drives_->itemData(i).toString();
            if (isUnder(path, root) && root.size() > drives_->itemData(best).toString().size())
                best = i;
        }
        {
            const QSignalBlocker block(drives_);
            drives_->setCurrentIndex(best);
        }
        showTree(drives_->itemData(best).toString(), path);
    }

    void setDrive(const QString& root) { showTree(root, root); }

    void showTree(const QString& root, const QString& path) {
        model_->setRootPath(root);
        dirs_->setRootIndex(model_->index(root));
        followingPath_ = true;
        const QModelIndex at = model_->index(path);
        dirs_->setCurrentIndex(at);
        dirs_->expand(at);
        dirs_->scrollTo(at);
        followingPath_ = false;
        showFiles(path);
    }

    void showFiles(const QString& path) {
        dirPath_ = path;
        const QSignalBlocker block(files_);
        files_->clear();
        // Without QDir::CaseSensitive the pattern also takes "*.PRV" from other systems.
        files_->addItems(QDir(path).entryList({QStringLiteral("*.prv")}, QDir::Files, QDir::Name));
        files_->setCurrentRow(-1);
    }

    void readFile(const QString& fileName) {
        RegisteredMouse m;
        if (!readEntryFile(game_.state, game_.field, dirPath_.toStdString(), fileName.toStdString(),
                           m)) {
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

    void registerMouse() {
        Game& game = game_;
        const bool complete = registerEntry(game.state, distances_->checkedId());
        game.shell->close(Win::PR);
        if (complete)
            showForecast(game);
        else
            showRegistrationWindow(game);
    }

    Game& game_;
    QLabel* now_;
    QLabel* name_;
    QLabel* data_;
    QLabel* papa_;
    QComboBox* drives_;
    QFileSystemModel* model_;
    QTreeView* dirs_;
    QListWidget* files_;
    QPushButton* register_;
    QButtonGroup* distances_;
    QString dirPath_;
    bool followingPath_ = false;
};

const bool registered =
    registerWindow(Win::PR, {[](Game& game) -> QWidget* { return new RegistrationWindow(game); },
                             [](Game& game) {
                                 if (cancelsPrivateRace(game.state)) resetGame(game);
                             }});

}  // namespace

void showRegistrationWindow(Game& game) {
    const RegistrationView v = openRegistration(game.state);
    game.shell->open<RegistrationWindow>(Win::PR)->display(v);
}

void startPrivateRace(Game& game) {
    resetGame(game);
    Shell& shell = *game.shell;
    shell.setEnabled(Menu::NEW, false);
    shell.setEnabled(Menu::EXIT, true);
    shell.setEnabled(Menu::RACE, false);
    shell.setEnabled(Menu::DEMO, false);
    beginPrivateRace(game.state);
    game.playTrack();
    showRegistrationWindow(game);
}

}  // namespace pekorina::ui
