#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <limits>
#include <set>

#include "files/registration.h"
#include "flow/windows.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::click;
using test::dismissMessage;
using test::settle;
using test::TestGame;

using test::control;

// A control of the registration window.
template <class T>
T* control(TestGame& t, const char* name) {
    return test::control<T>(t, Win::PR, QString::fromLatin1(name));
}

QString label(TestGame& t, const char* name) {
    return test::labelText(t, Win::PR, name);
}

QString pathOf(const QTreeWidgetItem* item) {
    return item ? QFile::decodeName(item->data(0, Qt::UserRole).toByteArray())
                : QStringLiteral("<none>");
}

QString shownDirectory(TestGame& t) {
    auto* tree = control<QTreeWidget>(t, "Dir1");
    return tree ? pathOf(tree->currentItem()) : QStringLiteral("<missing>");
}

// What the player does: the drive "/", then Enter on each folder of the way down.
void browseTo(TestGame& t, const QString& dir) {
    auto* drives = control<QComboBox>(t, "Drive1");
    auto* tree = control<QTreeWidget>(t, "Dir1");
    ASSERT_TRUE(drives && tree);
    const int root = drives->findData(QByteArray("/"));
    ASSERT_GE(root, 0);
    drives->setCurrentIndex(root);
    emit drives->activated(root);
    QString at;
    for (const QString& part : dir.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        at += QLatin1Char('/') + part;
        QTreeWidgetItem* current = tree->currentItem();
        ASSERT_NE(current, nullptr);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount(); ++i)
            if (pathOf(current->child(i)) == at) next = current->child(i);
        ASSERT_NE(next, nullptr) << at.toStdString();
        tree->setCurrentItem(next);
        QTest::keyClick(tree, Qt::Key_Return);
        ASSERT_EQ(shownDirectory(t), at);
    }
}

QStringList fileNames(TestGame& t) {
    QStringList names;
    auto* list = control<QListWidget>(t, "filTYU");
    for (int i = 0; list && i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

// The current folder is highlighted and inside the visible part of the list.
void expectCurrentFolderInView(TestGame& t) {
    auto* tree = control<QTreeWidget>(t, "Dir1");
    ASSERT_NE(tree, nullptr);
    QTreeWidgetItem* current = tree->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->isSelected());
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(current)));
}

