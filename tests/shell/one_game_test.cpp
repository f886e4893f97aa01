// One game on a book: a second start of the game on the book hands its command line to the game
// that plays it and ends, and says so when that game does not answer.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "shell/GameDoor.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::TestGame;

// The program itself started a second time, installed in a folder of its own so that it keeps
// its book in the player's data folder of a home made for the test, where the first game plays.
TEST(OneGame, ASecondStartHandsItsCommandLineToTheGameAndEnds) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("bin")));
    const QString exe = home.filePath(QStringLiteral("bin/pekorina"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PEKORINA_GAME), exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString bookDir = home.filePath(QStringLiteral("data/pekorina"));
    ASSERT_TRUE(QDir().mkpath(bookDir));

    TestGame first(QCoreApplication::applicationDirPath().toStdString(), bookDir.toStdString());
    ASSERT_EQ(first.started, StartUp::Running);
    auto* door = first.shell->findChild<GameDoor*>();
    ASSERT_NE(door, nullptr);
    QStringList taken;
    QObject::connect(door, &GameDoor::commandLine, [&](const QStringList& a) { taken = a; });
    first.shell->showMinimized();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    second.setProcessEnvironment(env);
    second.setWorkingDirectory(home.path());
    const QStringList args = {QStringLiteral("ハヤテ.prv"), QStringLiteral("a b")};
    second.start(exe, args);
    // The first game answers from its event loop while the second waits.
    QElapsedTimer clock;
    clock.start();
    while (second.state() != QProcess::NotRunning && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
    QCoreApplication::processEvents();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // As absolute paths: the running game stands in a folder of its own.
    EXPECT_EQ(taken, QStringList({home.filePath(args[0]), home.filePath(args[1])}));
    EXPECT_FALSE(first.shell->isMinimized());
    EXPECT_EQ(first.game.book->opening().kind, BookOpening::Kind::Opened);
}

// The first game cannot answer while its event loop waits on the second start, as a game that
// hangs: the second says so, names the book, and plays nothing.
TEST(OneGame, ASecondStartTellsWhenTheGameDoesNotAnswer) {
    QTemporaryDir books;
    const std::string dir = books.path().toStdString();
    TestGame first(QCoreApplication::applicationDirPath().toStdString(), dir);
    ASSERT_EQ(first.started, StartUp::Running);
    TestGame second(QCoreApplication::applicationDirPath().toStdString(), dir);
    EXPECT_EQ(second.started, StartUp::NotAnswered);
    EXPECT_EQ(second.game.book, nullptr);
    EXPECT_FALSE(second.shell->isVisible());
    const QString told = test::dismissMessage(second);
    EXPECT_TRUE(told.contains(QStringLiteral("別のペコリナが使っています"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString(dir + "/" + kBookFile))) << told.toStdString();
    EXPECT_EQ(first.game.book->opening().kind, BookOpening::Kind::Opened);
}

}  // namespace
}  // namespace pekorina
