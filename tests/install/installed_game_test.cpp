// The installed game as a player meets it: the program and its data in a read-only tree, a fresh
// home. The real shell and windows start as if the program lay in the installed bin folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "breeding/ui/Breeding.h"
#include "career/career.h"
#include "career/ui/Career.h"
#include "files/homeMadeDam.h"
#include "files/registration.h"
#include "flow/windows.h"
#include "support/TestGame.h"
#include "support/halfWay.h"

namespace pekorina {
namespace {

namespace fs = std::filesystem;
using test::click;
using test::control;
using test::dismissMessage;
using test::TestGame;

// Every file and folder under root with its size and time of last change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(
    const fs::path& root) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::uintmax_t size = e.is_regular_file() ? e.file_size() : 0;
        out[e.path().string()] = {size, e.last_write_time()};
    }
    return out;
}

TEST(InstalledGame, ReadsItsDataFromTheInstallAndKeepsThePlayersFilesInTheirHome) {
    const fs::path usr = PEKORINA_INSTALLED_USR;
    ASSERT_TRUE(fs::is_regular_file(usr / "bin/pekorina")) << "install the game first";
    const auto before = snapshot(usr);

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string h = home.path().toStdString();
    fs::create_directory(h + "/home");
    qputenv("HOME", QByteArray::fromStdString(h + "/home"));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(h + "/data"));
    const std::string data = (usr / "share/pekorina/").string();
    const std::string user = h + "/data/pekorina/";

    TestGame t((usr / "bin").string());
    GameState& g = t.game.state;
    EXPECT_EQ(g.dataDir, data);
    EXPECT_EQ(g.appDir, user);
    EXPECT_TRUE(fs::is_directory(user)) << "the per-user folder is made at start-up";

    // A career to its retirement, both files kept.
    t.shell->action(Menu::NEW)->trigger();
    test::conceiveFoal(t.game);
    auto* name = control<QLineEdit>(t, Win::NAME, QStringLiteral("txtNAME"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("ヨゾラ"));
    click(control<QAbstractButton>(t, Win::NAME, QStringLiteral("comOK")));
    g.week = kCareerWeeks;
    test::retire(t.game);
    // Each box names the per-user folder on its second line, with a button to open it.
    const QString userFolder = QString::fromStdString(h + "/data/pekorina");
    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comTR")));
    EXPECT_EQ(dismissMessage(t, 1), QString::fromUtf8(kRegisteredMessage) + "\n" + userFolder);
    click(control<QAbstractButton>(t, Win::LAST, QStringLiteral("comIN")));
    EXPECT_EQ(dismissMessage(t, 1),
              QString::fromUtf8(kHomeMadeDamWrittenMessage) + "\n" + userFolder);
    EXPECT_TRUE(fs::is_regular_file(user + "ヨゾラ.prv"));
    EXPECT_TRUE(fs::is_regular_file(user + kHomeMadeDamFile));
    t.shell->action(Menu::EXIT)->trigger();

    // The private race's first registration window opens at the player's folder, the drive
    // list's game folder, and reads the mouse back.
    t.shell->action(Menu::RACE)->trigger();
    auto* drives = control<QComboBox>(t, Win::PR, QStringLiteral("Drive1"));
    ASSERT_NE(drives, nullptr);
    EXPECT_EQ(drives->currentIndex(), 0);
    EXPECT_EQ(drives->currentText(), QStringLiteral("ペコリナのフォルダ"));
    auto* tree = control<QTreeWidget>(t, Win::PR, QStringLiteral("Dir1"));
    ASSERT_TRUE(tree && tree->currentItem());
    EXPECT_EQ(QFile::decodeName(tree->currentItem()->data(0, Qt::UserRole).toByteArray()) + "/",
              QString::fromStdString(user));
    auto* list = control<QListWidget>(t, Win::PR, QStringLiteral("filTYU"));
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found =
        list->findItems(QStringLiteral("ヨゾラ.prv"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
    EXPECT_EQ(control<QLabel>(t, Win::PR, QStringLiteral("lblNAME"))->text(),
              QStringLiteral("ヨゾラ"));
    EXPECT_TRUE(control<QAbstractButton>(t, Win::PR, QStringLiteral("comIN"))->isEnabled());

    // Every track and cue came from the installed data folder, and each is there.
    ASSERT_FALSE(t.midi.played.empty());
    ASSERT_FALSE(t.cues.paths.empty());
    for (const auto* played : {&t.midi.played, &t.cues.paths}) {
        for (const std::string& p : *played) {
            EXPECT_EQ(p.rfind(data, 0), 0u) << p;
            EXPECT_TRUE(fs::is_regular_file(p)) << p;
        }
    }

    t.shell.reset();
    EXPECT_EQ(snapshot(usr), before) << "nothing is written under the installed tree";
}

}  // namespace
}  // namespace pekorina