void clickFile(TestGame& t, const QString& file) {
    auto* list = control<QListWidget>(t, "filTYU");
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found = list->findItems(file, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << file.toStdString();
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
}

void expectMenu(TestGame& t, bool idle) {
    EXPECT_EQ(t.shell->action(Menu::NEW)->isEnabled(), idle);
    EXPECT_EQ(t.shell->action(Menu::EXIT)->isEnabled(), !idle);
    EXPECT_EQ(t.shell->action(Menu::RACE)->isEnabled(), idle);
    EXPECT_EQ(t.shell->action(Menu::DEMO)->isEnabled(), idle);
    EXPECT_FALSE(t.shell->action(Menu::KETO)->isEnabled());
}

TEST(PrivateRaceFlow, SixFilesRaceToTheirResultsAndEveryEndReturnsToIdle) {
    QTemporaryDir stable;
    ASSERT_TRUE(stable.isValid());
    // The last mouse is stuck: top speed 0, which a registration file can carry.
    auto speed = [](std::size_t i) { return i == 5 ? 0.0 : 10 + static_cast<double>(i); };
    const std::vector<std::string> names = {"イチチュウ", "ニチュウ", "サンチュウ",
                                            "ヨンチュウ", "ゴチュウ", "ロクチュウ"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        GameState g;
        g.appDir = stable.path().toStdString() + "/";
        g.mouseName = names[i];
        g.races = 48;
        g.wins = 20;
        g.topSpeed = speed(i);
        g.stamina = 20;
        g.acceleration = 1;
        g.spurt = 2;
        g.pedigreeCode = "001" + std::string(42, '0');
        ASSERT_TRUE(writeRegistrationFile(g).ok());
    }
    {
        QFile broken(stable.filePath(QStringLiteral("broken.prv")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("boro/ 1/ 0\r\nv2\r\nABC\r\n");
    }
    const QString appDir = QCoreApplication::applicationDirPath();

    TestGame t;

    // A race dropped after its first entry.
    t.shell->action(Menu::RACE)->trigger();
    ASSERT_TRUE(t.shell->isOpen(Win::PR));
    expectMenu(t, false);
    EXPECT_EQ(t.lastTrack(), "gaisen");
    EXPECT_EQ(label(t, "lblNOW"), QStringLiteral(" 1匹目登録中"));
    EXPECT_EQ(shownDirectory(t), appDir);
    expectCurrentFolderInView(t);
    EXPECT_TRUE(control<QRadioButton>(t, "optKY(1)")->isChecked());
    EXPECT_FALSE(control<QPushButton>(t, "comIN")->isEnabled());

    browseTo(t, stable.path());
    EXPECT_EQ(control<QListWidget>(t, "filTYU")->count(), 7);
    clickFile(t, QStringLiteral("イチチュウ.prv"));
    EXPECT_EQ(label(t, "lblNAME"), QStringLiteral("イチチュウ"));
    EXPECT_EQ(label(t, "lblDATA"), QStringLiteral(" 48戦  20勝"));
    EXPECT_EQ(label(t, "lblPAPA"), QStringLiteral("ハイチュー"));
    // A broken file blanks the sire and takes the button away; name and record stay.
    clickFile(t, QStringLiteral("broken.prv"));
    EXPECT_EQ(dismissMessage(t), QString::fromUtf8(kBrokenFileMessage));
    EXPECT_EQ(label(t, "lblNAME"), QStringLiteral("イチチュウ"));
    EXPECT_EQ(label(t, "lblPAPA"), QString());
    EXPECT_FALSE(control<QPushButton>(t, "comIN")->isEnabled());
    clickFile(t, QStringLiteral("イチチュウ.prv"));
    click(control<QPushButton>(t, "comIN"));

    ASSERT_TRUE(t.shell->isOpen(Win::PR));
    EXPECT_EQ(label(t, "lblNOW"), QStringLiteral(" 2匹目登録中"));
    EXPECT_EQ(label(t, "lblNAME"), QString());
    EXPECT_EQ(shownDirectory(t), stable.path());
    t.shell->frame(Win::PR)->close();
    settle();
    EXPECT_FALSE(t.shell->isOpen(Win::PR));
    expectMenu(t, true);
    EXPECT_EQ(t.lastTrack(), "open");

    // A new race starts over at the program's directory and runs to the newspaper.
    t.shell->action(Menu::RACE)->trigger();
    EXPECT_EQ(shownDirectory(t), appDir);
    browseTo(t, stable.path());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(t.shell->isOpen(Win::PR));
        clickFile(t, QString::fromStdString(names[i]) + QStringLiteral(".prv"));
        if (i == names.size() - 1) click(control<QRadioButton>(t, "optKY(2)"));
        click(control<QPushButton>(t, "comIN"));
    }
    EXPECT_FALSE(t.shell->isOpen(Win::PR));
    EXPECT_TRUE(t.shell->isOpen(Win::NEWS));
    expectMenu(t, false);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(t.game.field.runners[i].name, names[i]) << i;
        EXPECT_DOUBLE_EQ(t.game.field.runners[i].topSpeed, speed(i)) << i;
    }
    EXPECT_EQ(t.game.state.raceDistance, 2);
    EXPECT_EQ(t.game.state.courseVariant, 1);

    // The race ends although the stuck mouse never crosses, and shows its results; closing them
    // ends the private race.
    ASSERT_NO_FATAL_FAILURE(test::raceToResults(t));
    EXPECT_FALSE(t.shell->isOpen(Win::RACE));
    std::set<int> places;
    for (const Runner& r : t.game.field.runners) places.insert(r.placing);
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(t.game.field.runners[5].placing, 6);
    click(control<QAbstractButton>(t, Win::KEKA, QStringLiteral("comOK")));
    EXPECT_FALSE(t.shell->isOpen(Win::KEKA));
    EXPECT_FALSE(t.shell->isOpen(Win::MAIN));
    expectMenu(t, true);
    EXPECT_EQ(t.lastTrack(), "open");
    EXPECT_EQ(t.game.state.week, -1);
}

// Dir1 shows the way from the drive's root down to the current folder, one indented row each,
// then the subfolders; filTYU lists every registration file, whatever its name.
TEST(PrivateRaceFlow, FolderListShowsWhereItIsAndFilesOfEveryName) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Deep enough that the current folder would be out of view at the top of the list.
    const QString deep = tmp.path() + QStringLiteral("/a/b/c/d/e/f/g/h/i/j/k");
    ASSERT_TRUE(QDir().mkpath(deep));
    for (const char* sub : {"Zeta", "alpha", ".hidden", "dir.prv"})
        ASSERT_TRUE(QDir(deep).mkdir(QString::fromLatin1(sub)));
    const QByteArray rawDeep = QFile::encodeName(deep);
    auto touch = [](const QByteArray& path, const QByteArray& bytes = "x") {
        QFile f(QFile::decodeName(path));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(bytes);
        return true;
    };
    for (const char* name : {"b.prv", "A.PRV", ".x.prv", "notes.txt"})
        ASSERT_TRUE(touch(rawDeep + '/' + name));
    ASSERT_TRUE(touch(rawDeep + "/alpha/in-alpha.prv"));
    {
        // A mouse whose file came from another system with a code page 932 name (チュウ.prv);
        // QFile cannot make such a name, rename can.
        GameState g;
        g.appDir = deep.toStdString() + "/";
        g.mouseName = "チュウ";
        g.pedigreeCode = "001" + std::string(42, '0');
        ASSERT_TRUE(writeRegistrationFile(g).ok());
        ASSERT_EQ(std::rename((rawDeep + "/チュウ.prv").constData(),
                              (rawDeep + "/\x83\x60\x83\x85\x83\x45.prv").constData()),
                  0);
        // Bytes that are neither UTF-8 nor code page 932.
        ASSERT_TRUE(touch(rawDeep + "/tmp.prv"));
        ASSERT_EQ(
            std::rename((rawDeep + "/tmp.prv").constData(), (rawDeep + "/\x81.prv").constData()),
            0);
    }

    // QTemporaryDir cannot remove what QFile cannot name.
    struct RemoveRaw {
        QByteArray dir;
        ~RemoveRaw() {
            for (const char* name : {"/\x83\x60\x83\x85\x83\x45.prv", "/\x81.prv"})
                std::remove((dir + name).constData());
        }
    } removeRaw{rawDeep};

    TestGame t;
    t.shell->action(Menu::RACE)->trigger();
    browseTo(t, deep);
    expectCurrentFolderInView(t);

    auto* tree = control<QTreeWidget>(t, "Dir1");
    QStringList way;
    int indent = std::numeric_limits<int>::min();
    for (QTreeWidgetItem* item = tree->topLevelItem(0); item;
         item = item->childCount() > 0 && item != tree->currentItem() ? item->child(0) : nullptr) {
        way << pathOf(item);
        const int left = tree->visualItemRect(item).left();
        EXPECT_GT(left, indent) << pathOf(item).toStdString();
        indent = left;
    }
    EXPECT_EQ(way.first(), QStringLiteral("/"));
    EXPECT_EQ(way.last(), deep);
    EXPECT_EQ(way.size(), deep.count(QLatin1Char('/')) + 1);
    QStringList subfolders;
    for (int i = 0; i < tree->currentItem()->childCount(); ++i)
        subfolders << tree->currentItem()->child(i)->text(0);
    EXPECT_EQ(subfolders, (QStringList{QStringLiteral("alpha"), QStringLiteral("dir.prv"),
                                       QStringLiteral("Zeta")}));

    EXPECT_EQ(fileNames(t), (QStringList{QStringLiteral(".x.prv"), QStringLiteral("A.PRV"),
                                         QStringLiteral("b.prv"), QStringLiteral("チュウ.prv"),
                                         QStringLiteral("\uFFFD.prv")}));
    // Opened by its own bytes, not by the name shown.
    clickFile(t, QStringLiteral("チュウ.prv"));
    EXPECT_EQ(label(t, "lblNAME"), QStringLiteral("チュウ"));
    EXPECT_TRUE(control<QPushButton>(t, "comIN")->isEnabled());

    // A double click on a subfolder goes there, and the files follow.
    QTreeWidgetItem* alpha = tree->currentItem()->child(0);
    const QPoint at = tree->visualItemRect(alpha).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(shownDirectory(t), deep + QStringLiteral("/alpha"));
    expectCurrentFolderInView(t);
    EXPECT_EQ(fileNames(t), QStringList{QStringLiteral("in-alpha.prv")});
}

