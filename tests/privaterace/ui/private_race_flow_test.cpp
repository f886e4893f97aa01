#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "files/registration.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::click;
using test::dismissMessage;
using test::settle;
using test::TestGame;

// A control of the registration window.
template <class T>
T* control(TestGame& t, const char* name) {
    return test::control<T>(t, Win::PR, QString::fromLatin1(name));
}

QString label(TestGame& t, const char* name) {
    auto* l = control<QLabel>(t, name);
    return l ? l->text() : QStringLiteral("<missing>");
}

QString shownDirectory(TestGame& t) {
    auto* tree = control<QTreeView>(t, "Dir1");
    if (!tree) return QStringLiteral("<missing>");
    return static_cast<QFileSystemModel*>(tree->model())->filePath(tree->currentIndex());
}

// What the player does in the directory list: click the directory.
void browseTo(TestGame& t, const QString& dir) {
    auto* tree = control<QTreeView>(t, "Dir1");
    ASSERT_NE(tree, nullptr);
    tree->setCurrentIndex(static_cast<QFileSystemModel*>(tree->model())->index(dir));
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

TEST(PrivateRaceFlow, SixFilesLeadToTheNewspaperAndAnEarlyCloseReturnsToIdle) {
    QTemporaryDir stable;
    ASSERT_TRUE(stable.isValid());
    const std::vector<std::string> names = {"イチチュウ", "ニチュウ", "サンチュウ",
                                            "ヨンチュウ", "ゴチュウ", "ロクチュウ"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        GameState g;
        g.appDir = stable.path().toStdString() + "/";
        g.mouseName = names[i];
        g.races = 48;
        g.wins = 20;
        g.topSpeed = 10 + static_cast<double>(i);
        g.stamina = 20;
        g.acceleration = 1;
        g.spurt = 2;
        g.pedigreeCode = "001" + std::string(42, '0');
        ASSERT_TRUE(writeRegistrationFile(g).ok);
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
        EXPECT_DOUBLE_EQ(t.game.field.runners[i].topSpeed, 10 + static_cast<double>(i)) << i;
    }
    EXPECT_EQ(t.game.state.raceDistance, 2);
    EXPECT_EQ(t.game.state.courseVariant, 1);
}

}  // namespace
}  // namespace pekorina
