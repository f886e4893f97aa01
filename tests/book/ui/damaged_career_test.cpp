// 続きから on a career the book holds damaged: the player is told it cannot be played, and the
// game stays at the title, ready for a new one.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>

#include "book/book.h"
#include "flow/breedingActs.h"
#include "flow/windows.h"
#include "support/TestGame.h"

namespace pekorina {
namespace {

using test::click;
using test::control;
using test::TestGame;

TEST(DamagedCareer, ContinueTellsThePlayerAndTheGameStaysAtTheTitle) {
    QTemporaryDir books;
    const std::string bookDir = books.path().toStdString();
    {
        TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
        t.shell->action(Menu::NEW)->trigger();
        click(control<QAbstractButton>(t, Win::mKETO, QStringLiteral("comOK")));
        t.game.breeding().pickSire(1);
        t.game.breeding().confirmMating();
        ASSERT_EQ(t.game.breeding().nameFoal("ハヤテ")->verdict, NameVerdict::Accepted);
        ASSERT_TRUE(t.shell->isOpen(Win::MAIN));
    }
    {
        // A week the race table has no row for.
        sql::Connection c;
        c.open(bookDir + "/" + kBookFile);
        c.exec("UPDATE career SET week = -1");
    }
    TestGame t(QCoreApplication::applicationDirPath().toStdString(), bookDir);
    ASSERT_TRUE(t.shell->action(Menu::CONTINUE)->isEnabled());
    t.shell->action(Menu::CONTINUE)->trigger();
    EXPECT_EQ(test::dismissMessage(t), QStringLiteral("この育成の続きは遊べません。"));
    EXPECT_FALSE(t.shell->isOpen(Win::MAIN));
    EXPECT_EQ(t.game.mode(), Mode::Idle);
    EXPECT_TRUE(t.shell->action(Menu::NEW)->isEnabled());
}

}  // namespace
}  // namespace pekorina