// The drive list starts with the game's own folder, where the first window opens. The way down
// to it shows every folder, hidden or not; hidden subfolders stay out of the list.
TEST(PrivateRaceFlow, TheGamesFolderLeadsTheDriveList) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString gameFolder = tmp.path() + QStringLiteral("/.local/pekorina");
    for (const char* sub : {"/.hidden", "/shown"})
        ASSERT_TRUE(QDir().mkpath(gameFolder + QString::fromLatin1(sub)));
    TestGame t;
    t.game.state.appDir = gameFolder.toStdString() + "/";
    t.shell->action(Menu::RACE)->trigger();

    auto* drives = control<QComboBox>(t, "Drive1");
    auto* tree = control<QTreeWidget>(t, "Dir1");
    ASSERT_TRUE(drives && tree);
    EXPECT_EQ(drives->itemText(0), QStringLiteral("ペコリナのフォルダ"));
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(shownDirectory(t), gameFolder);
    QStringList way;
    for (QTreeWidgetItem* item = tree->currentItem(); item; item = item->parent())
        way.prepend(item->text(0));
    EXPECT_EQ(way.mid(way.size() - 2),
              (QStringList{QStringLiteral(".local"), QStringLiteral("pekorina")}));
    ASSERT_EQ(tree->currentItem()->childCount(), 1);
    EXPECT_EQ(tree->currentItem()->child(0)->text(0), QStringLiteral("shown"));

    // Elsewhere and back.
    browseTo(t, tmp.path());
    emit drives->activated(0);
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(shownDirectory(t), gameFolder);
}

}  // namespace
}  // namespace pekorina
